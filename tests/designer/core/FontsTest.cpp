// Installed fonts, face and style to file, the generation's fallback, the
// default font and the dialogs' font-list procedures.
#include "designer/core/DesignerTables.h"
#include "designer/shared/ErrorReport.h"
#include "designer/core/FontRegistry.h"
#include "designer/shared/cBitmap.h"
#include "designer/shared/cGdiPlus.h"
#include "designer/shared/cGraphics.h"
#include "designer/core/modSettings.h"
#include "designer/core/modStartup.h"
#include "designer/core/modFonts.h"
#include "support/TestEnvironment.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace pw;

namespace {

const QString kVeraFontsDir = QStringLiteral("/usr/share/fonts/truetype/ttf-bitstream-vera/");
const QString kVeraMono = QStringLiteral("Bitstream Vera Sans Mono");

struct LogLine {
    QString text;
    bool bold;
    int32_t color;
};

// The text of a progress-box line, without its date and time.
QString LineText(const QString& line) {
    static const QRegularExpression stamp(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d:\\d{3} "));
    QString t = line;
    return t.remove(stamp);
}

struct FontsTest : ::testing::Test {
    std::vector<LogLine> log;
    void SetUp() override {
        ResetDesignerState();
        FontRegistry::setCurrent(nullptr);
        pwtest::resetMessages();
        SetProgressSink([this](const QString& l, bool b, int32_t c) { log.push_back({LineText(l), b, c}); });
    }
    void TearDown() override {
        SetProgressSink(nullptr);
        FontRegistry::setCurrent(nullptr);
    }
};

// A copy of an installed font with its 'post' isFixedPitch flag set or
// cleared, or with a table renamed to 'DSIG'.
QString patchedCopy(const QString& dir, const QString& file, int fixedPitch, bool dsig) {
    QByteArray b = pwtest::readFile(kVeraFontsDir + file);
    const int n = (uchar(b[4]) << 8) | uchar(b[5]);
    for (int i = 0; i < n; ++i) {
        const int rec = 12 + 16 * i;
        if (b.mid(rec, 4) == "post" && fixedPitch >= 0) {
            const int off = (uchar(b[rec + 8]) << 24) | (uchar(b[rec + 9]) << 16) | (uchar(b[rec + 10]) << 8)
                            | uchar(b[rec + 11]);
            b[off + 12] = b[off + 13] = b[off + 14] = 0;
            b[off + 15] = char(fixedPitch);
        }
        if (b.mid(rec, 4) == "PCLT" && dsig) b.replace(rec, 4, "DSIG");
    }
    const QString path = dir + QLatin1Char('/') + file;
    pwtest::writeFile(path, b);
    return path;
}

} // namespace

// Face and style to file for the installed Vera and DejaVu families,
// including the " Oblique" second names and the case-free value names.
TEST_F(FontsTest, FaceAndStyleToFile) {
    GetInstalledFonts(g().gdicInstalledFonts, g().gdicFixedPitchFonts);
    struct Case { const char* face; uint8_t style; bool found; const char* file; };
    const Case cases[] = {
        {"Bitstream Vera Sans Mono", 0, true, "VeraMono.ttf"},
        {"Bitstream Vera Sans Mono", 2, true, "VeraMoBd.ttf"},
        {"Bitstream Vera Sans Mono", 1, true, "VeraMoIt.ttf"},     // " Oblique"
        {"Bitstream Vera Sans Mono", 3, true, "VeraMoBI.ttf"},     // " Bold Oblique"
        {"Bitstream Vera Sans Mono", 4, true, "VeraMono.ttf"},     // underline plays no part
        {"Bitstream Vera Sans Mono", 6, true, "VeraMoBd.ttf"},
        {"DejaVu Sans Mono", 0, true, "DejaVuSansMono.ttf"},
        {"DejaVu Sans Mono", 2, true, "DejaVuSansMono-Bold.ttf"},
        {"DejaVu Sans Mono", 1, true, "DejaVuSansMono-Oblique.ttf"},
        {"DejaVu Sans Mono", 3, true, "DejaVuSansMono-BoldOblique.ttf"},
        {"DejaVu Serif", 3, true, "DejaVuSerif-BoldItalic.ttf"},    // " Bold Italic"
        {"dejavu sans mono", 0, true, "DejaVuSansMono.ttf"},        // value names ignore case
        {"Bitstream Vera Serif", 2, true, "VeraSeBd.ttf"},
        {"Bitstream Vera Serif", 1, false, "unchanged"},            // no italic installed
        {"No Such Face", 0, false, "unchanged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(QLatin1String(c.face)).arg(c.style).toStdString());
        QString file = QStringLiteral("unchanged");
        EXPECT_EQ(GetFontFileName(QLatin1String(c.face), file, c.style), c.found);
        EXPECT_EQ(file, QLatin1String(c.file));
    }
    EXPECT_EQ(GetFontFilePath(QStringLiteral("VeraMono.ttf")), kVeraFontsDir + QStringLiteral("VeraMono.ttf"));
    EXPECT_EQ(GetFontFilePath(QStringLiteral("nothing.ttf")), QString());
    EXPECT_TRUE(pwtest::messages().shown().empty());
    EXPECT_TRUE(log.empty());
}

// The regular style's second name is the face's item in the installed-font
// dictionary; a face that is not a key is looked up, never added.
TEST_F(FontsTest, RegularStyleUsesTheDictionaryItem) {
    g().gdicInstalledFonts.Add(QStringLiteral("Alias Face"), QStringLiteral("DejaVu Sans Mono"));
    QString file;
    EXPECT_TRUE(GetFontFileName(QStringLiteral("Alias Face"), file, 0));
    EXPECT_EQ(file, QStringLiteral("DejaVuSansMono.ttf"));
    EXPECT_FALSE(GetFontFileName(QStringLiteral("Other Face"), file, 0));
    EXPECT_EQ(g().gdicInstalledFonts.Count(), 1);
    QString bare;
    EXPECT_FALSE(GetFontFileFromRegistry(QString(), bare));  // " (TrueType)" alone matches nothing
    EXPECT_TRUE(GetFontFileFromRegistry(QStringLiteral("Bitstream Vera Sans Mono Bold"), bare));
    EXPECT_EQ(bare, QStringLiteral("VeraMoBd.ttf"));
}

// The installed fonts: every usable face once, in order; fixed-pitch faces
// apart; each item the full name of the face's first font.
TEST_F(FontsTest, InstalledFontsFromTheSystem) {
    Dictionary all, fixed;
    GetInstalledFonts(all, fixed);
    EXPECT_EQ(all.Value(kVeraMono).toString(), kVeraMono);
    EXPECT_EQ(all.Value(QStringLiteral("DejaVu Sans")).toString(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(all.Value(QStringLiteral("Bitstream Vera Serif")).toString(), QStringLiteral("Bitstream Vera Serif"));
    EXPECT_EQ(fixed.Value(kVeraMono).toString(), kVeraMono);
    EXPECT_EQ(fixed.Value(QStringLiteral("DejaVu Sans Mono")).toString(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_FALSE(fixed.Exists(QStringLiteral("DejaVu Sans")));
    EXPECT_FALSE(fixed.Exists(QStringLiteral("Bitstream Vera Sans")));
    for (const QString& k : fixed.Keys()) EXPECT_TRUE(all.Exists(k)) << k.toStdString();
    const QStringList keys = all.Keys();
    for (int i = 1; i < keys.size(); ++i)
        EXPECT_LE(QString::compare(keys[i - 1], keys[i], Qt::CaseInsensitive), 0);
}

// Enumeration rules on chosen files: a signed first font hides its family;
// the family's first font decides; pitch is per font.
TEST_F(FontsTest, EnumerationRulesOnChosenFiles) {
    struct Case {
        const char* what;
        std::vector<std::tuple<const char*, int, bool>> files;  // file, fixed pitch (-1 as is), DSIG
        const char* allItem;    // "" = face absent
        const char* fixedItem;  // "" = face absent
    };
    const Case cases[] = {
        {"signed regular hides the family",
         {{"VeraMono.ttf", -1, true}, {"VeraMoBd.ttf", -1, false}}, "", ""},
        {"signed bold is only left out itself",
         {{"VeraMono.ttf", -1, false}, {"VeraMoBd.ttf", -1, true}},
         "Bitstream Vera Sans Mono", "Bitstream Vera Sans Mono"},
        {"bold alone: its own full name",
         {{"VeraMoBd.ttf", -1, false}}, "Bitstream Vera Sans Mono Bold", "Bitstream Vera Sans Mono Bold"},
        {"fixed regular, variable bold",
         {{"VeraMono.ttf", 1, false}, {"VeraMoBd.ttf", 0, false}},
         "Bitstream Vera Sans Mono", "Bitstream Vera Sans Mono"},
        {"variable regular, fixed bold",
         {{"VeraMono.ttf", 0, false}, {"VeraMoBd.ttf", 1, false}},
         "Bitstream Vera Sans Mono", "Bitstream Vera Sans Mono Bold"},
        {"no fixed font", {{"VeraMono.ttf", 0, false}, {"VeraMoIt.ttf", 0, false}}, "Bitstream Vera Sans Mono", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString dir = pwtest::freshDir(QStringLiteral("enum"));
        QStringList paths;
        for (const auto& [file, pitch, dsig] : c.files)
            paths << patchedCopy(dir, QLatin1String(file), pitch, dsig);
        FontRegistry::setCurrent(FontRegistry::fromFiles(paths));
        Dictionary all, fixed;
        GetInstalledFonts(all, fixed);
        EXPECT_EQ(all.Exists(kVeraMono), *c.allItem != 0);
        EXPECT_EQ(all.Value(kVeraMono).toString(), QLatin1String(c.allItem));
        EXPECT_EQ(fixed.Exists(kVeraMono), *c.fixedItem != 0);
        EXPECT_EQ(fixed.Value(kVeraMono).toString(), QLatin1String(c.fixedItem));
        EXPECT_LE(all.Count(), 1);
    }
}

// During generation a missing face is counted, reported once in the log and
// a box, and the default font's file is given.
TEST_F(FontsTest, GenerationFallsBackToTheDefaultFont) {
    GetInstalledFonts(g().gdicInstalledFonts, g().gdicFixedPitchFonts);
    g().glProcessingMode = 3;
    g().giCurrFormIndex = 1;
    g().gApp.Forms[1].FormName = QStringLiteral("C:\\apps\\demo\\Main.SCR");
    QString file = QStringLiteral("before");
    EXPECT_FALSE(GetFontFileName(QStringLiteral("Missing Face"), file, 2));
    EXPECT_EQ(file, QStringLiteral("VeraMono.ttf"));
    EXPECT_EQ(g().giGenerateErrorCount, 1);
    const QString msg = QStringLiteral(
        "ERROR: The referenced font [Missing Face] in form [Main.SCR] is missing from the system!\r\n"
        "Using default font Bitstream Vera Sans Mono (VeraMono.ttf) instead...");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].text, msg);
    EXPECT_TRUE(log[0].bold);
    EXPECT_EQ(log[0].color, 255);
    ASSERT_EQ(pwtest::messages().shown().size(), 1u);
    EXPECT_EQ(pwtest::messages().shown()[0].text, msg);
    EXPECT_EQ(pwtest::messages().shown()[0].flags, int(platform::vbExclamation));
    EXPECT_EQ(pwtest::messages().shown()[0].title, kProgramTitle);
}

// A default font without a file is looked up once: one count, one report.
TEST_F(FontsTest, MissingDefaultFontIsReportedOnce) {
    g().glProcessingMode = 3;
    g().settings.SetDefFontName(QStringLiteral("Gone Font"));
    g().giCurrFormIndex = 2;
    g().gApp.Forms[2].FormName = QStringLiteral("/home/dev/app/Second.SCR");
    QString file = QStringLiteral("before");
    EXPECT_FALSE(GetFontFileName(QStringLiteral("Gone Font"), file, 0));
    EXPECT_EQ(file, QString());
    EXPECT_EQ(g().giGenerateErrorCount, 1);
    ASSERT_EQ(pwtest::messages().shown().size(), 1u);
    EXPECT_EQ(pwtest::messages().shown()[0].text,
              QStringLiteral("ERROR: The referenced font [Gone Font] in form [Second.SCR] is missing from the "
                             "system!\r\nUsing default font Gone Font () instead..."));
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(FontsTest, DefaultFontLogLine) {
    const std::pair<int32_t, const char*> cases[] = {
        {0, "[NONE]"}, {1, "FONT_ITALICS"}, {2, "FONT_BOLD"}, {3, "FONT_BOLD, FONT_ITALICS"}};
    for (const auto& [attribs, text] : cases) {
        log.clear();
        g().settings.SetDefFontAttribs(attribs);
        SetDefaultFont();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].text,
                  QStringLiteral("Default font set to: Bitstream Vera Sans Mono, point size: 10, attribs: ")
                      + QLatin1String(text));
        EXPECT_TRUE(log[0].bold);
        EXPECT_EQ(log[0].color, 0);
    }
}

TEST_F(FontsTest, StartupChoiceOfTheDefaultFont) {
    g().settings.SetDefFontName(QString());
    g().settings.SetDefFontSize(0);
    g().gdicInstalledFonts.Add(QStringLiteral("Alpha"), QStringLiteral("Alpha"));
    g().gdicInstalledFonts.Add(kVeraMono, kVeraMono);
    ChooseStartupDefaultFont();
    EXPECT_EQ(g().settings.gstrDefFontName(), kVeraMono);
    EXPECT_EQ(g().settings.giDefFontSize(), 10);

    g().settings.SetDefFontName(QString());
    g().gdicInstalledFonts.Remove(kVeraMono);
    ChooseStartupDefaultFont();
    EXPECT_EQ(g().settings.gstrDefFontName(), QStringLiteral("Alpha"));

    // A face whose name the sources cannot hold is passed over.
    g().settings.SetDefFontName(QString());
    g().gdicInstalledFonts.Remove(QStringLiteral("Alpha"));
    g().gdicInstalledFonts.Add(QStringLiteral("\u03A9mega Sans"), QStringLiteral("\u03A9mega Sans"));
    g().gdicInstalledFonts.Add(QStringLiteral("Beta"), QStringLiteral("Beta"));
    ChooseStartupDefaultFont();
    EXPECT_EQ(g().settings.gstrDefFontName(), QStringLiteral("Beta"));

    // A saved name is kept even when that face is not installed.
    g().settings.SetDefFontName(QStringLiteral("Not Installed"));
    g().settings.SetDefFontSize(12);
    ChooseStartupDefaultFont();
    EXPECT_EQ(g().settings.gstrDefFontName(), QStringLiteral("Not Installed"));
    EXPECT_EQ(g().settings.giDefFontSize(), 12);
}

// The style boxes follow the files registered for the chosen face.
TEST_F(FontsTest, StyleCheckBoxes) {
    ComboBoxModel cbo;
    CheckBoxModel bold{1, false}, italic{1, true};
    cbo.SetText(QStringLiteral("Bitstream Vera Serif"));  // regular and bold only
    SetFontStyleCheckBoxes(cbo, bold, italic);
    EXPECT_TRUE(bold.enabled);
    EXPECT_EQ(bold.value, 1);
    EXPECT_FALSE(italic.enabled);
    EXPECT_EQ(italic.value, 0);

    cbo.SetText(QStringLiteral("No Such Face"));
    SetFontStyleCheckBoxes(cbo, bold, italic);
    EXPECT_FALSE(bold.enabled);
    EXPECT_EQ(bold.value, 0);

    cbo.SetText(kVeraMono);
    bold.value = 1;
    italic.value = 1;
    SetFontStyleCheckBoxes(cbo, bold, italic);
    EXPECT_TRUE(bold.enabled && italic.enabled);
    EXPECT_EQ(bold.value, 1);
    EXPECT_EQ(italic.value, 1);
    EXPECT_TRUE(pwtest::messages().shown().empty());
}

TEST_F(FontsTest, FillAndValidateFontName) {
    Dictionary dic;
    for (const char* f : {"Bitstream Vera Sans Mono", "DejaVu Sans Mono", "DejaVu Sans"})
        dic.Add(QLatin1String(f), QLatin1String(f));
    FillFontNameCombo(nullptr, dic);  // no combo box: nothing happens
    ComboBoxModel cbo;
    cbo.AddItem(QStringLiteral("stale"));
    FillFontNameCombo(&cbo, dic);
    EXPECT_EQ(cbo.items, dic.Keys());

    // A name contained in a longer face listed before it selects that face.
    ValidateFontName(QStringLiteral("DejaVu Sans"), cbo, QStringLiteral("MainLabel1"));
    EXPECT_EQ(cbo.listIndex, 1);
    EXPECT_EQ(cbo.text, QStringLiteral("DejaVu Sans Mono"));
    EXPECT_TRUE(log.empty());

    g().giCurrFormIndex = 1;
    g().gApp.Forms[1].FormName = QStringLiteral("C:\\apps\\demo\\Main.SCR");
    const QString name = QStringLiteral("Comic");
    ValidateFontName(name, cbo, QStringLiteral("MainLabel1"));
    EXPECT_EQ(cbo.text, kVeraMono);
    EXPECT_EQ(cbo.listIndex, 0);
    EXPECT_EQ(name, QStringLiteral("Comic"));
    ValidateFontName(name, cbo, QString());
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].text, QStringLiteral("*** ERROR: Form [Main], control [MainLabel1] - invalid fontname [Comic], "
                                          "fontname set to default: Bitstream Vera Sans Mono"));
    EXPECT_EQ(log[1].text, QStringLiteral("*** ERROR: Form [Main],  - invalid fontname [Comic], "
                                          "fontname set to default: Bitstream Vera Sans Mono"));
    EXPECT_TRUE(log[0].bold);
    EXPECT_EQ(log[0].color, 255);
}

// The default-font dialog's edit: made from the globals as far as the face
// has the styles; a face chosen clears the styles it lacks; OK writes the
// globals and logs.
TEST_F(FontsTest, DefaultFontEdit) {
    GetInstalledFonts(g().gdicInstalledFonts, g().gdicFixedPitchFonts);
    g().settings.SetDefFontName(QStringLiteral("Bitstream Vera Serif"));
    g().settings.SetDefFontSize(12);
    g().settings.SetDefFontAttribs(3);

    SetDefaultFontEdit e = MakeSetDefaultFontEdit();
    EXPECT_EQ(e.strFontName, QStringLiteral("Bitstream Vera Serif"));
    EXPECT_EQ(e.strFontSize, QStringLiteral("12"));
    EXPECT_TRUE(e.bBold);
    EXPECT_FALSE(e.bItalic); // Vera Serif has no italic
    EXPECT_FALSE(FontFaceStyles(QStringLiteral("Bitstream Vera Serif")).italic);
    EXPECT_TRUE(FontFaceStyles(kVeraMono).italic);
    EXPECT_EQ(DefaultFontSizes().size(), 16);
    EXPECT_TRUE(log.empty());

    ChooseDefaultFontFace(e, kVeraMono);
    EXPECT_TRUE(e.bBold);
    e.bBold = false;
    e.bItalic = true;
    e.strFontSize = QStringLiteral("14");
    ASSERT_TRUE(ValidateSetDefaultFont(e).Accepted());
    ApplySetDefaultFont(e);
    EXPECT_EQ(g().settings.gstrDefFontName(), kVeraMono);
    EXPECT_EQ(g().settings.giDefFontSize(), 14);
    EXPECT_EQ(g().settings.glDefFontAttribs(), 1);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].text, QStringLiteral("Default font set to: Bitstream Vera Sans Mono, point size: 14, attribs: "
                                          "FONT_ITALICS"));
}

// A default font that is not in the list opens the dialog on its first face.
TEST_F(FontsTest, DefaultFontEditWithAnUnknownFace) {
    g().gdicInstalledFonts.Add(QStringLiteral("First"), QStringLiteral("First"));
    g().gdicInstalledFonts.Add(QStringLiteral("Second"), QStringLiteral("Second"));
    g().settings.SetDefFontName(QStringLiteral("Elsewhere"));
    EXPECT_EQ(MakeSetDefaultFontEdit().strFontName, QStringLiteral("First"));
}

// The main window's start-up lists the fonts, logs the default font and
// opens the image session; the unload releases them again.
TEST_F(FontsTest, StartupAndUnload) {
    LoadDesignerCore(DefaultMainWindowInfo());
    EXPECT_TRUE(g().gdicInstalledFonts.Exists(kVeraMono));
    EXPECT_TRUE(g().gdicFixedPitchFonts.Exists(kVeraMono));
    bool logged = false;
    for (const LogLine& l : log) logged |= l.text.startsWith(QStringLiteral("Default font set to: "));
    EXPECT_TRUE(logged);
    ASSERT_TRUE(g().gobjGdiPlus && g().gobjBitmap && g().gobjGraphics);
    EXPECT_EQ(g().gobjBitmap->gdip, g().gobjGdiPlus.get());
    EXPECT_EQ(g().gobjGraphics->gdip, g().gobjGdiPlus.get());
    UnloadDesignerCore(DefaultMainWindowInfo());
    EXPECT_FALSE(g().gobjGdiPlus || g().gobjBitmap || g().gobjGraphics);
    EXPECT_EQ(g().gdicInstalledFonts.Count(), 0);
}
