#include "packager/workspace_model/modCommandLine.h"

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

// A byte that is no part of valid UTF-8 text is kept as the lone low
// surrogate U+DC80..U+DCFF of its value while the command is split: valid
// text never decodes to a lone surrogate (only to pairs), so the parts keep
// their bytes exactly.
constexpr char16_t kByteMark = 0xDC00;

// A byte's mark at text[i]: in that range and not the second half of a
// surrogate pair (a character above U+FFFF).
bool isByteMark(const QString& text, qsizetype i) {
    const char16_t c = text.at(i).unicode();
    return c >= kByteMark + 0x80 && c <= kByteMark + 0xFF && (i == 0 || !text.at(i - 1).isHighSurrogate());
}

bool holdsByteMarks(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i)
        if (isByteMark(text, i)) return true;
    return false;
}

QString decodeKeepingBytes(const QByteArray& bytes) {
    QString out;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const uchar lead = uchar(bytes.at(i));
        int length = 0;
        char32_t code = 0, least = 0;
        if (lead < 0x80) {
            length = 1;
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            code = lead & 0x1F;
            least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            code = lead & 0x0F;
            least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            code = lead & 0x07;
            least = 0x10000;
        }
        bool valid = length > 0 && i + length <= n;
        for (int k = 1; valid && k < length; ++k) {
            const uchar next = uchar(bytes.at(i + k));
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        valid = valid && code >= least && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
        if (!valid) {
            out += QChar(char16_t(kByteMark + lead));
            ++i;
            continue;
        }
        out += QString::fromUcs4(&code, 1);
        i += length;
    }
    return out;
}

// The bytes of a part decoded by decodeKeepingBytes.
QByteArray encodeKeepingBytes(const QString& text) {
    QByteArray out;
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isByteMark(text, i)) continue;
        out += QStringView(text).mid(from, i - from).toUtf8();
        out += char(text.at(i).unicode() - kByteMark);
        from = i + 1;
    }
    out += QStringView(text).mid(from).toUtf8();
    return out;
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
    QStringList texts;
    for (const QByteArray& a : args) texts << decodeKeepingBytes(a);
    CommandLine cl = parseCommandLine(texts);
    for (qsizetype i = 0; i < cl.parts.size(); ++i) {
        QString& part = cl.parts[i];
        if (!holdsByteMarks(part)) continue;
        part = QFile::decodeName(encodeKeepingBytes(part));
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
