#pragma once
// A whole generation run in this process on a copy of the fixture
// application GOLD, with the real reader, handlers and driver.
#include "FilesTestSupport.h"

#include "designer/core/FontRegistry.h"
#include "designer/core/FontTableOverride.h"
#include "designer/core/modFonts.h"
#include "designer/files/modGenerate.h"
#include "fixtures/generation/GoldenExpected.h"
#include "platform/ProcessRunner.h"

#include <QDir>
#include <QFile>

namespace pwgentest {
using namespace pw;
using namespace pwtest;

inline void copyFolder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    for (const QString& f : QDir(from).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(from + "/" + f, to + "/" + f)) << f.toStdString();
}

inline QStringList tarList(const QString& archive, const QString& dir) {
    auto r = platform::runProcess(QStringLiteral("/usr/bin/tar"), {QStringLiteral("-tzf"), archive}, 30000, dir);
    EXPECT_TRUE(r.finished && r.exitCode == 0) << r.standardError.toStdString();
    QStringList out = QString::fromUtf8(r.standardOutput).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    out.sort();
    return out;
}

inline QByteArray tarMember(const QString& archive, const QString& member, const QString& dir) {
    auto r = platform::runProcess(QStringLiteral("/usr/bin/tar"), {QStringLiteral("-xzOf"), archive, member}, 30000,
                                  dir);
    EXPECT_TRUE(r.finished && r.exitCode == 0) << r.standardError.toStdString();
    return r.standardOutput;
}

// The progress caption over the canvas as the window state shows it, one
// entry per shown caption or hiding: the caption while it is shown, "hidden"
// when it is not (an entry only when what is shown changes).
class CaptionRecorder {
public:
    CaptionRecorder() {
        QObject::connect(&g().win, &MainWindowState::changed, &context_, [this] {
            const MainWindowState& w = g().win;
            const QString now = w.lblGenerateVisible() ? w.lblGenerate() : QStringLiteral("hidden");
            if (now != last_) shown.append(now);
            last_ = now;
        });
    }
    QStringList shown;

private:
    QObject context_;
    QString last_ = QStringLiteral("hidden");
};

class GenerationGolden : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        ResetFileLayerHooks();  // the real control factory
        FontRegistry::setCurrent(nullptr);  // the fonts installed on this machine
        dir = freshDir(QStringLiteral("gold"));
        copyFolder(QStringLiteral(PW_FIXTURES_DIR "/generation/GOLD"), dir);
        DesignerState& s = g();
        s.gbBatchMode = kTrue;
        s.gbFormSaved = kTrue;  // no form open: nothing to save
        s.settings.SetGenerateLog(true);
        s.settings.SetGenerateZipFile(true);
        s.settings.SetGenerateJq4xxFormDeck(true);
        s.settings.SetGenerateJq6xxFormDeck(true);
        s.settings.SetGenerateUTF8Text(false);
        s.settings.SetJq6xxFormDeckPackageName(QStringLiteral("gold-formdeck"));
        s.settings.SetJq6xxFormDeckPackageVersion(QStringLiteral("1.0.0"));
        s.settings.SetJq6xxFormDeckPackageUser(QStringLiteral("usr1"));
        GetInstalledFonts(s.gdicInstalledFonts, s.gdicFixedPitchFonts);
        ASSERT_TRUE(s.gdicInstalledFonts.Exists(QStringLiteral("Bitstream Vera Sans Mono")));
        s.settings.SetDefFontName(QStringLiteral("Bitstream Vera Sans Mono"));
        s.settings.SetDefFontSize(10);
    }

    void TearDown() override {
        ClearFontTableOverride();
        FilesTest::TearDown();
    }

    bool Generate() {
        QString app = dir + QStringLiteral("/GOLD.APP");
        g().gApp.strAppFile = app;
        if (!ReadApplicationFile(app)) {
            ADD_FAILURE() << "the application file was not read";
            return false;
        }
        return modGenerate::mnuGenerate_Click();
    }

    void ExpectGoldenOutputs() {
        for (const pwgold::ExpectedFile& f : pwgold::kExpectedFiles) {
            const QByteArray actual = readFile(dir + "/" + QLatin1String(f.name));
            const QByteArray expected = f.bytes();
            EXPECT_EQ(actual.toHex(' ').toStdString(), expected.toHex(' ').toStdString()) << f.name;
        }
    }
};

} // namespace pwgentest
