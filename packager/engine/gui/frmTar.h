#pragma once
// "Create Tar File": the package dialog. It shows and edits TarOptions and
// hands them to ArchiveEngine::packTar; it closes when the package exists.
#include "packager/engine/TarOptions.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace crateon {

class ArchiveEngine;

class frmTar : public QDialog {
    Q_OBJECT
public:
    frmTar(ArchiveEngine& engine, TarOptions& options, QWidget* parent = nullptr);

    // The dialog's controls, named as the window names them.
    QCheckBox* checkContentsOnly;
    QCheckBox* checkFolderContents;
    QCheckBox* checkNetworkDownload;
    QCheckBox* checkCopyToClipboard;
    QCheckBox* checkSerialDownload;
    QListWidget* listOwner;
    QCheckBox* checkOwner;
    QCheckBox* checkGroup;
    QRadioButton* optNew;
    QRadioButton* optAppend;
    QLineEdit* txtFileOut;
    QPushButton* cmdGetOut;
    QLabel* lblAdd;
    QPushButton* cmdTar;
    QPushButton* cmdCancel;

    // Public handlers.
    void cmdTar_Click();
    void cmdGetOut_Click();
    // The owner list's top visible entry.
    int ownerTopIndex() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void readBack();
    ArchiveEngine& engine_;
    TarOptions& o_;
    bool running_ = false;
};

} // namespace crateon
