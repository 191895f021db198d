#pragma once
// The broadcast listener without its window: the terminals' UDP broadcasts,
// the list of terminals seen (one row per serial number), the "WHO:" status
// query, the details of a record, the stored list, and the automatic
// download that walks down the list.
//
// The window (download_program/gui) shows the rows and forwards its buttons,
// menu and keys here; everything below runs without a display.
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <optional>

class QUdpSocket;
class QTcpSocket;

namespace fieldcast {

class MainModel;

inline constexpr char kRecordFS = 28;  // between the fields of a record
inline constexpr char kRecordGS = 29;  // between packages and between keys
inline constexpr char kListRS = 30;    // between the fields of a stored row
// The longest reply to "WHO:" taken: a broadcast record is far smaller.
inline constexpr int kMaxWhoReply = 8192;

// Status texts of a row.
inline const QString kStatusRefreshing = QStringLiteral("Refreshing...");
inline const QString kStatusWaiting = QStringLiteral("Waiting for download");
inline const QString kStatusBusy = QStringLiteral("Busy");
inline const QString kStatusDisconnected = QStringLiteral("Disconnected");
inline const QString kStatusDownloading = QStringLiteral("Downloading");
inline const QString kStatusSuccessful = QStringLiteral("Download Successful");
inline const QString kStatusFailed = QStringLiteral("Download FAILED");
inline const QString kStatusCancelled = QStringLiteral("Download CANCELLED");

struct BcastRow {
    int id = 0;          // stable while the row lives
    QString key;         // the serial number, or "v<n>" for a row kept as history
    QString serial;      // column 1
    QString ip;          // column 2
    QString status;      // column 3
    QString discretionary;  // column 4
    QString lastBcast;   // column 5
    QString record;      // the whole last record
    QString column(int c) const;
};

// The details text of a row's record (every line ends with LF).
QString bcastDetails(const BcastRow& row);

// bcastlist.kxd: reads both the escaped form written here and the plain
// form of older files; writes the escaped form.
QList<BcastRow> parseBcastList(const QByteArray& bytes);
QByteArray formatBcastList(const QList<BcastRow>& rows);

class BcastListener : public QObject {
    Q_OBJECT
public:
    explicit BcastListener(MainModel& main, QObject* parent = nullptr);
    ~BcastListener() override;

    static const QStringList& columnKeys();

    // --- window state ---
    QList<BcastRow> rows;
    QStringList headerCaptions;
    int sortColumn = -1;  // -1 none
    int sortOrder = 0;    // 0 off, 1 ascending, 2 descending
    int selectedRow = -1; // 0-based
    struct Column { int position; int widthTwips; };
    QList<Column> columns;
    int widthTwips = 9000, heightTwips = 4500;

    bool stopRefresh = false, replyReceived = false;
    int autoIndex = 1, autoTries = 0;
    bool addingBcast = false, queryBusy = false;

    bool chkSaveList = false, chkAuto = false, chkLog = true;
    bool chkLogVisible = false, cmdViewLogVisible = false;
    QString panel1, panel3 = QStringLiteral("Total Devices: 0");
    int progress = 0;
    QString refreshCaption = QStringLiteral("Refresh");
    bool refreshEnabled = true;
    bool visible = false;
    bool listening() const;

    // Tests move the UDP port and shorten the waits.
    std::optional<quint16> udpPortOverride;
    int connectAttemptMs = 1000, whoRoundMs = 200, refreshPauseMs = 500, tickMs = 500;
    // How long the automatic download waits for a send that never started.
    int autoStartGraceMs = 3000;

    // --- operations ---
    void load();  // the window's load: size from the settings, columns
    bool startBcastListener();
    bool addressInUse() const { return addressInUse_; }
    quint16 boundPort() const;
    void checkAddBcast();
    void addBcast(const QString& ip, const QString& record);
    // The terminal at ip: "Waiting for download" when it answers "WHO:"
    // with the serial number `serial`. Both are taken by value: the query's
    // waits can change the rows a caller's texts come from.
    // One query runs at a time, and never from inside another one's wait:
    // called while a query runs, it asks nothing and gives "Refreshing...".
    // The arrival pass, the refresh and the automatic download's tick that
    // find a query running put themselves off until it has ended (an arrival
    // pass also waits for a running refresh or tick to end).
    QString queryDeviceStatus(QString ip, QString serial);
    // Refresh: the button's caption changes at once; the rows are asked
    // when no query runs (at once, or when the running one has ended).
    void refreshAll();
    void setTargetIP();
    // Row commands; the questions go through the message service.
    void removeSelected();
    void clearList();
    void clearDisconnected();
    void columnClick(int column);
    void showDetails();
    // Ends the running query and the refresh, also one that was put off.
    void escape() { stopRefresh = true; }
    void readBcastList();
    void writeBcastList();
    // Stops the refresh and the query, and nothing starts a query after it;
    // false when the events it lets run deleted this listener.
    bool requestClose();
    void unload();
    int findKey(const QString& key) const;
    int findId(int id) const;
    void updateDeviceCount();

    // --- automatic download ---
    void setAuto(bool on);
    void setChkLog(bool on);
    void tick();
    void addDeviceLog(const QString& text);
    void viewLog();
    static QString deviceLogPath();

signals:
    void changed();
    void showSelectedRow(int row);
    // The start shows the window before it reads the stored list and
    // refreshes it; the stored column layout is read after that.
    void showWindow();
    void columnsRead();

private:
    void onDatagrams();
    // Moves every waiting datagram into the arrival queue.
    void readDatagrams();
    void onWhoData();
    void takeWhoReply();
    // The waits let pending events run, among them the closing of the
    // listener's window, which deletes this listener with it. After a wait
    // that says `gone` (or a false letEventsRun) the caller touches nothing
    // of this object and returns; its own callers check with a QPointer.
    enum class Wait { done, timedOut, gone };
    // A wait also ends (timed out) when the application quits.
    Wait waitFor(const std::function<bool()>& done, int maxMs);
    bool letEventsRun();
    // The arrival pass started by a datagram; put off while a refresh or a
    // tick runs.
    void startPass();
    // The refresh's queries, when no query runs; else put off.
    void runRefresh();
    // Clears `queryBusy` and resumes what was put off.
    void queryEnded();
    // Starts again, from the event loop, the pass and the refresh that were
    // put off (at the end of a query, a refresh and a tick).
    void resumePutOff();
    void sortRows();
    void setStatusOf(int id, const QString& status);
    void bookOutcome(int row, const QString& outcome);
    void moveOn();

    MainModel& main_;
    QUdpSocket* udp_;
    QTcpSocket* tcp_;
    QTimer tmrAuto_, whoQuiet_;
    QList<QPair<QString, QString>> queue_;
    QByteArray whoBuffer_;
    QString replySerial_;
    bool addressInUse_ = false;
    int nextId_ = 1;
    QFile deviceLog_;
    bool tickRunning_ = false;
    // Put off until the running query (the pass also: the refresh or the
    // tick) has ended: the arrival pass, the refresh. `closing_`: the window
    // is closing, nothing starts a query.
    bool passPutOff_ = false, refreshPutOff_ = false, refreshRunning_ = false, closing_ = false;
    bool awaitingAuto_ = false;
    int autoRowId_ = 0;
    QElapsedTimer autoStarted_;
};

} // namespace fieldcast
