#pragma once
// Shared fixture of the shell tests: a private machine-wide registry, an
// install folder with fake crateon and fieldcast programs that record their
// arguments, and helpers that drive a handler object as the shell does.
#include "platform/MessageService.h"
#include "platform/Registry.h"
#include "platform/ShellExt.h"
#include "shell/framework/RegistryStuff.h"
#include "support/TestEnvironment.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>
#include <string>

namespace shelltest {

using namespace platform::com;

inline const QString kCrateonValuesKey = QStringLiteral("SOFTWARE\\Talvoren Inc\\Crateon");
inline const QString kFieldcastValuesKey = QStringLiteral("SOFTWARE\\Talvoren Inc\\Fieldcast");

class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override {
        machineDir = pwtest::freshDir(QStringLiteral("machine"));
        qputenv("PW_MACHINE_CONFIG_DIR", machineDir.toLocal8Bit());
        installDir = pwtest::freshDir(QStringLiteral("install"));
        work = pwtest::freshDir(QStringLiteral("work"));
        for (const char* name : {"crateon", "fieldcast"}) writeFakeProgram(installDir + QLatin1Char('/') + QLatin1String(name));
        pwtest::resetMessages();
    }

    // A program that writes its arguments, each followed by NUL, to
    // <program>.args (whole, then renamed into place).
    static void writeFakeProgram(const QString& path) {
        pwtest::writeFile(path,
                          "#!/bin/sh\nout=\"$0.args\"\n: > \"$out.tmp\"\n"
                          "for a in \"$@\"; do printf '%s\\0' \"$a\" >> \"$out.tmp\"; done\nmv \"$out.tmp\" \"$out\"\n");
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // The arguments the fake program recorded (waits up to 10 s).
    QStringList recordedArgs(const char* program, int waitMs = 10000) const {
        const QString file = installDir + QLatin1Char('/') + QLatin1String(program) + QStringLiteral(".args");
        QDeadlineTimer deadline(waitMs);
        while (!QFileInfo::exists(file) && !deadline.hasExpired()) QThread::msleep(20);
        QByteArray bytes = pwtest::readFile(file);
        QStringList out;
        if (bytes.isEmpty()) return out;
        bytes.chop(1);
        for (const QByteArray& part : bytes.split('\0')) out << QString::fromUtf8(part);
        return out;
    }
    bool started(const char* program) const {
        return QFileInfo::exists(installDir + QLatin1Char('/') + QLatin1String(program) + QStringLiteral(".args"));
    }

    void setMachine(const QString& key, const char* name, const QString& value) {
        shell::SetRegValue(platform::HKEY_LOCAL_MACHINE, key, QLatin1String(name), value);
    }
    void crateonOptions(const QString& options) {
        setMachine(kCrateonValuesKey, "ContextOptions", options);
        setMachine(kCrateonValuesKey, "InstallPath", installDir);
    }
    void fieldcastFlag(const QString& flag) {
        setMachine(kFieldcastValuesKey, "ContextDownloadJq", flag);
        setMachine(kFieldcastValuesKey, "InstallPath", installDir);
    }

    // Hands the selection (and the shell's folder) to an object.
    static void initialize(IShellExtInit* init, const QStringList& paths, const QString& folder = QString()) {
        std::vector<std::string> utf8;
        for (const QString& p : paths) utf8.push_back(p.toStdString());
        auto* data = new FileDropDataObject(utf8);
        ITEMIDLIST* pidl = folder.isEmpty() ? nullptr : ILCreateFromPathA(folder.toUtf8().constData());
        EXPECT_EQ(init->Initialize(pidl, data, 0), S_OK);
        ILFree(pidl);
        data->Release();
    }

    // A menu that already holds the shell's own two items.
    static HMENU shellMenu() {
        HMENU m = CreatePopupMenu();
        for (const char* c : {"Properties", "Open"}) {
            MENUITEMINFOA mii;
            mii.fMask = MIIM_ID | MIIM_TYPE;
            mii.wID = 1;
            mii.dwTypeData = c;
            mii.cch = UINT(std::string(c).size());
            InsertMenuItemA(m, 0, true, &mii);
        }
        return m;
    }

    // The menu from the top: captions, "-" for separators, joined by "|".
    static QString dump(HMENU m) {
        QStringList s;
        for (const MenuItem& item : m->items) s << (item.separator() ? QStringLiteral("-") : QString::fromStdString(item.caption));
        return s.join(QLatin1Char('|'));
    }

    static void invoke(IContextMenu* menu, UINT offset) {
        CMINVOKECOMMANDINFO info;
        info.lpVerb = MAKEINTRESOURCEA(offset);
        EXPECT_EQ(menu->InvokeCommand(&info), S_OK);
    }

    QString machineDir, installDir, work;
};

} // namespace shelltest
