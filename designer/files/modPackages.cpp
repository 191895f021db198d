#include "designer/files/modPackages.h"

#include "designer/core/DesignerTables.h"
#include "designer/shared/HuntERR31.h"
#include "designer/shared/modPaths.h"
#include "designer/core/modSettings.h"
#include "designer/files/modGenFiles.h"
#include "platform/FileWrite.h"
#include "platform/ProcessRunner.h"
#include "platform/WinCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <exception>
#include <thread>

namespace pw {
namespace {

bool hasControlChar(const QString& s) {
    for (QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return true;
    return false;
}

QString join(const QString& folder, const QString& name) { return folder + QLatin1Char('/') + name; }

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
    const QList<QByteArray> lines = in.readAll().split('\n');
    QByteArray out;
    for (const QByteArray& raw : lines) {
        const QString name = platform::fromWindows1252(raw);
        if (name.isEmpty()) continue;
        if (!bIsBarePackageName(name) || !QFileInfo::exists(join(folder, name))) {
            if (logSkipped)
                WriteLog(QStringLiteral("Generate - skipped package entry [") + name + QStringLiteral("]"));
            continue;
        }
        out += raw + '\n';
    }
    for (const QString& e : extra) out += platform::toWindows1252(e) + '\n';
    return platform::writeFileWhole(listPath, out);
}

// Renames over the old file in one step: the old one stays until the new
// one takes its name (a link at the destination is replaced, not followed).
bool replaceFile(const QString& from, const QString& to) {
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Removes a file, a link or a whole folder without following links.
void removeEntry(const QString& path) {
    const QFileInfo fi(path);
    if (fi.isSymLink() || !fi.isDir()) QFile::remove(path);
    else QDir(path).removeRecursively();
}

} // namespace

QString PackageToolPath(const QString& tool) {
    QByteArray root = qgetenv("PW_TOOLS_ROOT");
    return (root.isEmpty() ? QStringLiteral("/usr/bin") : QString::fromLocal8Bit(root)) + QLatin1Char('/') + tool;
}

bool bIsBarePackageName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
    if (name.startsWith(QLatin1Char('-'))) return false;
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) return false;
    return !hasControlChar(name);
}

bool BuildPackageControlFile(const QString& name, const QString& version, const QString& user, QByteArray& out) {
    if (hasControlChar(name) || hasControlChar(version) || hasControlChar(user)) return false;
    const QString text = QStringLiteral("Package: ") + name + QStringLiteral("\r\nVersion: ") + version +
                         QStringLiteral("\r\nUser: ") + user + QStringLiteral("\r\nType: unsigned\r\n");
    out = platform::toWindows1252(text);
    return true;
}

void TarGzipFormDeck(const QString& strApplBase, QString& strPackage, int32_t& lResult) {
    lResult = 0;
    try {
        const QFileInfo base(strApplBase);
        const QString folder = base.absolutePath();
        const QString app = base.fileName();
        if (strPackage.size() >= 2 && strPackage.startsWith(QLatin1Char('"')) && strPackage.endsWith(QLatin1Char('"')))
            strPackage = strPackage.mid(1, strPackage.size() - 2);
        const QString tarName = app + QStringLiteral("_files.tar");
        const QString tarPath = join(folder, tarName);
        const QString listName = app + QStringLiteral(".pkglist");
        const QString listPath = join(folder, listName);
        QFile::remove(tarPath);
        QFile::remove(tarPath + QStringLiteral(".gz"));
        if (!writeSafeList(folder, strApplBase + QStringLiteral(".DWN"), listPath)) return;
        WriteLog(QStringLiteral("Generate - tar'ing files..."));
        const bool tarOk = runTool(QStringLiteral("tar"),
                                   {QStringLiteral("-cv"), QStringLiteral("--dereference"),
                                    QStringLiteral("--verbatim-files-from"), QStringLiteral("-T"), listName,
                                    QStringLiteral("-f"), tarName},
                                   folder);
        QFile::remove(listPath);
        if (!tarOk || !QFile::exists(tarPath)) {
            QFile::remove(tarPath);
            return;
        }
        WriteLog(QStringLiteral("Generate - tar file [") + tarPath + QStringLiteral("] created!"));
        WriteLog(QStringLiteral("Generate - gzip'ing files..."));
        const bool gzOk = runTool(QStringLiteral("gzip"),
                                  {QStringLiteral("--best"), QStringLiteral("--force"), QStringLiteral("--"), tarName},
                                  folder);
        if (!gzOk || !QFile::exists(tarPath + QStringLiteral(".gz"))) {
            WriteLog(QStringLiteral("Generate - Failed to gzip files!"));
            QFile::remove(tarPath);
            return;
        }
        WriteLog(QStringLiteral("Generate - files gzip'd"));
        if (!replaceFile(tarPath + QStringLiteral(".gz"), strPackage))
            RaiseError(errPathFileAccess, QStringLiteral("Cannot rename ") + tarPath + QStringLiteral(".gz"));
        lResult = 1;
    } catch (...) {
        ErrorIn(QStringLiteral("frmMain.TarGzipFormDeck(strApplBase,strPackage,lResult)"),
                {strApplBase, strPackage, lResult}, ERR_RERAISE);
    }
}

void TarGzipJq6xxFormDeck(const QString& strApplBase, QString& strInnerPackage, int32_t& lResult) {
    lResult = 0;
    try {
        const QFileInfo base(strApplBase);
        const QString folder = base.absolutePath();
        const QString app = base.fileName();
        const QString tarName = QStringLiteral("JQ6XX_") + app + QStringLiteral("_files.tar");
        const QString listName = QStringLiteral("NEW_") + app + QStringLiteral(".DWN");
        const QString innerName = QStringLiteral("JQ6XX_") + app + QStringLiteral("_files.tgz");
        const QString outerTar = QStringLiteral("dl-") + tarName;
        const QString outerPkg = QStringLiteral("dl-JQ6XX_") + app + QStringLiteral("_files.tgz");
        for (const QString& n : {tarName, tarName + QStringLiteral(".gz"), outerTar, outerTar + QStringLiteral(".gz")})
            QFile::remove(join(folder, n));
        WriteLog(QStringLiteral("Generate - tar'ing files..."));
        const bool tarOk =
            runTool(QStringLiteral("tar"),
                    {QStringLiteral("-cv"), QStringLiteral("--dereference"), QStringLiteral("--exclude"),
                     app + QStringLiteral("_files.tgz"), QStringLiteral("--verbatim-files-from"), QStringLiteral("-T"), listName, QStringLiteral("-f"),
                     tarName},
                    folder);
        if (!tarOk || !QFile::exists(join(folder, tarName))) return;
        WriteLog(QStringLiteral("Generate - tar file [") + tarName + QStringLiteral("] created!"));
        WriteLog(QStringLiteral("Generate - gzip'ing files..."));
        const bool gzOk = runTool(QStringLiteral("gzip"),
                                  {QStringLiteral("--best"), QStringLiteral("--force"), QStringLiteral("--"), tarName},
                                  folder);
        if (!gzOk || !QFile::exists(join(folder, tarName + QStringLiteral(".gz")))) {
            WriteLog(QStringLiteral("Generate - Failed to gzip files!"));
            QFile::remove(join(folder, tarName));
            return;
        }
        WriteLog(QStringLiteral("Generate - files gzip'd"));
        if (!replaceFile(join(folder, tarName + QStringLiteral(".gz")), strInnerPackage)) return;
        const bool outerOk = runTool(QStringLiteral("tar"),
                                     {QStringLiteral("-cv"), QStringLiteral("-f"), outerTar, QStringLiteral("--"), innerName},
                                     folder);
        WriteLog(QStringLiteral("Generate - gzip'ing files..."));
        const bool outerGzOk =
            outerOk && runTool(QStringLiteral("gzip"),
                               {QStringLiteral("--best"), QStringLiteral("--force"), QStringLiteral("--"), outerTar},
                               folder);
        if (!outerGzOk || !replaceFile(join(folder, outerTar + QStringLiteral(".gz")), join(folder, outerPkg))) {
            QFile::remove(join(folder, outerTar));
            QFile::remove(join(folder, outerTar + QStringLiteral(".gz")));
            WriteLog(QStringLiteral("Generate - Failed to gzip files!"));
            return;
        }
        lResult = 1;
    } catch (...) {
        ErrorIn(QStringLiteral("frmMain.TarGzipJq6xxFormDeck(strApplBase,strInnerPackage,lResult)"),
                {strApplBase, strInnerPackage, lResult}, ERR_RERAISE);
    }
}

int32_t BuildFormDeckPackages(const QString& strApplFolder, const QString& strApplName, bool bJq6xx,
                              const QString& strPkgName, const QString& strPkgVersion, const QString& strPkgUser,
                              bool bJq4xx, QString* failedPackage) {
    const QString base = join(strApplFolder, strApplName);
    const QString dwn = base + QStringLiteral(".DWN");
    QString package = base + QStringLiteral("_files.tgz");
    const QString controlDir = join(strApplFolder, QStringLiteral("CONTROL"));
    const QString newList = join(strApplFolder, QStringLiteral("NEW_") + strApplName + QStringLiteral(".DWN"));
    QString inner = join(strApplFolder, QStringLiteral("JQ6XX_") + strApplName + QStringLiteral("_files.tgz"));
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
        if (!BuildPackageControlFile(strPkgName, strPkgVersion, strPkgUser, control)) {
            jq6Refused = true;
        } else {
            // CONTROL is made afresh as a real folder: whatever had the name
            // (a link, a file) is removed, never followed.
            cleanup();
            jq6Ready = QDir().mkdir(controlDir) && !QFileInfo(controlDir).isSymLink() &&
                       platform::writeFileWhole(join(controlDir, QStringLiteral("control")), control) &&
                       writeSafeList(strApplFolder, dwn, newList, {QStringLiteral("CONTROL")}, !bJq4xx);
        }
    }
    int32_t result4 = 0, result6 = 0;
    LogCapture log6;
    std::exception_ptr error6;
    std::thread worker;
    if (jq6Ready)
        worker = std::thread([&]() {
            SetThreadLogCapture(&log6);
            try {
                TarGzipJq6xxFormDeck(base, inner, result6);
            } catch (...) {
                error6 = std::current_exception();
            }
            SetThreadLogCapture(nullptr);
        });
    if (bJq4xx) {
        try {
            TarGzipFormDeck(base, package, result4);
        } catch (...) {
            if (worker.joinable()) worker.join();
            cleanup();
            throw;
        }
    }
    if (worker.joinable()) worker.join();

    QStringList failed;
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
        if (jq6Refused)
            WriteLog(QStringLiteral("Generate - package name, version or user holds a control character"), kTrue);
        ReplayLog(log6);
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
    if (failedPackage) *failedPackage = failed.join(QStringLiteral(" and "));
    return failed.isEmpty() ? 1 : 0;
}

} // namespace pw
