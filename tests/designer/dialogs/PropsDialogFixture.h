#pragma once
// Shared set-up of the property dialog tests: the handler tests' form FORM1
// at 320x240 with the fonts "F" and "Serif" installed, a scripted colour
// dialog and helpers to make an edit, look at a window's fields and press
// its keys.
#include "designer/controls/HandlerFixture.h"
#include "designer/core/ControlTypes.h"
#include "designer/core/PropsEdits.h"
#include "designer/core/modValidation.h"
#include "designer/dialogs/PropsDialog.h"
#include "platform/FileDialogService.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <initializer_list>

namespace pwtest {

class PropsDialogTest : public HandlerTest {
protected:
    void SetUp() override {
        HandlerTest::SetUp();
        pw::DesignerState& s = pw::g();
        s.gApp.Forms[1].MaxWidth = 320;
        s.gApp.Forms[1].MaxHeight = 240;
        s.gdicInstalledFonts.Add(QStringLiteral("F"), QStringLiteral("F (TrueType)"));
        s.gdicInstalledFonts.Add(QStringLiteral("Serif"), QStringLiteral("Serif (TrueType)"));
        pw::SetColorChooser([this](int32_t, bool, std::array<int32_t, 16>&) {
            if (colours.empty()) return -1;
            const int32_t c = colours.front();
            colours.pop_front();
            return c;
        });
    }
    void TearDown() override {
        pw::SetColorChooser(nullptr);
        platform::setFileDialogService(nullptr);
        HandlerTest::TearDown(); // the system's fonts again for the tests that follow
    }

    // Answers this test's file dialogs from a script (removed in TearDown).
    static platform::ScriptedFileDialogService* ScriptFileDialogs() {
        auto files = std::make_unique<platform::ScriptedFileDialogService>();
        platform::ScriptedFileDialogService* scripted = files.get();
        platform::setFileDialogService(std::move(files));
        return scripted;
    }

    // The type's edit of a slot, as the dialog opens with it.
    template <class E>
    std::unique_ptr<E> EditOf(int16_t slot) {
        const int32_t type = pw::g().ControlArray[size_t(slot)].ctlType;
        std::unique_ptr<pw::ControlEdit> e = pw::ControlType(type).makeEdit(slot);
        return std::unique_ptr<E>(static_cast<E*>(e.release()));
    }

    // Messages the check tables of several control types expect (the fit
    // message names the form's 320 x 240 set above).
    static inline const QString kFit =
        QStringLiteral("Control will not fit on screen.\r\nScreen dimensions are (0,0)-(320,240).");
    static inline const QString kBlankID = QStringLiteral("ControlID value cannot be blank!");
    static inline const QString kIDZero =
        QStringLiteral("ControlID value cannot be 0, which is a reserved value for the Form!");
    static inline const QString kBlankCallback = QStringLiteral("Callback Function Name value cannot be blank!");
    static inline const QString kSameName = QStringLiteral("Control cannot have same name as callback function.");
    static inline const QString kFontSize =
        QStringLiteral("The Font Size field must hold a whole number from 1 to 32767!");
    static inline const QString kCaption64 =
        QStringLiteral("Field can only be 64 UTF-8 bytes long!\r\nPlease try again.");
    static inline const QString kNotJpgPng =
        QStringLiteral("Filename error:\r\nImage filename must be a JPG/PNG file!");
    // The refusal of a control ID that the named control holds.
    static QString IDTaken(const QString& holder) {
        return QStringLiteral("The Control ID is not unique within the form.\r\nIt is currently assigned to %1.\r\n"
                              "Please assign a unique Control ID.")
            .arg(holder);
    }

    // One row of a table of checks: what a fresh edit is changed to, the
    // field refused (nullptr: accepted) and its message.
    template <class E>
    struct CheckCase {
        const char* what;
        std::function<void(E&)> change;
        const char* field;
        QString message;
    };
    // Runs each row on a fresh edit of the slot.
    template <class E>
    void RunCheckCases(int16_t slot, std::initializer_list<CheckCase<E>> cases) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            auto e = EditOf<E>(slot);
            c.change(*e);
            const pw::DialogOutcome o = e->Validate();
            ASSERT_EQ(o.Accepted(), c.field == nullptr) << (o.refusal ? o.refusal->message.toStdString() : "");
            if (!c.field) continue;
            EXPECT_EQ(o.refusal->field, c.field);
            EXPECT_EQ(o.refusal->message, c.message);
        }
    }

    // Runs a slot's DisplayProps as a right-click does and hands the window
    // it opens modally to drive (InstallPropertyDialogWindows first). The
    // timer ends with the call, so a window that never shows fails the test
    // without a callback left behind.
    void DisplayPropsDriving(int16_t slot, const std::function<void(QWidget*)>& drive) {
        QObject call;
        QTimer::singleShot(0, &call, [&] {
            QWidget* dlg = QApplication::activeModalWidget();
            ASSERT_NE(dlg, nullptr);
            drive(dlg);
        });
        H(slot).DisplayProps(pw::g().ControlArray[size_t(slot)].iCanvasIndex);
    }

    template <class T = QWidget>
    static T* W(QWidget* dlg, const char* name) {
        T* w = dlg->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static QLineEdit* Text(QWidget* dlg, const char* name) { return W<QLineEdit>(dlg, name); }

    // Shows the window as a person meets it: activated, focus in txtLeft.
    static void ShowAndActivate(QWidget* dlg) {
        dlg->show();
        QApplication::setActiveWindow(dlg);
        QApplication::processEvents();
    }
    // Replaces a field's text by typing it key by key (the filters apply).
    static void Retype(QLineEdit* field, const QString& text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }

    // A small picture of one colour as PNG bytes, and the same written to a
    // file (PNG whatever the name's extension), returning its path.
    QStringList Shown() const {
        QStringList t;
        for (const auto& m : messages().shown()) t << m.text;
        return t;
    }

    std::deque<int32_t> colours; // what the colour dialog answers, in order (-1 when empty)
};

} // namespace pwtest
