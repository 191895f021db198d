// Names whose bytes are not valid UTF-8, through the built programs. Beside
// each such name lies its twin: the file whose name is the text the first
// one reads as (n<FF>.txt reads as "n\uFFFD.txt", which is the name
// n<EF BF BD>.txt). A command given the first acts on its bytes or refuses
// it with the reason; the twin always keeps its bytes and its mode.
#include "CrateonChild.h"
#include "peers/TerminalPeers.h"
#include "platform/Registry.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sys/stat.h>

namespace {

const QByteArray kBin = PW_BIN_DIR;
const QByteArray kNotText = "The name cannot be handed to the tool exactly (not UTF-8): ";
// The text of a bad byte as Qt shows it, in UTF-8: the twin's bytes.
const QByteArray kShown = "\xEF\xBF\xBD";

struct BytesRun {
    int code = -99; // -99: did not end in time; -98: ended by a signal
    QByteArray out; // standard output and error
};

// Runs a program with arguments given as bytes (QProcess hands arguments
// over as text): a shell builds them from octal escapes. This process's
// event loop runs meanwhile, so that the peers answer. It runs in `folder`
// when one is named.
BytesRun runBytes(const QByteArray& program, const QList<QByteArray>& args, const QMap<QString, QString>& env = {},
                  const QByteArray& folder = {}) {
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.remove("DISPLAY");
    e.remove("WAYLAND_DISPLAY");
    e.insert("QT_QPA_PLATFORM", "offscreen");
    for (auto it = env.begin(); it != env.end(); ++it) e.insert(it.key(), it.value());
    p.setProcessEnvironment(e);
    p.setProcessChannelMode(QProcess::MergedChannels);
    QEventLoop loop;
    QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&p, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    p.start(QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"), ExecWithByteArguments(args, folder), QFile::decodeName(kBin + "/" + program)});
    p.closeWriteChannel();
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    BytesRun r;
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -98;
    r.out = p.readAll();
    return r;
}

// A file named by bytes, with its contents and mode; a name ending in "/" is
// a folder.
void make(const QByteArray& path, const QByteArray& data = QByteArray(), mode_t mode = 0644) {
    if (path.endsWith('/')) {
        ASSERT_EQ(::mkdir(path.constData(), 0755), 0) << path.constData();
        return;
    }
    FILE* f = std::fopen(path.constData(), "wb");
    ASSERT_NE(f, nullptr) << path.constData();
    std::fwrite(data.constData(), 1, size_t(data.size()), f);
    std::fclose(f);
    ASSERT_EQ(::chmod(path.constData(), mode), 0);
}

// What a path holds: its mode and its bytes ("" for a folder, "none" when
// there is nothing), or the names in a folder.
QByteArray state(const QByteArray& path) {
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0) return "none";
    QByteArray s = QByteArray::number(st.st_mode & 07777, 8) + ":";
    if (S_ISDIR(st.st_mode)) {
        QDir d(QFile::decodeName(path));
        return s + "folder:" + d.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).join('|').toUtf8();
    }
    if (FILE* f = std::fopen(path.constData(), "rb")) {
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) s.append(buf, qsizetype(n));
        std::fclose(f);
    }
    return s;
}

class NotTextNames : public ::testing::Test {
protected:
    void SetUp() override {
        box = QFile::encodeName(pwtest::freshDir("not-text"));
        env = {{"PW_USER_CONFIG_DIR", QFile::decodeName(box + "/config")},
               {"PW_USER_DATA_DIR", QFile::decodeName(box + "/data")},
               {"PW_MACHINE_CONFIG_DIR", QFile::decodeName(box + "/machine")},
               {"TMPDIR", QFile::decodeName(box + "/tmp")}};
        QDir().mkpath(QFile::decodeName(box + "/tmp"));
        qputenv("PW_MACHINE_CONFIG_DIR", box + "/machine");
    }
    QByteArray box;
    QMap<QString, QString> env;
};

// One row: the files made first (each with its twin), the command, and what
// it must end with. Every file made keeps its bytes and mode unless the row
// names its new state.
struct Row {
    const char* what;
    QList<QPair<QByteArray, QByteArray>> files; // name (in the row's folder), contents; "/" ends a folder
    QByteArray program;
    QList<QByteArray> args; // "@" stands for the row's folder, "#" for its name
    int code;               // the exit code
    QByteArray says;        // in the output ("@" for the folder)
    QList<QByteArray> made; // the names the command adds to the folder
};

TEST_F(NotTextNames, EachProgramActsOnTheNamedBytesOrRefusesThemAndTheTwinStays) {
    peers::QuaylinkdPeer peer;
    ASSERT_NE(peer.port(), 0);
    env.insert("FIELDCAST_NET_PORT", QString::number(peer.port()));
    // A small Eet file to unpack (one entry, f1.png).
    const QByteArray source = box + "/eet-source";
    QDir().mkpath(QFile::decodeName(source));
    make(source + "/f1.png", "frame");
    ASSERT_EQ(runBytes("flipbook-eet", {"-c", source + "/good.eet", source + "/f1.png"}, env).code, 0);
    const QByteArray eet = state(source + "/good.eet").mid(4);

    const QByteArray twinOf = "\xEF\xBF\xBD";
    const Row rows[] = {
        {"fieldcast -n -silent sends nothing",
         {{"s\xFF.tgz", "mine"}, {"s" + twinOf + ".tgz", "other"}},
         "fieldcast",
         {"-n", "@/s\xFF.tgz", "-ip", "127.0.0.1", "-silent"},
         254,
         "",
         {}},
        {"fieldcast -n -silent of a name that is not there",
         {{"s" + twinOf + ".tgz", "other"}},
         "fieldcast",
         {"-n", "@/s\xFF.tgz", "-ip", "127.0.0.1", "-silent"},
         254,
         "",
         {}},
        {"flipbook-eet -c onto an output name that is not text",
         {{"f1.png", "frame"}, {"k" + twinOf + ".eet", "keep me"}},
         "flipbook-eet",
         {"-c", "@/k\xFF.eet", "@/f1.png"},
         2,
         kNotText + "@/k" + kShown + ".eet",
         {}},
        {"flipbook-eet -c of an input name that is not text",
         {{"g\xFF.png", "mine"}, {"g" + twinOf + ".png", "other"}},
         "flipbook-eet",
         {"-c", "@/out.eet", "@/g\xFF.png"},
         2,
         kNotText + "@/g" + kShown + ".png",
         {}},
        {"flipbook-eet -x of a file name that is not text",
         {{"e\xFF.eet", eet}, {"e" + twinOf + ".eet", eet}, {"out/", ""}},
         "flipbook-eet",
         {"-x", "@/e\xFF.eet", "@/out", "@/list.txt"},
         2,
         kNotText + "@/e" + kShown + ".eet",
         {}},
        {"flipbook-eet -x into a folder name that is not text",
         {{"good.eet", eet}, {"o\xFF/", ""}, {"o" + twinOf + "/", ""}},
         "flipbook-eet",
         {"-x", "@/good.eet", "@/o\xFF", "@/list.txt"},
         2,
         kNotText + "@/o" + kShown,
         {}},
        {"flipbook-eet -x with a list name that is not text",
         {{"good.eet", eet}, {"out/", ""}, {"l" + twinOf + ".txt", "keep me"}},
         "flipbook-eet",
         {"-x", "@/good.eet", "@/out", "@/l\xFF.txt"},
         2,
         kNotText + "@/l" + kShown + ".txt",
         {}},
        {"panelwright -APP of an application name that is not text",
         {{"a\xFF.APP", "mine"}, {"a" + twinOf + ".APP", "other"}},
         "panelwright",
         {"-APP", "@/a\xFF.APP", "-Jq4xx"},
         2,
         kNotText + "@/a" + kShown + ".APP",
         {}},
        {"keyplant with a library name that is not text",
         {{"l\xFF.so", "mine"}, {"l" + twinOf + ".so", "other"}},
         "keyplant",
         {"@/l\xFF.so;*;Crateon"},
         0,
         kNotText + "@/l" + kShown + ".so; nothing was bound",
         {}},
        {"crateon -qpack of a folder whose usr8 holds such a name",
         {{"a.txt", "a\n"}, {"usr8/", ""}, {"usr8/u\xFF.txt", "mine"}, {"usr8/u" + twinOf + ".txt", "other"}},
         "crateon",
         {"-qpack", "@/", "a.txt", "usr8"},
         0,
         " Created file: @/#.tgz",
         {"#.tgz"}},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const QByteArray name = "row" + QByteArray::number(++n);
        const QByteArray folder = box + "/" + name;
        ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
        for (const auto& f : row.files)
            make(folder + "/" + f.first, f.second,
                 f.first.endsWith('/') ? 0755 : (f.first.contains('\xFF') ? 0600 : 0644));
        QMap<QByteArray, QByteArray> before;
        for (const auto& f : row.files) before[f.first] = state(folder + "/" + f.first);
        const auto fill = [&](QByteArray text) { return text.replace("@", folder).replace("#", name); };
        const QDir dir(QFile::decodeName(folder));
        const QStringList entriesBefore = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        QList<QByteArray> args;
        for (const QByteArray& a : row.args) args << fill(a);
        const int connections = int(peer.connections().size());

        const BytesRun r = runBytes(row.program, args, env);

        EXPECT_EQ(r.code, row.code) << r.out.constData();
        EXPECT_TRUE(r.out.contains(fill(row.says))) << r.out.constData();
        EXPECT_FALSE(r.out.contains("Unable to remove")) << r.out.constData();
        EXPECT_EQ(int(peer.connections().size()), connections);
        for (const auto& f : row.files)
            EXPECT_EQ(state(folder + "/" + f.first), before[f.first]) << f.first.constData();
        // Nothing new, except what the row makes.
        QStringList made = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        for (const QString& e : entriesBefore) made.removeOne(e);
        QStringList expected;
        for (const QByteArray& a : row.made) expected << QFile::decodeName(fill(a));
        EXPECT_EQ(made, expected);
    }

    // The package of the last row holds the usr8 name by its bytes, and the
    // staging folder went with every name in it.
    const QByteArray last = "row" + QByteArray::number(n);
    QProcess tar;
    tar.start("/usr/bin/tar",
              {"--quoting-style=literal", "-tzf", QFile::decodeName(box + "/" + last + "/" + last + ".tgz")});
    ASSERT_TRUE(tar.waitForFinished(10000));
    const QByteArray listing = tar.readAllStandardOutput();
    EXPECT_TRUE(listing.contains("../usr8/u\xFF.txt\n")) << listing.constData();
    EXPECT_TRUE(listing.contains("../usr8/u" + twinOf + ".txt\n")) << listing.constData();
    EXPECT_TRUE(QDir(QFile::decodeName(box + "/tmp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

// The context-menu handlers, run by shellhost as the desktop shell runs
// them: every item offered for a selection whose name is not text refuses
// it, and no program is started; the twin itself is handed on by its bytes.
TEST_F(NotTextNames, EveryContextMenuItemRefusesANameThatIsNotText) {
    const QByteArray install = box + "/install";
    QDir().mkpath(QFile::decodeName(install));
    // Programs that write their arguments, each followed by NUL.
    for (const char* name : {"crateon", "fieldcast"})
        make(install + "/" + name,
             "#!/bin/sh\nout=\"$0.args\"\n: > \"$out.tmp\"\n"
             "for a in \"$@\"; do printf '%s\\0' \"$a\" >> \"$out.tmp\"; done\nmv \"$out.tmp\" \"$out\"\n",
             0700);
    for (const char* lib : {"/libcrateoncontext.so", "/libshellpick.so"})
        ASSERT_EQ(runBytes("shellhost", {"--register", kBin + lib}, env).code, 0);
    ASSERT_EQ(runBytes("keyplant", {}, env).code, 0);
    namespace reg = platform::registry;
    const auto set = [](std::uint32_t root, const char* key, const char* name, const QString& value) {
        ASSERT_TRUE(reg::setValue(root, QLatin1String(key), QLatin1String(name), platform::RegValue::string(value)));
    };
    set(platform::HKEY_CLASSES_ROOT, ".tgz\\shellex\\ShellpickHandlers\\Fieldcast", "",
        QStringLiteral("{F4D66B3E-2F14-47A3-965D-384678678832}"));
    set(platform::HKEY_LOCAL_MACHINE, "SOFTWARE\\Talvoren Inc\\Crateon", "ContextOptions", QStringLiteral("1111111"));
    set(platform::HKEY_LOCAL_MACHINE, "SOFTWARE\\Talvoren Inc\\Crateon", "InstallPath", QFile::decodeName(install));
    set(platform::HKEY_LOCAL_MACHINE, "SOFTWARE\\Talvoren Inc\\Fieldcast", "ContextDownloadJq", QStringLiteral("1"));
    set(platform::HKEY_LOCAL_MACHINE, "SOFTWARE\\Talvoren Inc\\Fieldcast", "InstallPath", QFile::decodeName(install));

    const QByteArray pkgs = box + "/pkgs";
    ASSERT_EQ(::mkdir(pkgs.constData(), 0755), 0);
    make(pkgs + "/g\xFF.tgz", "mine", 0600);
    make(pkgs + "/g" + kShown + ".tgz", "other", 0644);
    make(pkgs + "/o\xFF/");
    make(pkgs + "/o" + kShown + "/");
    const QByteArray before[] = {state(pkgs + "/g\xFF.tgz"), state(pkgs + "/g" + kShown + ".tgz")};
    auto started = [&] {
        return QFile::exists(QFile::decodeName(install + "/crateon.args")) ||
               QFile::exists(QFile::decodeName(install + "/fieldcast.args"));
    };

    int items = 0;
    for (const QByteArray& name : {QByteArray("g\xFF.tgz"), QByteArray("o\xFF")}) {
        const QByteArray path = pkgs + "/" + name;
        const BytesRun listing = runBytes("shellhost", {path}, env);
        ASSERT_EQ(listing.code, 0) << listing.out.constData();
        for (const QByteArray& line : listing.out.split('\n')) {
            const qsizetype dot = line.indexOf(". ");
            if (dot <= 0 || line.left(dot).toInt() <= 0) continue;
            SCOPED_TRACE(name.toStdString() + ": " + line.toStdString());
            ++items;
            const BytesRun r = runBytes("shellhost", {"--invoke", line.left(dot), path}, env);
            EXPECT_EQ(r.code, 0) << r.out.constData(); // the item was handed the selection
            EXPECT_EQ(r.out.count(kNotText + QByteArray(path).replace("\xFF", kShown)), 1) << r.out.constData();
            QThread::msleep(300);
            EXPECT_FALSE(started());
        }
    }
    // Download, the two extractions and the explorer, permissions; for the
    // folder the two packagings and permissions.
    EXPECT_GE(items, 8);

    // A relative name in a current folder whose name is not text: the folder
    // is taken by its bytes, never as its twin c<EF BF BD> (which holds a
    // g.tgz too).
    make(box + "/c\xFF/");
    make(box + "/c" + kShown + "/");
    make(box + "/c\xFF/g.tgz", "mine", 0600);
    make(box + "/c" + kShown + "/g.tgz", "other", 0644);
    const BytesRun here = runBytes("shellhost", {"--invoke", "Extract Here", "g.tgz"}, env, box + "/c\xFF");
    EXPECT_EQ(here.code, 0) << here.out.constData();
    EXPECT_TRUE(here.out.contains(kNotText + box + "/c" + kShown + "/g.tgz")) << here.out.constData();
    QThread::msleep(300);
    EXPECT_FALSE(started());

    // A library to register or a picture to paint is named to the system by
    // its text: one whose bytes are not text is refused, and its twin (a
    // copy of the real library, a picture) is neither registered nor
    // replaced.
    const QByteArray libs = box + "/libs";
    make(libs + "/");
    ASSERT_TRUE(QFile::copy(QFile::decodeName(kBin + "/libcrateoncontext.so"),
                            QFile::decodeName(libs + "/l" + kShown + ".so")));
    make(libs + "/l\xFF.so", "not a library");
    const BytesRun lib = runBytes("shellhost", {"--register", libs + "/l\xFF.so"}, env);
    EXPECT_EQ(lib.code, 2) << lib.out.constData();
    EXPECT_TRUE(lib.out.contains(kNotText + libs + "/l" + kShown + ".so")) << lib.out.constData();
    make(pkgs + "/m" + kShown + ".png", "keep", 0644);
    const BytesRun picture =
        runBytes("shellhost", {"--render", pkgs + "/m\xFF.png", pkgs + "/g" + kShown + ".tgz"}, env);
    EXPECT_EQ(picture.code, 2) << picture.out.constData();
    EXPECT_EQ(pwtest::readFile(QFile::decodeName(pkgs + "/m" + kShown + ".png")), QByteArray("keep"));
    EXPECT_FALSE(QFile::exists(QFile::decodeName(pkgs + "/m" + kShown + ".png.tmp")));
    EXPECT_EQ(state(pkgs + "/g\xFF.tgz"), before[0]);
    EXPECT_EQ(state(pkgs + "/g" + kShown + ".tgz"), before[1]);

    // The twin, named by its own bytes, is handed on as those bytes.
    const BytesRun twin = runBytes("shellhost", {"--invoke", "Extract Here", pkgs + "/g" + kShown + ".tgz"}, env);
    EXPECT_EQ(twin.code, 0) << twin.out.constData();
    QByteArray recorded;
    for (int i = 0; i < 100 && recorded.isEmpty(); ++i, QThread::msleep(50))
        recorded = pwtest::readFile(QFile::decodeName(install + "/crateon.args"));
    const char nul = '\0';
    EXPECT_EQ(recorded,
              QByteArray("-extract") + nul + pkgs + "/" + nul + "g" + kShown + ".tgz" + nul + pkgs + "/" + nul);
}

} // namespace
