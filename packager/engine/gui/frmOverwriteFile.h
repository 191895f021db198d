#pragma once
// The overwrite question of an extraction: "Confirm File Overwrite?" for a
// file, "Overwrite Existing Folder?" for a folder; the answer is
// doOverwrite (0 Yes, 1 Yes to All, 2 No, 3 Cancel).
#include <QDialog>

class QLabel;
class QPushButton;
class QWidget;

namespace crateon {

class frmOverwriteFile : public QDialog {
    Q_OBJECT
public:
    frmOverwriteFile(const QString& curFileToReplace, const QString& curFileInTar, QWidget* parent = nullptr);

    int doOverwrite() const { return doOverwrite_; }

    QLabel* lblPrompt;
    QLabel* lblToReplace;
    QLabel* lblInTar;
    QLabel* lblFolderNote;
    QWidget* frameButtons;
    QPushButton* cmdYes;
    QPushButton* cmdAll;
    QPushButton* cmdNo;
    QPushButton* cmdCancel;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void answer(int value);
    void fitWidth();
    void elideToWidth(QLabel* label, int room);
    int doOverwrite_ = 3;
};

} // namespace crateon
