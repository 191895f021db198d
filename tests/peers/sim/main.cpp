// jqsim: a simulated terminal on loopback for trying the download program
// without a terminal. Prints where it listens and runs until interrupted.
//
//   jqsim            quaylinkd and Screen Runner on ports the system picks,
//                    Screen Runner also on a pseudo-terminal
//   jqsim --old      a loader that does not know "VER:"
#include "peers/TerminalPeers.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    peers::QuaylinkdPeer quaylinkd;
    if (app.arguments().contains(QStringLiteral("--old"))) {
        quaylinkd.script.version = "BADARGS";
        quaylinkd.script.closeAfterEachCommand = true;
    }
    peers::ScreenRunnerTcpPeer screenRunner;
    peers::ScreenRunnerSerialPeer serial;
    std::printf("quaylinkd: 127.0.0.1 port %u (FIELDCAST_NET_PORT=%u)\n", quaylinkd.port(), quaylinkd.port());
    std::printf("Screen Runner over TCP: 127.0.0.1 port %u (-sflport %u)\n", screenRunner.port(), screenRunner.port());
    if (serial.ok())
        std::printf("Screen Runner serial line: %s (FIELDCAST_COM1=%s)\n", qPrintable(serial.devicePath()),
                    qPrintable(serial.devicePath()));
    std::fflush(stdout);
    return QCoreApplication::exec();
}
