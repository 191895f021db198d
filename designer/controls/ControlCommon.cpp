/*
 * Shared tools that take a control from its creation to its written records. A handler loads a
 * canvas element, then InitControlSlot binds it to a slot with a name and, for new controls, an
 * ID; later calls find it through Slot. The Scr functions turn properties into text fields and
 * back, and the Append functions add compiled fields at a running position that is returned for
 * the next call. Callbacks, hotspot IDs, media files and hidden controls are tracked in the one
 * designer state, so several calls here have effects beyond their result.
 */
#include "designer/controls/ControlCommon.h"

#include "designer/shared/ErrorReport.h"
#include "designer/core/Identifiers.h"
#include "designer/core/modFonts.h"
#include "designer/core/RecordBuilders.h"
#include "designer/core/modHiddenCtls.h"
#include "designer/core/AppFiles.h"
#include "designer/core/FileStatusMemo.h"
#include "designer/core/PlainWhole.h"
#include "designer/core/modValidation.h"
#include "platform/MessageService.h"
#include "platform/WinPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <cmath>
#include <sys/stat.h>

namespace pw {
namespace {

// A file of the folder whose name equals `name` without regard to case.
QString FindIgnoringCase(const QString& path) {
    // An exact match wins and saves the folder listing. Otherwise only the last part of the path
    // is compared without case, so logo.bmp finds LOGO.BMP, but a folder spelled differently gives
    // an empty result.
    if (StatusOfFile(path).exists) return path;
    const QFileInfo fi(path);
    const QDir dir = fi.dir();
    if (!dir.exists()) return QString();
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& e : entries)
        if (e.compare(fi.fileName(), Qt::CaseInsensitive) == 0) return dir.filePath(e);
    return QString();
}

// Reads plain whole numbers directly and other forms as a double, raising a type mismatch for text
// that is no finite number. Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
double ScrNumber(const QString& text) {
    long long whole = 0;
    if (ReadPlainWhole(text, whole)) return double(whole);
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d)) RaiseError(errTypeMismatch);
    return std::nearbyint(d);  // half to even
}

} // namespace

// These four read the settings on each call, so a changed setting takes effect at the next use.
QString DefFontName() { return g().settings.gstrDefFontName(); }
int16_t DefFontSize() { return g().settings.giDefFontSize(); }
int32_t DefFontAttribs() { return g().settings.glDefFontAttribs(); }
bool GenerateUTF8Text() { return g().settings.gbGenerateUTF8Text() != 0; }

ControlSlot& Slot(int iControlIndex) {
    // Both ends are accepted, slot 0 included, although the searches for IDs and names below start
    // at slot 1.
    if (iControlIndex < 0 || iControlIndex > kMaxControlSlot) RaiseError(errSubscript);
    return g().ControlArray[size_t(iControlIndex)];
}

CanvasElement* SlotElement(int iControlIndex) {
    CanvasElement* el = Slot(iControlIndex).ctlCanvas;
    if (!el) RaiseError(errObjectRequired);
    return el;
}

CanvasElement* TemplateElement(const QString& arrayName, int Index) {
    CanvasElement* el = g().doc.Element(arrayName, Index);
    if (!el) RaiseError(errObjectRequired);
    return el;
}

// LoadTemplateElement asks this to create elements hidden in modes 2 and 3.
bool IsLoadingOrGenerating() {
    const int32_t m = g().glProcessingMode;
    return m == 2 || m == 3;
}

// Fills gaps first: with 1, 2 and 4 in use the result is 3. The excepted slot is passed over, so
// an ID it still holds counts as free. The result is 0 when all of 1 to 100 are taken, which
// callers must test.
int16_t LowestUnusedControlID(int iExceptSlot) {
    const DesignerState& s = g();
    for (int id = 1; id <= 100; ++id) {
        bool held = false;
        for (int i = 1; i <= kMaxControlSlot && !held; ++i) {
            const ControlSlot& c = s.ControlArray[size_t(i)];
            held = i != iExceptSlot && c.bInUse && c.iControlID == id;
        }
        if (!held) return int16_t(id);
    }
    return 0;
}

CanvasElement* LoadTemplateElement(const QString& arrayName, int16_t k, int16_t iLeft, int16_t iTop,
                                   int16_t iWidth, int16_t iHeight) {
    CanvasElement* el = g().doc.Load(arrayName, k);
    // A fresh element: nothing of a control that held this index before.
    *el = CanvasElement{};
    // Array name and index were wiped by the reset above and have to be set again.
    el->arrayName = arrayName;
    el->index = k;
    el->left = iLeft;
    el->top = iTop;
    el->height = iHeight;
    el->width = iWidth;
    el->visible = !IsLoadingOrGenerating();
    return el;
}

namespace {
// A new control's name: the form's name, the type's prefix and the record
// number, or the next number above it when another control of the form
// already bears that name (reading a form packs its records, so a record
// number can name a control made before).
QString UnusedControlName(int16_t iControlIndex, const QString& prefix, int16_t k) {
    const DesignerState& s = g();
    const QString head = GetCurrentFormName() + prefix;
    auto taken = [&](const QString& name) {
        for (int i = 1; i <= kMaxControlSlot; ++i) {
            const ControlSlot& c = s.ControlArray[size_t(i)];
            if (i != iControlIndex && c.bInUse && c.strName == name) return true;
        }
        return false;
    };
    // Starts at the record number and counts up: if the names ending in 3 and 4 are taken, a
    // record 3 is named with 5. The search ends because the slots, and so the taken names, are
    // limited.
    for (int n = k;; ++n) {
        const QString name = head + QString::number(n);
        if (!taken(name)) return name;
    }
}
} // namespace

// Binds element, name and number k to the slot; canvas index and record index are the same k.
// Without bAutoGenIDs the slot's ID is left alone for the loader to supply. The rectangle and the
// slot's bInUse are not set here.
void InitControlSlot(int16_t iControlIndex, CanvasElement* el, const QString& prefix, int16_t k, bool bAutoGenIDs) {
    ControlSlot& c = Slot(iControlIndex);
    c.ctlCanvas = el;
    if (bAutoGenIDs) {
        const int16_t id = LowestUnusedControlID(iControlIndex);
        if (id == 0) RaiseError(errInvalidCall, QStringLiteral("Cannot add more controls to the form!"));
        c.iControlID = id;
    }
    // A control read from a source gets its stored name next.
    c.strName =
        bAutoGenIDs ? UnusedControlName(iControlIndex, prefix, k) : GetCurrentFormName() + prefix + QString::number(k);
    c.iCanvasIndex = k;
    c.iPropIndex = k;
}

void ApplyElementFont(CanvasElement* el, const QString& name, int16_t size, bool bold, bool italic, bool underline) {
    el->fontName = name;
    el->fontSize = size;
    el->fontBold = bold;
    el->fontItalic = italic;
    el->fontUnderline = underline;
}

// Needs the slot's name, so it is called after InitControlSlot.
QString DefaultCallbackName(int16_t iControlIndex, const QString& suffix) {
    return Slot(iControlIndex).strName + suffix;
}

// A single ampersand in a caption conventionally marks an access key, so "Save & Exit" becomes
// "Save && Exit" to show the sign itself. The record keeps the undoubled text.
QString DoubleAmpersands(const QString& text) {
    QString t = text;
    return t.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

void PlaceElementFromSlot(CanvasElement* el, const ControlSlot& slot) {
    el->left = slot.iLeft;
    el->top = slot.iTop;
    el->width = slot.iWidth;
    el->height = slot.iHeight;
}

// Keeps the element and the list of hidden controls in step, so visibility should be changed
// through here. The list is updated even when el is null.
void ApplyVisibility(CanvasElement* el, int16_t iControlIndex, bool visible, int32_t ctlType, int16_t k) {
    if (visible) {
        if (el) el->visible = true;
        RemoveHiddenCtlListItem(iControlIndex);
    } else {
        if (el) el->visible = false;
        AddHiddenCtlListItem(iControlIndex, ctlType, k);
    }
}

// Fields count from 0 between the bars: "__OPT|7" at position 1 gives 7, and a plain "7" is read
// at position 0. A position beyond the last field raises.
int16_t TagField(const QString& tag, int pos) {
    const QStringList parts = tag.split(QLatin1Char('|'));
    if (pos < 0 || pos >= parts.size()) RaiseError(errSubscript);
    return ScrToInt16(parts[pos]);
}

// Keeps the first two fields, so "A|7|text" gives "A|7"; a tag with fewer than two raises.
QString TagHead(const QString& tag) {
    const QStringList parts = tag.split(QLatin1Char('|'));
    if (parts.size() < 2) RaiseError(errSubscript);
    return parts[0] + QLatin1Char('|') + parts[1];
}

// ScrToBool reads these two words back without regard to case.
QString ScrBool(int16_t b) { return b != 0 ? QStringLiteral("True") : QStringLiteral("False"); }

QString ScrJoin(const QStringList& fields) {
    // A field that would end the line or split it is never written.
    for (const QString& f : fields)
        if (const QString problem = SourceLineProblem(f); !problem.isEmpty()) RefuseSourceField(problem);
    // Joined only after the fields have passed the check; readers rely on one separator between
    // neighbours to count positions.
    return fields.join(g().gstrSEP);
}

// Returns a reference into the list, which is valid only while the caller's list lives unchanged.
const QString& ScrField(const QStringList& arr, int i) {
    if (i < 0 || i >= arr.size()) RaiseError(errSubscript);
    return arr[i];
}

int16_t ScrToInt16(const QString& text) {
    const double d = ScrNumber(text);
    // The range is tested after rounding: 32767.4 has become 32767 and passes, 32767.5 has become
    // 32768 and raises.
    if (d < -32768.0 || d > 32767.0) RaiseError(errOverflow);
    return int16_t(d);
}

int32_t ScrToLong(const QString& text) {
    const double d = ScrNumber(text);
    // A double holds each 32-bit integer exactly, so the comparison loses nothing at the limits.
    if (d < -2147483648.0 || d > 2147483647.0) RaiseError(errOverflow);
    return int32_t(d);
}

// Besides the two words, a number is accepted and reduced to kTrue or kFalse, so 1 and -1 load
// alike. Empty text raises a type mismatch.
int16_t ScrToBool(const QString& text) {
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return kTrue;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return kFalse;
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok || !std::isfinite(d)) RaiseError(errTypeMismatch);
    return d != 0 ? kTrue : kFalse;
}

QString CtrlIdsLine(const QString& strName, int16_t iControlID) {
    // The number starts in a fixed column after 33 characters of name and padding. A longer name
    // gets one blank, without which name and number would run together.
    const QString name = strName.size() >= 33 ? strName + QLatin1Char(' ') : strName.leftJustified(33, QLatin1Char(' '));
    return QStringLiteral("#define ") + name + QString::number(iControlID);
}

// Starts the record at position 0 and returns 11: one type byte and five two-byte integers. It
// also writes the control's #define line, so it should run once per control in a build.
int16_t AppendRecordHead(QByteArray& byRecord, uint8_t frmType, int16_t iControlIndex, TextStream& tsCTRLIDS_H) {
    const ControlSlot& c = Slot(iControlIndex);
    int16_t pos = AppendByte(byRecord, frmType, 0);
    tsCTRLIDS_H.WriteLine(CtrlIdsLine(c.strName, c.iControlID));
    pos = AppendInteger(byRecord, c.iControlID, pos);
    pos = AppendInteger(byRecord, c.iLeft, pos);
    pos = AppendInteger(byRecord, c.iTop, pos);
    pos = AppendInteger(byRecord, c.iWidth, pos);
    pos = AppendInteger(byRecord, c.iHeight, pos);
    return pos;
}

// Bold with underline gives 2 + 4 = 6. Italic comes first in the parameters, and a swapped pair of
// bools would still compile.
uint8_t FontAttribFlags(bool italic, bool bold, bool underline) {
    return uint8_t((italic ? 1 : 0) + (bold ? 2 : 0) + (underline ? 4 : 0));
}

int16_t AppendFontFields(QByteArray& byRecord, int16_t pos, const QString& strFontName, int16_t iFontSize,
                         bool italic, bool bold, bool underline) {
    const uint8_t flags = FontAttribFlags(italic, bold, underline);
    QString file;
    // Style is part of the lookup, since a bold face can be a different file. The record stores
    // the file's index, not its name, then size and flags, five bytes in all.
    GetFontFileName(strFontName, file, flags);
    pos = AppendInteger(byRecord, GetFontIndex(file), pos);
    pos = AppendInteger(byRecord, iFontSize, pos);
    return AppendByte(byRecord, flags, pos);
}

QString CallbackDeclarationLine(const QString& strCallback) {
    return QStringLiteral("void ") + strCallback + QStringLiteral("(char* strFormName, int iControlID, void* pData);");
}

QString CallbackTableLine(const QString& strCallback) { return QStringLiteral("    ") + strCallback + QLatin1Char(','); }

// Writes the callback's number and hotspot ID, four bytes. An empty name writes two zeros and uses
// up no number. Otherwise a counter at 5 puts 5 in the record and moves to 6, and exactly one
// table line is written, so numbers and table lines advance together.
int16_t AppendCallbackPair(QByteArray& byRecord, int16_t pos, const QString& strCallback, int16_t iHotSpotID,
                           TextStream& tsCB_FNS_H, TextStream& tsCB_FNS_C) {
    if (strCallback.isEmpty()) {
        pos = AppendInteger(byRecord, 0, pos);
        return AppendInteger(byRecord, 0, pos);
    }
    DesignerState& s = g();
    pos = AppendInteger(byRecord, s.giCallbackCounter, pos);
    s.giCallbackCounter = CInt16(static_cast<long long>(s.giCallbackCounter) + 1);
    pos = AppendInteger(byRecord, iHotSpotID, pos);
    tsCB_FNS_H.WriteLine(CallbackDeclarationLine(strCallback));
    tsCB_FNS_C.WriteLine(CallbackTableLine(strCallback));
    return pos;
}

int16_t AppendCaptionField(QByteArray& byRecord, int16_t pos, const QString& caption, int16_t width) {
    // In UTF-8 mode the field width is counted in bytes, not characters, so accented letters use
    // up more than one place.
    if (GenerateUTF8Text()) return AppendBytes(byRecord, StringToUTF8Bytes(caption), pos, width, "Caption");
    return AppendString(byRecord, caption, pos, width, "Caption");
}

int16_t AppendMediaFileField(QByteArray& byRecord, int16_t pos, const QString& storedName,
                             const QString& strApplFolderName, const QString& kind, const char* field) {
    const QString bare = platform::baseName(storedName);
    // No file name means an empty field of the same width, so later fields keep their offsets, and
    // nothing is copied.
    if (bare.isEmpty()) return AppendString(byRecord, QString(), pos, 33);
    pos = AppendString(byRecord, bare, pos, 33, field);
    CopyMediaFile(storedName, strApplFolderName, kind);
    return pos;
}

QString ApplicationFolder() {
    QString folder = CurrentApplFolder();
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return folder;
}

// Turns a stored name into a path, trying it as given and then by bare name: with folder /app,
// "pics\logo.bmp" is sought as /app/pics/logo.bmp and then /app/logo.bmp. When neither is found
// the first path is returned, so a result that is not empty does not prove that the file exists.
QString ResolveMediaPath(const QString& storedName, const QString& applFolder) {
    QString p = storedName;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString folder = applFolder;
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Names are never taken from the process's current folder.
    if (folder.isEmpty() && !QDir::isAbsolutePath(p)) return QString();
    const QDir base(folder);
    const QString first = QDir::isAbsolutePath(p) ? p : base.absoluteFilePath(p);
    QString found = FindIgnoringCase(first);
    if (!found.isEmpty()) return found;
    // A folder that does not exist here (another machine's drive): the file
    // of the same name in the application folder.
    found = FindIgnoringCase(base.absoluteFilePath(platform::baseName(p)));
    return found.isEmpty() ? first : found;
}

// Files are told apart by bare name alone: once x.avi is copied, another x.avi from a different
// folder is passed over in the same run. A listed file that has vanished from the folder is copied
// again.
void CopyMediaFile(const QString& storedName, const QString& strApplFolderName, const QString& kind) {
    const QString bare = platform::baseName(storedName);
    if (bare.isEmpty()) return;
    Dictionary& media = g().gdicMediaFiles;
    QString dest = strApplFolderName;
    if (dest.isEmpty()) dest = CurrentApplFolder();
    if (dest.isEmpty()) return;  // no application folder to copy into
    // The media dictionary starts empty with every generation: a name it
    // holds whose file is in the application folder was copied earlier in
    // this run.
    if (media.Exists(bare) && StatusOfFile(dest + QLatin1Char('/') + bare).exists) return;
    if (bare != QLatin1String(".") && bare != QLatin1String("..")) {
        QString source = ResolveMediaPath(storedName, strApplFolderName);
        CopyFile(dest, source);
    }
    // A repeated copy finds the name listed already and keeps the kind entered first.
    if (!media.Exists(bare)) media.Add(bare, kind);
}

// The key joins control and ID, so different controls do not share an entry, and registering twice
// is harmless.
void RegisterHotSpotKey(int16_t iControlIndex, int16_t iHotSpotID) {
    const QString key = HotSpotKey(iControlIndex, QString::number(iHotSpotID));
    Dictionary& d = g().gdicHotSpotIDs;
    if (!d.Exists(key)) d.Add(key, QString::number(iHotSpotID));
}

void RemoveHotSpotKey(int16_t iControlIndex, int16_t iHotSpotID) {
    const QString key = HotSpotKey(iControlIndex, QString::number(iHotSpotID));
    Dictionary& d = g().gdicHotSpotIDs;
    if (d.Exists(key)) d.Remove(key);
}

int16_t ReplaceHotSpotID(int16_t iControlIndex, int16_t iOldHotSpotID) {
    // The old key goes first, so it is no longer in the dictionary when the new ID is chosen.
    RemoveHotSpotKey(iControlIndex, iOldHotSpotID);
    return GetNewHotSpotID(iControlIndex);
}

// Caches decoded pictures by path for the life of the process. A cached one is used only while
// device, inode, size and modification time still match, so an edited file is read again. QImage
// shares its data, which makes returning copies cheap.
QImage LoadPictureFile(const QString& path) {
    struct Entry {
        struct stat st {};
        QImage picture;
    };
    static QHash<QString, Entry> cache;
    if (path.isEmpty()) return QImage();
    const FileStatus status = StatusOfFile(path);
    // Without a regular file's status there is nothing to compare later, so the result is not
    // cached.
    if (!status.isFile()) return QImage(path);
    const struct stat& st = status.st;
    auto same = [&](const struct stat& a) {
        return a.st_dev == st.st_dev && a.st_ino == st.st_ino && a.st_size == st.st_size &&
               a.st_mtim.tv_sec == st.st_mtim.tv_sec && a.st_mtim.tv_nsec == st.st_mtim.tv_nsec;
    };
    auto it = cache.constFind(path);
    if (it != cache.constEnd() && same(it->st)) return it->picture;
    QImage picture(path);
    if (picture.isNull()) {
        // A failed read drops the old entry and is not stored, so the next call tries again.
        cache.remove(path);
        return picture;
    }
    if (cache.size() >= 256) cache.clear();  // a bound on what is kept
    cache.insert(path, Entry{st, picture});
    return picture;
}

void LoadButtonImages(const QString& strImageFile, CanvasElement* el, bool bPressed) {
    const QString path = ResolveMediaPath(strImageFile, ApplicationFolder());
    const QImage img = LoadPictureFile(path);
    // On failure the user is told and the element keeps its former picture and size.
    if (img.isNull() || (img.width() == 0 && img.height() == 0)) {
        // A file that is there but no picture is not called missing.
        const bool there = !path.isEmpty() && StatusOfFile(path).isFile();
        platform::MsgBox(QStringLiteral("Image file [") + strImageFile +
                             (there ? QStringLiteral("] is not a readable picture!") : QStringLiteral("] is missing!")),
                         platform::vbExclamation, kProgramTitle);
        return;
    }
    // The pressed state stores its path alone, while the normal one stores the picture too. Both
    // resize the element, so the image loaded last decides its size.
    if (!bPressed) {
        el->picture = img;
        el->pictureFile = path;
    } else {
        el->pressedPictureFile = path;
    }
    el->width = img.width();
    el->height = img.height();
}

void DrawAlignedText(CanvasElement* el, const QString& caption, const QString& code) {
    el->caption = caption;
    el->captionAlign = code.toUpper();
}

// With a two-part head such as "A|3", TagField finds the caption at 2, the two file names at 3 and
// 4 and the slot at 5.
QString ButtonFaceTag(const QString& head, const QString& caption, const QString& image, const QString& pressed,
                      int slot) {
    return head + QLatin1Char('|') + caption + QLatin1Char('|') + GetFileName(image) + QLatin1Char('|') +
           GetFileName(pressed) + QLatin1Char('|') + QString::number(slot);
}

// Gives the vertical letter, then the horizontal one: 4 + 32 gives "UL", and no alignment bits
// give "MC". If several bits of one direction are set, the lowest wins.
QString CaptionAlignCode(int16_t options) {
    const auto o = static_cast<uint16_t>(options);
    QChar h = QLatin1Char('C');
    if (o & 4) h = QLatin1Char('L');
    else if (o & 8) h = QLatin1Char('C');
    else if (o & 16) h = QLatin1Char('R');
    QChar v = QLatin1Char('M');
    if (o & 32) v = QLatin1Char('U');
    else if (o & 64) v = QLatin1Char('M');
    else if (o & 128) v = QLatin1Char('D');
    return QString(v) + h;
}

// Keeps one bit per direction by the same precedence as CaptionAlignCode. The top bit is inverted
// and means no visual effect: visible, border, no effect and flags 36 give 0x8027, stored as
// -32729.
int16_t ButtonOptionWord(int32_t alignFlags, bool visible, bool borderVisible, bool visualEffect) {
    int32_t w = 0;
    if (visible) w += 1;
    if (borderVisible) w += 2;
    if (!visualEffect) w += 0x8000;
    if (alignFlags & 512) w += 0x200;
    if (alignFlags & 4) w += 4;
    else if (alignFlags & 8) w += 8;
    else if (alignFlags & 16) w += 16;
    if (alignFlags & 32) w += 32;
    else if (alignFlags & 64) w += 64;
    else if (alignFlags & 128) w += 128;
    return static_cast<int16_t>(static_cast<uint16_t>(w));
}

} // namespace pw
