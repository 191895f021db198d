// Generation on hostile and careless inputs: links in the application folder,
// entries the packages could not hold, sources that are not forms, names that
// cannot go into C code, colliding forms, interrupted and concurrent runs.
// Each fixture is built in the test's own copy of GOLD.
#include "GenerationTestSupport.h"

#include "designer/core/modConsole.h"
#include "designer/files/BatchRun.h"
#include "designer/files/modPackages.h"
#include "support/EetFiles.h"

#include <QBuffer>
#include <QImage>
#include <QLockFile>
#include <QRegularExpression>
#include <thread>

using namespace pw;
using namespace pwtest;
using namespace pwgentest;

namespace {

const QByteArray kEmptyHead = "TermType=JQ440\r\nBackgroundType=1\r\nBackgroundValue=0\r\nNumControls=0\r\n";

class GenerationSafety : public GenerationGolden {
protected:
    void SetUp() override {
        GenerationGolden::SetUp();
        outside = freshDir(QStringLiteral("outside"));
    }
    void TearDown() override {
        qunsetenv("PW_TOOLS_ROOT");
        GenerationGolden::TearDown();
    }
    QString log() const { return QString::fromLatin1(readFile(dir + "/GOLD_GEN.LOG")); }
    // EMPTY.SCR with a picture background (which generation lists and packs
    // but does not copy).
    void setBackground(const QString& name) {
        writeFile(dir + "/EMPTY.SCR", "TermType=JQ440\r\nBackgroundType=2\r\nBackgroundValue=" + name.toUtf8() +
                                          "\r\nNumControls=0\r\n");
    }
    // Fake tar and gzip that run the real ones unless their arguments hold
    // `failOn`, in which case `tool` fails.
    void failingTool(const char* tool, const char* failOn) {
        const QString tools = freshDir(QStringLiteral("tools"));
        for (const char* t : {"tar", "gzip"}) {
            const QString p = tools + QLatin1Char('/') + QLatin1String(t);
            QByteArray script = "#!/bin/sh\n";
            if (QByteArray(t) == tool)
                script += QByteArray("case \"$*\" in *") + failOn + "*) exit 1;; esac\n";
            script += QByteArray("exec /usr/bin/") + t + " \"$@\"\n";
            writeFile(p, script);
            QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        qputenv("PW_TOOLS_ROOT", tools.toLocal8Bit());
    }
    QString outside;
};

bool isLink(const QString& p) { return QFileInfo(p).isSymLink(); }

// ---- the designer mends -------------------------------------------------

TEST_F(GenerationSafety, LogHasEveryStepLineOnce) {
    ASSERT_TRUE(Generate());
    const QString l = log();
    EXPECT_EQ(l.count(" Generate - created FileSystemObject\r\n"), 1);
    EXPECT_LT(l.indexOf("created FileSystemObject"), l.indexOf("Generate - opened files"));
    // One per form, after its Form# line and before its reset.
    EXPECT_EQ(l.count(" Generate - opened form file for writing\r\n"), 2);
    const int form2 = int(l.indexOf("Generate - Form# 2"));
    const int opened2 = int(l.indexOf("opened form file for writing", form2));
    EXPECT_GT(opened2, form2);
    EXPECT_LT(opened2, int(l.indexOf("Generate - reset form info", form2)));
}

TEST_F(GenerationSafety, TheApplicationFolderIsTheOneNamedNotTheOpenApplicationsOrTheCurrentOne) {
    QString app = dir + QStringLiteral("/GOLD.APP");
    g().gApp.strAppFile = app;
    ASSERT_TRUE(ReadApplicationFile(app));
    // Another application is open meanwhile, and the current folder is elsewhere.
    g().gApp.strAppFile = outside + QStringLiteral("/ELSE.APP");
    const QString cwd = QDir::currentPath();
    EXPECT_TRUE(GenerateApplication(app, GenerateOptionsFromSettings()).ok()) << log().toStdString();
    EXPECT_EQ(QDir::currentPath(), cwd);
    ExpectGoldenOutputs();
    EXPECT_TRUE(QDir(outside).entryList(QDir::Files).isEmpty());
}

TEST_F(GenerationSafety, SoundsTellHowTheRunEnded) {
    g().gbBatchMode = kFalse;
    ASSERT_TRUE(Generate());
    ASSERT_EQ(messages().sounds().size(), 1u);
    EXPECT_EQ(messages().sounds()[0], platform::Sound::Information);
    messages().clear();
    g().settings.SetGenerateZipFile(false);  // a good run without packages
    ASSERT_TRUE(Generate());
    ASSERT_EQ(messages().sounds().size(), 1u);
    EXPECT_EQ(messages().sounds()[0], platform::Sound::Error);
}

TEST_F(GenerationSafety, AFailedJq6xxPackageKeepsTheJq4xxPackage) {
    failingTool("tar", "--exclude");  // the Jq6xx package's tar
    EXPECT_FALSE(Generate());
    EXPECT_TRUE(QFile::exists(dir + "/GOLD_files.tgz"));
    EXPECT_EQ(tarList(dir + "/GOLD_files.tgz", dir).size(), 5);
    EXPECT_FALSE(QFile::exists(dir + "/dl-JQ6XX_GOLD_files.tgz"));
    const QString l = log();
    EXPECT_TRUE(l.contains("Files are tar/gzip'd in [")) << l.toStdString();
    EXPECT_TRUE(l.contains("the Jq6xx package [dl-JQ6XX_GOLD_files.tgz] was not made"));
    EXPECT_FALSE(l.contains("the Jq4xx package"));
    // Only the Jq6xx intermediates are gone.
    for (const char* left : {"CONTROL", "NEW_GOLD.DWN", "JQ6XX_GOLD_files.tar", "JQ6XX_GOLD_files.tgz"})
        EXPECT_FALSE(QFileInfo::exists(dir + "/" + left)) << left;
}

TEST_F(GenerationSafety, ACompiledFormThatCannotBeWrittenEndsTheRun) {
    // The forms are written while the next ones compile: a failure still
    // ends the run through its error report, and no package is made.
    QDir().mkpath(dir + "/EMPTY.FRM/in-the-way");
    messages().queueAnswer(platform::vbYes);
    CaptionRecorder captions;
    EXPECT_FALSE(Generate());
    // The progress caption over the canvas was shown and is gone again.
    ASSERT_FALSE(captions.shown.isEmpty());
    EXPECT_TRUE(captions.shown.first().endsWith(QStringLiteral("GENERATING FORM 1/2 . . .")));
    EXPECT_EQ(captions.shown.last(), QStringLiteral("hidden"));
    EXPECT_FALSE(g().win.lblGenerateVisible());
    bool reported = false;
    for (const auto& m : messages().shown())
        reported = reported || (m.text.contains("cannot write") && m.text.contains("EMPTY.FRM"));
    EXPECT_TRUE(reported);
    EXPECT_TRUE(log().contains("Generate - deleted FileSystemObject"));
    EXPECT_FALSE(QFile::exists(dir + "/GOLD_files.tgz"));
    EXPECT_TRUE(QDir(dir).entryList({QStringLiteral("*.tar*")}).isEmpty());
}

// A caption holding a NUL (a source written before the dialogs refused it,
// or by hand) would show cut at the NUL on the terminal: the compiled-record
// writer refuses it, the run ends through its one error report naming the
// control's handler and the character, and the form's compiled file is not
// written (no package either).
TEST_F(GenerationSafety, ACaptionHoldingANulIsNotCompiled) {
    QByteArray src = readFile(dir + "/MAIN.SCR");
    ASSERT_TRUE(src.contains("\x1cHello\x1c"));
    src.replace("\x1cHello\x1c", QByteArray("\x1cPI\0N\x1c", 6));
    writeFile(dir + "/MAIN.SCR", src);
    messages().queueAnswer(platform::vbYes);
    EXPECT_FALSE(Generate());
    const auto& shown = messages().shown();
    ASSERT_EQ(shown.size(), 1u);
    const QString& report = shown[0].text;
    EXPECT_TRUE(report.contains(QStringLiteral(
        "cannot write Caption into a compiled record (The text \"PI<NUL>N\" holds <NUL> (U+0000), which the "
        "designer's files cannot hold: it would end the text in the compiled form.)")))
        << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("CLabel.iBrevoControl_BuildFRMRecord"))) << report.toStdString();
    EXPECT_FALSE(QFile::exists(dir + "/MAIN.FRM"));
    EXPECT_FALSE(QFile::exists(dir + "/GOLD_files.tgz"));
}

// ---- links ---------------------------------------------------------------

TEST_F(GenerationSafety, CopiesReplaceALinkInsteadOfWritingThroughIt) {
    // The font copy's destination is a link to a file elsewhere.
    writeFile(outside + "/victim", "keep me");
    QFile::setPermissions(outside + "/victim", QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(QFile::link(outside + "/victim", dir + "/VeraMono.ttf"));
    ASSERT_TRUE(Generate());
    EXPECT_FALSE(isLink(dir + "/VeraMono.ttf"));
    EXPECT_GT(QFileInfo(dir + "/VeraMono.ttf").size(), 1000);
    EXPECT_EQ(readFile(outside + "/victim"), QByteArray("keep me"));
    EXPECT_EQ(QFileInfo(outside + "/victim").permissions() & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner),
              QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(GenerationSafety, ControlFolderLinkIsNeverFollowed) {
    const QString target = freshDir(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QFile::link(target, dir + "/CONTROL"));
    ASSERT_TRUE(Generate());
    EXPECT_TRUE(QDir(target).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir + "/CONTROL") || isLink(dir + "/CONTROL"));
    const QString unpack = freshDir(QStringLiteral("unpack"));
    auto r = platform::runProcess(QStringLiteral("/usr/bin/tar"), {QStringLiteral("-xzf"), dir + "/dl-JQ6XX_GOLD_files.tgz"},
                                  30000, unpack);
    ASSERT_TRUE(r.finished && r.exitCode == 0);
    auto v = platform::runProcess(QStringLiteral("/usr/bin/tar"),
                                  {QStringLiteral("-tvzf"), unpack + "/JQ6XX_GOLD_files.tgz"}, 30000, unpack);
    const QString listing = QString::fromUtf8(v.standardOutput);
    EXPECT_TRUE(listing.contains(QRegularExpression(QStringLiteral("^d\\S+ .* CONTROL/$"),
                                                    QRegularExpression::MultilineOption)))
        << listing.toStdString();
    EXPECT_FALSE(listing.contains(QStringLiteral("\nl"))) << listing.toStdString();
}

TEST_F(GenerationSafety, LinkedMediaIsPackedAsTheFileItPointsTo) {
    writeFile(outside + "/real.png", "picture bytes");
    ASSERT_TRUE(QFile::link(outside + "/real.png", dir + "/back.png"));
    setBackground(QStringLiteral("back.png"));
    ASSERT_TRUE(Generate());
    auto v = platform::runProcess(QStringLiteral("/usr/bin/tar"), {QStringLiteral("-tvzf"), dir + "/GOLD_files.tgz"},
                                  30000, dir);
    const QString listing = QString::fromUtf8(v.standardOutput);
    EXPECT_TRUE(listing.contains(QRegularExpression(QStringLiteral("^-\\S+ .* back.png$"),
                                                    QRegularExpression::MultilineOption)))
        << listing.toStdString();
    EXPECT_EQ(tarMember(dir + "/GOLD_files.tgz", QStringLiteral("back.png"), dir), QByteArray("picture bytes"));
}

// ---- package entries -------------------------------------------------------

TEST_F(GenerationSafety, EveryListedEntryMustReachThePackage) {
    struct Case { const char* background; const char* onDisk; const char* why; };
    const Case cases[] = {
        {"missing.png", nullptr, "is not in the application folder"},
        {"Back.png", "back.png", "other letter case"},
        {"-rf.png", "-rf.png", "is not a plain file name"},
        {"dangling.png", "->nowhere", "is a link to nothing"},
        {"../outside.png", nullptr, "is not in the application folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.background);
        SetUp();
        if (c.onDisk && QByteArray(c.onDisk) == "->nowhere")
            ASSERT_TRUE(QFile::link(outside + "/gone.png", dir + "/" + c.background));
        else if (c.onDisk)
            writeFile(dir + "/" + c.onDisk, "png");
        writeFile(QFileInfo(dir).absolutePath() + "/outside.png", "png");
        setBackground(QString::fromLatin1(c.background));
        EXPECT_FALSE(Generate());
        EXPECT_GT(g().giGenerateErrorCount, 0);
        const QString l = log();
        const QString entry = QFileInfo(QString::fromLatin1(c.background)).fileName();
        EXPECT_EQ(l.count(QStringLiteral("ERROR: package entry [") + entry + "]"), 1) << l.toStdString();
        EXPECT_TRUE(l.contains(QLatin1String(c.why))) << l.toStdString();
        EXPECT_FALSE(l.contains("skipped package entry"));
        EXPECT_FALSE(QFile::exists(dir + "/GOLD_files.tgz"));
    }
}

TEST_F(GenerationSafety, KeypadPressedPictureIsCopiedBesideTheNormalOne) {
    // The numeric keypad names both pictures in the download list.
    writeFile(dir + "/EMPTY.SCR",
              "TermType=JQ440\r\nBackgroundType=1\r\nBackgroundValue=0\r\nNumControls=1\r\n"
              "2\x1cKBD_1\x1c" "8\x1c" "150\x1c" "40\x1c" "148\x1c" "132\x1c\x1c" "Bitstream Vera Sans Mono\x1c"
              "10\x1c" "False\x1c" "False\x1c" "False\x1c" "16448\x1c" "0\x1c" "2\x1c" "KBD_1_OnKeyEntry\x1c" "0\x1c"
              "1\x1c" "__________\x1c" "NNNNNNNNNN\x1c" "True\x1c" "True\x1c" "150\x1c" "18\x1c" "148\x1c" "20\x1c" "0\r\n");
    ASSERT_TRUE(Generate()) << log().toStdString();
    for (const char* f : {"keypad_numeric_normal.png", "keypad_numeric_pressed.png"}) {
        EXPECT_TRUE(QFileInfo(dir + "/" + f).isFile()) << f;
        EXPECT_TRUE(tarList(dir + "/GOLD_files.tgz", dir).contains(QLatin1String(f))) << f;
    }
}

// ---- form sources ----------------------------------------------------------

TEST_F(GenerationSafety, ASourceThatIsNotAFormIsAnErrorAndKeepsTheOldFrm) {
    struct Case { const char* name; QByteArray source; const char* where; };
    const Case cases[] = {
        {"unknown terminal", "TermType=JQ999\r\nBackgroundType=1\r\nBackgroundValue=0\r\nNumControls=0\r\n", "line 1"},
        {"random bytes", QByteArray("\x8f\x01\xff\xfe garbage\x00\x13 bytes", 20), "line 1"},
        {"lone CR line ends", "TermType=JQ620\rBackgroundType=1\rBackgroundValue=0\rNumControls=0\r", "line 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        writeFile(dir + "/MAIN.SCR", c.source);
        writeFile(dir + "/MAIN.FRM", "old compiled form");
        EXPECT_FALSE(Generate());
        EXPECT_EQ(g().giGenerateErrorCount, 1);
        EXPECT_EQ(readFile(dir + "/MAIN.FRM"), QByteArray("old compiled form"));
        const QString l = log();
        EXPECT_TRUE(l.contains(QStringLiteral("ERROR: form source [") + dir + "/MAIN.SCR] cannot be read as a form"))
            << l.toStdString();
        EXPECT_TRUE(l.contains(QLatin1String(c.where))) << l.toStdString();
        // The other form is compiled as before.
        EXPECT_EQ(readFile(dir + "/EMPTY.FRM").size(), 47);
    }
}

TEST_F(GenerationSafety, FormsCompilingToOneNameAreAnError) {
    QDir().mkpath(dir + "/sub");
    writeFile(dir + "/sub/MAIN.SCR", kEmptyHead);
    QByteArray app = readFile(dir + "/GOLD.APP");
    app.replace("NumForms=2", "NumForms=3");
    app.replace("Form2=MAIN.SCR;0;JQ620\r\n", "Form2=MAIN.SCR;0;JQ620\r\nForm3=sub\\MAIN.SCR;0;JQ440\r\n");
    writeFile(dir + "/GOLD.APP", app);
    EXPECT_FALSE(Generate());
    EXPECT_EQ(g().giGenerateErrorCount, 1);
    EXPECT_TRUE(log().contains(QStringLiteral("] both compile to [MAIN.FRM]"))) << log().toStdString();
    // The first form's compiled bytes stand.
    for (const pwgold::ExpectedFile& f : pwgold::kExpectedFiles) {
        if (QLatin1String(f.name) == QLatin1String("MAIN.FRM")) {
            EXPECT_EQ(readFile(dir + "/MAIN.FRM"), f.bytes());
        }
    }
}

TEST_F(GenerationSafety, WhatGoesIntoCCodeIsChecked) {
    struct Case { const char* rule; QByteArray from, to; };
    const Case cases[] = {
        {"the control name is not a C identifier", "MAIN_LBL_1", "MAIN LBL;1"},
        {"the control name is not a C identifier", "MAIN_LBL_1", "1MAIN_LBL"},
        {"the control name is not a C identifier", "MAIN_LBL_1", "MAIN_LBL_\xe9"},  // ASCII letters only
        {"the control name is not a C identifier", "MAIN_LBL_1", "MAIN_LBL-1"},
        {"callback [MAIN_BTN_1_On$Click] is not a C identifier", "MAIN_BTN_1_OnClick", "MAIN_BTN_1_On$Click"},
        {"the control name is used twice in the form", "MAIN_BTN_1\x1c", "MAIN_LBL_1\x1c"},
        {"ControlID 0 is not from 1 to 100", "\r\n1\x1cMAIN_LBL_1", "\r\n0\x1cMAIN_LBL_1"},
        {"ControlID 101 is not from 1 to 100", "\r\n1\x1cMAIN_LBL_1", "\r\n101\x1cMAIN_LBL_1"},
        {"ControlID 2 is used twice in the form", "\r\n1\x1cMAIN_LBL_1", "\r\n2\x1cMAIN_LBL_1"},
        {"callback [MAIN_BTN_1_OnClick();x] is not a C identifier", "MAIN_BTN_1_OnClick", "MAIN_BTN_1_OnClick();x"},
    };
    const QByteArray original = readFile(dir + "/MAIN.SCR");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        SetUp();
        QByteArray src = original;
        ASSERT_TRUE(src.contains(c.from));
        src.replace(src.indexOf(c.from), c.from.size(), c.to);
        writeFile(dir + "/MAIN.SCR", src);
        EXPECT_FALSE(Generate());
        EXPECT_GE(g().giGenerateErrorCount, 1);
        EXPECT_TRUE(log().contains(QStringLiteral("ERROR: form [MAIN] control [")) && log().contains(QLatin1String(c.rule)))
            << log().toStdString();
        EXPECT_FALSE(QFile::exists(dir + "/GOLD_files.tgz"));
    }
}

TEST_F(GenerationSafety, AMediaNameLongerThanItsFieldIsAnError) {
    const QString longName = QString(34, QLatin1Char('p')) + QStringLiteral(".png");
    writeFile(dir + "/" + longName, "png");
    QByteArray src = readFile(dir + "/MAIN.SCR");
    // An image control with the long picture name.
    src.replace("NumControls=4", "NumControls=5");
    src += "10\x1cMAIN_IMG_1\x1c" "3\x1c" "300\x1c" "10\x1c" "50\x1c" "50\x1c\x1c" "0\x1c" "0\x1c" "False\x1c" +
           longName.toLatin1() + "\x1cTrue\r\n";
    writeFile(dir + "/MAIN.SCR", src);
    EXPECT_FALSE(Generate());
    EXPECT_TRUE(log().contains(QStringLiteral("media file name [") + longName + "] is longer than")) << log().toStdString();
}

// Texts longer than their compiled fields (a hand-made source): the records
// hold them cut as before, the run ends well, and each cut is named in the
// log and on the console with its form, control, field, length and limit. A
// list box's scroll jump value of 150 (which its dialog never shows) compiles
// as the byte 150.
TEST_F(GenerationSafety, TextsCutToTheirFieldsAreNamedAndTheBytesStayAsTheyWere) {
    QByteArray console;
    SetConsoleSink([&console](const QByteArray& b) { console += b; });
    struct RestoreConsole {
        ~RestoreConsole() { SetConsoleSink({}); }
    } restoreConsole;
    const QByteArray caption = QByteArray("0123456789").repeated(10); // 100 characters
    const QByteArray display = QByteArray("_").repeated(100);
    const QByteArray format = QByteArray("N").repeated(99) + "C";
    QByteArray src = readFile(dir + "/MAIN.SCR");
    src.replace("NumControls=4", "NumControls=5");
    src.replace("\x1cHello\x1c", "\x1c" + caption + "\x1c");
    src.replace(
        "\x1c"
        "3\x1c"
        "16777215\x1c"
        "255\r\n",
        "\x1c"
        "150\x1c"
        "16777215\x1c"
        "255\r\n");
    // An edit field at 300,10, 200x20: flags 513, no callback.
    src +=
        "5\x1cMAIN_EDT_1\x1c"
        "19\x1c"
        "300\x1c"
        "10\x1c"
        "200\x1c"
        "20\x1c"
        "Bitstream Vera Sans Mono\x1c"
        "10\x1c"
        "False\x1c"
        "False\x1c"
        "False\x1c"
        "513\x1c"
        "0\x1c"
        "2\x1c\x1c"
        "0\x1c"
        "0\x1c" +
        display + "\x1c" + format +
        "\x1c"
        "0\r\n";
    writeFile(dir + "/MAIN.SCR", src);
    ASSERT_TRUE(Generate()) << log().toStdString();
    EXPECT_EQ(g().giGenerateErrorCount, 0);

    // The label's caption: its first 64 characters and the field's NUL.
    const QByteArray label = pwtest::hex("01 01 00 0A 00 0A 00 C8 00 1E 00 00 00 0C 00 00 03 00") + caption.left(64) +
                             pwgold::zeros(1) + pwtest::hex("01 01 00 FF FF FF 00 00 00 00 00");
    // The list box as GOLD's, with scroll jump 150 (96 hex).
    const QByteArray listBox = pwtest::hex(
        "07 03 00 0A 00 64 00 C8 00 64 00 00 00 0A 00 00 01 00 02 00 02 00 03 00"
        " 03 00 04 00 03 00 01 00 96 FF FF FF 00 FF 00 00 00");
    // The edit field, ControlID 5: font 0 size 10, options 513, minimum 0,
    // type 2, no callback, then each string's first 64 characters and a NUL.
    const QByteArray editField = pwtest::hex(
                                     "12 05 00 2C 01 0A 00 C8 00 14 00 00 00 0A 00 00 01 02 00 00 02 00"
                                     " 00 00 00 00") +
                                 display.left(64) + pwgold::zeros(1) + format.left(64) + pwgold::zeros(1) +
                                 pwtest::hex("00 00 00 00");
    ASSERT_EQ(editField.size(), 160);
    const QByteArray expected = pwtest::hex("01") + QByteArray("16777215") + pwgold::spaces(24) + pwtest::hex("05 00") +
                                label + pwgold::buttonRecord() + listBox + pwgold::lineRecord() + editField +
                                pwgold::fontEntry("01 00", "VeraMono") + pwgold::fontEntry("02 00", "VeraMoBd") +
                                pwgold::fontEntry("03 00", "VeraMono") + pwgold::fontEntry("05 00", "VeraMono") +
                                pwgold::callbackEntry("02 00", 1, "MAIN_BTN_1_OnClick") +
                                pwgold::callbackEntry("03 00", 1, "MAIN_LST_1_OnSelect") +
                                pwgold::callbackEntry("03 00", 2, "MAIN_LST_1_OnUp") +
                                pwgold::callbackEntry("03 00", 3, "MAIN_LST_1_OnDown") + pwgold::trailer();
    EXPECT_EQ(readFile(dir + "/MAIN.FRM").toHex(' ').toStdString(), expected.toHex(' ').toStdString());

    const QStringList warnings = {
        "Generate - WARNING: form [MAIN] control [MAIN_LBL_1]: Caption of 100 characters is cut to the 64 "
        "characters its compiled field holds",
        "Generate - WARNING: form [MAIN] control [MAIN_EDT_1]: Display String of 100 characters is cut to the 64 "
        "characters its compiled field holds",
        "Generate - WARNING: form [MAIN] control [MAIN_EDT_1]: Format String of 100 characters is cut to the 64 "
        "characters its compiled field holds",
    };
    const QString shown = QString::fromLocal8Bit(console);
    for (const QString& w : warnings) {
        EXPECT_EQ(log().count(" " + w + "\r\n"), 1) << w.toStdString() << "\n" << log().toStdString();
        EXPECT_EQ(shown.count(w), 1) << w.toStdString();
    }
    EXPECT_EQ(log().count("WARNING"), 3);
}

TEST_F(GenerationSafety, AFormNameTheListCannotHoldIsNamed) {
    // É has its byte in Windows-1252, but the list's single-byte text would
    // name "CAF\xC9.FRM", which is not the file's name on this system
    // (UTF-8), and the form's control names would begin with "CAFÉ". The
    // application opens; generation refuses the form with the true reason.
    const QString name = QStringLiteral("CAF\u00c9");
    writeFile(dir + "/" + name + ".SCR", kEmptyHead);
    QByteArray app = readFile(dir + "/GOLD.APP");
    app.replace("Form1=EMPTY.SCR", "Form1=CAF\xc9.SCR");
    writeFile(dir + "/GOLD.APP", app);
    EXPECT_FALSE(Generate());
    const QString reason = QStringLiteral(
        "Generate - ERROR: Form name [CAF\u00c9] cannot be generated: \"\u00c9\" is not an ASCII "
        "letter, digit or \"_\", so the names of its controls and callbacks (CAF\u00c9_LBL_1) would "
        "not be C identifiers. Nor could the download list's single-byte text name its compiled form "
        "[CAF\u00c9.FRM] by the bytes of that file's name on disk.\r\n");
    EXPECT_EQ(log().count(reason), 1) << log().toStdString();
    EXPECT_FALSE(log().contains("single-byte text\r\n"));
    EXPECT_FALSE(QFile::exists(dir + "/" + name + ".FRM"));
    EXPECT_FALSE(log().contains("Failed to tar/gzip files!"));
    EXPECT_TRUE(QDir(dir).entryList({QStringLiteral("JQ6XX_*")}).isEmpty());
}

// A media file named with a letter that Windows-1252 and the name on disk
// (UTF-8) give as other bytes: the download list would name another file.
// The run says so for pictures, backgrounds, animations and videos alike,
// with both byte sequences, makes no package and leaves the old list as it
// was.
TEST_F(GenerationSafety, AMediaNameTheListWouldNameByOtherBytesIsNamed) {
    const QString u = QStringLiteral("\u00fc");
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    struct Case {
        QString file;        // the file on disk (its name as UTF-8)
        QByteArray line;     // MAIN.SCR's line for it ("" : EMPTY.SCR's background)
        QByteArray contents; // what the file holds
    };
    QByteArray png;
    {
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        picture.save(&b, "PNG");
    }
    // In the source (Windows-1252) the letter is the single byte FC.
    // clang-format off
    const std::vector<Case> cases = {
        {u + ".png", "10\x1cMAIN_IMG_1\x1c" "3\x1c" "300\x1c" "10\x1c" "8\x1c" "8\x1c\x1c" "0\x1c" "0\x1c" "False\x1c"
                     "\xfc.png\x1cTrue\r\n", png},
        {u + ".eet", "11\x1cMAIN_ANI_1\x1c" "9\x1c" "300\x1c" "100\x1c" "8\x1c" "8\x1c\x1c" "0\x1c" "0\x1c" "100\x1c"
                     "0\x1c" "0\x1c" "0\x1c" "\xfc.eet\x1cTrue\r\n", OneFrameEet(png)},
        {u + ".avi", "12\x1cMAIN_VID_1\x1c" "18\x1c" "300\x1c" "200\x1c" "80\x1c" "60\x1c\x1c" "0\x1c" "0\x1c" "0\x1c"
                     "False\x1c" "\xfc.avi\x1cTrue\r\n", "RIFF"},
        {u + ".png", QByteArray(), png},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString() + (c.line.isEmpty() ? " background" : ""));
        SetUp();
        writeFile(dir + "/" + c.file, c.contents);
        if (c.line.isEmpty()) {
            writeFile(dir + "/EMPTY.SCR",
                      "TermType=JQ440\r\nBackgroundType=2\r\nBackgroundValue=\xfc.png\r\nNumControls=0\r\n");
        } else {
            QByteArray src = readFile(dir + "/MAIN.SCR");
            src.replace("NumControls=4", "NumControls=5");
            writeFile(dir + "/MAIN.SCR", src + c.line);
        }
        writeFile(dir + "/GOLD.DWN", "old list\n");
        EXPECT_FALSE(Generate());
        const QString reason = QStringLiteral("Generate - ERROR: download list entry [") + c.file +
                               QStringLiteral("] cannot name its file: the list's single-byte text holds \"") + u +
                               QStringLiteral(
                                   "\" as the byte FC, which does not name the file on disk, whose name "
                                   "holds it as C3 BC\r\n");
        const QString l = log(); // Windows-1252
        EXPECT_EQ(l.count(reason), 1) << l.toStdString();
        EXPECT_EQ(l.count("Generate - ERROR"), 1) << l.toStdString();
        EXPECT_EQ(g().giGenerateErrorCount, 1);
        EXPECT_EQ(readFile(dir + "/GOLD.DWN"), QByteArray("old list\n"));
        EXPECT_FALSE(QFile::exists(dir + "/GOLD_files.tgz"));
        EXPECT_TRUE(QDir(dir).entryList({QStringLiteral("*JQ6XX_*")}).isEmpty());
    }
}

// A form whose name is no C identifier is refused by generation as by the
// form commands, even with no control yet: each control made in it would
// be named after it.
TEST_F(GenerationSafety, AFormNameThatIsNoCIdentifierIsRefused) {
    for (const char* bad : {"MY-FORM", "1MENU"}) {
        SCOPED_TRACE(bad);
        writeFile(dir + "/" + bad + ".SCR", kEmptyHead);
        QByteArray app = readFile(dir + "/GOLD.APP");
        app.replace("Form1=EMPTY.SCR", QByteArray("Form1=") + bad + ".SCR");
        writeFile(dir + "/GOLD.APP", app);
        EXPECT_FALSE(Generate());
        EXPECT_EQ(log().count(QStringLiteral("Generate - ERROR: Form name [") + bad + "] cannot be generated: "), 1)
            << log().toStdString();
        EXPECT_FALSE(QFile::exists(dir + "/" + bad + ".FRM"));
        app.replace(QByteArray("Form1=") + bad + ".SCR", "Form1=EMPTY.SCR");
        writeFile(dir + "/GOLD.APP", app);
    }
}

// ---- packages: whole or nothing, leftovers, one run at a time --------------------

TEST_F(GenerationSafety, BatchSwitchesDecideThePackagesWhateverTheZipSwitch) {
    g().settings.SetGenerateZipFile(false);
    CommandLineState c;
    c.gbCmdJq4xx = kTrue;
    QString app = dir + QStringLiteral("/GOLD.APP");
    g().gApp.strAppFile = app;
    ASSERT_TRUE(ReadApplicationFile(app));
    EXPECT_TRUE(GenerateApplication(app, BatchGenerateOptions(c)).ok()) << log().toStdString();
    EXPECT_TRUE(QFile::exists(dir + "/GOLD_files.tgz"));
    EXPECT_FALSE(QFile::exists(dir + "/dl-JQ6XX_GOLD_files.tgz"));

    QFile::remove(dir + "/GOLD_files.tgz");
    c.gbCmdJq4xx = kFalse;
    c.gbCmdJq6xx = kTrue;
    c.gstrCmdPkgName = QStringLiteral("p");
    c.gstrCmdPkgVer = QStringLiteral("1");
    c.gstrCmdPkgUser = QStringLiteral("usr1");
    ASSERT_TRUE(ReadApplicationFile(app));
    EXPECT_TRUE(GenerateApplication(app, BatchGenerateOptions(c)).ok());
    EXPECT_FALSE(QFile::exists(dir + "/GOLD_files.tgz"));
    EXPECT_TRUE(QFile::exists(dir + "/dl-JQ6XX_GOLD_files.tgz"));
}

// Package texts the command line would refuse, stored in the settings, end
// the run before anything is written: no compiled form, list, log or
// package, and the message names the text. (A text the control file has no
// byte for was once written as "?".)
TEST_F(GenerationSafety, PackageTextsTheCommandLineRefusesWriteNothing) {
    struct Case {
        QString name, version, user, message;
    };
    const QString rule =
        QStringLiteral("\r\nUse only the letters A to Z and a to z, the digits 0 to 9 and the characters . _ + -");
    const std::vector<Case> cases = {
        {QString::fromUtf8("shop\u03A9"), "1.0", "usr1",
         QString::fromUtf8("Invalid Jq6xx formdeck package name [shop\u03A9]!") + rule},
        {QString::fromUtf8("pkg\u2192x"), "1.0", "usr1",
         QString::fromUtf8("Invalid Jq6xx formdeck package name [pkg\u2192x]!") + rule},
        {"shop", QString::fromUtf8("1.0\u20AC"), "usr1",
         QString::fromUtf8("Invalid Jq6xx formdeck package version [1.0\u20AC]!") + rule},
        {"shop", "1.0", "usr0",
         QStringLiteral("Invalid Jq6xx formdeck package user [usr0]!\r\nChoose a user from usr1 to usr16 or sys1 "
                        "to sys16.")},
    };
    QString app = dir + QStringLiteral("/GOLD.APP");
    g().gApp.strAppFile = app;
    ASSERT_TRUE(ReadApplicationFile(app));
    const QStringList before = QDir(dir).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        g().settings.SetJq6xxFormDeckPackageName(c.name);
        g().settings.SetJq6xxFormDeckPackageVersion(c.version);
        g().settings.SetJq6xxFormDeckPackageUser(c.user);
        messages().clear();
        const GenerateResult r = GenerateApplication(app, GenerateOptionsFromSettings());
        EXPECT_FALSE(r.started);
        EXPECT_FALSE(r.ok());
        ASSERT_EQ(messages().shown().size(), 1u);
        EXPECT_EQ(messages().shown()[0].text, c.message);
        EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), before);
    }
}

TEST_F(GenerationSafety, AFailedPackageLeavesTheOldOneAndLeftoversGo) {
    // Leftovers of a run that was killed while packing.
    QDir().mkpath(dir + "/CONTROL");
    writeFile(dir + "/CONTROL/control", "Package: stale\r\n");
    for (const char* f : {"NEW_GOLD.DWN", "GOLD.pkglist", "GOLD_files.tar", "dl-JQ6XX_GOLD_files.tar"})
        writeFile(dir + "/" + f, "stale");
    writeFile(dir + "/GOLD_files.tgz", "old package");
    writeFile(dir + "/dl-JQ6XX_GOLD_files.tgz", "old jq6xx package");
    failingTool("gzip", "");  // every gzip fails
    EXPECT_FALSE(Generate());
    EXPECT_EQ(readFile(dir + "/GOLD_files.tgz"), QByteArray("old package"));
    EXPECT_EQ(readFile(dir + "/dl-JQ6XX_GOLD_files.tgz"), QByteArray("old jq6xx package"));
    for (const char* f : {"CONTROL", "NEW_GOLD.DWN", "GOLD.pkglist", "GOLD_files.tar", "dl-JQ6XX_GOLD_files.tar",
                          "JQ6XX_GOLD_files.tar"})
        EXPECT_FALSE(QFileInfo::exists(dir + "/" + f)) << f;
    // The next good run replaces both.
    qunsetenv("PW_TOOLS_ROOT");
    ASSERT_TRUE(Generate());
    EXPECT_EQ(tarList(dir + "/GOLD_files.tgz", dir).size(), 5);
}

TEST_F(GenerationSafety, ASecondRunWaitsForTheFirstAndGivesUpAfterItsTimeOut) {
    QString app = dir + QStringLiteral("/GOLD.APP");
    auto options = GenerateOptionsFromSettings();
    options.lockTimeoutMs = 200;
    QLockFile other(dir + "/.panelwright-generate.lock");
    ASSERT_TRUE(other.tryLock(0));
    g().gApp.strAppFile = app;
    ASSERT_TRUE(ReadApplicationFile(app));
    const GenerateResult refused = GenerateApplication(app, options);
    EXPECT_FALSE(refused.ok());
    EXPECT_FALSE(refused.started);
    EXPECT_FALSE(QFile::exists(dir + "/MAIN.FRM"));
    ASSERT_FALSE(messages().shown().empty());
    EXPECT_TRUE(messages().shown().back().text.contains("Another generation is still running"));

    // Released while the second waits: it goes on.
    options.lockTimeoutMs = 20000;
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other.unlock();
    });
    const GenerateResult waited = GenerateApplication(app, options);
    release.join();
    EXPECT_TRUE(waited.ok()) << waited.started << " " << waited.errors << log().toStdString();
    EXPECT_TRUE(QFile::exists(dir + "/MAIN.FRM"));
}

} // namespace
