/*
 * Sorts a string list in place: SortStringArray checks the list and turns its flags into a
 * direction of 1 or -1, then QuickSortStrings splits large ranges with PartitionStrings and leaves
 * small ones to InsertionSortStrings. Bounds are inclusive, and equal texts may change order in
 * large ranges.
 */
#include "designer/shared/modStringSortRoutines.h"

#include "designer/shared/HuntERR31.h"

namespace pw {
namespace {

// -1, 0 or +1 as a is before, equal to or after b.
int compareTexts(const QString& a, const QString& b, Qt::CaseSensitivity cs) {
    const int c = QString::compare(a, b, cs);
    // Reduced to a sign because isAfter compares the result with iDir for equality.
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// x comes after y in the wanted order.
bool isAfter(const QString& x, const QString& y, int iDir, Qt::CaseSensitivity cs) {
    return compareTexts(x, y, cs) == iDir;
}

} // namespace

void SortStringArray(QStringList& strArray, bool bAscending, bool bCaseSensitive) {
    if (strArray.isEmpty()) RaiseError(errSubscript);
    const int lo = 0;
    const int hi = int(strArray.size()) - 1;
    if (lo == hi) return;
    QuickSortStrings(strArray, lo, hi, bAscending ? 1 : -1, bCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

void QuickSortStrings(QStringList& strArray, int lo, int hi, int iDir, Qt::CaseSensitivity cs) {
    if (hi - lo <= 60) {
        InsertionSortStrings(strArray, lo, hi, iDir, cs);
        return;
    }
    while (lo < hi) {
        const int p = PartitionStrings(strArray, lo, hi, iDir, cs);
        // Recursing into the smaller part and looping on the larger keeps the call depth
        // logarithmic.
        if (p - lo <= hi - p) {
            QuickSortStrings(strArray, lo, p - 1, iDir, cs);
            lo = p + 1;
        } else {
            QuickSortStrings(strArray, p + 1, hi, iDir, cs);
            hi = p - 1;
        }
    }
}

int PartitionStrings(QStringList& strArray, int lo, int hi, int iDir, Qt::CaseSensitivity cs) {
    const int mid = lo + (hi - lo) / 2;
    const QString pivot = strArray[mid];
    // Moving the first element here leaves lo free as the slot for the swap that finally places
    // the pivot.
    strArray[mid] = strArray[lo];
    int i = lo + 1;
    int j = hi;
    for (;;) {
        while (j > i && isAfter(pivot, strArray[i], iDir, cs)) ++i;
        while (j >= i && isAfter(strArray[j], pivot, iDir, cs)) --j;
        // Index j now holds a text not after the pivot, so it may move to lo.
        if (i >= j) {
            strArray[lo] = strArray[j];
            strArray[j] = pivot;
            return j;
        }
        strArray.swapItemsAt(i, j);
        ++i;
        --j;
    }
}

void InsertionSortStrings(QStringList& strArray, int lo, int hi, int iDir, Qt::CaseSensitivity cs) {
    for (int i = lo + 1; i <= hi; ++i) {
        const QString t = strArray[i];
        int j = i - 1;
        // Equal texts stop the shift and so keep their order.
        while (j >= lo && isAfter(strArray[j], t, iDir, cs)) {
            strArray[j + 1] = strArray[j];
            --j;
        }
        strArray[j + 1] = t;
    }
}

} // namespace pw
