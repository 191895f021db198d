#pragma once
// Shared pieces of the decompile tests: a small composer for compiled-form
// bytes (little-endian, fixed NUL-padded texts) and a fixture with a known
// font table and installed faces.
#include "designer/core/DesignerTables.h"
#include "designer/core/FontTableOverride.h"
#include "designer/files/modDecompile.h"
#include "designer/core/modSettings.h"
#include "support/TestEnvironment.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace pwtest {

// Composes input bytes for the readers.
class Bytes {
public:
    Bytes& u8(int v) { b_.append(char(v & 0xFF)); return *this; }
    Bytes& i16(int v) { u8(v); return u8(v >> 8); }
    Bytes& i32(long long v) { i16(int(v & 0xFFFF)); return i16(int((v >> 16) & 0xFFFF)); }
    // A fixed text field: the text's bytes, then NUL bytes to the width.
    Bytes& str(const QByteArray& text, int width) {
        QByteArray t = text.left(width);
        b_ += t + QByteArray(width - t.size(), '\0');
        return *this;
    }
    Bytes& raw(const QByteArray& bytes) { b_ += bytes; return *this; }
    // Type byte, ControlID and the four head words.
    Bytes& head(int type, int id, int l, int t, int w, int h) { return u8(type).i16(id).i16(l).i16(t).i16(w).i16(h); }
    const QByteArray& bytes() const { return b_; }
    int size() const { return int(b_.size()); }
private:
    QByteArray b_;
};

inline const QByteArray kTrailer = QByteArray::fromHex("FFFFFFFFBEDE760200000000");

// A whole compiled form: background type 1 "16777215", the records, a font
// block entry and a callback block entry, the trailer.
inline QByteArray FrmOf(const QList<QByteArray>& records, bool blocks = true) {
    Bytes b;
    b.u8(1).raw(QByteArray("16777215").leftJustified(32, ' ')).i16(int(records.size()));
    for (const QByteArray& r : records) b.raw(r);
    if (blocks) b.i16(1).u8(1).u8(4).raw("Vera").i16(2).u8(2).u8(1).u8(7).raw("cb_func");
    b.raw(kTrailer);
    return b.bytes();
}

// "a|b|c" with the source field separator in place of "|".
inline QString Line(const char* text) {
    QString s = QString::fromUtf8(text);
    s.replace(QLatin1Char('|'), QChar(28));
    return s;
}

class DecompileTest : public ::testing::Test {
protected:
    void SetUp() override {
        pw::ResetDesignerState();
        resetMessages();
        pw::DecompileState& s = pw::decompileState();
        s = pw::DecompileState();
        // GUIFONTS.TBL of the fixture: entry 0 VeraMono.ttf, entry 1 arial.ttf.
        s.fontCount = 2;
        s.fontTable[0] = QStringLiteral("VeraMono.ttf");
        s.fontTable[1] = QStringLiteral("arial.ttf");
        // Installed faces (with their full names) and the files registered
        // for them in the system's font table.
        pw::ResetFontTableOverride();
        struct Face { const char* face; const char* file; } faces[] = {
            {"Courier", "cour.ttf"},
            {"Vera", "/usr/share/fonts/truetype/VeraMono.ttf"},
            {"Arial", "C:\\WINDOWS\\Fonts\\arial.ttf"},
            {"Arial Alias", "C:\\WINDOWS\\Fonts\\arial.ttf"},
        };
        for (const Face& f : faces) {
            pw::g().gdicInstalledFonts.Add(QString::fromLatin1(f.face), QString::fromLatin1(f.face));
            pw::SetOverrideFontFile(QString::fromLatin1(f.face), 0, QString::fromLatin1(f.file));
        }
        pw::g().settings.SetDefFontName(QStringLiteral("DefaultFace"));
        log_.clear();
        // Log lines as the progress box receives them, without their date and
        // time ("MM/dd/yyyy hh:mm:ss:zzz ", 24 characters).
        pw::SetProgressSink([this](const QString& line, bool bold, int32_t colour) {
            log_ << (bold ? QStringLiteral("B:") : QString()) + (colour == pw::kLogRed ? QStringLiteral("R:") : QString()) +
                        line.mid(24);
        });
    }
    void TearDown() override {
        pw::SetProgressSink({});
        pw::ClearFontTableOverride();
    }
    QStringList log_;
};

} // namespace pwtest
