// keyplant: binds the packager's context-menu handler to file types.
// keyplant [<library>;<type>,<type>...;<handler name>]
#include "shell/keyplant/Keyplant.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The argument text as one line, fields separated by ";".
    const QString commandLine = QCoreApplication::arguments().mid(1).join(QLatin1Char(' '));
    shell::KeyplantMain(commandLine, QCoreApplication::applicationDirPath());
    return 0;
}
