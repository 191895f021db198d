// jqsim: a simulated terminal on loopback for trying the download program
// without a terminal. Prints where it listens and runs until interrupted.
// Each file it receives whole gets one line on standard output, with the
// service that took it, the file's name and its size in bytes:
//   quaylinkd: received pkg_one.tgz (9000 bytes)
// It keeps only the last file it was sent and a few recent records, so that
// its memory stays flat however long it runs and however much it is sent.
//
//   jqsim                   quaylinkd and Screen Runner on ports the system
//                           picks, Screen Runner also on a pseudo-terminal
//   jqsim --standard-ports  quaylinkd on 5142 and Screen Runner on 9001, the
//                           terminal's own ports, which Fieldcast's window
//                           uses; exit code 3 when either port is taken
//   jqsim --old             a loader that does not know "VER:"
#include "peers/TerminalPeers.h"

#include <QCoreApplication>
#include <cstdio>

namespace {
constexpr quint16 kQuaylinkdPort = 5142;
constexpr quint16 kScreenRunnerPort = 9001;

// A line for one file received; control characters in the name are shown
// as "?" so that the line stays one line.
auto printer(const char* service) {
    return [service](const QByteArray& name, qint64 size) {
        QByteArray shown = name;
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
        std::printf("%s: received %s (%lld byte%s)\n", service, shown.constData(), static_cast<long long>(size),
                    size == 1 ? "" : "s");
        std::fflush(stdout);
    };
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    for (const QString& a : args) {
        if (a != QLatin1String("--old") && a != QLatin1String("--standard-ports")) {
            std::fprintf(stderr, "jqsim: unknown option %s\nusage: jqsim [--standard-ports] [--old]\n", qPrintable(a));
            return 2;
        }
    }
    const bool standard = args.contains(QStringLiteral("--standard-ports"));
    peers::QuaylinkdPeer quaylinkd(nullptr, standard ? kQuaylinkdPort : 0);
    if (args.contains(QStringLiteral("--old"))) {
        quaylinkd.script.version = "BADARGS";
        quaylinkd.script.closeAfterEachCommand = true;
    }
    quaylinkd.keep = peers::Keep::Recent;
    quaylinkd.fileReceived = printer("quaylinkd");
    peers::ScreenRunnerTcpPeer screenRunner(nullptr, standard ? kScreenRunnerPort : 0);
    screenRunner.logic.keep = peers::Keep::Recent;
    screenRunner.logic.fileReceived = printer("Screen Runner over TCP");
    bool listening = true;
    if (quaylinkd.port() == 0) {
        std::fprintf(stderr, "jqsim: cannot listen for quaylinkd on 127.0.0.1 port %u: %s\n",
                     standard ? kQuaylinkdPort : 0, qPrintable(quaylinkd.listenError()));
        listening = false;
    }
    if (screenRunner.port() == 0) {
        std::fprintf(stderr, "jqsim: cannot listen for Screen Runner on 127.0.0.1 port %u: %s\n",
                     standard ? kScreenRunnerPort : 0, qPrintable(screenRunner.listenError()));
        listening = false;
    }
    if (!listening) return 3;
    peers::ScreenRunnerSerialPeer serial;
    serial.logic.keep = peers::Keep::Recent;
    serial.logic.fileReceived = printer("Screen Runner serial line");
    if (standard) {
        std::printf("quaylinkd: 127.0.0.1 port %u (the window's Network tab, and -n)\n", quaylinkd.port());
        std::printf("Screen Runner over TCP: 127.0.0.1 port %u (the Network tab with SFL, and -sfl)\n",
                    screenRunner.port());
    } else {
        std::printf("quaylinkd: 127.0.0.1 port %u (FIELDCAST_NET_PORT=%u)\n", quaylinkd.port(), quaylinkd.port());
        std::printf("Screen Runner over TCP: 127.0.0.1 port %u (-sflport %u)\n", screenRunner.port(),
                    screenRunner.port());
    }
    if (serial.ok())
        std::printf("Screen Runner serial line: %s (FIELDCAST_COM1=%s)\n", qPrintable(serial.devicePath()),
                    qPrintable(serial.devicePath()));
    std::fflush(stdout);
    return QCoreApplication::exec();
}
