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

namespace {

// The typing limits of one dialog's line edits (KeepTypingLimits).
class TypingLimits : public QObject {
public:
    explicit TypingLimits(QObject* parent) : QObject(parent) {}
    void Add(QLineEdit* field, int limit) {
        limits_.insert(field, limit);
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* field = qobject_cast<QLineEdit*>(watched);
        if (!field || field->isReadOnly() || !limits_.contains(field)) return false;
        const int limit = limits_.value(field);
        // What stays of the text when the selection is replaced.
        const qsizetype kept = field->text().size() - field->selectedText().size();
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Paste)) {
            const QString clip = QGuiApplication::clipboard()->text();
            if (kept + clip.size() <= limit) return false;
            if (kept < limit) field->insert(clip.left(limit - kept));
            return true;
        }
        const QString typed = key->text();
        if (typed.isEmpty() || !typed.at(0).isPrint()) return false;
        return kept + typed.size() > limit;
    }

private:
    QHash<QLineEdit*, int> limits_;
};

} // namespace

void KeepTypingLimits(QWidget* dialog) {
    if (!dialog) return;
    auto* limits = new TypingLimits(dialog);
    constexpr int kUnlimited = 32767; // QLineEdit's default maximum length
    for (QLineEdit* field : dialog->findChildren<QLineEdit*>()) {
        if (!field->inputMask().isEmpty() || field->maxLength() >= kUnlimited) continue;
        limits->Add(field, field->maxLength());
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
