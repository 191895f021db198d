#pragma once
// Shared set-up of the property dialog tests: the handler tests' form FORM1
// at 320x240 with the fonts "F" and "Serif" installed, a scripted colour
// dialog and helpers to make an edit, look at a window's fields and press
// its keys.
#include "designer/controls/HandlerFixture.h"
#include "designer/core/ControlTypes.h"
#include "designer/core/FontRegistry.h"
#include "designer/core/PropsEdits.h"
#include "designer/core/modValidation.h"
#include "designer/dialogs/PropsDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <deque>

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
        pw::FontRegistry::setCurrent(nullptr); // the system's fonts again for the tests that follow
    }

    // The type's edit of a slot, as the dialog opens with it.
    template <class E>
    std::unique_ptr<E> EditOf(int16_t slot) {
        const int32_t type = pw::g().ControlArray[size_t(slot)].ctlType;
        std::unique_ptr<pw::ControlEdit> e = pw::ControlType(type).makeEdit(slot);
        return std::unique_ptr<E>(static_cast<E*>(e.release()));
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

    QStringList Shown() const {
        QStringList t;
        for (const auto& m : messages().shown()) t << m.text;
        return t;
    }

    std::deque<int32_t> colours; // what the colour dialog answers, in order (-1 when empty)
};

} // namespace pwtest
