#include "designer/dialogs/frmShowError.h"

#include "platform/MessageService.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pw {

frmShowError::frmShowError(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmShowError"));
    setWindowTitle(QStringLiteral("Error Report"));
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    txtError = new QPlainTextEdit(this);
    txtError->setObjectName(QStringLiteral("txtError"));
    txtError->setReadOnly(true);
    txtError->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtError->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtError->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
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
    layout->addWidget(txtError, 1);

    lblQuestion = new QLabel(this);
    lblQuestion->setObjectName(QStringLiteral("lblQuestion"));
    lblQuestion->setAlignment(Qt::AlignCenter);
    lblQuestion->hide();
    layout->addWidget(lblQuestion);
    auto* buttons = new QDialogButtonBox(this);
    cmdYes = buttons->addButton(QStringLiteral("&Yes"), QDialogButtonBox::YesRole);
    cmdNo = buttons->addButton(QStringLiteral("&No"), QDialogButtonBox::NoRole);
    cmdYes->setObjectName(QStringLiteral("cmdYes"));
    cmdNo->setObjectName(QStringLiteral("cmdNo"));
    cmdYes->setDefault(true);
    buttons->hide();
    buttons->setObjectName(QStringLiteral("buttons"));
    layout->addWidget(buttons);
    connect(cmdYes, &QPushButton::clicked, this, [this] { done(platform::vbYes); });
    connect(cmdNo, &QPushButton::clicked, this, [this] { done(platform::vbNo); });
    resize(640, 420);
}

void frmShowError::ErrorReport(const QString& text) {
    txtError->setPlainText(text);
    if (!isVisible()) {
        setModal(false);
        show();
    }
}

int frmShowError::Ask(const QString& report, const QString& question) {
    txtError->setPlainText(report);
    QString q = question;
    while (q.startsWith(QLatin1String("\r\n"))) q.remove(0, 2);
    lblQuestion->setText(q);
    lblQuestion->show();
    findChild<QDialogButtonBox*>(QStringLiteral("buttons"))->show();
    cmdYes->setFocus();
    const int answer = exec();
    return answer == platform::vbYes ? platform::vbYes : platform::vbNo;
}

int DesignerMessageService::showReport(const QString& report, const QString& question, int, const QString&) {
    frmShowError w(QApplication::activeWindow());
    return w.Ask(report, question);
}

} // namespace pw
