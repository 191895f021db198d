#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pwtest {
namespace {
platform::ScriptedMessageService* gMessages = nullptr;
QString gRoot;

// The sandbox belongs to the process that made it: a forked copy that ends
// (a death test's child) leaves it to that process.
pid_t gRootOwner = 0;
// The root's path as bytes, ready for a signal handler.
char gRootBytes[4096] = {};

// Removes `name` in the folder `parent` with all it holds, by the names'
// bytes (tests make names that are no valid text), opening up folders that a
// test made unreadable or unwritable; symbolic links are removed, never
// followed.
void removeTree(int parent, const char* name) {
    struct stat st {};
    if (::fstatat(parent, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return;
    if (!S_ISDIR(st.st_mode)) {
        ::unlinkat(parent, name, 0);
        return;
    }
    ::fchmodat(parent, name, 0700, 0);
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        if (DIR* d = ::fdopendir(fd)) {
            while (const dirent* e = ::readdir(d))
                if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) removeTree(::dirfd(d), e->d_name);
            ::closedir(d);
        } else {
            ::close(fd);
        }
    }
    ::unlinkat(parent, name, AT_REMOVEDIR);
}

// At exit, passed or failed (also through exit()), the sandbox goes with
// everything the tests and their child programs left in it.
void removeSandbox() {
    if (gRootBytes[0] != '/' || ::getpid() != gRootOwner) return;
    removeTree(AT_FDCWD, gRootBytes);
    gRootBytes[0] = '\0';
}

// Ended by a signal that lets it clean up (SIGTERM, SIGINT, SIGHUP): rm
// removes the sandbox (only calls that are safe in a signal handler), then
// the program ends by that signal as it would have.
void removeSandboxOnSignal(int signal) {
    if (gRootBytes[0] == '/' && ::getpid() == gRootOwner) {
        // The bare system call: the library's fork (and a sanitizer's hook
        // on it) takes locks that the interrupted code may hold.
        const pid_t rm = pid_t(::syscall(SYS_clone, SIGCHLD, 0, 0, 0, 0));
        if (rm == 0) {
            char* const argv[] = {const_cast<char*>("rm"), const_cast<char*>("-rf"), const_cast<char*>("--"), gRootBytes,
                                  nullptr};
            ::execv("/bin/rm", argv);
            ::_exit(127);
        }
        if (rm > 0) {
            int status = 0;
            while (::waitpid(rm, &status, 0) < 0 && errno == EINTR) {
            }
        }
    }
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}
} // namespace

platform::ScriptedMessageService& messages() {
    if (!gMessages) resetMessages();
    return *gMessages;
}

platform::ScriptedMessageService& resetMessages() {
    auto s = std::make_unique<platform::ScriptedMessageService>();
    gMessages = s.get();
    platform::setMessageService(std::move(s));
    return *gMessages;
}

QString sandboxRoot() { return gRoot; }

QString freshDir(const QString& name) {
    QString d = gRoot + QLatin1Char('/') + name + QLatin1Char('-') +
                QUuid::createUuid().toString(QUuid::Id128).left(8);
    QDir().mkpath(d);
    return d;
}

QByteArray wavOfMs(int ms) {
    const quint32 samples = quint32(8000LL * ms / 1000);
    auto le32 = [](quint32 v) {
        QByteArray b(4, 0);
        for (int i = 0; i < 4; ++i) b[i] = char((v >> (8 * i)) & 0xFF);
        return b;
    };
    auto le16 = [](quint16 v) {
        QByteArray b(2, 0);
        b[0] = char(v & 0xFF);
        b[1] = char(v >> 8);
        return b;
    };
    QByteArray w = "RIFF" + le32(36 + samples) + "WAVEfmt " + le32(16) + le16(1) + le16(1) + le32(8000) + le32(8000) +
                   le16(1) + le16(8) + "data" + le32(samples);
    w.append(QByteArray(int(samples), char(0x80)));
    return w;
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray();
    return f.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

QByteArray hex(const char* spaced) {
    QByteArray h(spaced);
    h.replace(' ', "").replace('\n', "");
    return QByteArray::fromHex(h);
}

void installTestEnvironment() {
    QByteArray root = QFile::encodeName(QDir::tempPath() + QStringLiteral("/pwtest-XXXXXX"));
    if (size_t(root.size()) >= sizeof gRootBytes || !::mkdtemp(root.data())) {
        std::fprintf(stderr, "cannot make the test sandbox in %s: %s\n", qPrintable(QDir::tempPath()),
                     std::strerror(errno));
        std::exit(1);
    }
    gRoot = QFile::decodeName(root);
    gRootOwner = ::getpid();
    std::memcpy(gRootBytes, root.constData(), size_t(root.size()));
    std::atexit(removeSandbox);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) std::signal(signal, removeSandboxOnSignal);
    // Everything else the tests and the programs they start put into the
    // temporary folder lands in the sandbox as well, and so does the window
    // system's runtime folder (private to its owner, else Qt complains).
    QDir().mkpath(gRoot + QStringLiteral("/tmp"));
    qputenv("TMPDIR", root + "/tmp");
    QDir().mkpath(gRoot + QStringLiteral("/runtime"));
    ::chmod((root + "/runtime").constData(), 0700);
    qputenv("XDG_RUNTIME_DIR", root + "/runtime");
    qputenv("PW_USER_CONFIG_DIR", root + "/config");
    qputenv("PW_MACHINE_CONFIG_DIR", root + "/machine");
    qputenv("PW_USER_DATA_DIR", root + "/data");
    qputenv("XDG_CONFIG_HOME", root + "/xdg-config");
    qputenv("XDG_DATA_HOME", root + "/xdg-data");
    qputenv("XDG_CACHE_HOME", root + "/xdg-cache");
    platform::setTerminateHook([](int code) { throw TerminateRequested(code); });
    resetMessages();
}

} // namespace pwtest
