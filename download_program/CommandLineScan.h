#pragma once
// The command-line text and its option scan.
//
// The program's arguments are joined into one text (an argument that holds a
// blank is wrapped in double quotes) and read the way the download program
// always read its command line: options are recognised only after a blank,
// in any letter case, in the order of the mode's option list; a value runs
// from one character after the option up to the next recognised option.
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace fieldcast {

// Option lists of the modes, exactly as the modes define them.
extern const char* const kNetworkOptions;
extern const char* const kSerialOptions;
extern const char* const kXdldOptions;
extern const char* const kQueryOptions;

QString joinArguments(const QStringList& arguments);

// Index of the option of `list` (split on ",") that starts at `position`, or -1.
int findArg(const QString& text, int position, const QStringList& list);
QStringList optionList(const char* list);

struct ScannedOption {
    int index;      // in the option list
    QString value;  // may be empty
};
// Scans text from `start` to its end.
std::vector<ScannedOption> scanOptions(const QString& text, int start, const QStringList& list);

// File path of the network, serial and XDLD modes: the first quoted text, or
// the text before the first option; the options are scanned after it. The
// returned path is trimmed and has its double quotes removed.
struct PathAndOptions {
    QString path;
    std::vector<ScannedOption> options;
};
PathAndOptions splitPathAndOptions(const QString& argumentText, const QStringList& list);

// The seconds of a "-timeout" value as milliseconds (32-bit); false when the
// text is no whole number or the milliseconds do not fit.
bool timeoutMilliseconds(const QString& seconds, int* ms);

} // namespace fieldcast
