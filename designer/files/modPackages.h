#pragma once
// The compressed packages of a generated application: the Jq4xx package
// <app>_files.tgz and the Jq6xx package dl-JQ6XX_<app>_files.tgz, made with
// GNU tar and gzip run as child processes with argument lists.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

namespace pw {

// Where the archive tools live: PW_TOOLS_ROOT or /usr/bin.
QString PackageToolPath(const QString& tool);
// Time-out of one tool run.
constexpr int kPackageStepTimeoutMs = 5 * 60 * 1000;

// True for a name that may go into a package list: a bare file name (no
// folder, not "." or "..", no leading "-", no control character).
bool bIsBarePackageName(const QString& name);
// The control file CONTROL/control (CR LF lines). Refuses (returns false)
// texts holding a control character.
bool BuildPackageControlFile(const QString& name, const QString& version, const QString& user, QByteArray& out);

// strApplBase: application folder + "/" + application name. strPackage: the
// Jq4xx package path. lResult: 1 success, 0 failure.
void TarGzipFormDeck(const QString& strApplBase, QString& strPackage, int32_t& lResult);
// strInnerPackage: the path of JQ6XX_<app>_files.tgz.
void TarGzipJq6xxFormDeck(const QString& strApplBase, QString& strInnerPackage, int32_t& lResult);

// The packaging step of a generation: the Jq4xx package when bJq4xx, and the
// Jq6xx package when bJq6xx. Returns 1 when every package that was asked for
// was built, else 0; failedPackage then names the one that failed ("Jq4xx",
// "Jq6xx" or both joined by " and "). Each package is made under a passing
// name and renamed over the old one only when whole: a failed package leaves
// the old one, and never touches the other package.
int32_t BuildFormDeckPackages(const QString& strApplFolder, const QString& strApplName, bool bJq6xx,
                              const QString& strPkgName, const QString& strPkgVersion, const QString& strPkgUser,
                              bool bJq4xx = true, QString* failedPackage = nullptr);

// Packages made while the generation writes their files: tar reads the list
// from a pipe as entries come (in download-list order) and its archive goes
// straight through gzip, so that packing overlaps the compiling. The
// outputs are those of TarGzipFormDeck and TarGzipJq6xxFormDeck, byte for
// byte (the gzip header gets the name and time that gzip of the finished
// .tar would store).
class PackageStream;
struct StreamedPackages {
    StreamedPackages();
    ~StreamedPackages();  // aborts what is still running
    std::unique_ptr<PackageStream> jq4, jq6;
    bool jq6Refused = false;  // the control file's texts were refused
    QStringList fed;          // entries handed to the tools so far
    QString folder;
    bool running() const;
};
// Starts the packages that are asked for (the Jq6xx one with its CONTROL
// folder and control file). False when nothing could be started.
bool StartStreamedPackages(StreamedPackages& p, const QString& strApplFolder, const QString& strApplName,
                           bool bJq4xx, bool bJq6xx, const QString& strPkgName, const QString& strPkgVersion,
                           const QString& strPkgUser);
// Hands one download-list entry (a file already whole in the folder) to the
// running packages.
void FeedStreamedPackages(StreamedPackages& p, const QString& entry);
// Ends the packages with the rest of the download list and makes the package
// files, with the log lines and result of BuildFormDeckPackages. Returns -1
// (after stopping the tools) when the entries fed are not the list's first
// ones; the caller then packs afresh.
int32_t FinishStreamedPackages(StreamedPackages& p, const QString& strApplFolder, const QString& strApplName,
                               const QStringList& downloadList, QString* failedPackage = nullptr);
// Stops the tools and removes what they made.
void AbortStreamedPackages(StreamedPackages& p);

} // namespace pw
