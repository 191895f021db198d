#pragma once
// Sending a file over a serial line through the external serial download
// tool: its saved choices, where the tool is, its arguments, the port test
// and the run, whose output goes to the log pane.
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace crateon {

// The tool's file name in the program's folder.
extern const QString kSerialToolName;  // "pexlo"

struct SerialChoices {
    int comPort = 1;                               // 1 to 3
    QString baudRate = QStringLiteral("115200");   // "9600", "19200", "115200" or ""
    bool keepOpen = false;                         // "Keep cmd Window Open"
    QString cmdSwitch() const { return keepOpen ? QStringLiteral("/k") : QStringLiteral("/c"); }
};

// Where the choices are kept between runs.
QString savedSettingsPath();
// Reads the three lines; a first line that is not COM1-3 (or a missing
// file) gives the defaults; an unknown rate chooses none (baudRate "").
SerialChoices readSavedSettings(const QString& path);
// "COM<n>", the rate, "open"/"close", each line ended by CR LF; written whole.
bool writeSavedSettings(const QString& path, const SerialChoices& c);

// The tool in a folder, only under its exact name; "" when absent.
QString locateSerialTool(const QString& folder);
// The tool's arguments: -p <port> -b <rate> -i <name>.
QStringList serialToolArguments(const SerialChoices& c, const QString& fileName);
// The device of a port number, as the download program maps it: the
// environment variable FIELDCAST_COM<n>, else its per-user setting COM<n>,
// else /dev/ttyS<n-1>.
QString serialDevicePath(int comPort);
// Opens and closes the port; false (with *error) when it cannot be opened.
bool testSerialPort(int comPort, QString* error = nullptr);

// One run of the tool; its output and its end reach the log through signals.
class SerialToolRun : public QObject {
    Q_OBJECT
public:
    explicit SerialToolRun(QObject* parent = nullptr);
    // Starts the tool in the file's folder; false when it cannot start.
    bool start(const QString& toolPath, const SerialChoices& c, const QString& filePath);
    QProcess& process() { return proc_; }
signals:
    void outputLine(const QString& line);
    void finished(int exitCode, bool crashed);
    void failedToStart(const QString& reason);
private:
    void drain(bool all);
    QProcess proc_;
    QByteArray pending_;
};

} // namespace crateon
