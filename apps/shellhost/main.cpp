// shellhost: the desktop shell's side of the context-menu handlers.
//   shellhost [--folder DIR] [--flags N] PATH...            list the menu items
//   shellhost [--folder DIR] [--flags N] --invoke ITEM PATH...  run one (number or caption)
//   shellhost [--folder DIR] [--flags N] --render PNG PATH...   paint the menu
//   shellhost --register LIB | --unregister LIB     the library's self-registration
#include "shell/host/ShellHost.h"

#include "platform/ExactNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {
void usage() {
    std::fputs("usage: shellhost [--folder DIR] [--flags N] [--invoke ITEM | --render PNG] PATH...\n"
               "       shellhost --register LIB | --unregister LIB\n"
               "  Lists the context-menu items the registered handlers offer for the paths;\n"
               "  --invoke runs the item given by its number or its caption;\n"
               "  --register writes a handler library's class ids (as its own registration does).\n",
               stderr);
}

// The current folder as text that keeps its bytes (QDir::currentPath() would
// turn a byte that is not text into another name).
QString currentFolderKept() {
    QByteArray bytes(4096, '\0');
    while (!::getcwd(bytes.data(), size_t(bytes.size()))) {
        if (errno != ERANGE) return QDir::currentPath();
        bytes.resize(bytes.size() * 2);
    }
    return platform::keptText(QByteArray(bytes.constData()));
}
} // namespace

int main(int argc, char** argv) {
    bool render = false;
    for (int i = 1; i < argc; ++i) render |= std::string(argv[i]) == "--render";
    // The menu's picture needs no screen: without a display to show windows
    // on, it is painted on the offscreen platform instead of failing to start.
    const QByteArray qpa = qgetenv("QT_QPA_PLATFORM");
    if (render && qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        (qpa.isEmpty() || qpa.startsWith("xcb") || qpa.startsWith("wayland")))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app;
    if (render) app = std::make_unique<QGuiApplication>(argc, argv);
    else app = std::make_unique<QCoreApplication>(argc, argv);

    // Each argument keeps its bytes (platform::keptText): a path whose name is
    // not valid text reaches the handlers as those bytes, as the desktop
    // shell hands them over.
    QStringList args{QString()};
    for (int i = 1; i < argc; ++i) args << platform::keptText(QByteArray(argv[i]));
    const QString here = currentFolderKept();
    const auto absolute = [&here](const QString& path) {
        return QDir::cleanPath(path.startsWith(QLatin1Char('/')) ? path : here + QLatin1Char('/') + path);
    };
    // A library or picture is named to the system by its text, which for
    // bytes that are not text names another file: such a value is refused.
    const auto exact = [](const QString& kept, QString* text) {
        *text = platform::shownText(kept);
        if (!platform::holdsByteMarks(kept)) return true;
        std::fprintf(stderr, "shellhost: %s\n", qPrintable(platform::notTextMessage(*text)));
        return false;
    };
    QString folder, invoke, renderFile;
    unsigned flags = platform::com::CMF_NORMAL;
    QStringList paths;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        auto value = [&]() -> QString {
            if (i + 1 >= args.size()) return QString();
            return args[++i];
        };
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            usage();
            return 0;
        } else if (a == QLatin1String("--register") || a == QLatin1String("--unregister")) {
            QString error, library;
            if (!exact(value(), &library)) return 2;
            if (!shell::RegisterServer(library, a == QLatin1String("--unregister"), &error)) {
                std::fprintf(stderr, "shellhost: %s\n", qPrintable(error));
                return 1;
            }
            return 0;
        } else if (a == QLatin1String("--folder")) {
            folder = value();
        } else if (a == QLatin1String("--flags")) {
            flags = value().toUInt(nullptr, 0);
        } else if (a == QLatin1String("--invoke")) {
            invoke = platform::shownText(value());
        } else if (a == QLatin1String("--render")) {
            if (!exact(value(), &renderFile)) return 2;
        } else if (a == QLatin1String("--")) {
            for (++i; i < args.size(); ++i) paths << absolute(args[i]);
        } else {
            paths << absolute(a);
        }
    }
    if (paths.isEmpty()) {
        usage();
        return 2;
    }
    if (!folder.isEmpty()) folder = absolute(folder);

    shell::ShellHost host;
    QStringList notes;
    host.Build(paths, folder, flags, &notes);
    for (const QString& n : notes) std::fprintf(stderr, "shellhost: %s\n", qPrintable(n));
    if (!invoke.isEmpty()) {
        QString error;
        if (!host.Invoke(invoke, &error)) {
            std::fprintf(stderr, "shellhost: %s\n", qPrintable(error));
            return 1;
        }
        return 0;
    }
    if (!renderFile.isEmpty()) {
        if (!host.Render().save(renderFile)) {
            std::fprintf(stderr, "shellhost: cannot write %s\n", qPrintable(renderFile));
            return 1;
        }
    }
    std::fputs(host.Format().toUtf8().constData(), stdout);
    return 0;
}
