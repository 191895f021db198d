#pragma once
// The plain message window frmMessage (caption and one label lblMessage),
// shown without being modal while a long command runs. The windowed program
// installs its window; without one nothing is shown, and tests install a
// recording form.
#include <QString>
#include <QStringList>
#include <memory>

namespace pw {

class MessageWindow {
public:
    virtual ~MessageWindow() = default;
    // Loads the window (when not loaded) and sets its caption.
    virtual void SetCaption(const QString& caption) = 0;
    // Sets lblMessage and shows the window modeless.
    virtual void ShowMessage(const QString& message) = 0;
    virtual void Unload() = 0;
};

class NullMessageWindow : public MessageWindow {
public:
    void SetCaption(const QString&) override {}
    void ShowMessage(const QString&) override {}
    void Unload() override {}
};

// Records each call as "caption:<text>", "message:<text>" or "unload".
class RecordingMessageWindow : public MessageWindow {
public:
    void SetCaption(const QString& caption) override { events << QStringLiteral("caption:") + caption; }
    void ShowMessage(const QString& message) override { events << QStringLiteral("message:") + message; }
    void Unload() override { events << QStringLiteral("unload"); }
    QStringList events;
};

MessageWindow& messageWindow();
// Installs a window and returns the previous one (nullptr: none shown).
std::unique_ptr<MessageWindow> setMessageWindow(std::unique_ptr<MessageWindow> window);

} // namespace pw
