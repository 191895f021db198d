// Line, box, image, animation and video handlers: defaults, source fields,
// compiled records and C lines, drawing into the canvas model.
#include "HandlerFixture.h"
#include "designer/controls/CAnimation.h"
#include "designer/controls/CImage.h"
#include "designer/controls/MediaControlSupport.h"
#include "designer/core/MediaPropsEdits.h"
#include "designer/shared/EetReader.h"
#include "designer/core/modMediaFiles.h"
#include "designer/core/modSettings.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>

using namespace pw;
using pwtest::Bytes;

namespace {

// Exercises the line, box, image, animation and video handlers against a canvas model and a
// scratch application folder. The cases place a control, edit its record, then check what
// UpdateControl draws and what Compile writes: the binary record, the C callback lines and the
// list of media files. Records hold a bare file name in a 33-byte field, while the property record
// keeps the full path. Handlers also differ in how they treat a damaged source line: line and
// animation stop with a report, image skips the bad field silently.
class MediaControlTest : public pwtest::HandlerTest {
protected:
    void SetUp() override {
        // The base fixture is set up first; the border setting is then fixed to off, so the
        // default animation has a known border style of 0.
        HandlerTest::SetUp();
        g().settings.SetShowAnimControlBorders(false);
    }
    // Writes a plain red picture of the given size into the application folder and returns its
    // full path. The image format follows from the suffix of the name, so the name needs one that
    // Qt can write.
    QString Picture(const QString& name, int w, int h) {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::red);
        const QString p = appDir + "/" + name;
        img.save(p);
        return p;
    }
    const QString s = pwtest::Sep();
};

// ---- Line and box --------------------------------------------------------------

TEST_F(MediaControlTest, DefaultLineCompilesTo19Bytes) {
    // Drawn from right to left: the end points are kept as they are.
    const int16_t slot = Place("line", 110, 20, 10, 50);
    ASSERT_EQ(slot, 1);
    EXPECT_EQ(g().ControlArray[1].strName, "FORM1_LIN_1");
    // The line's own source fields are the spare word, the visible flag and the colour, in that
    // order.
    EXPECT_EQ(Scr(slot), "0" + s + "True" + s + "0");
    const QByteArray expected = Bytes()
                                    .h("04 01 00")     // type 4, ControlID 1
                                    .h("6E 00 14 00")  // X1 110, Y1 20
                                    .h("0A 00 32 00")  // X2 10, Y2 50
                                    .h("00 00")        // spare word
                                    .h("01 00")        // visible
                                    .h("00 00 00 00")  // black
                                    .bytes();
    EXPECT_EQ(Compile(slot).toHex(' '), expected.toHex(' '));
    EXPECT_EQ(ids.text(), "#define FORM1_LIN_1" + QString(22, ' ') + "1\r\n");
    EXPECT_TRUE(cbH.text().isEmpty());
    // Neither a prototype nor a callback number is used up, since a line has no callback.
    EXPECT_EQ(g().giCallbackCounter, 0);
}

TEST_F(MediaControlTest, HiddenBoxWithSpareWordAndColourRoundTrips) {
    const int16_t slot = Place("box", 10, 10, 40, 30);
    TBoxProps& r = g().BoxProps[1];
    r.iSpare = -2;
    r.bVisible = kFalse;
    r.lColor = 0x00112233;
    int i = slot, k = 1;
    H(slot).UpdateControl(i, k);
    const CanvasElement* el = g().ControlArray[1].ctlCanvas;
    EXPECT_FALSE(el->visible);
    // A box carries its colour as the element's background, whereas a line carries it as the
    // foreground.
    EXPECT_EQ(el->backColor, 0x00112233);
    EXPECT_EQ(g().win.lstHiddenCtls(), QStringList{"ID=1,NAME=FORM1_BOX_1"});
    EXPECT_EQ(Scr(slot), "-2" + s + "False" + s + "1122867");
    // The spare word is signed: -2 is stored as FE FF. The colour 0x00112233, shown as decimal
    // 1122867 in the source, is written low byte first as 33 22 11 00.
    EXPECT_EQ(Compile(slot).toHex(' '),
              Bytes().h("05 01 00 0A 00 0A 00 28 00 1E 00").h("FE FF").h("00 00").h("33 22 11 00").bytes().toHex(' '));

    // Read back: shown again when the source says visible; a number is a Boolean.
    QStringList line = SourceLine(slot);
    // Index 8 is the visible flag and 9 the colour, after seven common fields and the spare word.
    // Any doubt about number forms is settled here: 7 is nonzero and becomes kTrue, and -1 is
    // accepted as a signed colour.
    line[8] = "7";
    line[9] = "-1";
    ResetFormInfo();
    const int16_t back = ReadLine(line);
    EXPECT_EQ(g().BoxProps[1].iSpare, -2);
    EXPECT_EQ(g().BoxProps[1].bVisible, kTrue);
    EXPECT_EQ(g().BoxProps[1].lColor, -1);
    EXPECT_TRUE(g().ControlArray[size_t(back)].ctlCanvas->visible);
    // The box was on the hidden list before the reset, so the empty list shows that the reloaded,
    // visible box left no entry behind.
    EXPECT_TRUE(g().win.lstHiddenCtls().isEmpty());
}

TEST_F(MediaControlTest, ReusedLineRecordIsClearedAndPasteCopiesTheRecord) {
    Place("line", 0, 0, 10, 10);
    const int16_t second = Place("line", 0, 20, 10, 30);
    // Values other than the defaults are planted in record 2, so a reused record that kept them
    // would be noticed below.
    g().LineProps[2].lColor = 255;
    g().LineProps[2].iSpare = 9;
    int16_t k2 = 2;
    g().giCurrControlIndex = second;
    H(second).DeleteArraySlot(k2);
    // Emptying the slot makes it available again; the next line placed then gets record 2 and the
    // name that goes with it.
    g().ControlArray[size_t(second)] = ControlSlot{};
    const int16_t third = Place("line", 0, 40, 10, 50);
    EXPECT_EQ(K(third), 2);
    EXPECT_EQ(g().ControlArray[size_t(third)].strName, "FORM1_LIN_2");
    EXPECT_EQ(g().LineProps[2].lColor, 0);
    EXPECT_EQ(g().LineProps[2].iSpare, 0);

    g().LineProps[1].lColor = 0x0000FF00;
    int16_t src = 1, dest = third;
    H(third).CopyRecord(src, dest);
    EXPECT_EQ(g().LineProps[2].lColor, 0x0000FF00);
    EXPECT_EQ(g().LineProps[2].iControlIndex, third);
    // The element already has the new colour, so CopyRecord redraws the target besides copying the
    // record.
    EXPECT_EQ(g().ControlArray[size_t(third)].ctlCanvas->foreColor, 0x0000FF00);
}

TEST_F(MediaControlTest, ShortOrBadLineSourceStopsAndReports) {
    const int16_t slot = Place("line", 0, 0, 10, 10);
    QStringList line = SourceLine(slot);
    // This is the visible flag, which accepts True, False or a number but not this word. The spare
    // word at index 7 comes before it and has been read by then.
    line[8] = "maybe";
    ResetFormInfo();
    pwtest::messages().queueAnswer(platform::vbYes);  // go on after the error report
    ReadLine(line);
    ASSERT_FALSE(pwtest::messages().shown().empty());
    EXPECT_EQ(g().LineProps[1].iSpare, 0);
    // The failed read does not release the record: it stays in use with the values read so far and
    // defaults for the rest.
    EXPECT_EQ(g().LineProps[1].bInUse, kTrue);
    EXPECT_FALSE(g().ControlArray[1].ctlCanvas->visible);  // UpdateControl did not run
}

// ---- Image -------------------------------------------------------------------------

TEST_F(MediaControlTest, DefaultImageCompilesTo51BytesAndCopiesItsPicture) {
    const int16_t slot = Place("image", 10, 20, 100, 50);
    const TImageProps& r = g().ImageProps[1];
    const QString def = InstalledPicture("default.png");
    // The later comparisons need the installed default picture, so the case ends here if it is
    // absent.
    ASSERT_TRUE(QFileInfo(def).isFile()) << def.toStdString();
    EXPECT_EQ(r.strCallbackFunction, "FORM1_IMG_1_OnTouch");
    EXPECT_EQ(r.iHotSpotID, 1);
    EXPECT_EQ(r.strImageFile, def);
    // Stretching is stored as -32768, the signed 16-bit reading of 0x8000. It shows up again in
    // the option word, where 1 + 2 + 0x8000 gives 03 80.
    EXPECT_EQ(Scr(slot), "FORM1_IMG_1_OnTouch" + s + "0" + s + "1" + s + "True" + s + def + s + "True" + s + "-32768");
    const QByteArray expected = Bytes()
                                    .h("03 01 00 0A 00 14 00 64 00 32 00")
                                    .h("00 00")  // callback counter 0
                                    .h("01 00")  // hotspot ID 1
                                    .h("03 80")  // visible 1 + border 2 + stretched 0x8000
                                    .h("01")     // border
                                    .text("default.png", 33)
                                    .bytes();
    // The lengths are 11 + 2 + 2 + 2 + 1 + 33 = 51 bytes, which puts the file name at offset 18.
    const QByteArray rec = Compile(slot);
    EXPECT_EQ(rec.size(), 51);
    EXPECT_EQ(rec.toHex(' '), expected.toHex(' '));
    EXPECT_EQ(cbH.text(), "void FORM1_IMG_1_OnTouch(char* strFormName, int iControlID, void* pData);\r\n");
    EXPECT_EQ(cbC.text(), "    FORM1_IMG_1_OnTouch,\r\n");
    // The record holds the counter as it was before the increment, 0, which matches the position
    // of this first entry in the callback table.
    EXPECT_EQ(g().giCallbackCounter, 1);
    EXPECT_TRUE(QFileInfo(appDir + "/default.png").isFile());
    // Compiling copies the picture next to the application output and lists it by bare name. The
    // listed kind is BMP even though the file is a PNG.
    EXPECT_EQ(g().gdicMediaFiles.Value("default.png").toString(), "BMP");
}

TEST_F(MediaControlTest, ImageWithEveryOptionAndAnEmptyCallback) {
    const int16_t slot = Place("image", 10, 20, 100, 50);
    Picture("a.png", 10, 10);
    TImageProps& r = g().ImageProps[1];
    r.strCallbackFunction.clear();
    r.bBorderVisible = kFalse;
    r.bVisible = kFalse;
    r.lScaleFlags = CImage::kScaleAspect;
    r.strImageFile = appDir + "/a.png";
    const QByteArray rec = Compile(slot);
    // With an empty callback both the callback number and the hotspot ID are written as zero,
    // although the control was given a hotspot when placed. The option word is 0x4000 alone, as
    // neither visible nor border is set.
    EXPECT_EQ(rec.mid(11).toHex(' '), Bytes().h("00 00 00 00").h("00 40").h("00").text("a.png", 33).bytes().toHex(' '));
    EXPECT_TRUE(cbH.text().isEmpty());
    EXPECT_EQ(g().giCallbackCounter, 0);
    // The record keeps the folder the user chose.
    EXPECT_EQ(r.strImageFile, appDir + "/a.png");
    // An empty name: 33 NUL bytes, nothing copied or listed.
    r.strImageFile.clear();
    // The first compile listed a.png, so the list is cleared to make the count below speak for the
    // second compile alone.
    g().gdicMediaFiles.RemoveAll();
    EXPECT_EQ(Compile(slot).mid(18), QByteArray(33, '\0'));
    EXPECT_EQ(g().gdicMediaFiles.Count(), 0);
}

TEST_F(MediaControlTest, AspectFitTable) {
    struct Case { int16_t W, H; int32_t w, h; int16_t newW, newH; } cases[] = {
        {100, 100, 200, 100, 100, 50},
        {100, 40, 200, 100, 80, 40},
        {3, 10, 2, 1, 3, 2},   // 1.5 rounds to 2
        {5, 10, 2, 1, 5, 2},   // 2.5 rounds to 2 (half to even)
        {7, 10, 2, 1, 7, 4},   // 3.5 rounds to 4
        {50, 50, 1, 1, 50, 50},
    };
    for (const Case& c : cases) {
        int16_t w = 0, h = 0;
        // The picture first takes the full width: for 100x100 and a 200x100 picture the height is
        // 100 * 100 / 200 = 50. If that exceeds the space, the height is the limit instead: for
        // 100x40 the same sum gives 50, more than 40, so the width becomes 200 * 40 / 100 = 80.
        // Small pictures are enlarged, as the 1x1 case shows.
        CImage::AspectFit(c.W, c.H, c.w, c.h, w, h);
        EXPECT_EQ(w, c.newW) << c.W << "x" << c.H << " " << c.w << "x" << c.h;
        EXPECT_EQ(h, c.newH) << c.W << "x" << c.H << " " << c.w << "x" << c.h;
    }
    int16_t w = 0, h = 0;
    // A picture width of zero cannot serve as a divisor, so it raises an error instead of giving a
    // size.
    EXPECT_THROW(CImage::AspectFit(10, 10, 0, 5, w, h), VbError);
    // 32767 * 100000 is 3276700000, above the signed 32-bit limit of 2147483647.
    EXPECT_THROW(CImage::AspectFit(32767, 10, 1, 100000, w, h), VbError);  // product beyond 32 bits
}

TEST_F(MediaControlTest, ScalingSizesTheElementAndTheSlot) {
    const int16_t slot = Place("image", 10, 20, 100, 40);
    const QString pic = Picture("wide.png", 200, 100);
    TImageProps& r = g().ImageProps[1];
    r.strImageFile = pic;
    ControlSlot& c = g().ControlArray[1];
    int i = slot, k = 1;

    // The three scaling steps build on one another. This one shrinks the slot itself from 100x40
    // to 80x40, and the widths of 80 expected further down come from here.
    r.lScaleFlags = CImage::kScaleAspect;
    H(slot).UpdateControl(i, k);
    EXPECT_EQ(c.iWidth, 80);
    EXPECT_EQ(c.iHeight, 40);
    EXPECT_EQ(c.ctlCanvas->width, 80);
    // The painted picture keeps its original 200x100 pixels; the element's size changes, not the
    // image data. It is held apart from the picture member, which stays null.
    EXPECT_EQ(PaintedPicture(c.ctlCanvas).size(), QSize(200, 100));
    EXPECT_TRUE(c.ctlCanvas->picture.isNull());
    // Offset 7 holds width and height, so the record gets the fitted size, 80 and 40, not the size
    // at placement.
    EXPECT_EQ(Compile(slot).mid(7, 4), Bytes().h("50 00 28 00").bytes());

    r.lScaleFlags = CImage::kScaleNone;
    H(slot).UpdateControl(i, k);
    // Without scaling the element takes the picture's own size, but the slot keeps 80, so the
    // compiled width is not affected by this drawing.
    EXPECT_EQ(c.ctlCanvas->width, 200);
    EXPECT_EQ(c.ctlCanvas->height, 100);
    EXPECT_EQ(c.iWidth, 80);

    r.lScaleFlags = CImage::kScaleStretch;
    r.bVisible = kFalse;
    H(slot).UpdateControl(i, k);
    // Stretching goes back to the slot's size, which undoes the 200 pixels of the step before.
    EXPECT_EQ(c.ctlCanvas->width, 80);
    EXPECT_FALSE(c.ctlCanvas->visible);
    // A hidden image has no painted picture at all, besides being marked invisible and listed.
    EXPECT_TRUE(PaintedPicture(c.ctlCanvas).isNull());
    EXPECT_EQ(g().win.lstHiddenCtls().size(), 1);
}

TEST_F(MediaControlTest, MissingImageIsReportedAndChangesNothing) {
    const int16_t slot = Place("image", 10, 20, 100, 40);
    g().ImageProps[1].strImageFile = "gone.png";
    g().glProcessingMode = 3;
    QStringList red;
    // The sink keeps the bold lines in colour 255, which are the error lines, and leaves out other
    // progress output.
    SetProgressSink([&](const QString& line, bool bold, int32_t color) {
        if (bold && color == 255) red.append(line);
    });
    int i = slot, k = 1;
    H(slot).UpdateControl(i, k);
    ASSERT_EQ(pwtest::messages().shown().size(), 1u);
    EXPECT_EQ(pwtest::messages().shown()[0].text, "ERROR: Image file [gone.png] does not exist!");
    EXPECT_EQ(pwtest::messages().shown()[0].title, kProgramTitle);
    EXPECT_EQ(g().giGenerateErrorCount, 1);
    // The sink refers to the local list, so it is removed while that list still exists.
    SetProgressSink(nullptr);
    ASSERT_EQ(red.size(), 1);
    // The progress line has a prefix before the message, so its end is compared and not the whole
    // line.
    EXPECT_TRUE(red[0].endsWith(" ERROR: Image file [gone.png] does not exist!"));
    EXPECT_EQ(g().ControlArray[1].iWidth, 100);
}

TEST_F(MediaControlTest, ImageSourceLineSkipsBadFieldsAndDefaultsTheScaling) {
    const int16_t slot = Place("image", 10, 20, 100, 40);
    QStringList line = SourceLine(slot);
    // Index 9 is the hotspot ID, after the callback name and the callback index. Reading goes on
    // past it, as the later checks on other fields show.
    line[9] = "x";          // hotspot ID not a number
    line.removeLast();      // no scaling field
    ResetFormInfo();
    ReadLine(line);
    const TImageProps& r = g().ImageProps[1];
    EXPECT_EQ(r.iHotSpotID, 0);
    // A line without the scaling field loads as aspect scaling, whereas a newly placed image is
    // stretched.
    EXPECT_EQ(r.lScaleFlags, CImage::kScaleAspect);
    EXPECT_EQ(r.strCallbackFunction, "FORM1_IMG_1_OnTouch");
    EXPECT_TRUE(pwtest::messages().shown().empty());
}

TEST_F(MediaControlTest, PastedImageKeepsItsOwnIdentityFields) {
    const int16_t a = Place("image", 0, 0, 50, 50);
    const int16_t b = Place("image", 100, 0, 50, 50);
    g().ImageProps[1].strCallbackFunction = "Touched";
    // 7 is a marker: finding it in record 2 would mean that the callback index had been copied
    // along with the name.
    g().ImageProps[1].iCallbackIndex = 7;
    g().ImageProps[1].lScaleFlags = 0;
    const int16_t hotB = g().ImageProps[2].iHotSpotID;
    int16_t src = 1, dest = b;
    H(b).CopyRecord(src, dest);
    EXPECT_EQ(g().ImageProps[2].strCallbackFunction, "Touched");
    EXPECT_EQ(g().ImageProps[2].lScaleFlags, 0);
    // The hotspot ID belongs to the target control and is kept, while the callback name and
    // scaling come from the source.
    EXPECT_EQ(g().ImageProps[2].iHotSpotID, hotB);
    EXPECT_EQ(g().ImageProps[2].iCallbackIndex, 0);
    EXPECT_EQ(g().ImageProps[2].iControlIndex, b);
    (void)a;
    // Deleting drops the hotspot key of the slot.
    const QString key = HotSpotKey(b, QString::number(hotB));
    EXPECT_TRUE(g().gdicHotSpotIDs.Exists(key));
    int16_t k = 2;
    H(b).DeleteArraySlot(k);
    EXPECT_FALSE(g().gdicHotSpotIDs.Exists(key));
}

// ---- Animation -----------------------------------------------------------------------

TEST_F(MediaControlTest, DefaultAnimationCompilesTo57Bytes) {
    const int16_t slot = Place("animation", 0, 0, 64, 48);
    const CanvasElement* el = g().ControlArray[1].ctlCanvas;
    // With no animation file named, the element shows the installed toolbox picture instead.
    EXPECT_EQ(PaintedPicture(el).size(), QImage(InstalledPicture("Toolbox_Animation.bmp")).size());
    EXPECT_EQ(el->borderStyle, 0);
    EXPECT_EQ(Scr(slot), "FORM1_ANI_1_OnTouch" + s + "0" + s + "1" + s + "1000" + s + "-1" + s + "0" + s + "0" + s +
                             "" + s + "True");
    // The total is 11 + 4 + 2 + 2 + 2 + 2 + 1 + 33 = 57 bytes. The loop count is signed, so -1
    // becomes FF FF.
    const QByteArray expected = Bytes()
                                    .h("08 01 00 00 00 00 00 40 00 30 00")
                                    .h("00 00 01 00")  // callback counter 0, hotspot 1
                                    .h("E8 03")        // delay 1000
                                    .h("FF FF")        // loop -1
                                    .h("01 00")        // visible
                                    .h("00 00")        // run mode
                                    .h("00")           // effect NORMAL
                                    .zeros(33)
                                    .bytes();
    EXPECT_EQ(Compile(slot).toHex(' '), expected.toHex(' '));
    // An empty file name adds nothing to the media list.
    EXPECT_EQ(g().gdicMediaFiles.Count(), 0);
}

TEST_F(MediaControlTest, AnimationShowsTheFirstFrameAndCompilesItsFile) {
    pwtest::writeFile(appDir + "/anim.eet", pwtest::OneFrameEet(pwtest::PngBytes(30, 20, Qt::blue)));
    g().settings.SetShowAnimControlBorders(true);
    const int16_t slot = Place("animation", 0, 0, 64, 48);
    TAnimationProps& r = g().AnimationProps[1];
    r.strEETFile = appDir + "/anim.eet";
    r.iRunMode = 1;
    r.lPresEffect = 7;
    r.iLoopCount = 3;
    int i = slot, k = 1;
    H(slot).UpdateControl(i, k);
    const CanvasElement* el = g().ControlArray[1].ctlCanvas;
    // The painted size is that of the frame inside the file, 30x20, and not that of the 64x48
    // element.
    EXPECT_EQ(PaintedPicture(el).size(), QSize(30, 20));
    EXPECT_EQ(el->borderStyle, 1);
    EXPECT_TRUE(pwtest::messages().shown().empty());
    const QByteArray rec = Compile(slot);
    // From offset 15 on come the delay 1000 (E8 03), loop count 3, visible, run mode 1, the effect
    // byte 7 and the bare file name.
    EXPECT_EQ(rec.mid(15).toHex(' '),
              Bytes().h("E8 03 03 00 01 00 01 00 07").text("anim.eet", 33).bytes().toHex(' '));
    EXPECT_EQ(g().gdicMediaFiles.Value("anim.eet").toString(), "EET");

    // One byte holds up to 255, so 256 makes the compile fail: the error prompt needs a queued
    // answer, and the record comes back empty, not cut short.
    r.lPresEffect = 256;
    pwtest::messages().queueAnswer(platform::vbYes);
    EXPECT_EQ(Compile(slot).size(), 0);  // the effect does not fit its byte
}

TEST_F(MediaControlTest, BadAnimationFilesAreReported) {
    const int16_t slot = Place("animation", 0, 0, 64, 48);
    pwtest::writeFile(appDir + "/bad.eet", "not an eet file at all");
    struct Case { QString file; QString text; } cases[] = {
        {appDir + "/none.eet", "ERROR: Animation file [" + appDir + "/none.eet] does not exist!"},
        {appDir + "/bad.eet", "ERROR: Invalid EET file [" + appDir + "/bad.eet]!"},
    };
    for (const Case& c : cases) {
        // Messages are cleared for each case so that the count of one covers the current file
        // alone.
        pwtest::resetMessages();
        g().AnimationProps[1].strEETFile = c.file;
        int i = slot, k = 1;
        H(slot).UpdateControl(i, k);
        ASSERT_EQ(pwtest::messages().shown().size(), 1u);
        EXPECT_EQ(pwtest::messages().shown()[0].text, c.text);
    }
}

TEST_F(MediaControlTest, PresentationEffectNames) {
    struct Case { int32_t code; const char* name; } cases[] = {
        {0, "NORMAL"}, {1, "FADE"}, {2, "SLIDE_LEFT_RIGHT"}, {3, "SLIDE_RIGHT_LEFT"}, {4, "SLIDE_TOP_DOWN"},
        {5, "SLIDE_BOTTOM_UP"}, {6, "FOLD"}, {7, "EXPLODE"}, {8, "NORMAL"}, {-1, "NORMAL"},
    };
    // Codes 0 to 7 have names of their own; 8 and -1 lie just outside and fall back to NORMAL.
    for (const Case& c : cases) EXPECT_EQ(CAnimation::PresEffectString(c.code), c.name) << c.code;
}

TEST_F(MediaControlTest, ShortAnimationSourceLineStops) {
    const int16_t slot = Place("animation", 0, 0, 64, 48);
    QStringList line = SourceLine(slot);
    line[10] = "500";
    // Indexes 0 to 11 remain. The delay at 10 and the loop count at 11 can still be read, and the
    // reader stops at the run mode.
    line = line.mid(0, 12);  // up to the loop count
    ResetFormInfo();
    pwtest::messages().queueAnswer(platform::vbYes);
    ReadLine(line);
    EXPECT_EQ(pwtest::messages().shown().size(), 1u);
    EXPECT_EQ(g().AnimationProps[1].iFrameDelay, 500);
    EXPECT_EQ(g().AnimationProps[1].bVisible, kTrue);  // from InitProps
}

// ---- Video ---------------------------------------------------------------------------

TEST_F(MediaControlTest, DefaultVideoCompilesTo52Bytes) {
    const int16_t slot = Place("video", 16, 32, 160, 128);
    EXPECT_EQ(Scr(slot), "FORM1_VID_1_OnTouch" + s + "0" + s + "1" + s + "0" + s + "False" + s + "" + s + "True");
    // The sizes are 11 + 4 + 2 + 1 + 1 + 33 = 52 bytes. Run mode takes one byte here, against two
    // in the animation record.
    const QByteArray expected = Bytes()
                                    .h("11 01 00 10 00 20 00 A0 00 80 00")
                                    .h("00 00 01 00")  // callback counter 0, hotspot 1
                                    .h("01 00")        // visible
                                    .h("00")           // run mode
                                    .h("00")           // no repeat
                                    .zeros(33)
                                    .bytes();
    EXPECT_EQ(Compile(slot).toHex(' '), expected.toHex(' '));
}

TEST_F(MediaControlTest, RepeatingVideoAndItsPlayer) {
    const int16_t slot = Place("video", 16, 32, 160, 128);
    pwtest::writeFile(appDir + "/clip.MPEG", "video");
    TVideoProps& r = g().VideoProps[1];
    r.bRepeatMedia = kTrue;
    r.iRunMode = 1;
    r.strVideoFile = appDir + "/clip.MPEG";
    int i = slot, k = 1;
    H(slot).UpdateControl(i, k);
    const CanvasElement* el = g().ControlArray[1].ctlCanvas;
    EXPECT_EQ(el->videoUrl, r.strVideoFile);
    // The player is loaded but stopped although run mode is 1, so the designer canvas does not
    // start the video by itself.
    EXPECT_EQ(el->playState, VideoPlayState::Stopped);
    // Splitting at character 28, the field separator, puts the run mode at index 3 and the repeat
    // flag at index 4.
    EXPECT_EQ(Scr(slot).split(QChar(28)).mid(3, 2), QStringList({"1", "True"}));
    const QByteArray rec = Compile(slot);
    // Repeat shows up twice: as 0x8000 in the option word, giving 01 80 together with visible, and
    // as the last byte before the file name.
    EXPECT_EQ(rec.mid(15).toHex(' '), Bytes().h("01 80 01 01").text("clip.MPEG", 33).bytes().toHex(' '));
    // The upper-case suffix is recognised and the file is listed under the kind AVI, with its name
    // kept as written.
    EXPECT_EQ(g().gdicMediaFiles.Value("clip.MPEG").toString(), "AVI");

    int16_t index = 1;
    H(slot).DisplayProps(index);
    ASSERT_EQ(dialogs->edits.size(), 1u);
    const auto& e = static_cast<const VideoEdit&>(*dialogs->edits[0]);
    EXPECT_TRUE(e.repeat);
    EXPECT_TRUE(e.run);
    EXPECT_EQ(e.videoFile, appDir + "/clip.MPEG");
}

} // namespace
