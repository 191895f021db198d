/*
 * Carries the outcome of a dialog's checks to the user and enforces typing limits on its text
 * fields. ShowOutcome gives the warnings first and hands a refusal to ShowFieldError, which shows
 * the message before it moves the focus. KeepTypingLimits takes each limit from the line edit's
 * maximum length and gives it to a TypingLimits event filter, which then judges key presses. It
 * has to run before the fields are filled, because a QLineEdit cuts a text set from code to its
 * maximum length.
 */
#include "designer/dialogs/DialogSupport.h"

#include "designer/core/AppFiles.h"
#include "designer/core/modPlacement.h"
#include "designer/core/modSettings.h"
#include "designer/shared/ErrorReport.h"
#include "platform/FileDialogService.h"
#include "platform/MessageService.h"

#include <QAbstractSpinBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace pw {

void ShowFieldError(QWidget* dialog, const FieldError& failure) {
    if (failure.logged) WriteLog(failure.message, kTrue, -1, 255);
    platform::MsgBox(failure.message, failure.stopIcon ? platform::vbCritical : platform::vbExclamation,
                     failure.title.isEmpty() ? kProgramTitle : failure.title);
    if (!dialog || failure.field.isEmpty()) return;
    QWidget* field = dialog->findChild<QWidget*>(failure.field);
    if (!field || !field->isEnabled()) return;
    field->setFocus(Qt::OtherFocusReason);
    // A combo box without an editor gets the focus only, as it has no text to select.
    if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(field); combo && combo->lineEdit()) combo->lineEdit()->selectAll();
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(field)) spin->selectAll();
}

bool ShowOutcome(QWidget* dialog, const DialogOutcome& outcome) {
    for (const DialogWarning& w : outcome.warnings) {
        if (w.beep) Beep();
        platform::MsgBox(w.message, platform::vbExclamation, kProgramTitle);
    }
    if (outcome.refusal) ShowFieldError(dialog, *outcome.refusal);
    return outcome.Accepted();
}

bool IsShortcutKey(const QKeyEvent* key) {
    // The keypad bit is dropped so that Ctrl with a keypad key still counts. The comparison is
    // exact: Ctrl+Alt, which AltGr can report, is no shortcut, so the characters it types stay
    // limited.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    return mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier);
}

namespace {

// The typing limits of one dialog's line edits (KeepTypingLimits). An
// editable combo box's keys come to the combo box, which hands them to its
// editor past the editor's event filters: there the combo box is watched.
class TypingLimits : public QObject {
public:
    explicit TypingLimits(QObject* parent) : QObject(parent) {}
    void Add(QLineEdit* field, int limit) {
        Watch(field, field, limit);
        // Both entries point to the same editor, so the limit is measured on its text whichever
        // object receives the key.
        if (auto* combo = qobject_cast<QComboBox*>(field->parentWidget()); combo && combo->lineEdit() == field)
            Watch(combo, field, limit);
    }

protected:
    // Returning true swallows the key; false lets the widget handle it as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto it = limits_.constFind(watched);
        if (it == limits_.constEnd()) return false;
        QLineEdit* field = it->field;
        if (!field || field->isReadOnly()) return false;
        const int limit = it->limit;
        // What stays of the text when the selection is replaced.
        const qsizetype kept = field->text().size() - field->selectedText().size();
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Paste)) {
            const QString clip = QGuiApplication::clipboard()->text();
            if (kept + clip.size() <= limit) return false;
            // insert replaces the selection. With limit 10, 8 characters of which 3 are selected,
            // and 7 on the clipboard, kept is 5 and the first 5 are inserted. When kept already
            // reaches the limit, nothing is inserted and the selection stays.
            if (kept < limit) field->insert(clip.left(limit - kept));
            return true;
        }
        // Only a key that types its text counts.
        if (IsShortcutKey(key)) return false;
        const QString typed = key->text();
        // Backspace, Delete and the arrow keys have no printable text, so they pass even when a
        // stored value is already over the limit.
        if (typed.isEmpty() || !typed.at(0).isPrint()) return false;
        return kept + typed.size() > limit;
    }

private:
    struct Limit {
        QLineEdit* field;
        int limit;
    };
    void Watch(QObject* watched, QLineEdit* field, int limit) {
        limits_.insert(watched, {field, limit});
        watched->installEventFilter(this);
    }
    QHash<QObject*, Limit> limits_;
};

} // namespace

void KeepTypingLimits(QWidget* dialog) {
    if (!dialog) return;
    // The dialog owns the filter as its parent, so it is deleted with the dialog.
    auto* limits = new TypingLimits(dialog);
    constexpr int kUnlimited = 32767; // QLineEdit's default maximum length
    for (QLineEdit* field : dialog->findChildren<QLineEdit*>()) {
        if (!field->inputMask().isEmpty() || field->maxLength() >= kUnlimited) continue;
        limits->Add(field, field->maxLength());
        // Comes after Add, which needs the old maximum length.
        field->setMaxLength(kUnlimited);
    }
}

QString ChooseFileToOpen(const QString& title, const QString& filter, const QString& defaultExt) {
    platform::FileDialogRequest request;
    request.title = title;
    request.filter = filter;
    request.defaultExt = defaultExt;
    request.initialDir = FileDialogFolder();
    return platform::fileDialogService().showOpen(request);
}

} // namespace pw
