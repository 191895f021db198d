/*
 * Packs the generated files of a form deck into tar/gzip packages by running the external tar and
 * gzip tools in the application folder. There are two routes: BuildFormDeckPackages packs files
 * that are already finished, while StartStreamedPackages, FeedStreamedPackages and
 * FinishStreamedPackages feed names to running tools as the files are written. On the second route
 * a start must come before the feeding, and a finish or an abort must end it. Both routes wrap the
 * inner Jq6xx package in an outer archive with the same helper, and both close in reportPackages,
 * which writes the final log lines and the result. File names and results carry the state between
 * the steps.
 */
#include "designer/files/modPackages.h"

#include "designer/files/FileLayerUtil.h"
#include "designer/core/DesignerTables.h"
#include "designer/shared/HuntERR31.h"
#include "designer/shared/modPaths.h"
#include "designer/core/modSettings.h"
#include "designer/files/modGenFiles.h"
#include "platform/ExactNames.h"
#include "platform/FileWrite.h"
#include "platform/ProcessRunner.h"
#include "platform/WinCodec.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <exception>
#include <functional>
#include <thread>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

// Handed to posix_spawn, so that the streamed tools get the environment of this process.
extern char** environ;

namespace pw {
namespace {

// A CR or LF inside a value would start a new line in the control file or the tar list, so callers
// refuse such text instead of escaping it.
bool hasControlChar(const QString& s) {
    for (QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return true;
    return false;
}

// Runs a tool in the application folder; true when it ran to its end with
// exit code 0.
bool runTool(const QString& tool, const QStringList& args, const QString& folder) {
    // The tools run in the application folder and resolve their file
    // arguments there; the designer's own current folder is left alone.
    const platform::ProcessResult r = platform::runProcess(PackageToolPath(tool), args, kPackageStepTimeoutMs, folder);
    return r.started && r.finished && r.exitCode == 0;
}

// Writes the list file for tar: only bare names that exist in the folder.
bool writeSafeList(const QString& folder, const QString& sourceList, const QString& listPath,
                   const QStringList& extra = {}, bool logSkipped = true) {
    QFile in(sourceList);
    if (!in.open(QIODevice::ReadOnly)) return false;
    // Lines must end with LF alone: from "A.FRM" followed by CR LF the CR stays on the name, and
    // bIsBarePackageName then refuses it as a control character. A closing LF gives one empty last
    // piece, which is passed over silently.
    const QList<QByteArray> lines = in.readAll().split('\n');
    QByteArray out;
    for (const QByteArray& raw : lines) {
        const QString name = platform::fromWindows1252(raw);
        if (name.isEmpty()) continue;
        if (!bIsBarePackageName(name) || !QFileInfo::exists(files::InFolder(folder, name))) {
            if (logSkipped)
                WriteLog(QStringLiteral("Generate - skipped package entry [") + name + QStringLiteral("]"));
            continue;
        }
        // The original bytes go into the list; the decoded name serves only for the checks and the
        // log.
        out += raw + '\n';
    }
    // Extra names are neither checked nor looked up, so the caller must pass only names that it
    // knows to be there, such as the CONTROL folder made just before.
    for (const QString& e : extra) out += platform::toWindows1252(e) + '\n';
    return platform::writeFileWhole(listPath, out);
}

// Renames over the old file in one step: the old one stays until the new
// one takes its name (a link at the destination is replaced, not followed).
bool replaceFile(const QString& from, const QString& to) {
    // rename does not copy: both paths must lie on the same file system, otherwise it fails and
    // the result is false.
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Removes a file, a link or a whole folder without following links, by the
// entries' bytes.
void removeEntry(const QString& path) { platform::removeTreeExactly(path); }

// The log lines of a package's tar and gzip steps as TarGzipFormDeck writes
// them; true when both steps succeeded.
bool logPackSteps(const QString& tarShown, bool tarOk, bool gzipOk) {
    // The tools have already ended when this runs. The lines only retell the two results in the
    // order of the steps, and stop at the first failure.
    WriteLog(QStringLiteral("Generate - tar'ing files..."));
    if (!tarOk) return false;
    WriteLog(QStringLiteral("Generate - tar file [") + tarShown + QStringLiteral("] created!"));
    WriteLog(QStringLiteral("Generate - gzip'ing files..."));
    if (!gzipOk) {
        WriteLog(QStringLiteral("Generate - Failed to gzip files!"));
        return false;
    }
    WriteLog(QStringLiteral("Generate - files gzip'd"));
    return true;
}

// Steps 7 to 9 of the Jq6xx package: the outer archive of the inner package,
// renamed to dl-JQ6XX_<app>_files.tgz; true when it was made.
bool packOuterJq6xx(const QString& folder, const QString& app) {
    // For the app DECK the inner package JQ6XX_DECK_files.tgz is stored in
    // dl-JQ6XX_DECK_files.tar, and its compressed form ends as dl-JQ6XX_DECK_files.tgz.
    const QString tarName = QStringLiteral("JQ6XX_") + app + QStringLiteral("_files.tar");
    const QString innerName = QStringLiteral("JQ6XX_") + app + QStringLiteral("_files.tgz");
    const QString outerTar = QStringLiteral("dl-") + tarName;
    const QString outerPkg = QStringLiteral("dl-JQ6XX_") + app + QStringLiteral("_files.tgz");
    for (const QString& n : {outerTar, outerTar + QStringLiteral(".gz")}) QFile::remove(files::InFolder(folder, n));
    // The "--" ends the options, so that what follows is taken as a file name whatever it begins
    // with.
    const bool outerOk = runTool(QStringLiteral("tar"),
                                 {QStringLiteral("-cv"), QStringLiteral("-f"), outerTar, QStringLiteral("--"), innerName},
                                 folder);
    WriteLog(QStringLiteral("Generate - gzip'ing files..."));
    // gzip is not started after a failed tar; both failures leave by the same branch below.
    const bool outerGzOk =
        outerOk && runTool(QStringLiteral("gzip"),
                           {QStringLiteral("--best"), QStringLiteral("--force"), QStringLiteral("--"), outerTar}, folder);
    // The finished package is touched only by the rename, so after a failed tar or gzip an outer
    // package of an earlier run is still there under its name.
    if (!outerGzOk ||
        !replaceFile(files::InFolder(folder, outerTar + QStringLiteral(".gz")), files::InFolder(folder, outerPkg))) {
        QFile::remove(files::InFolder(folder, outerTar));
        QFile::remove(files::InFolder(folder, outerTar + QStringLiteral(".gz")));
        WriteLog(QStringLiteral("Generate - Failed to gzip files!"));
        return false;
    }
    return true;
}

// The packaging step's closing lines and result, the same for the packages
// made after the files and those made while they were written.
int32_t reportPackages(const QString& strApplFolder, const QString& strApplName, bool bJq4xx, bool bJq6xx,
                       bool jq6Refused, int32_t result4, int32_t result6, const LogCapture& log6,
                       const std::exception_ptr& error6, const std::function<void()>& cleanup,
                       QString* failedPackage) {
    const QString base = files::InFolder(strApplFolder, strApplName);
    const QString dwn = base + QStringLiteral(".DWN");
    const QString package = base + QStringLiteral("_files.tgz");
    QStringList failed;
    // bJq4xx and bJq6xx tell which packages were asked for, the results which were made (1). A
    // package that was not asked for is neither logged nor counted as failed.
    if (bJq4xx) {
        if (result4 == 1) {
            WriteLog(QStringLiteral("Files are generated in folder [") + strApplFolder + QStringLiteral("]"), kTrue);
            WriteLog(QStringLiteral("Files to download are listed in [") + dwn + QStringLiteral("]"), kTrue);
            WriteLog(QStringLiteral("Files are tar/gzip'd in [") + package + QStringLiteral("]"), kTrue);
        } else {
            WriteLog(QStringLiteral("Failed to tar/gzip files!"));
            WriteLog(QStringLiteral("Generate - the Jq4xx package [") + package + QStringLiteral("] was not made"),
                     kTrue, -1, 0x0000FF);
            failed << QStringLiteral("Jq4xx");
        }
    }
    if (bJq6xx) {
        // A refused Jq6xx package never ran, so its result is still 0 and the failure lines below
        // follow this one.
        if (jq6Refused)
            WriteLog(QStringLiteral("Generate - package name, version or user holds a control character"), kTrue);
        // The captured Jq6xx lines come out only here, after the closing lines of the Jq4xx
        // package, so the log reads as if the packages had been made in turn.
        ReplayLog(log6);
        // An exception caught on the worker thread goes on from here in the caller's thread, after
        // its log lines are out and the intermediates are gone. failedPackage is not set in that
        // case.
        if (error6) {
            cleanup();
            std::rethrow_exception(error6);
        }
        if (result6 == 1) {
            WriteLog(QStringLiteral("Files are generated in folder [") + strApplFolder + QStringLiteral("]"), kTrue);
            WriteLog(QStringLiteral("Files for JQ6XX are tar/gzip'd in [dl-JQ6XX_") + strApplName +
                         QStringLiteral("_files.tgz]"),
                     kTrue);
        } else {
            WriteLog(QStringLiteral("Failed to tar/gzip files!"));
            WriteLog(QStringLiteral("Generate - the Jq6xx package [dl-JQ6XX_") + strApplName +
                         QStringLiteral("_files.tgz] was not made"),
                     kTrue, -1, 0x0000FF);
            failed << QStringLiteral("Jq6xx");
        }
        cleanup();
    }
    // Gives "Jq4xx", "Jq6xx" or "Jq4xx and Jq6xx", and an empty string when nothing failed. The
    // result is then 1, also when no package was asked for.
    if (failedPackage) *failedPackage = failed.join(QStringLiteral(" and "));
    return failed.isEmpty() ? 1 : 0;
}

} // namespace

// An unset or empty PW_TOOLS_ROOT gives /usr/bin, so "tar" becomes /usr/bin/tar. The path holds a
// slash, so PATH is not searched.
QString PackageToolPath(const QString& tool) {
    QByteArray root = qgetenv("PW_TOOLS_ROOT");
    return (root.isEmpty() ? QStringLiteral("/usr/bin") : QString::fromLocal8Bit(root)) + QLatin1Char('/') + tool;
}

// Accepts only a name that stays inside the folder: "A.FRM" passes, while "..", "../A.FRM" and
// "-x" do not.
bool bIsBarePackageName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
    // A leading dash could make a tool take the name for an option.
    if (name.startsWith(QLatin1Char('-'))) return false;
    // The backslash is refused too, although it is an ordinary character in file names here.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) return false;
    return !hasControlChar(name);
}

// Builds four "Key: value" lines that end in CR LF. The values are checked first because a line
// break inside one would add a line of its own; on refusal out keeps what it held.
bool BuildPackageControlFile(const QString& name, const QString& version, const QString& user, QByteArray& out) {
    if (hasControlChar(name) || hasControlChar(version) || hasControlChar(user)) return false;
    const QString text = QStringLiteral("Package: ") + name + QStringLiteral("\r\nVersion: ") + version +
                         QStringLiteral("\r\nUser: ") + user + QStringLiteral("\r\nType: unsigned\r\n");
    out = platform::toWindows1252(text);
    return true;
}

void TarGzipFormDeck(const QString& strApplBase, QString& strPackage, int32_t& lResult) {
    // Set before anything can fail, so that an early return reports failure; only the last step
    // sets it to 1.
    lResult = 0;
    try {
        const QFileInfo base(strApplBase);
        const QString folder = base.absolutePath();
        const QString app = base.fileName();
        // Takes one pair of enclosing quotes off the caller's own string. The size check keeps a
        // single quote character from counting as both the opening and the closing one.
        if (strPackage.size() >= 2 && strPackage.startsWith(QLatin1Char('"')) && strPackage.endsWith(QLatin1Char('"')))
            strPackage = strPackage.mid(1, strPackage.size() - 2);
        const QString tarName = app + QStringLiteral("_files.tar");
        const QString tarPath = files::InFolder(folder, tarName);
        const QString listName = app + QStringLiteral(".pkglist");
        const QString listPath = files::InFolder(folder, listName);
        // Leftovers of an earlier run must go first, because the exists checks below take these
        // files as proof that the tools made them now.
        QFile::remove(tarPath);
        QFile::remove(tarPath + QStringLiteral(".gz"));
        if (!writeSafeList(folder, strApplBase + QStringLiteral(".DWN"), listPath)) return;
        WriteLog(QStringLiteral("Generate - tar'ing files..."));
        // --dereference stores the contents a link points to, not the link. --verbatim-files-from
        // must stand before -T: it makes tar take the list's lines as plain names, not as options.
        // The bare names are found because the tool runs in the folder.
        const bool tarOk = runTool(QStringLiteral("tar"),
                                   {QStringLiteral("-cv"), QStringLiteral("--dereference"),
                                    QStringLiteral("--verbatim-files-from"), QStringLiteral("-T"), listName,
                                    QStringLiteral("-f"), tarName},
                                   folder);
        // Removed before the result is looked at, so that the list goes on success and on failure.
        QFile::remove(listPath);
        if (!tarOk || !QFile::exists(tarPath)) {
            QFile::remove(tarPath);
            return;
        }
        WriteLog(QStringLiteral("Generate - tar file [") + tarPath + QStringLiteral("] created!"));
        WriteLog(QStringLiteral("Generate - gzip'ing files..."));
        // gzip puts the .gz in the place of the tar, so after success there is no tar left to
        // remove.
        const bool gzOk = runTool(QStringLiteral("gzip"),
                                  {QStringLiteral("--best"), QStringLiteral("--force"), QStringLiteral("--"), tarName},
                                  folder);
        if (!gzOk || !QFile::exists(tarPath + QStringLiteral(".gz"))) {
            WriteLog(QStringLiteral("Generate - Failed to gzip files!"));
            QFile::remove(tarPath);
            return;
        }
        WriteLog(QStringLiteral("Generate - files gzip'd"));
        // The tool failures above return with lResult 0, but a failed rename is raised as an
        // error.
        if (!replaceFile(tarPath + QStringLiteral(".gz"), strPackage))
            RaiseError(errPathFileAccess, QStringLiteral("Cannot rename ") + tarPath + QStringLiteral(".gz"));
        lResult = 1;
    } catch (...) {
        ErrorIn(QStringLiteral("frmMain.TarGzipFormDeck(strApplBase,strPackage,lResult)"),
                {strApplBase, strPackage, lResult}, ERR_RERAISE);
    }
}

// Expects the list NEW_<app>.DWN in the folder, which BuildFormDeckPackages writes beforehand. It
// makes the inner package and then has packOuterJq6xx wrap it; lResult is 1 only when both are
// done.
void TarGzipJq6xxFormDeck(const QString& strApplBase, QString& strInnerPackage, int32_t& lResult) {
    lResult = 0;
    try {
        const QFileInfo base(strApplBase);
        const QString folder = base.absolutePath();
        const QString app = base.fileName();
        const QString tarName = QStringLiteral("JQ6XX_") + app + QStringLiteral("_files.tar");
        const QString listName = QStringLiteral("NEW_") + app + QStringLiteral(".DWN");
        for (const QString& n : {tarName, tarName + QStringLiteral(".gz")}) QFile::remove(files::InFolder(folder, n));
        WriteLog(QStringLiteral("Generate - tar'ing files..."));
        // The Jq4xx package is excluded by name: it may be replaced on another thread at this very
        // moment, and it has no place inside this one.
        const bool tarOk =
            runTool(QStringLiteral("tar"),
                    {QStringLiteral("-cv"), QStringLiteral("--dereference"), QStringLiteral("--exclude"),
                     app + QStringLiteral("_files.tgz"), QStringLiteral("--verbatim-files-from"), QStringLiteral("-T"), listName, QStringLiteral("-f"),
                     tarName},
                    folder);
        if (!tarOk || !QFile::exists(files::InFolder(folder, tarName))) return;
        WriteLog(QStringLiteral("Generate - tar file [") + tarName + QStringLiteral("] created!"));
        WriteLog(QStringLiteral("Generate - gzip'ing files..."));
        const bool gzOk = runTool(QStringLiteral("gzip"),
                                  {QStringLiteral("--best"), QStringLiteral("--force"), QStringLiteral("--"), tarName},
                                  folder);
        if (!gzOk || !QFile::exists(files::InFolder(folder, tarName + QStringLiteral(".gz")))) {
            WriteLog(QStringLiteral("Generate - Failed to gzip files!"));
            QFile::remove(files::InFolder(folder, tarName));
            return;
        }
        WriteLog(QStringLiteral("Generate - files gzip'd"));
        // strInnerPackage must be JQ6XX_<app>_files.tgz in the same folder, because packOuterJq6xx
        // builds that name itself and is not given this path.
        if (!replaceFile(files::InFolder(folder, tarName + QStringLiteral(".gz")), strInnerPackage)) return;
        if (!packOuterJq6xx(folder, app)) return;
        lResult = 1;
    } catch (...) {
        ErrorIn(QStringLiteral("frmMain.TarGzipJq6xxFormDeck(strApplBase,strInnerPackage,lResult)"),
                {strApplBase, strInnerPackage, lResult}, ERR_RERAISE);
    }
}

int32_t BuildFormDeckPackages(const QString& strApplFolder, const QString& strApplName, bool bJq6xx,
                              const QString& strPkgName, const QString& strPkgVersion, const QString& strPkgUser,
                              bool bJq4xx, QString* failedPackage) {
    const QString base = files::InFolder(strApplFolder, strApplName);
    const QString dwn = base + QStringLiteral(".DWN");
    QString package = base + QStringLiteral("_files.tgz");
    const QString controlDir = files::InFolder(strApplFolder, QStringLiteral("CONTROL"));
    const QString newList =
        files::InFolder(strApplFolder, QStringLiteral("NEW_") + strApplName + QStringLiteral(".DWN"));
    QString inner =
        files::InFolder(strApplFolder, QStringLiteral("JQ6XX_") + strApplName + QStringLiteral("_files.tgz"));
    // Removes the Jq6xx intermediates only; the finished packages stay.
    auto cleanup = [&]() {
        QFile::remove(inner);
        QFile::remove(newList);
        removeEntry(controlDir);
    };

    // The Jq6xx inputs (control file and list) are made first, so that the
    // two packages, whose compression takes most of the time, are made side
    // by side: the Jq6xx one on a worker thread whose log lines are written
    // afterwards, in the order they would have had one after the other.
    bool jq6Refused = false, jq6Ready = false;
    if (bJq6xx) {
        QByteArray control;
        // Refused values leave the folder as it is and start no worker; reportPackages tells of
        // the refusal.
        if (!BuildPackageControlFile(strPkgName, strPkgVersion, strPkgUser, control)) {
            jq6Refused = true;
        } else {
            // CONTROL is made afresh as a real folder: whatever had the name
            // (a link, a file) is removed, never followed.
            cleanup();
            // The order matters: mkdir fails if anything still has the name, and the control file
            // is written only into the folder just made. Skipped entries are logged here only when
            // there is no Jq4xx package, whose own list would log the same ones.
            jq6Ready = QDir().mkdir(controlDir) && !QFileInfo(controlDir).isSymLink() &&
                       platform::writeFileWhole(files::InFolder(controlDir, QStringLiteral("control")), control) &&
                       writeSafeList(strApplFolder, dwn, newList, {QStringLiteral("CONTROL")}, !bJq4xx);
        }
    }
    // A package that never starts keeps the result 0 and is reported as not made.
    int32_t result4 = 0, result6 = 0;
    LogCapture log6;
    std::exception_ptr error6;
    std::thread worker;
    if (jq6Ready)
        worker = std::thread([&]() {
            // The capture holds for this thread only, so the Jq4xx lines of the calling thread go
            // on to the log directly.
            SetThreadLogCapture(&log6);
            try {
                TarGzipJq6xxFormDeck(base, inner, result6);
            } catch (...) {
                // An exception that left the thread function would end the program, so it is kept
                // for reportPackages to throw again.
                error6 = std::current_exception();
            }
            SetThreadLogCapture(nullptr);
        });
    if (bJq4xx) {
        try {
            TarGzipFormDeck(base, package, result4);
        } catch (...) {
            // The worker uses local variables by reference and the files that cleanup removes, so
            // it must have ended first. Destroying a thread that is still joinable would also end
            // the program.
            if (worker.joinable()) worker.join();
            cleanup();
            throw;
        }
    }
    // result6, log6 and error6 belong to the worker until this join; reading them earlier would be
    // a data race.
    if (worker.joinable()) worker.join();

    return reportPackages(strApplFolder, strApplName, bJq4xx, bJq6xx, jq6Refused, result4, result6, log6, error6,
                          cleanup, failedPackage);
}



// ---- packages made while their files are written --------------------------

class PackageStream {
public:
    // No tar file is written under tarName: it gives the name of the .gz and the name stored in
    // the gzip header.
    PackageStream(QString folder, QString tarName) : folder_(std::move(folder)), tarName_(std::move(tarName)) {}
    // Stops tools that still run and removes the .gz, unless Keep was called.
    ~PackageStream() { Abort(); }

    QString gzPath() const { return files::InFolder(folder_, tarName_ + QStringLiteral(".gz")); }

    // Sets up the chain: names go through the socket to tar's input, tar's archive through the
    // pipe to gzip, and gzip's output into the .gz. Both tools run from here on, before any name
    // has been added.
    bool Start(const QStringList& tarOptions) {
        QFile::remove(files::InFolder(folder_, tarName_));
        QFile::remove(gzPath());
        int list[2] = {-1, -1}, data[2] = {-1, -1};
        // The list goes through a socket so that a write after tar has gone
        // fails instead of raising SIGPIPE.
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, list) != 0) return false;
        // Close-on-exec matters for the ends of the chain: a tool that inherited a writing end of
        // the socket or the pipe would keep its reader from ever seeing the end of input. The
        // copies that spawn makes on 0, 1 and 2 stay open.
        if (pipe2(data, O_CLOEXEC) != 0) {
            ::close(list[0]);
            ::close(list[1]);
            return false;
        }
        const QByteArray out = QFile::encodeName(gzPath());
        // The old .gz was removed above, so O_EXCL and O_NOFOLLOW make the open fail if a file or
        // a link has taken the name since.
        const int outFd = ::open(out.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        const int nullFd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        // The listed names are taken from the application folder (-C), not
        // from the process's current folder.
        QStringList tarArgs = {QStringLiteral("-c"), QStringLiteral("--dereference"), QStringLiteral("-C"), folder_};
        // The first "-" makes tar read the list from its input, the second makes it write the
        // archive to its output. The caller's options stand before -T.
        tarArgs << tarOptions
                << QStringList{QStringLiteral("--verbatim-files-from"), QStringLiteral("-T"), QStringLiteral("-"),
                               QStringLiteral("-f"), QStringLiteral("-")};
        if (outFd >= 0 && nullFd >= 0) {
            tarPid_ = spawn(PackageToolPath(QStringLiteral("tar")), tarArgs, list[0], data[1], nullFd);
            if (tarPid_ > 0)
                gzPid_ = spawn(PackageToolPath(QStringLiteral("gzip")),
                               {QStringLiteral("--best"), QStringLiteral("-n"), QStringLiteral("-c")}, data[0], outFd,
                               nullFd);
        }
        // This process must let go of the tools' ends: gzip sees the end of its input only when no
        // one else holds data[1], and Add can notice that tar has gone only when list[0] is closed
        // here. Only list[1] is kept.
        for (int fd : {list[0], data[0], data[1], outFd, nullFd})
            if (fd >= 0) ::close(fd);
        listFd_ = list[1];
        // If only tar started, Abort stops it and removes the empty .gz.
        if (tarPid_ <= 0 || gzPid_ <= 0) {
            Abort();
            return false;
        }
        return true;
    }

    // Sends one line of tar's list. It can block while tar is busy and the socket is full, and
    // returns false once the list is closed or tar has gone.
    bool Add(const QString& name) {
        if (listFd_ < 0) return false;
        const QByteArray line = platform::toWindows1252(name) + '\n';
        qsizetype done = 0;
        while (done < line.size()) {
            // send may take only a part: if 6 bytes of a 10-byte line go out, the next turn sends
            // the other 4. MSG_NOSIGNAL turns the signal for a closed far end into an error
            // result.
            const ssize_t n = ::send(listFd_, line.constData() + done, size_t(line.size() - done), MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            done += n;
        }
        return true;
    }

    // Ends the list and waits: tarOk and gzipOk tell how each tool ended.
    void Finish(bool& tarOk, bool& gzipOk) {
        // Closing the list is what tells tar that no more names come; without it tar would wait
        // until the time-out.
        if (listFd_ >= 0) {
            ::close(listFd_);
            listFd_ = -1;
        }
        tarOk = wait(tarPid_);
        // The wait stands first in the condition so that gzip is waited for even when tar failed.
        // The header is stamped only when both tools succeeded.
        gzipOk = wait(gzPid_) && tarOk && stampHeader();
    }

    void Abort() {
        if (listFd_ >= 0) {
            ::close(listFd_);
            listFd_ = -1;
        }
        // wait sets the pid to -1, so after Finish, or on a second call, there is nothing left to
        // kill.
        for (pid_t* pid : {&tarPid_, &gzPid_})
            if (*pid > 0) {
                ::kill(*pid, SIGKILL);
                wait(*pid);
            }
        // Set by Keep as well: from then on the .gz is no longer this object's to remove.
        if (aborted_) return;
        aborted_ = true;
        QFile::remove(gzPath());
    }
    void Keep() { aborted_ = true; }  // the .gz has been renamed to its package

private:
    static pid_t spawn(const QString& program, const QStringList& args, int in, int out, int err) {
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, in, 0);
        posix_spawn_file_actions_adddup2(&fa, out, 1);
        posix_spawn_file_actions_adddup2(&fa, err, 2);
        const QByteArray prog = QFile::encodeName(program);
        // argv only points into these byte arrays, so they must live until posix_spawn has
        // returned.
        std::vector<QByteArray> store;
        store.push_back(prog);
        for (const QString& a : args) store.push_back(QFile::encodeName(a));
        std::vector<char*> argv;
        for (QByteArray& b : store) argv.push_back(b.data());
        argv.push_back(nullptr);
        pid_t pid = -1;
        // posix_spawn returns an error number instead of setting errno; a failure becomes -1,
        // which the callers take as not started.
        const int rc = posix_spawn(&pid, prog.constData(), &fa, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&fa);
        return rc == 0 ? pid : -1;
    }
    // Waits for a child, at most the time-out of one tool run (then it is
    // stopped); true when it exited with 0.
    static bool wait(pid_t& pid) {
        // Covers a tool that never started and one that has already been waited for.
        if (pid <= 0) return false;
        int status = 0;
        pid_t r = 0;
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            // With WNOHANG a result of 0 means that the child still runs; the loop then sleeps 2
            // ms and asks again until the time-out.
            r = ::waitpid(pid, &status, WNOHANG);
            if (r < 0 && errno == EINTR) continue;
            if (r != 0) break;
            if (waited.elapsed() > kPackageStepTimeoutMs) {
                ::kill(pid, SIGKILL);
                // After SIGKILL the child must still be collected, or it would stay as a zombie.
                do r = ::waitpid(pid, &status, 0);
                while (r < 0 && errno == EINTR);
                pid = -1;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Forgotten at once, because the system may give the number to another process, which a
        // later Abort must not kill.
        pid = -1;
        // A child ended by a signal has no exit code and counts as failed.
        return r > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    // gzip -n wrote no name and no time; gzip of the finished .tar stores
    // both: the header is written as that one would be.
    bool stampHeader() {
        QFile f(gzPath());
        if (!f.open(QIODevice::ReadOnly)) return false;
        QByteArray gz = f.readAll();
        f.close();
        // 18 bytes are the 10-byte gzip header and the 8-byte trailer, the least a gzip file needs
        // besides its data. The flags must be 0: only then does the compressed data start at byte
        // 10, where the name is put in.
        if (gz.size() < 18 || uchar(gz[0]) != 0x1f || uchar(gz[1]) != 0x8b || gz[3] != 0) return false;
        const quint32 now = quint32(std::time(nullptr));
        QByteArray head = gz.left(10);
        head[3] = 0x08;  // FNAME
        // The time is stored low byte first: 0x12345678 becomes 78 56 34 12 in bytes 4 to 7.
        for (int i = 0; i < 4; ++i) head[4 + i] = char((now >> (8 * i)) & 0xFF);
        // The name ends with a zero byte and goes between the fixed header and the data. The
        // trailer's checksum and length cover only the uncompressed data, so they stay valid.
        head += QFile::encodeName(tarName_) + '\0';
        return platform::writeFileWhole(gzPath(), head + gz.mid(10));
    }

    QString folder_, tarName_;
    // -1 means that there is no child to wait for or to stop.
    pid_t tarPid_ = -1, gzPid_ = -1;
    int listFd_ = -1;
    bool aborted_ = false;
};

// Defined below PackageStream because deleting the streams needs the complete type.
StreamedPackages::StreamedPackages() = default;
StreamedPackages::~StreamedPackages() { AbortStreamedPackages(*this); }
bool StreamedPackages::running() const { return jq4 || jq6; }

bool StartStreamedPackages(StreamedPackages& p, const QString& strApplFolder, const QString& strApplName,
                           bool bJq4xx, bool bJq6xx, const QString& strPkgName, const QString& strPkgVersion,
                           const QString& strPkgUser) {
    // Kept so that AbortStreamedPackages can find the CONTROL folder later.
    p.folder = strApplFolder;
    if (bJq4xx) {
        p.jq4 = std::make_unique<PackageStream>(strApplFolder, strApplName + QStringLiteral("_files.tar"));
        if (!p.jq4->Start({})) p.jq4.reset();
    }
    if (bJq6xx) {
        QByteArray control;
        const QString controlDir = files::InFolder(strApplFolder, QStringLiteral("CONTROL"));
        if (!BuildPackageControlFile(strPkgName, strPkgVersion, strPkgUser, control)) {
            // A refusal is not a failed start: the function can still return true, and
            // FinishStreamedPackages reports the package as not made.
            p.jq6Refused = true;
        } else {
            // The control file must be complete before the end of the run, when CONTROL is added
            // to the list as its last name.
            removeEntry(controlDir);
            if (QDir().mkdir(controlDir) && !QFileInfo(controlDir).isSymLink() &&
                platform::writeFileWhole(files::InFolder(controlDir, QStringLiteral("control")), control)) {
                p.jq6 = std::make_unique<PackageStream>(strApplFolder,
                                                        QStringLiteral("JQ6XX_") + strApplName +
                                                            QStringLiteral("_files.tar"));
                if (!p.jq6->Start({QStringLiteral("--exclude"), strApplName + QStringLiteral("_files.tgz")}))
                    p.jq6.reset();
            }
            if (!p.jq6) removeEntry(controlDir);
        }
    }
    // Either both asked-for packages run, or the caller packs afresh.
    const bool ok = (!bJq4xx || p.jq4) && (!bJq6xx || p.jq6 || p.jq6Refused);
    // One running package alone is not kept; after false nothing is running.
    if (!ok) AbortStreamedPackages(p);
    return ok;
}

// The entry's file must be complete on disk by now, because tar may read it at once. Entries must
// come in the order of the later download list.
void FeedStreamedPackages(StreamedPackages& p, const QString& entry) {
    if (!p.running()) return;
    // Kept so that FinishStreamedPackages can compare what tar was given with the final list.
    p.fed << entry;
    // A tool that has gone shows at the end, when it is waited for.
    if (p.jq4) p.jq4->Add(entry);
    if (p.jq6) p.jq6->Add(entry);
}

void AbortStreamedPackages(StreamedPackages& p) {
    p.jq4.reset();
    if (p.jq6) {
        // The reset ends tar before CONTROL, which tar may be reading, is removed.
        p.jq6.reset();
        removeEntry(files::InFolder(p.folder, QStringLiteral("CONTROL")));
    }
    p.fed.clear();
}

// Returns 1 when the packages asked for were made, 0 when one failed, and -1 when the names
// already fed do not fit the list, so that nothing was packed.
int32_t FinishStreamedPackages(StreamedPackages& p, const QString& strApplFolder, const QString& strApplName,
                               const QStringList& downloadList, QString* failedPackage) {
    // Noted now because the streams are reset before reportPackages needs to know what was asked
    // for.
    const bool bJq4xx = bool(p.jq4);
    const bool bJq6xx = bool(p.jq6) || p.jq6Refused;
    const QString controlDir = files::InFolder(strApplFolder, QStringLiteral("CONTROL"));
    const QString inner =
        files::InFolder(strApplFolder, QStringLiteral("JQ6XX_") + strApplName + QStringLiteral("_files.tgz"));
    const QString newList =
        files::InFolder(strApplFolder, QStringLiteral("NEW_") + strApplName + QStringLiteral(".DWN"));
    auto cleanup = [&]() {
        QFile::remove(inner);
        QFile::remove(newList);
        removeEntry(controlDir);
    };
    // The fed names must be the beginning of the list: after A, B the list A, B, C goes on with C,
    // while A, C gives -1. A name that tar has been given cannot be taken back.
    if (downloadList.mid(0, p.fed.size()) != p.fed) {
        AbortStreamedPackages(p);
        cleanup();
        return -1;
    }
    // The rest of the list is taken once, before the loop, so it does not shift while the calls
    // make p.fed longer.
    for (const QString& e : downloadList.mid(p.fed.size())) FeedStreamedPackages(p, e);
    // Added last, as in the list of the other route, and only to the Jq6xx stream; it bypasses
    // p.fed because it is not part of the download list.
    if (p.jq6) p.jq6->Add(QStringLiteral("CONTROL"));

    // Both tools finish side by side; the log lines follow in the order of
    // the packages made one after the other.
    bool tar4 = false, gz4 = false, tar6 = false, gz6 = false;
    std::thread worker;
    if (p.jq6) worker = std::thread([&] { p.jq6->Finish(tar6, gz6); });
    if (p.jq4) p.jq4->Finish(tar4, gz4);
    // tar6 and gz6 are written by the worker and may be read only after this join.
    if (worker.joinable()) worker.join();

    int32_t result4 = 0, result6 = 0;
    if (p.jq4) {
        const QString tarPath = files::InFolder(strApplFolder, strApplName + QStringLiteral("_files.tar"));
        if (logPackSteps(tarPath, tar4, gz4)) {
            if (!replaceFile(p.jq4->gzPath(),
                             files::InFolder(strApplFolder, strApplName + QStringLiteral("_files.tgz")))) {
                // The streams and intermediates are cleared away first, because the raised error
                // leaves the function here.
                AbortStreamedPackages(p);
                cleanup();
                RaiseError(errPathFileAccess, QStringLiteral("Cannot rename ") + tarPath + QStringLiteral(".gz"));
            }
            // Tells the stream that the .gz has moved, so that its destructor removes nothing.
            p.jq4->Keep();
            result4 = 1;
        }
    }
    LogCapture log6;
    if (p.jq6) {
        // The tools have ended, but the lines are still captured: reportPackages must write the
        // Jq4xx closing lines before them.
        SetThreadLogCapture(&log6);
        const QString tarName = QStringLiteral("JQ6XX_") + strApplName + QStringLiteral("_files.tar");
        // The rename gives the inner package the name under which packOuterJq6xx looks for it.
        if (logPackSteps(tarName, tar6, gz6) && replaceFile(p.jq6->gzPath(), inner)) {
            p.jq6->Keep();
            if (packOuterJq6xx(strApplFolder, strApplName)) result6 = 1;
        }
        SetThreadLogCapture(nullptr);
    }
    // A stream that was not marked with Keep removes its .gz here.
    p.jq4.reset();
    p.jq6.reset();
    p.fed.clear();
    // The empty argument stands for no stored exception: unlike the other route, this one runs no
    // step on the worker that catches one.
    return reportPackages(strApplFolder, strApplName, bJq4xx, bJq6xx, p.jq6Refused, result4, result6, log6, {},
                          cleanup, failedPackage);
}

} // namespace pw
