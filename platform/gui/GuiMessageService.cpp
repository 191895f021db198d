#include "platform/gui/GuiMessageService.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

namespace platform {

void keepTitleWhole(QMessageBox& box) {
    // The title bar shows the title in the window manager's font (often bold)
    // beside its icon and buttons; a short text would make the box narrower
    // than that, and the title would be cut.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    int width = QFontMetrics(font).horizontalAdvance(box.windowTitle()) + kTitleBarRoom;
    // Never wider than the screen.
    if (const QScreen* screen = box.screen()) width = std::min(width, screen->availableGeometry().width() * 9 / 10);
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) {
        box.setMinimumWidth(width);
        return;
    }
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

namespace {
// text in at most `most` characters: its start and its end with an ellipsis
// between them, never parting a surrogate pair.
QString Middle(QStringView text, qsizetype most) {
    if (text.size() <= most) return text.toString();
    qsizetype head = (most - 1) / 2;
    qsizetype tail = text.size() - (most - 1 - head);
    if (head > 0 && text[head - 1].isHighSurrogate()) --head;
    if (tail < text.size() && text[tail].isLowSurrogate()) ++tail;
    return text.first(head).toString() + QChar(0x2026) + text.sliced(tail).toString();
}
} // namespace

QString ShownText(const QString& text, int maxText) {
    QString out;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        qsizetype j = i;
        const bool blank = text[i].isSpace();
        while (j < n && text[j].isSpace() == blank) ++j;
        const QStringView run = QStringView(text).sliced(i, j - i);
        if (blank) out += run;
        else out += Middle(run, kMaxShownRun);
        i = j;
    }
    return Middle(out, maxText);
}

namespace {
// A run wider than the box cannot be wrapped and is cut at the box's right
// edge: it may break (an invisible break, U+200B) after every 60 characters.
QString Breakable(const QString& text) {
    constexpr int kBreakEvery = 60;
    QString out;
    out.reserve(text.size() + text.size() / kBreakEvery);
    int run = 0;
    for (const QChar c : text) {
        if (c.isSpace()) {
            run = 0;
        } else if (run >= kBreakEvery && !c.isLowSurrogate()) {
            out += QChar(0x200B);
            run = 0;
        }
        out += c;
        if (!c.isSpace()) ++run;
    }
    return out;
}
} // namespace

int GuiMessageService::show(const QString& text, int flags, const QString& title) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title.isEmpty() ? QApplication::applicationName() : title);
    box.setText(Breakable(ShownText(text)));
    switch (flags & 0x70) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    struct B { QMessageBox::StandardButton b; int answer; };
    std::vector<B> buttons;
    switch (flags & 7) {
    case vbOKCancel: buttons = {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}}; break;
    case vbAbortRetryIgnore:
        buttons = {{QMessageBox::Abort, vbAbort}, {QMessageBox::Retry, vbRetry}, {QMessageBox::Ignore, vbIgnore}};
        break;
    case vbYesNoCancel:
        buttons = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
        break;
    case vbYesNo: buttons = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}}; break;
    case vbRetryCancel: buttons = {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}}; break;
    default: buttons = {{QMessageBox::Ok, vbOK}}; break;
    }
    QMessageBox::StandardButtons set;
    for (const B& b : buttons) set |= b.b;
    box.setStandardButtons(set);
    keepTitleWhole(box);
    size_t def = (flags & vbDefaultButton3) ? 2 : (flags & vbDefaultButton2) ? 1 : 0;
    if (def < buttons.size()) box.setDefaultButton(buttons[def].b);
    int clicked = box.exec();
    for (const B& b : buttons)
        if (b.b == clicked) return b.answer;
    return unattendedAnswer(flags);
}

// The platform has one bell for both sounds.
void GuiMessageService::sound(Sound) { QApplication::beep(); }

} // namespace platform
