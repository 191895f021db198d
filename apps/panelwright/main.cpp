// Panelwright, the form designer.
#include "designer/core/HuntERR31.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Panelwright"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PW_VERSION));
    std::printf("Usage: panelwright -APP <appname> -Jq4xx -Jq6xx -pkgname <pkgname> -pkgver <pkgver> -pkguser <pkguser>\n");
    return argc > 1 ? 1 : 0;
}
