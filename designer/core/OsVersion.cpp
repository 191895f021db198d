/*
 * Turns a version record, or the running system, into name, build and service pack texts in the
 * shared designer state. OsLogLine only joins those texts, so a GetWindowsVersion call has to come
 * first.
 */
#include "designer/core/OsVersion.h"

#include "designer/core/DesignerTables.h"

#include <QSysInfo>

namespace pw {

int32_t GetWindowsVersion(const OsVersionInfo& info) {
    DesignerState& s = g();
    int32_t code = 9;
    QString name;
    // Bit 2 wins when both platform bits are set. Version 6.1 is tested before the general major
    // 6, so 6.1 gives code 8 while 6.0 or 6.2 gives 7.
    if (info.platformId & 2) {
        if (info.major <= 4) { name = QStringLiteral("Windows NT"); code = 4; }
        else if (info.major == 5 && info.minor == 0) { name = QStringLiteral("Windows 2000"); code = 5; }
        else if (info.major == 5 && info.minor == 1) { name = QStringLiteral("Windows XP"); code = 6; }
        else if (info.major == 6 && info.minor == 1) { name = QStringLiteral("Windows 7"); code = 8; }
        else if (info.major == 6) { name = QStringLiteral("Windows Vista"); code = 7; }
    } else if (info.platformId & 1) {
        if (info.minor == 0) { name = QStringLiteral("Windows 95"); code = 1; }
        else if (info.minor == 10) { name = QStringLiteral("Windows 98"); code = 2; }
        else if (info.minor == 90) { name = QStringLiteral("Windows ME"); code = 3; }
    }
    if (code != 9) s.gstrOSName = name;
    // Only the low 16 bits count: 0x040A08AE gives "2222".
    s.gstrOSBuild = QString::number(info.build & 0xFFFF);
    // The text ends at its first NUL, if it has one.
    s.gstrOSServicePack = info.servicePack.left(info.servicePack.indexOf(QChar(0)) < 0
                                                    ? info.servicePack.size()
                                                    : info.servicePack.indexOf(QChar(0)));
    return code;
}

int32_t GetWindowsVersion() {
    DesignerState& s = g();
    s.gstrOSName = QSysInfo::prettyProductName();
    s.gstrOSServicePack.clear();
    s.gstrOSBuild = QSysInfo::kernelVersion();
    return 9;
}

QString OsLogLine() {
    const DesignerState& s = g();
    QString line = QStringLiteral("Running on OS: ") + s.gstrOSName;
    if (!s.gstrOSServicePack.isEmpty()) line += QLatin1Char(' ') + s.gstrOSServicePack;
    return line + QStringLiteral(", build: ") + s.gstrOSBuild;
}


} // namespace pw
