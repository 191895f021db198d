// The texts a property dialog takes into the form's source, which is written
// in Windows-1252: a character that code page has no byte for is refused
// with the text and the character named, the dialog stays open and nothing
// changes; what Windows-1252 holds is kept byte for byte. Also the keypad's
// display and format strings, which fill compiled fields of 64 characters.
// Everything through the real windows: typed keys, OK clicked.
#include "PropsDialogFixture.h"
#include "designer/core/KeyEntryPropsEdits.h"
#include "designer/core/MediaPropsEdits.h"
#include "designer/core/modPlacement.h"
#include "designer/dialogs/PropertyDialogWindows.h"
#include "designer/files/modFormFile.h"
#include "support/EetFiles.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <functional>

using namespace pw;
using namespace pwtest;

namespace {

class SourceTextTest : public PropsDialogTest {
protected:
    void SetUp() override {
        PropsDialogTest::SetUp();
        g().gdicFixedPitchFonts.Add(QStringLiteral("F"), QStringLiteral("F (TrueType)"));
        g().gdicInstalledFonts.Add(QString::fromUtf8("Ωmega Sans"), QStringLiteral("Omega (TrueType)"));
        InstallPropertyDialogWindows();
        source = freshDir(QStringLiteral("chosen files"));
    }

    // A fresh form with one control of the tag, its stored files there.
    int16_t PlaceReady(const char* tag) {
        ResetFormInfo();
        const int16_t slot = Place(tag, 10, 10, 60, 30);
        EXPECT_GT(slot, 0) << tag;
        const QLatin1String t(tag);
        if (t == QLatin1String("animation")) {
            writeFile(appDir + "/walk.eet", OneFrameEet(PngBytes(8, 8)));
            g().AnimationProps[K(slot)].strEETFile = "walk.eet";
        }
        if (t == QLatin1String("image")) {
            WritePng(appDir + "/pic.png", 60, 30);
            g().ImageProps[K(slot)].strImageFile = "pic.png";
        }
        if (t == QLatin1String("video")) {
            writeFile(appDir + "/clip.avi", "RIFF");
            g().VideoProps[K(slot)].strVideoFile = "clip.avi";
        }
        g().gbFormSaved = kTrue;
        return slot;
    }

    // Types a text into a field as a keyboard does, one character a key
    // (the key events carry characters beyond Latin-1 too).
    static void TypeInto(QLineEdit* field, const QString& text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        for (QChar c : text) QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        EXPECT_EQ(field->text(), text);
    }

    // The refusal of a text holding a character that Windows-1252 has no byte for.
    static QString Refusal(const QString& text, const QString& bad, const char* code) {
        return QStringLiteral("The text \"") + text + QStringLiteral("\" holds \"") + bad + QStringLiteral("\" (U+") +
               QLatin1String(code) +
               QStringLiteral(
                   "), which the designer's files cannot hold: they are written in Windows-1252.\r\n"
                   "Please try again.");
    }

    QString source; // where chosen files come from (not the application folder)
};

// Each text field a dialog writes into the source, and a chosen font: a
// character outside Windows-1252 is refused at OK, the window stays open
// with the focus on the field, the control, the form's saved state and the
// application folder are as they were.
TEST_F(SourceTextTest, TextsWindows1252CannotHoldAreRefusedAndNothingChanges) {
    const QString omega = QString::fromUtf8("Ω");
    // Chosen files that are there and fit for their fields, named with an omega.
    const QString logo = WritePng(source + QString::fromUtf8("/Ωlogo.png"), 20, 10);
    writeFile(source + QString::fromUtf8("/Ωwalk.eet"), OneFrameEet(PngBytes(8, 8)));
    writeFile(source + QString::fromUtf8("/Ωclip.avi"), "RIFF");
    WritePng(source + "/kp.png", 40, 30);
    WritePng(source + "/kp_p.png", 40, 30);
    writeFile(source + QString::fromUtf8("/Ωpad.mhs"),
              "ImageFile=kp.png\r\nPressedImageFile=kp_p.png\r\nPosition=0,0,40,30\r\nNumHotSpots=0\r\n");

    struct Case {
        const char* tag;
        const char* field;
        QString typed;    // typed into the field ("" : the font is chosen instead)
        QString named;    // the text the refusal names
        QString bad;      // and its first character outside Windows-1252
        const char* code; // that character's code point
        QString copied;   // a file that must not reach the application folder
        std::function<void(int16_t)> prepare = nullptr;
    };
    const QString caption = QString::fromUtf8("Prix 5€ ñ ā Ω");
    const QString rupee = QString::fromUtf8("Pay ₹ → ok");
    const QString logoName = QString::fromUtf8("Ωlogo.png");
    const std::vector<Case> cases = {
        {"label", "txtCaption", caption, caption, QString::fromUtf8("ā"), "0101", {}},
        {"button", "txtCaption", rupee, rupee, QString::fromUtf8("₹"), "20B9", {}},
        {"fnkeybtn", "txtCaption", "F" + omega, "F" + omega, omega, "03A9", {}},
        {"checkbox", "txtCaption", "Yes " + omega, "Yes " + omega, omega, "03A9", {}},
        {"radiobutton", "txtCaption", omega + "1", omega + "1", omega, "03A9", {}},
        {"groupbox", "txtCaption", "G" + omega, "G" + omega, omega, "03A9", {}},
        {"marquee", "txtCaption", "News " + omega, "News " + omega, omega, "03A9", {}},
        // As long as the format string, so that nothing else refuses it.
        {"editfield", "txtDisplayString", "____" + omega + "_____", "____" + omega + "_____", omega, "03A9", {}},
        {"editfield", "txtFormatString", "NN" + omega, "NN" + omega, omega, "03A9", {}},
        {"keypad", "txtDisplayString", omega + "_________", omega + "_________", omega, "03A9", {}},
        {"keypad", "txtFormatString", omega + "NN", omega + "NN", omega, "03A9", {}},
        // Chosen files: the source keeps the bare name.
        {"image", "txtImageFilename", logo, logoName, omega, "03A9", logoName},
        {"button", "txtImageFilename", logo, logoName, omega, "03A9", logoName},
        {"button", "txtImageFilenamePressed", logo, logoName, omega, "03A9", logoName},
        {"fnkeybtn", "txtImageFilename", logo, logoName, omega, "03A9", logoName},
        {"checkbox", "txtCheckedImageFilename", logo, logoName, omega, "03A9", logoName},
        {"checkbox", "txtUncheckedImageFilename", logo, logoName, omega, "03A9", logoName},
        {"animation", "txtImageFilename", source + QString::fromUtf8("/Ωwalk.eet"), QString::fromUtf8("Ωwalk.eet"),
         omega, "03A9", QString::fromUtf8("Ωwalk.eet")},
        {"video", "txtVideoFileName", source + QString::fromUtf8("/Ωclip.avi"), QString::fromUtf8("Ωclip.avi"), omega,
         "03A9", QString::fromUtf8("Ωclip.avi")},
        {"keypad", "txtImageFilename", source + QString::fromUtf8("/Ωpad.mhs"), QString::fromUtf8("Ωpad.mhs"), omega,
         "03A9", QString::fromUtf8("Ωpad.mhs"), [this](int16_t s) { g().KeyPadProps[K(s)].iKeyPadType = KP_CUSTOM; }},
        // A font whose name Windows-1252 cannot hold, chosen from the list.
        {"label", "cboFontName", {}, QString::fromUtf8("Ωmega Sans"), omega, "03A9", {}},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " " + c.field);
        const int16_t slot = PlaceReady(c.tag);
        if (c.prepare) c.prepare(slot);
        const QStringList before = SourceLine(slot);
        resetMessages();
        bool open = false;
        QString focus;
        DisplayPropsDriving(slot, [&](QWidget* dlg) {
            ShowAndActivate(dlg);
            if (c.typed.isEmpty()) {
                auto* font = W<QComboBox>(dlg, "cboFontName");
                font->setFocus();
                font->setCurrentIndex(font->findText(c.named));
                ASSERT_EQ(font->currentText(), c.named);
            } else {
                TypeInto(Text(dlg, c.field), c.typed);
            }
            QTest::mouseClick(W<QPushButton>(dlg, "btnOK"), Qt::LeftButton);
            open = dlg->isVisible();
            focus = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            if (open) QTest::mouseClick(W<QPushButton>(dlg, "btnCancel"), Qt::LeftButton);
        });
        EXPECT_TRUE(open);
        EXPECT_EQ(Shown(), QStringList{Refusal(c.named, c.bad, c.code)});
        EXPECT_EQ(focus, c.field);
        EXPECT_EQ(SourceLine(slot), before);
        EXPECT_EQ(g().gbFormSaved, kTrue);
        if (!c.copied.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(appDir + "/" + c.copied));
        }
    }
}

// What Windows-1252 holds is taken and written into the source byte for
// byte: a caption with the euro sign, n and e with accents and sharp s, and
// a picture whose name has them.
TEST_F(SourceTextTest, TextsWindows1252HoldsAreWrittenByteForByte) {
    const int16_t label = PlaceReady("label");
    const int16_t image = Place("image", 100, 100, 20, 10);
    WritePng(appDir + "/pic.png", 20, 10);
    g().ImageProps[K(image)].strImageFile = "pic.png";
    const QString picture = WritePng(source + QString::fromUtf8("/Café€.png"), 20, 10);
    g().gbFormSaved = kTrue;

    DisplayPropsDriving(label, [&](QWidget* dlg) {
        ShowAndActivate(dlg);
        TypeInto(Text(dlg, "txtCaption"), QString::fromUtf8("Prix 5€ ñ é ß"));
        QTest::mouseClick(W<QPushButton>(dlg, "btnOK"), Qt::LeftButton);
        EXPECT_FALSE(dlg->isVisible());
    });
    DisplayPropsDriving(image, [&](QWidget* dlg) {
        ShowAndActivate(dlg);
        TypeInto(Text(dlg, "txtImageFilename"), picture);
        QTest::mouseClick(W<QPushButton>(dlg, "btnOK"), Qt::LeftButton);
        EXPECT_FALSE(dlg->isVisible());
    });
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join("|").toStdString();
    EXPECT_EQ(readFile(appDir + QString::fromUtf8("/Café€.png")), readFile(picture));

    int32_t mode = 1;
    QString name = g().gApp.Forms[1].FormName;
    ASSERT_TRUE(WriteFormFile(mode, name));
    const QByteArray scr = readFile(appDir + "/FORM1.SCR");
    // The field separator is byte 0x1C; the euro sign is 0x80 in Windows-1252.
    EXPECT_TRUE(scr.contains(QByteArray("\x1CPrix 5\x80 \xF1 \xE9 \xDF\x1C"))) << scr.toHex(' ').toStdString();
    EXPECT_TRUE(
        scr.contains(QByteArray("\x1C"
                                "Caf\xE9\x80.png\x1C")))
        << scr.toHex(' ').toStdString();
    EXPECT_FALSE(scr.contains('?'));
}

// Pastes a text into a field as a person does: the clipboard, then Ctrl+V
// on the field.
void PasteInto(QLineEdit* field, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->text(), text);
}

// The refusal of a text holding a character that would end its source line
// or split it into fields.
QString LineRefusal(const QString& shown, const char* bad, const char* reason) {
    return QStringLiteral("The text \"") + shown + QStringLiteral("\" holds ") + QLatin1String(bad) +
           QStringLiteral(", which the designer's files cannot hold: ") + QLatin1String(reason) +
           QStringLiteral(".\r\nPlease try again.");
}

// A pasted text holding a line end or the field separator (which would cut
// the control's source line or shift its fields, so that the form no longer
// opens), or a NUL (kept in the source, but it ends a text in the compiled
// form: "PI<NUL>N" shows as "PI" on the terminal), is refused at OK, the text
// shown with its control characters named: the window stays open with the
// focus on the field, and nothing changes.
TEST_F(SourceTextTest, PastedLineEndsFieldSeparatorsAndNulsAreRefusedAndNothingChanges) {
    const QString fs(QChar(28));
    const QString nul(QChar(0));
    const char* end = "it would end the text's line";
    const char* sep = "it separates the fields of a line";
    const char* ends = "it would end the text in the compiled form";
    // A picture whose name holds a line end, chosen by its path.
    const QString odd = WritePng(source + "/logo\n.png", 20, 10);
    struct Case {
        const char* tag;
        const char* field;
        QString pasted;
        QString shown;   // the text as the refusal shows it
        const char* bad; // the character and its code point
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"label", "txtCaption", "A" + fs + "B\tC\rD\nE", "A<FS>B<HT>C<CR>D<LF>E", "<FS> (U+001C)", sep},
        {"label", "txtCaption", "Total\nX", "Total<LF>X", "<LF> (U+000A)", end},
        {"button", "txtCaption", "Pay\r", "Pay<CR>", "<CR> (U+000D)", end},
        {"fnkeybtn", "txtCaption", "F1" + fs, "F1<FS>", "<FS> (U+001C)", sep},
        {"checkbox", "txtCaption", "Yes\nNo", "Yes<LF>No", "<LF> (U+000A)", end},
        {"radiobutton", "txtCaption", "\nOne", "<LF>One", "<LF> (U+000A)", end},
        {"groupbox", "txtCaption", "G\r\n", "G<CR><LF>", "<CR> (U+000D)", end},
        {"marquee", "txtCaption", "News" + fs + "flash", "News<FS>flash", "<FS> (U+001C)", sep},
        {"editfield", "txtDisplayString", "____\n_____", "____<LF>_____", "<LF> (U+000A)", end},
        {"keypad", "txtFormatString", "N" + fs + "N", "N<FS>N", "<FS> (U+001C)", sep},
        {"image", "txtImageFilename", odd, "logo<LF>.png", "<LF> (U+000A)", end},
        {"label", "txtCaption", "PI" + nul + "N", "PI<NUL>N", "<NUL> (U+0000)", ends},
        {"button", "txtCaption", nul + "OK", "<NUL>OK", "<NUL> (U+0000)", ends},
        {"marquee", "txtCaption", "News" + nul, "News<NUL>", "<NUL> (U+0000)", ends},
        {"editfield", "txtDisplayString", "____" + nul + "_____", "____<NUL>_____", "<NUL> (U+0000)", ends},
        {"keypad", "txtFormatString", "N" + nul + "N", "N<NUL>N", "<NUL> (U+0000)", ends},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " " + c.field + " " + c.shown.toStdString());
        const int16_t slot = PlaceReady(c.tag);
        const QStringList before = SourceLine(slot);
        resetMessages();
        bool open = false;
        QString focus;
        DisplayPropsDriving(slot, [&](QWidget* dlg) {
            ShowAndActivate(dlg);
            PasteInto(Text(dlg, c.field), c.pasted);
            QTest::mouseClick(W<QPushButton>(dlg, "btnOK"), Qt::LeftButton);
            open = dlg->isVisible();
            focus = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            if (open) QTest::mouseClick(W<QPushButton>(dlg, "btnCancel"), Qt::LeftButton);
        });
        EXPECT_TRUE(open);
        EXPECT_EQ(Shown(), QStringList{LineRefusal(c.shown, c.bad, c.reason)});
        EXPECT_EQ(focus, c.field);
        EXPECT_EQ(SourceLine(slot), before);
        EXPECT_EQ(g().gbFormSaved, kTrue);
    }
    EXPECT_FALSE(QFileInfo::exists(appDir + "/logo\n.png"));
}

// The other control characters read back as written: a pasted caption with
// a tab and the group separator is taken, saved byte for byte on its line,
// and the form opens again with it.
TEST_F(SourceTextTest, PastedTabsAndOtherControlCharactersAreKept) {
    const int16_t label = PlaceReady("label");
    const QString caption = QString("Name:\tValue") + QChar(29) + "end";
    DisplayPropsDriving(label, [&](QWidget* dlg) {
        ShowAndActivate(dlg);
        PasteInto(Text(dlg, "txtCaption"), caption);
        QTest::mouseClick(W<QPushButton>(dlg, "btnOK"), Qt::LeftButton);
        EXPECT_FALSE(dlg->isVisible());
    });
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join("|").toStdString();
    int32_t mode = 1;
    QString name = g().gApp.Forms[1].FormName;
    ASSERT_TRUE(WriteFormFile(mode, name));
    const QByteArray scr = readFile(appDir + "/FORM1.SCR");
    EXPECT_TRUE(
        scr.contains(QByteArray("\x1CName:\tValue\x1D"
                                "end\x1C")))
        << scr.toHex(' ').toStdString();
    ResetFormInfo();
    ASSERT_TRUE(ReadFormFile(name, appDir));
    EXPECT_EQ(g().LabelProps[g().ControlArray[1].iPropIndex].strCaption, caption);
}

// The keypad's display and format strings fill compiled fields of 64
// characters and a NUL: a stored string of 65 characters (shown whole) is
// refused at OK, one of 64 is taken.
TEST_F(SourceTextTest, TheKeypadRefusesStringsOf65CharactersAndTakes64) {
    const int16_t pad = PlaceReady("keypad");
    TKeyPadProps& r = g().KeyPadProps[K(pad)];
    r.iKeyPadType = KP_NUMERIC;
    r.strDisplayString = QString(65, QChar(0x00E9));
    r.strFormatString = QString(65, QLatin1Char('N'));
    const QString tooLong = QStringLiteral("Field can only be 64 characters long!\r\nPlease try again.");

    struct Step {
        const char* shortened; // the field whose last character is deleted first (nullptr: none)
        const char* refused;   // the field OK refuses (nullptr: accepted)
    };
    const Step steps[] = {{nullptr, "txtDisplayString"},
                          {"txtDisplayString", "txtFormatString"},
                          {"txtFormatString", nullptr}};
    DisplayPropsDriving(pad, [&](QWidget* dlg) {
        ShowAndActivate(dlg);
        EXPECT_EQ(Text(dlg, "txtDisplayString")->text().size(), 65);
        for (const Step& s : steps) {
            SCOPED_TRACE(s.shortened ? s.shortened : "as stored");
            resetMessages();
            if (s.shortened) {
                QLineEdit* f = Text(dlg, s.shortened);
                f->setFocus();
                f->end(false);
                QTest::keyClick(f, Qt::Key_Backspace);
                EXPECT_EQ(f->text().size(), 64);
            }
            QTest::mouseClick(W<QPushButton>(dlg, "btnOK"), Qt::LeftButton);
            if (s.refused) {
                EXPECT_TRUE(dlg->isVisible());
                EXPECT_EQ(Shown(), QStringList{tooLong});
                EXPECT_EQ(QApplication::focusWidget(), Text(dlg, s.refused));
                EXPECT_EQ(r.strDisplayString.size(), 65); // nothing written yet
            } else {
                EXPECT_FALSE(dlg->isVisible());
                EXPECT_TRUE(Shown().isEmpty()) << Shown().join("|").toStdString();
            }
        }
        if (dlg->isVisible()) QTest::mouseClick(W<QPushButton>(dlg, "btnCancel"), Qt::LeftButton);
    });
    EXPECT_EQ(r.strDisplayString, QString(64, QChar(0x00E9)));
    EXPECT_EQ(r.strFormatString, QString(64, QLatin1Char('N')));
}

} // namespace
