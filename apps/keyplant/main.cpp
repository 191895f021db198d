// keyplant: binds the packager's context-menu handler to file types.
// keyplant [<library>;<type>,<type>...;<handler name>]
#include "shell/keyplant/Keyplant.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The argument text as one line, fields separated by ";".
    const QString commandLine = QCoreApplication::arguments().mid(1).join(QLatin1Char(' '));
    QString unmatched;
    shell::KeyplantMain(commandLine, QCoreApplication::applicationDirPath(), &unmatched);
    // The one case a person cannot tell from an unchanged registry: the
    // library is there but was never registered (or under another path).
    if (!unmatched.isEmpty())
        std::fprintf(stderr, "keyplant: no registered class has \"%s\" as its library; nothing was bound\n",
                     qPrintable(unmatched));
    return 0;
}
