#pragma once
// frmShowError: the error report window. A sizable window "Error Report"
// whose multi-line text box txtError (fixed-pitch face, lines wrapped at its
// width, a vertical scroll bar) fills the client area; it opens wide enough
// for the report's 100-column lines. ErrorReport shows a report modeless; Ask shows a
// report with a question below it and Yes and No buttons, modal, and answers
// vbYes or vbNo. Laid out in frmShowError.ui.
#include "platform/gui/GuiMessageService.h"

#include <QDialog>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace Ui {
class frmShowError;
}

namespace pw {

class frmShowError : public QDialog {
public:
    explicit frmShowError(QWidget* parent = nullptr);
    ~frmShowError() override;
    // Puts the text into txtError and shows the window when it is hidden.
    void ErrorReport(const QString& text);
    // The report, the question and the Yes/No answer: vbNo only for the No
    // button; Escape and the close box answer vbYes (go on), so that nothing
    // but No ends the program.
    int Ask(const QString& report, const QString& question);

    QPlainTextEdit* txtError = nullptr;
    QLabel* lblQuestion = nullptr;
    QPushButton* cmdYes = nullptr;
    QPushButton* cmdNo = nullptr;

private:
    std::unique_ptr<Ui::frmShowError> ui_;
};

// The designer's window form of the message service: error reports go to
// frmShowError, every other box to a message box.
class DesignerMessageService : public platform::GuiMessageService {
public:
    int showReport(const QString& report, const QString& question, int flags, const QString& title) override;
};

} // namespace pw
