#pragma once
// The quaylinkd command protocol: the "DLD:" request, the host version, the
// one-word replies and the small address and name procedures around them.
// Shared by the download program's network road and the packager's network
// download.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

namespace fieldcast {

inline constexpr int kQuaylinkPort = 5142;
inline constexpr int kScreenRunnerPort = 9001;
inline constexpr int kFileBlockSize = 4096;

// The name a terminal is given: the text after the last "\" or "/"; for the
// package extensions .tgz .tar .gz .bz2 .ipk (case-sensitive) every blank
// becomes "_". A name without a separator is returned unchanged.
QString GetFileName(const QString& path);
// True for the package extensions above (case-sensitive).
bool isPackageName(const QString& name);

struct DldRequest {
    QString name;                     // as GetFileName gives it
    qint64 size = 0;
    QString mode = QStringLiteral("644");  // three octal digits
    QString owner = QStringLiteral("usr1");
    QString group = QStringLiteral("users");
    std::optional<char> type;         // 'F' or 'P'; absent for an old host
};
// "DLD:" name NUL size NUL mode NUL owner NUL group NUL [type NUL], in the
// ANSI code page.
QByteArray buildDldPacket(const DldRequest& request);

// "RTC:" + MMddHHmm + yyyy + "." + ss.
QByteArray rtcCommand(const QDateTime& when);

// The host version from a "VER:" reply: "" for BADARGS or an empty reply;
// otherwise the reply without its last character, with "0" in front when its
// second character is ".".
QString hostVersionFromReply(const QByteArray& reply);
// Binary, character-by-character comparison (as the versions are compared).
bool versionBelow(const QString& version, const QString& reference);

// The normalised dotted address (leading zeros dropped), or "" unless the
// text is four decimal parts from 0 to 255.
QString isValidIP(const QString& text);

// Splits the quaylinkd reply stream into replies. The one-word replies (OK,
// NOSPACE, BADARGS, DNLD_DONE, DNLD_EXP, DNLD_FAIL) are taken as soon as the
// word is complete; NUL, CR and LF between replies are dropped. Any other
// text (a version) ends at its first NUL, CR or LF, terminator included;
// takePending() hands over an unterminated rest (when the sender has gone
// quiet). An unterminated text longer than kMaxReply is handed over as a
// reply of kMaxReply bytes, so a peer that never ends its text cannot make
// the buffer grow without bound.
class QuaylinkReplyReader {
public:
    static constexpr qsizetype kMaxReply = 4096;
    void append(const QByteArray& bytes) { buffer_.append(bytes); }
    std::optional<QByteArray> next();
    bool hasPending() const { return !buffer_.isEmpty(); }
    QByteArray takePending();
    void clear() { buffer_.clear(); }
private:
    QByteArray buffer_;
};

} // namespace fieldcast
