#include "designer/files/modDecompile.h"
#include "designer/files/FileLayerUtil.h"

#include "designer/core/DesignerTables.h"
#include "designer/shared/ErrorReport.h"
#include "designer/shared/HuntERR31.h"
#include "designer/core/RecordBuilders.h"
#include "designer/core/modSettings.h"
#include "designer/files/MessageWindow.h"
#include "designer/files/modFrmReaders.h"
#include "designer/files/modKeypadDecompile.h"
#include "platform/FileDialogService.h"
#include "platform/MessageService.h"
#include "platform/WinCodec.h"
#include "platform/WinPath.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace pw {

namespace {

const QString kCRLF = QStringLiteral("\r\n");

QString Num(long long v) { return QString::number(v); }

// Leading and trailing blanks (spaces only) removed.
QString TrimSpaces(const QString& s) {
    int b = 0, e = int(s.size());
    while (b < e && s[b] == QLatin1Char(' ')) ++b;
    while (e > b && s[e - 1] == QLatin1Char(' ')) --e;
    return s.mid(b, e - b);
}

// True when the bytes form UTF-8 as the record builders write it: single
// bytes, and two- and three-byte sequences with their continuation bytes.
bool IsUtf8Sequence(const QByteArray& bytes) {
    const int n = int(bytes.size());
    for (int i = 0; i < n;) {
        const auto b = static_cast<uint8_t>(bytes[i]);
        int follow;
        if (b < 0x80) follow = 0;
        else if ((b & 0xE0) == 0xC0) follow = 1;
        else if ((b & 0xF0) == 0xE0) follow = 2;
        else return false;
        if (i + follow >= n && follow > 0) return false;
        for (int k = 1; k <= follow; ++k)
            if ((static_cast<uint8_t>(bytes[i + k]) & 0xC0) != 0x80) return false;
        i += 1 + follow;
    }
    return true;
}

// A text that cannot stand in one field of a source line.
bool BreaksSourceLine(const QString& text) {
    for (QChar c : text)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(28)) return true;
    return false;
}

// The trailer that ends every compiled form.
const QByteArray& TrailerSignature() {
    static const QByteArray t = QByteArray::fromHex("FFFFFFFFBEDE760200000000");
    return t;
}

// Behind the records: the font block and the callback block (entries that
// begin with a ControlID), then the trailer, whose first word reads -1.
void CheckFormTail(FrmInput& in) {
    const QString bad = QStringLiteral(
        "The control records are not followed by the font and callback blocks and the trailer "
        "FF FF FF FF BE DE 76 02 00 00 00 00.");
    for (;;) {
        if (in.Remaining() < 2) RaiseCorruptForm(bad);
        const int16_t id = in.TakeInt16(QStringLiteral("the trailer"));
        if (id == -1) {
            if (in.Remaining() != 10 || in.Take(10, QStringLiteral("the trailer")) != TrailerSignature().mid(2))
                RaiseCorruptForm(bad);
            return;
        }
        if (in.Remaining() < 2) RaiseCorruptForm(bad);
        const uint8_t kind = in.TakeByte(QStringLiteral("the font block"));
        if (kind == 2) in.TakeByte(QStringLiteral("the callback block"));   // event number
        else if (kind != 1) RaiseCorruptForm(bad);
        if (in.Remaining() < 1) RaiseCorruptForm(bad);
        const int n = in.TakeByte(QStringLiteral("the font block"));
        if (in.Remaining() < n) RaiseCorruptForm(bad);
        in.Take(n, QStringLiteral("the font block"));
    }
}

// Reads a chosen compiled form whole; only regular files of a sane size.
QByteArray ReadFrmFile(const QString& path) {
    QFileInfo fi(path);
    if (!fi.exists()) RaiseError(errFileNotFound, QStringLiteral("The file does not exist."));
    if (!fi.isFile()) RaiseCorruptForm(QStringLiteral("It is not a regular file."));
    if (fi.size() > kMaxFrmFileSize)
        RaiseCorruptForm(QStringLiteral("The file is larger than any compiled form (%1 bytes).").arg(fi.size()));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        RaiseError(errPathFileAccess, QStringLiteral("The file cannot be opened: ") + f.errorString());
    QByteArray bytes = f.read(kMaxFrmFileSize + 1);
    if (bytes.size() > kMaxFrmFileSize)
        RaiseCorruptForm(QStringLiteral("The file is larger than any compiled form."));
    return bytes;
}

// Writes lines whole (CR LF, the designer's code page) or not at all.
void WriteLinesWhole(const QString& path, const QStringList& lines) {
    QString text;
    for (const QString& l : lines) text += l + kCRLF;
    files::WriteTextFileWhole(path, text);
}

// The text of the last error, for a message.
QString Describe(const VbError& e) {
    return e.err().description.isEmpty() ? RuntimeErrorText(e.err().number) : e.err().description;
}

struct FormResult {
    QString scrPath;
    QString formName;   // the .SCR name without folder
    DecompiledForm form;
};

} // namespace

// ---------------------------------------------------------------------------
// Reading compiled bytes.

QByteArray FrmInput::Take(int n, const QString& what) {
    if (n < 0 || n > Remaining())
        RaiseError(errInputPastEnd, QStringLiteral("The file ends inside ") + what + QLatin1Char('.'));
    QByteArray out = data_.mid(pos_, n);
    pos_ += n;
    return out;
}

QByteArray FrmInput::Peek(int n, const QString& what) const {
    if (n < 0 || n > Remaining())
        RaiseError(errInputPastEnd, QStringLiteral("The file ends inside ") + what + QLatin1Char('.'));
    return data_.mid(pos_, n);
}

uint8_t FrmInput::TakeByte(const QString& what) { return static_cast<uint8_t>(Take(1, what)[0]); }

int16_t FrmInput::TakeInt16(const QString& what) {
    const QByteArray b = Take(2, what);
    return int16_t(uint16_t(uint8_t(b[0])) | uint16_t(uint8_t(b[1])) << 8);
}

void FrmRecord::Check(int off, int width) const {
    // Offsets count the type byte as 0; the body starts at offset 1.
    if (off < 1 || width < 0 || off - 1 + width > body_.size())
        RaiseError(errSubscript, QStringLiteral("Field outside ") + what_);
}

uint8_t FrmRecord::Byte(int off) const {
    Check(off, 1);
    return static_cast<uint8_t>(body_[off - 1]);
}

int16_t FrmRecord::Int16(int off) const {
    Check(off, 2);
    return int16_t(uint16_t(Byte(off)) | uint16_t(Byte(off + 1)) << 8);
}

int32_t FrmRecord::Int32(int off) const {
    Check(off, 4);
    uint32_t v = 0;
    for (int k = 3; k >= 0; --k) v = (v << 8) | Byte(off + k);
    return int32_t(v);
}

QByteArray FrmRecord::Bytes(int off, int width) const {
    Check(off, width);
    return body_.mid(off - 1, width);
}

QString FrmRecord::FullText(int off, int width, const QString& field) const {
    const QString text = ByteArrayToString(Bytes(off, width));
    if (BreaksSourceLine(text))
        RaiseCorruptForm(QStringLiteral("The %1 of %2 holds a line end or a field separator.").arg(field, what_));
    return text;
}

QString FrmRecord::Text(int off, int width, const QString& field) const {
    if (!Bytes(off, width).contains('\0'))
        RaiseCorruptForm(QStringLiteral("The %1 of %2 has no terminating NUL.").arg(field, what_));
    return FullText(off, width, field);
}

QString FrmRecord::Caption(int off, int width, const QString& field) const {
    const QString text = Text(off, width, field);
    QByteArray raw = Bytes(off, width);
    raw.truncate(raw.indexOf('\0'));
    if (!IsUtf8Sequence(raw)) return text;   // written one byte per character
    const QString decoded = UTF8BytesToString(raw);
    if (BreaksSourceLine(decoded))
        RaiseCorruptForm(QStringLiteral("The %1 of %2 holds a line end or a field separator.").arg(field, what_));
    return decoded;
}

QString DecodeUtf8Text(const QString& codePageText) {
    const QByteArray raw = platform::toWindows1252(codePageText);
    return IsUtf8Sequence(raw) ? UTF8BytesToString(raw) : codePageText;
}

void DecompileLog(const QString& strText, bool bBold, int32_t lColour) {
    WriteLog(strText, bBold ? kTrue : kFalse, -1, lColour);
}

void RaiseCorruptForm(const QString& description) { RaiseError(errBadRecordLength, description); }

// ---------------------------------------------------------------------------
// State and small procedures.

DecompileState& decompileState() {
    static DecompileState s;
    return s;
}

void ResetDecompileFormState() {
    DecompileState& s = decompileState();
    s.controlNumber = 1;
    s.nLabel = s.nButton = s.nImage = s.nLine = s.nBox = s.nCheckBox = s.nListBox = s.nAnimate = s.nMarquee =
        s.nTextBox = s.nRadioButton = s.nVideo = s.nEditField = s.nFnKeyBtn = s.nGroupBox = 1;
    s.callbackCounter = 1;
    s.giFRM_MaxX = s.giFRM_MaxY = 0;
    s.sourceLines.clear();
    s.mhsFiles.clear();
    s.recordNumber = 0;
}

void AddListItem(const QString& strFileName) { decompileState().chosenFiles.append(strFileName); }

bool bValidFRMFileName(const QString& strFileName) {
    if (strFileName.isEmpty()) return false;
    if (strFileName.right(4).compare(QStringLiteral(".FRM"), Qt::CaseInsensitive) == 0) return true;
    platform::MsgBox(QStringLiteral("Filename [") + strFileName + QStringLiteral("] is invalid!"),
                     platform::vbExclamation, kProgramTitle);
    return false;
}

QString NullTermBytesToString(const QByteArray& bytes) {
    const int nul = int(bytes.indexOf('\0'));
    if (nul >= 0) return platform::fromWindows1252(bytes.left(nul));
    return platform::fromWindows1252(bytes.left(std::max<qsizetype>(0, bytes.size() - 1)));
}

void SetMaxXY(int32_t iLeft, int32_t iTop, int32_t iWidth, int32_t iHeight) {
    DecompileState& s = decompileState();
    s.giFRM_MaxX = std::max(s.giFRM_MaxX, iLeft + iWidth);
    s.giFRM_MaxY = std::max(s.giFRM_MaxY, iTop + iHeight);
}

void SetSCRTermType(QStringList& scrLines, const QString& strTermType) {
    const QString first = QStringLiteral("TermType=") + strTermType;
    if (scrLines.isEmpty()) scrLines << first;
    else scrLines[0] = first;
}

QString ChooseTermTypeForExtent(int32_t maxX, int32_t maxY) {
    // Screens of the terminal type table, smallest first (of two models with
    // the same screen the one that forms of that size are made for).
    struct Screen { int32_t w, h; const char* model; };
    static const Screen kScreens[] = {
        {320, 234, "JQ440"}, {320, 240, "JQ420"}, {480, 272, "JQ610"}, {800, 480, "JQ620"}};
    for (const Screen& s : kScreens)
        if (maxX <= s.w && maxY <= s.h) return QString::fromLatin1(s.model);
    return QStringLiteral("JQ620");
}

// ---------------------------------------------------------------------------
// Font table.

void ReadDecompileFontTable(const QString& path) {
    DecompileState& s = decompileState();
    s.fontCount = 0;
    s.fontTable.fill(QString());
    s.faceCacheBuilt = false;
    s.faceByFontFile.clear();
    QFileInfo fi(path);
    if (!fi.isFile()) RaiseError(errFileNotFound, QStringLiteral("The font table ") + path + QStringLiteral(" does not exist."));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        RaiseError(errPathFileAccess, QStringLiteral("The font table ") + path + QStringLiteral(" cannot be opened."));
    const QByteArray head = f.read(2);
    if (head.size() < 2) RaiseError(errInputPastEnd, QStringLiteral("The font table ") + path + QStringLiteral(" is empty."));
    const int16_t count = int16_t(uint16_t(uint8_t(head[0])) | uint16_t(uint8_t(head[1])) << 8);
    if (count < 0 || count > kDecompileFontSlots)
        RaiseError(errSubscript, QStringLiteral("The font table lists %1 fonts; it can hold 0 to %2.")
                                     .arg(count).arg(kDecompileFontSlots));
    for (int i = 0; i < count; ++i) {
        const QByteArray entry = f.read(33);
        if (entry.size() < 33)
            RaiseError(errInputPastEnd, QStringLiteral("The font table ends inside font entry %1.").arg(i));
        // The whole 33-byte entry: a name that fills it keeps its last character.
        s.fontTable[size_t(i)] = TrimSpaces(ByteArrayToString(entry));
        DecompileLog(QStringLiteral("Font record [") + Num(i) + QStringLiteral("]=") + s.fontTable[size_t(i)]);
    }
    s.fontCount = count;
}

// ---------------------------------------------------------------------------
// One form.

DecompiledForm DecompileFormBytes(const QByteArray& frm, const QString& formBaseName, const QString& outputFolder) {
    DecompileState& s = decompileState();
    ResetDecompileFormState();
    s.formBaseName = formBaseName;
    s.outputFolder = outputFolder;
    if (frm.size() > kMaxFrmFileSize)
        RaiseCorruptForm(QStringLiteral("The file is larger than any compiled form."));
    if (frm.size() < 35 + 12)
        RaiseCorruptForm(QStringLiteral("The file is too short to be a compiled form (%1 bytes).").arg(frm.size()));
    FrmInput in(frm);
    const uint8_t bgType = in.TakeByte(QStringLiteral("the header"));
    const QString bgName = platform::fromWindows1252(in.Take(32, QStringLiteral("the header")));
    for (QChar c : bgName)
        if (c.unicode() < 0x20)
            RaiseCorruptForm(QStringLiteral("The background name in the header holds control characters."));
    const int16_t count = in.TakeInt16(QStringLiteral("the header"));
    if (count < 0 || count > kMaxFrmControls)
        RaiseCorruptForm(QStringLiteral("The control count %1 is outside 0 to %2.").arg(count).arg(kMaxFrmControls));

    s.sourceLines << QStringLiteral("TermType=JQ430") << QStringLiteral("BackgroundType=") + Num(bgType)
                  << QStringLiteral("BackgroundValue=") + TrimSpaces(bgName)
                  << QStringLiteral("NumControls=") + Num(count);
    for (int k = 1; k <= count; ++k) {
        s.recordNumber = k;
        const uint8_t type = in.TakeByte(QStringLiteral("the type byte of control record %1").arg(k));
        ProcessControlRecord(in, type);
        s.controlNumber = int16_t(s.controlNumber + 1);
    }
    CheckFormTail(in);

    DecompiledForm out;
    out.maxX = s.giFRM_MaxX;
    out.maxY = s.giFRM_MaxY;
    out.termType = ChooseTermTypeForExtent(out.maxX, out.maxY);
    SetSCRTermType(s.sourceLines, out.termType);
    out.scrLines = s.sourceLines;
    out.mhsFiles = s.mhsFiles;
    return out;
}

// ---------------------------------------------------------------------------
// The command.

void mnuAppDecompile_Click() {
    DecompileState& s = decompileState();
    try {
        // File choice.
        platform::FileDialogRequest req;
        req.fileName = QString();
        req.filter = QStringLiteral("Form Files (*.FRM)|*.FRM");
        req.defaultExt = QStringLiteral(".FRM");
        req.title = QStringLiteral("Please select form file(s)");
        req.allowMultiSelect = true;
        req.maxFileSize = 10240;
        const QStringList parts = platform::fileDialogService().showOpen(req).split(QChar(0), Qt::SkipEmptyParts);
        s.chosenFiles.clear();
        if (parts.isEmpty()) {
            platform::MsgBox(QStringLiteral("No filenames specified!") + kCRLF, platform::vbExclamation, kProgramTitle);
            return;
        }
        QString outputFolder;
        QStringList candidates;
        if (parts.size() == 1) {
            if (!bValidFRMFileName(parts[0])) return;
            outputFolder = platform::folderOf(parts[0]);
            candidates << parts[0];
        } else {
            outputFolder = parts[0];
            const bool backslash = outputFolder.contains(QLatin1Char('\\'));
            const QChar sep = backslash ? QLatin1Char('\\') : QLatin1Char('/');
            for (int i = 1; i < parts.size(); ++i)
                candidates << (outputFolder.endsWith(sep) ? outputFolder + parts[i] : outputFolder + sep + parts[i]);
            std::stable_sort(candidates.begin(), candidates.end(), [](const QString& a, const QString& b) {
                return a.compare(b, Qt::CaseInsensitive) < 0;
            });
        }
        for (const QString& c : candidates)
            if (bValidFRMFileName(c)) AddListItem(c);
        if (outputFolder.isEmpty()) outputFolder = QStringLiteral(".");

        QCoreApplication::processEvents();
        // Restart the log: emptied and reopened (when the designer keeps one).
        if (!g().gstrLogFile.isEmpty()) ReopenLogFile();

        // Font table of the chosen folder.
        QString tbl = platform::findCaseInsensitive(outputFolder, QStringLiteral("GUIFONTS.TBL"));
        if (tbl.isEmpty()) tbl = outputFolder + QStringLiteral("/GUIFONTS.TBL");
        ReadDecompileFontTable(tbl);

        messageWindow().SetCaption(kProgramTitle + QStringLiteral(" - FORM DECOMPILATION"));

        std::vector<FormResult> results;
        QSet<QString> scrPaths;
        for (int i = 0; i < s.chosenFiles.size(); ++i) {
            const QString path = s.chosenFiles[i];
            FormResult r;
            r.scrPath = path.left(path.size() - 4) + QStringLiteral(".SCR");
            r.formName = platform::baseName(r.scrPath);
            const QString base = platform::baseName(path).chopped(4);
            DecompileLog(QStringLiteral("Processing filename: [") + path + QStringLiteral("]"), true, kLogBlack);
            messageWindow().ShowMessage(QStringLiteral("Processing filename: [") + r.formName + QStringLiteral("]"));
            try {
                if (scrPaths.contains(r.scrPath))
                    RaiseError(errFileExists, QStringLiteral("Its source ") + r.scrPath +
                                                  QStringLiteral(" is already rebuilt from another chosen form."));
                r.form = DecompileFormBytes(ReadFrmFile(path), base, outputFolder);
            } catch (const VbError& e) {
                DecompileLog(QStringLiteral("ERROR: ") + path + QStringLiteral(": ") + Describe(e), true, kLogRed);
                platform::MsgBox(QStringLiteral("Form file [") + path + QStringLiteral("] could not be decompiled:") +
                                     kCRLF + Describe(e) + kCRLF + QStringLiteral("Nothing was written for it."),
                                 platform::vbExclamation, kProgramTitle);
                continue;
            }
            DecompileLog(QStringLiteral("Setting termtype for Form ") + r.formName + QStringLiteral(" to: ") +
                                r.form.termType,
                            true, kLogBlack);
            scrPaths.insert(r.scrPath);
            results.push_back(std::move(r));
        }
        messageWindow().Unload();
        if (results.empty()) return;

        // Project file.
        QStringList app{QStringLiteral(";"),
                        QStringLiteral("; Application project file generated by Panelwright tool. Do NOT edit by hand!"),
                        QStringLiteral(";"),
                        QStringLiteral("TermType=JQ430"),
                        QStringLiteral("maxWidth=480"),
                        QStringLiteral("maxHeight=272"),
                        QStringLiteral("NumForms=") + Num(qsizetype(results.size())),
                        QStringLiteral("; Format: Form#=FormName;LockFlag;TermType")};
        for (size_t i = 0; i < results.size(); ++i)
            app << QStringLiteral("Form") + Num(qsizetype(i + 1)) + QStringLiteral("=") + results[i].formName +
                       QStringLiteral(";1;JQ430");

        // Everything to write, the project file last.
        std::vector<std::pair<QString, QStringList>> files;
        for (const FormResult& r : results) {
            for (const MhsFileOut& m : r.form.mhsFiles)
                files.emplace_back(outputFolder + QLatin1Char('/') + m.fileName, m.lines);
            files.emplace_back(r.scrPath, r.form.scrLines);
        }
        files.emplace_back(outputFolder + QLatin1Char('/') + QStringLiteral("FORMDECK.APP"), app);

        QStringList existing;
        for (const auto& f : files)
            if (QFileInfo::exists(f.first)) existing << f.first;
        if (!existing.isEmpty()) {
            QStringList shown = existing.mid(0, 10);
            if (existing.size() > 10) shown << QStringLiteral("... and %1 more").arg(existing.size() - 10);
            const int answer = platform::MsgBox(
                QStringLiteral("The following files already exist:") + kCRLF + shown.join(kCRLF) + kCRLF + kCRLF +
                    QStringLiteral("Do you want to replace them?"),
                platform::vbYesNo | platform::vbExclamation, kProgramTitle);
            if (answer != platform::vbYes) {
                DecompileLog(QStringLiteral("Decompilation cancelled: the existing files were kept."), true, kLogBlack);
                return;
            }
        }
        for (const auto& f : files) WriteLinesWhole(f.first, f.second);

        platform::MsgBox(QStringLiteral("Application file FORMDECK.APP successfully created in:") + kCRLF + outputFolder,
                         platform::vbInformation, kProgramTitle);
    } catch (const VbError& e) {
        messageWindow().Unload();
        DecompileLog(QStringLiteral("Error in mnuAppDecompile_Click: ") + Describe(e), true, kLogRed);
        platform::MsgBox(QStringLiteral("Error in mnuAppDecompile_Click") + kCRLF + Describe(e), platform::vbOKOnly, QString());
    } catch (const std::exception& e) {
        messageWindow().Unload();
        platform::MsgBox(QStringLiteral("Error in mnuAppDecompile_Click") + kCRLF + QString::fromLocal8Bit(e.what()),
                         platform::vbOKOnly, QString());
    }
}

} // namespace pw
