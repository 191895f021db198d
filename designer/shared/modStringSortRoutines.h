#pragma once
// Sorting an array of texts in place (module modStringSortRoutines): a
// quicksort that always recurses into the smaller part and insertion-sorts
// ranges of up to 61 texts, so equal texts in a short range keep their order.
#include <QStringList>

namespace pw {

// Sorts the whole array in place. bCaseSensitive compares by character codes;
// without it the comparison ignores case. An array with one text is left as it
// is; an empty array raises "Subscript out of range" (9) for the caller's error
// exit.
void SortStringArray(QStringList& strArray, bool bAscending, bool bCaseSensitive);

// The inner steps, on the range lo..hi (0-based, both ends included); iDir is
// +1 for ascending and -1 for descending order.
void QuickSortStrings(QStringList& strArray, int lo, int hi, int iDir, Qt::CaseSensitivity cs);
int PartitionStrings(QStringList& strArray, int lo, int hi, int iDir, Qt::CaseSensitivity cs);
void InsertionSortStrings(QStringList& strArray, int lo, int hi, int iDir, Qt::CaseSensitivity cs);

} // namespace pw
