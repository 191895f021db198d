#pragma once
// What every control handler shares: the common steps of
// InitProps, UpdateControl and DisplayProps, the source-line field
// conversions, the pieces of the compiled record (head, font fields, callback
// pair, caption and file name fields), the C lines of ctrlids.h, cb_fns.h and
// cb_fns.c, the media copies and the error exit of the twelve operations.
#include "designer/controls/PropertyDialogs.h"
#include "designer/core/ControlTypes.h"
#include "designer/core/DesignerTables.h"
#include "designer/shared/HuntERR31.h"
#include "designer/core/TextStream.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace pw {

// ---- Settings the handlers read ---------------------------------------------

QString DefFontName();
int16_t DefFontSize();
int32_t DefFontAttribs();
bool GenerateUTF8Text();

inline int16_t VbBool(bool b) { return b ? kTrue : kFalse; }

// Reads one field into a target; a failing field is skipped silently.
template <class F>
void SkipOnError(F&& statement) {
    try {
        statement();
    } catch (...) {
    }
}

// ---- ControlArray access -------------------------------------------------------

// Slot 0..101; any other index is the subscript error.
ControlSlot& Slot(int iControlIndex);
// The canvas element of a slot (error 424 when it has none).
CanvasElement* SlotElement(int iControlIndex);
// Element Index of a template array (error 424 when it is not loaded).
CanvasElement* TemplateElement(const QString& arrayName, int Index);
// True while a form is read (2) or generated (3).
bool IsLoadingOrGenerating();
// The lowest ControlID 1..100 that no other used slot holds; 0 when none.
int16_t LowestUnusedControlID(int iExceptSlot = -1);

// ---- InitProps ------------------------------------------------------------------

// Loads element k of a template array, places it and shows it unless a form
// is read or generated.
CanvasElement* LoadTemplateElement(const QString& arrayName, int16_t k, int16_t iLeft, int16_t iTop,
                                   int16_t iWidth, int16_t iHeight);
// Fills the slot of a new control: canvas element, name (form name + prefix +
// k), canvas and property index k; with bAutoGenIDs a ControlID that no other
// control holds (the one the slot holds already when it is free and unused,
// else the lowest unused one).
void InitControlSlot(int16_t iControlIndex, CanvasElement* el, const QString& prefix, int16_t k, bool bAutoGenIDs);
// Sets the element's font.
void ApplyElementFont(CanvasElement* el, const QString& name, int16_t size, bool bold, bool italic, bool underline);
// Fills a record's font fields with the default font (underline off) and
// gives the element the default face, size, bold and italic.
template <class R>
void InitDefaultFont(R& rec, CanvasElement* el) {
    rec.strFontName = DefFontName();
    rec.iFontSize = DefFontSize();
    rec.bBold = VbBool((DefFontAttribs() & 2) != 0);
    rec.bItalic = VbBool((DefFontAttribs() & 1) != 0);
    rec.bUnderline = kFalse;
    if (el) ApplyElementFont(el, rec.strFontName, rec.iFontSize, rec.bBold != 0, rec.bItalic != 0, false);
}
// The callback name of a new control: the slot's name and the suffix.
QString DefaultCallbackName(int16_t iControlIndex, const QString& suffix);

// ---- UpdateControl -----------------------------------------------------------------

// Every "&" doubled, so the element shows it rather than taking it as an
// access-key mark.
QString DoubleAmpersands(const QString& text);
// The slot's rectangle onto the element.
void PlaceElementFromSlot(CanvasElement* el, const ControlSlot& slot);
// Shows the element and takes the control off the hidden-controls list, or
// hides it and lists it.
void ApplyVisibility(CanvasElement* el, int16_t iControlIndex, bool visible, int32_t ctlType, int16_t k);

// ---- DisplayProps ------------------------------------------------------------------

// Field pos of a tag split at "|" as Int16 (the whole tag for pos 0 without "|").
int16_t TagField(const QString& tag, int pos);
// The first two fields of a tag with their "|" (error 9 when it has fewer).
QString TagHead(const QString& tag);

// ---- Form-source fields -----------------------------------------------------------

QString ScrBool(int16_t b);  // "True" / "False"
// Joins with gstrSEP. A field the line cannot hold (SourceLineProblem: a
// line end, the separator, a NUL) is refused (RefuseSourceField): the writer then
// keeps the old source.
QString ScrJoin(const QStringList& fields);
// Field i of a split line; a missing field is the subscript error.
const QString& ScrField(const QStringList& arr, int i);
// Conversions of the form reader: a word in a numeric field is a type
// mismatch, a number out of range an overflow. Numbers round half to even.
int16_t ScrToInt16(const QString& text);
int32_t ScrToLong(const QString& text);
// "True"/"False" in any case, or a number (0 False, else True); -1 or 0.
int16_t ScrToBool(const QString& text);
// Fields first..first+4 of a split line into strFontName, iFontSize, bBold,
// bItalic and bUnderline, in that order; a failing field stops the reading
// with the fields before it taken.
template <class R>
void ReadScrFontFields(R& r, const QStringList& arr, int first) {
    r.strFontName = ScrField(arr, first);
    r.iFontSize = ScrToInt16(ScrField(arr, first + 1));
    r.bBold = ScrToBool(ScrField(arr, first + 2));
    r.bItalic = ScrToBool(ScrField(arr, first + 3));
    r.bUnderline = ScrToBool(ScrField(arr, first + 4));
}

// ---- Compiled record and C lines ------------------------------------------------------

// "#define " + name left-aligned in 33 columns + ControlID; a name of 33 or
// more characters keeps one blank before the ID.
QString CtrlIdsLine(const QString& strName, int16_t iControlID);
// FRM type byte, the ctrlids.h line, then ControlID, left, top, width, height.
int16_t AppendRecordHead(QByteArray& byRecord, uint8_t frmType, int16_t iControlIndex, TextStream& tsCTRLIDS_H);
uint8_t FontAttribFlags(bool italic, bool bold, bool underline);
// Font index (of the file of the face in that style), size, flags.
int16_t AppendFontFields(QByteArray& byRecord, int16_t pos, const QString& strFontName, int16_t iFontSize,
                         bool italic, bool bold, bool underline);
// The same from a record's strFontName, iFontSize, bBold, bItalic and bUnderline.
template <class R>
int16_t AppendRecordFontFields(QByteArray& byRecord, int16_t pos, const R& r) {
    return AppendFontFields(byRecord, pos, r.strFontName, r.iFontSize, r.bItalic != 0, r.bBold != 0,
                            r.bUnderline != 0);
}
// Callback index from giCallbackCounter (then raised by 1) and hotspot ID,
// with one line in cb_fns.h and one in cb_fns.c; 0, 0 and no lines for "".
int16_t AppendCallbackPair(QByteArray& byRecord, int16_t pos, const QString& strCallback, int16_t iHotSpotID,
                           TextStream& tsCB_FNS_H, TextStream& tsCB_FNS_C);
QString CallbackDeclarationLine(const QString& strCallback);  // cb_fns.h
QString CallbackTableLine(const QString& strCallback);        // cb_fns.c
// UTF-8 bytes when gbGenerateUTF8Text, else one byte per character; a cut
// is noted as the field "Caption".
int16_t AppendCaptionField(QByteArray& byRecord, int16_t pos, const QString& caption, int16_t width);
// 33-byte file name field: the bare name, the file copied into the
// application folder and entered in the media dictionary with its kind; 33
// NUL bytes for "". The stored name is not changed. A cut name is noted
// under the field's name, `field`.
int16_t AppendMediaFileField(QByteArray& byRecord, int16_t pos, const QString& storedName,
                             const QString& strApplFolderName, const QString& kind, const char* field);

// ---- Media files --------------------------------------------------------------------

// Folder of the open application file ("" when none).
QString ApplicationFolder();
// The file a stored name stands for: an absolute path as it is, a relative
// one below the application folder; when that file is absent, the bare name
// in the application folder; names differing only in case are found. "" for
// a relative name without an application folder.
QString ResolveMediaPath(const QString& storedName, const QString& applFolder);

// The picture of a file, as QImage(path) gives it. Decoded pictures are kept
// by path and reused while the file keeps its size and time of change, so a
// picture shown by many controls is read once.
QImage LoadPictureFile(const QString& path);
// Copies a media file into the application folder under its bare name (never
// outside that folder) and enters the bare name in gdicMediaFiles.
void CopyMediaFile(const QString& storedName, const QString& strApplFolderName, const QString& kind);

// ---- Hotspot keys (always built from the slot) ------------------------------------------

void RegisterHotSpotKey(int16_t iControlIndex, int16_t iHotSpotID);
void RemoveHotSpotKey(int16_t iControlIndex, int16_t iHotSpotID);
// A new hotspot ID for the slot; the key of the old ID is removed.
int16_t ReplaceHotSpotID(int16_t iControlIndex, int16_t iOldHotSpotID);

// ---- Button faces -----------------------------------------------------------------------

// Loads a button image onto the element (picture when not pressed, else kept
// as the pressed picture) and sizes the element to it; a missing image shows
// "Image file [name] is missing!". The stored name is not changed.
void LoadButtonImages(const QString& strImageFile, CanvasElement* el, bool bPressed);
// Caption drawn at the position of a two-letter code ("MC", "UL", ...).
void DrawAlignedText(CanvasElement* el, const QString& caption, const QString& code);
// A button face (button, function-key button): font, the normal and the
// pressed picture, place, visibility, colours, the caption drawn as text at
// the alignment code (so "&" shows as typed).
template <class R>
void ShowButtonFace(CanvasElement* el, const ControlSlot& c, int iControlIndex, int iPropertyIndex, const R& r,
                    int32_t ctlType, const QString& alignCode) {
    ApplyElementFont(el, r.strFontName, r.iFontSize, r.bBold != 0, r.bItalic != 0, r.bUnderline != 0);
    el->picture = QImage();
    el->pictureFile.clear();
    el->pressedPictureFile.clear();
    if (!r.strImageFile.isEmpty()) LoadButtonImages(r.strImageFile, el, false);
    if (!r.strImageFilePressed.isEmpty()) LoadButtonImages(r.strImageFilePressed, el, true);
    PlaceElementFromSlot(el, c);
    ApplyVisibility(el, int16_t(iControlIndex), r.bVisible != 0, ctlType, int16_t(iPropertyIndex));
    el->backColor = r.lBackColor;
    el->foreColor = r.lForeColor;
    DrawAlignedText(el, r.strCaption, alignCode);
}
// Caption alignment code of a button option word.
// The tag of a button face: kind and record ("__BTN|k"), caption, image,
// pressed image and slot, joined by "|". The pictures stand in it by their
// bare file names, as the button image list keys them.
QString ButtonFaceTag(const QString& head, const QString& caption, const QString& image, const QString& pressed,
                      int slot);
QString CaptionAlignCode(int16_t options);
// Button option word from the alignment flags and the three flags.
int16_t ButtonOptionWord(int32_t alignFlags, bool visible, bool borderVisible, bool visualEffect);

} // namespace pw
