#pragma once
// Shared set-up of the handler tests: a fresh designer state with one form
// FORM1 open, the default font "F" at size 10, the deck font index starting
// at 0 (as a generation starts it) and a recording dialog service.
#include "designer/controls/ControlCommon.h"
#include "designer/controls/CreateControl.h"
#include "designer/controls/PropertyDialogs.h"
#include "designer/core/DesignerTables.h"
#include "designer/shared/ErrorReport.h"
#include "designer/core/Identifiers.h"
#include "designer/core/FontTableOverride.h"
#include "designer/core/TextStream.h"
#include "support/EetFiles.h"
#include "support/TestEnvironment.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <gtest/gtest.h>

namespace pwtest {

// Expected record bytes, built piece by piece from hex and padded text.
class Bytes {
public:
    Bytes& h(const char* spacedHex) {
        b_ += hex(spacedHex);
        return *this;
    }
    // Latin-1 text padded with NUL bytes to width.
    Bytes& text(const char* latin1, int width) {
        QByteArray t(latin1);
        t.append(QByteArray(width - t.size(), '\0'));
        b_ += t;
        return *this;
    }
    Bytes& raw(const QByteArray& b) {
        b_ += b;
        return *this;
    }
    Bytes& zeros(int n) {
        b_.append(QByteArray(n, '\0'));
        return *this;
    }
    const QByteArray& bytes() const { return b_; }

private:
    QByteArray b_;
};

// A picture of one colour, w by h pixels, as PNG bytes.
inline QByteArray PngBytes(int w, int h, QColor colour = Qt::green) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    EXPECT_TRUE(img.save(&buf, "PNG"));
    return png;
}
// ... written to path (checked), which it returns.
inline QString WritePng(const QString& path, int w, int h, QColor colour = Qt::green) {
    const QByteArray png = PngBytes(w, h, colour);
    writeFile(path, png);
    EXPECT_EQ(readFile(path), png) << path.toStdString();
    return path;
}

class HandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        pw::ResetDesignerState();
        pw::ResetFontTableOverride();
        pw::ResetTraceState();
        resetMessages();
        auto rec = std::make_unique<pw::RecordingPropertyDialogs>();
        dialogs = rec.get();
        pw::setPropertyDialogs(std::move(rec));
        pw::DesignerState& s = pw::g();
        s.gApp.strAppFile = appDir + QStringLiteral("/FORMDECK.APP");
        s.gApp.NumForms = 1;
        s.gApp.Forms[1].FormName = appDir + QStringLiteral("/FORM1.SCR");
        s.giCurrFormIndex = 1;
        s.settings.SetDefFontName(QStringLiteral("F"));
        s.settings.SetDefFontSize(10);
        s.settings.SetDefFontAttribs(0);
        s.settings.SetGenerateUTF8Text(false);
        pw::SetFontDictionaryIndex(-1);
    }
    void TearDown() override { pw::ClearFontTableOverride(); }

    // Places a control of a tag as the canvas does (IDs generated).
    int16_t Place(const char* tag, int16_t left, int16_t top, int16_t width, int16_t height) {
        int16_t slot = pw::GetEmptyControlIndex();
        int16_t id = 0;
        pw::GetUnusedControlID(id);
        QString t = QString::fromLatin1(tag);
        bool autoIDs = true;
        if (!pw::CreateControl(slot, id, t, left, top, width, height, autoIDs)) return 0;
        return slot;
    }

    pw::IBrevoControl& H(int16_t slot) { return *pw::g().ControlArray[size_t(slot)].objHandler; }
    int16_t K(int16_t slot) { return pw::g().ControlArray[size_t(slot)].iPropIndex; }

    // Compiles one control; the C lines go to the three streams.
    QByteArray Compile(int16_t slot) {
        QByteArray buf(4097, '\0');
        int16_t k = K(slot);
        QString folder = appDir;
        const int16_t n = H(slot).BuildFRMRecord(slot, k, buf, cbH, cbC, ids, folder);
        return buf.left(n);
    }

    QString Scr(int16_t slot) {
        QString out;
        int16_t k = K(slot);
        QString file = QStringLiteral("FORM1.SCR");
        H(slot).BuildSCRRecord(k, file, out);
        return out;
    }

    // The seven common fields of a source line followed by the type fields.
    QStringList SourceLine(int16_t slot) {
        const pw::ControlSlot& c = pw::g().ControlArray[size_t(slot)];
        QStringList f = {QString::number(c.iControlID), c.strName, QString::number(c.ctlType), QString::number(c.iLeft),
                         QString::number(c.iTop),       QString::number(c.iWidth), QString::number(c.iHeight)};
        return f + Scr(slot).split(QChar(28));
    }

    // Reads a source line as the form reader does: a fresh form, processing
    // mode 2, CreateControl without generated IDs, then LoadSCRRecord.
    int16_t ReadLine(QStringList fields) {
        pw::DesignerState& s = pw::g();
        s.glProcessingMode = 2;
        int16_t slot = pw::GetEmptyControlIndex();
        int16_t id = 0;
        QString tag = pw::ControlTypeTag(fields[2].toInt());
        int16_t l = fields[3].toShort(), t = fields[4].toShort(), w = fields[5].toShort(), h = fields[6].toShort();
        bool autoIDs = false;
        EXPECT_TRUE(pw::CreateControl(slot, id, tag, l, t, w, h, autoIDs));
        s.ControlArray[size_t(slot)].iControlID = fields[0].toShort();
        s.ControlArray[size_t(slot)].strName = fields[1];
        H(slot).LoadSCRRecord(slot, fields);
        s.glProcessingMode = 0;
        return slot;
    }

    QString appDir = freshDir(QStringLiteral("app"));
    pw::TextStream cbH, cbC, ids;
    pw::RecordingPropertyDialogs* dialogs = nullptr;
};

inline QString Sep() { return QString(QChar(28)); }

} // namespace pwtest
