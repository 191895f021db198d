// Round trip through the control handlers: a form holding a control of every
// type is saved and read back as its form source (as generation reads every
// form), compiled, decompiled, read back from the rebuilt source and
// compiled again; the two compiled forms are compared record by record.
//
// Fields the compiled form does not carry come back rebuilt (see
// FrmReadersTest.cpp); the compiled records come out the same as long as
// every control has its callback name (a control compiled without one comes
// back with one, so its callback pair and the later callback numbers
// change). No byte may differ here: kLost below is empty.
#include "DecompileTestSupport.h"

#include "designer/controls/CreateControl.h"
#include "designer/controls/PropertyDialogs.h"
#include "designer/core/Identifiers.h"
#include "designer/core/modFonts.h"
#include "designer/core/TextStream.h"
#include "designer/files/modAppFile.h"
#include "designer/core/AppFiles.h"
#include "designer/files/modFormFile.h"
#include "designer/files/modFrmFile.h"
#include "platform/FileDialogService.h"

#include "platform/WinCodec.h"

#include <QDir>
#include <QImage>
#include <map>

namespace pwtest {
namespace {

class DecompileRoundTripTest : public DecompileTest {
protected:
    void SetUp() override {
        DecompileTest::SetUp();
        pw::ResetTraceState();
        pw::setPropertyDialogs(std::make_unique<pw::RecordingPropertyDialogs>());
        pw::DesignerState& s = pw::g();
        s.gApp.strAppFile = appDir_ + QStringLiteral("/FORMDECK.APP");
        s.gApp.NumForms = 1;
        s.gApp.Forms[1].FormName = appDir_ + QStringLiteral("/MAIN.SCR");
        s.giCurrFormIndex = 1;
        s.settings.SetDefFontName(QStringLiteral("F"));
        s.settings.SetDefFontSize(10);
        s.settings.SetDefFontAttribs(0);
        // The installed face F and its file in the system's font table.
        s.gdicInstalledFonts.RemoveAll();
        s.gdicInstalledFonts.Add(QStringLiteral("F"), QStringLiteral("F"));
        pw::ResetFontTableOverride();
        pw::SetOverrideFontFile(QStringLiteral("F"), 0, QStringLiteral("f.ttf"));
    }

    pw::IBrevoControl& H(int slot) { return *pw::g().ControlArray[size_t(slot)].objHandler; }

    void Place(const char* tag, int16_t l, int16_t t, int16_t w, int16_t h) {
        int16_t slot = pw::GetEmptyControlIndex(), id = 0;
        pw::GetUnusedControlID(id);
        QString strTag = QString::fromLatin1(tag);
        bool autoIDs = true;
        ASSERT_TRUE(pw::CreateControl(slot, id, strTag, l, t, w, h, autoIDs)) << tag;
    }

    // The source lines of the form (common fields and the handler's fields).
    QStringList SourceLines() {
        QStringList lines;
        for (int slot = 1; slot <= pw::kMaxControlSlot; ++slot) {
            const pw::ControlSlot& c = pw::g().ControlArray[size_t(slot)];
            if (!c.bInUse) continue;
            QString rec;
            int16_t k = c.iPropIndex;
            QString file = QStringLiteral("MAIN.SCR");
            H(slot).BuildSCRRecord(k, file, rec);
            QStringList f{QString::number(c.iControlID), c.strName, QString::number(c.ctlType),
                          QString::number(c.ctlType == pw::CTL_HARDKEYPAD ? 0 : c.iLeft),
                          QString::number(c.ctlType == pw::CTL_HARDKEYPAD ? 0 : c.iTop),
                          QString::number(c.ctlType == pw::CTL_HARDKEYPAD ? 0 : c.iWidth),
                          QString::number(c.ctlType == pw::CTL_HARDKEYPAD ? 0 : c.iHeight)};
            lines << pwtest::Line("") + f.join(QChar(28)) + (rec.isEmpty() ? QString() : QString(QChar(28)) + rec);
        }
        return lines;
    }

    // Reads control lines into a fresh form as the form reader does.
    void ReadLines(const QStringList& lines) {
        pw::ResetFormInfo();
        pw::DesignerState& s = pw::g();
        s.glProcessingMode = 2;
        int16_t slot = 1;
        for (const QString& line : lines) {
            QStringList fields = line.split(QChar(28));
            int16_t id = fields[0].toShort();
            int32_t type = fields[2].toInt();
            QString tag = pw::ControlTypeTag(type);
            int16_t l = fields[3].toShort(), t = fields[4].toShort(), w = fields[5].toShort(), h = fields[6].toShort();
            bool autoIDs = false;
            s.ControlArray[size_t(slot)].iControlID = id;
            ASSERT_TRUE(pw::CreateControl(slot, id, tag, l, t, w, h, autoIDs)) << line.toStdString();
            s.ControlArray[size_t(slot)].iControlID = id;
            s.ControlArray[size_t(slot)].strName = fields[1];
            H(slot).LoadSCRRecord(slot, fields);
            ++slot;
        }
        s.glProcessingMode = 0;
    }

    // Compiles the form as a generation run does (callback counter and deck
    // font dictionary start afresh).
    QList<QByteArray> Compile() {
        pw::DesignerState& s = pw::g();
        s.giCallbackCounter = 0;
        s.gdicFontIndex.RemoveAll();
        pw::SetFontDictionaryIndex(-1);
        QList<QByteArray> records;
        pw::TextStream cbH, cbC, ids;
        for (int16_t slot = 1; slot <= pw::kMaxControlSlot; ++slot) {
            pw::ControlSlot& c = s.ControlArray[size_t(slot)];
            if (!c.bInUse) continue;
            QByteArray buf(pw::kFrmRecordBufferSize, '\0');
            int16_t k = c.iPropIndex;
            QString folder = appDir_;
            const int16_t n = H(slot).BuildFRMRecord(slot, k, buf, cbH, cbC, ids, folder);
            EXPECT_GT(n, 0) << "slot " << slot;
            records << buf.left(n);
        }
        return records;
    }

    QByteArray Frame(const QList<QByteArray>& records) {
        QByteArray trailer(pw::kFrmTrailerSize, '\0');
        pw::SetFormTrailerSignature(trailer);
        QByteArray frm = pw::BuildFrmHeader(1, QStringLiteral("16777215"), int16_t(records.size()));
        for (const QByteArray& r : records) frm += r;
        return frm + trailer;
    }

    // GUIFONTS.TBL of the run: the deck font dictionary in index order.
    void FontTableFromDeck() {
        pw::DecompileState& d = pw::decompileState();
        d.fontTable.fill(QString());
        d.fontCount = 0;
        d.faceCacheBuilt = false;
        for (const auto& e : pw::g().gdicFontIndex.entries()) {
            d.fontTable[size_t(e.second.toInt())] = e.first;
            ++d.fontCount;
        }
    }

    void SetNonDefaults() {
        pw::DesignerState& s = pw::g();
        s.MarqueeProps[1].bBold = pw::kTrue;
        s.MarqueeProps[1].bUnderline = pw::kTrue;
        s.MarqueeProps[1].bTransparent = pw::kTrue;
        s.MarqueeProps[1].strText = QString::fromUtf8("Prix: 5 € – café");
        s.RadioButtonProps[1].bTransparent = pw::kTrue;
        s.RadioButtonProps[1].bSelected = pw::kTrue;
        s.RadioButtonProps[1].iGroupNum = 3;
        s.ButtonProps[1].iAlignFlags = 4 + 128 + 512;
        s.ButtonProps[1].bVisualEffect = pw::kFalse;
        s.ButtonProps[1].bStayPressed = pw::kTrue;
        s.ButtonProps[1].strCaption = QString::fromUtf8("Zurück");
        s.TextBoxProps[1].bHideScrollBar = pw::kTrue;
        s.TextBoxProps[1].bTransparent = pw::kTrue;
        s.TextBoxProps[1].iScrollJumpValue = 5;
        s.TextBoxProps[1].bItalic = pw::kTrue;
        s.VideoProps[1].bRepeatMedia = pw::kTrue;
        s.VideoProps[1].iRunMode = 1;
        s.HardKeyPadProps[1].lFlags = 3;
        s.HardKeyPadProps[1].strActiveKeys = QStringLiteral("1010101010101010");
        s.EditFieldProps[1].lFlags = 16465 + 32768;
        s.EditFieldProps[1].strDisplayString = QStringLiteral("__-__");
        s.EditFieldProps[1].strFormatString = QStringLiteral("NN-NN");
        s.ListBoxProps[1].iScrollJumpValue = 200;
        s.ListBoxProps[1].bBeepOnPress = pw::kFalse;
    }
    void RoundTrip();

    bool nonDefaults_ = false;
    QString appDir_ = freshDir(QStringLiteral("roundtrip"));
};

TEST_F(DecompileRoundTripTest, EveryTypeWithDefaultsCompilesTheSameAfterDecompiling) { RoundTrip(); }

// Values away from the defaults in the fields that a reader could easily lose
// or fold: marquee style, radio transparency, button alignment, text box
// flags, video repeat, hardware keypad keys, edit field flags, captions with
// characters beyond ASCII.
TEST_F(DecompileRoundTripTest, EveryTypeWithOtherValuesCompilesTheSameAfterDecompiling) {
    nonDefaults_ = true;
    RoundTrip();
}

void DecompileRoundTripTest::RoundTrip() {
    pw::g().glProcessingMode = 2;   // placed without overlap checks
    Place("label", 0, 0, 60, 20);
    Place("button", 0, 30, 60, 30);
    Place("image", 0, 70, 40, 40);
    Place("line", 0, 120, 100, 120);
    Place("box", 0, 130, 40, 20);
    Place("checkbox", 0, 160, 80, 20);
    Place("listbox", 100, 0, 80, 60);
    Place("textbox", 100, 70, 80, 60);
    Place("animation", 100, 140, 40, 40);
    Place("marquee", 0, 190, 200, 20);
    Place("groupbox", 200, 0, 100, 50);
    Place("radiobutton", 200, 60, 80, 20);
    Place("video", 200, 96, 48, 48);
    Place("editfield", 200, 150, 80, 20);
    Place("fnkeybtn", 200, 180, 60, 20);
    Place("hardkeypad", 0, 0, 0, 0);
    Place("keypad", 250, 200, 10, 10);
    pw::g().glProcessingMode = 0;
    ASSERT_EQ(pw::GetNumControls(), 17);
    if (nonDefaults_) SetNonDefaults();

    // Saved and read back from its source, as generation reads a form.
    ReadLines(SourceLines());
    const QList<QByteArray> first = Compile();
    FontTableFromDeck();
    if (nonDefaults_) {
        // The values reached the compiled form: marquee style bold +
        // underline (2 + 4) at 15, radio transparent byte at 87.
        for (const QByteArray& r : first) {
            if (r[0] == 9) {
                EXPECT_EQ(int(r[15]), 6);
            }
            if (r[0] == 14) {
                EXPECT_EQ(int(r[87]), 1);
            }
        }
    }

    const pw::DecompiledForm f = pw::DecompileFormBytes(Frame(first), QStringLiteral("MAIN"), appDir_);
    ASSERT_EQ(f.scrLines.size(), 4 + 17);
    ReadLines(f.scrLines.mid(4));
    const QList<QByteArray> second = Compile();
    ASSERT_EQ(second.size(), first.size());

    // Bytes that may differ, by FRM type byte: none with the defaults.
    const std::map<int, std::vector<int>> kLost = {};
    for (int i = 0; i < first.size(); ++i) {
        const QByteArray& a = first[i];
        const QByteArray& b = second[i];
        ASSERT_EQ(a.size(), b.size()) << "record " << i + 1 << " type " << int(uint8_t(a[0]));
        std::vector<int> diff;
        for (int k = 0; k < a.size(); ++k)
            if (a[k] != b[k]) diff.push_back(k);
        const auto it = kLost.find(uint8_t(a[0]));
        const std::vector<int> allowed = it == kLost.end() ? std::vector<int>{} : it->second;
        for (int k : diff)
            EXPECT_TRUE(std::find(allowed.begin(), allowed.end(), k) != allowed.end())
                << "record " << i + 1 << " type " << int(uint8_t(a[0])) << " offset " << k << ": "
                << int(uint8_t(a[k])) << " became " << int(uint8_t(b[k]));
    }
}

// The decompile command's output opens as an application: FORMDECK.APP
// reads back with its form, and the rebuilt source reads back with every
// control.
TEST_F(DecompileRoundTripTest, DecompiledApplicationOpens) {
    pw::g().glProcessingMode = 2;
    const char* tags[] = {"label", "button", "image", "line", "box", "checkbox", "listbox", "textbox", "animation",
                          "marquee", "groupbox", "radiobutton", "video", "editfield", "fnkeybtn", "hardkeypad", "keypad"};
    int16_t y = 0;
    for (const char* t : tags) {
        Place(t, 0, y, 30, 10);
        y = int16_t(y + 12);
    }
    pw::g().glProcessingMode = 0;
    ReadLines(SourceLines());
    const QList<QByteArray> records = Compile();
    const QString dir = freshDir(QStringLiteral("opened"));
    writeFile(dir + QStringLiteral("/MAIN.FRM"), Frame(records));
    Bytes tbl;
    tbl.i16(pw::g().gdicFontIndex.Count());
    for (const auto& e : pw::g().gdicFontIndex.entries()) tbl.raw(e.first.toLatin1().leftJustified(33, ' '));
    writeFile(dir + QStringLiteral("/GUIFONTS.TBL"), tbl.bytes());
    // The image's picture, which generation copies beside the compiled form.
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::white);
    ASSERT_TRUE(picture.save(dir + QStringLiteral("/default.png")));

    auto d = std::make_unique<platform::ScriptedFileDialogService>();
    d->queueAnswer(dir + QStringLiteral("/MAIN.FRM"));
    platform::setFileDialogService(std::move(d));
    resetMessages();
    pw::mnuAppDecompile_Click();
    platform::setFileDialogService(nullptr);
    ASSERT_EQ(messages().shown().size(), 1u);
    ASSERT_TRUE(messages().shown()[0].text.startsWith(QStringLiteral("Application file FORMDECK.APP successfully")));
    resetMessages();

    pw::ResetDesignerState();
    pw::g().settings.SetDefFontName(QStringLiteral("F"));
    QString app = dir + QStringLiteral("/FORMDECK.APP");
    pw::g().gApp.strAppFile = app;
    ASSERT_TRUE(pw::modAppFile::ReadApplicationFile(app));
    ASSERT_EQ(pw::g().gApp.NumForms, 1);
    pw::g().giCurrFormIndex = 1;
    QString form = pw::g().gApp.Forms[1].FormName;
    EXPECT_TRUE(form.endsWith(QStringLiteral("MAIN.SCR")));
    ASSERT_TRUE(pw::ReadFormFile(form, pw::GetApplPath()));
    EXPECT_EQ(pw::GetNumControls(), 17);
    // Every handler read its fields without an error report.
    for (const auto& m : messages().shown()) ADD_FAILURE() << m.text.toStdString();
    // 30 wide, the keypad's entry box lowest: the smallest model, JQ440 (3).
    EXPECT_EQ(pw::g().gApp.Forms[1].TermType, 3);
    for (int slot = 1; slot <= 17; ++slot)
        EXPECT_EQ(pw::g().ControlArray[size_t(slot)].iControlID, slot);
}

// A Custom keypad: its hotspots go out to the rebuilt keypad hotspot file,
// which the keypad handler reads again; the keypad record compiles the same.
TEST_F(DecompileRoundTripTest, CustomKeypadCompilesTheSameThroughItsHotspotFile) {
    struct Case { const char* name; QByteArray records; } cases[] = {
        {"basic", "01,000,000,030,040,049 ; 1\r\n02,030,000,060,040,013 ; \r\n"},
        {"extended", "01,000,000,030,040,049,033,1,!,0 ; 1,!\r\n02,030,000,060,040,065,097,\xE2\x82\xAC,a,2 ; A,a\r\n"},
    };
    QImage img(60, 80, QImage::Format_RGB32);
    img.fill(Qt::white);
    ASSERT_TRUE(img.save(appDir_ + QStringLiteral("/kp.png")));
    ASSERT_TRUE(img.save(appDir_ + QStringLiteral("/kpp.png")));
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(appDir_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(appDir_ + QStringLiteral("/ORIG.MHS"),
                  QByteArray(";\r\n; keypad\r\n;\r\nImageFile=kp.png\r\nPressedImageFile=kpp.png\r\n"
                             "Position=20,40,60,80\r\nNumHotSpots=2\r\n") + c.records);
        pw::ResetFormInfo();
        pw::g().glProcessingMode = 2;
        Place("keypad", 20, 40, 60, 80);
        pw::g().glProcessingMode = 0;
        pw::TKeyPadProps& k = pw::g().KeyPadProps[1];
        k.iKeyPadType = pw::KP_CUSTOM;
        k.strMHSFile = QStringLiteral("ORIG.MHS");
        ReadLines(SourceLines());
        const QList<QByteArray> first = Compile();
        ASSERT_EQ(first.size(), 1);
        ASSERT_GT(first[0].size(), 236);
        FontTableFromDeck();

        const pw::DecompiledForm f = pw::DecompileFormBytes(Frame(first), QStringLiteral("MAIN"), appDir_);
        ASSERT_EQ(f.mhsFiles.size(), 1u);
        QByteArray mhs;
        for (const QString& l : f.mhsFiles[0].lines) mhs += platform::toWindows1252(l) + "\r\n";
        writeFile(appDir_ + QLatin1Char('/') + f.mhsFiles[0].fileName, mhs);
        ReadLines(f.scrLines.mid(4));
        const QList<QByteArray> second = Compile();
        ASSERT_EQ(second.size(), 1);
        EXPECT_EQ(second[0].toHex(' '), first[0].toHex(' '));
    }
    QDir::setCurrent(cwd);
}

} // namespace
} // namespace pwtest
