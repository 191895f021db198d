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
#include <ctime>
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

// The process ids of this program's children (those of every thread), at
// most `max` of them; only calls that are safe in a signal handler.
int childrenOfThisProgram(pid_t* ids, int max) {
    int count = 0;
    const int tasks = ::open("/proc/self/task", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (tasks < 0) return 0;
    alignas(8) char entries[4096];
    for (;;) {
        const long got = ::syscall(SYS_getdents64, tasks, entries, sizeof entries);
        if (got <= 0) break;
        // Each record: inode (8 bytes), offset (8), record length (2),
        // type (1), then the name with its NUL.
        for (long at = 0; at + 19 < got;) {
            unsigned short length = 0;
            std::memcpy(&length, entries + at + 16, sizeof length);
            const char* name = entries + at + 19;
            at += length;
            if (length == 0) break;
            if (*name < '0' || *name > '9') continue;
            char path[64];
            size_t n = 0;
            while (name[n] != '\0' && n < 32) {
                path[n] = name[n];
                ++n;
            }
            std::memcpy(path + n, "/children", sizeof "/children");
            const int fd = ::openat(tasks, path, O_RDONLY | O_CLOEXEC);
            if (fd < 0) continue;
            // "<pid> <pid> ... ", read in pieces; a number may span two.
            char text[512];
            long id = -1;
            ssize_t r;
            while ((r = ::read(fd, text, sizeof text)) > 0 || (r < 0 && errno == EINTR)) {
                for (ssize_t i = 0; i < r; ++i) {
                    if (text[i] >= '0' && text[i] <= '9') {
                        id = (id < 0 ? 0 : id * 10) + (text[i] - '0');
                    } else if (id >= 0) {
                        if (count < max) ids[count++] = pid_t(id);
                        id = -1;
                    }
                }
            }
            if (id >= 0 && count < max) ids[count++] = pid_t(id);
            ::close(fd);
        }
    }
    ::close(tasks);
    return count;
}

// Whether a child still runs; an ended one is left for its owner (a
// QProcess) to collect.
bool childRuns(pid_t id) {
    siginfo_t info{};
    for (;;) {
        if (::waitid(P_PID, id_t(id), &info, WEXITED | WNOHANG | WNOWAIT) == 0) return info.si_pid == 0;
        if (errno != EINTR) return false;
    }
}

long monotonicMs() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return long(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Waits until none of the children still runs or `ms` have passed; the
// count of those that still run, kept at the front of `ids`.
int waitForChildren(pid_t* ids, int count, long ms) {
    const long deadline = monotonicMs() + ms;
    for (;;) {
        int running = 0;
        for (int i = 0; i < count; ++i)
            if (childRuns(ids[i])) ids[running++] = ids[i];
        count = running;
        if (count == 0 || monotonicMs() >= deadline) return count;
        const timespec pause{0, 10 * 1000 * 1000};
        ::nanosleep(&pause, nullptr);
    }
}

// Ends the programs the tests started and waits until they are gone, so
// that none writes into the sandbox after it is removed: each is asked to
// stop (a signal to the whole process group, as Ctrl+C or `timeout` send,
// has asked already; one to this program alone has not) and given five
// seconds for its own clean-up (Crateon saves its settings as its window
// closes), then killed. Another thread may start a child meanwhile, so the
// children are looked for again until none is left.
void endChildren() {
    constexpr int kMax = 256;
    pid_t ids[kMax];
    for (int round = 0; round < 8; ++round) {
        int count = 0;
        const int found = childrenOfThisProgram(ids, kMax);
        for (int i = 0; i < found; ++i)
            if (childRuns(ids[i])) ids[count++] = ids[i];
        if (count == 0) return;
        for (int i = 0; i < count; ++i) ::kill(ids[i], SIGTERM);
        count = waitForChildren(ids, count, 5000);
        for (int i = 0; i < count; ++i) ::kill(ids[i], SIGKILL);
        waitForChildren(ids, count, 2000);
    }
}

// Ended by a signal that lets it clean up (SIGTERM, SIGINT, SIGHUP): the
// programs the tests started end, rm removes the sandbox (only calls that
// are safe in a signal handler), then the program ends by that signal as it
// would have. The three signals are held back while the handler runs.
void removeSandboxOnSignal(int signal) {
    if (gRootBytes[0] == '/' && ::getpid() == gRootOwner) {
        endChildren();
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
        gRootBytes[0] = '\0';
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

char processState(qint64 pid) {
    const QByteArray stat = readFile(QStringLiteral("/proc/%1/stat").arg(pid));
    const qsizetype close = stat.lastIndexOf(')');
    return close < 0 || close + 2 >= stat.size() ? '\0' : stat.at(close + 2);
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
    struct sigaction onSignal {};
    onSignal.sa_handler = removeSandboxOnSignal;
    sigemptyset(&onSignal.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&onSignal.sa_mask, signal);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(signal, &onSignal, nullptr);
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
