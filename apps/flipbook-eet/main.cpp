// flipbook-eet: packs picture files into an Eet animation file and unpacks one.
#include "animation_editor/EetTool.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("flipbook-eet"));
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    return flipbook::EetToolMain(args);
}
