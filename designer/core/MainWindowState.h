#pragma once
// What the main window shows that the rest of the designer decides, kept
// without a widget: the caption, the form list with its selection and
// buttons, the application controls, the sort marks, the lock, the armed
// tool, the canvas's scale, the status line, the generation's progress
// caption and the hidden-controls list.
// The commands and the canvas change it through the setters below; every
// setter that changes something emits `changed` once (setting what is
// already there emits nothing), and the window redraws its widgets from
// the getters when it hears it. Batch runs and tests use it without a window.
//
// The object lives in the designer's state (g().win) for the whole run;
// ResetDesignerState replaces it, so connect after it. Reset() puts the
// values back without replacing the object.
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace pw {

class MainWindowState : public QObject {
    Q_OBJECT
public:
    MainWindowState() = default;

    // ---- caption and application -------------------------------------------
    const QString& caption() const { return caption_; }
    void SetCaption(const QString& v) { Set(caption_, v); }
    // mnuAppSave, mnuGenerate, btnSave, btnGrid, btnLockControls, fraHiddenCtls
    bool appControlsEnabled() const { return appControlsEnabled_; }
    void SetAppControlsEnabled(bool on) { Set(appControlsEnabled_, on); }
    // The folder of the application last opened, made or saved under another
    // name ("" before any): New Application proposes it.
    const QString& lastApplFolder() const { return lastApplFolder_; }
    void SetLastApplFolder(const QString& v) { Set(lastApplFolder_, v); }

    // ---- the form list ------------------------------------------------------
    const QStringList& lstForms() const { return lstForms_; }
    void SetFormList(const QStringList& v) { Set(lstForms_, v); }
    void AppendForm(const QString& text);
    void RemoveForm(int row);
    int lstFormsListIndex() const { return lstFormsListIndex_; }  // -1: none
    void SetFormListIndex(int row) { Set(lstFormsListIndex_, row); }
    bool btnModifyFormEnabled() const { return btnModifyFormEnabled_; }
    bool btnDeleteFormEnabled() const { return btnDeleteFormEnabled_; }
    void SetFormButtonsEnabled(bool on);
    bool mnuSortFormsByModel() const { return mnuSortFormsByModel_; }
    bool mnuSortFormsByName() const { return mnuSortFormsByName_; }
    void SetSortMarks(bool byModel, bool byName);

    // ---- the open form ------------------------------------------------------
    // True after Close Form (or a failed read, or the open form's deletion)
    // until a form is read or saved again: the save commands then do
    // nothing, so an empty canvas never replaces a source.
    bool formClosed() const { return formClosed_; }
    void SetFormClosed(bool closed) { Set(formClosed_, closed); }
    bool gbControlsLocked() const { return gbControlsLocked_; }
    void SetControlsLocked(bool on) { Set(gbControlsLocked_, on); }

    // ---- the canvas -----------------------------------------------------------
    // The armed control type tag ("<default>" for the pointer).
    const QString& picCanvasTag() const { return picCanvasTag_; }
    void SetCanvasTag(const QString& v) { Set(picCanvasTag_, v); }
    // The canvas's scale in terminal pixels.
    int canvasScaleWidth() const { return canvasScaleWidth_; }
    int canvasScaleHeight() const { return canvasScaleHeight_; }
    void SetCanvasScale(int width, int height);
    // The status line.
    const QString& lblDebug() const { return lblDebug_; }
    void SetDebugText(const QString& v) { Set(lblDebug_, v); }
    // The generation's progress caption, laid over the canvas while it is
    // shown (the canvas and the hidden-controls frame are hidden meanwhile).
    const QString& lblGenerate() const { return lblGenerate_; }
    void SetGenerateCaption(const QString& v) { Set(lblGenerate_, v); }
    bool lblGenerateVisible() const { return lblGenerateVisible_; }
    void SetGenerateShown(bool on) { Set(lblGenerateVisible_, on); }

    // ---- the hidden-controls list ---------------------------------------------
    // Its entries and, per entry, the ControlArray slot (item data).
    const QStringList& lstHiddenCtls() const { return lstHiddenCtls_; }
    const QList<int>& lstHiddenCtlsItemData() const { return lstHiddenCtlsItemData_; }
    // Appends an entry, or rewrites the one of the same slot in its place.
    void SetHiddenCtl(const QString& text, int slot);
    void RemoveHiddenCtl(int slot);
    void ClearHiddenCtls();

    // Everything back to its start value (one `changed` when anything moved).
    void Reset();

    // Holds `changed` while a long command makes many changes (a form being
    // read sets the armed tool's word and the hidden list per control): the
    // setters still change the values, and the last release emits `changed`
    // once when anything changed meanwhile. Holds nest; ChangesHeld is the
    // scoped form.
    void HoldChanges();
    void ReleaseChanges();
    class ChangesHeld {
    public:
        explicit ChangesHeld(MainWindowState& state) : state_(state) { state_.HoldChanges(); }
        ~ChangesHeld() { state_.ReleaseChanges(); }
        ChangesHeld(const ChangesHeld&) = delete;
        ChangesHeld& operator=(const ChangesHeld&) = delete;

    private:
        MainWindowState& state_;
    };

signals:
    void changed();

private:
    template <class T> void Set(T& field, const T& v) {
        if (field == v) return;
        field = v;
        Announce();
    }
    // Emits `changed`, or notes it while the changes are held.
    void Announce();
    int held_ = 0;
    bool pending_ = false;

    QString caption_;
    bool appControlsEnabled_ = false;
    QString lastApplFolder_;
    QStringList lstForms_;
    int lstFormsListIndex_ = -1;
    bool btnModifyFormEnabled_ = false, btnDeleteFormEnabled_ = false;
    bool mnuSortFormsByModel_ = false, mnuSortFormsByName_ = false;
    bool formClosed_ = false;
    bool gbControlsLocked_ = false;
    QString picCanvasTag_;
    int canvasScaleWidth_ = 320, canvasScaleHeight_ = 240;
    QString lblDebug_;
    QString lblGenerate_;
    bool lblGenerateVisible_ = false;
    QStringList lstHiddenCtls_;
    QList<int> lstHiddenCtlsItemData_;
};

} // namespace pw
