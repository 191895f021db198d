/*
 * Puts shell scripts in place of the archive tools, so that a test can see exactly how the engine
 * called them. Each script appends its call to a text record and then runs its body, which is
 * either the real tool or shell code chosen by the test. The readers parse that record afresh on
 * every request, so they show the calls made up to that moment. The remaining helpers wire an
 * engine to such a folder, run real tools without recording them, and read mode bits.
 */
#include "EngineFixture.h"

#include <QProcess>
#include <sys/stat.h>

namespace enginetest {

ToolsFolder::ToolsFolder(const QString& name) {
    dir_ = pwtest::freshDir(name) + "/bin/";
    QDir().mkpath(dir_);
    record_ = pwtest::freshDir(name + "-record") + "/calls.txt";
}

void ToolsFolder::scripted(const QString& tool, const QString& body) {
    // A record is the tool name, one [argument] line each, one {name} line for each entry of a -T
    // list, then --end--. The NUL-separated list is copied before the body runs, because the body
    // may replace the shell with exec.
    const QString script = QStringLiteral(
                               "#!/bin/sh\n"
                               "{ printf '%s\\n' '%1'; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; "
                               "prev=; for a in \"$@\"; do [ \"$prev\" = -T ] && tr '\\000' '\\n' < \"$a\" | "
                               "sed 's/.*/{&}/'; prev=$a; done; "
                               "printf '%s\\n' '--end--'; } >> '%2'\n")
                               .arg(tool, record_) +
                           body + "\n";
    pwtest::writeFile(dir_ + tool, script.toUtf8());
    QFile::setPermissions(dir_ + tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                           QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
}

void ToolsFolder::passThrough(const QString& tool) { scripted(tool, "exec /usr/bin/" + tool + " \"$@\""); }

// The call "ar -t x.ipk" is recorded as ar, [-t], [x.ipk], --end-- and comes back as {"ar", "-t",
// "x.ipk"}. With no record file the result is empty.
QList<QStringList> ToolsFolder::calls() const {
    QList<QStringList> out;
    QFile f(record_);
    if (!f.open(QIODevice::ReadOnly)) return out;
    QStringList cur;
    for (const QString& line : QString::fromUtf8(f.readAll()).split('\n')) {
        if (line == "--end--") {
            out << cur;
            cur.clear();
        } else if (line.startsWith('[') && line.endsWith(']')) {
            cur << line.mid(1, line.size() - 2);
        } else if (line.startsWith('{') && line.endsWith('}')) {
            // a name of the file list (-T): not an argument
        } else if (!line.isEmpty()) {
            cur << line;
        }
    }
    return out;
}

QList<QStringList> ToolsFolder::callsOf(const QString& tool) const {
    QList<QStringList> out;
    for (const QStringList& c : calls())
        if (!c.isEmpty() && c.front() == tool) out << c.mid(1);
    return out;
}

QList<QStringList> ToolsFolder::namesOf(const QString& tool) const {
    QList<QStringList> out;
    QFile f(record_);
    if (!f.open(QIODevice::ReadOnly)) return out;
    QStringList cur;
    bool mine = false;
    bool first = true;
    for (const QString& line : QString::fromUtf8(f.readAll()).split('\n')) {
        if (line == "--end--") {
            // A call without a file list still adds an empty entry, so that index i here and in
            // callsOf() means the same call.
            if (mine) out << cur;
            cur.clear();
            first = true;
            continue;
        }
        if (first) {
            mine = line == tool;
            first = false;
        } else if (line.startsWith('{') && line.endsWith('}')) {
            cur << line.mid(1, line.size() - 2);
        }
    }
    return out;
}

void ToolsFolder::clearCalls() { QFile::remove(record_); }

ToolRig::ToolRig(const QString& name, const QStringList& names) : tools(name) {
    for (const QString& t : names) tools.passThrough(t);
    s.engine.setToolsFolder(tools.path());
    dir = pwtest::freshDir(name + "-files") + "/";
    s.ws.folder = dir;
}

QString runReal(const QString& program, const QStringList& args, const QString& cwd, int* exitCode) {
    QProcess p;
    if (!cwd.isEmpty()) p.setWorkingDirectory(cwd);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    // Waits without a time limit, so a tool that never ends holds up the test.
    p.waitForFinished(-1);
    if (exitCode) *exitCode = p.exitCode();
    return QString::fromUtf8(p.readAll());
}

QString modeOf(const QString& path) {
    struct stat st {};
    // lstat does not follow links, so a symbolic link reports its own mode and not that of its
    // target. A path that cannot be read gives "?".
    if (lstat(QFile::encodeName(path).constData(), &st) != 0) return "?";
    return QString::number(st.st_mode & 0777, 8);
}

} // namespace enginetest
