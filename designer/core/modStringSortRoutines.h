#pragma once
// In-place sort of an array of texts (the form list, decompile name lists,
// frame names): quicksort that always recurses into the smaller part and
// insertion-sorts ranges of up to 61 elements, so equal texts of a short
// array keep their order.
#include <QString>
#include <QStringList>

namespace pw {

// Sorts the whole array in place. Without case sensitivity texts compare as
// the platform's text comparison does (letter case ignored).
void SortStringArray(QStringList& arr, bool bAscending = true, bool bCaseSensitive = false);

// The inner steps, on the range lo..hi; direction +1 ascending, -1 descending.
void QuickSortStrings(QStringList& arr, int lo, int hi, int direction, bool bCaseSensitive);
int PartitionStrings(QStringList& arr, int lo, int hi, int direction, bool bCaseSensitive);
void InsertionSortStrings(QStringList& arr, int lo, int hi, int direction, bool bCaseSensitive);

} // namespace pw
