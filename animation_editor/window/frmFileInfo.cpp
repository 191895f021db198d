/*
 * Lays out a fixed-size form in code and turns a typed name and folder into one path, written
 * through the caller's QString pointer. The constructor creates the widgets and connects their
 * signals. Browsing only fills the folder box; the caller's string changes on an accepted OK or on
 * a rejection. The pointer is not owned, so the string must outlive the dialog, and a null pointer
 * just skips the write.
 */
#include "animation_editor/window/frmFileInfo.h"

#include "animation_editor/FileInfoModel.h"
#include "animation_editor/modGeneral.h"
#include "platform/MessageService.h"
#include "platform/gui/FolderDialog.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace flipbook {
namespace {
// Layout positions are given in twips; 15 twips make one pixel.
QRect tw(int l, int t, int w, int h) { return QRect(l / 15, t / 15, w / 15, h / 15); }
} // namespace

frmFileInfo::frmFileInfo(QString* filePath, QWidget* parent) : QDialog(parent), filePath_(filePath) {
    setObjectName(QStringLiteral("frmFileInfo"));
    setWindowTitle(QStringLiteral("Talvoren EET File Information"));
    setFont(QFont(QStringLiteral("Verdana"), 8));
    // Twips again: 8370 / 15 by 2100 / 15 gives 558 by 140 pixels.
    setFixedSize(8370 / 15, 2100 / 15);
    Label1 = new QLabel(QStringLiteral("File Name:"), this);
    Label1->move(300 / 15, 465 / 15);
    txtFileName = new QLineEdit(this);
    txtFileName->setObjectName(QStringLiteral("txtFileName"));
    txtFileName->setGeometry(tw(1620, 420, 4395, 360));
    Label2 = new QLabel(QStringLiteral("File Path:"), this);
    Label2->move(300 / 15, 885 / 15);
    txtApplPath = new QLineEdit(this);
    txtApplPath->setObjectName(QStringLiteral("txtApplPath"));
    txtApplPath->setGeometry(tw(1620, 840, 4395, 360));
    btnBrowse = new QPushButton(QStringLiteral("&Browse..."), this);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    btnBrowse->setGeometry(tw(6120, 840, 1335, 375));
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(tw(1680, 1500, 1335, 375));
    btnOK->setDefault(true);
    // The name box starts empty, so OK starts disabled; the textChanged handler below takes over
    // from the first edit.
    btnOK->setEnabled(false);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(tw(4740, 1500, 1335, 375));
    setTabOrder(txtFileName, txtApplPath);
    setTabOrder(txtApplPath, btnBrowse);
    setTabOrder(btnBrowse, btnOK);
    setTabOrder(btnOK, btnCancel);

    // Tests for emptiness only; the full name check waits for btnOK_Click.
    connect(txtFileName, &QLineEdit::textChanged, this, [this] { btnOK->setEnabled(!txtFileName->text().isEmpty()); });
    connect(btnBrowse, &QPushButton::clicked, this, &frmFileInfo::btnBrowse_Click);
    connect(btnOK, &QPushButton::clicked, this, &frmFileInfo::btnOK_Click);
    connect(btnCancel, &QPushButton::clicked, this, &frmFileInfo::btnCancel_Click);
}

void frmFileInfo::btnBrowse_Click() {
    txtApplPath->setText(platform::pickFolder(this, QStringLiteral("Please select an application folder"),
                                              QCoreApplication::applicationDirPath()));
}

void frmFileInfo::btnOK_Click() {
    const QString name = txtFileName->text();
    if (!bIsValidEetFileName(name)) {
        platform::MsgBox(InvalidFileNameMessage(), platform::vbExclamation, kTitle);
        // Returning without accept() keeps the dialog open with the typed text, so the name can be
        // corrected.
        return;
    }
    // Stored before accept(), so the path is ready when the dialog finishes.
    if (filePath_) *filePath_ = EetFilePathOf(name, txtApplPath->text());
    accept();
}

void frmFileInfo::btnCancel_Click() { reject(); }

// Overridden because Escape and the window's close box also end in QDialog's reject(), so they
// clear the path just as btnCancel does.
void frmFileInfo::reject() {
    if (filePath_) filePath_->clear();
    QDialog::reject();
}

} // namespace flipbook
