#pragma once
// The engine's small windows: the owner dialog frmOwner, the privilege
// notices Dialog ("Crateon: Admin Error") and frmPermsError ("Crateon:
// Notice"), and the quick-extraction progress window frmQuickExtract.
#include <QDialog>

class QCheckBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace crateon {

class ArchiveEngine;

class frmOwner : public QDialog {
    Q_OBJECT
public:
    explicit frmOwner(ArchiveEngine& engine, QWidget* parent = nullptr);
    QListWidget* listOwner;
    QPushButton* cmdSetOwner;
    QPushButton* cmdCancel;
    // The owner in view at the list's top position.
    QString chosenOwner() const;
    void cmdSetOwner_Click();

private:
    ArchiveEngine& engine_;
};

// A notice with fixed texts, "Dont Show This Again" and OK.
class NoticeWindow : public QDialog {
    Q_OBJECT
public:
    NoticeWindow(const QString& caption, const QStringList& texts, QWidget* parent = nullptr);
    QCheckBox* checkNoShow;
    QPushButton* OKButton;
};

class Dialog : public NoticeWindow {
    Q_OBJECT
public:
    explicit Dialog(QWidget* parent = nullptr);
};

class frmPermsError : public NoticeWindow {
    Q_OBJECT
public:
    explicit frmPermsError(QWidget* parent = nullptr);
};

class frmQuickExtract : public QDialog {
    Q_OBJECT
public:
    explicit frmQuickExtract(QWidget* parent = nullptr);
    QLabel* lblStatus;
    QProgressBar* ProgressBar1;
    QPushButton* cmdCancel;
    void setStatus(const QString& text);
};

} // namespace crateon
