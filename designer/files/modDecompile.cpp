#include "designer/files/modDecompile.h"
#include "designer/files/FileLayerUtil.h"

#include "designer/core/AppFiles.h"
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

// Leading and trailing blanks (spaces only) removed.
QString TrimSpaces(const QString& s) {
    int b = 0, e = int(s.size());
    while (b < e && s[b] == QLatin1Char(' ')) ++b;
    while (e > b && s[e - 1] == QLatin1Char(' ')) --e;
    return s.mid(b, e - b);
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
    for (const QString& l : lines) text += l + files::kCRLF;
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

void AddListItem(const QString& strFileName) { decompileState().chosenFiles.append(strFileName); }

bool bValidFRMFileName(const QString& strFileName) {
    if (strFileName.isEmpty()) return false;
    if (strFileName.right(4).compare(QStringLiteral(".FRM"), Qt::CaseInsensitive) == 0) return true;
    platform::MsgBox(QStringLiteral("Filename [") + strFileName + QStringLiteral("] is invalid!"),
                     platform::vbExclamation, kProgramTitle);
    return false;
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
// Dispatch by FRM type byte.

void ProcessControlRecord(FrmInput& in, uint8_t typeByte) {
    switch (typeByte) {
    case 0: ProcessKeyPadRecord(in); break;
    case 1: ProcessLabelRecord(in); break;
    case 2: ProcessButtonRecord(in); break;
    case 3: ProcessImageRecord(in); break;
    case 4: ProcessLineRecord(in); break;
    case 5: ProcessBoxRecord(in); break;
    case 6: ProcessCheckBoxRecord(in); break;
    case 7: ProcessListBoxRecord(in); break;
    case 8: ProcessAnimateRecord(in); break;
    case 9: ProcessMarqueeRecord(in); break;
    case 10: ProcessTextBoxRecord(in); break;
    case 13: ProcessGroupBoxRecord(in); break;
    case 14: ProcessRadioButtonRecord(in); break;
    case 17: ProcessVideoRecord(in); break;
    case 18: ProcessEditFieldRecord(in); break;
    case 19: ProcessFnKeyBtnRecord(in); break;
    case 20: ProcessHardKeyPadRecord(in); break;
    default:
        DecompileLog(QStringLiteral("Unknown control type: ") + files::Num(typeByte), true, kLogRed);
        RaiseCorruptForm(QStringLiteral("Control record %1 has the unknown type byte %2.")
                             .arg(decompileState().recordNumber)
                             .arg(typeByte));
    }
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
        DecompileLog(QStringLiteral("Font record [") + files::Num(i) + QStringLiteral("]=") + s.fontTable[size_t(i)]);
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

    s.sourceLines << QStringLiteral("TermType=JQ430") << QStringLiteral("BackgroundType=") + files::Num(bgType)
                  << QStringLiteral("BackgroundValue=") + TrimSpaces(bgName)
                  << QStringLiteral("NumControls=") + files::Num(count);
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
        req.initialDir = FileDialogFolder();
        req.allowMultiSelect = true;
        req.maxFileSize = 10240;
        const QStringList parts = platform::fileDialogService().showOpen(req).split(QChar(0), Qt::SkipEmptyParts);
        s.chosenFiles.clear();
        if (parts.isEmpty()) {
            platform::MsgBox(QStringLiteral("No filenames specified!") + files::kCRLF, platform::vbExclamation,
                             kProgramTitle);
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
                                     files::kCRLF + Describe(e) + files::kCRLF +
                                     QStringLiteral("Nothing was written for it."),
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
                        QStringLiteral(
                            "; Application project file generated by Panelwright tool. Do NOT edit by hand!"),
                        QStringLiteral(";"),
                        QStringLiteral("TermType=JQ430"),
                        QStringLiteral("maxWidth=480"),
                        QStringLiteral("maxHeight=272"),
                        QStringLiteral("NumForms=") + files::Num(qsizetype(results.size())),
                        QStringLiteral("; Format: Form#=FormName;LockFlag;TermType")};
        for (size_t i = 0; i < results.size(); ++i)
            app << QStringLiteral("Form") + files::Num(qsizetype(i + 1)) + QStringLiteral("=") + results[i].formName +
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
            const int answer = platform::MsgBox(QStringLiteral("The following files already exist:") + files::kCRLF +
                                                    shown.join(files::kCRLF) + files::kCRLF + files::kCRLF +
                                                    QStringLiteral("Do you want to replace them?"),
                                                platform::vbYesNo | platform::vbExclamation, kProgramTitle);
            if (answer != platform::vbYes) {
                DecompileLog(QStringLiteral("Decompilation cancelled: the existing files were kept."), true, kLogBlack);
                return;
            }
        }
        for (const auto& f : files) WriteLinesWhole(f.first, f.second);

        platform::MsgBox(QStringLiteral("Application file FORMDECK.APP successfully created in:") + files::kCRLF +
                             outputFolder,
                         platform::vbInformation, kProgramTitle);
    } catch (const VbError& e) {
        messageWindow().Unload();
        DecompileLog(QStringLiteral("Error in mnuAppDecompile_Click: ") + Describe(e), true, kLogRed);
        platform::MsgBox(QStringLiteral("Error in mnuAppDecompile_Click") + files::kCRLF + Describe(e),
                         platform::vbOKOnly, QString());
    } catch (const std::exception& e) {
        messageWindow().Unload();
        platform::MsgBox(QStringLiteral("Error in mnuAppDecompile_Click") + files::kCRLF +
                             QString::fromLocal8Bit(e.what()),
                         platform::vbOKOnly, QString());
    }
}

} // namespace pw
