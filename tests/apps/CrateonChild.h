#pragma once
// Runs the built crateon as a child process without a display, its settings
// and data kept in a sandbox folder.
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct ChildRun {
    int code = -99;  // -99: did not end in time; -98: ended by a signal
    QString out;     // the log (with the messages when the channels are merged)
    QString err;     // the messages, when they are read apart
};

struct CrateonRunOptions {
    QString toolsRoot;      // CRATEON_TOOLS_ROOT, when set
    QString workingFolder;  // the child's current folder, when set
    bool mergeChannels = true;
    QStringList environment; // "NAME=value" entries set last (WindowProbe)
};

// The environment that runs crateon's window on the offscreen platform with
// the test's window probe loaded (tests/apps/probe): it prints "probe: shown
// <title>" and "probe: gone <title>" for each window and works through the
// steps in order, each "<window title>=<button text>" (a click on that button)
// or "<window title>=close" (its close box).
inline QStringList WindowProbe(const QStringList& steps) {
    return {QStringLiteral("QT_QPA_PLATFORM=offscreen"),
            QStringLiteral("QT_PLUGIN_PATH=") + QStringLiteral(PW_PROBE_PLUGINS_DIR),
            QStringLiteral("QT_QPA_GENERIC_PLUGINS=crateonprobe:") + steps.join(QLatin1Char(';'))};
}

// Runs `program` as RunCrateon runs crateon.
inline ChildRun RunWithCrateonEnvironment(const QString& program, const QStringList& args, const QString& sandbox,
                                          const CrateonRunOptions& o) {
    QProcess p;
    if (!o.workingFolder.isEmpty()) p.setWorkingDirectory(o.workingFolder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!o.toolsRoot.isEmpty()) env.insert("CRATEON_TOOLS_ROOT", o.toolsRoot);
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    env.insert("PW_USER_CONFIG_DIR", sandbox + "/config");
    env.insert("PW_MACHINE_CONFIG_DIR", sandbox + "/machine");
    env.insert("PW_USER_DATA_DIR", sandbox + "/data");
    for (const QString& e : o.environment) {
        const qsizetype eq = e.indexOf(QLatin1Char('='));
        env.insert(e.left(eq), e.mid(eq + 1));
    }
    p.setProcessEnvironment(env);
    if (o.mergeChannels) p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    ChildRun r;
    if (!p.waitForFinished(60000)) return r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -98;
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    if (!o.mergeChannels) r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

inline ChildRun RunCrateon(const QStringList& args, const QString& sandbox, const CrateonRunOptions& o = {}) {
    return RunWithCrateonEnvironment(QStringLiteral(PW_BIN_DIR) + "/crateon", args, sandbox, o);
}

// A shell script that rebuilds each argument from its bytes (octal escapes)
// and runs "$0" with them, in `folder` when one is named (also by its
// bytes): QProcess hands arguments and folders over as text, so a name that
// is not valid UTF-8 reaches a program exactly only this way.
inline QString ExecWithByteArguments(const QList<QByteArray>& args, const QByteArray& folder = {}) {
    const auto octal = [](const QByteArray& bytes) {
        QString o;
        for (const char c : bytes) o += QStringLiteral("\\%1").arg(uint(uchar(c)), 3, 8, QLatin1Char('0'));
        return o;
    };
    // The "." keeps a final line break, which $( ) would drop.
    const auto assign = [&](const QString& name, const QByteArray& bytes) {
        return QStringLiteral("%1=$(printf '%2'; echo .); %1=${%1%.}\n").arg(name, octal(bytes));
    };
    QString script;
    if (!folder.isEmpty()) script += assign(QStringLiteral("d"), folder) + QStringLiteral("cd \"$d\" || exit 97\n");
    QString call = QStringLiteral("exec \"$0\"");
    for (qsizetype i = 0; i < args.size(); ++i) {
        script += assign(QStringLiteral("a%1").arg(i), args.at(i));
        call += QStringLiteral(" \"$a%1\"").arg(i);
    }
    return script + call;
}

// As RunCrateon, with each argument given as its bytes.
inline ChildRun RunCrateonBytes(const QList<QByteArray>& args, const QString& sandbox,
                                const CrateonRunOptions& o = {}) {
    return RunWithCrateonEnvironment(QStringLiteral("/bin/sh"),
                                     {QStringLiteral("-c"), ExecWithByteArguments(args),
                                      QStringLiteral(PW_BIN_DIR) + "/crateon"},
                                     sandbox, o);
}

// The lines the window probe printed ("probe: " and what follows).
inline QStringList ProbeLines(const QString& out) {
    QStringList lines;
    for (const QString& line : out.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("probe: "))) lines << line.mid(7);
    return lines;
}

// Crateon's private temporary folders in `folder`.
inline QStringList PrivateFoldersIn(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("crateon-*")}, QDir::Dirs | QDir::Hidden);
}
