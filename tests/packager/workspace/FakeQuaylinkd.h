#pragma once
// A simulated quaylinkd on the loopback address, for the download tests.
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace crateon {

// A terminal's loader service: records the request and the file bytes,
// answers the request with scripted pieces and, once the announced bytes are
// in, with the final report.
class FakeQuaylinkd : public QObject {
public:
    FakeQuaylinkd() {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, this, [this] {
            sock = server.nextPendingConnection();
            QObject::connect(sock, &QTcpSocket::readyRead, this, [this] { onRead(); });
        });
    }
    quint16 port() const { return server.serverPort(); }

    QList<QByteArray> replyPieces{"OK"};
    QByteArray finalReply = "DNLD_DONE";
    QByteArray request;
    QByteArray data;
    bool requestDone = false;
    qint64 announced = -1;
    QTcpServer server;
    QTcpSocket* sock = nullptr;

private:
    void onRead() {
        QByteArray in = sock->readAll();
        if (!requestDone) {
            request += in;
            if (request.count('\0') < 5) return;
            const int end = nthNul(request, 5) + 1;
            data = request.mid(end);
            request.truncate(end);
            requestDone = true;
            announced = request.split('\0').value(1).toLongLong();
            int delay = 0;
            for (const QByteArray& p : replyPieces) {
                QTimer::singleShot(delay, sock, [s = sock, p] { s->write(p); s->flush(); });
                delay += 50;
            }
        } else {
            data += in;
        }
        if (requestDone && data.size() == announced && !finalReply.isEmpty() && replyPieces.value(0) == "OK") {
            // After the request's reply pieces have gone out.
            QTimer::singleShot(60 * int(replyPieces.size()), sock, [s = sock, f = finalReply] { s->write(f); });
            finalReply.clear();
        }
    }
    static int nthNul(const QByteArray& b, int n) {
        int at = -1;
        for (int i = 0; i < n; ++i) at = b.indexOf('\0', at + 1);
        return at;
    }
};

} // namespace crateon
