#pragma once
// Whole numbers as the text formats nearly always hold them: an optional
// minus and one to 18 decimal digits, nothing around them. The readers take
// this form directly and leave every other text to their full conversion,
// which gives the same value for it.
#include <QString>

namespace pw {

inline bool ReadPlainWhole(const QString& text, long long& value) {
    const qsizetype n = text.size();
    const auto* p = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype first = n > 0 && p[0] == u'-' ? 1 : 0;
    if (n == first || n - first > 18) return false;
    long long v = 0;
    for (qsizetype i = first; i < n; ++i) {
        const char16_t c = p[i];
        if (c < u'0' || c > u'9') return false;
        v = v * 10 + (c - u'0');
    }
    value = first ? -v : v;
    return true;
}

} // namespace pw
