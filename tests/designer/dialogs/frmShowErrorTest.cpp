// The error report window: an interactive run's central error report shows
// the report in frmShowError with the continue question, driven headless.
#include "designer/dialogs/frmShowError.h"
#include "designer/shared/ErrorReport.h"
#include "designer/shared/HuntERR31.h"
#include "platform/MessageService.h"
#include "support/TestEnvironment.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

using namespace pw;

namespace {

class ShowError : public ::testing::Test {
protected:
    void SetUp() override {
        ResetTraceState();
        SetErrorLogFolder(pwtest::freshDir(QStringLiteral("errors")));
        previous = platform::setMessageService(std::make_unique<DesignerMessageService>());
        platform::setTerminateHook([this](int code) {
            terminated = code;
            throw std::runtime_error("terminated");
        });
    }
    void TearDown() override {
        platform::setMessageService(std::move(previous));
        platform::setTerminateHook({});
        SetErrorLogFolder(QString());
    }
    // Raises a run-time error in an event handler and reports it; `press`
    // answers the window when it is up.
    void ReportWith(const char* press, const QString& description = QStringLiteral("Division by zero")) {
        QTimer::singleShot(0, [this, press] {
            auto* w = dynamic_cast<frmShowError*>(QApplication::activeModalWidget());
            seen = w != nullptr;
            if (!w) return;
            caption = w->windowTitle();
            report = w->txtError->toPlainText();
            question = w->lblQuestion->text();
            fixedPitch = QFontInfo(w->txtError->font()).fixedPitch();
            wraps = w->txtError->lineWrapMode() != QPlainTextEdit::NoWrap;
            // How the lines lie in the text box: the widest against the
            // width the box shows, and the scroll range across.
            viewportWidth = w->txtError->viewport()->width();
            horizontalRange = w->txtError->horizontalScrollBar()->maximum();
            const QTextDocument* doc = w->txtError->document();
            for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
                doc->documentLayout()->blockBoundingRect(b); // lays the block out
                for (int i = 0; i < b.layout()->lineCount(); ++i)
                    widestLine = std::max(widestLine, b.layout()->lineAt(i).naturalTextWidth());
                if (b.text().size() <= 100)
                    mostLinesOfAShortLine = std::max(mostLinesOfAShortLine, b.layout()->lineCount());
            }
            roomOnScreen = w->width() < w->screen()->availableGeometry().width();
            const QByteArray how(press);
            if (how == "Escape") {
                QTest::keyClick(w, Qt::Key_Escape);
            } else if (how == "CloseBox") {
                w->windowHandle()->close(); // as the window manager's close box asks
            } else if (how == "close") {
                w->close();
            } else {
                (how == "Yes" ? w->cmdYes : w->cmdNo)->click();
            }
            // A window that took none of these stays up: No ends the wait,
            // and the program with it.
            QTimer::singleShot(200, w, [w] {
                if (w->isVisible()) w->cmdNo->click();
            });
        });
        try {
            try {
                RaiseError(errDeviceIO, description);
            } catch (...) {
                ErrorIn(QStringLiteral("frmMain.mnuGenerate_Click"), {}, ERR_REPORT);
                ShowErrorMessage();
            }
        } catch (const std::runtime_error&) {
        }
    }
    std::unique_ptr<platform::MessageService> previous;
    int terminated = -1;
    bool seen = false, fixedPitch = false, wraps = false;
    int viewportWidth = 0, horizontalRange = -1;
    qreal widestLine = 0;
    int mostLinesOfAShortLine = 0;
    bool roomOnScreen = false;
    QString caption, report, question;
};

} // namespace

TEST_F(ShowError, ReportInAFixedPitchWindowAndYesGoesOn) {
    ReportWith("Yes");
    ASSERT_TRUE(seen);
    EXPECT_EQ(caption, QStringLiteral("Error Report"));
    EXPECT_TRUE(report.contains(QStringLiteral("frmMain.mnuGenerate_Click"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("Error logged to ERRORS.TXT")));
    EXPECT_FALSE(report.contains(QStringLiteral("DO YOU WANT TO CONTINUE")));
    EXPECT_TRUE(question.startsWith(QStringLiteral("*** DO YOU WANT TO CONTINUE? ***")));
    EXPECT_TRUE(question.endsWith(QStringLiteral("(Selecting 'No' will terminate the program)")));
    EXPECT_TRUE(fixedPitch);
    EXPECT_EQ(terminated, -1);
}

// A cause at the end of a long description (a path and the system's reason)
// is wrapped within the window's width: all of it shows without scrolling
// across, in the header line and in the description line.
TEST_F(ShowError, ALongCauseWrapsWithinTheWindow) {
    const QString path = QStringLiteral(
        "/home/developer/terminal-applications/shop-counter/release-2026/forms/"
        "customer-facing/PAYMENTFORMWITHALONGNAME.SCR");
    ReportWith("Yes", QStringLiteral("Path/File access error: cannot create ") + path +
                          QStringLiteral(" (Permission denied)"));
    ASSERT_TRUE(seen);
    EXPECT_TRUE(wraps);
    EXPECT_EQ(report.count(QStringLiteral(" (Permission denied)")), 2) << report.toStdString();
    ASSERT_GT(viewportWidth, 0);
    EXPECT_LE(widestLine, viewportWidth);
    EXPECT_EQ(horizontalRange, 0);
    // The report's own lines of up to 100 columns (the call-stack lines are
    // padded to 100) stay whole where the screen has room for them.
    if (roomOnScreen) {
        EXPECT_EQ(mostLinesOfAShortLine, 1);
    }
}

// A name of a million characters in the error: the window shows its start
// and its end around an ellipsis, ERRORS.TXT holds it whole.
TEST_F(ShowError, AHugeNameIsShortenedInTheWindowAndWholeInTheFile) {
    const QString name = QStringLiteral("HEAD") + QString(1000000, QLatin1Char('n')) + QStringLiteral("TAIL.SCR");
    ReportWith("Yes", QStringLiteral("Form file ") + name + QStringLiteral(" does not exist!"));
    ASSERT_TRUE(seen);
    EXPECT_TRUE(report.contains(QStringLiteral("Form file HEAD") + QString(145, QLatin1Char('n')) + QChar(0x2026) +
                                QString(142, QLatin1Char('n')) + QStringLiteral("TAIL.SCR does not exist!")))
        << report.left(400).toStdString();
    EXPECT_LT(report.size(), 10000);
    QFile file(ErrorLogFolder() + QStringLiteral("/ERRORS.TXT"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains((QStringLiteral("Form file ") + name + QStringLiteral(" does not exist!")).toLatin1()));
}

TEST_F(ShowError, NoEndsTheProgram) {
    ReportWith("No");
    ASSERT_TRUE(seen);
    EXPECT_EQ(terminated, 1);
}

// Only the No button ends the program: Escape and closing the window (the
// close box, or close()) dismiss the report and the designer goes on.
TEST_F(ShowError, EscapeAndTheCloseBoxGoOn) {
    for (const char* how : {"Escape", "CloseBox", "close"}) {
        SCOPED_TRACE(how);
        seen = false;
        terminated = -1;
        ReportWith(how);
        ASSERT_TRUE(seen);
        EXPECT_EQ(terminated, -1);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

TEST_F(ShowError, ErrorReportShowsModelessAndFillsTheWindow) {
    frmShowError w;
    w.ErrorReport(QStringLiteral("line one\r\nline two"));
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.isModal());
    EXPECT_EQ(w.txtError->toPlainText(), QStringLiteral("line one\nline two"));
    w.resize(500, 300);
    QApplication::processEvents();
    EXPECT_EQ(w.txtError->geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(w.txtError->width(), w.width());
    EXPECT_FALSE(w.lblQuestion->isVisible());
}
