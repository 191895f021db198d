/*
 * Program code talks to one process-wide message service, the console form until setMessageService
 * swaps it, and MsgBox, MsgBoxReport and playSound just forward to it. Ending the program is
 * separate: terminateProgram runs the registered cleanups, flushes the streams, calls the hook and
 * then ends the process.
 */
#include "platform/MessageService.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace platform {
namespace {
std::unique_ptr<MessageService>& currentMessageService() {
    static std::unique_ptr<MessageService> s = std::make_unique<ConsoleMessageService>();
    return s;
}
TerminateHook& hook() {
    static TerminateHook h;
    return h;
}
std::vector<std::function<void()>>& cleanups() {
    static std::vector<std::function<void()>> c;
    return c;
}
} // namespace

int unattendedAnswer(int flags) {
    // The low three bits hold the button set: vbYesNo + vbQuestion + vbDefaultButton2 is 292, and
    // 292 & 7 is 4, so the answer is vbNo.
    switch (flags & 7) {
    case vbOKOnly: return vbOK;
    case vbOKCancel: return vbCancel;
    case vbAbortRetryIgnore: return vbAbort;
    case vbYesNoCancel: return vbCancel;
    case vbYesNo: return vbNo;
    case vbRetryCancel: return vbCancel;
    default: return vbCancel;
    }
}

int ConsoleMessageService::show(const QString& text, int flags, const QString& title) {
    QString out = title.isEmpty() ? text : title + QStringLiteral(": ") + text;
    // CR LF and a bare CR both end a line of a message box.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Must follow the CR LF replacement, or each such pair would become two line ends.
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    std::fflush(stdout);  // what went to stdout before stays before
    std::fprintf(stderr, "%s\n", out.toLocal8Bit().constData());
    std::fflush(stderr);
    return unattendedAnswer(flags);
}

int ScriptedMessageService::show(const QString& text, int flags, const QString& title) {
    int answer = unattendedAnswer(flags);
    if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
    }
    shown_.push_back({text, flags, title, answer});
    return answer;
}

MessageService& messageService() { return *currentMessageService(); }

std::unique_ptr<MessageService> setMessageService(std::unique_ptr<MessageService> service) {
    // The caller receives the old service and can pass it back later to restore it.
    auto old = std::move(currentMessageService());
    currentMessageService() = service ? std::move(service) : std::make_unique<ConsoleMessageService>();
    return old;
}

int MsgBox(const QString& prompt, int flags, const QString& title) {
    return messageService().show(prompt, flags, title);
}

int MsgBoxReport(const QString& report, const QString& question, int flags, const QString& title) {
    return messageService().showReport(report, question, flags, title);
}

void playSound(Sound s) { messageService().sound(s); }

void setTerminateHook(TerminateHook h) { hook() = std::move(h); }

void addTerminateCleanup(std::function<void()> cleanup) { cleanups().push_back(std::move(cleanup)); }

void terminateProgram(int exitCode) {
    // The list is emptied before anything runs, so a cleanup that calls terminateProgram again
    // does not start the same ones twice.
    const std::vector<std::function<void()>> pending = std::move(cleanups());
    cleanups().clear();
    for (const auto& c : pending) {
        // A throwing cleanup must not keep the later ones from running.
        try {
            c();
        } catch (...) {
        }
    }
    // _Exit need not flush the C streams, so buffered output could be lost without this.
    std::fflush(nullptr);
    // A hook has to leave by throwing; if it returns, the process ends on the next line.
    if (hook()) hook()(exitCode);
    std::_Exit(exitCode);
}

} // namespace platform
