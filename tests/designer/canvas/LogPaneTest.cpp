// The log pane: lines kept in order with their weight and colour, line
// breaks inside a written line, the last line in view, what a paint shows,
// and selecting and copying whole lines with the mouse and the keyboard.
#include "designer/canvas/LogPane.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace pw;

namespace {

std::vector<LogPane::Line> Lines(std::initializer_list<const char*> texts, bool bold = false,
                                 QColor color = Qt::black) {
    std::vector<LogPane::Line> v;
    for (const char* t : texts) v.push_back({QString::fromUtf8(t), bold, color});
    return v;
}

QStringList Texts(const LogPane& pane) {
    QStringList t;
    for (int i = 0; i < pane.lineCount(); ++i) t << pane.line(i).text;
    return t;
}

class LogPaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        pane.resize(400, 120);
        pane.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    }
    // The middle of the n-th line in view, in the viewport.
    QPoint RowPoint(int n) const {
        const int h = pane.viewport()->height() / pane.visibleLineCount();
        return QPoint(40, n * h + h / 2);
    }
    LogPane pane;
};

TEST_F(LogPaneTest, LineBreaksInAWrittenLineGiveOneLineEachInTheWrittenLook) {
    struct Case {
        const char* text;
        QStringList lines;
    };
    const Case cases[] = {
        {"plain", {"plain"}},       {"one\r\ntwo", {"one", "two"}}, {"one\ntwo\rthree", {"one", "two", "three"}},
        {"ends\r\n", {"ends", ""}}, {"\r\n\r\n", {"", "", ""}},     {"", {""}},
    };
    for (const Case& c : cases) {
        LogPane p;
        std::vector<LogPane::Line> in = Lines({"before"});
        in.push_back({QString::fromUtf8(c.text), true, QColor(255, 0, 0)});
        in.push_back({QStringLiteral("after"), false, QColor(0, 0, 0)});
        p.AppendLines(std::move(in));
        QStringList expected{QStringLiteral("before")};
        expected << c.lines << QStringLiteral("after");
        ASSERT_EQ(Texts(p), expected) << c.text;
        for (int i = 1; i <= int(c.lines.size()); ++i) {
            EXPECT_TRUE(p.line(i).bold) << c.text;
            EXPECT_EQ(p.line(i).color, QColor(255, 0, 0)) << c.text;
        }
        EXPECT_FALSE(p.line(p.lineCount() - 1).bold);
    }
}

TEST_F(LogPaneTest, BatchesKeepTheirOrderAndTheLastLineStaysInView) {
    int written = 0;
    for (int batch = 0; batch < 30; ++batch) {
        std::vector<LogPane::Line> in;
        for (int i = 0; i < batch; ++i) in.push_back({QString::number(written++), false, Qt::black});
        pane.AppendLines(std::move(in));
        ASSERT_EQ(pane.lineCount(), written);
        if (written > 0) {
            EXPECT_EQ(pane.firstVisibleLine(), std::max(0, written - pane.visibleLineCount())) << batch;
        }
    }
    for (int i = 0; i < written; ++i) ASSERT_EQ(pane.line(i).text, QString::number(i));
    EXPECT_EQ(pane.toPlainText().count(QLatin1Char('\n')), written);
    EXPECT_TRUE(pane.toPlainText().startsWith(QStringLiteral("0\n1\n2\n")));

    // A reader who scrolled up is brought back to the end by new lines, as
    // the log follows the running command.
    pane.verticalScrollBar()->setValue(0);
    pane.AppendLines(Lines({"new"}));
    EXPECT_EQ(pane.firstVisibleLine() + pane.visibleLineCount(), pane.lineCount());
}

TEST_F(LogPaneTest, EveryTextComesBackExactlyWhateverItsCharactersAndLength) {
    // Texts are packed into blocks, a byte a character where they can be:
    // each comes back as written, in its look, also across block boundaries
    // and when one line is larger than a block.
    const QChar lone[] = {QChar(0xD800), QChar(u'x'), QChar(0xDC00)};
    const QString cases[] = {
        QString(),
        QStringLiteral("plain ASCII"),
        QString::fromUtf8("Latin-1 caf\xc3\xa9 \xc3\xbf \xc2\xa0"),
        QString::fromUtf8("\xe8\xa1\xa8\xe5\x8d\x95 form \xe2\x82\xac"),
        QString::fromUtf8("emoji \xf0\x9f\x98\x80 pair"),
        QString(lone, 3),                                    // lone surrogates stay as they were
        QString(400000, QLatin1Char('a')),                   // larger than a block
        QString(200000, QChar(0x4E00)),                      // larger than a block, two bytes a unit
        QString(100, QChar(0x0100)) + QStringLiteral("tail"),
    };
    LogPane p;
    std::vector<LogPane::Line> in;
    int k = 0;
    // Many short lines between the cases push the texts over block boundaries.
    for (int round = 0; round < 3; ++round)
        for (const QString& text : cases) {
            for (int i = 0; i < 2000; ++i) in.push_back({QStringLiteral("filler %1").arg(k++), false, Qt::black});
            in.push_back({text, round == 1, round == 2 ? QColor() : QColor(0, 128, 255)});
        }
    const std::vector<LogPane::Line> expected = in;
    p.AppendLines(std::move(in));
    ASSERT_EQ(p.lineCount(), int(expected.size()));
    for (int i = 0; i < p.lineCount(); ++i) {
        const LogPane::Line got = p.line(i);
        ASSERT_EQ(got.text, expected[size_t(i)].text) << i;
        ASSERT_EQ(got.bold, expected[size_t(i)].bold) << i;
        ASSERT_EQ(got.color, expected[size_t(i)].color) << i;
    }
    QString all;
    for (const LogPane::Line& l : expected) all += l.text + QLatin1Char('\n');
    EXPECT_EQ(p.toPlainText(), all);
}

TEST_F(LogPaneTest, APaintShowsTheLastLinesInTheirColours) {
    std::vector<LogPane::Line> in;
    for (int i = 0; i < 200; ++i) in.push_back({QStringLiteral("WWWWWWWWWWWWWWWW"), false, QColor(0, 0, 255)});
    in.push_back({QStringLiteral("WWWWWWWWWWWWWWWW"), true, QColor(255, 0, 0)});
    pane.AppendLines(std::move(in));
    const QImage img = pane.viewport()->grab().toImage();
    const int lh = pane.viewport()->height() / pane.visibleLineCount();
    const int lastTop = (pane.visibleLineCount() - 1) * lh;
    int redAbove = 0, redInLast = 0, blueAbove = 0, blueInLast = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            const bool red = c.red() > 160 && c.green() < 90 && c.blue() < 90;
            const bool blue = c.blue() > 160 && c.red() < 90 && c.green() < 90;
            const bool last = y >= lastTop && y < lastTop + lh;
            if (red) ++(last ? redInLast : redAbove);
            if (blue) ++(last ? blueInLast : blueAbove);
        }
    EXPECT_GT(redInLast, 0);
    EXPECT_EQ(redAbove, 0);
    EXPECT_GT(blueAbove, 0);
    EXPECT_EQ(blueInLast, 0);
}

TEST_F(LogPaneTest, DraggingSelectsWholeLinesThatCopyAsText) {
    std::vector<LogPane::Line> in;
    for (int i = 0; i < 50; ++i) in.push_back({QStringLiteral("line %1").arg(i), i % 2 == 0, Qt::black});
    pane.AppendLines(std::move(in));
    const int first = pane.firstVisibleLine();
    ASSERT_GE(pane.visibleLineCount(), 3);
    QWidget* vp = pane.viewport();

    // Press on the first line in view, drag to the third, copy.
    QTest::mousePress(vp, Qt::LeftButton, {}, RowPoint(0));
    QMouseEvent move(QEvent::MouseMove, RowPoint(2), vp->mapToGlobal(RowPoint(2)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(vp, &move);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, RowPoint(2));
    EXPECT_EQ(pane.selectedText(),
              QStringLiteral("line %1\nline %2\nline %3\n").arg(first).arg(first + 1).arg(first + 2));
    QApplication::clipboard()->clear();
    QTest::keySequence(&pane, QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(), pane.selectedText());

    // Shift-click extends from where the selection began.
    QTest::mouseClick(vp, Qt::LeftButton, Qt::ShiftModifier, RowPoint(1));
    EXPECT_EQ(pane.selectedText(), QStringLiteral("line %1\nline %2\n").arg(first).arg(first + 1));
    // A plain click selects one line.
    QTest::mouseClick(vp, Qt::LeftButton, {}, RowPoint(1));
    EXPECT_EQ(pane.selectedText(), QStringLiteral("line %1\n").arg(first + 1));

    // Select All takes every line, as the pane holds them.
    QTest::keySequence(&pane, QKeySequence::SelectAll);
    EXPECT_EQ(pane.selectedText(), pane.toPlainText());
    QTest::keySequence(&pane, QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(), pane.toPlainText());
}

TEST_F(LogPaneTest, AnEmptyPaneSelectsAndCopiesNothing) {
    QTest::mouseClick(pane.viewport(), Qt::LeftButton, {}, RowPoint(0));
    QTest::keySequence(&pane, QKeySequence::SelectAll);
    EXPECT_EQ(pane.selectedText(), QString());
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    pane.copy();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept"));
}

} // namespace
