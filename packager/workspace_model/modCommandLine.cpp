#include "packager/workspace_model/modCommandLine.h"

#include "platform/ExactNames.h"

#include <QDir>
#include <QFile>

namespace crateon {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The parts of a CR LF form. The one-string form (the whole command text
// as one argument) is split at CR LF; when the parts come as arguments of
// their own, each is one part as it is, so a name holding CR LF is never
// taken for several.
QStringList crLfParts(const QStringList& args) {
    if (args.size() == 1) return args.front().split(kCrLf);
    return args;
}

} // namespace

int CommandLine::requiredParts() const {
    switch (form) {
    case CommandForm::Empty: return 0;
    case CommandForm::Folder: return 2;
    case CommandForm::Open: return 3;
    case CommandForm::Extract: return 4;
    case CommandForm::Pack:
    case CommandForm::QPack:
    case CommandForm::Perms: return 3;
    case CommandForm::Paths: return 1;
    }
    return 0;
}

bool CommandLine::complete() const { return parts.size() >= requiredParts(); }

QStringList CommandLine::itemNames() const {
    if (parts.size() < 3) return {};
    if (form == CommandForm::Open || form == CommandForm::Extract) return {parts.at(2)};
    return parts.mid(2);
}

CommandLine parseCommandLine(const QStringList& args) {
    CommandLine cl;
    bool any = false;
    for (const QString& a : args)
        if (!a.isEmpty()) any = true;
    if (!any) return cl;

    const QString first = args.first();
    if (first.startsWith(QLatin1String("-d"))) {
        cl.form = CommandForm::Folder;
        if (args.size() >= 2) {
            cl.parts = args;
        } else {
            // One text: split on the double quote, else on one blank.
            QStringList p = first.split(QLatin1Char('"'));
            if (p.size() < 2) p = first.split(QLatin1Char(' '));
            cl.parts = p;
        }
        return cl;
    }
    struct Switch { const char* text; CommandForm form; };
    static const Switch switches[] = {
        {"-open", CommandForm::Open},   {"-extract", CommandForm::Extract},
        {"-pack", CommandForm::Pack},   {"-qpack", CommandForm::QPack},
        {"-perms", CommandForm::Perms},
    };
    for (const Switch& s : switches) {
        if (first.startsWith(QLatin1String(s.text))) {
            cl.form = s.form;
            cl.parts = crLfParts(args);
            return cl;
        }
    }
    // Paths: each argument is a path, as it is; or the one-string form, one
    // argument holding quoted paths separated by quote, blank, quote.
    cl.form = CommandForm::Paths;
    if (args.size() == 1) {
        for (QString p : first.split(QStringLiteral("\" \""))) {
            p.remove(QLatin1Char('"'));
            cl.parts << p;
        }
        return cl;
    }
    for (const QString& a : args)
        if (!a.isEmpty()) cl.parts << a;
    return cl;
}

CommandLine parseArgumentBytes(const QList<QByteArray>& args) {
    // Split with each byte kept, so a part's bytes are known after the split.
    QStringList texts;
    for (const QByteArray& a : args) texts << platform::keptText(a);
    CommandLine cl = parseCommandLine(texts);
    for (qsizetype i = 0; i < cl.parts.size(); ++i) {
        QString& part = cl.parts[i];
        if (!platform::holdsByteMarks(part)) continue;
        part = platform::shownText(part);
        cl.inexactParts << i;
    }
    return cl;
}

QString inexactFolderText(const QString& folder) {
    return QStringLiteral(" The folder name cannot be handed to the tool exactly (not UTF-8): ") + folder;
}

QString inexactNameText(const QString& folder, const QString& name) {
    return QStringLiteral(" The name cannot be handed to the tool exactly (not UTF-8): ") + folder + name;
}

QString callerPath(const QString& path, const QString& callerFolder) {
    if (path.isEmpty()) return path;
    return QDir(callerFolder.isEmpty() ? QDir::currentPath() : callerFolder).absoluteFilePath(path);
}

} // namespace crateon
