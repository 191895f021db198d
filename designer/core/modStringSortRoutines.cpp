/*
 * Sorts a QStringList in place between two inclusive bounds. SortStringArray turns the ascending
 * flag into a direction of +1 or -1, and After compares that with the sign from Compare, so one
 * set of loops serves both orders. Ranges too wide for insertion sort are split around a pivot
 * until they are in order.
 */
#include "designer/core/modStringSortRoutines.h"

#include <utility>

namespace pw {

namespace {
int Compare(const QString& a, const QString& b, bool bCaseSensitive) {
    const int c = QString::compare(a, b, bCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
    // Qt promises only the sign of its result, while After tests for equality with the direction,
    // so the value must be exactly -1, 0 or 1.
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
// x comes after y in the wanted order.
bool After(const QString& x, const QString& y, int d, bool cs) { return Compare(x, y, cs) == d; }
} // namespace

void InsertionSortStrings(QStringList& arr, int lo, int hi, int direction, bool bCaseSensitive) {
    for (int i = lo + 1; i <= hi; ++i) {
        QString t = std::move(arr[i]);
        int j = i - 1;
        while (j >= lo && After(arr[j], t, direction, bCaseSensitive)) {
            arr[j + 1] = std::move(arr[j]);
            --j;
        }
        arr[j + 1] = std::move(t);
    }
}

int PartitionStrings(QStringList& arr, int lo, int hi, int direction, bool bCaseSensitive) {
    const int mid = lo + (hi - lo) / 2;
    QString pivot = arr[mid];
    // The pivot was copied out, so lo can act as a gap; it is filled when the scans meet and the
    // pivot settles at j.
    arr[mid] = arr[lo];
    int i = lo + 1;
    int j = hi;
    for (;;) {
        while (j > i && After(pivot, arr[i], direction, bCaseSensitive)) ++i;
        while (j >= i && After(arr[j], pivot, direction, bCaseSensitive)) --j;
        if (i >= j) {
            arr[lo] = arr[j];
            arr[j] = pivot;
            return j;
        }
        arr.swapItemsAt(i, j);
        ++i;
        --j;
    }
}

void QuickSortStrings(QStringList& arr, int lo, int hi, int direction, bool bCaseSensitive) {
    if (hi - lo <= 60) {
        InsertionSortStrings(arr, lo, hi, direction, bCaseSensitive);
        return;
    }
    while (lo < hi) {
        const int p = PartitionStrings(arr, lo, hi, direction, bCaseSensitive);
        // Looping over the larger side keeps the recursion depth logarithmic even when the splits
        // are badly uneven.
        if (p - lo <= hi - p) {
            QuickSortStrings(arr, lo, p - 1, direction, bCaseSensitive);
            lo = p + 1;
        } else {
            QuickSortStrings(arr, p + 1, hi, direction, bCaseSensitive);
            hi = p - 1;
        }
    }
}

void SortStringArray(QStringList& arr, bool bAscending, bool bCaseSensitive) {
    const int lo = 0;
    const int hi = int(arr.size()) - 1;
    if (hi <= lo) return;
    QuickSortStrings(arr, lo, hi, bAscending ? 1 : -1, bCaseSensitive);
}

} // namespace pw
