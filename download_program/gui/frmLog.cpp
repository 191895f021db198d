#include "download_program/gui/frmLog.h"

#include "download_program/MainModel.h"
#include "download_program/modLog.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace fieldcast {

// A tool window (no taskbar entry) with a caption and a close button only.
frmLog::frmLog(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("Log"));
    auto* l = new QVBoxLayout(this);
    txtLog = new QPlainTextEdit(this);
    txtLog->setReadOnly(true);
    txtLog->setMaximumBlockCount(kLogWindowLines); // the newest lines only
    l->addWidget(txtLog);
    // 4680 x 1935 twips at 15 a pixel; the width then follows the main window.
    setFixedHeight(129);
    resize(owner ? owner->width() : 312, height());
    setLogWindowSink([this](const QString& line) { addLog(line); });
}

frmLog::~frmLog() {
    setLogWindowSink({});
    logSettings().loggingOn = false;
}

void frmLog::addLog(const QString& line) { txtLog->appendPlainText(line); }

void frmLog::updatePosition(QWidget* owner) {
    if (!owner) return;
    const QRect f = owner->frameGeometry();
    move(f.left(), f.bottom() + 1);
    // The frame as wide as the owner's: the side borders of this window
    // (the owner's, while this one has no frame drawn yet) come off.
    int borders = frameGeometry().width() - width();
    if (borders == 0) borders = f.width() - owner->width();
    resize(f.width() - borders, height());
}

void frmLog::closeEvent(QCloseEvent* event) {
    setLogWindowSink({});
    logSettings().loggingOn = false;
    event->accept();
}

} // namespace fieldcast
