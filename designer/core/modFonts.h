#pragma once
// Installed fonts and the default font: the faces the designer offers
// (gdicInstalledFonts, gdicFixedPitchFonts), the font file of a face in a
// style, the default font's log line, and the procedures with which the
// property dialogs fill and check their font fields.
//
// The dialogs' font fields are modelled without widgets: a combo box is its
// item list, list index and text; a check box its value and enabled state.
#include "designer/core/DialogEdit.h"
#include "designer/shared/Dictionary.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace pw {

// A combo box's list as the font procedures see it.
struct ComboBoxModel {
    QStringList items;
    int listIndex = -1;
    QString text;

    void Clear();
    void AddItem(const QString& s) { items.append(s); }
    // Selects entry i (text follows); -1 clears the selection; any other
    // index is error 380 (invalid property value).
    void SetListIndex(int i);
    // Sets the text; the entry with exactly this text becomes selected.
    void SetText(const QString& s);
};

// A check box: value 0 unchecked, 1 checked.
struct CheckBoxModel {
    int value = 0;
    bool enabled = true;
};

// Fills the two dictionaries from the installed fonts: every usable face
// (TrueType, registered, without a digital signature) and the faces with a
// fixed-pitch font; each key's item is the full name of the first font that
// qualified.
void GetInstalledFonts(Dictionary& dicInstalled, Dictionary& dicFixedPitch);

// The font table's file for a full name ("<name> (TrueType)"); False and ""
// when none. bStyle is not used.
bool GetFontFileFromRegistry(const QString& strFontName, QString& strFileName, uint8_t bStyle = 0);

// The font file of a face in a style (2 bold, 1 italic). During generation a
// missing face is counted, reported once, and the default font's file is
// given (the result is still False).
bool GetFontFileName(const QString& strFaceName, QString& strFileName, uint8_t bStyle);

// While one is open on a thread, GetFontFileName on that thread looks each
// face in each style up once and answers it again from what it found (a
// generation run, where most controls share a font). The run opens it
// afresh, so a font installed between two runs is found by the second.
class FontFileMemoScope {
public:
    FontFileMemoScope();
    ~FontFileMemoScope();
    FontFileMemoScope(const FontFileMemoScope&) = delete;
    FontFileMemoScope& operator=(const FontFileMemoScope&) = delete;

private:
    bool outermost_;
};

// The full path of a font file name that the two lookups above give.
QString GetFontFilePath(const QString& strFileName);

// Enables or clears and disables the style boxes by the files of the face.
void SetFontStyleCheckBoxes(const ComboBoxModel& cboFontName, CheckBoxModel& chkBold,
                            CheckBoxModel& chkItalic);
// Clears the combo box and adds the dictionary's keys in order (nothing for
// a missing combo box).
void FillFontNameCombo(ComboBoxModel* cbo, const Dictionary& dic);
// Selects the font in the combo box, or the default font with a log line.
void ValidateFontName(const QString& strFontName, ComboBoxModel& cboFontName,
                      const QString& strControlName);
// Writes the default-font log line.
void SetDefaultFont();
// The start-up choice: an empty default name becomes "Bitstream Vera Sans
// Mono" when installed, else the first installed face; size 10.
void ChooseStartupDefaultFont();
// The compiled-record writers pass their 16-bit fields through this.
inline int16_t ScaleCoordinate(int16_t iValue) { return iValue; }

// What the default-font dialog edits (frmSetDefaultFont).
struct SetDefaultFontEdit {
    QString strFontName;  // cboFontName
    QString strFontSize;  // cboFontSize
    bool bBold = false;   // chkBoldFont
    bool bItalic = false; // chkItalicFont
};
// The entries of the dialog's size list.
QStringList DefaultFontSizes();
// The bold and the italic variant of a face, as far as it has them (the
// style boxes of a dialog are enabled only for those).
struct FaceStyles {
    bool bold = false;
    bool italic = false;
};
FaceStyles FontFaceStyles(const QString& strFace);
// The edit as the dialog opens: the installed face that GetComboListIndex
// finds for gstrDefFontName (the first face when none), giDefFontSize, and
// bold (2) and italic (1) of glDefFontAttribs as far as the face has them.
SetDefaultFontEdit MakeSetDefaultFontEdit();
// A face chosen in the list: the styles it does not have are cleared.
void ChooseDefaultFontFace(SetDefaultFontEdit& edit, const QString& strFace);
// The dialog's checks, in order: the face is an installed one whose name
// Windows-1252 holds (cboFontName: new controls write it into the form's
// source), the size a whole number from 1 to 32767 (cboFontSize).
DialogOutcome ValidateSetDefaultFont(const SetDefaultFontEdit& edit);
// OK's write-back of a checked edit: gstrDefFontName, giDefFontSize,
// glDefFontAttribs (2 bold + 1 italic), then the default-font log line.
void ApplySetDefaultFont(const SetDefaultFontEdit& edit);

} // namespace pw
