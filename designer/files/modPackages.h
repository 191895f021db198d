#pragma once
// The compressed packages of a generated application: the Jq4xx package
// <app>_files.tgz and the Jq6xx package dl-JQ6XX_<app>_files.tgz, made with
// GNU tar and gzip run as child processes with argument lists.
#include <QString>
#include <QStringList>
#include <cstdint>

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

} // namespace pw
