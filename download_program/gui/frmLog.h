#pragma once
// The log window: the log lines while logging is on; closing it stops
// logging.
#include <QWidget>

class QPlainTextEdit;

namespace fieldcast {

// How many lines the log window keeps.
inline constexpr int kLogWindowLines = 50;

class frmLog : public QWidget {
    Q_OBJECT
public:
    explicit frmLog(QWidget* owner = nullptr);
    ~frmLog() override;
    void addLog(const QString& line);
    // Directly below the owner window, its frame as wide as the owner's.
    void updatePosition(QWidget* owner);
    QPlainTextEdit* txtLog;

protected:
    void closeEvent(QCloseEvent* event) override;
};

} // namespace fieldcast
