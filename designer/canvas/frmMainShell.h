#pragma once
// A plain main window until the design canvas takes its place: it runs the
// designer's start-up (log, settings) when it is created, shows the log in
// its progress box, and saves the settings and closes the log when it closes.
#include "designer/core/modSettings.h"

#include <QMainWindow>

class QTextEdit;

namespace pw {

class frmMainShell : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMainShell(QWidget* parent = nullptr);
    ~frmMainShell() override;
    // The window's name and geometry as the settings keep them.
    WindowInfo windowInfo() const;
    QTextEdit* rtxtProgress() const { return rtxtProgress_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QTextEdit* rtxtProgress_ = nullptr;
    bool unloaded_ = false;
};

} // namespace pw
