#pragma once
// What every control property dialog edits: the common part (slot, ControlID,
// name, rectangle, font, colours, callback, visible flag, hotspot) shared by
// all seventeen control dialogs, and ControlEdit, the base of each type's
// edit (designer/core/PropsEdits.h), which adds the type's own fields, its
// ordered checks and the write of its property record.
//
// Numeric fields are kept as the texts the dialog shows: the checks refuse a
// text that is no whole number (naming the field), the write-back converts
// only checked texts. Colours chosen in the dialog stay in the edit until OK.
#include "designer/core/DialogEdit.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

namespace pw {

// cboFontName, cboFontSize, chkBoldFont, chkItalicFont, chkUnderlineFont.
struct FontEdit {
    QString name;
    QString size;
    bool bold = false, italic = false, underline = false;
};

// One callback: function name, callback index, hotspot ID
// (txtCallbackFunction, txtCallbackIndex, txtHotSpotID, or the event's
// txtCB_<event>, txtCBIndex_<event>, txtHotSpotID_<event>).
struct CallbackEdit {
    QString function;
    QString index;
    QString hotSpot;
};

struct CommonEdit {
    int16_t slot = 0;      // giCurrControlIndex
    int16_t propIndex = 0; // the record's index in its type's array
    int32_t ctlType = 0;
    QString controlID;                // txtControlID
    QString namePrefix;               // mtxtName's Tag without its "\" ("" unless a mask is set)
    QString name;                     // mtxtName
    QString left, top, width, height; // txtLeft, txtTop, txtWidth, txtHeight
    FontEdit font;
    int32_t backColor = 0; // lblBGColor's colour, 0x00BBGGRR
    int32_t foreColor = 0; // lblFGColor's colour
    CallbackEdit callback;
    bool visible = true; // chkVisible
    // The dialog fills the callback index and the hotspot ID (and a list
    // box's other numbers) but never shows them: OK does not check them (the
    // user could not mend them) and they go back as stored.
    bool numbersHidden = false;
    // The control that had the focus when OK was pressed ("txtWidth" after
    // Enter in the width field; "" or another name when OK was clicked).
    QString activeField;

    // As the dialog found them when it opened.
    QString shownControlID; // the ControlID text at activation
    QString shownHotSpotID; // the hotspot ID text at activation
    QString storedName;     // the slot's name before OK
    bool wasVisible = true; // the control's visible flag before OK

    QString FullName() const { return namePrefix + name; }
};

// The base of the typed edits. Each type's edit is made by the control-type
// table's makeEdit column from the slot and its record.
struct ControlEdit : CommonEdit {
    virtual ~ControlEdit() = default;
    virtual std::unique_ptr<ControlEdit> Clone() const = 0;
    // The dialog's checks in its order.
    virtual DialogOutcome Validate() const = 0;
    // Writes the property record (common and own fields) of an edit that
    // passed Validate; called by FormDocument::ApplyControlEdit after the slot.
    // Returns the other slots whose controls it changed (a radio group).
    virtual std::vector<int16_t> WriteRecord() const = 0;
    // Copies the files the edit names into the application folder, before
    // anything is written (a failed copy leaves the tables as they were).
    virtual void CopyFiles() const {}
    // The dialog moves the hotspot key from the shown to the new ControlID and
    // hotspot ID (the button family).
    virtual bool MovesHotSpotKey() const { return false; }
};

// The whole number of a checked numeric text (0 for anything else).
int16_t EditInt(const QString& text);

// Fills the common part from slot iControlIndex: indices, type, ControlID,
// name, rectangle, the kept values.
void ReadCommonFromSlot(CommonEdit& e, int16_t iControlIndex);
// The font list of a control's property dialog (cboFontName), in the list's
// order: the fixed-pitch fonts for a numeric keypad (keypad type 2) and a
// numeric edit field (any type but alphanumeric), the installed fonts for
// the other types whose record has a font, none for the rest (image, line,
// box, animation, video, hard keypad).
QStringList DialogFontNames(int32_t ctlType, int16_t iPropIndex);
// The font name a dialog shows for a stored one: the name when the dialog's
// font list has it, else the default font (with the log line of
// ValidateFontName).
QString DialogFontName(const QString& strFontName, const QString& strControlName, const QStringList& fontNames);

// The common fields of a record, as far as the record has them.
template <class R>
void ReadCommonFromRecord(CommonEdit& e, const R& r) {
    if constexpr (requires { r.strFontName; }) {
        e.font.name = DialogFontName(r.strFontName, e.storedName, DialogFontNames(e.ctlType, e.propIndex));
        e.font.size = QString::number(r.iFontSize);
        e.font.bold = r.bBold != 0;
        e.font.italic = r.bItalic != 0;
        e.font.underline = r.bUnderline != 0;
    }
    if constexpr (requires { r.lBackColor; }) e.backColor = r.lBackColor;
    if constexpr (requires { r.lForeColor; }) e.foreColor = r.lForeColor;
    if constexpr (requires { r.strCallbackFunction; }) {
        e.callback.function = r.strCallbackFunction;
        e.callback.index = QString::number(r.iCallbackIndex);
        e.callback.hotSpot = QString::number(r.iHotSpotID);
        e.shownHotSpotID = e.callback.hotSpot;
    }
    if constexpr (requires { r.bVisible; }) e.visible = e.wasVisible = r.bVisible != 0;
}

// The common fields into a record, as far as the record has them.
template <class R>
void WriteCommonToRecord(const CommonEdit& e, R& r) {
    r.iControlIndex = e.slot;
    if constexpr (requires { r.strFontName; }) {
        r.strFontName = e.font.name;
        r.iFontSize = EditInt(e.font.size);
        r.bBold = e.font.bold ? -1 : 0;
        r.bItalic = e.font.italic ? -1 : 0;
        r.bUnderline = e.font.underline ? -1 : 0;
    }
    if constexpr (requires { r.lBackColor; }) r.lBackColor = e.backColor;
    if constexpr (requires { r.lForeColor; }) r.lForeColor = e.foreColor;
    if constexpr (requires { r.strCallbackFunction; }) {
        r.strCallbackFunction = e.callback.function;
        r.iCallbackIndex = EditInt(e.callback.index);
        r.iHotSpotID = EditInt(e.callback.hotSpot);
    }
    if constexpr (requires { r.bVisible; }) r.bVisible = e.visible ? -1 : 0;
}

} // namespace pw
