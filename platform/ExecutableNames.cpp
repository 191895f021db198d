/*
 * Two independent tests tell a program from other files, one by the name's ending and one by its
 * first bytes.
 */
#include "platform/ExecutableNames.h"

namespace platform {

bool isExecutableName(const QString& name) {
    if (name.size() < 4) return false;
    // Just the last dot counts: "run.txt.SH" gives ".sh" and matches.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString ext = dot < 0 ? QString() : name.mid(dot).toLower();
    static const char* const kExts[] = {".exe", ".jql", ".bin", ".com", ".bat", ".cmd", ".sh"};
    for (const char* e : kExts)
        if (ext == QLatin1String(e)) return true;
    return false;
}

bool isExecutableHeader(const QByteArray& head) {
    if (head.startsWith("#!")) return true;
    return head.size() >= 4 && head.mid(1, 3) == "ELF";
}

} // namespace platform
