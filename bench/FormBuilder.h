#pragma once
// Builds an application's form sources and its .APP file through the
// designer's own API (CreateControl, WriteFormFile, WriteApplicationFile),
// as the canvas and the application commands would. Used by the demo
// generator and the generation benchmark.
#include "designer/controls/CreateControl.h"
#include "designer/core/DesignerTables.h"
#include "designer/core/modStartup.h"
#include "designer/files/FileLayerHooks.h"
#include "designer/files/modAppFile.h"
#include "designer/files/modFormFile.h"
#include "designer/files/modTermTypes.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QString>
#include <cstdio>
#include <algorithm>
#include <functional>

namespace pwbench {

// Every control type's tag, in the designer's order.
inline const char* const kAllTags[] = {"label",    "button",   "image",     "line",     "box",      "checkbox",
                                       "listbox",  "keypad",   "animation", "textbox",  "groupbox", "radiobutton",
                                       "marquee",  "video",    "editfield", "fnkeybtn", "hardkeypad"};

// A PNG picture of one colour.
inline bool SavePicture(const QString& path, int w, int h, const QColor& c) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img.save(path, "PNG");
}

// Makes folder with the pictures the benchmark forms name: pic0.png to
// pic3.png and pic_down.png (64x40) and the 800x480 background back.png.
inline void MakePictureFolder(const QString& folder) {
    QDir().mkpath(folder);
    for (int i = 0; i < 4; ++i) SavePicture(folder + QStringLiteral("/pic%1.png").arg(i), 64, 40, QColor(40 * i, 90, 200));
    SavePicture(folder + QStringLiteral("/pic_down.png"), 64, 40, QColor(10, 10, 10));
    SavePicture(folder + QStringLiteral("/back.png"), 800, 480, QColor(230, 240, 250));
}

// Points the settings and data folders at a private folder, so neither the
// builder nor a child designer touches the user's own settings.
inline void IsolateSettings(const QString& root) {
    QDir().mkpath(root + QStringLiteral("/config"));
    QDir().mkpath(root + QStringLiteral("/machine"));
    QDir().mkpath(root + QStringLiteral("/data"));
    qputenv("PW_USER_CONFIG_DIR", (root + QStringLiteral("/config")).toLocal8Bit());
    qputenv("PW_MACHINE_CONFIG_DIR", (root + QStringLiteral("/machine")).toLocal8Bit());
    qputenv("PW_USER_DATA_DIR", (root + QStringLiteral("/data")).toLocal8Bit());
}

// The designer core as the batch start-up loads it; overlapping controls are
// saved without asking.
inline void StartDesigner() {
    pw::LoadDesignerCore(pw::DefaultMainWindowInfo());
    pw::fileLayerHooks().bControlOverlap = [](int16_t, bool, int16_t, int16_t, int16_t, int16_t) -> int16_t {
        return 0;
    };
}

struct FormSpec {
    QString name;             // without extension
    int16_t termType = 9;     // 3 JQ440, 6 JQ430, 9 JQ620, ...
    int32_t backgroundType = 1;
    QString backgroundValue = QStringLiteral("16777215");
};

class AppBuilder {
public:
    AppBuilder(QString folder, QString appName, int16_t termType) : folder_(std::move(folder)) {
        pw::DesignerState& s = pw::g();
        s.gApp.strAppFile = folder_ + QLatin1Char('/') + appName + QStringLiteral(".APP");
        s.gApp.TermType = termType;
        s.gApp.NumForms = 0;
        s.gAppFileOrder.NumForms = 0;
    }

    // Opens a new empty form as the current one.
    void BeginForm(const FormSpec& f) {
        pw::DesignerState& s = pw::g();
        pw::ResetFormInfo();
        const int16_t n = int16_t(s.gApp.NumForms + 1);
        s.gApp.NumForms = n;
        s.gAppFileOrder.NumForms = n;
        pw::FormEntry& e = s.gApp.Forms[size_t(n)];
        e.FormName = folder_ + QLatin1Char('/') + f.name + QStringLiteral(".SCR");
        e.TermType = f.termType;
        e.BackgroundType = f.backgroundType;
        e.BackgroundValue = f.backgroundValue;
        e.LockFlag = pw::kFalse;
        s.gAppFileOrder.Forms[size_t(n)] = e;
        s.giCurrFormIndex = n;
    }

    // Places a control; returns its slot (0 when the designer refused it).
    int16_t Add(const char* tag, int16_t l, int16_t t, int16_t w, int16_t h) {
        int16_t slot = pw::GetEmptyControlIndex(), id = 0;
        if (slot <= 0 || !pw::GetUnusedControlID(id)) return 0;
        QString type = QString::fromLatin1(tag);
        bool autoIDs = true;
        return pw::CreateControl(slot, id, type, l, t, w, h, autoIDs) ? slot : int16_t(0);
    }

    // The property record index of a slot.
    static int16_t Prop(int16_t slot) { return pw::g().ControlArray[size_t(slot)].iPropIndex; }

    bool EndForm() {
        pw::DesignerState& s = pw::g();
        int32_t mode = 1;
        QString name = s.gApp.Forms[size_t(s.giCurrFormIndex)].FormName;
        const bool ok = pw::WriteFormFile(mode, name);
        s.gAppFileOrder.Forms[size_t(s.giCurrFormIndex)] = s.gApp.Forms[size_t(s.giCurrFormIndex)];
        pw::ResetFormInfo();
        return ok;
    }

    bool Finish() {
        pw::DesignerState& s = pw::g();
        int16_t w = 0, h = 0;
        for (int i = 1; i <= s.gApp.NumForms; ++i) {
            int16_t fw = 0, fh = 0;
            QString model;
            pw::GetTermTypeInfo(s.gApp.Forms[size_t(i)].TermType, fw, fh, model);
            w = std::max(w, fw);
            h = std::max(h, fh);
        }
        s.gApp.MaxWidth = w;
        s.gApp.MaxHeight = h;
        return pw::WriteApplicationFile();
    }

private:
    QString folder_;
};

// Callback indices are 16-bit: 512 forms with a callback on every control
// would pass 32767, which ends any generation run. List boxes and text boxes
// keep only their first callback, and every other control (odd `placed`) of
// the remaining types has none.
inline void ThinCallbacks(int16_t k, int placed) {
    pw::DesignerState& s = pw::g();
    const int16_t p = AppBuilder::Prop(k);
    switch (s.ControlArray[size_t(k)].ctlType) {
    case pw::CTL_LISTBOX:
        s.ListBoxProps[p].strCB_OnUp.clear();
        s.ListBoxProps[p].strCB_OnDown.clear();
        break;
    case pw::CTL_TEXTBOX: s.TextBoxProps[p].strCB_OnDown.clear(); break;
    case pw::CTL_BUTTON: if (placed % 2) s.ButtonProps[p].strCallbackFunction.clear(); break;
    case pw::CTL_IMAGE: if (placed % 2) s.ImageProps[p].strCallbackFunction.clear(); break;
    case pw::CTL_CHECKBOX: if (placed % 2) s.CheckBoxProps[p].strCallbackFunction.clear(); break;
    case pw::CTL_RADIOBUTTON: if (placed % 2) s.RadioButtonProps[p].strCallbackFunction.clear(); break;
    default: break;
    }
}

} // namespace pwbench
