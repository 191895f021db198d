#pragma once
// Message boxes and questions, in place of the platform's MsgBox.
//
// Three forms: a window form (platform/gui), a console form for batch and
// command-line modes, and a scripted form for tests. Only the window form ever
// waits for a person; the other two answer at once, so no batch run or test
// can block on a box.
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

// Button sets, icons and default-button flags; the values are combined by adding.
enum MsgBoxFlags : int {
    vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
    vbDefaultButton1 = 0, vbDefaultButton2 = 256, vbDefaultButton3 = 512,
    vbApplicationModal = 0, vbSystemModal = 4096,
};
// Answers.
enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

struct MessageBoxRecord {
    QString text;
    int flags = 0;
    QString title;
    int answer = 0;
};

// The answer a box gets when nobody can answer it: OK for an OK box, No for
// Yes/No, Cancel where there is a Cancel button, Abort for Abort/Retry/Ignore.
int unattendedAnswer(int flags);

// The system sounds that end some commands.
enum class Sound { Information, Error };

class MessageService {
public:
    virtual ~MessageService() = default;
    virtual int show(const QString& text, int flags, const QString& title) = 0;
    // A long report (an error trace) followed by a question; the window form
    // shows the report in a window of its own. By default one box holds both.
    virtual int showReport(const QString& report, const QString& question, int flags, const QString& title) {
        return show(report + question, flags, title);
    }
    // Plays a system sound; nothing where no display is (the default).
    virtual void sound(Sound) {}
    // True when a person sees and answers the boxes (the window form).
    virtual bool interactive() const { return false; }
};

// Writes each box to standard error and answers unattended.
class ConsoleMessageService : public MessageService {
public:
    int show(const QString& text, int flags, const QString& title) override;
};

// Records every box and answers from a queue (unattended once it is empty).
class ScriptedMessageService : public MessageService {
public:
    int show(const QString& text, int flags, const QString& title) override;
    void queueAnswer(int answer) { answers_.push_back(answer); }
    void sound(Sound s) override { sounds_.push_back(s); }
    const std::vector<MessageBoxRecord>& shown() const { return shown_; }
    const std::vector<Sound>& sounds() const { return sounds_; }
    void clear() { shown_.clear(); answers_.clear(); sounds_.clear(); }
private:
    std::vector<Sound> sounds_;
    std::deque<int> answers_;
    std::vector<MessageBoxRecord> shown_;
};

// The current service; the console form until a program sets another.
MessageService& messageService();
// Installs a service and returns the previous one.
std::unique_ptr<MessageService> setMessageService(std::unique_ptr<MessageService> service);

// Shows a message through the current service; returns the button chosen.
int MsgBox(const QString& prompt, int flags = vbOKOnly, const QString& title = QString());
// A report and its question through the current service (showReport).
int MsgBoxReport(const QString& report, const QString& question, int flags, const QString& title);
// Plays a system sound through the current service.
void playSound(Sound s);

// Ends the program at once with an exit code, without unwinding. Tests
// install a hook that records the request instead of ending the process.
[[noreturn]] void terminateProgram(int exitCode);
using TerminateHook = std::function<void(int)>;  // must not return normally
void setTerminateHook(TerminateHook hook);
// Work that must be done however the program ends, also when it ends at once
// through terminateProgram (which runs no destructors): each cleanup runs
// once, in the order added, before the program ends or the hook is called.
void addTerminateCleanup(std::function<void()> cleanup);

} // namespace platform
