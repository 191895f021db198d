// flipbook-eet: packs picture files into an Eet animation file and unpacks one.
#include "animation_editor/EetTool.h"
#include "platform/ExactNames.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("flipbook-eet"));
    // Decoded once from their bytes (a name that is not valid text is known).
    const QStringList args = platform::commandArguments(argc, argv);
    return flipbook::EetToolMain(args);
}
