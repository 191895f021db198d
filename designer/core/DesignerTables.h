#pragma once
// The designer's global tables: the master control table, the typed property
// arrays, the application record, the current indices and flags, the radio
// groups, the dictionaries and the ID counters. They live in one state
// object for the whole run; tests reset it between cases.
#include "designer/core/ControlTypes.h"
#include "designer/core/DesignerSettings.h"
#include "designer/core/FormDocument.h"
#include "designer/core/MainWindowState.h"
#include "designer/core/Selection.h"
#include "designer/shared/Dictionary.h"
#include "designer/shared/HuntERR31.h"
#include "designer/core/IBrevoControl.h"
#include "designer/core/props/AnimationProps.h"
#include "designer/core/props/BoxProps.h"
#include "designer/core/props/ButtonProps.h"
#include "designer/core/props/CheckBoxProps.h"
#include "designer/core/props/EditFieldProps.h"
#include "designer/core/props/FnKeyBtnProps.h"
#include "designer/core/props/GroupBoxProps.h"
#include "designer/core/props/HardKeyPadProps.h"
#include "designer/core/props/ImageProps.h"
#include "designer/core/props/KeyPadProps.h"
#include "designer/core/props/LabelProps.h"
#include "designer/core/props/LineProps.h"
#include "designer/core/props/ListBoxProps.h"
#include "designer/core/props/MarqueeProps.h"
#include "designer/core/props/RadioButtonProps.h"
#include "designer/core/props/TextBoxProps.h"
#include "designer/core/props/VideoProps.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace pw {

class cGdiPlus;
class cBitmap;
class cGraphics;

constexpr int16_t kTrue = -1;
constexpr int16_t kFalse = 0;
constexpr int kMaxControlSlot = 101;
constexpr int kMaxForms = 512;

// One slot of ControlArray.
struct ControlSlot {
    int16_t bInUse = 0;
    int16_t iCanvasIndex = 0;
    int16_t iControlID = 0;
    QString strName;
    int32_t ctlType = 0;
    int16_t iLeft = 0, iTop = 0, iWidth = 0, iHeight = 0;
    int16_t iPropIndex = 0;
    CanvasElement* ctlCanvas = nullptr;
    std::shared_ptr<IBrevoControl> objHandler;
};

// A growable array of property records; element 0 is never used.
template <class R>
class PropArray {
public:
    bool IsDimensioned() const { return !v_.empty(); }
    int16_t UBound() const { return v_.empty() ? 0 : int16_t(v_.size() - 1); }
    // Creates the array with the elements 0 and 1.
    void Create() { v_.assign(2, R{}); }
    // Adds one element, keeping the others; returns its index.
    int16_t Grow() {
        if (v_.size() >= 32768) RaiseError(errOverflow);
        v_.emplace_back();
        return UBound();
    }
    void Clear() { v_.clear(); }
    R& operator[](int k) {
        if (k < 0 || size_t(k) >= v_.size()) RaiseError(errSubscript);
        return v_[size_t(k)];
    }
    const R& operator[](int k) const {
        if (k < 0 || size_t(k) >= v_.size()) RaiseError(errSubscript);
        return v_[size_t(k)];
    }
    // InitProps steps 1 and 2: creates the array when empty, takes the lowest
    // free record from 1 upward or grows by one. The record taken is cleared.
    int16_t TakeFreeRecord() {
        if (!IsDimensioned()) Create();
        for (size_t k = 1; k < v_.size(); ++k)
            if (v_[k].bInUse == 0) {
                v_[k] = R{};
                return int16_t(k);
            }
        int16_t k = Grow();
        return k;
    }
private:
    std::vector<R> v_;
};

struct FormEntry {
    QString FormName;          // full path of the .SCR file
    int16_t LockFlag = 0;
    int32_t BackgroundType = 0;  // 1 colour, 2 image file, 3 theme key
    QString BackgroundValue;
    int32_t TermType = 0;
    int16_t MaxWidth = 0, MaxHeight = 0;
};

struct AppRecord {
    QString strAppFile;
    int32_t TermType = 0;
    int16_t MaxWidth = 0, MaxHeight = 0;
    int16_t NumForms = 0;
    std::array<FormEntry, kMaxForms + 1> Forms;  // entry 0 unused
    std::array<int32_t, 16> CustomColors{};
};

struct RadioGroup {
    int16_t bSelected = 0;
    int16_t iSelectedIndex = -1;
};

struct DesignerState {
    std::array<ControlSlot, kMaxControlSlot + 1> ControlArray;

    PropArray<TLabelProps> LabelProps;
    PropArray<TButtonProps> ButtonProps;
    PropArray<TImageProps> ImageProps;
    PropArray<TCheckBoxProps> CheckBoxProps;
    PropArray<TListBoxProps> ListBoxProps;
    PropArray<TTextBoxProps> TextBoxProps;
    PropArray<TLineProps> LineProps;
    PropArray<TBoxProps> BoxProps;
    PropArray<TKeyPadProps> KeyPadProps;
    PropArray<TAnimationProps> AnimationProps;
    PropArray<TGroupBoxProps> GroupBoxProps;
    PropArray<TRadioButtonProps> RadioButtonProps;
    PropArray<TMarqueeProps> MarqueeProps;
    PropArray<TVideoProps> VideoProps;
    PropArray<TEditFieldProps> EditFieldProps;
    PropArray<TFnKeyBtnProps> FnKeyBtnProps;
    PropArray<THardKeyPadProps> HardKeyPadProps;

    AppRecord gApp;
    AppRecord gAppFileOrder;

    int16_t giCurrControlIndex = 0;
    int16_t giCurrFormIndex = 0;
    int32_t glCurrCtlType = 0;
    int32_t glProcessingMode = 0;  // 0 editing, 2 loading a form, 3 generating
    int16_t giGenerateErrorCount = 0;
    int16_t gbFormSaved = 0;
    int16_t gbBatchMode = 0;

    std::array<RadioGroup, 6> gRadioGroups;
    QString gstrSEP = QString(QChar(28));

    Dictionary gdicHotSpotIDs;
    Dictionary gdicMediaFiles;
    Dictionary gdicFontIndex;
    Dictionary gdicInstalledFonts;
    Dictionary gdicFixedPitchFonts;

    int16_t giNextHotSpotID = 0;
    int16_t giNextCallbackIndex = 0;
    int16_t giFontDictIndex = 0;
    int16_t giCallbackCounter = 0;
    int16_t giNextControlID = 0;

    // The form document: canvas elements, main window state and the change
    // signals the canvas listens to (designer/core/FormDocument.h).
    FormDocument doc;
    // The current control, the multi-control selection and the clipboard
    // (designer/core/Selection.h); emptied whenever a form is reset.
    Selection sel;
    // What the main window shows (designer/core/MainWindowState.h).
    MainWindowState win;

    // The image session, the shared bitmap and the shared drawing object:
    // created in this order by the main window's start-up, released in the
    // reverse order by its unload.
    std::shared_ptr<cGdiPlus> gobjGdiPlus;
    std::shared_ptr<cBitmap> gobjBitmap;
    std::shared_ptr<cGraphics> gobjGraphics;

    // The switches and remembered choices that AppSettings loads and saves
    // (designer/core/DesignerSettings.h).
    DesignerSettings settings;

    // Log (modSettings: OpenLogFile, WriteLog).
    QString gstrLogFile;
    int16_t giLogFileNum = 0;

    // Operating system (modGeneral: GetWindowsVersion).
    QString gstrOSName;
    QString gstrOSServicePack;
    QString gstrOSBuild;
};

// The one state of the run.
DesignerState& g();
// Replaces the state by a fresh one (program start; tests).
void ResetDesignerState();

// Procedures on the tables (modGeneral).
void ResetFormInfo();
// The main window's start: no form current and nothing to save, no control
// type armed (the selection's current type 0), and the screen size of the
// application's terminal type (320 x 240 for types 4 and 5, 480 x 272 for 6
// and 8, 800 x 480 for 9; any other type becomes 9).
void StartWithoutForm();
int16_t GetNumControls();
int16_t GetEmptyControlIndex();
QString SetControlTypeTag(int32_t ctlType);
void SetControlVisibleFlag(int16_t iControlIndex, int16_t bVisible);
QString GetCurrentFormName();
// The canvas tag of a type code ("label", ...; "<default>" for none).
QString ControlTypeTag(int32_t ctlType);
// The template array name of a type code ("LabelTemplate", ...).
QString TemplateArrayName(int32_t ctlType);

#define PW_PROPS_FAMILY(T)                       \
    bool bIs##T##PropsDimensioned();             \
    int16_t Get##T##PropsUBound();
PW_PROPS_FAMILY(Label)
PW_PROPS_FAMILY(Button)
PW_PROPS_FAMILY(Image)
PW_PROPS_FAMILY(CheckBox)
PW_PROPS_FAMILY(ListBox)
PW_PROPS_FAMILY(TextBox)
PW_PROPS_FAMILY(Line)
PW_PROPS_FAMILY(Box)
PW_PROPS_FAMILY(KeyPad)
PW_PROPS_FAMILY(Animation)
PW_PROPS_FAMILY(GroupBox)
PW_PROPS_FAMILY(RadioButton)
PW_PROPS_FAMILY(Marquee)
PW_PROPS_FAMILY(Video)
PW_PROPS_FAMILY(EditField)
PW_PROPS_FAMILY(FnKeyBtn)
PW_PROPS_FAMILY(HardKeyPad)
#undef PW_PROPS_FAMILY

// Converts to a 16-bit value, raising the overflow error outside -32768..32767.
int16_t CInt16(long long v);

} // namespace pw
