/*
 * Builds the designer's main window and its canvas, and ties them to the shared state behind g().
 * Mouse events on the canvas go to the gesture object, which changes the document and the
 * selection; their signals come back here to repaint the changed areas and to refresh lists,
 * buttons and captions. Commands run inside HandleEvent or Run, so errors are reported and the log
 * is shown when they end. The constructor's order matters: widgets, then menus that refer to them,
 * then the hooks, then Form_Load. While forms are generated the window is disabled and refuses to
 * close, and it catches up with the state afterwards.
 */
#include "designer/canvas/frmMain.h"

#include "designer/canvas/CanvasToolSupport.h"
#include "designer/controls/ControlCommon.h"
#include "designer/controls/FormEdits.h"
#include "designer/controls/PropertyDialogs.h"
#include "designer/files/modTermTypes.h"
#include "designer/core/DesignerTables.h"
#include "designer/shared/EetReader.h"
#include "designer/shared/ErrorReport.h"
#include "designer/files/modGenerate.h"
#include "designer/shared/HuntERR31.h"
#include "designer/core/MediaDuration.h"
#include "designer/core/modMediaFiles.h"
#include "designer/core/modStartup.h"
#include "designer/dialogs/frmHelpAbout.h"
#include "designer/dialogs/frmApplicationInfo.h"
#include "designer/dialogs/frmFormInfo.h"
#include "designer/dialogs/frmFormProps.h"
#include "designer/dialogs/frmFormDeckOptions.h"
#include "designer/dialogs/frmSetDefaultFont.h"
#include "designer/files/FileLayerHooks.h"
#include "designer/files/FileLayerUtil.h"
#include "designer/files/modAppCommands.h"
#include "designer/files/modAppFile.h"
#include "designer/files/modDecompile.h"
#include "designer/files/modFormSave.h"
#include "platform/MessageService.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QMediaPlayer>
#include <QPixmap>
#include <QToolBar>
#include <QVideoWidget>
#include <QToolButton>
#include <functional>
#include <QUrl>
#include <cmath>

namespace pw {

namespace {
constexpr double kTwipsPerPixel = 15.0;
// Layout numbers in this code are in twips, 15 to the pixel, and are rounded to the nearest pixel:
// 1395 gives 93, and 1450 gives 97 (96.67).
int px(int twips) { return int(std::lround(twips / kTwipsPerPixel)); }

// The window's controls as the layout class sees them, anchored by the
// "Tag" property.
class WidgetLayoutControl : public LayoutControl {
public:
    // Keeps a plain pointer to the widget and does not own it; the widget belongs to its Qt parent
    // and must outlive this adapter.
    explicit WidgetLayoutControl(QWidget* w) : w_(w) {}
    QString tag() const override { return w_->property("Tag").toString(); }
    int32_t left() const override { return w_->x(); }
    int32_t top() const override { return w_->y(); }
    int32_t width() const override { return w_->width(); }
    int32_t height() const override { return w_->height(); }
    // The layout computes in doubles and Qt places in whole pixels, so the fraction is cut off:
    // 10.9 becomes 10. Each of the four setters changes one value and passes the other one back as
    // it stands.
    void setLeft(double v) override { w_->move(int(v), w_->y()); }
    void setTop(double v) override { w_->move(w_->x(), int(v)); }
    void setWidth(double v) override { w_->resize(int(v), w_->height()); }
    void setHeight(double v) override { w_->resize(w_->width(), int(v)); }
private:
    QWidget* w_;
};

class WindowLayout : public LayoutWindow {
public:
    explicit WindowLayout(QWidget* central) : central_(central) {
        // Only direct children are taken, and they are taken once, so a widget added to the
        // central widget later is unknown to the layout. Children of the frames are placed by
        // Form_Resize instead.
        for (QWidget* w : central->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            controls_.push_back(std::make_unique<WidgetLayoutControl>(w));
    }
    int32_t width() const override { return central_->width(); }
    int32_t height() const override { return central_->height(); }
    // The pointers handed out belong to controls_ and stay valid as long as this object lives.
    std::vector<LayoutControl*> controls() const override {
        std::vector<LayoutControl*> out;
        for (const auto& c : controls_) out.push_back(c.get());
        return out;
    }
private:
    QWidget* central_;
    std::vector<std::unique_ptr<WidgetLayoutControl>> controls_;
};

} // namespace

// The error exit of an event handler: the body runs; an error it raises is
// traced with the handler's documented text and arguments and reported once.
// Answers false when the body failed.
bool HandleEvent(const char* trace, const std::vector<ErrValue>& args, const std::function<void()>& body) {
    // Nothing gets past this point, which matters because most callers are Qt slots and event
    // handlers. The answer tells a failed body from a finished one: closeEvent relies on it to
    // keep the window open when asking about the unsaved form failed.
    try {
        body();
        return true;
    } catch (...) {
        ErrorIn(QLatin1String(trace), args, ERR_REPORT);
        ShowErrorMessage();
    }
    return false;
}

// The video element's player: Qt Multimedia playing into a video widget laid
// over the control's place on the canvas while the preview runs.
class QtVideoPlayer : public VideoPlayer {
public:
    // Nothing is created here: the media player and its widget come into being at the first
    // Attach, so until then the other operations find null pointers and do nothing.
    explicit QtVideoPlayer(QWidget* canvas) : canvas_(canvas) {}
    bool Attach(int16_t slot, const QString& file) override {
        const DesignerState& s = g();
        // The slot is checked before the array is indexed, and the element as well, since the
        // geometry below is read from it. On false the player is left untouched.
        if (slot < 1 || slot > kMaxControlSlot || !s.ControlArray[size_t(slot)].bInUse) return false;
        const CanvasElement* el = s.ControlArray[size_t(slot)].ctlCanvas;
        if (!el || !canvas_) return false;
        if (!player_) {
            PreferMediaBackend();
            player_ = std::make_unique<QMediaPlayer>();
            // The widget is owned by the canvas as its child, the player by this object. widget_
            // is a QPointer, so it turns null when the canvas deletes the widget; the end-of-media
            // connection has the widget as its context and goes with it.
            widget_ = new QVideoWidget(canvas_);
            widget_->setObjectName(QStringLiteral("VideoTemplate"));
            player_->setVideoOutput(widget_);
            QObject::connect(player_.get(), &QMediaPlayer::mediaStatusChanged, widget_,
                             [this](QMediaPlayer::MediaStatus st) {
                                 if (st == QMediaPlayer::EndOfMedia && ended_) ended_();
                             });
        }
        // The place is set on each Attach, not just at creation, because the control may have been
        // moved or resized since the last preview.
        widget_->setGeometry(el->left, el->top, el->width, el->height);
        widget_->show();
        const QUrl url = QUrl::fromLocalFile(ResolveMediaPath(file, ApplicationFolder()));
        // The source is set only when it differs. Setting it again would load the clip anew, and a
        // paused preview could not go on from where it stands.
        if (player_->source() != url) player_->setSource(url);
        return true;
    }
    void Play() override {
        if (player_) player_->play();
    }
    void Pause() override {
        if (player_) player_->pause();
    }
    void Stop() override {
        if (player_) player_->stop();
    }
    // Emptying the source makes the player let go of the file, and the next Attach sees a
    // different URL and loads it again. The widget is hidden, not deleted, so it can be used for
    // the next preview.
    void Close() override {
        if (player_) player_->setSource(QUrl());
        if (widget_) widget_->hide();
    }
    // The player counts in milliseconds and the preview in seconds: 12500 is answered as 12.5, and
    // SetPosition turns 12.5 back into 12500. Before the first Attach the position is 0.
    double Position() const override { return player_ ? player_->position() / 1000.0 : 0.0; }
    bool AtEnd() const override { return player_ && player_->mediaStatus() == QMediaPlayer::EndOfMedia; }
    // Called when the media reaches its end.
    void SetEndedHandler(std::function<void()> f) { ended_ = std::move(f); }
    void SetPosition(double seconds) override {
        if (player_) player_->setPosition(qint64(std::llround(seconds * 1000)));
    }

private:
    QPointer<QWidget> canvas_;
    std::unique_ptr<QMediaPlayer> player_;
    QPointer<QVideoWidget> widget_;
    std::function<void()> ended_;
};

// One table drives the building of the toolbox, its enabled states and the handling of presses. A
// row with a null word gets no handler; a word with code 0 is the pointer, which disarms the tool.
// The word is also what is stored as the canvas tag, so it must match there letter by letter. The
// table is built once, and the reference stays valid.
const std::vector<ToolButtonInfo>& ToolButtons() {
    static const std::vector<ToolButtonInfo> table = {
        {"btnDefault", "<default>", 0, false, 360, true, "Click to deselect current control selection", "\u2196"},
        {"btnLabel", "label", CTL_LABEL, true, 360, true, "Click to select LABEL control", "A"},
        {"btnButton", "button", CTL_BUTTON, false, 1080, true, "Click to select BUTTON control", "OK"},
        {"btnCheckBox", "checkbox", CTL_CHECKBOX, true, 1080, true, "Click to select CHECKBOX control", "\u2611"},
        {"btnListBox", "listbox", CTL_LISTBOX, false, 1800, true, "Click to select LISTBOX control", "\u2261"},
        {"btnBox", "box", CTL_BOX, true, 1800, true, "Click to select BOX control", "\u25A0"},
        {"btnImage", "image", CTL_IMAGE, false, 2520, true, "Click to select IMAGE control", "\u25A3"},
        {"btnLine", "line", CTL_LINE, true, 2520, true, "Click to select LINE control", "\u2571"},
        {"btnAnimation", "animation", CTL_ANIMATION, false, 3240, true, "Click to select ANIMATION control", "\u25B6"},
        {"btnKeyPad", "keypad", CTL_KEYPAD, true, 3240, true, "Click to select KEYPAD control", "\u2328"},
        {"btnTextBox", "textbox", CTL_TEXTBOX, false, 3960, true, "Click to select TEXTBOX control", "T"},
        {"btnMarquee", "marquee", CTL_MARQUEE, true, 3960, true, "Click to select MARQUEE control", "\u00BB"},
        {"btnVideo", "video", CTL_VIDEO, false, 4590, true, "Click to select VIDEO control", "\u25B7"},
        {"btnEditField", "editfield", CTL_EDITFIELD, true, 4590, true, "Click to select EDITFIELD control", "ab|"},
        {"btnFnKeyBtn", "fnkeybtn", CTL_FNKEYBTN, false, 5220, true, "Click to select FUNCTIONKEYBUTTON control", "F1"},
        {"btnHardKeyPad", "hardkeypad", CTL_HARDKEYPAD, true, 5220, true, "Click to select HARDKEYPAD control", "HK"},
        {"btnGroupBox", "groupbox", CTL_GROUPBOX, false, 5805, false, "Click to add GROUPBOX control", "[ ]"},
        {"btnRadioButton", "radiobutton", CTL_RADIOBUTTON, true, 5805, true, "Click to add RADIOBUTTON control", "\u25C9"},
        {"btnMSR", "msr", CTL_TOOL, true, 5850, false, "", "MSR"},
        {"btnSigCap", nullptr, 0, true, 6120, false, "", "SigCap"},
        {"btnPINPad", nullptr, 0, true, 5985, false, "", "PINPad"},
    };
    return table;
}

// ---------------------------------------------------------------- canvas

CanvasWidget::CanvasWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("picCanvas"));
    // Qt does not erase the background first, so paintEvent has to cover every pixel of the region
    // it is given; in return there is no flicker between erasing and painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves are delivered without a button held too, so the coordinate labels and the tool tip
    // follow the bare pointer.
    setMouseTracking(true);
    SetScale(800, 480);
}

void CanvasWidget::SetScale(int maxWidth, int maxHeight) {
    maxWidth_ = std::max(1, maxWidth);
    maxHeight_ = std::max(1, maxHeight);
    // One pixel more than the scale in each direction, so that the end coordinates lie on the
    // widget: for 800 by 480 it measures 801 by 481, and the pointer can reach x = 800. The lower
    // limit of 1 keeps later divisions by the scale from dividing by zero.
    setFixedSize(maxWidth_ + 1, maxHeight_ + 1);
    // The gestures hold their own copy of the scale and must get the new one here, or presses
    // would be measured against the old canvas.
    if (gestures_) gestures_->scale = CanvasScale{maxWidth_, maxHeight_};
    update();
}

void CanvasWidget::SetFormBackground() {
    const DesignerState& s = g();
    // Also catches the negative index of no open form before it can reach the array.
    if (s.giCurrFormIndex < 0 || s.giCurrFormIndex > kMaxForms) RaiseError(errSubscript);
    const FormEntry& e = s.gApp.Forms[size_t(s.giCurrFormIndex)];
    // Whatever the form names, nothing of the previous form stays.
    background_ = canvas::CanvasBackground{};
    switch (e.BackgroundType) {
    case 1: {
        bool ok = false;
        // Read as a 64-bit number and then held against the 32-bit range, so a text such as
        // 4294967295 is refused as a type mismatch instead of wrapping round to another colour.
        const qlonglong v = e.BackgroundValue.trimmed().toLongLong(&ok);
        if (!ok || v < INT32_MIN || v > INT32_MAX) {
            // The repaint is asked for before the error leaves the function; otherwise the old
            // background, already dropped from background_, would stay on the screen.
            update();
            RaiseError(errTypeMismatch, QStringLiteral("Type mismatch: background colour [") + e.BackgroundValue +
                                            QLatin1Char(']'));
        }
        background_.backColor = canvas::FromWinColor(int32_t(v));
        break;
    }
    case 2: {
        const QString path = files::ResolvePath(e.BackgroundValue);
        if (path.isEmpty() || !QFileInfo(path).isFile()) {
            // Named once for this form; the form is drawn without it.
            if (!reportedMissing_.contains(e.BackgroundValue)) {
                // The name is noted before the message box opens, since the box lets events run
                // and a repeated call in that time must not open a second one.
                // ForgetReportedBackground clears the list when a form is loaded.
                reportedMissing_ << e.BackgroundValue;
                update();
                platform::MsgBox(QStringLiteral("File [") + e.BackgroundValue + QStringLiteral("] does NOT exist!"),
                                 platform::vbOKOnly | platform::vbExclamation, kProgramTitle);
            }
            break;
        }
        background_.picture = LoadPictureFile(path);
        break;
    }
    default: break;  // a theme key names no picture
    }
    update();
}

void CanvasWidget::SetGridVisible(bool visible) {
    if (gridVisible_ == visible) return;
    gridVisible_ = visible;
    update();
}

void CanvasWidget::SetSizingBoxColor(const QColor& c) {
    if (sizingColor_ == c) return;
    sizingColor_ = c;
    update(overlays_);
}

// Connects the canvas to the document and the selection. It is meant to be called once, as each
// further call would double the connections and with them the updates. Single changes repaint one
// slot, while a reset or a load repaints everything.
void CanvasWidget::FollowDocument() {
    FormDocument* doc = &g().doc;
    connect(doc, &FormDocument::controlCreated, this, [this](int slot) { UpdateSlot(slot); });
    connect(doc, &FormDocument::controlChanged, this, [this](int slot) { UpdateSlot(slot); });
    connect(doc, &FormDocument::controlMoved, this, [this](int slot) { UpdateSlot(slot); });
    connect(doc, &FormDocument::controlDeleted, this, [this](int slot) { UpdateSlot(slot); });
    connect(doc, &FormDocument::controlsMoved, this, [this](const QList<int>& changed) {
        for (int slot : changed) UpdateSlot(slot);
    });
    connect(doc, &FormDocument::formReset, this, [this] { UpdateAll(); });
    connect(doc, &FormDocument::formLoaded, this, [this] { UpdateAll(); });
    connect(&g().sel, &Selection::selectionChanged, this, [this] { UpdateOverlays(); });
}

// A null rectangle means that there is nothing to paint for the slot: out of range, not in use, or
// without an element. UpdateSlot and UpdateAll use that as the sign that the slot is gone.
QRect CanvasWidget::SlotBounds(int slot) const {
    const DesignerState& s = g();
    if (slot < 1 || slot > kMaxControlSlot) return QRect();
    const ControlSlot& c = s.ControlArray[size_t(slot)];
    if (!c.bInUse || !c.ctlCanvas) return QRect();
    QRect r = canvas::ElementBounds(*c.ctlCanvas);
    // A keypad has a second element, its text box, which can lie apart from it. The property index
    // is checked against the table first, then both bounds are united so that one update covers
    // the two.
    if (c.ctlType == CTL_KEYPAD && s.KeyPadProps.IsDimensioned() && c.iPropIndex <= s.KeyPadProps.UBound())
        if (const CanvasElement* tb =
                s.doc.Element(QStringLiteral("kbdTextTemplate"), s.KeyPadProps[c.iPropIndex].iTextBoxIndex))
            r |= canvas::ElementBounds(*tb);
    return r;
}

// Repaints where the slot was and where it is now; painted_ remembers the former. A control 50 by
// 20 moved from (10,10) to (100,10) gives the area (10,10) with 140 by 20. A deleted control has
// no new bounds, so just its old place is repainted and its entry removed.
void CanvasWidget::UpdateSlot(int slot) {
    const QRect now = SlotBounds(slot);
    auto it = painted_.find(slot);
    QRect dirty = now;
    if (it != painted_.end()) dirty |= it->second;
    if (now.isNull()) painted_.erase(slot);
    else painted_[slot] = now;
    if (!dirty.isNull()) update(dirty);
    UpdateOverlays();
}

// The remembered bounds are built again from the document, and the overlays with them, so that the
// next single update starts from what is really on the screen.
void CanvasWidget::UpdateAll() {
    painted_.clear();
    for (int i = 1; i <= kMaxControlSlot; ++i) {
        const QRect r = SlotBounds(i);
        if (!r.isNull()) painted_[i] = r;
    }
    overlays_ = OverlayRegion();
    update();
}

// Collects the places that PaintOverlays draws on. The two must be kept in step: an overlay
// painted but not counted here would leave traces when it moves or goes.
QRegion CanvasWidget::OverlayRegion() const {
    QRegion r;
    // Two pixels are added on each side for pens and rounding, so a box of 6 by 6 counts as 10 by
    // 10.
    auto add = [&](const QRectF& f) { r += f.toAlignedRect().adjusted(-2, -2, 2, 2); };
    const DesignerState& s = g();
    const Selection& sel = s.sel;
    const CanvasScale scale{maxWidth_, maxHeight_};
    if (sel.handlesShown())
        for (const QRectF& b : HandleBoxes(sel.current(), scale))
            if (!b.isNull()) add(b);
    for (int16_t m : sel.members())
        for (const QRectF& q : MemberMarks(m, scale)) add(q);
    if (gestures_) {
        if (auto b = gestures_->placing().bandLine()) add(QRectF(QRect(b->p1(), b->p2()).normalized()));
        if (auto l = gestures_->pointer().lasso()) add(*l);
        if (auto o = gestures_->pointer().dragOutline()) add(*o);
        if (auto l = gestures_->line().band()) add(QRectF(QRect(l->p1(), l->p2()).normalized()));
        if (auto v = gestures_->handles().liveRect()) {
            // For a line the live rectangle is not a rectangle: x and y hold the start point,
            // width and height the end point. A line from (300,200) to (100,50) comes as
            // (300,200,100,50) and is sorted into proper corners before it is added.
            if (gestures_->handles().isLine()) add(QRectF(QRect(v->topLeft(), QPoint(v->width(), v->height())).normalized()));
            else add(*v);
        }
    }
    return r;
}

void CanvasWidget::UpdateOverlays() {
    const QRegion now = OverlayRegion();
    // Old and new overlays are repainted together, the old ones to wipe them out and the new ones
    // to draw them. An empty union, with nothing shown before or now, asks for no paint at all.
    const QRegion dirty = now + overlays_;
    overlays_ = now;
    if (!dirty.isEmpty()) update(dirty);
}

void CanvasWidget::PaintOverlays(QPainter& p) const {
    const DesignerState& s = g();
    const Selection& sel = s.sel;
    const CanvasScale scale{maxWidth_, maxHeight_};
    p.setRenderHint(QPainter::Antialiasing, false);
    // Marks of the multi-control selection: blue squares.
    for (int16_t m : sel.members())
        for (const QRectF& q : MemberMarks(m, scale)) p.fillRect(q.toRect(), QColor(0, 0, 255));
    // Rubber bands and outlines: dotted, black over a white line.
    const QPen under(Qt::white, 1), over(Qt::black, 1, Qt::DotLine);
    // Each figure is drawn twice, first in solid white and then in dotted black, so it can be seen
    // on dark and light forms alike.
    auto outline = [&](const QRect& r) {
        for (const QPen& pen : {under, over}) {
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawRect(r);
        }
    };
    auto line = [&](const QLine& l) {
        for (const QPen& pen : {under, over}) {
            p.setPen(pen);
            p.drawLine(l);
        }
    };
    if (gestures_) {
        if (auto b = gestures_->placing().bandLine()) {
            if (sel.currentType() == CTL_LINE) line(*b);
            else outline(QRect(b->p1(), b->p2()).normalized());
        }
        if (auto l = gestures_->pointer().lasso()) outline(*l);
        if (auto o = gestures_->pointer().dragOutline()) outline(*o);
        if (auto l = gestures_->line().band()) line(*l);
        if (auto v = gestures_->handles().liveRect()) {
            // The end point is again taken from width and height, as in OverlayRegion.
            if (gestures_->handles().isLine()) line(QLine(v->x(), v->y(), v->width(), v->height()));
            else outline(*v);
        }
    }
    // The handle boxes of the current control.
    if (sel.handlesShown()) {
        p.setPen(Qt::black);
        p.setBrush(sizingColor_);
        // Null boxes are places without a handle and are skipped. One pixel is taken off because
        // drawRect with a one-pixel pen covers one more than the width given: 5 by 5 fills the box
        // of 6 by 6.
        for (const QRectF& b : HandleBoxes(sel.current(), scale))
            if (!b.isNull()) p.drawRect(b.adjusted(0, 0, -1, -1));
    }
}

void CanvasWidget::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.setClipRegion(event->region());
    // A grid size of 0 tells the painter to draw no grid. The overlays come after the form, since
    // the canvas painting would cover them.
    canvas::PaintCanvas(p, size(), background_, g().doc, maxWidth_, maxHeight_, gridVisible_ ? g().settings.giGridSize() : 0,
                        event->rect());
    PaintOverlays(p);
}

namespace {
// Packs the buttons into bits, left 1, right 2 and middle 4, so left and right together give 3.
// The tools test single bits of this value.
int ButtonMask(Qt::MouseButtons b) {
    return ((b & Qt::LeftButton) ? 1 : 0) | ((b & Qt::RightButton) ? 2 : 0) | ((b & Qt::MiddleButton) ? 4 : 0);
}
// Shift is 1, Ctrl 2 and Alt 4, so Shift with Alt gives 5.
int ShiftMask(Qt::KeyboardModifiers m) {
    return ((m & Qt::ShiftModifier) ? 1 : 0) | ((m & Qt::ControlModifier) ? 2 : 0) | ((m & Qt::AltModifier) ? 4 : 0);
}
PointerEvent Pointer(const QMouseEvent* e, Qt::MouseButtons buttons) {
    return PointerEvent{ButtonMask(buttons), ShiftMask(e->modifiers()), e->position().x(), e->position().y()};
}
} // namespace

void CanvasWidget::mousePressEvent(QMouseEvent* e) {
    if (!gestures_) return;
    // A press takes button(), the one button that went down; buttons() would also hold those
    // already pressed and could make a right press look like a left one.
    const PointerEvent ev = Pointer(e, e->button());
    HandleEvent("frmMain.picCanvas_MouseDown(Button,Shift,X,Y)", {ev.button, ev.shift, ev.x, ev.y},
                [&] { gestures_->Press(ev); });
    // Runs also when the gesture failed, since HandleEvent has caught the error by then, so the
    // overlays and labels match whatever the gesture left behind.
    UpdateOverlays();
    emit gestureStep();
}

void CanvasWidget::mouseMoveEvent(QMouseEvent* e) {
    if (!gestures_) return;
    // During a move button() is empty in Qt; the held buttons come from buttons(), and dragging
    // depends on the left bit found there.
    const PointerEvent ev = Pointer(e, e->buttons());
    HandleEvent("frmMain.picCanvas_MouseMove(Button,Shift,X,Y)", {ev.button, ev.shift, ev.x, ev.y},
                [&] { gestures_->Move(ev); });
    if (toolTip() != gestures_->toolTip()) setToolTip(gestures_->toolTip());
    UpdateOverlays();
    emit gestureStep();
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent* e) {
    if (!gestures_) return;
    // The released button is no longer part of buttons(), so it has to be taken from button().
    const PointerEvent ev = Pointer(e, e->button());
    HandleEvent("frmMain.picCanvas_MouseUp(Button,Shift,X,Y)", {ev.button, ev.shift, ev.x, ev.y},
                [&] { gestures_->Release(ev); });
    UpdateOverlays();
    emit gestureStep();
}

// ---------------------------------------------------------------- window

frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(kProgramTitle);
    BuildWidgets();
    BuildMenus();
    // The hooks are in place before Form_Load, so that the log lines and state changes of the
    // start-up already reach the window.
    InstallHooks();
    qApp->installEventFilter(this);  // the designer's dialogs closing
    Form_Load();
}

// The event filter, the progress sink and the hooks all lead back to this window; they are taken
// away here, as a call made afterwards would use a destroyed object.
frmMain::~frmMain() {
    qApp->removeEventFilter(this);
    SetProgressSink({});
    ResetFileLayerHooks();
    ResetAppCommandHooks();
}

// Answers null for an unknown name. Callers in this file use the result without a test, so the
// names they ask for must be ones registered in BuildMenus.
QAction* frmMain::item(const char* name) const {
    auto it = menuItems.find(QLatin1String(name));
    return it == menuItems.end() ? nullptr : it->second;
}

// Position and size are those of the client area in pixels, without the window frame.
WindowInfo frmMain::windowInfo() const {
    WindowInfo w;
    w.name = QStringLiteral("frmMain");
    const QRect r = geometry();
    w.left = r.x();
    w.top = r.y();
    w.width = r.width();
    w.height = r.height();
    w.minimized = isMinimized();
    return w;
}

// The body is defined here and not in the header, so the template can be used in this source file
// alone.
template <class F> void frmMain::Run(F&& command) {
    command();
    FlushProgress();  // a command's log is all shown when it ends
}

void frmMain::BuildWidgets() {
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("frmMainClient"));
    setCentralWidget(central);
    auto frame = [&](const char* name, const QString& caption, int l, int t, int w, int h) {
        auto* f = new QGroupBox(caption, central);
        f->setObjectName(QLatin1String(name));
        f->setGeometry(px(l), px(t), px(w), px(h));
        return f;
    };
    auto button = [&](QWidget* parent, const char* name, const QString& caption, const QString& tip = QString()) {
        auto* b = new QPushButton(caption, parent);
        b->setObjectName(QLatin1String(name));
        if (!tip.isEmpty()) b->setToolTip(tip);
        return b;
    };

    Line1 = new QFrame(central);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setGeometry(0, 0, px(6060), 2);
    Line1->setProperty("Tag", QStringLiteral("fixLeft + fixRight + varWidth"));

    fraToolbox = frame("fraToolbox", QStringLiteral("TOOLBOX:"), 45, 540, 1335, 6570);
    // Buttons without a handler are still created and stored in the map, as UpdateToolboxState
    // walks the same table and looks each of them up.
    for (const ToolButtonInfo& t : ToolButtons()) {
        auto* b = new QToolButton(fraToolbox);
        b->setObjectName(QLatin1String(t.name));
        b->setText(QString::fromUtf8(t.glyph));
        const int left = t.rightColumn ? 720 : (QLatin1String(t.name) == QLatin1String("btnVideo") ? 120 : 135);
        b->setGeometry(px(left), px(t.topTwips), px(480), px(480));
        if (*t.tip) b->setToolTip(QString::fromUtf8(t.tip));
        b->setVisible(t.visible);
        toolButtons[QLatin1String(t.name)] = b;
        if (!t.word) continue;  // no handler
        // The buttons have no clicked connection: eventFilter acts on the press itself, which also
        // tells whether Shift was held.
        b->installEventFilter(this);
    }

    picCanvas = new CanvasWidget(central);
    picCanvas->move(px(1395), px(585));
    {
        // The callbacks give the gestures what they need of the window without their knowing it.
        // They read settings and flags at the time of the call, so a later change needs no notice.
        CanvasHost host;
        host.snapToGrid = [] { return g().settings.gbSnapToGrid() != 0; };
        host.controlsLocked = [] { return g().win.gbControlsLocked(); };
        host.stickyTool = [this] { return gbStickyTool; };
        host.setDefaultSelection = [this] { SetDefaultSelection(); };
        host.showFormProps = [this] { ShowFormProps(); };
        host.dialogClosed = [this] { Form_Activate(); };
        // The preview is created further down in this function, so it is tested for null on each
        // call.
        host.videoFrame = [this](int16_t slot) {
            if (videoPreview_) videoPreview_->ControlSelected(slot);
        };
        gestures_ = std::make_unique<CanvasGestures>(std::move(host));
        picCanvas->SetGestures(gestures_.get());
    }
    // The slot uses labels that are created later in this function. That works because the signal
    // comes from mouse events, which arrive after the building is done.
    connect(picCanvas, &CanvasWidget::gestureStep, this, [this] {
        lblCurrX->setText(gestures_->currX());
        lblCurrY->setText(gestures_->currY());
        UpdateToolboxState();
    });

    fraButtons = frame("fraButtons", QStringLiteral("Control menu"), 9855, 600, 1410, 4965);
    {
        // Each row pairs the address of a member pointer with its name and caption, so the loop
        // can fill the members in the order the buttons stand on the screen.
        const std::pair<QPushButton**, std::pair<const char*, const char*>> rows[] = {
            {&btnShowAll, {"btnShowAll", "Show All &Controls"}}, {&btnLockControls, {"btnLockControls", "Loc&k Controls"}},
            {&btnGrid, {"btnGrid", "Show &Grid"}},               {&btnSave, {"btnSave", "&Save Form"}},
            {&btnSaveAs, {"btnSaveAs", "Save Form &As"}},        {&btnDelete, {"btnDelete", "&Delete"}},
            {&btnPaste, {"btnPaste", "&Paste"}},                 {&btnCopy, {"btnCopy", "Cop&y"}},
            {&btnCut, {"btnCut", "Cu&t"}},                       {&btnClose, {"btnClose", "&Close Form"}},
        };
        int top = 18;
        // The frame is 331 pixels high, so (331 - 24) / 10 gives rows of 30; the buttons are 28
        // high and begin at 18, 48 and so on down to 288.
        const int h = (fraButtons->height() - 24) / 10;
        QFont small = fraButtons->font();
        small.setPointSizeF(std::max(6.0, small.pointSizeF() - 1.5));
        for (const auto& [ptr, names] : rows) {
            *ptr = button(fraButtons, names.first, QString::fromUtf8(names.second));
            (*ptr)->setGeometry(2, top, fraButtons->width() - 4, h - 2);
            (*ptr)->setFont(small);
            top += h;
        }
        // No caption a button takes is cut (Show All's other caption is the
        // longest): the frame widens by up to 20 pixels (it still clears the
        // largest canvas on a 1280-pixel screen) and the font gives the rest.
        auto need = [&](const QFont& font) {
            // Measures the widest caption in the given font with an unshown button, whose size
            // hint includes the style's margins.
            int w = 0;
            for (const QString& caption :
                 {QStringLiteral("Hide Invisible Controls"), QStringLiteral("&Unlock Controls")}) {
                QPushButton probe(caption);
                probe.setFont(font);
                w = std::max(w, probe.sizeHint().width());
            }
            return w;
        };
        // The frame is 94 pixels wide, so a button may take up to 110. The font shrinks in steps
        // of a quarter point until the captions fit or 6 points are reached, and that lower limit
        // ends the loop.
        const int widest = fraButtons->width() + 20 - 4;
        while (need(small) > widest && small.pointSizeF() > 6.0) small.setPointSizeF(small.pointSizeF() - 0.25);
        // The width is at least the frame's own 90 pixels for a button. If the captions still need
        // more at the smallest font, the frame grows to their need, so nothing is cut.
        const int width = std::max(fraButtons->width() - 4, need(small));
        fraButtons->resize(width + 4, fraButtons->height());
        for (const auto& [ptr, names] : rows) {
            (*ptr)->setFont(small);
            (*ptr)->resize(width, (*ptr)->height());
        }
        btnSave->setToolTip(QStringLiteral("Save form"));
        btnSaveAs->setToolTip(QStringLiteral("Save form with new name"));
        btnClose->setToolTip(QStringLiteral("Close form"));
    }

    fraAppForms = frame("fraAppForms", QStringLiteral("APPLICATION FORMS:"), 11205, 540, 4035, 4965);
    fraAppForms->setProperty("Tag", QStringLiteral("fixRight"));
    lstForms = new QListWidget(fraAppForms);
    lstForms->setObjectName(QStringLiteral("lstForms"));
    lstForms->setGeometry(px(45), px(225), px(3915), px(4590));
    lstForms->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    btnNewForm = button(fraAppForms, "btnNewForm", QStringLiteral("&New Form"), QStringLiteral("Create new form"));
    btnAddForm = button(fraAppForms, "btnAddForm", QStringLiteral("Add &Form"),
                        QStringLiteral("Add existing form to application"));
    btnModifyForm = button(fraAppForms, "btnModifyForm", QStringLiteral("&Modify Form"),
                           QStringLiteral("Modify existing form in application"));
    btnDeleteForm = button(fraAppForms, "btnDeleteForm", QStringLiteral("De&lete Form"),
                           QStringLiteral("Delete existing form in application"));
    btnRenameForm = button(fraAppForms, "btnRenameForm", QStringLiteral("&Rename Form"),
                           QStringLiteral("Rename existing form in application"));
    btnCopyForm = button(fraAppForms, "btnCopyForm", QStringLiteral("&Copy Form"),
                         QStringLiteral("Copy existing form in application"));

    fraHiddenCtls = frame("fraHiddenCtls", QStringLiteral("HIDDEN CONTROLS:"), 11205, 6030, 4035, 1620);
    fraHiddenCtls->setProperty("Tag", QStringLiteral("fixRight"));
    lstHiddenCtls = new QListWidget(fraHiddenCtls);
    lstHiddenCtls->setObjectName(QStringLiteral("lstHiddenCtls"));
    lstHiddenCtls->setGeometry(px(45), px(180), px(3915), px(1230));
    lstHiddenCtls->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lstHiddenCtls->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    fraVideoControls = frame("fraVideoControls", QStringLiteral("Video control:"), 9810, 8910, 1635, 1095);
    fraVideoControls->setVisible(false);
    // The faces are the style's media pictures: the player symbols are in
    // few fonts, so as captions they would show as empty boxes.
    btnVideoGotoFirst = button(fraVideoControls, "btnVideoGotoFirst", QString());
    btnVideoGotoFirst->setIcon(style()->standardIcon(QStyle::SP_MediaSkipBackward));
    btnVideoGotoFirst->setGeometry(px(60), px(585), px(300), px(420));
    btnVideoPlayPause = button(fraVideoControls, "btnVideoPlayPause", QString());
    btnVideoPlayPause->setGeometry(px(480), px(585), px(300), px(420));
    btnVideoStop = button(fraVideoControls, "btnVideoStop", QString());
    btnVideoStop->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
    btnVideoStop->setGeometry(px(855), px(585), px(300), px(420));
    btnVideoGotoLast = button(fraVideoControls, "btnVideoGotoLast", QString());
    btnVideoGotoLast->setIcon(style()->standardIcon(QStyle::SP_MediaSkipForward));
    btnVideoGotoLast->setGeometry(px(1275), px(585), px(300), px(420));
    lblVideoTimeLeft = new QLabel(QStringLiteral("00:00:00 / 00:00:00"), fraVideoControls);
    lblVideoTimeLeft->setObjectName(QStringLiteral("lblVideoTimeLeft"));
    lblVideoTimeLeft->setGeometry(px(90), px(270), px(1450), px(240));
    {
        QFont narrow(QStringLiteral("Arial Narrow"));
        narrow.setPointSizeF(8);
        lblVideoTimeLeft->setFont(narrow);
    }
    auto player = std::make_unique<QtVideoPlayer>(picCanvas);
    // The preview keeps the plain pointer. Moving the unique_ptr into videoPlayer_ below changes
    // the owner, not the address, so that pointer stays good.
    videoPreview_ = std::make_unique<VideoPreview>(player.get());
    // The end of the clip ends a playing preview at once.
    player->SetEndedHandler([preview = QPointer<VideoPreview>(videoPreview_.get())] {
        if (preview) preview->MediaEnded();
    });
    videoPlayer_ = std::move(player);
    // Another form: nothing of the last one's video stays on the canvas.
    connect(&g().doc, &FormDocument::formReset, videoPreview_.get(), &VideoPreview::FormClosed);
    // Face, label and frame are all taken over in ShowVideoFrame, so the preview needs no
    // knowledge of the widgets.
    connect(videoPreview_.get(), &VideoPreview::changed, this, [this] { ShowVideoFrame(); });
    // The video's property dialog stops a running or paused preview.
    connect(&g().doc, &FormDocument::videoPreviewStopped, videoPreview_.get(), &VideoPreview::PreviewStopped);
    connect(btnVideoGotoFirst, &QPushButton::clicked, this, [this] { videoPreview_->btnVideoGotoFirst_Click(); });
    connect(btnVideoPlayPause, &QPushButton::clicked, this, [this] { videoPreview_->btnVideoPlayPause_Click(); });
    connect(btnVideoStop, &QPushButton::clicked, this, [this] { videoPreview_->btnVideoStop_Click(); });
    connect(btnVideoGotoLast, &QPushButton::clicked, this, [this] { videoPreview_->btnVideoGotoLast_Click(); });
    // No change has been signalled yet, so the first icon of the play button is put up by this
    // direct call.
    ShowVideoFrame();

    lblCurrX = new QLabel(QStringLiteral("Current X: 0"), central);
    lblCurrX->setObjectName(QStringLiteral("lblCurrX"));
    lblCurrX->setGeometry(px(45), px(7560), px(1335), px(255));
    lblCurrY = new QLabel(QStringLiteral("Current Y: 0"), central);
    lblCurrY->setObjectName(QStringLiteral("lblCurrY"));
    lblCurrY->setGeometry(px(45), px(7815), px(1335), px(255));

    Line2 = new QFrame(central);
    Line2->setObjectName(QStringLiteral("Line2"));
    Line2->setFrameShape(QFrame::HLine);
    Line2->setGeometry(px(45), px(8910), px(9585 - 45), 2);

    // The log pane draws only the lines it shows, so a long log is appended
    // without laying the whole text out again; its lines never wrap.
    rtxtProgress = new LogPane(central);
    rtxtProgress->setObjectName(QStringLiteral("rtxtProgress"));
    {
        QFont mono(QStringLiteral("Courier New"));
        mono.setFamilies({QStringLiteral("Courier New"), QStringLiteral("monospace")});
        mono.setPointSize(9);
        rtxtProgress->setFont(mono);
    }
    progressTimer_ = new QTimer(this);
    // Single shot: AppendProgress starts it for the rest of the current interval, and
    // FlushProgress stops it, so an idle log costs no ticks.
    progressTimer_->setSingleShot(true);
    connect(progressTimer_, &QTimer::timeout, this, [this] { FlushProgress(); });
    rtxtProgress->setGeometry(px(1125), px(9180), px(7485), px(330));
    rtxtProgress->setProperty("Tag", QStringLiteral("fixBottom"));

    lblDebug = new QLabel(QStringLiteral("<Debug messages>"), central);
    lblDebug->setObjectName(QStringLiteral("lblDebug"));
    lblDebug->setGeometry(0, px(9690), px(12555), px(270));
    lblDebug->setVisible(false);

    // The generation's progress caption, laid over the canvas in its place
    // while a run lasts.
    lblGenerate = new QLabel(central);
    lblGenerate->setObjectName(QStringLiteral("lblGenerate"));
    lblGenerate->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    {
        QFont bold = lblGenerate->font();
        bold.setBold(true);
        bold.setPointSize(12);
        lblGenerate->setFont(bold);
    }
    // Opaque: a new caption repaints the label alone, never the widgets it
    // covers (on a small screen the canvas's place reaches under the form
    // list and the buttons).
    lblGenerate->setAutoFillBackground(true);
    lblGenerate->setVisible(false);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    setStatusBar(StatusBar1);

    // Events.
    connect(btnShowAll, &QPushButton::clicked, this, [this] { btnShowAll_Click(); });
    connect(btnLockControls, &QPushButton::clicked, this, [this] { btnLockControls_Click(); });
    connect(btnGrid, &QPushButton::clicked, this, [this] { btnGrid_Click(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { Run([] { btnSave_Click(); }); });
    connect(btnSaveAs, &QPushButton::clicked, this, [this] { Run([] { btnSaveAs_Click(); }); });
    connect(btnClose, &QPushButton::clicked, this, [this] { Run([] { btnClose_Click(); }); });
    connect(btnCut, &QPushButton::clicked, this,
            [] { HandleEvent("frmMain.btnCut_Click", {}, [] { CutControl(); }); });
    connect(btnCopy, &QPushButton::clicked, this,
            [] { HandleEvent("frmMain.btnCopy_Click", {}, [] { CopyControl(); }); });
    connect(btnPaste, &QPushButton::clicked, this,
            [] { HandleEvent("frmMain.btnPaste_Click", {}, [] { PasteControl(); }); });
    connect(btnDelete, &QPushButton::clicked, this,
            [] { HandleEvent("frmMain.btnDelete_Click", {}, [] { bDeleteControl(); }); });
    connect(btnNewForm, &QPushButton::clicked, this, [this] { Run([] { btnNewForm_Click(); }); });
    connect(btnAddForm, &QPushButton::clicked, this, [this] { Run([] { btnAddForm_Click(); }); });
    connect(btnModifyForm, &QPushButton::clicked, this, [this] { Run([] { btnModifyForm_Click(); }); });
    connect(btnDeleteForm, &QPushButton::clicked, this, [this] { Run([] { btnDeleteForm_Click(); }); });
    connect(btnRenameForm, &QPushButton::clicked, this, [] { btnRenameForm_Click(); });
    connect(btnCopyForm, &QPushButton::clicked, this, [] { btnCopyForm_Click(); });
    connect(lstForms, &QListWidget::currentRowChanged, this, [this](int row) {
        // RefreshFromModel clears and fills the list and sets its row. Without this guard those
        // steps would come back as choices of the user and overwrite the index being shown.
        if (refreshing_) return;
        g().win.SetFormListIndex(row);
        UpdateButtonState();
    });
    connect(lstForms, &QListWidget::itemDoubleClicked, this, [this] { Run([] { btnModifyForm_Click(); }); });
    connect(lstHiddenCtls, &QListWidget::itemPressed, this, [this] {
        // The signal does not carry the button, so it is read from the application. The values
        // follow the bits of ButtonMask: 2 for right, 1 for anything else.
        lstHiddenCtls_MouseDown((QApplication::mouseButtons() & Qt::RightButton) ? 2 : 1);
    });
    // A double click counts as a right press and opens the properties of the control.
    connect(lstHiddenCtls, &QListWidget::itemDoubleClicked, this, [this] { lstHiddenCtls_MouseDown(2); });
}

void frmMain::BuildMenus() {
    QMenuBar* bar = menuBar();
    // Makes a menu item and enters it in menuItems under its name, which is how item() finds it
    // later. The object name and the map key are the same text.
    auto add = [&](QMenu* menu, const char* name, const QString& caption, const QKeySequence& key = {},
                   bool checkable = false) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        if (!key.isEmpty()) a->setShortcut(key);
        a->setCheckable(checkable);
        menuItems[QLatin1String(name)] = a;
        return a;
    };
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    connect(add(file, "mnuAppNew", QStringLiteral("&New Application"), QKeySequence(QStringLiteral("Ctrl+N"))),
            &QAction::triggered, this, [this] { Run([] { mnuAppNew_Click(); }); });
    connect(add(file, "mnuAppOpen", QStringLiteral("&Open Application..."), QKeySequence(QStringLiteral("Ctrl+O"))),
            &QAction::triggered, this, [this] { Run([] { mnuAppOpen_Click(); }); });
    connect(add(file, "mnuAppSave", QStringLiteral("&Save Application"), QKeySequence(QStringLiteral("Ctrl+S"))),
            &QAction::triggered, this, [this] { Run([] { mnuAppSave_Click(); }); });
    connect(add(file, "mnuAppSaveAs", QStringLiteral("Save Application &As..."),
                QKeySequence(QStringLiteral("Ctrl+A"))),
            &QAction::triggered, this, [this] { Run([] { mnuAppSaveAs_Click(); }); });
    connect(add(file, "mnuAppDecompile", QStringLiteral("&Decompile FormDeck...")), &QAction::triggered, this,
            [this] { Run([] { mnuAppDecompile_Click(); }); });
    file->addSeparator();
    connect(add(file, "mnuExit", QStringLiteral("&Exit"), QKeySequence(QStringLiteral("Ctrl+E"))),
            &QAction::triggered, this, [this] { close(); });

    QMenu* form = bar->addMenu(QStringLiteral("F&orm"));
    // The items press the buttons, and click() does nothing on a disabled button. Modify and
    // Delete therefore follow the state of their buttons without being disabled themselves.
    connect(add(form, "mnuFormNew", QStringLiteral("&New Form")), &QAction::triggered, btnNewForm, &QPushButton::click);
    connect(add(form, "mnuFormAdd", QStringLiteral("&Add Form")), &QAction::triggered, btnAddForm, &QPushButton::click);
    connect(add(form, "mnuFormModify", QStringLiteral("&Modify Form")), &QAction::triggered, btnModifyForm,
            &QPushButton::click);
    connect(add(form, "mnuFormDelete", QStringLiteral("&Delete Form")), &QAction::triggered, btnDeleteForm,
            &QPushButton::click);
    connect(add(form, "mnuFormRename", QStringLiteral("&Rename Form")), &QAction::triggered, btnRenameForm,
            &QPushButton::click);
    connect(add(form, "mnuFormCopy", QStringLiteral("&Copy Form")), &QAction::triggered, btnCopyForm,
            &QPushButton::click);

    QMenu* options = bar->addMenu(QStringLiteral("O&ptions"));
    // The checkable items listen to triggered, which Qt sends for a user's choice but not for
    // setChecked. ShowSettings can thus set the marks without writing the settings back.
    connect(add(options, "mnuShowGrid", QStringLiteral("Show &Grid"), {}, true), &QAction::triggered, this,
            [this] { mnuShowGrid_Click(); });
    connect(add(options, "mnuSnapToGrid", QStringLiteral("&Snap To Grid"), {}, true), &QAction::triggered, this,
            [](bool on) { g().settings.SetSnapToGrid(on); });
    options->addSeparator();
    connect(add(options, "mnuShowFormType", QStringLiteral("Show Form &Type"), {}, true), &QAction::triggered, this,
            [this] { Run([] { mnuShowFormType_Click(); }); });
    connect(add(options, "mnuSortFormsByModel", QStringLiteral("Sort Forms By &Model+Name"), {}, true),
            &QAction::triggered, this, [this] { Run([] { mnuSortFormsByModel_Click(); }); });
    connect(add(options, "mnuSortFormsByName", QStringLiteral("Sort Forms By Nam&e"), {}, true), &QAction::triggered,
            this, [this] { Run([] { mnuSortFormsByName_Click(); }); });
    options->addSeparator();
    connect(add(options, "mnuGenerateLog", QStringLiteral("Generate &Log"), {}, true), &QAction::triggered, this,
            [](bool on) { g().settings.SetGenerateLog(on); });
    connect(add(options, "mnuGenerateZipFile", QStringLiteral("Generate tar/g&zip file"), {}, true),
            &QAction::triggered, this, [](bool on) { g().settings.SetGenerateZipFile(on); });
    connect(add(options, "mnuGenerateUTF8Text", QStringLiteral("Generate &UTF-8 Text"), {}, true), &QAction::triggered,
            this, [](bool on) {
                HandleEvent("frmMain.mnuGenerateUTF8Text_Click", {},
                            [on] { g().settings.SetGenerateUTF8Text(on); });
            });
    connect(add(options, "mnuShowAnimControlBorders", QStringLiteral("Show &Animation Control Borders"), {}, true),
            &QAction::triggered, this, [this](bool on) {
                HandleEvent("frmMain.mnuShowAnimControlBorders_Click", {}, [this, on] {
                    // The setting is stored first, then the background is set again and the
                    // borders are switched, so whatever reads the setting on the way finds the new
                    // value.
                    g().settings.SetShowAnimControlBorders(on);
                    picCanvas->SetFormBackground();
                    SetAnimationBorders(on);
                    RedrawGrid();
                });
            });
    connect(add(options, "mnuFormDeckOptions", QStringLiteral("Form decks options...")), &QAction::triggered, this,
            [this] {
                HandleEvent("frmMain.mnuFormDeckOptions_Click", {}, [this] {
                    frmFormDeckOptions dlg(this);
                    dlg.exec();
                });
            });
    options->addSeparator();
    connect(add(options, "mnuSetDefaultFont", QStringLiteral("Set Default &Font...")), &QAction::triggered, this,
            [this] {
                HandleEvent("frmMain.mnuSetDefaultFont_Click", {}, [this] {
                    frmSetDefaultFont dlg(this);
                    dlg.Prepare();
                    dlg.exec();
                });
            });

    // The control commands; the items call the buttons' handlers, enabled or not.
    QMenu* controls = bar->addMenu(QStringLiteral("Contro&lOptions"));
    controls->setObjectName(QStringLiteral("mnuHiddenControls"));
    connect(add(controls, "mnuControlCut", QStringLiteral("Control_Cut"), QKeySequence(QStringLiteral("Ctrl+X"))),
            &QAction::triggered, this, [] { HandleEvent("frmMain.btnCut_Click", {}, [] { CutControl(); }); });
    connect(add(controls, "mnuControlCopy", QStringLiteral("Control_Copy"), QKeySequence(QStringLiteral("Ctrl+C"))),
            &QAction::triggered, this, [] { HandleEvent("frmMain.btnCopy_Click", {}, [] { CopyControl(); }); });
    connect(add(controls, "mnuControlPaste", QStringLiteral("Control_Paste"), QKeySequence(QStringLiteral("Ctrl+V"))),
            &QAction::triggered, this, [] { HandleEvent("frmMain.btnPaste_Click", {}, [] { PasteControl(); }); });

    QAction* gen = bar->addAction(QStringLiteral("&Generate!"));
    gen->setObjectName(QStringLiteral("mnuGenerate"));
    // This action sits on the bar itself and does not pass through add, so it is entered by hand;
    // RefreshFromModel looks it up to enable it.
    menuItems[QStringLiteral("mnuGenerate")] = gen;
    connect(gen, &QAction::triggered, this, [this] { mnuGenerate_Click(); });

    // The alignment toolbar: aligns the multi-control selection to its first member.
    Toolbar1 = addToolBar(QStringLiteral("Alignment"));
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    const struct {
        const char* key;
        const char* tip;
        const char* face;
        bool separatorAfter;
    } alignRows[] = {
        {"AlignLeft", "Align Left", "\u258F", false},         {"AlignCenter", "Align Center", "\u2503", false},
        {"AlignRight", "Align Right", "\u2595", true},        {"AlignTop", "Align Top", "\u2594", false},
        {"AlignMiddle", "Align Middle", "\u2501", false},     {"AlignBottom", "Align Bottom", "\u2581", true},
        {"MakeSameWidth", "Make Same Width", "\u2194", false}, {"MakeSameHeight", "Make Same Height", "\u2195", false},
        {"MakeSameWH", "Make Same Width And Height", "\u2922", false},
    };
    for (const auto& row : alignRows) {
        QAction* a = Toolbar1->addAction(QString::fromUtf8(row.face));
        a->setObjectName(QLatin1String(row.key));
        a->setToolTip(QString::fromUtf8(row.tip));
        // Starts disabled, like all the actions of this bar; RefreshSelectionButtons enables them
        // together according to the selection.
        a->setEnabled(false);
        const QString key = QLatin1String(row.key);
        connect(a, &QAction::triggered, this, [this, key] {
            gestures_->ToolbarClick(key);
        });
        alignButtons[key] = a;
        if (row.separatorAfter) Toolbar1->addSeparator();
    }

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    connect(add(help, "mnuHelpDoc", QStringLiteral("&Documentation")), &QAction::triggered, this,
            [this] { mnuHelpDoc_Click(); });
    connect(add(help, "mnuHelpAbout", QStringLiteral("&About...")), &QAction::triggered, this, [this] {
        HandleEvent("frmMain.mnuHelpAbout_Click", {}, [this] {
            frmHelpAbout dlg(this);
            dlg.exec();
        });
    });
}

void frmMain::InstallHooks() {
    // From here on each log line goes to AppendProgress, which decides when it is shown.
    SetProgressSink([this](const QString& line, bool bold, int32_t color) { AppendProgress(line, bold, color); });
    FileLayerHooks& h = fileLayerHooks();
    h.ShowFormInfo = [this] {
        frmFormInfo dlg(this);
        dlg.exec();
    };
    h.SetMainFormCaption = [] { SetMainFormCaption(); };
    // The canvas follows the form document and the selection.
    picCanvas->FollowDocument();
    // The canvas was connected just above, and Qt calls direct connections in the order they were
    // made. So its bounds are up to date before the window sets the background and the grid.
    FormDocument* doc = &g().doc;
    connect(doc, &FormDocument::formLoaded, this, [this] {
        // A new form: a missing background picture is named again.
        picCanvas->ForgetReportedBackground();
        HandleEvent("frmMain.RedrawForm", {}, [this] { picCanvas->SetFormBackground(); });
        // A gesture begun on the former form would hold slots and coordinates that mean nothing in
        // the new one, so it is dropped and the sticky tool is switched off.
        gestures_->Reset();
        gbStickyTool = false;
        videoPreview_->GetAndDisplayVideoDuration();
        DrawGrid();
    });
    connect(doc, &FormDocument::formPropsChanged, this, [this] {
        // A new model or background: the picture and the grid.
        HandleEvent("frmMain.RedrawForm", {}, [this] { picCanvas->SetFormBackground(); });
        DrawGrid();
    });
    connect(doc, &FormDocument::formReset, this, [this] {
        // Remembers that the canvas was emptied. mnuGenerate_Click clears this mark before the run
        // and opens the selected form again if it finds it set afterwards.
        canvasReset_ = true;
        gestures_->Reset();
        picCanvas->ClearBackground();
    });
    // The hidden list follows once the reset is done (the document clears it
    // after the signal), also while a report about a failed read is shown.
    connect(doc, &FormDocument::formReset, this, [this] { RefreshHiddenList(); }, Qt::QueuedConnection);
    connect(&g().sel, &Selection::selectionChanged, this, [this] { RefreshSelectionButtons(); });
    // The Options menu's check marks show the settings, whoever changed them.
    connect(&g().settings, &DesignerSettings::changed, this, [this] { ShowSettings(); });
    // The widgets show the main window state, whoever changed it; a
    // generation shows it once it has ended, all but its progress caption,
    // which is shown while it runs.
    connect(&g().win, &MainWindowState::changed, this, [this] {
        // The caption comes before the test, so it is kept current during a run, when the rest of
        // the refresh is held back. mnuGenerate_Click calls RefreshFromModel itself once the run
        // is over.
        ShowGenerateCaption();
        if (!gbGenerating) RefreshFromModel();
    });
    // A deleted control that showed no handles (a hard keypad) changes no
    // selection, but the buttons must follow it too.
    connect(&g().doc, &FormDocument::controlDeleted, this, [this] { RefreshSelectionButtons(); });
    AppCommandHooks& a = appCommandHooks();
    a.ShowApplicationInfo = [this](const QString& folder) {
        frmApplicationInfo dlg(this);
        dlg.SetApplPath(folder);
        dlg.exec();
    };
}

// Brings the marks in line with the settings. It does not write to them, so it can be called from
// their changed signal without going round in circles.
void frmMain::ShowSettings() {
    const DesignerSettings& s = g().settings;
    item("mnuShowGrid")->setChecked(s.gbShowGrid() != 0);
    item("mnuSnapToGrid")->setChecked(s.gbSnapToGrid() != 0);
    item("mnuGenerateLog")->setChecked(s.gbGenerateLog() != 0);
    item("mnuGenerateZipFile")->setChecked(s.gbGenerateZipFile() != 0);
    item("mnuShowFormType")->setChecked(s.gbShowFormType() != 0);
    item("mnuGenerateUTF8Text")->setChecked(s.gbGenerateUTF8Text() != 0);
    item("mnuShowAnimControlBorders")->setChecked(s.gbShowAnimControlBorders() != 0);
}

void frmMain::AppendProgress(const QString& line, bool bold, int32_t color) {
    // A long command logs thousands of lines: they reach the box in batches,
    // one every 50 ms while the command runs (the box is painted at most as
    // often), and all of them when the command ends.
    constexpr qint64 kBatchMs = 50;
    pendingProgress_.push_back({line, bold, canvas::FromWinColor(color)});
    // With no flush so far the full interval counts as passed, so the first line is shown at once.
    // If the last flush was 20 ms ago, the timer is set for the remaining 30. A busy command may
    // keep the timer from firing; then the next line after 50 ms does the flush.
    const qint64 since = progressFlushed_.isValid() ? progressFlushed_.elapsed() : kBatchMs;
    if (since >= kBatchMs) FlushProgress();
    else if (!progressTimer_->isActive()) progressTimer_->start(int(kBatchMs - since));
}

void frmMain::FlushProgress() {
    progressTimer_->stop();
    progressFlushed_.restart();
    if (pendingProgress_.empty()) return;
    rtxtProgress->AppendLines(std::move(pendingProgress_));
    // A moved-from vector has no promised content, so it is cleared before new lines are added.
    pendingProgress_.clear();
}

void frmMain::Form_Load() {
    HandleEvent("frmMain.Form_Load", {}, [&] {
        // The core is loaded before anything else, since the lines below read the application's
        // scale and settings from it.
        LoadDesignerCore(windowInfo());
        const DesignerState& s = g();
        layoutWindow_ = std::make_unique<WindowLayout>(centralWidget());
        layout_ = std::make_unique<clsLayout>();
        // The layout is given the widgets at the places BuildWidgets gave them, before the window
        // is fitted to the screen.
        layout_->SetLayout(*layoutWindow_);
        item("mnuSortFormsByModel")->setVisible(true);
        item("mnuSortFormsByName")->setVisible(true);
        item("mnuAppNew")->setEnabled(true);
        item("mnuAppSave")->setEnabled(false);
        item("mnuAppSaveAs")->setEnabled(true);
        // The window fills the screen's work area, and follows it when it changes.
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            FitToWorkArea(screen->availableGeometry());
            connect(screen, &QScreen::availableGeometryChanged, this, [this](const QRect& area) {
                if (!isMinimized()) FitToWorkArea(area);
            });
        }
        ShowSettings();
        item("mnuGenerate")->setEnabled(false);
        MainWindowState& win = g().win;
        win.SetCanvasTag(QStringLiteral("<default>"));
        win.SetFormClosed(true);
        // The canvas of the application's terminal type.
        StartWithoutForm();
        // Both the state and the widget get the scale, so RefreshFromModel finds them equal and
        // does not set it a second time.
        win.SetCanvasScale(s.gApp.MaxWidth, s.gApp.MaxHeight);
        picCanvas->SetScale(s.gApp.MaxWidth, s.gApp.MaxHeight);
        SetMainFormCaption();
        DrawGrid();
        // event() waits for this flag before it runs Form_Activate. It is set at the end, so an
        // activation cannot work on a half-loaded window, nor follow a load that failed.
        loaded_ = true;
        RefreshFromModel();
        FlushProgress();  // the start-up's log is all shown
    });
}

namespace {
// A dialog of the designer's own (not a message box or a file dialog).
bool IsDesignerDialog(const QWidget* w) {
    // Message boxes and file dialogs are QDialogs too, so they have to be ruled out by type. They
    // change nothing the window shows, and so need no activation.
    return qobject_cast<const QDialog*>(w) && !qobject_cast<const QMessageBox*>(w) &&
           !qobject_cast<const QFileDialog*>(w);
}
} // namespace

void frmMain::FitToWorkArea(const QRect& area) {
    // The frame, title bar included, lies inside the work area: the client
    // area is the work area less the frame (known once the window is shown).
    const QRect frame = frameGeometry(), client = geometry();
    if (frame == client && !isVisible()) {
        // Not framed yet: the window's outer corner is placed at the work
        // area's, so the title bar is on the screen from the first showing
        // (a report shown while the application opens keeps the window from
        // being activated, and so from being fitted again, until it closes).
        resize(area.size());
        move(area.topLeft());
        return;
    }
    // The margins are the frame's thickness on each side. With 8, 31, 8 and 8 pixels, a work area
    // of 1920 by 1040 at (0,0) gives a client area of 1904 by 1001 at (8,31), because setGeometry
    // takes the client area.
    const QMargins m(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                     frame.bottom() - client.bottom());
    setGeometry(area.marginsRemoved(m));
}

bool frmMain::event(QEvent* e) {
    // Activation runs at the first showing and when a modal dialog of the
    // designer closes (eventFilter); coming back from another program
    // changes nothing.
    if (e->type() == QEvent::WindowActivate && loaded_ && (!activatedOnce_ || activateAfterDialog_)) {
        // The frame's size is known by now, so the fit made before the first showing is done again
        // with the real margins.
        if (!activatedOnce_ && !isMinimized())
            if (QScreen* screen = QGuiApplication::primaryScreen()) FitToWorkArea(screen->availableGeometry());
        activatedOnce_ = true;
        // Cleared before the call, so the timer started in eventFilter finds nothing left to do
        // and the activation does not run twice for one dialog.
        activateAfterDialog_ = false;
        Form_Activate();
    }
    return QMainWindow::event(e);
}

void frmMain::Form_Activate() {
    HandleEvent("frmMain.Form_Activate", {}, [&] {
        SetMainFormCaption();
        const DesignerState& s = g();
        // FormIsOpen is asked first, as the index is used on the Forms array right after it.
        if (FormIsOpen() && s.gApp.Forms[size_t(s.giCurrFormIndex)].LockFlag) {
            ControlLock();
            btnLockControls->setText(QStringLiteral("&Unlock Controls"));
        }
        // The show-all state, the button's caption and the elements go back
        // together, so the caption never says the opposite of the canvas.
        if (gbShowAllControls) ShowTrueVisibility();
        gbShowAllControls = false;
        // The buttons are switched off as a start; RefreshFromModel below enables cut, copy, paste
        // and delete again if the selection allows them.
        for (QPushButton* b : {btnCut, btnCopy, btnPaste, btnDelete, btnSaveAs}) b->setEnabled(false);
        gbGenerating = false;
        videoPreview_->GetAndDisplayVideoDuration();
        // The layout runs before the refresh, so the lists are filled at their final size.
        Form_Resize();
        RefreshFromModel();
        FlushProgress();
    });
}

void frmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // A resize can arrive while the window is still being built, hence the tests at the start of
    // Form_Resize.
    HandleEvent("frmMain.Form_Resize", {}, [&] {
        Form_Resize();
    });
}

void frmMain::Form_Resize() {
    QWidget* c = centralWidget();
    // Nothing is placed until the central widget and the canvas exist, since nearly everything is
    // measured from those two.
    if (!c || !picCanvas) return;
    const int W = c->width(), H = c->height();
    if (!isMinimized()) lblDebug->resize(std::max(0, W - lblDebug->x()), lblDebug->height());
    Line1->resize(W, Line1->height());
    // The tagged widgets are placed by the layout first; the lines below then set the places that
    // depend on one another and so have the last word. The layout object is missing until
    // Form_Load has made it.
    if (layout_) layout_->RedrawLayout();
    // Below the largest canvas (800 by 480) whatever terminal is shown.
    const int largest = px(7800);
    // With the canvas at y = 39, a largest height of 520 and labels 17 high, the Y label stands at
    // 543 and the X label at 526. The progress box then begins at 563.
    lblCurrY->move(lblCurrY->x(), picCanvas->y() + largest - lblCurrY->height() + 1);
    lblCurrX->move(lblCurrX->x(), lblCurrY->y() - lblCurrX->height());
    const int progressTop = lblCurrY->y() + lblCurrY->height() + 3;
    rtxtProgress->setGeometry(0, progressTop, std::max(0, W - px(260)), std::max(20, H - progressTop));
    // The order goes from the outside in: the right edge fixes the form list, the progress box
    // fixes the hidden list, and the space between those two gives the height of the form list.
    fraAppForms->move(W - fraAppForms->width(), fraAppForms->y());
    // Both frames share the right edge, the hidden list just above the progress box.
    fraHiddenCtls->move(fraAppForms->x(), rtxtProgress->y() - fraHiddenCtls->height());
    fraAppForms->resize(fraAppForms->width(), std::max(60, std::abs(fraHiddenCtls->y() - fraAppForms->y())));
    const int buttonRows = 2, rowH = 26;
    // The list gets what two rows of buttons leave, but not less than 20 pixels, so a very low
    // window cannot give it a negative height.
    const int listH = std::max(20, fraAppForms->height() - lstForms->y() - buttonRows * rowH - 6);
    lstForms->setGeometry(lstForms->x(), lstForms->y(), fraAppForms->width() - px(120), listH);
    const QPushButton* order[] = {btnNewForm, btnAddForm, btnModifyForm, btnDeleteForm, btnRenameForm, btnCopyForm};
    // Three columns: in a frame 269 wide each is 87. The fifth button, with i = 4, falls into
    // column 1 and row 1, so its left edge is at 91.
    const int bw = (fraAppForms->width() - 8) / 3;
    for (int i = 0; i < 6; ++i)
        const_cast<QPushButton*>(order[i])
            ->setGeometry(4 + (i % 3) * bw, lstForms->y() + listH + 3 + (i / 3) * rowH, bw - 2, rowH - 2);
    Line2->resize(std::max(0, fraHiddenCtls->x() - Line2->x()), Line2->height());
    Line2->move(Line2->x(), rtxtProgress->y() - 4);
    // The button frame touches the form list's left edge, and the video frame hangs below it with
    // the right edges in line. The button frame must be moved first, as the other is measured from
    // it.
    fraButtons->move(fraAppForms->x() - fraButtons->width(), fraButtons->y());
    fraVideoControls->move(fraButtons->x() + fraButtons->width() - fraVideoControls->width(),
                           fraButtons->y() + fraButtons->height());
}

void frmMain::closeEvent(QCloseEvent* event) {
    // After an unload a further close is simply accepted; the core is gone, so neither the
    // question nor the unload may run again.
    if (unloaded_) {
        event->accept();
        return;
    }
    // The window takes no commands while the forms are generated: the run
    // lets its events run, and unloading under it would take its tables away.
    if (gbGenerating) {
        event->ignore();
        return;
    }
    // Form_QueryUnload: an unsaved form is asked about; Cancel keeps the window.
    bool cancel = false;
    // If the question itself fails, the window stays open, because it is not known whether the
    // form was saved. Just a finished question with an answer other than cancel leads on to the
    // unload.
    if (!HandleEvent("frmMain.Form_QueryUnload(Cancel,UnloadMode)", {}, [&] { cancel = !bCloseForm(); })) {
        event->ignore();
        return;
    }
    if (cancel) {
        event->ignore();
        return;
    }
    Form_Unload();
    event->accept();
}

void frmMain::Form_Unload() {
    // Set before the work begins, so a close arriving in the middle of it takes the short way in
    // closeEvent.
    unloaded_ = true;
    HandleEvent("frmMain.Form_Unload(Cancel)", {}, [] {
        g().win.SetControlsLocked(false);
        CleanupTempFiles();
    });
    // Stands outside the handler above, so the core is unloaded even if clearing the temporary
    // files failed.
    UnloadDesignerCore(windowInfo());
}

// Carries the window state over to the widgets in one pass. Widgets are not read back here, so a
// caller changes the state and lets this function show it.
void frmMain::RefreshFromModel() {
    // Filling the widgets can raise signals that lead back here; the flag stops such a second
    // pass, and the list's row handler tests it too.
    if (refreshing_) return;
    refreshing_ = true;
    const MainWindowState& w = g().win;
    setWindowTitle(w.caption().isEmpty() ? kProgramTitle : w.caption());
    // The list is filled again only when its texts changed (the shown copy
    // shares the state's list, so an unchanged list compares at once).
    if (shownForms_ != w.lstForms()) {
        lstForms->clear();
        lstForms->addItems(w.lstForms());
        shownForms_ = w.lstForms();
    }
    // Done after the list was filled, since clearing it also loses its current row. An index of -1
    // leaves no row selected.
    lstForms->setCurrentRow(w.lstFormsListIndex());
    btnModifyForm->setEnabled(w.btnModifyFormEnabled());
    btnDeleteForm->setEnabled(w.btnDeleteFormEnabled());
    lblDebug->setText(w.lblDebug());
    for (const char* name : {"mnuAppSave", "mnuGenerate"}) item(name)->setEnabled(w.appControlsEnabled());
    for (QWidget* c : {static_cast<QWidget*>(btnGrid), static_cast<QWidget*>(btnLockControls),
                       static_cast<QWidget*>(fraHiddenCtls)})
        c->setEnabled(w.appControlsEnabled());
    btnSave->setEnabled(w.appControlsEnabled() && FormIsOpen());  // nothing to save without a form
    item("mnuSortFormsByModel")->setChecked(w.mnuSortFormsByModel());
    item("mnuSortFormsByName")->setChecked(w.mnuSortFormsByName());
    btnLockControls->setText(w.gbControlsLocked() ? QStringLiteral("&Unlock Controls")
                                                  : QStringLiteral("&Lock Controls"));
    // Red handles tell that the controls are locked, green ones that they can be moved.
    picCanvas->SetSizingBoxColor(w.gbControlsLocked() ? QColor(255, 0, 0) : QColor(0, 255, 0));
    // Compared first, as SetScale resizes the canvas and repaints it entirely, while this refresh
    // runs on each change of the state.
    if (picCanvas->scaleWidth() != w.canvasScaleWidth() || picCanvas->scaleHeight() != w.canvasScaleHeight())
        picCanvas->SetScale(w.canvasScaleWidth(), w.canvasScaleHeight());
    RefreshHiddenList();
    UpdateToolboxState();
    RefreshSelectionButtons();
    refreshing_ = false;
}

void frmMain::ShowGenerateCaption() {
    const MainWindowState& w = g().win;
    lblGenerate->setText(w.lblGenerate());
    const bool shown = w.lblGenerateVisible();
    // The text was set above in any case; what follows is needed just when the caption appears or
    // goes, so a run that changes the text many times does not lay out the window each time.
    if (shown == generateCaptionShown_) return;
    generateCaptionShown_ = shown;
    if (shown) {
        // The canvas's size, on the canvas's place.
        lblGenerate->setGeometry(picCanvas->geometry());
        lblGenerate->raise();
    }
    // The canvas gives way to the label and comes back with it. It is disabled as well as hidden,
    // so it takes no input in the meantime.
    picCanvas->setEnabled(!shown);
    picCanvas->setVisible(!shown);
    fraHiddenCtls->setVisible(!shown);
    lblGenerate->setVisible(shown);
}

void frmMain::RefreshHiddenList() {
    const MainWindowState& m = g().win;
    // Texts and slot numbers are both compared, as two controls may show the same text. The list
    // is left alone when nothing differs, which keeps its current row and scroll position.
    bool same = lstHiddenCtls->count() == m.lstHiddenCtls().size();
    for (int i = 0; same && i < lstHiddenCtls->count(); ++i)
        same = lstHiddenCtls->item(i)->text() == m.lstHiddenCtls()[i] &&
               lstHiddenCtls->item(i)->data(Qt::UserRole).toInt() == m.lstHiddenCtlsItemData().value(i);
    if (same) return;
    lstHiddenCtls->clear();
    for (int i = 0; i < m.lstHiddenCtls().size(); ++i) {
        auto* it = new QListWidgetItem(m.lstHiddenCtls()[i], lstHiddenCtls);
        // The slot travels with the row. If the number list is shorter than the text list, value()
        // answers 0, and lstHiddenCtls_MouseDown ignores such a row.
        it->setData(Qt::UserRole, m.lstHiddenCtlsItemData().value(i));
    }
}

void frmMain::UpdateToolboxState() {
    // The toolbox answers while a form is open; the armed tool's button (or
    // the pointer's) shows disabled.
    const bool open = FormIsOpen();
    fraToolbox->setEnabled(open);
    const QString word = canvastools::ArmedWord();
    for (const ToolButtonInfo& t : ToolButtons()) {
        QToolButton* b = toolButtons[QLatin1String(t.name)];
        // A null word is tested first, since it must not be compared as text. Such a button is
        // enabled with the rest while a form is open, but it has no handler.
        b->setEnabled(open && !(t.word && word == QLatin1String(t.word)));
    }
}

void frmMain::ShowVideoFrame() {
    const VideoPreview& v = *videoPreview_;
    fraVideoControls->setVisible(v.frameVisible());
    lblVideoTimeLeft->setText(v.timeText());
    // The faces are the program's own pictures, loaded when the face changes:
    // the preview reports a change for every form a generation reads, and
    // loading a picture there cost more than reading the form.
    const bool play = v.face() == VideoPreview::Face::Play;
    // Frame and label are set on every call, the icon just when the face differs from the one
    // shown.
    if (shownFace_ == int(v.face())) return;
    shownFace_ = int(v.face());
    const QString file = ProgramDataFolder() + (play ? QStringLiteral("/PlayBtn.bmp") : QStringLiteral("/PauseBtn.bmp"));
    const QPixmap face(file);
    // A picture that is missing or cannot be read gives a null pixmap; the style's own media icon
    // then takes its place.
    btnVideoPlayPause->setIcon(face.isNull()
                                   ? style()->standardIcon(play ? QStyle::SP_MediaPlay : QStyle::SP_MediaPause)
                                   : QIcon(face));
}

void frmMain::RefreshSelectionButtons() {
    const DesignerState& s = g();
    const int16_t cur = s.sel.current();
    // The conditions stand in this order so that the array is not indexed with a slot out of
    // range, such as 0 or -1.
    const bool selected = FormIsOpen() && cur >= 1 && cur <= kMaxControlSlot && s.ControlArray[size_t(cur)].bInUse;
    for (QPushButton* b : {btnCut, btnCopy, btnDelete}) b->setEnabled(selected);
    // Pasting depends on the clipboard side of the selection and not on a current control, so it
    // has a rule of its own.
    btnPaste->setEnabled(FormIsOpen() && s.sel.CanPaste());
    for (auto& [key, a] : alignButtons) a->setEnabled(s.sel.alignEnabled());
}

void frmMain::ShowFormProps() { ShowFormPropsDialog(this); }

void frmMain::DisableToolboxButtons() {
    for (auto& [name, b] : toolButtons) b->setEnabled(false);
}

bool frmMain::bCanAddControl() {
    try {
        // Both conditions must hold for a refusal: no free slot is found and at least 100 controls
        // are counted.
        if (GetEmptyControlIndex() <= 0 && GetNumControls() >= 100) {  // no free slot: -1
            platform::MsgBox(QStringLiteral("Cannot add more controls to the form!"), platform::vbExclamation,
                             kProgramTitle);
            return false;
        }
        return true;
    } catch (...) {
        // The error is passed on, not reported here, so that the caller's handler reports it and
        // it is not shown twice.
        ErrorIn(QStringLiteral("frmMain.bCanAddControl"), {}, ERR_RERAISE);
    }
    return false;
}

void frmMain::ToolBoxControlSelection(QToolButton* btn, const QString& ctlString, int32_t ctlType, int shiftState) {
    HandleEvent("frmMain.ToolBoxControlSelection(btn,ctlString,ctlType,ButtonState,ShiftState)",
                {ErrValue::object(QStringLiteral("CommandButton")), ctlString, ctlType, 1, shiftState}, [&] {
        // On a refusal nothing has been changed yet, so the tool that was armed before stays
        // armed.
        if (!bCanAddControl()) return;
        // Bit 1 is Shift: the tool then stays armed after a control was placed, as the gestures
        // ask for this flag through the host.
        gbStickyTool = (shiftState & 1) != 0;
        Selection& sel = g().sel;
        picCanvas->setCursor(Qt::ArrowCursor);
        sel.SetCurrent(0);
        // The pressed button shows disabled as the armed tool (btn).
        (void)btn;
        // The tag and the control type name the same tool and must be changed together; the
        // toolbox reads the armed word, and the painting of the placing band reads the type.
        g().win.SetCanvasTag(ctlString);
        sel.SetCurrentType(ctlType);
        picCanvas->setCursor(Qt::CrossCursor);
        UpdateToolboxState();
    });
}

// Disarms the tool: no current control, type 0, the default tag and no sticky mode. The gestures
// reach it through the host, the toolbox through its pointer button.
void frmMain::SetDefaultSelection() {
    HandleEvent("frmMain.SetDefaultSelection", {}, [&] {
        Selection& sel = g().sel;
        picCanvas->setCursor(Qt::ArrowCursor);
        sel.SetCurrent(0);
        sel.SetCurrentType(0);
        g().win.SetCanvasTag(QStringLiteral("<default>"));
        gbStickyTool = false;
        UpdateToolboxState();
    });
}

bool frmMain::eventFilter(QObject* watched, QEvent* e) {
    // The filter is installed on the application, so it sees the events of every object; the tests
    // go from the cheapest to the dearest for that reason.
    if (e->type() == QEvent::Hide && watched->isWidgetType()) {
        // A modal dialog of the designer closed: the window's activation runs
        // when it is active again (at once when it never lost that).
        const auto* w = static_cast<QWidget*>(watched);
        if (w != this && w->isWindow() && w->isModal() && IsDesignerDialog(w)) {
            activateAfterDialog_ = true;
            // The dialog is just being hidden and the window may not be active again yet, so the
            // check waits for the event loop. If the window is not active by then, the flag stays
            // set and event() takes over at the next activation.
            QTimer::singleShot(0, this, [this] {
                if (activateAfterDialog_ && isActiveWindow()) {
                    activateAfterDialog_ = false;
                    Form_Activate();
                }
            });
        }
        return false;
    }
    if (e->type() == QEvent::MouseButtonPress) {
        auto* b = qobject_cast<QToolButton*>(watched);
        // The parent is tested, so tool buttons elsewhere are left alone; a disabled button, such
        // as that of the armed tool, is passed over.
        if (b && b->isEnabled() && b->parentWidget() == fraToolbox) {
            const auto* me = static_cast<QMouseEvent*>(e);
            const QString name = b->objectName();
            for (const ToolButtonInfo& t : ToolButtons()) {
                if (name != QLatin1String(t.name) || !t.word) continue;
                if (t.code == 0) SetDefaultSelection();
                else
                    ToolBoxControlSelection(b, QLatin1String(t.word), t.code,
                                            (me->modifiers() & Qt::ShiftModifier) ? 1 : 0);
                // Answering true uses up the press: the button does not go down, and its own
                // filter call does not run the handler a second time.
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

// Takes the grid from the setting and sets canvas and caption together, so it also undoes a choice
// made with the grid button alone.
void frmMain::DrawGrid() {
    const bool show = g().settings.gbShowGrid() != 0;
    picCanvas->SetGridVisible(show);
    btnGrid->setText(show ? QStringLiteral("Hide &Grid") : QStringLiteral("Show &Grid"));
}

void frmMain::RedrawGrid() { picCanvas->SetGridVisible(picCanvas->gridVisible()); }

void frmMain::RedrawForm() {
    picCanvas->SetFormBackground();
    RedrawAllControls(false);
}

void frmMain::btnGrid_Click() {
    HandleEvent("frmMain.btnGrid_Click", {}, [&] {
        if (FormIsOpen()) RedrawForm();
        // The caption is the state here: it names what the next click does. The text must
        // therefore be the same, ampersand included, wherever it is set. The setting is not
        // changed, so the choice holds until the next DrawGrid.
        const bool show = btnGrid->text() == QLatin1String("Show &Grid");
        picCanvas->SetGridVisible(show);
        btnGrid->setText(show ? QStringLiteral("Hide &Grid") : QStringLiteral("Show &Grid"));
    });
}

void frmMain::mnuShowGrid_Click() {
    HandleEvent("frmMain.mnuShowGrid_Click", {}, [&] {
        DesignerSettings& settings = g().settings;
        // Qt has already turned the check mark when triggered arrives, so isChecked gives the new
        // value and it just has to be stored.
        settings.SetShowGrid(item("mnuShowGrid")->isChecked());
        if (FormIsOpen()) RedrawForm();
        picCanvas->SetGridVisible(settings.gbShowGrid() != 0);
    });
}

void frmMain::btnLockControls_Click() {
    HandleEvent("frmMain.btnLockControls_Click", {}, [&] {
        // The caption and the colour of the handles are not set here; RefreshFromModel derives
        // them from the locked state.
        if (!g().win.gbControlsLocked()) ControlLock();
        else ControlUnLock();
    });
}

void frmMain::lstHiddenCtls_MouseDown(int button) {
    HandleEvent("frmMain.lstHiddenCtls_MouseDown(Button,Shift,X,Y)", {}, [&] {
        // The row is -1 when none is current, and item() would then answer null, so this test has
        // to come before the slot is read.
        const int row = lstHiddenCtls->currentRow();
        if (row < 0) return;
        Selection& sel = g().sel;
        const int slot = lstHiddenCtls->item(row)->data(Qt::UserRole).toInt();
        if (slot < 1 || slot > kMaxControlSlot) return;
        sel.SetCurrent(int16_t(slot));
        // A hidden control cannot be clicked on the canvas, so its row stands in for it: the
        // control becomes current and its handles show where it lies.
        sel.ShowHandles(int16_t(slot));
        if (button & 2) {
            Control_DisplayProps(int16_t(slot));
            // Called by hand after the properties, as the canvas does through dialogClosed, so the
            // state is refreshed without relying on a window activation.
            Form_Activate();
        }
    });
}

void frmMain::btnShowAll_Click() {
    HandleEvent("frmMain.btnShowAll_Click", {}, [this] {
        if (!gbShowAllControls) {
            btnShowAll->setText(QStringLiteral("Hide Invisible Controls"));
            ShowAllControlElements(true);
            gbShowAllControls = true;
        } else {
            ShowTrueVisibility();
        }
    });
}

// Brings the elements back to their own visibility and resets caption and flag with them. The form
// is drawn first and the elements are switched afterwards, so the last step decides what is seen.
void frmMain::ShowTrueVisibility() {
    btnShowAll->setText(QStringLiteral("Show All Controls"));
    if (FormIsOpen()) RedrawForm();
    RedrawGrid();
    ShowAllControlElements(false);
    gbShowAllControls = false;
}

void frmMain::mnuGenerate_Click() {
    // The Jq6xx package wanted without its name or version, or with a text
    // the options refuse: the form deck options ask for them first (a
    // refused text is named before); without them nothing is generated.
    const GenerateOptions stored = GenerateOptionsFromSettings();
    if (const FieldCheck missing = CheckJq6xxPackageTexts(stored)) {
        // Picks the stored text that belongs to the refused field: for txtPackageVersion that is
        // pkgVersion, and for any field other than the name and the version it is pkgUser.
        const QString& text = missing->field == QLatin1String("txtPackageName")      ? stored.pkgName
                              : missing->field == QLatin1String("txtPackageVersion") ? stored.pkgVersion
                                                                                     : stored.pkgUser;
        // An empty text was just not filled in yet, so the dialog opens without a complaint; a
        // text that is there but refused gets its reason first.
        if (!text.isEmpty()) platform::MsgBox(missing->message, platform::vbExclamation, kProgramTitle);
        frmFormDeckOptions dlg(this);
        dlg.FocusField(missing->field);
        // The run goes on only when the dialog was accepted, otherwise nothing of the window's
        // state has been touched.
        if (dlg.exec() != QDialog::Accepted) {
            platform::MsgBox(QStringLiteral("Generate operation cancelled!"), platform::vbInformation, kProgramTitle);
            return;
        }
    }
    // The window takes no commands while the forms are generated; afterwards
    // the selected form is opened again (the run leaves the canvas empty).
    // The run lets the window's events run once per form: the window must
    // still be there when it ends.
    canvasReset_ = false;
    gbGenerating = true;
    // Disabled for the run, so clicks and keys do not reach the window when its events are
    // processed in between. closeEvent tests gbGenerating, because a close request is not stopped
    // by this.
    setEnabled(false);
    const QPointer<frmMain> self(this);
    HandleEvent("frmMain.mnuGenerate_Click", {}, [&] {
        modGenerate::mnuGenerate_Click();
    });
    // The pointer turns null if the window was destroyed during the run. No member may be touched
    // after that, so the function leaves before the first one is used.
    if (!self) return;
    setEnabled(true);
    gbGenerating = false;
    // Set by the formReset signal during the run. If a form is selected in the list it is opened
    // again, otherwise the state is marked as having no form; without a reset the canvas still
    // holds its form and is left alone.
    if (canvasReset_) {
        if (g().win.lstFormsListIndex() >= 0) btnModifyForm_Click();
        else g().win.SetFormClosed(true);
    }
    // Changes of the state were not shown while gbGenerating was set, so they are caught up here
    // in one go, and then the rest of the log is written.
    RefreshFromModel();
    FlushProgress();
}

void frmMain::mnuHelpDoc_Click() {
    HandleEvent("frmMain.mnuHelpDoc_Click()", {}, [&] {
        const QString path = ProgramDataFolder() + QStringLiteral("/Help/Designer/TOCFrame.html");
        // The system is asked to open the page only if the file exists. A failure is written to
        // the log, with a reason that depends on whether the file was there, and not shown in a
        // message box.
        const bool opened = QFileInfo(path).isFile() && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
        if (!opened) {
            const QString why = QFileInfo(path).isFile() ? QStringLiteral("No application is associated with the file.")
                                                         : QStringLiteral("The system cannot find the file specified.");
            WriteLog(QStringLiteral("Failed to launch help documentation file [") + path + QStringLiteral("]\r\n") +
                         QStringLiteral("Windows error message: [") + why + QStringLiteral("]"),
                     kTrue, -1, 255);
            // This command does not pass through Run, so the flush is done here to show the lines
            // at once.
            FlushProgress();
        }
    });
}

} // namespace pw
