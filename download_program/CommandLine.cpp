// The command line: dispatch, the network, serial, XDLD and query modes.
#include "download_program/MainModel.h"

#include "download_program/CommandLineScan.h"
#include "download_program/XdldExchange.h"
#include "download_program/modLog.h"
#include "download_program/modShared.h"
#include "platform/ExactNames.h"
#include "platform/FileWrite.h"
#include "platform/MessageService.h"
#include "platform/WinCodec.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

using platform::MsgBox;
using platform::vbCritical;

namespace fieldcast {
namespace {

// Prefixes are compared, case-sensitively, so any text that starts with "-h" counts as help
// whatever follows it. The mode dispatch tests this after "-s ", "-n " and "-x ", and before the
// query options.
bool isHelp(const QString& t) {
    return t.startsWith(QLatin1String("-h")) || t.startsWith(QLatin1String("/h")) || t.startsWith(QLatin1String("/?")) ||
           t.startsWith(QLatin1String("-help")) || t.startsWith(QLatin1String("--help"));
}

// A query option may stand anywhere in the text, because others can come before it, as in "-port 3
// -xver". The all-lower and all-upper spellings match; a mixed one such as "-XVer" does not.
bool isQuery(const QString& t) {
    for (const char* q : {"-xver", "-xgks", "-xgetvar", "-xsetvar", "-XVER", "-XGKS", "-XGETVAR", "-XSETVAR"})
        if (t.contains(QLatin1String(q))) return true;
    return false;
}

// The file list's "-silent": anywhere a blank precedes it, the start of the
// command line counting as one ("-silent" alone is a silent list too).
bool fileListIsSilent(const QString& t) { return (QLatin1Char(' ') + t).contains(QLatin1String(" -silent")); }

// The path of a file list: the first of several quoted paths, else the whole
// text; trimmed, without double quotes.
QString fileListPath(const QString& commandLine) {
    const QString text = commandLine.trimmed();
    QString path = text;
    if (text.startsWith(QLatin1Char('"'))) { // only the first of several quoted paths
        // For the text "a b.txt" "c.txt" the second quote is at index 8, so mid(1, 7) gives a
        // b.txt and the rest is dropped. Without a closing quote everything after the first one is
        // the path.
        const int close = text.indexOf(QLatin1Char('"'), 1);
        path = close < 0 ? text.mid(1) : text.mid(1, close - 1);
    }
    return path.trimmed().remove(QLatin1Char('"'));
}

// Tells whether the whole trimmed text reads as a number. Fractions, signs and exponents pass
// ("2.5", "-1", "1e3"), empty text does not, and no range is checked. The callers go on storing
// the text itself, not the number.
bool isNumeric(const QString& t) {
    bool ok = false;
    t.trimmed().toDouble(&ok);
    return ok;
}

} // namespace

// The blank after the letter is part of the test: it keeps "-silent" or "-send" from being taken
// for the serial mode. A bare "-s" therefore counts as a file list. The prefixes have to stay in
// step with the dispatch in runCommandLine.
bool MainModel::isCommandLineMode(const QString& t) {
    return t.startsWith(QLatin1String("-s ")) || t.startsWith(QLatin1String("-n ")) ||
           t.startsWith(QLatin1String("-x ")) || isHelp(t) || isQuery(t);
}

bool MainModel::isHelpRequest(const QString& t) { return isHelp(t); }

// Answers from the text alone, before any mode has run, so it has to follow the same order of
// prefixes as runCommandLine. Each mode's own option list is scanned, because the same word can be
// an option in one mode and plain text in another.
bool MainModel::runsWithoutWindow(const QString& t) {
    auto has = [](const QString& text, const char* list, const char* option) {
        // The scanned index points into this list, so the list given to the scanner and the one
        // used for the lookup must be the same. Entries are trimmed before they are compared with
        // the bare option name.
        const QStringList l = optionList(list);
        for (const ScannedOption& o : scanOptions(QLatin1Char(' ') + text, 0, l))
            if (l[o.index].trimmed() == QLatin1String(option)) return true;
        return false;
    };
    if (t.startsWith(QLatin1String("-x "))) return true;
    if (t.startsWith(QLatin1String("-s "))) return has(t.mid(2), kSerialOptions, "-silent");
    if (t.startsWith(QLatin1String("-n "))) return has(t.mid(2), kNetworkOptions, "-silent");
    if (isHelp(t)) return false;
    // A query needs a window just for "-d", which asks for the debug console.
    if (isQuery(t)) return !has(t, kQueryOptions, "-d");
    // A silent file list that names no file (or a name that is not text)
    // ends with -2 at once.
    if (!t.isEmpty() && fileListIsSilent(t)) {
        const QString path = fileListPath(t);
        return !isFileToSend(path);
    }
    return false;
}

// The blank put in front lets "-silent" match at the very start too, while "x-silent" inside a
// name does not match. Case is ignored here, so "-SILENT" counts as well.
bool MainModel::asksNothing(const QString& t) {
    return (QLatin1Char(' ') + t).contains(QLatin1String(" -silent"), Qt::CaseInsensitive);
}

// Picks the mode by the first test that matches and runs it inside guarded. The result tells the
// caller whether a command line mode ran: false means that the main window carries on, either with
// no arguments or with a file list.
bool MainModel::runCommandLine(const QString& t) {
    bool ran = true;
    guarded([&] {
        if (t.isEmpty()) {
            loadSettings();
            ran = false;
        } else if (t.startsWith(QLatin1String("-s "))) {
            // mid(2) cuts the mode letter but keeps the blank after it: "-s a.txt -port 3" becomes
            // " a.txt -port 3". An option that directly follows the mode thus still has a blank
            // before it.
            cmdLineSerial(t.mid(2));
        } else if (t.startsWith(QLatin1String("-n "))) {
            cmdLineNetwork(t.mid(2));
        } else if (t.startsWith(QLatin1String("-x "))) {
            cmdLineXDLD(t.mid(2));
        } else if (isHelp(t)) {
            showUsage();
        } else if (isQuery(t)) {
            cmdLineSRQuery(t);
        } else {
            // Of the branches here, just this one and the empty command line load the stored
            // settings, and they do so first so that the file named in the arguments is applied on
            // top of them.
            loadSettings();
            cmdLineInputFile(t);
            ran = false;  // a list of files: the main window opens with the first
        }
    });
    return ran;
}

// A relative path is made absolute against the directory current at this moment, so a later change
// of directory does not matter. An empty path stays empty, which lets the checks that follow see
// that no file was named.
void MainModel::applyFilePath(const QString& path) {
    // Paths are taken as they are: a Linux file system has no short names.
    setTxtfile(QFileInfo(path).isRelative() && !path.isEmpty() ? QFileInfo(path).absoluteFilePath() : path);
}

void MainModel::cmdLineInputFile(const QString& commandLine) {
    st.doSend = false;
    applyFilePath(fileListPath(commandLine));
    if (!isFileToSend(ui.txtfile)) {
        // The silent exit comes ahead of the message box: an unattended run has to end with an
        // exit code and must not wait for somebody to close a box.
        if (fileListIsSilent(commandLine)) doExitProcess(kExitBadFile);
        MsgBox(platform::pathIsNotText(ui.txtfile)
                   ? platform::notTextMessage(ui.txtfile)
                   : QStringLiteral("Invalid input file in command line:\r\n") + commandLine,
               vbCritical, QLatin1String(kProgramTitle));
    }
    setDefaultPermissions(isExecutableFile(ui.txtfilen));
    emit changed();
}

// Puts the network page into a known state, takes the file, then applies the options from left to
// right, so a later option overrides an earlier one. The send itself is not done here: a timer is
// started once everything is set.
void MainModel::cmdLineNetwork(const QString& text) {
    st.doSend = false;
    ui.optNetworkPartial = true;
    ui.optNetworkFull = false;
    ui.chkSFLXDATN = ui.chkKillApps = ui.chkSetRTC = ui.chkRunApp = ui.chkReboot = ui.chkSFLN = ui.chkSFLStreamN = false;
    // An empty override leaves the port already in the window untouched.
    const QString port = networkPortOverride();
    if (!port.isEmpty()) ui.txtPort = port;

    const QStringList list = optionList(kNetworkOptions);
    const PathAndOptions po = splitPathAndOptions(text, list);
    applyFilePath(po.path);
    if (!isFileToSend(ui.txtfile)) {
        // The raw text is searched because st.silent is not set from this command line until the
        // option loop below has run.
        if (text.contains(QLatin1String(" -silent"))) doExitProcess(kExitBadFile);
        MsgBox(platform::pathIsNotText(ui.txtfile)
                   ? platform::notTextMessage(ui.txtfile)
                   : QStringLiteral("Invalid input file in command line:\r\n") + QStringLiteral("-n") + text,
               vbCritical, QLatin1String(kProgramTitle));
    }
    // The defaults that depend on the file must come before the option loop; placed after it, they
    // could overwrite what "-permissions" and "-owner" chose.
    setDefaultPermissions(isExecutableFile(ui.txtfilen));

    for (const ScannedOption& o : po.options) {
        const QString name = list[o.index].trimmed();
        const QString& v = o.value;
        if (name == QLatin1String("-ip")) ui.comboIP = v.trimmed();
        else if (name == QLatin1String("-type")) {
            // Just the first letter counts, in either case: "Full" and "f" both choose the full
            // download. An empty value or another letter leaves the choice as it was, which is
            // partial unless an earlier "-type" changed it.
            const QChar c = v.isEmpty() ? QChar() : v[0].toLower();
            if (c == QLatin1Char('p')) ui.optNetworkPartial = true, ui.optNetworkFull = false;
            else if (c == QLatin1Char('f')) ui.optNetworkFull = true, ui.optNetworkPartial = false;
        } else if (name == QLatin1String("-kill")) ui.chkKillApps = true;
        else if (name == QLatin1String("-run")) setChkRunApp(true);
        else if (name == QLatin1String("-reboot")) setChkReboot(true);
        else if (name == QLatin1String("-send")) st.doSend = true;
        else if (name == QLatin1String("-silent")) st.silent = st.doSend = true;
        else if (name == QLatin1String("-permissions")) {
            // Up to three octal digits are used, and anything after them is ignored. The first
            // must be 4 to 7, the other two 0 to 7.
            const QString digits = v.left(3);
            for (int i = 0; i < 3; ++i) {
                const int d = digits.mid(i, 1).toInt();
                const int maxDigit = 7, minDigit = i == 0 ? 4 : 0;
                // The size test stands first so that digits[i] is not read past the end: with "75"
                // the third round stops here. Digits before the failing one have already been
                // stored.
                if (digits.size() <= i || !digits[i].isDigit() || d < minDigit || d > maxDigit) {
                    // A digit the list does not hold stops the mode here.
                    if (st.silent) doExitProcess(kExitBadArgs);
                    // Leaving here skips the timer start at the end of the method, so no send
                    // begins with half-applied permissions.
                    return;
                }
                // The lists run from 7 down to 0, so the row is 7 minus the digit: "754" selects
                // rows 0, 2 and 3.
                ui.listNetPTop[i] = 7 - d;
            }
        } else if (name == QLatin1String("-owner")) {
            // The value is cut to four characters and lower-cased before the exact lookup, so the
            // entries of listNetO have to be lower case and at most four characters long to be
            // found.
            const int idx = ui.listNetO.indexOf(v.left(4).toLower());
            if (idx < 0) {
                if (st.silent) doExitProcess(kExitBadArgs);
                return;
            }
            ui.listNetOTop = idx;
        } else if (name == QLatin1String("-sflport")) ui.txtSFLPort = v.trimmed();
        else if (name == QLatin1String("-sfl")) ui.chkSFLN = true;
        else if (name == QLatin1String("-stream")) ui.chkSFLStreamN = true;
        else if (name == QLatin1String("-xdat")) ui.chkSFLXDATN = true;
        else if (name == QLatin1String("-blocksize")) {
            // A value that is not a number is passed over and the block size already set stays in
            // force.
            if (isNumeric(v)) ui.comboSFLBlockSizeN = v.trimmed();
        } else if (name == QLatin1String("-log")) {
            // The copy is needed because remove() changes the string it is called on and v is a
            // const reference. Dropping the quotes allows a quoted path with blanks in it.
            logSettings().logFilePath = QString(v).remove(QLatin1Char('"')).trimmed();
            logSettings().loggingOn = true;
        } else if (name == QLatin1String("-date")) ui.chkSetRTC = true;
        else if (name == QLatin1String("-nowait")) st.noWait = true;
    }
    ui.STab = 1;
    // The window stays hidden just when the run is silent and has something to send. Otherwise the
    // silent flag is cleared, also one left from before, so that a visible window does not run in
    // silent mode.
    if (st.silent && st.doSend) ui.visible = false;
    else {
        st.silent = false;
        ui.visible = true;
    }
    if (st.doSend) tmrCmdSendNetwork_.start();
    emit changed();
}

// Port and baud rate start from what the window has selected, while the other choices are reset to
// fixed defaults before the options are applied. Bad arguments are thrown as ProcessExit and
// turned into the exit code in one place at the end.
void MainModel::cmdLineSerial(const QString& text) {
    try {
        // The first two ports have their own buttons and the combo box starts at port 3, so index
        // 0 stands for "3". The "-port" option below does the reverse: port 5 selects index 2.
        QString portText = ui.optCom1 ? QStringLiteral("1") : ui.optCom2 ? QStringLiteral("2")
                                                                        : QString::number(ui.comboComIndex + 3);
        QString baudText = ui.b115200 ? QStringLiteral("115200") : ui.b19200 ? QStringLiteral("19200")
                           : ui.b9600 ? QStringLiteral("9600")
                                      : ui.comboBaud;
        QString timeoutText, xbaud;
        st.timeout = 5000;
        setCheckSendXDLD(false);
        ui.optSerialPartial = true;
        ui.optSerialFull = false;
        ui.checkSerialRestartApp = ui.checkSerialRestartDevice = false;
        setChkSFLS(false);
        ui.chkSFLStreamS = ui.chkSFLXDATS = false;

        const QStringList list = optionList(kSerialOptions);
        const PathAndOptions po = splitPathAndOptions(text, list);
        applyFilePath(po.path);
        for (const ScannedOption& o : po.options) {
            const QString name = list[o.index].trimmed();
            const QString v = o.value.trimmed();
            if (name == QLatin1String("-xdld")) setCheckSendXDLD(true);
            else if (name == QLatin1String("-xbaud")) xbaud = v;
            else if (name == QLatin1String("-port")) {
                bool ok = false;
                const int n = v.toInt(&ok);
                // Refused before any port is selected, so the subtraction of 3 below cannot give a
                // negative index.
                if (!ok || n < 1 || n > 255) throw ProcessExit{kExitBadArgs};
                portText = v;
                if (n == 1) optCom1_Click();
                else if (n == 2) optCom2_Click();
                else selectComboCom(n - 3);
            } else if (name == QLatin1String("-baud")) {
                baudText = v;
                if (v == QLatin1String("115200") || v == QLatin1String("19200") || v == QLatin1String("9600")) {
                    selectBaudOption(v);
                } else {
                    static const QStringList rates = {QStringLiteral("300"),   QStringLiteral("1200"),
                                                      QStringLiteral("2400"),  QStringLiteral("4800"),
                                                      QStringLiteral("38400"), QStringLiteral("57600")};
                    // The comparison is on text, so the rate must be written just as in the list:
                    // "2400" passes, "02400" does not.
                    if (!rates.contains(v)) throw ProcessExit{kExitBadArgs};
                    selectBaudOption(v);
                }
            } else if (name == QLatin1String("-timeout")) timeoutText = v;
            else if (name == QLatin1String("-silent")) st.silent = st.doSend = true;
            else if (name == QLatin1String("-send")) st.doSend = true;
            else if (applyTypeOrRestart(name, v)) {
            } else if (name == QLatin1String("-sfl")) setChkSFLS(true);
            else if (name == QLatin1String("-stream")) ui.chkSFLStreamS = true;
            else if (name == QLatin1String("-xdat")) ui.chkSFLXDATS = true;
            else if (name == QLatin1String("-blocksize")) {
                if (isNumeric(v)) ui.comboSFLBlockSizeS = v;
            } else if (name == QLatin1String("-log")) {
                logSettings().logFilePath = QString(o.value).remove(QLatin1Char('"')).trimmed();
                logSettings().loggingOn = true;
            }
        }
        ui.STab = 0;
        ui.visible = !st.silent;
        st.port = static_cast<qint16>(portText.toInt());
        st.baud = baudText;
        // Checked after the loop, when the last "-timeout" given has won. Without the option the
        // 5000 ms set at the start remain.
        if (!timeoutText.isEmpty()) {
            int ms = 0;
            if (!timeoutMilliseconds(timeoutText, &ms)) throw ProcessExit{kExitBadArgs};
            st.timeout = ms;
        }
        // Without "-xbaud" the XDLD transfer runs at the same rate as the serial port.
        ui.comboXDLDBaud = xbaud.isEmpty() ? baudText : xbaud;
        if (st.silent && ui.checkSendXDLD) {
            XdldExchange& x = xdld();
            // An exchange that is already waiting is not loaded again. The setup comes after the
            // load and gets the time-out as text, empty when none was given.
            if (!x.waiting) x.load();
            x.setup(portText, ui.comboXDLDBaud, timeoutText);
        }
        // The timer is started last, after port, rate, time-out and XDLD setup are in place. A
        // cancelled state keeps it from starting.
        if (!st.cancelled && st.doSend) tmrCmdSendSerial_.start();
        emit changed();
    } catch (const ProcessExit& e) {
        doExitProcess(e.code == kExitBadArgs ? kExitBadArgs : e.code);
    }
}

// "-type" and "-restart" of the serial and XDLD modes; false for any other option.
bool MainModel::applyTypeOrRestart(const QString& name, const QString& v) {
    // Every value that does not start with "f" or "F" means partial here, an empty one included.
    // The network mode differs: there an unknown letter changes nothing.
    if (name == QLatin1String("-type")) {
        const bool full = !v.isEmpty() && v[0].toLower() == QLatin1Char('f');
        ui.optSerialFull = full;
        ui.optSerialPartial = !full;
        return true;
    }
    // Only the first character is looked at. A value other than 1 or 2 sets nothing, yet the
    // option still counts as handled, so the caller does not try it further.
    if (name == QLatin1String("-restart")) {
        if (v.startsWith(QLatin1Char('1'))) setCheckSerialRestartApp(true);
        else if (v.startsWith(QLatin1Char('2'))) setCheckSerialRestartDevice(true);
        return true;
    }
    return false;
}

// Takes no defaults from the window: port, baud rate and time-out reach the exchange as empty text
// when their options are absent.
void MainModel::cmdLineXDLD(const QString& text) {
    const QStringList list = optionList(kXdldOptions);
    const PathAndOptions po = splitPathAndOptions(text, list);
    if (po.path.isEmpty()) doExitProcess(kExitBadFile);
    applyFilePath(po.path);
    try {
        QString portText, baudText, timeoutText;
        for (const ScannedOption& o : po.options) {
            const QString name = list[o.index].trimmed();
            const QString v = o.value.trimmed();
            if (name == QLatin1String("-port")) {
                bool ok = false;
                const int n = v.toInt(&ok);
                if (!ok || n < 1 || n > 255) throw ProcessExit{kExitBadArgs};
                portText = v;
            } else if (name == QLatin1String("-baud")) {
                bool ok = false;
                // toInt has to run before ok is read, and the left-to-right order of || ensures
                // that. Text that is not a number gives 0 and is refused by the first half
                // already.
                if (v.toInt(&ok) <= 0 || !ok) throw ProcessExit{kExitBadArgs};
                baudText = v;
            } else if (name == QLatin1String("-timeout")) {
                int ms = 0;
                // The converted value is not used; the call just validates. The exchange is given
                // the original text.
                if (!timeoutMilliseconds(v, &ms)) throw ProcessExit{kExitBadArgs};
                timeoutText = v;
            } else {
                applyTypeOrRestart(name, v);
            }
        }
        ui.visible = false;
        XdldExchange& x = xdld();
        st.xdldMode = 0;
        // Load, setup and send must keep this order, as the send relies on the values just set. It
        // is called directly, not through a timer as in the serial mode.
        x.load();
        x.setup(portText, baudText, timeoutText);
        x.doSend();
    } catch (const ProcessExit& e) {
        doExitProcess(e.code);
    }
}

// Collects all options first, then sends the requests one after another and gathers the replies in
// one buffer, which goes to the file or to the standard output at the end. It starts as silent,
// and "-d" turns that off.
void MainModel::cmdLineSRQuery(const QString& text) {
    QString portText = ui.optCom1 ? QStringLiteral("1") : ui.optCom2 ? QStringLiteral("2")
                                                                    : QString::number(ui.comboComIndex + 3);
    QString baudText = ui.b115200 ? QStringLiteral("115200") : ui.b19200 ? QStringLiteral("19200")
                       : ui.b9600 ? QStringLiteral("9600")
                                  : ui.comboBaud;
    QString timeoutText, outFile;
    bool xver = false, xgks = false;
    QStringList names, items;
    st.timeout = 5000;
    st.silent = true;

    const QStringList list = optionList(kQueryOptions);
    // The leading blank gives an option at the very start of the text the same form as those
    // further on.
    const QString scanned = QLatin1Char(' ') + text.trimmed();
    for (const ScannedOption& o : scanOptions(scanned, 0, list)) {
        const QString name = list[o.index].trimmed();
        if (name == QLatin1String("-xver")) xver = true;
        else if (name == QLatin1String("-xgks")) xgks = true;
        else if (name == QLatin1String("-xgetvar")) names << o.value;
        else if (name == QLatin1String("-xsetvar")) items << o.value;
        else if (name == QLatin1String("-port")) portText = o.value.trimmed();
        else if (name == QLatin1String("-baud")) baudText = o.value.trimmed();
        else if (name == QLatin1String("-timeout")) timeoutText = o.value.trimmed();
        else if (name == QLatin1String("-f")) {
            outFile = o.value;
            // One quote is taken off each end and quotes inside the name stay.
            if (outFile.startsWith(QLatin1Char('"'))) outFile.remove(0, 1);
            if (outFile.endsWith(QLatin1Char('"'))) outFile.chop(1);
        } else if (name == QLatin1String("-d")) {
            st.silent = false;  // the debug console belongs to the window
            ui.STab = 0;
            if (debugConsoleRequested) {
                ui.visible = true;
                debugConsoleRequested();
            }
            // Gives the window and the console a chance to appear before the queries start.
            letEventsRun();
        }
    }
    bool ok = false;
    const int port = portText.toInt(&ok);
    int ms = 0;
    // Besides validating, timeoutMilliseconds fills ms, which is used below. An empty time-out is
    // not converted, and the 5000 ms default stays.
    if (!ok || port < 1 || port > 255 || (!timeoutText.isEmpty() && !timeoutMilliseconds(timeoutText, &ms))) {
        if (st.silent) doExitProcess(kExitBadArgs);
        MsgBox(QStringLiteral("Error: ") + (ok ? QStringLiteral("Invalid time-out") : QStringLiteral("Invalid port number")), 0,
               QLatin1String(kProgramTitle));
        return;
    }
    st.port = static_cast<qint16>(port);
    st.baud = baudText;
    if (!timeoutText.isEmpty()) st.timeout = ms;
    letEventsRun();

    QByteArray results;
    const QByteArray crlf("\r\n");
    // Each reply is closed with CR LF, even an empty one, because printSRResponse later splits the
    // buffer at these line ends.
    auto ask = [&](const QByteArray& message) {
        st.srReplyMode = 2;
        const QByteArray reply = sendSRCmd_serial(message, st.baud);
        results += reply + crlf;
        return reply;
    };
    auto timedOut = [&] {
        if (st.silent) doExitProcess(kExitTimeout);
        writeLog(QStringLiteral("ERROR - timeout waiting for response"));
        MsgBox(QStringLiteral("Timeout waiting for response"), vbCritical, QStringLiteral("Timeout Error"));
    };
    if (xver) {
        ask("XVER");
        // Returning the call ends the whole query: nothing is printed and the remaining requests
        // are not sent.
        if (st.gotTimeout) return timedOut();
    }
    if (xgks) {
        ask("XGKS");
        // When XVER was also asked, a time-out here does not end the run, so the version reply
        // already gathered is still printed.
        if (st.gotTimeout && !xver) return timedOut();
    }
    if (!names.isEmpty()) ask(sr::xgetvar(names));
    if (!items.isEmpty()) {
        // This request does not go through ask because its reply is rewritten before it joins the
        // results.
        st.srReplyMode = 2;
        QByteArray reply = sendSRCmd_serial(sr::xsetvarItems(items), st.baud);
        // Keeps the reply as one line of its section in the file. XSETVAR, FS, 0, FS, A first
        // becomes XSETVAR<FS>0<FS>A, then the separator after the name is made real again, and
        // printSRResponse writes [XSETVAR] followed by RetVal=0<FS>A.
        if (!outFile.isEmpty()) {
            reply.replace(QByteArray(1, sr::FS), "<FS>");
            reply.replace("XSETVAR<FS>", QByteArray("XSETVAR") + sr::FS + "RetVal=");
        }
        results += reply + crlf;
    }
    if (outFile.isEmpty()) {
        QByteArray out = results;
        out.replace(QByteArray(1, sr::FS), "<FS>");
        printOut(out);
    } else {
        printSRResponse(outFile, results);
    }
    if (st.silent) doExitProcess(kExitComplete);
}

// Writes the replies as sections, one per line of results: the first field becomes the heading and
// each further field a line. XVER, FS, A, FS, B gives [XVER], A and B on three lines.
void MainModel::printSRResponse(const QString& file, const QByteArray& results) {
    QList<QByteArray> lines = results.split('\n');
    QByteArray out;
    QList<QByteArray> clean;
    for (int i = 0; i + 1 < lines.size(); ++i) {  // the piece after the last CR LF is not used
        QByteArray l = lines[i];
        if (l.endsWith('\r')) l.chop(1);
        clean << l;
    }
    for (int i = 0; i < clean.size(); ++i) {
        const QList<QByteArray> fields = clean[i].split(sr::FS);
        // A reply without a separator, such as an empty one, gets no section.
        if (fields.size() < 2) continue;
        out += "[" + fields[0] + "]\r\n";
        for (int f = 1; f < fields.size(); ++f) out += fields[f] + "\r\n";
        // The blank line goes between sections; the one that ends the file is added after the
        // loop.
        if (i + 1 < clean.size()) out += "\r\n";
    }
    out += "\r\n";
    QString error;
    if (!platform::writeFileWhole(file, out, &error)) writeLog(QStringLiteral("ERROR writing ") + file + QStringLiteral(": ") + error);
}

void MainModel::showUsage() {
    // The path starts from the program's own directory, not the current one: a program in
    // /opt/x/bin reads /opt/x/share/fieldcast/usage.txt.
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/../share/fieldcast/usage.txt");
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        MsgBox(QStringLiteral("Error: Unable to open usage file.\r\n") + QFileInfo(path).absoluteFilePath(), 0,
               QLatin1String(kProgramTitle));
        doExitProcess(kExitComplete);
    }
    if (usageWindow) {  // the window ends the program when it closes
        ui.visible = false;
        usageWindow(QLatin1String(kProgramTitle), QString::fromUtf8(f.readAll()));
        return;
    }
    // Without a window the usage text goes to the standard output.
    printOut(f.readAll());
    doExitProcess(kExitComplete);
}

} // namespace fieldcast
