// Writes the demo application of examples/demo through the designer's own
// API: the pictures (drawn here), three form sources of three terminal
// models and DEMO.APP. Run once; its output is committed.
//
//   build/bench/bench_make_demo examples/demo
#include "FormBuilder.h"

#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>

namespace {

bool savePicture(const QString& path, int w, int h, QColor fill, QColor mark, int shape) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(fill);
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    p.setBrush(mark);
    switch (shape) {
    case 0: p.drawEllipse(QRect(w / 8, h / 8, w * 3 / 4, h * 3 / 4)); break;          // disc
    case 1: p.drawRect(QRect(2, 2, w - 4, h - 4)); break;                                // frame fill
    case 2: p.drawRect(QRect(w / 4, h / 4, w / 2, h / 2)); break;                        // square
    default:
        for (int x = 0; x < w; x += 16) p.drawRect(QRect(x, 0, 8, h));                   // stripes
    }
    p.end();
    return img.save(path, "PNG");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir sandbox;
    pwbench::IsolateSettings(sandbox.path());
    QGuiApplication app(argc, argv);
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(out);

    // The pictures of the demo, drawn here.
    bool ok = savePicture(out + "/logo.png", 96, 48, QColor(255, 255, 255), QColor(0, 102, 204), 0) &&
              savePicture(out + "/btn_up.png", 120, 40, QColor(0, 153, 76), QColor(0, 204, 102), 1) &&
              savePicture(out + "/btn_down.png", 120, 40, QColor(0, 102, 51), QColor(0, 153, 76), 1) &&
              savePicture(out + "/chk_off.png", 24, 24, QColor(255, 255, 255), QColor(160, 160, 160), 1) &&
              savePicture(out + "/chk_on.png", 24, 24, QColor(255, 255, 255), QColor(0, 102, 204), 2) &&
              savePicture(out + "/back.png", 480, 272, QColor(230, 240, 250), QColor(210, 225, 240), 3);
    if (!ok) {
        std::fprintf(stderr, "cannot write the pictures into %s\n", qPrintable(out));
        return 1;
    }

    // The forms are built with the output folder as the application folder,
    // so the media names are bare names found beside the forms.
    QDir::setCurrent(out);
    pwbench::StartDesigner();
    pw::DesignerState& s = pw::g();
    pwbench::AppBuilder demo(out, QStringLiteral("DEMO"), 9);
    using P = pwbench::AppBuilder;

    // MAIN: a JQ620 form with every control type that needs no media or
    // carries our own pictures.
    demo.BeginForm({QStringLiteral("MAIN"), 9, 1, QStringLiteral("16777215")});
    int16_t k;
    if ((k = demo.Add("label", 10, 10, 300, 30))) s.LabelProps[P::Prop(k)].strCaption = QStringLiteral("Welcome");
    if ((k = demo.Add("image", 680, 10, 96, 48))) s.ImageProps[P::Prop(k)].strImageFile = QStringLiteral("logo.png");
    demo.Add("line", 10, 70, 790, 70);
    if ((k = demo.Add("button", 10, 90, 120, 40))) {
        s.ButtonProps[P::Prop(k)].strCaption = QStringLiteral("Pay");
        s.ButtonProps[P::Prop(k)].strImageFile = QStringLiteral("btn_up.png");
        s.ButtonProps[P::Prop(k)].strImageFilePressed = QStringLiteral("btn_down.png");
    }
    if ((k = demo.Add("checkbox", 150, 90, 160, 30))) {
        s.CheckBoxProps[P::Prop(k)].strCaption = QStringLiteral("Receipt");
        s.CheckBoxProps[P::Prop(k)].strUncheckedImageFile = QStringLiteral("chk_off.png");
        s.CheckBoxProps[P::Prop(k)].strCheckedImageFile = QStringLiteral("chk_on.png");
    }
    demo.Add("box", 330, 90, 100, 40);
    demo.Add("groupbox", 10, 150, 300, 110);
    if ((k = demo.Add("radiobutton", 20, 175, 120, 30))) s.RadioButtonProps[P::Prop(k)].strCaption = "Card";
    if ((k = demo.Add("radiobutton", 20, 215, 120, 30))) s.RadioButtonProps[P::Prop(k)].strCaption = "Cash";
    demo.Add("listbox", 330, 150, 200, 110);
    demo.Add("textbox", 550, 150, 230, 110);
    if ((k = demo.Add("marquee", 10, 280, 520, 30))) s.MarqueeProps[P::Prop(k)].strText = "Thank you for shopping";
    demo.Add("fnkeybtn", 550, 280, 110, 40);
    demo.Add("editfield", 10, 330, 250, 30);
    // An animation and a video without their files: the demo carries no Eet
    // file and no film, so both show their frame only.
    demo.Add("animation", 680, 330, 100, 60);
    demo.Add("video", 550, 400, 120, 70);
    demo.Add("hardkeypad", 0, 0, 0, 0);
    ok = demo.EndForm();

    // PINPAD: a JQ430 form on a background picture with the on-screen keypad.
    demo.BeginForm({QStringLiteral("PINPAD"), 6, 2, QStringLiteral("back.png")});
    if ((k = demo.Add("label", 10, 5, 200, 24))) s.LabelProps[P::Prop(k)].strCaption = QStringLiteral("Enter PIN");
    demo.Add("keypad", 150, 40, 180, 200);
    ok = demo.EndForm() && ok;

    // DONE: a small JQ440 form.
    demo.BeginForm({QStringLiteral("DONE"), 3, 1, QStringLiteral("15794175")});
    if ((k = demo.Add("label", 10, 10, 300, 30))) s.LabelProps[P::Prop(k)].strCaption = QStringLiteral("Approved");
    demo.Add("box", 10, 60, 300, 4);
    if ((k = demo.Add("button", 100, 160, 120, 40))) s.ButtonProps[P::Prop(k)].strCaption = QStringLiteral("OK");
    ok = demo.EndForm() && ok;

    ok = demo.Finish() && ok;
    std::printf("%s: %d forms written into %s\n", ok ? "done" : "FAILED", int(s.gApp.NumForms), qPrintable(out));
    return ok ? 0 : 1;
}
