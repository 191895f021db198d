/*
 * Turns the argument list into one text and cuts it into a file path and pairs of option index and
 * value. optionList() splits a mode's list at its commas, findArg() tests one position,
 * scanOptions() walks the positions with it, and splitPathAndOptions() decides where that walk
 * starts. No state is kept between calls, and an index has a meaning only together with the list
 * it was scanned with.
 */
#include "download_program/CommandLineScan.h"

#include <limits>

namespace fieldcast {

// The first entry that fits wins in findArg(), so -sflport has to stand before -sfl, which is its
// beginning. Entries stay in lower case because the comparison lowers the text but not the entry.
const char* const kNetworkOptions =
    " -ip, -type, -kill, -run, -reboot, -send, -silent, -permissions, -owner, -sflport, -sfl, -stream, "
    "-xdat, -blocksize, -log, -date, -nowait";
const char* const kSerialOptions =
    " -xdld, -xbaud, -port, -baud, -timeout, -silent, -send, -type, -restart, -sfl, -stream, -xdat, "
    "-blocksize, -log";
const char* const kXdldOptions = " -port, -baud, -timeout, -type, -restart";
const char* const kQueryOptions = " -xver, -xgks, -xgetvar, -xsetvar, -port, -baud, -timeout, -f, -d";

QString joinArguments(const QStringList& arguments) {
    QStringList parts;
    for (const QString& a : arguments)
        parts << (a.contains(QLatin1Char(' ')) ? QLatin1Char('"') + a + QLatin1Char('"') : a);
    return parts.join(QLatin1Char(' '));
}

QStringList optionList(const char* list) {
    // Every option keeps the blank in front of it.
    return QString::fromLatin1(list).split(QLatin1Char(','));
}

int findArg(const QString& text, int position, const QStringList& list) {
    for (int i = 0; i < list.size(); ++i) {
        const QString& opt = list[i];
        // Near the end mid() returns a shorter text, which equals no entry, so no bounds check is
        // needed.
        if (text.mid(position, opt.size()).toLower() == opt) return i;
    }
    return -1;
}

std::vector<ScannedOption> scanOptions(const QString& text, int start, const QStringList& list) {
    std::vector<ScannedOption> out;
    int pending = -1, pendingPos = 0;
    const int last = text.size() - 1;
    for (int pos = std::max(start, 0); pos <= last; ++pos) {
        const int found = findArg(text, pos, list);
        if (found < 0 && pos != last) continue;
        // In " -port 3 -baud 9600" the match at 8 closes -port: from is 0 + 6 + 1 = 7 and to is 8,
        // giving "3". The last position closes -baud with the rest, "9600".
        if (pending >= 0) {
            const int from = pendingPos + list[pending].size() + 1;
            const int to = found >= 0 ? pos : text.size();
            out.push_back({pending, from < to ? text.mid(from, to - from) : QString()});
        }
        pending = found;
        pendingPos = pos;
    }
    return out;
}

PathAndOptions splitPathAndOptions(const QString& argumentText, const QStringList& list) {
    const QString text = argumentText.trimmed();
    PathAndOptions r;
    QString rest;
    if (text.startsWith(QLatin1Char('"'))) {
        const int close = text.indexOf(QLatin1Char('"'), 1);
        // Without a closing quote the remaining text is the path and no options are read.
        r.path = close < 0 ? text.mid(1) : text.mid(1, close - 1);
        rest = close < 0 ? QString() : text.mid(close + 1);
        r.options = scanOptions(rest, 0, list);
    } else {
        int first = -1;
        for (int pos = 0; pos < text.size() && first < 0; ++pos)
            if (findArg(text, pos, list) >= 0) first = pos;
        r.path = first < 0 ? text : text.left(first);
        if (first >= 0) r.options = scanOptions(text, first, list);
    }
    r.path = r.path.trimmed().remove(QLatin1Char('"'));
    return r;
}

// *ms is written only on success; a caller's earlier value survives a refusal.
bool timeoutMilliseconds(const QString& seconds, int* ms) {
    bool ok = false;
    const qlonglong s = seconds.trimmed().toLongLong(&ok);
    if (!ok || s < 0 || s * 1000 > std::numeric_limits<int>::max()) return false;
    *ms = static_cast<int>(s * 1000);
    return true;
}

} // namespace fieldcast
