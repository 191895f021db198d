#include "designer/files/modGenerate.h"

#include "designer/controls/ControlQueries.h"
#include "designer/core/DesignerTables.h"
#include "designer/shared/ErrorReport.h"
#include "designer/core/Identifiers.h"
#include "designer/core/RecordBuilders.h"
#include "designer/core/TextStream.h"
#include "designer/core/modFonts.h"
#include "designer/core/AppFiles.h"
#include "designer/core/modSettings.h"
#include "designer/files/FileLayerUtil.h"
#include "designer/files/modAppFile.h"
#include "designer/files/modFormFile.h"
#include "designer/files/modFormSave.h"
#include "designer/files/modFrmFile.h"
#include "designer/files/modGenFiles.h"
#include "designer/files/modPackages.h"
#include "platform/MessageService.h"
#include "platform/WinCodec.h"
#include "platform/WinPath.h"

#include <QFile>
#include <QFileInfo>

namespace pw {
namespace {

constexpr int32_t kRed = 0x0000FF;  // red in the lowest byte

QString join(const QString& folder, const QString& name) { return folder + QLatin1Char('/') + name; }

void countError() {
    DesignerState& s = g();
    if (s.glProcessingMode == 3) s.giGenerateErrorCount = CInt16(static_cast<long long>(s.giGenerateErrorCount) + 1);
}

// The font name of a control's record as the font block stores it.
QString ControlFontBlockName(int32_t ctlType, int16_t k) {
    const QString face = ControlFontFace(ctlType, k);
    const uint8_t style = GetFontAttribFlags(ctlType, k);
    QString file;
    GetFontFileName(face, file, style);
    return FontBlockName(platform::baseName(file));
}

// Compiles the form in memory: header, records, font block, callback block,
// trailer. C lines go to the three streams.
QByteArray CompileCurrentForm(int formIndex, const QString& formName, const QString& folder, TextStream& h,
                              TextStream& c, TextStream& ids, const QByteArray& trailer) {
    DesignerState& s = g();
    const FormEntry& form = s.gApp.Forms[size_t(formIndex)];
    QString bgName = platform::baseName(form.BackgroundValue);
    if ((form.BackgroundType == 2 || form.BackgroundType == 3) && !bgName.isEmpty() &&
        !s.gdicMediaFiles.Exists(bgName))
        s.gdicMediaFiles.Add(bgName, QStringLiteral("BMP"));
    WriteLog(QStringLiteral("Generate - getting number of controls on form"));
    const int16_t n = GetNumControls();
    WriteLog(QStringLiteral("Generate - number of controls on form = ") + QString::number(n));
    QByteArray frm = BuildFrmHeader(form.BackgroundType, form.BackgroundValue, n);
    WriteLog(QStringLiteral("Generate - wrote number of form controls"));

    QString appFolder = folder;
    for (int slot = 1; slot <= kMaxControlSlot; ++slot) {
        ControlSlot& cs = s.ControlArray[size_t(slot)];
        if (!cs.bInUse || !cs.objHandler) continue;
        QByteArray record(kFrmRecordBufferSize, '\0');
        int16_t iSlot = int16_t(slot), iProp = cs.iPropIndex;
        const int16_t len = cs.objHandler->BuildFRMRecord(iSlot, iProp, record, h, c, ids, appFolder);
        if (len <= 0 || len > record.size())
            RaiseError(errBadRecordLength, QStringLiteral("Control ") + cs.strName +
                                               QStringLiteral(" gave no compiled record"));
        frm.append(record.constData(), len);
        WriteLog(QStringLiteral("Generate - wrote info for control(") + QString::number(slot) + QStringLiteral(") - ") +
                 cs.objHandler->GetTag() + QStringLiteral(", RecordSize=") + QString::number(len) +
                 QStringLiteral(", ControlID=") + QString::number(cs.iControlID) + QStringLiteral(", ControlName=") +
                 cs.strName);
    }

    QByteArray fonts(kFrmBlockBufferSize, '\0');
    int16_t fpos = 0;
    for (int slot = 1; slot <= kMaxControlSlot; ++slot) {
        const ControlSlot& cs = s.ControlArray[size_t(slot)];
        if (!cs.bInUse || !ControlHasFont(cs.ctlType)) continue;
        const QString fontName = ControlFontBlockName(cs.ctlType, cs.iPropIndex);
        fpos = AppendFontRecord(fonts, cs.iControlID, fontName, fpos);
        WriteLog(QStringLiteral("Generate - fontinfo: ControlName=") + cs.strName + QStringLiteral(", fontname=") +
                 fontName);
    }
    if (fpos > 0) {
        frm.append(fonts.constData(), fpos);
        WriteLog(QStringLiteral("Generate - wrote fontname info for form ") + formName);
    }

    QByteArray callbacks(kFrmBlockBufferSize, '\0');
    int16_t cpos = 0, result = 0;
    for (int slot = 1; slot <= kMaxControlSlot; ++slot) {
        const ControlSlot& cs = s.ControlArray[size_t(slot)];
        if (!cs.bInUse) continue;
        const QStringList names = ControlCallbackNames(cs.ctlType, cs.iPropIndex);
        for (int e = 0; e < names.size(); ++e)
            if (!names[e].isEmpty()) AppendCallbackRecord(callbacks, cs.iControlID, names[e], cpos, uint8_t(e + 1), result);
    }
    if (cpos > 0) {
        frm.append(callbacks.constData(), cpos);
        WriteLog(QStringLiteral("Generate - wrote cbfunc info for form ") + formName);
    }
    frm.append(trailer);
    WriteLog(QStringLiteral("Generate - wrote form trailer signature"));
    return frm;
}

} // namespace

QString GenerationAppName(const QString& strAppFile) {
    QString name = platform::baseName(strAppFile);
    const int dot = int(name.indexOf(QLatin1Char('.')));
    return dot < 0 ? name : name.left(dot);
}

bool modGenerate::mnuGenerate_Click() {
    DesignerState& s = g();
    const QString title = kProgramTitle;
    if (!s.gbGenerateJq4xxFormDeck && !s.gbGenerateJq6xxFormDeck) {
        platform::MsgBox(QStringLiteral("At least one formdeck generate option MUST be checked!"),
                         platform::vbExclamation, title);
        return false;
    }
    if (!bCloseForm()) {
        platform::MsgBox(QStringLiteral("Generate operation cancelled!"), platform::vbInformation, title);
        return false;
    }

    bool runOK = true;
    s.giGenerateErrorCount = 0;
    s.giCallbackCounter = 0;
    const auto savedForms = s.gApp.Forms;
    const int16_t savedNumForms = s.gApp.NumForms;
    CopyFormTable(s.gApp.Forms, s.gAppFileOrder.Forms);
    s.glProcessingMode = 3;

    const QString folder = QFileInfo(s.gApp.strAppFile).absolutePath();
    const QString appName = GenerationAppName(s.gApp.strAppFile);
    const QString dwnPath = join(folder, appName + QStringLiteral(".DWN"));
    bool finished = false;
    try {
        s.gstrLogFile = join(folder, appName + QStringLiteral("_GEN.LOG"));
        if (s.gbGenerateLog) ReopenLogFile();
        WriteLog(QStringLiteral("Generate - begin ---"), kTrue);
        WriteLog(QStringLiteral("Generate - generating files for application: ") + s.gApp.strAppFile, kTrue);

        s.gdicFontIndex = Dictionary();
        SetFontDictionaryIndex(-1);
        const QString defaultFace = QStringLiteral("Bitstream Vera Sans Mono");
        if (s.gdicInstalledFonts.Exists(defaultFace)) {
            QString file;
            GetFontFileName(defaultFace, file, 0);
            if (!file.isEmpty() && !s.gdicFontIndex.Exists(file))
                s.gdicFontIndex.Add(file, int(GetNewFontDictionaryIndex()));
        }

        TextStream cbH, cbC, ctrlIds;
        s.gdicMediaFiles.RemoveAll();
        WriteLog(QStringLiteral("Generate - opened files"));
        WriteCB_FNS_H_Header(cbH);
        WriteCB_FNS_C_Header(cbC);
        WriteCTRLIDS_H_Header(ctrlIds);
        WriteLog(QStringLiteral("Generate - wrote static header begin info"));
        QByteArray trailer;
        SetFormTrailerSignature(trailer);

        for (int i = 1; i <= s.gApp.NumForms; ++i) {
            s.giCurrFormIndex = int16_t(i);
            QString formName = platform::baseName(s.gApp.Forms[size_t(i)].FormName);
            const int dot = int(formName.indexOf(QLatin1Char('.')));
            if (dot >= 0) formName = formName.left(dot);
            const QString frmPath = join(folder, formName + QStringLiteral(".FRM"));
            WriteLog(QStringLiteral("Generate - Form# ") + QString::number(i) + QStringLiteral(", FormName = ") +
                         frmPath,
                     kTrue);
            ResetFormInfo();
            WriteLog(QStringLiteral("Generate - reset form info"));
            // The source as the application file names it (forms may live in
            // sub-folders of the application folder).
            QString source = s.gApp.Forms[size_t(i)].FormName;
            if (source.isEmpty()) source = join(folder, formName + QStringLiteral(".SCR"));
            ReadFormFile(source);
            const QString frmKey = formName + QStringLiteral(".FRM");
            if (!s.gdicMediaFiles.Exists(frmKey)) s.gdicMediaFiles.Add(frmKey, QStringLiteral("FRM"));
            ctrlIds.WriteLine(QString());
            ctrlIds.WriteLine(QStringLiteral("/* Control IDs for Form ") + formName + QStringLiteral(" */"));
            const QByteArray frm = CompileCurrentForm(i, formName, folder, cbH, cbC, ctrlIds, trailer);
            files::WriteFileWhole(frmPath, frm);
            WriteLog(QStringLiteral("Generate - closed form file"));
        }

        WriteCB_FNS_H_Closing(cbH);
        WriteCB_FNS_C_Closing(cbC);
        WriteCTRLIDS_H_Closing(ctrlIds);
        WriteLog(QStringLiteral("Generate - wrote static header end info"));

        // Download list and font table.
        WriteLog(QStringLiteral("Generate - writing DWN file ") + dwnPath);
        QStringList dwn = DownloadListEntries(s.gdicMediaFiles);
        WriteLog(QStringLiteral("Generate - creating font table"));
        const QStringList fontKeys = s.gdicFontIndex.Keys();
        WriteLog(QStringLiteral("Generate - fonts being added to font table..."));
        WriteLog(QStringLiteral("Generate - number of fonts in application = ") + QString::number(fontKeys.size()));
        QStringList tableNames;
        for (const QString& key : fontKeys) {
            const QString name = FontTableName(key);
            const QString source = FontSourcePath(key);
            if (source.isEmpty() || !QFileInfo::exists(source)) {
                WriteLog(QStringLiteral("Generate - ERROR: font file [") + (source.isEmpty() ? key : source) +
                             QStringLiteral("] does NOT exist!"),
                         kTrue, -1, kRed);
                WriteLog(QStringLiteral("Generate - Terminating generation..."), kTrue, -1, kRed);
                countError();
                runOK = false;
                break;
            }
            QString src = source;
            CopyFile(folder, src);
            const QString copied = join(folder, platform::baseName(source));
            if (platform::baseName(source) != name) {
                QFile::remove(join(folder, name));
                if (!QFile::rename(copied, join(folder, name)))
                    RaiseError(errPathFileAccess, QStringLiteral("Cannot rename ") + copied);
            }
            WriteLog(QStringLiteral("Generate - font name added to font table: [") + name + QStringLiteral("]"));
            tableNames << name;
            dwn << name;
            if (!s.gdicMediaFiles.Exists(name)) s.gdicMediaFiles.Add(name, QStringLiteral("TTF"));
        }
        files::WriteFileWhole(join(folder, QStringLiteral("GUIFONTS.TBL")), FontTableBytes(tableNames));
        if (runOK) {
            dwn << QStringLiteral("GUIFONTS.TBL");
            if (!s.gdicMediaFiles.Exists(QStringLiteral("GUIFONTS.TBL")))
                s.gdicMediaFiles.Add(QStringLiteral("GUIFONTS.TBL"), QStringLiteral("TBL"));
        }
        files::WriteFileWhole(dwnPath, DownloadListBytes(dwn));
        if (runOK) WriteLog(QStringLiteral("Generate - wrote file ") + dwnPath, kTrue);
        files::WriteFileWhole(join(folder, QStringLiteral("cb_fns.h")), platform::toWindows1252(cbH.text()));
        files::WriteFileWhole(join(folder, QStringLiteral("cb_fns.c")), platform::toWindows1252(cbC.text()));
        files::WriteFileWhole(join(folder, QStringLiteral("ctrlids.h")), platform::toWindows1252(ctrlIds.text()));
        WriteLog(QStringLiteral("Generate - closed files"));
        s.gdicFontIndex = Dictionary();
        if (s.giGenerateErrorCount > 0) runOK = false;

        if (runOK && s.gbGenerateZipFile) {
            const int32_t packaged = BuildFormDeckPackages(folder, appName, s.gbGenerateJq6xxFormDeck != 0,
                                                           s.gstrJq6xxFormDeckPackageName,
                                                           s.gstrJq6xxFormDeckPackageVersion,
                                                           s.gstrJq6xxFormDeckPackageUser);
            if (packaged != 1) {
                countError();
                runOK = false;
            }
        }
        WriteLog(QStringLiteral("Generate - end ---"), kTrue);
        finished = true;
    } catch (...) {
        s.gApp.Forms = savedForms;
        s.gApp.NumForms = savedNumForms;
        WriteLog(QStringLiteral("Generate - deleted FileSystemObject"));
        s.glProcessingMode = 0;
        countError();
        ErrorIn(QStringLiteral("frmMain.mnuGenerate_Click"), {}, ERR_REPORT);
        ShowErrorMessage();
        CloseLogFile();
        return false;
    }

    s.gApp.Forms = savedForms;
    s.gApp.NumForms = savedNumForms;
    if (!runOK) {
        QFile::remove(join(folder, appName + QStringLiteral("_files.tgz")));
        const QString report = QStringLiteral("CRITICAL ERROR(S) DURING GENERATION!\r\nNumber of errors: ") +
                               QString::number(s.giGenerateErrorCount) +
                               QStringLiteral("\r\nTarball NOT generated.\r\nPlease fix the errors and re-generate.");
        WriteLog(report, kTrue, -1, kRed);
        if (s.gbBatchMode)
            WriteLog(QStringLiteral("See log for details."), kTrue, -1, kRed);
        else
            platform::MsgBox(report + QStringLiteral("\r\n\r\nSee log for details."), platform::vbCritical, title);
    }
    ResetFormInfo();
    s.glProcessingMode = 0;
    CloseLogFile();
    return finished && runOK;
}

} // namespace pw
