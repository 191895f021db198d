/*
 * Reads keypad description files into a keypad record: two picture names, optional settings in
 * comment lines, a size for the control and a list of hotspots. LoadMHS walks the lines strictly
 * in order, with next as its position and atEnd as the stop signal. Small statements run inside
 * attempt, so a bad value costs one field and reading goes on, while a missing picture ends the
 * load. The two after-press names are shared statics, refilled by a load that finds both pictures.
 * ReadMHSPictureNames is a separate, lighter path that changes no record.
 */
#include "designer/core/MhsFile.h"

#include "designer/core/AppFiles.h"
#include "designer/core/DesignerTables.h"
#include "designer/core/modMediaFiles.h"
#include "designer/shared/modPaths.h"
#include "platform/WinCodec.h"
#include "platform/WinPath.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <functional>

namespace pw {
namespace {

// Runs one statement; a failure leaves its target unchanged.
void attempt(const std::function<void()>& statement) {
    // Any exception is swallowed, including one for an index out of range, so a statement has to
    // do its assignment last for the target to stay unchanged.
    try {
        statement();
    } catch (...) {
    }
}

// The text after the first "="; a line without one fails the statement.
QString afterEquals(const QString& line) {
    const qsizetype k = line.indexOf(QLatin1Char('='));
    if (k < 0) RaiseError(errInvalidCall);
    return line.mid(k + 1);
}

long long toNumber(const QString& text) {
    bool ok = false;
    const long long v = text.trimmed().toLongLong(&ok);
    if (!ok) RaiseError(errTypeMismatch);
    return v;
}

int16_t toInt16(const QString& text) { return CInt16(toNumber(text)); }

uint8_t toByte(const QString& text) {
    const long long v = toNumber(text);
    if (v < 0 || v > 255) RaiseError(errOverflow);
    return uint8_t(v);
}

// Lines of a single-byte text file, as raw bytes without their line ends.
QList<QByteArray> splitLines(const QByteArray& all) {
    // CR, LF and CR LF each end one line, and empty lines are kept: "a\r\n\r\nb" gives "a", "" and
    // "b". A last line without an end still counts.
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (all[i] == '\r' || all[i] == '\n') {
            lines.append(all.mid(start, i - start));
            if (all[i] == '\r' && i + 1 < all.size() && all[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    if (start < all.size()) lines.append(all.mid(start));
    return lines;
}

} // namespace

QString& gstrImageFileAfterOnePress() {
    static QString s;
    return s;
}

QString& gstrPressedImageFileAfterOnePress() {
    static QString s;
    return s;
}

// Takes the first line that does not start with ";" as the image and the line right after it as
// the pressed image. Names stay empty when the file cannot be opened or the lines are absent, and
// nothing is reported.
MHSPictureNames ReadMHSPictureNames(const QString& strMHSPath) {
    MHSPictureNames names;
    QFile file(DiskPath(strMHSPath));
    if (!file.open(QIODevice::ReadOnly)) return names;
    const QList<QByteArray> raw = splitLines(file.read(16 * 1024 * 1024));
    auto value = [](const QByteArray& bytes) {
        const QString line = platform::fromWindows1252(bytes);
        const qsizetype k = line.indexOf(QLatin1Char('='));
        return k < 0 ? QString() : line.mid(k + 1);
    };
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i].startsWith(';')) continue;
        names.image = value(raw[i]);
        if (i + 1 < raw.size()) names.pressed = value(raw[i + 1]);
        break;
    }
    return names;
}

namespace {

void LoadMHS(QString& strMHSFileName, int16_t& iPropIndex, bool bPicturesByBareName) {
    TKeyPadProps* rec = nullptr;
    attempt([&] { rec = &g().KeyPadProps[iPropIndex]; });
    if (!rec) return;

    if (!MediaFileExists(strMHSFileName)) {
        pw::ReportMissingFile(QStringLiteral("ERROR: MHS file ") + strMHSFileName +
                                   QStringLiteral(" does not exist!"));
        return;
    }
    QFile file(ResolveMediaPath(strMHSFileName));
    if (!file.open(QIODevice::ReadOnly)) return;
    // .MHS files are small; anything far beyond that is not one.
    const QList<QByteArray> raw = splitLines(file.read(16 * 1024 * 1024));
    file.close();

    qsizetype next = 0;
    bool atEnd = false;
    // ReadLine: the next line as text; past the end the statement fails.
    auto readLine = [&]() -> QString {
        // Throwing here means that the caller's line keeps its previous text, so loops have to
        // look at atEnd to notice the end.
        if (next >= raw.size()) {
            atEnd = true;
            RaiseError(errInputPastEnd);
        }
        return platform::fromWindows1252(raw[next++]);
    };
    auto isComment = [](const QString& l) { return l.startsWith(QLatin1Char(';')); };

    // Image file: the first line that is not a comment.
    QString line;
    attempt([&] {
        do line = readLine();
        while (isComment(line));
    });
    attempt([&] { rec->strImageFile = afterEquals(line); });
    // Drops the folder part, so the picture is looked up beside the MHS file through the scope
    // that LoadMHSInfoBesideFile sets.
    if (bPicturesByBareName) rec->strImageFile = platform::baseName(rec->strImageFile);
    if (!MediaFileExists(rec->strImageFile)) {
        pw::ReportMissingFile(QStringLiteral("ERROR: KeyPad image file [") + rec->strImageFile +
                                   QStringLiteral("] does not exist!"));
        return;
    }
    attempt([&] { line = readLine(); });
    attempt([&] { rec->strPressedImageFile = afterEquals(line); });
    if (bPicturesByBareName) rec->strPressedImageFile = platform::baseName(rec->strPressedImageFile);
    if (!MediaFileExists(rec->strPressedImageFile)) {
        pw::ReportMissingFile(QStringLiteral("ERROR: KeyPad image file [") + rec->strPressedImageFile +
                                   QStringLiteral("] does not exist!"));
        return;
    }

    // Option comment lines.
    gstrImageFileAfterOnePress().clear();
    gstrPressedImageFileAfterOnePress().clear();
    line.clear();
    attempt([&] { line = readLine(); });
    while (!atEnd && isComment(line)) {
        // The mark is dropped and the key must match exactly: ";ImageFileAfterOnePress=b.bmp" sets
        // the first name. Comment lines with other keys are skipped, and the first line that is no
        // comment stays in line for the position step.
        const QStringList kv = line.mid(1).split(QLatin1Char('='));
        if (kv.size() >= 2) {
            if (kv[0] == QLatin1String("ImageFileAfterOnePress"))
                gstrImageFileAfterOnePress() = kv[1];
            else if (kv[0] == QLatin1String("PressedImageFileAfterOnePress"))
                gstrPressedImageFileAfterOnePress() = kv[1];
        }
        attempt([&] { line = readLine(); });
    }

    // Position: only width and height are used, for the owning slot.
    attempt([&] {
        // For "Position=0,0,320,240" parts 2 and 3 give width 320 and height 240. An owner index
        // outside ControlArray throws at once and skips both; otherwise each is tried alone, so a
        // bad width does not stop the height.
        const QStringList pos = afterEquals(line).split(QLatin1Char(','));
        ControlSlot& slot = g().ControlArray.at(size_t(rec->iControlIndex));
        attempt([&] { slot.iWidth = toInt16(pos.value(2)); });
        attempt([&] { slot.iHeight = toInt16(pos.value(3)); });
    });

    int n = 0;
    attempt([&] { line = readLine(); });
    attempt([&] { n = toInt16(afterEquals(line)); });

    enum { Undecided, Short, Extended } format = Undecided;
    int k = 0;
    while (k < n && !atEnd) {
        attempt([&] { line = readLine(); });
        if (atEnd) break;
        if (isComment(line)) continue;
        const qsizetype semi = line.indexOf(QLatin1Char(';'));
        if (semi >= 0) line.truncate(semi);
        ++k;
        const QStringList f = line.split(QLatin1Char(','));
        // The first record settles the layout for the whole file: six fields such as
        // "1,10,20,50,60,65" mean Short, seven or more mean Extended. Field 0 is not used.
        if (format == Undecided) format = f.size() > 6 ? Extended : Short;
        if (k > kMaxKeyPadHotSpots) continue;  // the tables end at entry 127
        if (format == Short) {
            THotSpot& e = rec->HotSpots.Entries[size_t(k)];
            attempt([&] { e.X1 = toInt16(f.value(1)); });
            attempt([&] { e.Y1 = toInt16(f.value(2)); });
            attempt([&] { e.X2 = toInt16(f.value(3)); });
            attempt([&] { e.Y2 = toInt16(f.value(4)); });
            attempt([&] { e.RetVal = toByte(f.value(5)); });
        } else {
            TExtHotSpot& e = rec->ExtHotSpots.Entries[size_t(k)];
            attempt([&] { e.X1 = toInt16(f.value(1)); });
            attempt([&] { e.Y1 = toInt16(f.value(2)); });
            attempt([&] { e.X2 = toInt16(f.value(3)); });
            attempt([&] { e.Y2 = toInt16(f.value(4)); });
            attempt([&] { e.RetVal = toByte(f.value(5)); });
            e.Kind = 2;
            attempt([&] { e.ShiftedRetVal = toByte(f.value(6)); });
            // The texts are UTF-8 bytes, kept one character per byte.
            e.UTF8String.clear();
            e.ShiftUTF8String.clear();
            // Going back to Windows-1252 restores the file's bytes, and Latin-1 then gives each
            // byte the character of the same number: byte 0x80 was decoded as the euro sign and
            // ends up as U+0080.
            const QByteArray bytes7 = platform::toWindows1252(f.value(7));
            const QByteArray bytes8 = platform::toWindows1252(f.value(8));
            e.UTF8String = QString::fromLatin1(bytes7);
            e.ShiftUTF8String = QString::fromLatin1(bytes8);
            attempt([&] { e.Modifier = toByte(f.value(9)); });
        }
    }
    // The count of the table filled: the records read, at most 127 (a file
    // that ends early gives the records it has).
    if (k > 0) {
        // With 130 records k reaches 130 but the count is 127, matching the entries filled, which
        // start at 1.
        const int16_t count = int16_t(std::min(k, kMaxKeyPadHotSpots));
        if (format == Extended)
            rec->ExtHotSpots.iCount = count;
        else
            rec->HotSpots.iCount = count;
    }
}

} // namespace

void LoadMHSInfo(QString& strMHSFileName, int16_t& iPropIndex) { LoadMHS(strMHSFileName, iPropIndex, false); }

// The path is made absolute before the scope switches the application folder, so it still names
// the same file afterwards. The scope object must live until LoadMHS returns.
void LoadMHSInfoBesideFile(const QString& strMHSPath, int16_t iPropIndex) {
    QString path = QFileInfo(DiskPath(strMHSPath)).absoluteFilePath();
    ApplFolderScope scope(QFileInfo(path).absolutePath());
    LoadMHS(path, iPropIndex, true);
}

} // namespace pw
