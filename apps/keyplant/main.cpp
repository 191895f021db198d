// keyplant: binds the packager's context-menu handler to file types.
// keyplant [<library>;<type>,<type>...;<handler name>]
#include "platform/ExactNames.h"
#include "shell/keyplant/Keyplant.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The argument text as one line, fields separated by ";".
    // Each argument decoded once from its bytes.
    const QString commandLine = platform::commandArguments(argc, argv).join(QLatin1Char(' '));
    QString why;
    shell::KeyplantMain(commandLine, QCoreApplication::applicationDirPath(), &why);
    // What a person cannot tell from an unchanged registry: the library is
    // not there, or it was never registered (or under another path).
    if (!why.isEmpty()) std::fprintf(stderr, "keyplant: %s\n", qPrintable(why));
    return 0;
}
