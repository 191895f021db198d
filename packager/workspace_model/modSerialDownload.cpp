/*
 * Keeps the serial choices in a three-line text file, finds the external tool, tests the port and
 * runs the tool. SerialToolRun starts the process in the file's folder, collects its output in
 * pending_ and passes it on line by line through signals. The end of a run is signalled after the
 * last output has been delivered.
 */
#include "packager/workspace_model/modSerialDownload.h"

#include "download_program/MainModel.h"
#include "packager/workspace_model/modPaths.h"
#include "platform/FileWrite.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSerialPort>

namespace crateon {

const QString kSerialToolName = QStringLiteral("pexlo");

QString savedSettingsPath() { return platform::userDataDir(QStringLiteral("crateon")) + QStringLiteral("/savedsettings.kxd"); }

SerialChoices readSavedSettings(const QString& path) {
    SerialChoices c;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return c;
    QStringList lines;
    // Exactly three entries are made, with "" for lines the file lacks, so the at() calls below
    // stay in range. A file holding just "COM2" gives port 2, no rate and keepOpen false.
    for (int i = 0; i < 3; ++i) {
        QByteArray l = f.atEnd() ? QByteArray() : f.readLine();
        while (l.endsWith('\n') || l.endsWith('\r')) l.chop(1);
        lines << QString::fromLatin1(l);
    }
    const QString& port = lines.at(0);
    if (port == QLatin1String("COM1")) c.comPort = 1;
    else if (port == QLatin1String("COM2")) c.comPort = 2;
    else if (port == QLatin1String("COM3")) c.comPort = 3;
    else return SerialChoices();
    const QString& rate = lines.at(1);
    if (rate == QLatin1String("115200") || rate == QLatin1String("19200") || rate == QLatin1String("9600"))
        c.baudRate = rate;
    else
        c.baudRate.clear();
    c.keepOpen = lines.at(2) == QLatin1String("open");
    return c;
}

bool writeSavedSettings(const QString& path, const SerialChoices& c) {
    QByteArray b;
    if (c.comPort >= 1 && c.comPort <= 3) b += "COM" + QByteArray::number(c.comPort) + "\r\n";
    b += c.baudRate.toLatin1() + "\r\n";
    b += (c.keepOpen ? "open" : "close");
    b += "\r\n";
    return platform::writeFileWhole(path, b);
}

QString locateSerialTool(const QString& folder) {
    // QDir matches name filters without regard to letter case by default, so the list may hold
    // "PEXLO"; the contains() test then demands the exact spelling.
    const QStringList names = QDir(folder).entryList({kSerialToolName}, QDir::Files);
    if (!names.contains(kSerialToolName)) return QString();
    return withSlash(folder) + kSerialToolName;
}

QStringList serialToolArguments(const SerialChoices& c, const QString& fileName) {
    return {QStringLiteral("-p"), QString::number(c.comPort), QStringLiteral("-b"), c.baudRate,
            QStringLiteral("-i"), fileName};
}

QString serialDevicePath(int comPort) { return fieldcast::MainModel::serialDevicePath(comPort); }

// Success says only that the port could be opened at this moment; nothing is sent, and the port is
// free again on return.
bool testSerialPort(int comPort, QString* error) {
    QSerialPort port;
    port.setPortName(serialDevicePath(comPort));
    if (!port.open(QIODevice::ReadWrite)) {
        if (error) *error = port.errorString();
        return false;
    }
    port.close();
    return true;
}

SerialToolRun::SerialToolRun(QObject* parent) : QObject(parent) {
    // Error output joins standard output, so one readyRead handler and one buffer serve both.
    proc_.setProcessChannelMode(QProcess::MergedChannels);
    connect(&proc_, &QProcess::readyRead, this, [this] { drain(false); });
    connect(&proc_, &QProcess::finished, this, [this](int code, QProcess::ExitStatus st) {
        // Draining first delivers a last line without a line end before listeners hear that the
        // run is over.
        drain(true);
        emit finished(code, st == QProcess::CrashExit);
    });
    connect(&proc_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        // QProcess emits no finished() when the start fails, so this signal takes its place. Other
        // errors are left out because a crash already arrives through finished().
        if (e == QProcess::FailedToStart) emit failedToStart(proc_.errorString());
    });
}

bool SerialToolRun::start(const QString& toolPath, const SerialChoices& c, const QString& filePath) {
    proc_.setProgram(toolPath);
    // The tool gets the bare file name, which resolves only because the working directory set next
    // is the file's folder.
    proc_.setArguments(serialToolArguments(c, GetFileName(filePath)));
    proc_.setWorkingDirectory(QFileInfo(filePath).absolutePath());
    proc_.start(QIODevice::ReadOnly);
    proc_.closeWriteChannel();
    // Blocks the caller for up to five seconds. A failed start can show both as false here and as
    // failedToStart().
    return proc_.waitForStarted(5000);
}

void SerialToolRun::drain(bool all) {
    pending_ += proc_.readAll();
    int nl;
    // Output arrives in arbitrary chunks: "ab\ncd" emits "ab" and keeps "cd" until its line end
    // comes. Decoding whole lines also keeps a multibyte character split between two reads intact.
    while ((nl = pending_.indexOf('\n')) >= 0) {
        QByteArray line = pending_.left(nl);
        pending_.remove(0, nl + 1);
        if (line.endsWith('\r')) line.chop(1);
        emit outputLine(QString::fromLocal8Bit(line));
    }
    if (all && !pending_.isEmpty()) {
        emit outputLine(QString::fromLocal8Bit(pending_));
        pending_.clear();
    }
}

} // namespace crateon
