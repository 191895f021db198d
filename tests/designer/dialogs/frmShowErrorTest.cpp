// The error report window: an interactive run's central error report shows
// the report in frmShowError with the continue question, driven headless.
#include "designer/dialogs/frmShowError.h"
#include "designer/shared/ErrorReport.h"
#include "designer/shared/HuntERR31.h"
#include "platform/MessageService.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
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
            (QByteArray(press) == "Yes" ? w->cmdYes : w->cmdNo)->click();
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
    bool seen = false, fixedPitch = false, wraps = true;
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
    EXPECT_FALSE(wraps);
    EXPECT_EQ(terminated, -1);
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
