#pragma once
// The usage window of the help switches; closing it ends the program.
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace fieldcast {

class frmUsage : public QDialog {
    Q_OBJECT
public:
    frmUsage(const QString& caption, const QString& text, QWidget* parent = nullptr);
    QPlainTextEdit* txtUsage;
    QPushButton* cmdClose;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void end();
};

} // namespace fieldcast
