#pragma once
// Flipbook's main window: the frame list with its buttons, the preview, the
// playback and the File and Help menus. The animation itself is the window's
// AnimationDocument; the window asks, reports and mirrors its signals.
#include "animation_editor/AnimationDocument.h"

#include <QMainWindow>

class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;

namespace flipbook {

class frmCreateEET : public QMainWindow {
    Q_OBJECT
public:
    explicit frmCreateEET(QWidget* parent = nullptr);
    ~frmCreateEET() override;

    // Commands (also reached through the controls).
    // Saves; bSaveAs asks for a new name. True when the animation was saved
    // (or there was nothing to save), false when the save was given up or failed.
    bool SaveFile(bool bSaveAs);
    // Opens an Eet file; an empty name asks for one.
    void OpenFile(const QString& strEETFileName = QString());
    // True: go on; false: the user cancelled or the save did not succeed.
    bool PromptAndSaveChanges();
    void CleanupTempFiles();

    // State, for the program and its tests.
    AnimationDocument& doc() { return doc_; }
    const FrameList& frames() const { return doc_.frames(); }
    const QString& currentFilePath() const { return doc_.currentFile(); }
    bool unsavedChanges() const { return doc_.unsavedChanges(); }
    bool playing() const;

    // Controls (named as in the layout).
    QLabel* Label1 = nullptr;
    QLineEdit* txtFileName = nullptr;
    QListWidget* lstImageFiles = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnUp = nullptr;
    QPushButton* btnDown = nullptr;
    QPushButton* btnAnimate = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtFrameDelay = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLabel* picBitMap = nullptr;
    QFrame* Line1 = nullptr;
    QTimer* tmrAnimate = nullptr;
    QAction* mnuFileNew = nullptr;
    QAction* mnuFileOpen = nullptr;
    QAction* mnuFileSave = nullptr;
    QAction* mnuFileSaveAs = nullptr;
    QAction* mnuFileExit = nullptr;
    QAction* mnuHelpAbout = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void btnAdd_Click();
    void btnDelete_Click();
    void btnUp_Click();
    void btnDown_Click();
    void btnAnimate_Click();
    void tmrAnimate_Timer();
    void lstImageFiles_Click();
    void mnuFileNew_Click();
    void mnuFileOpen_Click();
    void mnuFileExit_Click();
    void mnuHelpAbout_Click();
    bool txtFrameDelay_KeyPress(int key, const QString& text);
    void txtFrameDelay_Validate();

    void UpdateCaption(bool flag);
    void fillList();
    void moveFrame(int from, int to);
    void selectEntry(int index);
    void showPreview(int index);
    void stopPlayback();
    void setEditButtons(bool on);
    void updateFrameButtons();
    // Runs a command; an error that reaches here is shown, never ends the program.
    template <typename F> void guarded(const QString& method, F&& f);

    AnimationDocument doc_;
    bool placed_ = false;  // centred on the screen at the first show
};

} // namespace flipbook
