#pragma once
// The operating system's name and version as the designer logs them (module
// modGeneral).
#include <QString>
#include <cstdint>

namespace pw {

// An operating-system version record as the version query fills it.
struct OsVersionInfo {
    uint32_t platformId = 0;
    uint32_t major = 0, minor = 0, build = 0;
    QString servicePack;
};
// Names the version (gstrOSName, gstrOSBuild, gstrOSServicePack) and returns
// its code 1 to 9; 9 leaves the name unchanged.
int32_t GetWindowsVersion(const OsVersionInfo& info);
// The running system: its product name and kernel version; code 9.
int32_t GetWindowsVersion();
// The "Running on OS: ..." line that the start-up logs.
QString OsLogLine();

} // namespace pw
