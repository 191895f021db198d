// generate -> decompile -> generate through the real Generate command: a form
// with a control of every type is generated, its compiled form decompiled
// into a new application, that application generated again, and the two
// compiled forms compared: header and control records byte for byte (every
// control keeps a callback name, so the callback numbers run the same). The
// callback block differs only in the function names, which a compiled
// record does not carry and the decompiler rebuilds (see FrmReadersTest.cpp
// for every such field).
#include "DecompileTestSupport.h"

#include "designer/controls/CreateControl.h"
#include "designer/controls/PropertyDialogs.h"
#include "designer/core/FontRegistry.h"
#include "designer/core/modFonts.h"
#include "designer/files/modAppFile.h"
#include "designer/core/AppFiles.h"
#include "designer/files/modFormFile.h"
#include "designer/files/modGenerate.h"
#include "platform/FileDialogService.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <map>

namespace pwtest {
namespace {

const char* kVeraMono = "/usr/share/fonts/truetype/ttf-bitstream-vera/VeraMono.ttf";

class DecompileGenerationTest : public DecompileTest {
protected:
    void SetUp() override {
        DecompileTest::SetUp();
        if (!QFile::exists(QString::fromLatin1(kVeraMono))) GTEST_SKIP() << "Bitstream Vera is not installed";
        pw::setPropertyDialogs(std::make_unique<pw::RecordingPropertyDialogs>());
        pw::FontRegistry::setCurrent(pw::FontRegistry::fromFiles({QString::fromLatin1(kVeraMono)}));
    }
    void TearDown() override {
        pw::FontRegistry::setCurrent(nullptr);
        DecompileTest::TearDown();
    }

    // Fresh designer state with the settings a generation needs, the
    // application of `app` read and its first form current.
    void OpenApplication(const QString& app) {
        pw::ResetDesignerState();
        pw::DesignerState& s = pw::g();
        s.settings.SetDefFontName(QStringLiteral("Bitstream Vera Sans Mono"));
        s.settings.SetDefFontSize(10);
        s.settings.SetGenerateLog(false);
        s.settings.SetGenerateZipFile(false);
        s.settings.SetGenerateJq4xxFormDeck(true);   // one package kind must be chosen
        s.settings.SetGenerateJq6xxFormDeck(false);
        pw::GetInstalledFonts(s.gdicInstalledFonts, s.gdicFixedPitchFonts);
        QString a = app;
        s.gApp.strAppFile = app;
        ASSERT_TRUE(pw::modAppFile::ReadApplicationFile(a));
        s.giCurrFormIndex = 1;
        s.gbFormSaved = pw::kTrue;   // nothing edited: no save question
    }
};

TEST_F(DecompileGenerationTest, GeneratedDecompiledAndGeneratedAgainIsTheSame) {
    // The first application: one form MAIN with every control type, placed
    // on the canvas and saved.
    const QString dir1 = freshDir(QStringLiteral("gen1"));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::white);
    ASSERT_TRUE(picture.save(dir1 + QStringLiteral("/default.png")));
    writeFile(dir1 + QStringLiteral("/FORMDECK.APP"),
              ";\r\n; app\r\n;\r\nTermType=JQ430\r\nMaxWidth=480\r\nMaxHeight=272\r\nNumForms=1\r\n"
              "; Format: Form#=FormName;LockFlag;TermType\r\nForm1=MAIN.SCR;0;JQ430\r\n");
    writeFile(dir1 + QStringLiteral("/MAIN.SCR"),
              "TermType=JQ430\r\nBackgroundType=1\r\nBackgroundValue=16777215\r\nNumControls=0\r\n");
    OpenApplication(dir1 + QStringLiteral("/FORMDECK.APP"));
    QString form = pw::g().gApp.Forms[1].FormName;
    ASSERT_TRUE(pw::ReadFormFile(form, pw::GetApplPath()));
    pw::g().glProcessingMode = 2;
    const char* tags[] = {"label", "button", "image", "line", "box", "checkbox", "listbox", "textbox", "animation",
                          "marquee", "groupbox", "radiobutton", "video", "editfield", "fnkeybtn", "hardkeypad", "keypad"};
    int16_t y = 0;
    for (const char* t : tags) {
        int16_t slot = pw::GetEmptyControlIndex(), id = 0, l = 0, w = 30, h = 10, top = y;
        pw::GetUnusedControlID(id);
        QString tag = QString::fromLatin1(t);
        bool autoIDs = true;
        ASSERT_TRUE(pw::CreateControl(slot, id, tag, l, top, w, h, autoIDs)) << t;
        y = int16_t(y + 12);
    }
    pw::g().glProcessingMode = 0;
    int32_t mode = 1;
    QString name = form;
    // Overlap questions (the keypad's picture covers its neighbours): go on.
    for (int i = 0; i < 40; ++i) messages().queueAnswer(platform::vbYes);
    ASSERT_TRUE(pw::WriteFormFile(mode, name));
    pw::g().gbFormSaved = pw::kTrue;
    resetMessages();

    const bool generated = pw::modGenerate::mnuGenerate_Click();
    for (const auto& m : messages().shown()) ADD_FAILURE() << m.text.toStdString();
    ASSERT_TRUE(generated) << "errors: " << pw::g().giGenerateErrorCount;
    const QByteArray first = readFile(dir1 + QStringLiteral("/MAIN.FRM"));
    ASSERT_GT(first.size(), 47);

    // Decompiled in a second folder with the font table and the picture.
    const QString dir2 = freshDir(QStringLiteral("gen2"));
    for (const char* f : {"MAIN.FRM", "GUIFONTS.TBL", "default.png"})
        ASSERT_TRUE(QFile::copy(dir1 + QLatin1Char('/') + QLatin1String(f), dir2 + QLatin1Char('/') + QLatin1String(f)));
    auto d = std::make_unique<platform::ScriptedFileDialogService>();
    d->queueAnswer(dir2 + QStringLiteral("/MAIN.FRM"));
    platform::setFileDialogService(std::move(d));
    resetMessages();
    pw::mnuAppDecompile_Click();
    platform::setFileDialogService(nullptr);
    ASSERT_EQ(messages().shown().size(), 1u);
    ASSERT_TRUE(messages().shown()[0].text.startsWith(QStringLiteral("Application file FORMDECK.APP successfully")))
        << messages().shown()[0].text.toStdString();

    // The rebuilt application generated again.
    QFile::remove(dir2 + QStringLiteral("/MAIN.FRM"));
    OpenApplication(dir2 + QStringLiteral("/FORMDECK.APP"));
    resetMessages();
    const bool again = pw::modGenerate::mnuGenerate_Click();
    for (const auto& m : messages().shown()) ADD_FAILURE() << m.text.toStdString();
    ASSERT_TRUE(again) << "errors: " << pw::g().giGenerateErrorCount;
    const QByteArray second = readFile(dir2 + QStringLiteral("/MAIN.FRM"));
    // Header and control records (lengths by type byte; the keypad is a
    // numeric one of 201 bytes) must be the same byte for byte.
    auto recordsEnd = [](const QByteArray& frm) {
        const std::map<int, int> len = {{0, 201}, {1, 94}, {2, 166}, {3, 51}, {4, 19}, {5, 19}, {6, 160},
                                        {7, 41}, {8, 57}, {9, 286}, {13, 83}, {14, 99}, {17, 52}, {18, 160},
                                        {19, 169}, {20, 28}};
        int pos = 35;
        const int count = uint8_t(frm[33]) | uint8_t(frm[34]) << 8;
        for (int i = 0; i < count; ++i) pos += len.at(uint8_t(frm[pos]));
        return pos;
    };
    const int end = recordsEnd(first);
    ASSERT_EQ(recordsEnd(second), end);
    for (int k = 0; k < end; ++k)
        if (first[k] != second[k])
            ADD_FAILURE() << "offset " << k << ": " << int(uint8_t(first[k])) << " became " << int(uint8_t(second[k]));
    // The callback block names the rebuilt callback functions
    // ("BTN_1_cbfunc" for "MAIN_BTN_1_OnClick"): the only part that differs.
    EXPECT_TRUE(first.contains("MAIN_BTN_1_OnClick"));
    EXPECT_TRUE(second.contains("BTN_1_cbfunc"));
    EXPECT_TRUE(second.endsWith(kTrailer));
}

} // namespace
} // namespace pwtest
