#include "designer/files/modGenerate.h"

#include "designer/controls/ControlQueries.h"
#include "designer/core/DesignerTables.h"
#include "designer/core/FileStatusMemo.h"
#include "designer/shared/ErrorReport.h"
#include "designer/core/Identifiers.h"
#include "designer/core/RecordBuilders.h"
#include "designer/core/TextStream.h"
#include "designer/core/modFonts.h"
#include "designer/core/AppFiles.h"
#include "designer/core/modSettings.h"
#include "designer/core/ProgressPacer.h"
#include "designer/core/modConsole.h"
#include "designer/core/modValidation.h"
#include "designer/shared/HuntERR31.h"
#include "designer/files/FileLayerUtil.h"
#include "designer/files/InfoDialogModels.h"
#include "designer/files/modAppFile.h"
#include "designer/files/modFormFile.h"
#include "designer/files/modFormSave.h"
#include "designer/files/modFrmFile.h"
#include "designer/files/modGenFiles.h"
#include "designer/files/modPackages.h"
#include "platform/ExactNames.h"
#include "platform/FileWrite.h"
#include "platform/MessageService.h"
#include "platform/WinCodec.h"
#include "platform/WinPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSet>
#include <QStringBuilder>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <cstdio>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <unistd.h>
#include <vector>

namespace pw {
namespace {

constexpr int32_t kRed = 0x0000FF;  // red in the lowest byte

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

// A text that a control's compiled record holds cut (the run goes on): a
// bold line in the log and on the console.
void WarnTextCut(const QString& formName, const QString& controlName, const TextCut& cut) {
    const QString unit = cut.utf8 ? QStringLiteral(" UTF-8 bytes") : QStringLiteral(" characters");
    WriteLog(QStringLiteral("Generate - WARNING: form [") % formName % QStringLiteral("] control [") % controlName %
                 QStringLiteral("]: ") % (cut.field.isEmpty() ? QStringLiteral("a text") : cut.field) %
                 QStringLiteral(" of ") % QString::number(cut.length) % unit % QStringLiteral(" is cut to the ") %
                 QString::number(cut.limit) % unit % QStringLiteral(" its compiled field holds"),
             kTrue);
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

    // The texts the records cut, named after each control's line.
    TextCutNotes cuts;
    for (int slot = 1; slot <= kMaxControlSlot; ++slot) {
        ControlSlot& cs = s.ControlArray[size_t(slot)];
        if (!cs.bInUse || !cs.objHandler) continue;
        QByteArray record(kFrmRecordBufferSize, '\0');
        const int16_t len = cs.objHandler->BuildFRMRecord(int16_t(slot), cs.iPropIndex, record, h, c, ids, folder);
        if (len <= 0 || len > record.size())
            RaiseError(errBadRecordLength, QStringLiteral("Control ") + cs.strName +
                                               QStringLiteral(" gave no compiled record"));
        frm.append(record.constData(), len);
        // A line per control: made in one piece.
        WriteLog(QStringLiteral("Generate - wrote info for control(") % QString::number(slot) % QStringLiteral(") - ") %
                 cs.objHandler->GetTag() % QStringLiteral(", RecordSize=") % QString::number(len) %
                 QStringLiteral(", ControlID=") % QString::number(cs.iControlID) % QStringLiteral(", ControlName=") %
                 cs.strName);
        for (const TextCut& cut : cuts.Take()) WarnTextCut(formName, cs.strName, cut);
    }

    QByteArray fonts(kFrmBlockBufferSize, '\0');
    int16_t fpos = 0;
    for (int slot = 1; slot <= kMaxControlSlot; ++slot) {
        const ControlSlot& cs = s.ControlArray[size_t(slot)];
        if (!cs.bInUse || !ControlHasFont(cs.ctlType)) continue;
        const QString fontName = ControlFontBlockName(cs.ctlType, cs.iPropIndex);
        fpos = AppendFontRecord(fonts, cs.iControlID, fontName, fpos);
        WriteLog(QStringLiteral("Generate - fontinfo: ControlName=") % cs.strName % QStringLiteral(", fontname=") %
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

// Why the lock file at path cannot be made, as the system says it: the
// creation a lock makes, tried once more (what it makes is removed again).
QString LockFileCreationProblem(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return QString::fromLocal8Bit(std::strerror(errno));
    ::close(fd);
    ::unlink(name.constData());
    return QStringLiteral("the lock file could not be made");
}

// A counted problem of the run, logged in bold red.
void generateError(const QString& text) {
    WriteLog(QStringLiteral("Generate - ERROR: ") + text, kTrue, -1, kRed);
    countError();
}

// A letter or '_', then letters, digits and '_' (ASCII), nothing else.
bool isCIdentifier(const QString& name) {
    if (name.isEmpty()) return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
        if (!letter && (i == 0 || c < u'0' || c > u'9')) return false;
    }
    return true;
}

// Why the download list's single-byte text cannot name a file by the very
// bytes of its name on this system (UTF-8): the first character that the
// list has no byte for, or whose byte is not the name's bytes on disk (ü is
// FC in the list, C3 BC on disk). Empty when the list names it exactly.
QString ListedNameProblem(const QString& name) {
    for (qsizetype i = 0; i < name.size(); ++i) {
        const bool pair = name.at(i).isHighSurrogate() && i + 1 < name.size();
        const QString ch = name.mid(i, pair ? 2 : 1);
        if (pair) ++i;
        if (!platform::firstOutsideWindows1252(ch).isEmpty())
            return QStringLiteral("the list's single-byte text has no byte for \"") + ch + QStringLiteral("\"");
        const QByteArray listed = platform::toWindows1252(ch);
        const QByteArray onDisk = QFile::encodeName(ch);
        if (listed != onDisk)
            return QStringLiteral("the list's single-byte text holds \"") + ch + QStringLiteral("\" as the byte ") +
                   QString::fromLatin1(listed.toHex(' ').toUpper()) +
                   QStringLiteral(", which does not name the file on disk, whose name holds it as ") +
                   QString::fromLatin1(onDisk.toHex(' ').toUpper());
    }
    return QString();
}

// What goes into the C fragments and the compiled records of the form now
// loaded: names and callbacks are C identifiers, ControlIDs 1 to 100 and
// unique, names unique. Each failure is counted.
void CheckFormForCode(const QString& formName) {
    DesignerState& s = g();
    QSet<QString> names;
    QSet<int> ids;
    auto fail = [&](const ControlSlot& c, const QString& rule) {
        generateError(QStringLiteral("form [") + formName + QStringLiteral("] control [") + c.strName +
                      QStringLiteral("]: ") + rule);
    };
    for (int slot = 1; slot <= kMaxControlSlot; ++slot) {
        const ControlSlot& c = s.ControlArray[size_t(slot)];
        if (!c.bInUse || !c.objHandler) continue;
        if (!isCIdentifier(c.strName)) fail(c, QStringLiteral("the control name is not a C identifier"));
        else if (names.contains(c.strName)) fail(c, QStringLiteral("the control name is used twice in the form"));
        names.insert(c.strName);
        if (c.iControlID < 1 || c.iControlID > 100)
            fail(c, QStringLiteral("ControlID ") + QString::number(c.iControlID) +
                        QStringLiteral(" is not from 1 to 100"));
        else if (ids.contains(c.iControlID))
            fail(c, QStringLiteral("ControlID ") + QString::number(c.iControlID) +
                        QStringLiteral(" is used twice in the form"));
        ids.insert(c.iControlID);
        for (const QString& cb : ControlCallbackNames(c.ctlType, c.iPropIndex))
            if (!cb.isEmpty() && !isCIdentifier(cb))
                fail(c, QStringLiteral("callback [") + cb + QStringLiteral("] is not a C identifier"));
    }
}

// Media names that the form's compiled records hold in fixed fields: the
// background name (32 bytes) and file names of the controls (33 bytes).
void CheckMediaNames(const QString& formName, const Dictionary& media, int firstNew) {
    const auto& entries = media.entries();
    for (int i = firstNew; i < int(entries.size()); ++i) {
        const QString name = platform::baseName(entries[size_t(i)].first);
        const QString kind = entries[size_t(i)].second.toString();
        if (kind == QLatin1String("FRM")) continue;
        if (name.size() > 33)
            generateError(QStringLiteral("form [") + formName + QStringLiteral("]: media file name [") + name +
                          QStringLiteral("] is longer than the 33 characters of its compiled field"));
    }
}

// A download list entry that a package could not hold as the list names it.
QString PackageEntryProblem(const QString& folder, const QString& name) {
    if (const QString problem = ListedNameProblem(name); !problem.isEmpty())
        return QStringLiteral("cannot be named by the download list: ") + problem;
    if (!bIsBarePackageName(name)) return QStringLiteral("is not a plain file name of the application folder");
    const QFileInfo fi(files::InFolder(folder, name));
    if (!fi.exists() && !fi.isSymLink()) {
        QDir d(folder);
        for (const QString& e : d.entryList(QDir::Files | QDir::System | QDir::Hidden))
            if (e.compare(name, Qt::CaseInsensitive) == 0)
                return QStringLiteral("is found only as [") + e + QStringLiteral("] (other letter case)");
        return QStringLiteral("is not in the application folder");
    }
    if (fi.isSymLink() && !fi.exists()) return QStringLiteral("is a link to nothing");
    if (!fi.isFile()) return QStringLiteral("is not a regular file");
    return QString();
}

// Leftovers of an interrupted run: the Jq6xx control folder, the list
// copies and the packing intermediates.
void RemovePackageLeftovers(const QString& folder, const QString& appName) {
    const QString control = files::InFolder(folder, QStringLiteral("CONTROL"));
    platform::removeTreeExactly(control); // a link is removed, never followed
    QDir d(folder);
    const QStringList patterns = {QStringLiteral("NEW_*.DWN"), QStringLiteral("*.pkglist"),
                                  QStringLiteral("*_files.tar"), QStringLiteral("*_files.tar.gz"),
                                  QStringLiteral("dl-*.tar"), QStringLiteral("dl-*.tar.gz"),
                                  QStringLiteral("JQ6XX_") + appName + QStringLiteral("_files.tgz")};
    for (const QString& e : d.entryList(patterns, QDir::Files | QDir::System | QDir::Hidden | QDir::CaseSensitive))
        QFile::remove(files::InFolder(folder, e));
}


// Writes the compiled forms on a few threads while the next forms compile
// (each file whole, then renamed into place), and hands each written form to
// `written` in the order the forms were queued. The first failure is raised
// on the generating thread, at the next Check or at Finish.
class FormWriter {
public:
    explicit FormWriter(std::function<void(const QString&)> written) : written_(std::move(written)) {
        for (int i = 0; i < kThreads; ++i) threads_.emplace_back([this] { Work(); });
    }
    ~FormWriter() { Stop(); }

    void Queue(const QString& path, const QString& entry, QByteArray bytes) {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back({path, entry, std::move(bytes), false});
        wake_.notify_one();
    }
    // Raises the first write failure seen so far.
    void Check() {
        std::lock_guard<std::mutex> lock(mutex_);
        raiseFailure();
    }
    // Waits for every queued form, then raises the first failure.
    void Finish() {
        Stop();
        raiseFailure();
    }

private:
    static constexpr int kThreads = 4;
    struct Job {
        QString path, entry;
        QByteArray bytes;
        bool done;
    };
    void Work() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || next_ < jobs_.size(); });
            if (next_ >= jobs_.size()) return;  // stopping, nothing left
            const size_t i = next_++;
            Job& job = jobs_[i];
            // Once a form failed the rest are not written; the flag is read
            // under the lock, since another worker may be setting it.
            const bool write = failed_.isEmpty();
            lock.unlock();
            QString why;
            const bool ok = write && platform::writeFileWhole(job.path, job.bytes, &why);
            lock.lock();
            job.bytes = QByteArray();
            job.done = true;
            if (!ok && failure_.isEmpty() && !why.isEmpty())
                failure_ = QStringLiteral("Path/File access error: cannot write ") + job.path + QStringLiteral(" (") +
                           why + QLatin1Char(')');
            if (!ok) failed_ = job.path;
            // Written forms reach the packages in queue order.
            while (handed_ < jobs_.size() && jobs_[handed_].done) {
                if (failed_.isEmpty() && written_) written_(jobs_[handed_].entry);
                ++handed_;
            }
        }
    }
    void Stop() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
            wake_.notify_all();
        }
        for (std::thread& t : threads_)
            if (t.joinable()) t.join();
    }
    void raiseFailure() {
        if (!failed_.isEmpty())
            RaiseError(errPathFileAccess, failure_.isEmpty() ? QStringLiteral("Path/File access error: cannot write ") +
                                                                   failed_
                                                             : failure_);
    }

    std::function<void(const QString&)> written_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    size_t next_ = 0, handed_ = 0;
    bool stop_ = false;
    QString failed_, failure_;
    std::vector<std::thread> threads_;
};

} // namespace

QString GenerationAppName(const QString& strAppFile) {
    QString name = platform::baseName(strAppFile);
    const int dot = int(name.indexOf(QLatin1Char('.')));
    return dot < 0 ? name : name.left(dot);
}

GenerateOptions GenerateOptionsFromSettings() {
    const DesignerState& s = g();
    GenerateOptions o;
    o.jq4xx = s.settings.gbGenerateJq4xxFormDeck() != 0;
    o.jq6xx = s.settings.gbGenerateJq6xxFormDeck() != 0;
    o.zipFile = s.settings.gbGenerateZipFile() != 0;
    o.pkgName = s.settings.gstrJq6xxFormDeckPackageName();
    o.pkgVersion = s.settings.gstrJq6xxFormDeckPackageVersion();
    o.pkgUser = s.settings.gstrJq6xxFormDeckPackageUser();
    return o;
}

bool Jq6xxPackageWanted(const GenerateOptions& o) { return o.jq6xx && (o.packagesFromSwitches || o.zipFile); }

FieldCheck CheckJq6xxPackageTexts(const GenerateOptions& o) {
    if (!Jq6xxPackageWanted(o)) return std::nullopt;
    FormDeckOptionsEdit e;
    e.chkGenerateJq4xxFormDeck = o.jq4xx;
    e.chkGenerateJq6xxFormDeck = true;
    e.txtPackageName = o.pkgName;
    e.txtPackageVersion = o.pkgVersion;
    e.cmbPackageUser = o.pkgUser;
    return ValidateFormDeckOptions(e);
}

GenerateResult GenerateApplication(const QString& appFile, const GenerateOptions& o) {
    DesignerState& s = g();
    GenerateResult result;
    const QString title = kProgramTitle;
    if (!o.jq4xx && !o.jq6xx) {
        platform::MsgBox(QStringLiteral("At least one formdeck generate option MUST be checked!"),
                         platform::vbExclamation, title);
        return result;
    }
    // A control file without a package name or version is no package a
    // terminal takes: nothing is generated.
    if (const FieldCheck missing = CheckJq6xxPackageTexts(o)) {
        platform::MsgBox(missing->message, platform::vbExclamation, title);
        return result;
    }
    if (!bCloseForm()) {
        platform::MsgBox(QStringLiteral("Generate operation cancelled!"), platform::vbInformation, title);
        return result;
    }

    const QString appPath = QFileInfo(appFile).absoluteFilePath();
    const QString folder = QFileInfo(appPath).absolutePath();
    const QString appName = GenerationAppName(appPath);
    const QString dwnPath = files::InFolder(folder, appName + QStringLiteral(".DWN"));
    // Every name the forms and their controls hold is taken from this folder,
    // whatever application the designer has open.
    const ApplFolderScope applFolder(folder);

    // One run at a time in an application folder.
    QLockFile lock(files::InFolder(folder, QStringLiteral(".panelwright-generate.lock")));
    lock.setStaleLockTime(0);
    const auto cancel = [&](const QString& msg) {
        WriteLog(QStringLiteral("Generate - ") + msg, kTrue, -1, kRed);
        platform::MsgBox(msg, platform::vbCritical, title);
        result.errors = 1;
        return result;
    };
    // A lock that cannot be made at all (a folder the user may not write) is
    // no other run: it is named with the system's reason.
    const auto cannotLock = [&] {
        return cancel(QStringLiteral("Cannot lock the application folder [") + folder +
                      QStringLiteral("] for generation: ") + LockFileCreationProblem(lock.fileName()) +
                      QStringLiteral(". Generate operation cancelled!"));
    };
    if (!lock.tryLock(0)) {
        if (lock.error() != QLockFile::LockFailedError) return cannotLock();
        WriteLog(QStringLiteral("Generate - another generation is running in folder [") + folder +
                     QStringLiteral("]; waiting for it to end..."),
                 kTrue);
        if (!lock.tryLock(o.lockTimeoutMs)) {
            if (lock.error() != QLockFile::LockFailedError) return cannotLock();
            return cancel(QStringLiteral("Another generation is still running in folder [") + folder +
                          QStringLiteral("]. Generate operation cancelled!"));
        }
    }
    result.started = true;

    bool runOK = true;
    bool packagesFailed = false;
    s.giGenerateErrorCount = 0;
    s.giCallbackCounter = 0;
    const auto savedForms = s.gApp.Forms;
    const int16_t savedNumForms = s.gApp.NumForms;
    CopyFormTable(s.gApp.Forms, s.gAppFileOrder.Forms);
    s.glProcessingMode = 3;
    // The run's own switches are what the rest of the designer sees meanwhile.
    s.settings.SetGenerateJq4xxFormDeck(o.jq4xx);
    s.settings.SetGenerateJq6xxFormDeck(o.jq6xx);

    // Batch runs make the packages that the series switches name; the menu
    // command follows the zip switch and makes the Jq4xx package whenever it
    // packs.
    const bool pack = o.packagesFromSwitches ? (o.jq4xx || o.jq6xx) : o.zipFile;
    const bool pack4 = o.packagesFromSwitches ? o.jq4xx : true;
    // The packages are made while the forms are compiled; they are kept only
    // when the run ends without errors.
    StreamedPackages streamed;
    bool streaming = false;
    // Most controls share a font: each face is looked up once per style in
    // this run (a run starts afresh, so it sees a font installed since the
    // last one).
    const FontFileMemoScope fontFiles;
    try {
        s.gstrLogFile = files::InFolder(folder, appName + QStringLiteral("_GEN.LOG"));
        if (s.settings.gbGenerateLog()) ReopenLogFile();
        WriteLog(QStringLiteral("Generate - begin ---"), kTrue);
        WriteLog(QStringLiteral("Generate - generating files for application: ") + appPath, kTrue);
        RemovePackageLeftovers(folder, appName);

        s.gdicFontIndex = Dictionary();
        SetFontDictionaryIndex(-1);
        const QString defaultFace = QStringLiteral("Bitstream Vera Sans Mono");
        if (s.gdicInstalledFonts.Exists(defaultFace)) {
            QString file;
            GetFontFileName(defaultFace, file, 0);
            if (!file.isEmpty() && !s.gdicFontIndex.Exists(file))
                s.gdicFontIndex.Add(file, int(GetNewFontDictionaryIndex()));
        }

        if (pack)
            streaming = StartStreamedPackages(streamed, folder, appName, pack4, o.jq6xx, o.pkgName, o.pkgVersion,
                                              o.pkgUser);

        WriteLog(QStringLiteral("Generate - created FileSystemObject"));
        TextStream cbH, cbC, ctrlIds;
        s.gdicMediaFiles.RemoveAll();
        WriteLog(QStringLiteral("Generate - opened files"));
        WriteCB_FNS_H_Header(cbH);
        WriteCB_FNS_C_Header(cbC);
        WriteCTRLIDS_H_Header(ctrlIds);
        WriteLog(QStringLiteral("Generate - wrote static header begin info"));
        QByteArray trailer;
        SetFormTrailerSignature(trailer);

        // Compiled names already given out in this run (upper case), with the
        // source that took each.
        QHash<QString, QString> compiledNames;
        FormWriter writer([&](const QString& entry) {
            if (streaming) FeedStreamedPackages(streamed, entry);
        });
        // The forms ask for the same pictures control after control: while
        // they are read and compiled, a file's status is read once.
        std::optional<FileStatusMemoScope> fileStatuses(std::in_place);
        ProgressPacer progress;
        for (int i = 1; i <= s.gApp.NumForms; ++i) {
            s.giCurrFormIndex = int16_t(i);
            // The progress caption over the canvas names every form; the
            // window's events run so that it and the progress box repaint at
            // the first and the last form and at most every 50 ms between
            // them (the window takes no commands meanwhile).
            s.win.SetGenerateCaption(QStringLiteral("\r\n\r\n\r\n\r\n\r\n\r\nGENERATING FORM ") + QString::number(i) +
                                     QStringLiteral("/") + QString::number(s.gApp.NumForms) + QStringLiteral(" . . ."));
            s.win.SetGenerateShown(true);
            if (progress.Due(i == 1 || i == s.gApp.NumForms)) QCoreApplication::processEvents();
            const QString formName = GeneratedFormName(s.gApp.Forms[size_t(i)].FormName);
            const QString frmPath = files::InFolder(folder, formName + QStringLiteral(".FRM"));
            WriteLog(QStringLiteral("Generate - Form# ") + QString::number(i) + QStringLiteral(", FormName = ") +
                         frmPath,
                     kTrue);
            // The source as the application file names it (forms may live in
            // sub-folders of the application folder).
            QString source = s.gApp.Forms[size_t(i)].FormName;
            if (source.isEmpty()) source = files::InFolder(folder, formName + QStringLiteral(".SCR"));
            // The form's name begins its controls' and callbacks' names and
            // names its compiled form in the download list: the one rule the
            // form commands apply too.
            if (const QString problem = FormNameGenerationProblem(formName); !problem.isEmpty()) {
                generateError(problem);
                continue;
            }
            const QString key = formName.toUpper() + QStringLiteral(".FRM");
            if (compiledNames.contains(key)) {
                generateError(QStringLiteral("forms [") + compiledNames.value(key) + QStringLiteral("] and [") +
                              source + QStringLiteral("] both compile to [") + formName +
                              QStringLiteral(".FRM]; the second is not compiled"));
                continue;
            }
            compiledNames.insert(key, source);
            WriteLog(QStringLiteral("Generate - opened form file for writing"));
            ResetFormInfo();
            WriteLog(QStringLiteral("Generate - reset form info"));

            // A source that is there but cannot be read as a form leaves the
            // old compiled form as it was. (A missing one is counted by the
            // reader and compiled as an empty form.)
            const int16_t errorsBefore = s.giGenerateErrorCount;
            bool read = false;
            QString why;
            try {
                read = ReadFormFile(source, folder);
                if (!read && s.giGenerateErrorCount == errorsBefore)
                    why = QStringLiteral("line 1: not a form of a known terminal type");
            } catch (...) {
                why = LastErrorDescription();
                ResetTraceState();
            }
            if (!why.isEmpty()) {
                generateError(QStringLiteral("form source [") + source + QStringLiteral("] cannot be read as a form: ") +
                              why);
                ResetFormInfo();
                continue;
            }
            CheckFormForCode(formName);

            const QString frmKey = formName + QStringLiteral(".FRM");
            if (!s.gdicMediaFiles.Exists(frmKey)) s.gdicMediaFiles.Add(frmKey, QStringLiteral("FRM"));
            ctrlIds.WriteLine(QString());
            ctrlIds.WriteLine(QStringLiteral("/* Control IDs for Form ") + formName + QStringLiteral(" */"));
            const int mediaBefore = int(s.gdicMediaFiles.entries().size());
            const QByteArray frm = CompileCurrentForm(i, formName, folder, cbH, cbC, ctrlIds, trailer);
            CheckMediaNames(formName, s.gdicMediaFiles, mediaBefore);
            writer.Check();
            writer.Queue(frmPath, frmKey, frm);
            WriteLog(QStringLiteral("Generate - closed form file"));
        }

        fileStatuses.reset();
        writer.Finish();
        s.win.SetGenerateCaption(QStringLiteral("\r\n\r\n\r\n\r\n\r\nWRITING FILES . . ."));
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
            const QString copied = files::InFolder(folder, platform::baseName(source));
            if (platform::baseName(source) != name) {
                if (::rename(QFile::encodeName(copied).constData(),
                             QFile::encodeName(files::InFolder(folder, name)).constData()) != 0)
                    RaiseError(errPathFileAccess, QStringLiteral("Cannot rename ") + copied);
            }
            WriteLog(QStringLiteral("Generate - font name added to font table: [") + name + QStringLiteral("]"));
            tableNames << name;
            dwn << name;
            if (!s.gdicMediaFiles.Exists(name)) s.gdicMediaFiles.Add(name, QStringLiteral("TTF"));
        }
        if (runOK) {
            dwn << QStringLiteral("GUIFONTS.TBL");
            if (!s.gdicMediaFiles.Exists(QStringLiteral("GUIFONTS.TBL")))
                s.gdicMediaFiles.Add(QStringLiteral("GUIFONTS.TBL"), QStringLiteral("TBL"));
        }
        // A list (or font table) that would name a file by other bytes than
        // its name on disk is not written: the old one stays as it was.
        bool listExact = true;
        for (const QString& e : dwn)
            if (const QString problem = ListedNameProblem(e); !problem.isEmpty()) {
                generateError(QStringLiteral("download list entry [") + e + QStringLiteral("] cannot name its file: ") +
                              problem);
                listExact = false;
            }
        bool tableExact = true;
        for (const QString& name : tableNames) tableExact = tableExact && ListedNameProblem(name).isEmpty();
        if (tableExact)
            files::WriteFileWhole(files::InFolder(folder, QStringLiteral("GUIFONTS.TBL")), FontTableBytes(tableNames));
        if (listExact) files::WriteFileWhole(dwnPath, DownloadListBytes(dwn));
        if (runOK && listExact) WriteLog(QStringLiteral("Generate - wrote file ") + dwnPath, kTrue);
        files::WriteFileWhole(files::InFolder(folder, QStringLiteral("cb_fns.h")), platform::toWindows1252(cbH.text()));
        files::WriteFileWhole(files::InFolder(folder, QStringLiteral("cb_fns.c")), platform::toWindows1252(cbC.text()));
        files::WriteFileWhole(files::InFolder(folder, QStringLiteral("ctrlids.h")),
                              platform::toWindows1252(ctrlIds.text()));
        WriteLog(QStringLiteral("Generate - closed files"));
        s.gdicFontIndex = Dictionary();

        if (s.giGenerateErrorCount == 0 && runOK && pack) {
            // Every entry of the download list must reach the packages.
            for (const QString& e : dwn) {
                const QString problem = PackageEntryProblem(folder, e);
                if (!problem.isEmpty())
                    generateError(QStringLiteral("package entry [") + e + QStringLiteral("] ") + problem);
            }
        }
        if (s.giGenerateErrorCount > 0) runOK = false;

        if (runOK && pack) {
            QString failed;
            result.packageResult = streaming ? FinishStreamedPackages(streamed, folder, appName, dwn, &failed) : -1;
            if (result.packageResult < 0)
                result.packageResult = BuildFormDeckPackages(folder, appName, o.jq6xx, o.pkgName, o.pkgVersion,
                                                             o.pkgUser, pack4, &failed);
            if (result.packageResult != 1) {
                result.failedPackage = failed;
                countError();
                runOK = false;
                packagesFailed = true;
            }
        }
        AbortStreamedPackages(streamed);
        WriteLog(QStringLiteral("Generate - end ---"), kTrue);
        result.finished = true;
    } catch (...) {
        AbortStreamedPackages(streamed);
        s.gApp.Forms = savedForms;
        s.gApp.NumForms = savedNumForms;
        WriteLog(QStringLiteral("Generate - deleted FileSystemObject"));
        s.glProcessingMode = 0;
        s.win.SetGenerateShown(false);
        countError();
        result.errors = s.giGenerateErrorCount;
        ErrorIn(QStringLiteral("frmMain.mnuGenerate_Click"), {}, ERR_REPORT);
        ShowErrorMessage();
        CloseLogFile();
        return result;
    }

    s.gApp.Forms = savedForms;
    s.gApp.NumForms = savedNumForms;
    if (result.packageResult >= 1) {
        platform::playSound(platform::Sound::Information);
    } else if (runOK) {
        platform::playSound(platform::Sound::Error);
    } else {
        // A failed package step keeps what the other package made; a run
        // that failed before packing leaves no package of the old outputs.
        if (!packagesFailed) QFile::remove(files::InFolder(folder, appName + QStringLiteral("_files.tgz")));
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
    s.win.SetGenerateShown(false);
    s.glProcessingMode = 0;
    CloseLogFile();
    result.errors = s.giGenerateErrorCount;
    return result;
}

bool modGenerate::mnuGenerate_Click() {
    // The generation writes its own log beside the application and closes
    // it; afterwards the designer's log takes the following lines again.
    DesignerState& s = g();
    const QString logBefore = s.gstrLogFile;
    const bool openBefore = s.giLogFileNum > 0;
    struct Restore {
        DesignerState& s;
        const QString& path;
        bool open;
        ~Restore() {
            try {
                if (s.gstrLogFile == path) return;
                CloseLogFile();
                s.gstrLogFile = path;
                if (open) OpenLogFile(kFalse);
            } catch (...) {
            }
        }
    } restore{s, logBefore, openBefore};
    return GenerateApplication(s.gApp.strAppFile, GenerateOptionsFromSettings()).ok();
}

} // namespace pw
