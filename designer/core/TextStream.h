#pragma once
// An output text stream for the generated text files (ctrlids.h, cb_fns.h,
// cb_fns.c): the handlers append lines, the generation writes the text to
// disk whole when it is complete.
#include <QString>

namespace pw {

class TextStream {
public:
    void Write(const QString& text) { text_ += text; }
    void WriteLine(const QString& text = QString()) {
        text_ += text;
        text_ += QLatin1StringView("\r\n");
    }
    void WriteBlankLines(int n) { for (int i = 0; i < n; ++i) text_ += QStringLiteral("\r\n"); }
    const QString& text() const { return text_; }
    void clear() { text_.clear(); }
private:
    QString text_;
};

} // namespace pw
