#pragma once
// The form document: the canvas elements of the form being edited. (What the
// main window shows lives in MainWindowState, designer/core/MainWindowState.h.)
//
// Each control shows as one or more canvas elements, held in named template
// arrays ("LabelTemplate", "ButtonTemplate", "kbdTextTemplate", "optRB", ...)
// by element index; a ControlArray slot points at its main element
// (ControlSlot::ctlCanvas). The control handlers write the elements through
// IBrevoControl; the Qt canvas widget draws them and listens to the signals
// below. Batch generation uses the document and never creates a window.
//
// Signals, and who sends them:
//  - controlCreated(slot): CreateControl, once the new control's handler has
//    set up its elements and the slot holds its rectangle.
//  - controlChanged(slot): after every IBrevoControl::UpdateControl for that
//    slot (a property dialog's write-back, a copy, a paste).
//  - controlMoved(slot): whoever changes a control's rectangle in ControlArray
//    (moving, sizing, aligning) calls ControlMoved(slot) afterwards.
//  - controlDeleted(slot): whoever frees a slot calls ControlDeleted(slot)
//    after the slot and its elements are gone.
//  - controlsMoved(slots): the alignment toolbar, once for all the controls
//    it moved or sized.
//  - formReset(): SetDefaultCanvas, at the start of ResetFormInfo; every
//    element is about to be unloaded.
//  - formPropsChanged(): the form's own properties (model, screen size,
//    background) were changed by the form properties dialog.
//  - formLoaded(): once, when a form source has been read completely
//    (ReadFormFile). While a form is being read the per-control signals are
//    held back: the canvas redraws the whole form on formLoaded.
//
// The document lives in the designer's state (g().doc) for the whole run;
// ResetDesignerState (program start, tests) replaces it, so connect after it.
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace pw {

struct ControlEdit;

// The play state of a video element.
enum class VideoPlayState { Closed, Stopped, Playing, Paused };

// One element of a template array, as the handlers set it.
struct CanvasElement {
    QString arrayName;   // "LabelTemplate", "kbdTextTemplate", "optRB", ...
    int index = 0;       // element index k
    int left = 0, top = 0, width = 0, height = 0;  // terminal pixels
    bool visible = false;
    QString caption;     // caption or text
    QString tag;
    QString fontName;
    double fontSize = 0;
    bool fontBold = false, fontItalic = false, fontUnderline = false;
    int32_t backColor = 0xFFFFFF;  // red in the lowest byte
    int32_t foreColor = 0;
    int borderStyle = 0;           // 0 none, 1 fixed single
    bool transparent = false;      // back style transparent
    bool autoSize = false;
    int alignment = 0;             // 0 left, 1 right, 2 centre
    int value = 0;                 // check box / option button state
    QImage picture;
    QString pictureFile;

    // Drawing and behaviour of particular types.
    int zOrder = 0;                // stacking: higher in front; frames go behind
    bool tabStop = false;          // takes the keyboard focus
    QString toolTip;               // hardware keypad: its control name
    int appearance = 0;            // check box, option button: 0 flat, 1 sunken 3-D
    bool look3D = false;           // list box, text box: sunken 3-D border
    bool verticalScrollBar = false;  // list box, text box
    QStringList rows;              // list box, text box: the rows shown
    QString captionAlign;          // button faces: caption position ("MC", "UL", ...)
    QString pressedPictureFile;    // button faces: picture shown while pressed
    QString containerArray;        // option button: template array of its frame
    bool stretch = false;          // image: picture stretched to the element
    QImage paintedPicture;         // animation, video: the frame painted on it
    QString paintedFile;           // ... and the file it came from
    QString videoUrl;              // video: the file played
    bool stretchToFit = false;     // video
    VideoPlayState playState = VideoPlayState::Closed;  // video
};

class FormDocument : public QObject {
    Q_OBJECT
public:
    FormDocument() = default;
    FormDocument(const FormDocument&) = delete;
    FormDocument& operator=(const FormDocument&) = delete;

    // ---- Canvas elements ----------------------------------------------------

    // Loads element k of a template array (a fresh element; an element already
    // loaded is returned as it is).
    CanvasElement* Load(const QString& arrayName, int index);
    // Unloads an element (nullptr is ignored). The pointer is invalid afterwards.
    void Unload(CanvasElement* element);
    CanvasElement* Element(const QString& arrayName, int index) const;
    bool IsLoaded(const QString& arrayName, int index) const { return Element(arrayName, index) != nullptr; }
    // Loaded elements in array-name then index order.
    std::vector<CanvasElement*> LoadedElements() const;
    int LoadedCount() const;
    // The lowest and highest zOrder of the loaded elements other than
    // `except`, each at most 0 and at least 0 (0, 0 when there are none).
    std::pair<int, int> ZOrderRange(const CanvasElement* except) const;

    // Template arrays whose elements are painted onto the canvas itself,
    // under every other element (image, animation, keypad).
    static bool IsPictureArray(const QString& arrayName);
    // The placed elements in the order the canvas paints them: pictures
    // first, then the others from back to front. Hidden elements are left
    // out (a picture that keeps a painted frame stays).
    std::vector<const CanvasElement*> PaintOrder() const;
    // The slot of the control whose element is topmost under the point
    // (terminal pixels; lines excluded, they have no window); 0 for none.
    // keypadTextBox tells that the keypad's own text box was hit.
    int16_t ControlAt(double x, double y, bool* keypadTextBox = nullptr) const;
    // GetLineControl: the first line slot (ascending) that the point lies on
    // or on the straight extension of, within about a pixel; 0 for none.
    int16_t LineAt(int16_t x, int16_t y) const;

    // Returns the canvas to its empty state (SetDefaultCanvas); emits formReset.
    void SetDefaultCanvas();

    // ---- Edits ------------------------------------------------------------------

    // The write-back of a property dialog (designer/core/PropsEdits.h), for an
    // edit that passed its checks: the slot's ControlID, name and rectangle,
    // the property record, the hotspot key (when the dialog moves it), then
    // the handler's UpdateControl redraws the canvas element and keeps the
    // hidden-controls list; the form becomes unsaved. Emits controlChanged
    // once for the slot (and once for each other control the edit changed,
    // such as the radio button it deselected).
    void ApplyControlEdit(int slot, const ControlEdit& edit);
    // The video property dialog opens: a playing or paused preview of the
    // slot's player stops and the preview timer goes off; the player's media
    // is closed in any case. The main window's preview follows the signal.
    void StopVideoPreview(int slot);

    // ---- Change notifications -------------------------------------------------

    // Emit the matching signal unless notifications are held back.
    void ControlCreated(int slot);
    void ControlChanged(int slot);
    void ControlMoved(int slot);
    void ControlDeleted(int slot);
    void ControlsMoved(const QList<int>& changed);
    void FormPropsChanged() { emit formPropsChanged(); }
    // Holds the per-control signals back until the matching resume (nests).
    void HoldNotifications() { ++held_; }
    void ResumeNotifications() {
        if (held_ > 0) --held_;
    }
    bool NotificationsHeld() const { return held_ > 0; }
    // A form is being read: holds the per-control signals back; FormLoadEnded
    // resumes them and, when bLoaded, emits formLoaded.
    void FormLoadStarted() { HoldNotifications(); }
    void FormLoadEnded(bool bLoaded);

    // Names of the most recently unloaded elements, in order, for tests of the
    // unload order. Kept short (the oldest half goes past kUnloadLogMax) so a
    // long session or a large generation does not grow it without end.
    static constexpr size_t kUnloadLogMax = 1024;
    std::vector<QString> unloadLog;

signals:
    void controlCreated(int slot);
    void controlChanged(int slot);
    void controlMoved(int slot);
    void controlDeleted(int slot);
    void controlsMoved(const QList<int>& changed);
    void formReset();
    void formPropsChanged();
    void formLoaded();
    // The preview of the slot's video was stopped (its property dialog opened).
    void videoPreviewStopped(int slot);

private:
    std::map<QString, std::map<int, std::unique_ptr<CanvasElement>>> arrays_;
    int held_ = 0;
};

} // namespace pw
