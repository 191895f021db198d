// Sorting arrays of texts in place.
#include "designer/shared/HuntERR31.h"
#include "designer/shared/modStringSortRoutines.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>

using namespace pw;

namespace {

// Zero-padding to four digits makes text order agree with number order for n up to 10000;
// unpadded, "t10" would sort before "t2". For example, numbered(3, true) gives t0002, t0001,
// t0000.
QStringList numbered(int n, bool reversed) {
    QStringList out;
    for (int i = 0; i < n; ++i) out << QStringLiteral("t%1").arg(reversed ? n - 1 - i : i, 4, 10, QLatin1Char('0'));
    return out;
}

TEST(StringSort, ShortRangeIgnoringCaseKeepsEqualTextsInOrder) {
    QStringList a{QStringLiteral("b"), QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("B")};
    // The first flag picks ascending order, the second case-sensitive comparison.
    SortStringArray(a, true, false);
    EXPECT_EQ(a, (QStringList{QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("B")}));
}

TEST(StringSort, CaseSensitiveSortsByCharacterCodes) {
    QStringList a{QStringLiteral("b"), QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("B")};
    SortStringArray(a, true, true);
    EXPECT_EQ(a, (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("a"), QStringLiteral("b")}));
}

TEST(StringSort, DescendingReversesTheOrder) {
    QStringList a{QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a")};
    SortStringArray(a, false, false);
    EXPECT_EQ(a, (QStringList{QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")}));
}

TEST(StringSort, OneTextIsLeftAndTwoEqualTextsKeepTheirPlace) {
    QStringList one{QStringLiteral("x")};
    SortStringArray(one, true, false);
    EXPECT_EQ(one, QStringList{QStringLiteral("x")});
    // The two texts differ only in case, so a needless swap would show.
    QStringList two{QStringLiteral("Same"), QStringLiteral("same")};
    SortStringArray(two, true, false);
    EXPECT_EQ(two, (QStringList{QStringLiteral("Same"), QStringLiteral("same")}));
}

TEST(StringSort, EmptyArrayRaisesSubscriptOutOfRange) {
    QStringList none;
    // An empty list raises error 9 instead of being a no-op, so callers must be ready for it.
    try {
        SortStringArray(none, true, false);
        FAIL() << "no error raised";
    } catch (const VbError& e) {
        EXPECT_EQ(e.err().number, 9);
    }
}

// Long arrays go through the partitioning: sorted, reversed, all equal and a
// shuffled mix with duplicates and case differences.
TEST(StringSort, LongArraysComeOutSorted) {
    QStringList shuffled;
    // Since 263 is prime, the numbers run through all of 0 to 262 before repeating. Thus i = 0
    // gives "K0", i = 263 gives "k0", equal but for case, and i = 789 gives "K0" again.
    for (int i = 0; i < 1000; ++i) shuffled << QStringLiteral("%1%2").arg(QChar(i % 3 ? 'k' : 'K')).arg((i * 7919) % 263);
    const QList<QStringList> inputs{numbered(1000, false), numbered(1000, true),
                                    QStringList(1000, QStringLiteral("eq")), shuffled};
    for (QStringList a : inputs) {
        QStringList expected = a;
        SortStringArray(a, true, false);
        ASSERT_TRUE(std::is_sorted(a.begin(), a.end(), [](const QString& x, const QString& y) {
            return QString::compare(x, y, Qt::CaseInsensitive) < 0;
        }));
        // Both copies get the same case-sensitive order, so the comparison ignores how the routine
        // arranged texts differing only in case, such as "K0" and "k0".
        std::sort(expected.begin(), expected.end());
        QStringList got = a;
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, expected);  // same texts, none lost or doubled
    }
}

} // namespace
