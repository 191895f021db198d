// The window form of the message service: a box is at least as wide as its
// title in the title bar (a short text does not cut the title), and shows a
// long name or a long text shortened in the middle.
#include "platform/gui/GuiMessageService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Shows a box through the service; once it is on the screen, `read` looks
// at it and the box is answered with its first button.
void showAndRead(const QString& text, const QString& title, int flags,
                 const std::function<void(QMessageBox&)>& read) {
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        poll.stop();
        read(*box);
        box->buttons().first()->click();
    });
    poll.start();
    platform::GuiMessageService service;
    service.show(text, flags, title);
}

// The width of the box on the screen.
int shownWidth(const QString& text, const QString& title, int flags) {
    int width = -1;
    showAndRead(text, title, flags, [&](QMessageBox& box) { width = box.frameGeometry().width(); });
    return width;
}

// The text the box shows.
QString shownText(const QString& text) {
    QString shown;
    showAndRead(text, QStringLiteral("Panelwright - (DESIGNER)"), platform::vbExclamation,
                [&](QMessageBox& box) { shown = box.text(); });
    return shown;
}

const QChar kEllipsis(0x2026);

TEST(GuiMessageService, ABoxIsAtLeastAsWideAsItsTitle) {
    QFont bold = QApplication::font("QMdiSubWindowTitleBar");
    bold.setBold(true);
    const struct {
        const char* text;
        const char* title;
        int flags;
    } cases[] = {
        {"OK", "Panelwright - (DESIGNER)", platform::vbExclamation},
        {"Saved.", "Panelwright - (DESIGNER) - ERROR", platform::vbCritical},
        {"?", "Crateon: a rather long title for a very short question", platform::vbYesNo | platform::vbQuestion},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const QString title = QString::fromLatin1(c.title);
        const int width = shownWidth(QString::fromLatin1(c.text), title, c.flags);
        EXPECT_GE(width, QFontMetrics(bold).horizontalAdvance(title) + platform::kTitleBarRoom);
    }
}

// A form name of a million characters: the box shows its first 149 and its
// last 150 characters with an ellipsis between, and the words around it; the
// name may break (U+200B) after every 60 characters, so that no line runs
// past the box's edge.
TEST(GuiMessageService, ABoxShowsAHugeNameShortenedInTheMiddle) {
    const QString name = QStringLiteral("HEAD") + QString(1000000, QLatin1Char('n')) + QStringLiteral("TAIL.SCR");
    QString shown = shownText(QStringLiteral("Form file ") + name + QStringLiteral(" does not exist!"));
    EXPECT_EQ(shown.count(QChar(0x200B)), 4);  // 300 characters: after 60, 120, 180, 240
    shown.remove(QChar(0x200B));
    EXPECT_EQ(shown, QStringLiteral("Form file HEAD") + QString(145, QLatin1Char('n')) + kEllipsis +
                         QString(142, QLatin1Char('n')) + QStringLiteral("TAIL.SCR does not exist!"));
}

TEST(GuiMessageService, ShownTextTable) {
    const QString run300(300, QLatin1Char('a'));
    const QString smiles = QString::fromUtf8("\xF0\x9F\x98\x80").repeated(400);  // 800 UTF-16 units
    QString words;
    for (int i = 0; i < 2000; ++i) words += QStringLiteral("word ");  // 10000 characters
    const struct {
        const char* what;
        QString text, shown;
    } cases[] = {
        {"a short text as it is", QStringLiteral("Form file A.SCR does not exist!"),
         QStringLiteral("Form file A.SCR does not exist!")},
        {"a run of 300 whole", run300 + QStringLiteral("\r\n") + run300, run300 + QStringLiteral("\r\n") + run300},
        {"a run of 301: 149, the ellipsis, 150", QStringLiteral("x") + run300 + QStringLiteral(" y"),
         QStringLiteral("x") + QString(148, QLatin1Char('a')) + kEllipsis + QString(150, QLatin1Char('a')) +
             QStringLiteral(" y")},
        {"tabs and line breaks end a run", QStringLiteral("a\tb\nc"), QStringLiteral("a\tb\nc")},
        // 149 would part the 75th pair: 148 units (74 pairs) stay in front
        {"no surrogate pair is parted", smiles,
         QString::fromUtf8("\xF0\x9F\x98\x80").repeated(74) + kEllipsis +
             QString::fromUtf8("\xF0\x9F\x98\x80").repeated(75)},
        {"a text of 10000: 1999, the ellipsis, 2000", words, words.left(1999) + kEllipsis + words.right(2000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(platform::ShownText(c.text), c.shown);
    }
}

} // namespace
