/*
 * Turns requests into the bytes quaylinkd expects and turns its byte stream back into replies and
 * version strings. The free procedures keep no state; only the reader does, in its buffer. A
 * caller appends received bytes, then calls next() until it gives nothing. A version reply goes on
 * through hostVersionFromReply to versionBelow, which relies on the zero padding added there.
 */
#include "download_program/Quaylink.h"

#include "platform/WinCodec.h"

#include <QStringList>

namespace fieldcast {

bool isPackageName(const QString& name) {
    static const char* const kExts[] = {".tgz", ".tar", ".gz", ".bz2", ".ipk"};
    for (const char* e : kExts)
        if (name.endsWith(QLatin1String(e), Qt::CaseSensitive)) return true;
    return false;
}

QString GetFileName(const QString& path) {
    // A missing separator gives -1, so the maximum is the later of the two kinds and is negative
    // only when both are absent.
    const int cut = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    if (cut < 0) return path;
    QString name = path.mid(cut + 1);
    if (isPackageName(name)) name.replace(QLatin1Char(' '), QLatin1Char('_'));
    return name;
}

QByteArray buildDldPacket(const DldRequest& r) {
    QByteArray p("DLD:");
    p.append(platform::toWindows1252(r.name)).append('\0');
    p.append(QByteArray::number(r.size)).append('\0');
    p.append(platform::toWindows1252(r.mode)).append('\0');
    p.append(platform::toWindows1252(r.owner)).append('\0');
    p.append(platform::toWindows1252(r.group)).append('\0');
    // Without a type its NUL is left out too, so the packet ends after the group field.
    if (r.type) p.append(*r.type).append('\0');
    return p;
}

QByteArray rtcCommand(const QDateTime& when) {
    return "RTC:" + when.toString(QStringLiteral("MMddHHmmyyyy.ss")).toLatin1();
}

QString hostVersionFromReply(const QByteArray& reply) {
    if (reply.startsWith("BADARGS") || reply.isEmpty()) return QString();
    QString v = QString::fromLatin1(reply.left(reply.size() - 1));
    // The padding makes a character comparison work across one- and two-digit majors: "9.12"
    // becomes "09.12", which sorts below "10.01".
    if (v.size() >= 2 && v[1] == QLatin1Char('.')) v.prepend(QLatin1Char('0'));
    return v;
}

bool versionBelow(const QString& version, const QString& reference) {
    return version.compare(reference, Qt::CaseSensitive) < 0;
}

QString isValidIP(const QString& text) {
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4) return QString();
    QStringList out;
    for (const QString& part : parts) {
        if (part.isEmpty() || part.size() > 16) return QString();
        // toInt() would accept a sign or surrounding blanks; this test refuses them.
        for (QChar c : part)
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return QString();
        const int value = part.toInt();
        if (value > 255) return QString();
        out << QString::number(value);
    }
    return out.join(QLatin1Char('.'));
}

namespace {
const char* const kWords[] = {"OK", "NOSPACE", "BADARGS", "DNLD_DONE", "DNLD_EXP", "DNLD_FAIL"};
bool isTerminator(char c) { return c == '\0' || c == '\r' || c == '\n'; }
} // namespace

std::optional<QByteArray> QuaylinkReplyReader::next() {
    qsizetype skip = 0;
    while (skip < buffer_.size() && isTerminator(buffer_[skip])) ++skip;
    buffer_.remove(0, skip);
    if (buffer_.isEmpty()) return std::nullopt;
    bool maybeWord = false;
    for (const char* w : kWords) {
        const QByteArray word(w);
        if (buffer_.startsWith(word)) {
            // DNLD_EXP vs DNLD_EXPxx never happens; a word ends the reply.
            buffer_.remove(0, word.size());
            return word;
        }
        // "DNLD_" could still become one of three words, so it must not be treated as version
        // text.
        if (word.startsWith(buffer_)) maybeWord = true;
    }
    if (maybeWord) return std::nullopt;  // wait for the rest of the word
    for (qsizetype i = 0; i < buffer_.size(); ++i) {
        if (isTerminator(buffer_[i])) {
            QByteArray reply = buffer_.left(i + 1);
            buffer_.remove(0, i + 1);
            return reply;
        }
    }
    // Exactly 4096 unterminated bytes still wait; the 4097th releases the first 4096 and stays
    // buffered.
    if (buffer_.size() > kMaxReply) {
        QByteArray reply = buffer_.left(kMaxReply);
        buffer_.remove(0, kMaxReply);
        return reply;
    }
    return std::nullopt;
}

QByteArray QuaylinkReplyReader::takePending() {
    QByteArray rest = buffer_;
    buffer_.clear();
    return rest;
}

} // namespace fieldcast
