/*
 * Collects UDP broadcasts from terminals into a list of rows, asks each terminal over TCP for its
 * status, and can send a file to the rows one after another. A datagram goes through a queue into
 * a row and then into a status query, whose reply updates the rows again. There is one TCP socket,
 * so one query runs at a time; arrivals, refreshes and ticks that meet a running query put
 * themselves off. Waits run a nested event loop, so after each wait rows may have moved or gone
 * and the listener itself may be destroyed. Code therefore holds row ids across waits and checks a
 * QPointer before touching members.
 */
#include "download_program/BcastListener.h"

#include "download_program/MainModel.h"
#include "download_program/Quaylink.h"
#include "download_program/modShared.h"
#include "platform/ExactNames.h"
#include "platform/FileWrite.h"
#include "platform/MessageService.h"
#include "platform/SettingsStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QUdpSocket>
#include <algorithm>

using platform::MsgBox;

namespace fieldcast {
namespace {

const QString kLF = QStringLiteral("\n");

// The number written at the start of a text (0 when there is none).
long long leadingNumber(const QString& text) {
    // Reads an optional sign and the digits after it, so "12abc" gives 12. A lone sign gives 0,
    // and so does a number too large for long long, because the conversion then reports failure.
    const QString t = text.trimmed();
    int end = 0;
    if (end < t.size() && (t[end] == QLatin1Char('-') || t[end] == QLatin1Char('+'))) ++end;
    while (end < t.size() && t[end].isDigit()) ++end;
    bool ok = false;
    const long long v = t.left(end).toLongLong(&ok);
    return ok ? v : 0;
}

// The stored list's first line in the escaped form; older programs skip it
// (it does not give five fields).
const QByteArray kEscapedMarker = "\"#fieldcast bcastlist escaped\"";

// Replaces the characters that the stored list uses as structure: the quote, the line breaks and
// the separator between fields. The percent sign is replaced too, so that unescapeField can
// reverse the result without doubt: "5%" is stored as "5%25".
QString escapeField(const QString& text) {
    QString out;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '%': out += QStringLiteral("%25"); break;
        case '"': out += QStringLiteral("%22"); break;
        case '\r': out += QStringLiteral("%0D"); break;
        case '\n': out += QStringLiteral("%0A"); break;
        case kListRS: out += QStringLiteral("%1E"); break;
        default: out += c;
        }
    }
    return out;
}

// Reverses escapeField. A percent sign without two characters after it, or followed by something
// that is not a hex number, is kept as ordinary text.
QString unescapeField(const QString& text) {
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('%') && i + 2 < text.size()) {
            bool ok = false;
            const int code = text.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                out += QChar(code);
                // Together with the loop's own step this passes all three characters of the
                // escape.
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

} // namespace

// The numbers are those of columnKeys(), and sortRows() compares rows through them, so both orders
// must change together.
QString BcastRow::column(int c) const {
    switch (c) {
    case 0: return serial;
    case 1: return ip;
    case 2: return status;
    case 3: return discretionary;
    case 4: return lastBcast;
    default: return QString();
    }
}

// --- details ---------------------------------------------------------------------

QString bcastDetails(const BcastRow& row) {
    // The fields are taken by position, so a record with fewer than nine of them is shown as it
    // came instead of being indexed.
    const QStringList f = row.record.split(QLatin1Char(kRecordFS));
    if (f.size() < 9) return row.record;
    QString t;
    t += QStringLiteral("S/N: ") + row.serial + kLF;
    t += QStringLiteral("IP Address: ") + row.ip + kLF;
    t += QStringLiteral("Model: JQ ") + f[2] + kLF;
    t += QStringLiteral("Root File System: ") + f[3] + kLF;
    t += QStringLiteral("Kernel: ") + f[4] + kLF;
    t += QStringLiteral("Packages: ");
    if (f[5].isEmpty()) {
        t += QStringLiteral("none");
    } else {
        // A package is stored as name and version with a semicolon between them: "abc;1.2" is
        // shown as "abc [1.2]".
        for (const QString& p : f[5].split(QLatin1Char(kRecordGS)))
            t += kLF + QStringLiteral("   ") + QString(p).replace(QLatin1Char(';'), QStringLiteral(" [")) + QLatin1Char(']');
    }
    t += kLF;
    if (f[7].isEmpty()) {
        t += QStringLiteral("Keys Loaded: unknown") + kLF;
    } else {
        const QStringList k = f[7].split(QLatin1Char(kRecordGS));
        // An entry that is missing counts as 0, so a short key list reads as keys that are not
        // loaded.
        auto key = [&k](int i) { return i < k.size() ? leadingNumber(k[i]) : 0; };
        QString lines;
        bool any = false;
        for (int i = 0; i <= 9; ++i) {
            if (key(i) <= 0) continue;
            any = true;
            lines += QStringLiteral("   MK#") + QString::number(i) + (key(i) == 1 ? QStringLiteral(": non TKX") : QStringLiteral(": TKX")) + kLF;
        }
        // The KSN of a key stands 13 entries after its state: entry 10 has it in 23 and entry 12
        // in 25, hence the need for at least 26 entries.
        for (int i = 10; i <= 12; ++i) {
            if (key(i) <= 0) continue;
            any = true;
            if (k.size() >= 26)
                lines += QStringLiteral("   DUKPT") + QString::number(i - 10) + QStringLiteral(" -") +
                         (key(i) == 5 ? QStringLiteral("1DES") : QStringLiteral("3DES")) + QStringLiteral("- KSN: ") +
                         k.value(i + 13) + kLF;
        }
        t += any ? QStringLiteral("IPP Key Status:") + kLF + lines : QStringLiteral("IPP Key Status: none") + kLF;
        // The value is a pair of bits: 1 is the private key and 2 the public one. A 2 is thus
        // shown as private not installed and public installed, and a 3 as both installed.
        const long long rkl = key(13);
        if (rkl > 0) {
            t += QStringLiteral("RKL Key Status: ") + kLF;
            t += (rkl & 1) ? QStringLiteral("   private: installed") : QStringLiteral("   private: not installed");
            t += kLF;
            t += (rkl & 2) ? QStringLiteral("   public: installed") : QStringLiteral("   public: not installed");
            t += kLF;
        } else {
            t += QStringLiteral("RKL Key Status: none") + kLF;
        }
        QString users;
        // Entry 14 is root, and 15 to 22 are usr1 to usr8. Each value is a bit mask of key
        // numbers: 5 has bits 0 and 2 set and gives "key0,key2,".
        for (int i = 14; i <= 22; ++i) {
            const long long v = key(i);
            if (v <= 0) continue;
            users += i == 14 ? QStringLiteral("   root: ") : QStringLiteral("   usr") + QString::number(i - 14) + QStringLiteral(": ");
            for (int bit = 0; bit <= 9; ++bit)
                if (v & (1LL << bit)) users += QStringLiteral("key") + QString::number(bit) + QLatin1Char(',');
            users += kLF;
        }
        t += users.isEmpty() ? QStringLiteral("Injected User Key Status: none") + kLF
                             : QStringLiteral("Injected User Key Status:") + kLF + users;
    }
    t += kLF;
    t += QStringLiteral("Status: ") + row.status + kLF;
    t += QStringLiteral("Last Bcast: ") + row.lastBcast + kLF;
    if (!row.discretionary.isEmpty()) t += QStringLiteral("Discretionary: ") + row.discretionary + kLF;
    return t;
}

// --- the stored list --------------------------------------------------------------

QList<BcastRow> parseBcastList(const QByteArray& bytes) {
    // Takes the text between the first and the last quote of each line and keeps it if it splits
    // into exactly five fields; other lines are skipped without an error. The marker line falls
    // out the same way, as it has only one field.
    QList<BcastRow> out;
    const QList<QByteArray> lines = bytes.split('\n');
    // Percent escapes are decoded only when the marker comes first. In a list without it a "%25"
    // is plain text and must stay as it is.
    const bool escaped = !lines.isEmpty() && lines[0].trimmed() == kEscapedMarker;
    for (QByteArray line : lines) {
        if (line.endsWith('\r')) line.chop(1);
        const qsizetype open = line.indexOf('"'), close = line.lastIndexOf('"');
        if (open < 0 || close <= open) continue;
        const QString text = QString::fromUtf8(line.mid(open + 1, close - open - 1));
        if (text.isEmpty()) continue;
        const QStringList parts = text.split(QLatin1Char(kListRS));
        if (parts.size() != 5) continue;
        BcastRow r;
        auto field = [&](int i) { return escaped ? unescapeField(parts[i]) : parts[i]; };
        // The field order is the one formatBcastList writes. No row id is set here; readBcastList
        // copies the values into rows that have their own.
        r.serial = r.key = field(0);
        r.ip = field(1);
        r.lastBcast = field(2);
        r.discretionary = field(3);
        r.record = field(4);
        out << r;
    }
    return out;
}

// Fields are escaped before they are joined, so a separator or line break inside a value cannot
// split the row when it is read back. The status is not written; the refresh after loading asks
// for it anew.
QByteArray formatBcastList(const QList<BcastRow>& rows) {
    QByteArray out = kEscapedMarker + "\r\n";
    for (const BcastRow& r : rows) {
        const QStringList parts{escapeField(r.serial), escapeField(r.ip), escapeField(r.lastBcast),
                                escapeField(r.discretionary), escapeField(r.record)};
        out += '"' + parts.join(QLatin1Char(kListRS)).toUtf8() + "\"\r\n";
    }
    return out;
}

// --- the listener -------------------------------------------------------------------

const QStringList& BcastListener::columnKeys() {
    static const QStringList keys{QStringLiteral("Serial Number"), QStringLiteral("IP Address"), QStringLiteral("Status"),
                                  QStringLiteral("Discretionary"), QStringLiteral("Last Bcast")};
    return keys;
}

BcastListener::BcastListener(MainModel& main, QObject* parent)
    : QObject(parent), main_(main), udp_(new QUdpSocket(this)), tcp_(new QTcpSocket(this)) {
    headerCaptions = columnKeys();
    columns = {{0, 1500}, {1, 1200}, {2, 2000}, {3, 2000}, {4, 2000}};
    connect(udp_, &QUdpSocket::readyRead, this, [this] { onDatagrams(); });
    connect(tcp_, &QTcpSocket::readyRead, this, [this] { onWhoData(); });
    // One byte more than the limit may be buffered, so that onWhoData can see that a reply is too
    // long.
    tcp_->setReadBufferSize(kMaxWhoReply + 1);
    // The reply is read without looking for an end mark: it counts as complete when nothing more
    // has come for 100 ms, or when the connection closes first.
    whoQuiet_.setSingleShot(true);
    whoQuiet_.setInterval(100);
    connect(&whoQuiet_, &QTimer::timeout, this, [this] { takeWhoReply(); });
    connect(tcp_, &QTcpSocket::disconnected, this, [this] {
        if (!whoBuffer_.isEmpty()) takeWhoReply();
    });
    connect(&tmrAuto_, &QTimer::timeout, this, [this] { tick(); });
}

BcastListener::~BcastListener() {
    stopRefresh = true;
    if (deviceLog_.isOpen()) deviceLog_.close();
}

bool BcastListener::listening() const { return udp_->state() == QAbstractSocket::BoundState; }
quint16 BcastListener::boundPort() const { return udp_->localPort(); }

// Searches by key, which is the serial number except for history rows, which addBcast gives a key
// of their own. Returns -1 when there is none.
int BcastListener::findKey(const QString& key) const {
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].key == key) return i;
    return -1;
}

// An id stays with its row through sorting and a change of key, while an index does not. Code that
// has let events run uses this to find its row again; -1 means the row was removed.
int BcastListener::findId(int id) const {
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].id == id) return i;
    return -1;
}

void BcastListener::updateDeviceCount() {
    panel3 = QStringLiteral("Total Devices: ") + QString::number(rows.size());
    emit changed();
}

// Runs the event loop in steps of about 10 ms until the condition holds. The condition is tested
// before the time, so one that is already true gives done even with a limit of 0; a negative limit
// means no limit. After "gone" the caller must return without touching any member.
BcastListener::Wait BcastListener::waitFor(const std::function<bool()>& done, int maxMs) {
    const QPointer<BcastListener> alive(this);
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (maxMs >= 0 && t.elapsed() >= maxMs) return Wait::timedOut;
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        const int ran = loop.exec();
        if (!alive) return Wait::gone; // `done` reads this listener: not asked again
        // The application is quitting: no loop runs events any more, so
        // nothing the wait is for can come.
        if (ran < 0) return Wait::timedOut;
    }
    return Wait::done;
}

// False means that the listener was destroyed by one of the events, and the caller must return at
// once without using it.
bool BcastListener::letEventsRun() {
    const QPointer<BcastListener> alive(this);
    QCoreApplication::processEvents();
    return !alive.isNull();
}

void BcastListener::load() {
    addingBcast = queryBusy = false;
    if (deviceLog_.isOpen()) deviceLog_.close();
    const QStringList size = GetFieldcastSetting("frmBcastSize").split(QLatin1Char(','));
    // Anything but two numbers leaves the size as it was. The lower limits apply in either case: a
    // stored "4000,2000" becomes 4000 by 3000.
    if (size.size() == 2) {
        widthTwips = static_cast<int>(leadingNumber(size[0]));
        heightTwips = static_cast<int>(leadingNumber(size[1]));
    }
    widthTwips = std::max(widthTwips, 3600);
    heightTwips = std::max(heightTwips, 3000);
}

bool BcastListener::startBcastListener() {
    addressInUse_ = false;
    closing_ = false;
    bool ok = false;
    const int quaylinkPort = main_.ui.txtPort.trimmed().toInt(&ok);
    // The listener uses the port after the configured one, 4001 for 4000. The upper bound is 65534
    // so that the addition still fits into 16 bits.
    if (!ok || quaylinkPort < 0 || quaylinkPort > 65534) return false;
    const quint16 port = udpPortOverride ? *udpPortOverride : static_cast<quint16>(quaylinkPort + 1);
    // Gives up an earlier binding, so that a second start can bind again, perhaps to another port.
    udp_->close();
    if (!udp_->bind(QHostAddress::AnyIPv4, port)) {
        addressInUse_ = udp_->error() == QAbstractSocket::AddressInUseError;
        return false;
    }
    if (listening()) {
        panel1 = QStringLiteral("Listening");
        visible = true;
        emit changed();
        emit showWindow();                // before the stored list and its refresh
        if (!letEventsRun()) return true; // the window was closed meanwhile
        // The stored rows must be in the list before the refresh, which works on the ids it finds
        // at its start.
        readBcastList();
        refreshAll();
    } else {
        panel1 = QStringLiteral("Disconnected");
        emit changed();
    }
    return true;
}

// --- arrivals -------------------------------------------------------------------

void BcastListener::onDatagrams() {
    // The datagrams are read even when no pass is started here. In automatic mode they wait in the
    // queue until an idle tick calls checkAddBcast.
    readDatagrams();
    if (!addingBcast && !chkAuto) {
        // The pass runs after this notification has returned: its waits let
        // the socket report (and this code read) the datagrams that arrive
        // meanwhile, which join the queue of the same pass.
        addingBcast = true;
        QTimer::singleShot(0, this, [this] { startPass(); });
    }
}

void BcastListener::startPass() {
    // A pass lasts as long as terminals keep broadcasting: it never runs
    // inside a refresh's or a tick's wait, whose end it would hold up, but
    // waits for them to end.
    if (refreshRunning_ || tickRunning_) {
        // `addingBcast` is left set, so datagrams that arrive until the pass resumes do not
        // schedule a second one.
        passPutOff_ = true;
        return;
    }
    checkAddBcast();
}

void BcastListener::readDatagrams() {
    if (!listening()) return;
    while (udp_->hasPendingDatagrams()) {
        const qint64 size = udp_->pendingDatagramSize();
        // An empty datagram gets an empty buffer but is still read below, since otherwise it would
        // stay pending and the loop would not end.
        QByteArray data(static_cast<int>(std::max<qint64>(size, 0)), Qt::Uninitialized);
        QHostAddress sender;
        if (udp_->readDatagram(data.data(), data.size(), &sender) < 0) continue;
        // Latin-1 turns each byte into exactly one character, so the separators are found whatever
        // the other bytes are.
        const QString text = QString::fromLatin1(data);
        bool ipv4 = false;
        // An IPv4 sender reported in mapped IPv6 form is brought to the plain form, so that one
        // terminal has one spelling in the queue and in the rows.
        const quint32 v4 = sender.toIPv4Address(&ipv4);
        const QString ip = ipv4 ? QHostAddress(v4).toString() : sender.toString();
        bool known = false;
        // One waiting entry per sender and per text is enough. The entry being worked on is still
        // at the head of the queue, so a terminal that repeats its broadcast during its own query
        // is dropped here too.
        for (const auto& e : std::as_const(queue_))
            if (e.second == text || e.first == ip) known = true;
        if (known) continue;
        queue_.append({ip, text});
    }
}

void BcastListener::checkAddBcast() {
    const QPointer<BcastListener> alive(this);
    addingBcast = true;
    readDatagrams();
    while (!queue_.isEmpty() && !closing_) {
        if (queryBusy) {
            // Called from inside a running query's wait: the pass goes on
            // when that query has ended (`addingBcast` stays set meanwhile,
            // so arrivals join this pass; see startPass).
            passPutOff_ = true;
            return;
        }
        // This is a copy, because addBcast waits for the network and readDatagrams may append to
        // the queue meanwhile. The entry is removed only afterwards, which keeps its repeats out.
        const auto entry = queue_.first();
        addBcast(entry.first, entry.second);
        if (!alive) return;
        if (!queue_.isEmpty()) queue_.removeFirst();
        if (!letEventsRun()) return;
        readDatagrams();
    }
    // Reached when the queue is empty or the listener is closing; from here on onDatagrams may
    // schedule a pass again.
    addingBcast = false;
}

// Finds or creates the row for the serial number in the second field, fills it from the broadcast
// and then asks the terminal for its status. Records with fewer than four fields are ignored.
void BcastListener::addBcast(const QString& ip, const QString& record) {
    if (ip.isEmpty() || record.isEmpty()) return;
    const QStringList f = record.split(QLatin1Char(kRecordFS));
    if (f.size() < 4) return;
    const QString sn = f[1];
    int idx = findKey(sn);
    // `autoIndex` counts from 1 and names the row whose turn it is. With autoIndex 4 the row at
    // index 1 is number 2 and has been passed, while the row at index 3 is number 4 and is simply
    // updated.
    if (idx >= 0 && chkAuto && idx + 1 < autoIndex) {
        // The automatic download has passed this row: it stays as history
        // and the terminal queues up again at the end.
        QString key;
        // Only the key changes, which frees the serial number for the new row; the old row still
        // shows its serial. The draw is repeated until no other row has the key.
        do {
            key = QStringLiteral("v") + QString::number(QRandomGenerator::global()->bounded(10000001));
        } while (findKey(key) >= 0);
        rows[idx].key = key;
        idx = -1;
    }
    if (idx < 0) {
        BcastRow r;
        r.id = nextId_++;
        r.key = r.serial = sn;
        rows.append(r);
        idx = static_cast<int>(rows.size()) - 1;
    }
    BcastRow& row = rows[idx];
    row.record = record;
    row.ip = ip;
    row.status = kStatusRefreshing;
    row.lastBcast = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat) + QLatin1Char(' ') +
                    QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    // Taken before the sort, after which `row` may refer to another terminal. The query below can
    // move or remove rows as well.
    const int id = row.id;
    // Not sorted in automatic mode, because `autoIndex` is a position and would then point to
    // another terminal.
    if (sortOrder != 0 && !chkAuto) sortRows();
    updateDeviceCount();
    const QPointer<BcastListener> alive(this);
    const QString status = queryDeviceStatus(ip, sn);
    if (!alive) return;
    setStatusOf(id, status);
}

void BcastListener::setStatusOf(int id, const QString& status) {
    const int i = findId(id);
    if (i < 0) return;  // removed meanwhile
    rows[i].status = status;
    emit changed();
}

// --- status query ------------------------------------------------------------------

QString BcastListener::queryDeviceStatus(QString ip, QString serial) {
    // A running query is a caller of this one (its waits run the events that
    // lead here), so waiting for it would never end: the arrival pass, the
    // refresh and the automatic download's tick put themselves off instead,
    // and do not come here while a query runs.
    if (queryBusy) return kStatusRefreshing;
    // The result is Disconnected without a connection, Busy when the terminal is connected but
    // does not confirm itself, and Waiting when it answers with the expected serial number. The
    // address and serial are passed by value because the rows they come from can move or vanish
    // during the waits.
    QString result = kStatusDisconnected;
    queryBusy = true;
    const quint16 port = static_cast<quint16>(main_.ui.txtPort.trimmed().toUInt());
    auto connecting = [this] {
        const auto s = tcp_->state();
        return s == QAbstractSocket::ConnectingState || s == QAbstractSocket::HostLookupState;
    };
    // Drops the previous connection and its unread bytes, so that they cannot pass for an answer
    // to this query.
    tcp_->abort();
    whoBuffer_.clear();
    tcp_->connectToHost(ip, port);
    // Only a timeout is retried: the first attempt and three more, so at most four times
    // connectAttemptMs. A refused connection leaves the connecting state, ends the wait and is not
    // tried again.
    int attempts = 0;
    for (;;) {
        const Wait settled = waitFor([&] { return !connecting() || stopRefresh; }, connectAttemptMs);
        if (settled == Wait::gone) return result;
        if (settled == Wait::done) break;
        if (++attempts > 3) break;
        tcp_->abort();
        if (!letEventsRun()) return result;
        tcp_->connectToHost(ip, port);
    }
    if (!stopRefresh && tcp_->state() == QAbstractSocket::ConnectedState) {
        result = kStatusBusy;
        // When the main connection already goes to this address, nothing is asked and the terminal
        // counts as busy.
        if (main_.tcpPeerAddress() != ip) {
            // Both must be reset before the question is sent, or the answer to an earlier query
            // would count for this one.
            replyReceived = false;
            replySerial_.clear();
            tcp_->write("WHO:");
            tcp_->flush();
            if (waitFor(
                    [this] { return replyReceived || stopRefresh || tcp_->state() != QAbstractSocket::ConnectedState; },
                    25 * whoRoundMs) == Wait::gone)
                return result;
            // The time may run out, or the connection end, while bytes are still waiting for the
            // 100 ms of quiet; they are taken now.
            if (!replyReceived && !whoBuffer_.isEmpty()) takeWhoReply();
            // Only the terminal the row names is ready for a download.
            if (!stopRefresh && replyReceived) result = replySerial_ == serial ? kStatusWaiting : kStatusBusy;
        }
    }
    tcp_->abort();
    queryEnded();
    return result;
}

void BcastListener::queryEnded() {
    queryBusy = false;
    resumePutOff();
}

void BcastListener::resumePutOff() {
    // What was put off goes on from the event loop, after the caller that
    // ended has returned (after a close request it only winds up); it puts
    // itself off again if it is still too early.
    if (passPutOff_) {
        // Cleared before the call is scheduled, so that startPass can set it again.
        passPutOff_ = false;
        QTimer::singleShot(0, this, [this] { startPass(); });
    }
    if (refreshPutOff_) {
        refreshPutOff_ = false;
        QTimer::singleShot(0, this, [this] { runRefresh(); });
    }
}

void BcastListener::onWhoData() {
    whoBuffer_ += tcp_->readAll();
    if (whoBuffer_.size() > kMaxWhoReply) {
        // No broadcast record is that long: the reply is refused and the
        // connection closed (the terminal counts as not answering).
        whoBuffer_.clear();
        whoQuiet_.stop();
        tcp_->abort();
        return;
    }
    // Each piece starts the 100 ms afresh, so a reply that arrives in several parts is taken once,
    // as a whole.
    whoQuiet_.start();
}

// Called by the quiet timer, on disconnection and at the end of a query. The buffer is emptied
// first, so whichever comes second finds nothing and returns.
void BcastListener::takeWhoReply() {
    whoQuiet_.stop();
    const QString reply = QString::fromLatin1(whoBuffer_);
    whoBuffer_.clear();
    if (reply.isEmpty()) return;
    // Set even for a reply that is not a record: the query then stops waiting, but `replySerial_`
    // stays empty and the terminal is not taken for the expected one.
    replyReceived = true;
    const QStringList f = reply.split(QLatin1Char(kRecordFS));
    if (reply == QLatin1String("BADARGS") || reply == QLatin1String("OK") || f.size() < 4) return;
    replySerial_ = f[1];
    // The answer may name another terminal than the row that was asked, for example after
    // addresses have changed. Its data goes to the row of its own serial number, which is created
    // if needed.
    int idx = findKey(f[1]);
    if (idx < 0) {
        BcastRow r;
        r.id = nextId_++;
        r.key = r.serial = f[1];
        rows.append(r);
        idx = static_cast<int>(rows.size()) - 1;
        updateDeviceCount();
    }
    rows[idx].record = reply;
    // The seventh field is optional and leaves the old text in place when missing. Line ends
    // become plain line feeds and one at the end is dropped: "A\r\nB\r\n" is kept as "A\nB".
    if (f.size() > 6) {
        QString d = f[6];
        d.replace(QStringLiteral("\r\n"), kLF);
        if (d.endsWith(kLF)) d.chop(1);
        rows[idx].discretionary = d;
    }
    emit changed();
}

void BcastListener::refreshAll() {
    if (closing_ || refreshRunning_ || refreshPutOff_) return; // one refresh at a time
    // Cleared here and not in runRefresh, so that a stop requested while the refresh is put off
    // still holds when it finally starts.
    stopRefresh = false;
    panel1 = QStringLiteral("Refreshing");
    refreshCaption = QStringLiteral("Refreshing..");
    refreshEnabled = false;
    emit changed();
    runRefresh();
}

void BcastListener::runRefresh() {
    if (refreshRunning_) return;
    if (queryBusy) {
        // Clicked, or re-armed, inside a running query's wait: the refresh
        // starts when that query has ended (Escape meanwhile ends it there).
        refreshPutOff_ = true;
        return;
    }
    const QPointer<BcastListener> alive(this);
    refreshRunning_ = true;
    QList<int> ids;
    // The ids are fixed at the start, because the waits below can add, remove or reorder rows.
    // Rows added later are not visited and removed ones are skipped.
    for (const BcastRow& r : std::as_const(rows)) ids << r.id;
    for (int n = 0; n < ids.size() && !stopRefresh; ++n) {
        const int i = findId(ids[n]);
        if (i < 0) continue;
        rows[i].status = kStatusRefreshing;
        emit changed();
        const QString status = queryDeviceStatus(rows[i].ip, rows[i].serial);
        if (!alive) return;
        setStatusOf(ids[n], status);
        // Percent of the present number of rows: after the second of 8 this is 2 * 100 / 8 = 25.
        progress = rows.isEmpty() ? 0 : static_cast<int>((n + 1) * 100 / std::max<qsizetype>(rows.size(), 1));
        emit changed();
        if (!letEventsRun()) return;
    }
    // Keeps the refreshing state on show for refreshPauseMs before the command is enabled again; a
    // stop ends the pause early.
    if (!stopRefresh && waitFor([this] { return stopRefresh; }, refreshPauseMs) == Wait::gone) return;
    refreshRunning_ = false;
    progress = 0;
    panel1 = QStringLiteral("Listening");
    refreshCaption = QStringLiteral("Refresh");
    refreshEnabled = true;
    emit changed();
    // An arrival pass that startPass held back during the refresh can go on now.
    resumePutOff();
}

// --- row commands ---------------------------------------------------------------

void BcastListener::setTargetIP() {
    if (selectedRow < 0 || selectedRow >= rows.size()) return;
    main_.ui.comboIP = rows[selectedRow].ip;
    emit main_.changed();
}

void BcastListener::removeSelected() {
    if (selectedRow < 0 || selectedRow >= rows.size()) return;
    const QPointer<BcastListener> alive(this);
    if (MsgBox(QStringLiteral("Are you sure you want to remove S/N ") + rows[selectedRow].serial +
                   QStringLiteral(" from the list?"),
               platform::vbYesNo | platform::vbQuestion, QStringLiteral("Confirm Remove")) != platform::vbYes)
        return;
    // The box let events run: the selection follows its terminal, but the
    // listener may have gone.
    if (!alive || selectedRow < 0 || selectedRow >= rows.size()) return;
    rows.removeAt(selectedRow);
    selectedRow = -1;
    updateDeviceCount();
}

void BcastListener::clearList() {
    const QPointer<BcastListener> alive(this);
    if (MsgBox(QStringLiteral("Are you sure you want to clear the Bcast list?"),
               platform::vbYesNo | platform::vbQuestion, QStringLiteral("Clear List?")) != platform::vbYes ||
        !alive)
        return;
    rows.clear();
    selectedRow = -1;
    // The list starts again, so the next terminal to arrive is the first to be served.
    if (chkAuto) autoIndex = 1;
    updateDeviceCount();
}

void BcastListener::clearDisconnected() {
    const QPointer<BcastListener> alive(this);
    if (MsgBox(QStringLiteral("Are you sure you want to remove all Disconnected S/N's from the list?"),
               platform::vbYesNo | platform::vbQuestion,
               QStringLiteral("Confirm Clear Disconnected")) != platform::vbYes ||
        !alive)
        return;
    rows.erase(std::remove_if(rows.begin(), rows.end(), [](const BcastRow& r) { return r.status == kStatusDisconnected; }),
               rows.end());
    selectedRow = -1;
    // Points behind the last remaining row, 4 when three are left, so the automatic download
    // serves only rows added after this. The remaining rows count as passed: if one broadcasts
    // again, addBcast gives it a new row at the end.
    if (chkAuto) autoIndex = static_cast<int>(rows.size()) + 1;
    updateDeviceCount();
}

void BcastListener::sortRows() {
    // With order 0 the rows keep the order they have; the order of arrival is not restored.
    if (sortColumn < 0 || sortOrder == 0) return;
    const int c = sortColumn;
    const bool asc = sortOrder == 1;
    // The selection stays on its terminal, wherever the sort puts it.
    const int selectedId = selectedRow >= 0 && selectedRow < rows.size() ? rows[selectedRow].id : -1;
    // The values are compared as text, so "10" comes before "9". Rows with equal values keep their
    // order, since the sort is stable.
    std::stable_sort(rows.begin(), rows.end(), [c, asc](const BcastRow& a, const BcastRow& b) {
        const int cmp = QString::compare(a.column(c), b.column(c), Qt::CaseInsensitive);
        return asc ? cmp < 0 : cmp > 0;
    });
    if (selectedId >= 0) selectedRow = findId(selectedId);
}

void BcastListener::columnClick(int column) {
    // Refused in automatic mode, where a sort would change which terminal `autoIndex` stands for.
    if (chkAuto || column < 0 || column >= columnKeys().size()) return;
    const QStringList& keys = columnKeys();
    // Clicks on one column go from ascending " >" to descending " <" to unsorted; the next click
    // starts with ascending again. Another column starts with ascending and gives the former one
    // its plain caption back.
    if (column == sortColumn && sortOrder != 0) {
        if (sortOrder == 1) {
            sortOrder = 2;
            headerCaptions[column] = keys[column] + QStringLiteral(" <");
        } else {
            sortOrder = 0;
            headerCaptions[column] = keys[column];
        }
    } else {
        if (sortColumn >= 0) headerCaptions[sortColumn] = keys[sortColumn];
        sortColumn = column;
        sortOrder = 1;
        headerCaptions[column] = keys[column] + QStringLiteral(" >");
    }
    sortRows();
    emit changed();
}

void BcastListener::showDetails() {
    if (selectedRow < 0 || selectedRow >= rows.size()) return;
    const BcastRow& r = rows[selectedRow];
    // Both texts are built before the box opens, so it does not matter if the row moves or goes
    // while the box is open.
    MsgBox(bcastDetails(r), platform::vbInformation, QStringLiteral("Details For S/N ") + r.serial);
}

// --- stored list and layout -------------------------------------------------------

void BcastListener::readBcastList() {
    // The layout holds one "position;width" entry per column, in column order: "2;1500,0;1200"
    // puts column 0 at position 2 with width 1500. An entry without both parts leaves its column
    // as it is.
    const QStringList order = GetFieldcastSetting("bCastListOrder").split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (int i = 0; i < order.size() && i < columns.size(); ++i) {
        const QStringList p = order[i].split(QLatin1Char(';'));
        if (p.size() < 2) continue;
        columns[i].position = static_cast<int>(leadingNumber(p[0]));
        columns[i].widthTwips = static_cast<int>(leadingNumber(p[1]));
    }
    emit columnsRead();
    chkSaveList = leadingNumber(GetFieldcastSetting("saveBcastList")) != 0;
    const QString path = getAppDataDir() + QStringLiteral("/bcastlist.kxd");
    if (chkSaveList && QFileInfo::exists(path)) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) {
            for (const BcastRow& stored : parseBcastList(f.readAll())) {
                int idx = -1;
                // Compares serial numbers and not keys, and the last match wins. Stored lines with
                // the same serial number therefore end up in one row, with the values of the later
                // line.
                for (int i = 0; i < rows.size(); ++i)
                    if (rows[i].serial == stored.serial) idx = i;
                if (idx < 0) {
                    BcastRow r;
                    r.id = nextId_++;
                    r.key = r.serial = stored.serial;
                    rows.append(r);
                    idx = static_cast<int>(rows.size()) - 1;
                }
                rows[idx].ip = stored.ip;
                rows[idx].lastBcast = stored.lastBcast;
                rows[idx].discretionary = stored.discretionary;
                rows[idx].record = stored.record;
            }
        }
    }
    updateDeviceCount();
}

void BcastListener::writeBcastList() {
    // Saved even when the list is not, because readBcastList uses it to decide whether to read the
    // file. A list file from earlier is left alone when saving is off.
    SaveFieldcastSetting("saveBcastList", chkSaveList ? QStringLiteral("1") : QStringLiteral("0"));
    if (chkSaveList) {
        // When the list cannot be written, the stored column layout stays as it was.
        if (!platform::writeFileWhole(getAppDataDir() + QStringLiteral("/bcastlist.kxd"), formatBcastList(rows))) return;
    }
    QStringList order;
    for (const Column& c : std::as_const(columns))
        order << QString::number(c.position) + QLatin1Char(';') + QString::number(c.widthTwips);
    SaveFieldcastSetting("bCastListOrder", order.join(QLatin1Char(',')));
}

bool BcastListener::requestClose() {
    // Every wait ends on `stopRefresh`; nothing starts a query any more.
    closing_ = true;
    // The flags are set before any event runs, so a tick or pass that fires below already finds
    // the listener closing. The abort also ends a wait for a connection or a reply.
    stopRefresh = true;
    tcp_->abort();
    return letEventsRun();
}

void BcastListener::unload() {
    if (!requestClose()) return;
    tmrAuto_.stop();
    // Must come before the socket is closed, as listening() looks at its state. A listener that
    // was never bound thus does not overwrite the stored list.
    if (listening()) writeBcastList();
    udp_->close();
    if (deviceLog_.isOpen()) deviceLog_.close();
    chkAuto = false;
    main_.ui.chkAuto = false;
    SaveFieldcastSetting("frmBcastSize", QString::number(widthTwips) + QLatin1Char(',') + QString::number(heightTwips));
    visible = false;
    emit changed();
}

// --- automatic download -------------------------------------------------------------

QString BcastListener::deviceLogPath() { return getAppDataDir() + QStringLiteral("/jqDownloadLog.txt"); }

void BcastListener::setAuto(bool on) {
    if (on) {
        const QString file = main_.ui.txtfilen;
        if (!isFileToSend(file)) {
            const QPointer<BcastListener> alive(this);
            MsgBox(fileToSendRefusal(file, QStringLiteral("Please select a valid file to send first")),
                   platform::vbCritical, QStringLiteral("Unable to Send"));
            if (!alive) return;
            chkAuto = false;
            main_.ui.chkAuto = false;
            emit changed();
            return;
        }
        chkAuto = true;
        main_.ui.chkAuto = true;
        chkLogVisible = true;
        cmdViewLogVisible = chkLog;
        // Starts at the selected row, number 3 for index 2, or at the first row without a
        // selection.
        autoIndex = selectedRow >= 0 && selectedRow < rows.size() ? selectedRow + 1 : 1;
        // Clears the outcome of an earlier download, which the first tick would otherwise book.
        main_.downloadResultCode = kResultIdle;
        autoTries = 0;
        awaitingAuto_ = false;
        tmrAuto_.start(tickMs);
    } else {
        chkAuto = false;
        main_.ui.chkAuto = false;
        chkLogVisible = cmdViewLogVisible = false;
        // Stops only the ticks; a download already running is not cancelled here.
        tmrAuto_.stop();
    }
    emit changed();
}

void BcastListener::setChkLog(bool on) {
    chkLog = on;
    cmdViewLogVisible = on && chkAuto;
    emit changed();
}

void BcastListener::addDeviceLog(const QString& text) {
    // The file is opened for appending at the first line and stays open for the next ones; tick()
    // closes it when there are no more rows to serve. Each line is flushed, and a failure is
    // thrown, to be caught in tick().
    if (!deviceLog_.isOpen()) {
        deviceLog_.setFileName(deviceLogPath());
        if (!deviceLog_.open(QIODevice::WriteOnly | QIODevice::Append)) throw std::runtime_error("device log");
    }
    const QString line = QDateTime::currentDateTime().toString(QStringLiteral("yyMMdd HH:mm:ss")) + QStringLiteral(", ") +
                         text + QStringLiteral("\r\n");
    if (deviceLog_.write(line.toUtf8()) < 0 || !deviceLog_.flush()) throw std::runtime_error("device log");
}

void BcastListener::viewLog() {
    const QString path = deviceLogPath();
    if (!QFileInfo::exists(path)) {
        MsgBox(QStringLiteral("The log file has not been created yet."), platform::vbInformation,
               QStringLiteral("Log File Not Found"));
        return;
    }
    // The file manager opens the log's folder.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    // Without xdg-open nothing is opened and no message appears.
    if (!opener.isEmpty()) QProcess::startDetached(opener, {QFileInfo(path).absolutePath()});
}

void BcastListener::bookOutcome(int row, const QString& outcome) {
    // The status is set before the log is written, so it stays visible even if logging throws.
    // `row` must be a valid index, which callers check after findId.
    rows[row].status = outcome;
    emit changed();
    if (chkLog)
        addDeviceLog(rows[row].serial + QStringLiteral(", ") + rows[row].ip + QStringLiteral(", ") +
                     GetFileName(main_.ui.txtfilen) + QStringLiteral(", ") + outcome);
}

void BcastListener::moveOn() {
    ++autoIndex;
    autoTries = 0;
}

void BcastListener::tick() {
    // One tick at a time; a tick inside a running query's wait is put off
    // to the next one.
    if (tickRunning_ || !chkAuto || queryBusy || closing_) return;
    const QPointer<BcastListener> alive(this);
    tickRunning_ = true;
    // A reference to the main model's code, so a change made there during a wait is seen here at
    // once. The usual path is idle, started, complete, booked and back to idle, one step per tick;
    // a failure goes back to idle for another try.
    int& code = main_.downloadResultCode;
    try {
        // The outcome of a download someone started by hand belongs to no row.
        if ((code == kResultComplete || code == kResultFailed || code == kResultCancelled) && !main_.lastSendAutomatic())
            code = awaitingAuto_ ? kResultFailed : kResultIdle;
        // Covers a send that is marked as started while the network stays idle for longer than the
        // grace time; without this the row would hold up the download for good.
        if (code == kResultStarted && !main_.networkBusy() && autoStarted_.isValid() &&
            autoStarted_.elapsed() > autoStartGraceMs)
            code = kResultFailed;  // the send never started or never reported
        // A send that ended without an outcome (the code back at idle) failed.
        if (code == kResultIdle && awaitingAuto_ && !main_.networkBusy() && autoStarted_.elapsed() > autoStartGraceMs)
            code = kResultFailed;
        if (code != kResultIdle && code != kResultBooked && code != kResultStarted) awaitingAuto_ = false;

        // The row of a running or finished download is the one it was
        // started for, wherever it stands now.
        int row = code == kResultIdle || code == kResultBooked ? autoIndex - 1 : findId(autoRowId_);
        switch (code) {
        case kResultIdle: {
            // In automatic mode this is where waiting broadcasts become rows, before the next row
            // is chosen.
            checkAddBcast();
            if (!alive) return;
            // All rows are served. `autoIndex` stays one past the end, so a terminal that is added
            // later gets its turn at the next idle tick.
            if (autoIndex > rows.size()) {
                if (deviceLog_.isOpen()) deviceLog_.close();
                break;
            }
            row = autoIndex - 1;
            // Another query will set the status; this tick does not count as a try.
            if (rows[row].status == kStatusRefreshing) break;
            if (rows[row].status == kStatusWaiting) {
                // The terminal at the address must still be the row's.
                const int id = rows[row].id;
                rows[row].status = kStatusRefreshing;
                emit changed();
                const QString status = queryDeviceStatus(rows[row].ip, rows[row].serial);
                if (!alive) return;
                // The query let events run: the row may stand elsewhere or be gone, and automatic
                // mode may have been switched off.
                row = findId(id);
                if (row < 0 || !chkAuto) break;
                if (status != kStatusWaiting) {
                    rows[row].status = status;
                    ++autoTries;
                    emit changed();
                    break;
                }
                main_.ui.comboIP = rows[row].ip;
                rows[row].status = kStatusDownloading;
                // All of this is set before the send starts. Later ticks find the row by this id
                // and measure the grace time from here, and a result that the send reports at once
                // is not overwritten with "started".
                autoRowId_ = id;
                awaitingAuto_ = true;
                autoStarted_.start();
                emit showSelectedRow(row);
                emit changed();
                emit main_.changed();
                code = kResultStarted;
                main_.startAutoSend();
                break;
            }
            // Each idle tick on a row that is not ready counts as a try; starting from zero, the
            // fifth one goes on to the next row.
            if (++autoTries >= 5) moveOn();
            break;
        }
        case kResultStarted:
            break;
        case kResultComplete:
            if (row >= 0) bookOutcome(row, kStatusSuccessful);
            moveOn();
            // The next tick turns this into idle, so the following download starts no earlier than
            // the tick after that.
            code = kResultBooked;
            if (!letEventsRun()) return;
            break;
        case kResultCancelled:
            // A cancelled download is booked at once and not tried again.
            if (row >= 0) bookOutcome(row, kStatusCancelled);
            if (!letEventsRun()) return;
            moveOn();
            code = kResultIdle;
            break;
        case kResultBooked:
            code = kResultIdle;
            break;
        default:
            // A failed download. Counted from zero, the first three failures only ask for the
            // status again, and a terminal that answers as waiting is sent the file once more; the
            // fourth is booked as failed. Tries counted in idle ticks use the same counter, so it
            // can come sooner.
            ++autoTries;
            if (row < 0) {
                moveOn();
                code = kResultIdle;
            } else if (autoTries <= 3) {
                const int id = rows[row].id;
                rows[row].status = kStatusRefreshing;
                emit changed();
                const QString status = queryDeviceStatus(rows[row].ip, rows[row].serial);
                if (!alive) return;
                setStatusOf(id, status);
                code = kResultIdle;
            } else {
                bookOutcome(row, kStatusFailed);
                if (!letEventsRun()) return;
                moveOn();
                code = kResultIdle;
            }
            break;
        }
    } catch (const std::exception&) {
        // Reached when the device log cannot be written. bookOutcome throws before moveOn has run,
        // so the step to the next row is made here, and once only.
        if (rows.isEmpty()) autoIndex = 1;
        else ++autoIndex;
        autoTries = 0;
        code = kResultIdle;
    }
    // The returns inside the try block happen only when the listener is gone; while it exists,
    // each path ends here. If the flag stayed set, no later tick and no arrival pass would run.
    tickRunning_ = false;
    resumePutOff();
}

} // namespace fieldcast
