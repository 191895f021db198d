#include "designer/dialogs/frmShowError.h"

#include "platform/MessageService.h"
#include "ui_frmShowError.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextDocument>
#include <algorithm>

namespace pw {

namespace {
constexpr int kReportColumns = 100;
}

frmShowError::frmShowError(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::frmShowError>()) {
    ui_->setupUi(this);
    txtError = ui_->txtError;
    lblQuestion = ui_->lblQuestion;
    cmdYes = ui_->cmdYes;
    cmdNo = ui_->cmdNo;
    // Courier New where it is installed, else the designer's default
    // fixed-pitch face, else the system's.
    QFont face = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (const char* family : {"Courier New", "Bitstream Vera Sans Mono"}) {
        if (QFontDatabase::families().contains(QLatin1String(family)) &&
            QFontDatabase::isFixedPitch(QLatin1String(family))) {
            face = QFont(QLatin1String(family));
            break;
        }
    }
    txtError->setFont(face);
    // The report is laid out in lines of 100 columns (the call-stack lines
    // are padded to that width): the window opens wide enough to show them
    // whole, as far as the screen allows, and wraps what is longer.
    const int textWidth = txtError->fontMetrics().horizontalAdvance(QString(kReportColumns, QLatin1Char('-')));
    int wide = textWidth + 2 * (int(txtError->document()->documentMargin()) + txtError->frameWidth()) +
               txtError->verticalScrollBar()->sizeHint().width();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        wide = std::min(wide, screen->availableGeometry().width());
    if (wide > width()) resize(wide, height());
    // The question and its answers show only when a report asks.
    lblQuestion->hide();
    ui_->fraAnswer->hide();
    connect(cmdYes, &QPushButton::clicked, this, [this] { done(platform::vbYes); });
    connect(cmdNo, &QPushButton::clicked, this, [this] { done(platform::vbNo); });
}

frmShowError::~frmShowError() = default;

namespace {
// The report as the window shows it: a name or a path of more than a few
// hundred characters shortened in the middle (ERRORS.TXT holds it whole);
// the window scrolls, so a long trace stays whole up to a generous bound.
constexpr int kMaxShownReport = 100000;
QString ShownReport(const QString& text) { return platform::ShownText(text, kMaxShownReport); }
} // namespace

void frmShowError::ErrorReport(const QString& text) {
    txtError->setPlainText(ShownReport(text));
    if (!isVisible()) {
        setModal(false);
        show();
    }
}

int frmShowError::Ask(const QString& report, const QString& question) {
    txtError->setPlainText(ShownReport(report));
    QString q = question;
    while (q.startsWith(QLatin1String("\r\n"))) q.remove(0, 2);
    lblQuestion->setText(q);
    lblQuestion->show();
    ui_->fraAnswer->show();
    cmdYes->setFocus();
    // Only No ends the program: Escape and the close box dismiss the report
    // and go on, as the default answer Yes does.
    const int answer = exec();
    return answer == platform::vbNo ? platform::vbNo : platform::vbYes;
}

int DesignerMessageService::showReport(const QString& report, const QString& question, int, const QString&) {
    frmShowError w(QApplication::activeWindow());
    return w.Ask(report, question);
}

} // namespace pw
