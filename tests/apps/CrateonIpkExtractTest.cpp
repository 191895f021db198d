// "crateon -extract" of an .ipk package run as a child process: a package
// cut short anywhere (inside the ar header, inside a member's header or data,
// or between members) is refused with its reason and exit code 1, and
// leaves the output folder empty; the whole package extracts.
//
// The package is laid out here byte by byte: "!<arch>\n", then per member a
// 60-byte header (name 16, date 12, owner 6, group 6, mode 8, size 10,
// "`\n") and the data, padded to an even length.
#include "CrateonChild.h"
#include "support/ArMember.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {

using pwtest::arMember;

ChildRun ipkCrateon(const QStringList& args, const QString& sandbox) {
    return RunCrateon(args, sandbox, {QString(), QString(), false});
}

// A gzip-compressed tar of one file, made by the real tar.
QByteArray tarGz(const QString& box, const QString& name, const QByteArray& contents) {
    const QString dir = box + "/make-" + name;
    pwtest::writeFile(dir + "/" + name, contents);
    QProcess tar;
    tar.setWorkingDirectory(dir);
    tar.start("/usr/bin/tar", {"-czf", dir + ".tar.gz", "./" + name});
    EXPECT_TRUE(tar.waitForFinished(30000));
    EXPECT_EQ(tar.exitCode(), 0);
    return pwtest::readFile(dir + ".tar.gz");
}

QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

TEST(CrateonIpkExtract, APackageCutShortAnywhereIsRefusedAndLeavesNothing) {
    const QString box = pwtest::freshDir("crateon-ipk");
    const QString pkgs = box + "/pkgs/";
    const QByteArray debianBinary = "2.0\n";
    const QByteArray control = tarGz(box, "control", "Package: app\nVersion: 1\n");
    const QByteArray data = tarGz(box, "app.bin", QByteArray(3000, 'x'));
    const QByteArray whole =
        "!<arch>\n" + arMember("debian-binary", debianBinary) + arMember("control.tar.gz", control) +
        arMember("data.tar.gz", data);

    // Where each part begins, by the layout above.
    const int header1 = 8, data1 = header1 + 60;                          // debian-binary
    const int header2 = data1 + 4, data2 = header2 + 60;                  // control.tar.gz
    const int header3 = data2 + int(control.size() + control.size() % 2); // data.tar.gz
    const int data3 = header3 + 60;
    ASSERT_EQ(header2, 72);
    ASSERT_EQ(whole.mid(header2, 16), QByteArray("control.tar.gz/ "));
    ASSERT_EQ(whole.mid(header3, 16), QByteArray("data.tar.gz/    "));
    ASSERT_EQ(whole.size(), data3 + data.size() + data.size() % 2);

    // The whole package extracts: its three members, as they are.
    pwtest::writeFile(pkgs + "app.ipk", whole);
    const ChildRun ok = ipkCrateon({"-extract", pkgs, "app.ipk", box + "/whole/"}, box);
    ASSERT_EQ(ok.code, 0) << ok.out.toStdString() << ok.err.toStdString();
    EXPECT_EQ(entriesOf(box + "/whole"), (QStringList{"control.tar.gz", "data.tar.gz", "debian-binary"}));
    EXPECT_EQ(pwtest::readFile(box + "/whole/debian-binary"), debianBinary);
    EXPECT_EQ(pwtest::readFile(box + "/whole/control.tar.gz"), control);
    EXPECT_EQ(pwtest::readFile(box + "/whole/data.tar.gz"), data);

    auto headerCut = [](int member, int got) {
        return QString("the package is cut short inside the header of member %1 (%2 of its 60 bytes)")
            .arg(member)
            .arg(got);
    };
    auto dataCut = [](int member, const char* name, int got, qsizetype size) {
        return QString("the package is cut short inside member %1, %2 (%3 of its %4 bytes)")
            .arg(member)
            .arg(name)
            .arg(got)
            .arg(size);
    };
    struct Cut {
        int length;  // bytes kept
        QString says;
    };
    const Cut cuts[] = {
        {3, "the package is cut short inside its \"!<arch>\" header"},
        {7, "the package is cut short inside its \"!<arch>\" header"},
        {header1 + 1, headerCut(1, 1)},
        {header1 + 30, headerCut(1, 30)},
        {data1 - 1, headerCut(1, 59)},
        {data1, dataCut(1, "debian-binary", 0, 4)},
        {data1 + 2, dataCut(1, "debian-binary", 2, 4)},
        {header2, "the package has no control.tar.gz member"},  // between members
        {header2 + 1, headerCut(2, 1)},
        {80, headerCut(2, 8)},
        {header2 + 16, headerCut(2, 16)},  // the name whole, the rest missing
        {131, headerCut(2, 59)},
        {data2 + 10, dataCut(2, "control.tar.gz", 10, control.size())},
        {data2 + int(control.size()) - 1, dataCut(2, "control.tar.gz", int(control.size()) - 1, control.size())},
        {header3, "the package has no data.tar.gz member"},  // between members
        {header3 + 1, headerCut(3, 1)},
        {header3 + 58, headerCut(3, 58)},
        {data3 + 100, dataCut(3, "data.tar.gz", 100, data.size())},
        {data3 + int(data.size()) - 1, dataCut(3, "data.tar.gz", int(data.size()) - 1, data.size())},
    };
    for (const Cut& c : cuts) {
        SCOPED_TRACE(c.length);
        const QString out = box + QString("/out-%1").arg(c.length);
        const QString name = QString("cut-%1.ipk").arg(c.length);
        pwtest::writeFile(pkgs + name, whole.left(c.length));
        QDir().mkpath(out);
        const ChildRun r = ipkCrateon({"-extract", pkgs, name, out + "/"}, box);
        EXPECT_EQ(r.code, 1) << r.out.toStdString() << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(pkgs + name + "\n\n" + c.says)) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(" FAILED to extract file: " + pkgs + name)) << r.out.toStdString();
        EXPECT_FALSE(r.out.contains(" Extracted file: ")) << r.out.toStdString();
        EXPECT_EQ(entriesOf(out), QStringList());
    }

    // A missing output folder is not made for a package cut short.
    pwtest::writeFile(pkgs + "short.ipk", whole.left(100));
    const ChildRun missing = ipkCrateon({"-extract", pkgs, "short.ipk", box + "/new/"}, box);
    EXPECT_EQ(missing.code, 1);
    EXPECT_FALSE(QFileInfo::exists(box + "/new"));

    // Every ar member whole, but the tar inside data.tar.gz cut short.
    const QByteArray cutInside = "!<arch>\n" + arMember("debian-binary", debianBinary) +
                                 arMember("control.tar.gz", control) +
                                 arMember("data.tar.gz", data.left(data.size() / 2));
    pwtest::writeFile(pkgs + "inner.ipk", cutInside);
    QDir().mkpath(box + "/inner");
    const ChildRun inner = ipkCrateon({"-extract", pkgs, "inner.ipk", box + "/inner/"}, box);
    EXPECT_EQ(inner.code, 1) << inner.out.toStdString();
    EXPECT_TRUE(inner.err.contains("data.tar.gz cannot be read: ")) << inner.err.toStdString();
    EXPECT_EQ(entriesOf(box + "/inner"), QStringList());
}

} // namespace
