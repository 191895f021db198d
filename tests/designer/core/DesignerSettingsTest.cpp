// The settings object: each setter changes its value and announces the
// change once; setting the value already held announces nothing. The store
// loads through the setters.
#include "designer/core/DesignerSettings.h"
#include "designer/core/DesignerTables.h"
#include "designer/core/modSettings.h"

#include <QObject>
#include <functional>
#include <gtest/gtest.h>
#include <map>

using namespace pw;

namespace {

// One row per setter: set moves the value off its default, and isSet tells whether that moved
// value is held. A new setter needs a row here to be covered by the test below.
struct SetterCase {
    const char* name;
    std::function<void(DesignerSettings&)> set;     // away from the default
    std::function<bool(const DesignerSettings&)> isSet;
};

const std::vector<SetterCase>& SetterCases() {
    using S = DesignerSettings;
    // Built once and kept, so each call returns the same rows with the same name pointers; the
    // test's inner loop relies on that.
    static const std::vector<SetterCase> cases = {
        {"GridSize", [](S& s) { s.SetGridSize(8); }, [](const S& s) { return s.giGridSize() == 8; }},
        {"SavedGridSize", [](S& s) { s.SetSavedGridSize(0); }, [](const S& s) { return s.giSavedGridSize() == 0; }},
        {"ShowGrid", [](S& s) { s.SetShowGrid(true); }, [](const S& s) { return s.gbShowGrid() == kTrue; }},
        {"SnapToGrid", [](S& s) { s.SetSnapToGrid(false); }, [](const S& s) { return s.gbSnapToGrid() == kFalse; }},
        {"GenerateLog", [](S& s) { s.SetGenerateLog(false); }, [](const S& s) { return s.gbGenerateLog() == kFalse; }},
        {"GenerateZipFile", [](S& s) { s.SetGenerateZipFile(false); },
         [](const S& s) { return s.gbGenerateZipFile() == kFalse; }},
        {"ShowFormType", [](S& s) { s.SetShowFormType(false); },
         [](const S& s) { return s.gbShowFormType() == kFalse; }},
        {"GenerateUTF8Text", [](S& s) { s.SetGenerateUTF8Text(false); },
         [](const S& s) { return s.gbGenerateUTF8Text() == kFalse; }},
        {"ShowAnimControlBorders", [](S& s) { s.SetShowAnimControlBorders(true); },
         [](const S& s) { return s.gbShowAnimControlBorders() == kTrue; }},
        {"LogLevel", [](S& s) { s.SetLogLevel(7); }, [](const S& s) { return s.glLogLevel() == 7; }},
        {"DefFontName", [](S& s) { s.SetDefFontName(QStringLiteral("DejaVu Sans")); },
         [](const S& s) { return s.gstrDefFontName() == QStringLiteral("DejaVu Sans"); }},
        {"DefFontSize", [](S& s) { s.SetDefFontSize(14); }, [](const S& s) { return s.giDefFontSize() == 14; }},
        {"DefFontAttribs", [](S& s) { s.SetDefFontAttribs(3); }, [](const S& s) { return s.glDefFontAttribs() == 3; }},
        {"GenerateJq4xxFormDeck", [](S& s) { s.SetGenerateJq4xxFormDeck(false); },
         [](const S& s) { return s.gbGenerateJq4xxFormDeck() == kFalse; }},
        {"GenerateJq6xxFormDeck", [](S& s) { s.SetGenerateJq6xxFormDeck(false); },
         [](const S& s) { return s.gbGenerateJq6xxFormDeck() == kFalse; }},
        {"Jq6xxFormDeckPackageName", [](S& s) { s.SetJq6xxFormDeckPackageName(QStringLiteral("deck")); },
         [](const S& s) { return s.gstrJq6xxFormDeckPackageName() == QStringLiteral("deck"); }},
        {"Jq6xxFormDeckPackageVersion", [](S& s) { s.SetJq6xxFormDeckPackageVersion(QStringLiteral("1.2")); },
         [](const S& s) { return s.gstrJq6xxFormDeckPackageVersion() == QStringLiteral("1.2"); }},
        {"Jq6xxFormDeckPackageUser", [](S& s) { s.SetJq6xxFormDeckPackageUser(QStringLiteral("usr2")); },
         [](const S& s) { return s.gstrJq6xxFormDeckPackageUser() == QStringLiteral("usr2"); }},
    };
    return cases;
}

} // namespace

TEST(DesignerSettings, EachSetterChangesItsValueAndAnnouncesItOnce) {
    for (const SetterCase& c : SetterCases()) {
        SCOPED_TRACE(c.name);
        DesignerSettings s;
        int changes = 0;
        QObject::connect(&s, &DesignerSettings::changed, [&] { ++changes; });
        // Guards the row itself: if its value equalled the default, the setter would announce
        // nothing and the count below would fail for the wrong reason. GridSize, for one, goes
        // from 4 to 8.
        ASSERT_FALSE(c.isSet(s));
        c.set(s);
        EXPECT_TRUE(c.isSet(s));
        EXPECT_EQ(changes, 1);
        c.set(s);  // the same value again: no change
        EXPECT_EQ(changes, 1);
        // Only this value moved off its default.
        int others = 0;
        const DesignerSettings fresh;
        // The other rows must answer as they do for an untouched object. This catches a setter
        // that writes two values, such as SetGridSize moving the saved size as well. The names are
        // compared as pointers, which works because both loops walk the same static rows.
        for (const SetterCase& o : SetterCases())
            if (o.name != c.name && o.isSet(s) != o.isSet(fresh)) ++others;
        EXPECT_EQ(others, 0);
    }
}

// Other tests lean on these values. A SetterCases row must differ from its default here, and the
// load test counts three changes only because keys absent from the store come back equal to what
// is already held.
TEST(DesignerSettings, DefaultsAreThoseOfAFirstStart) {
    const DesignerSettings s;
    EXPECT_EQ(s.giGridSize(), 4);
    EXPECT_EQ(s.giSavedGridSize(), 4);
    EXPECT_EQ(s.gbShowGrid(), kFalse);
    EXPECT_EQ(s.gbSnapToGrid(), kTrue);
    EXPECT_EQ(s.gbGenerateLog(), kTrue);
    EXPECT_EQ(s.gbGenerateZipFile(), kTrue);
    EXPECT_EQ(s.gbShowFormType(), kTrue);
    EXPECT_EQ(s.gbGenerateUTF8Text(), kTrue);
    EXPECT_EQ(s.gbShowAnimControlBorders(), kFalse);
    EXPECT_EQ(s.glLogLevel(), 2);
    EXPECT_EQ(s.gstrDefFontName(), QStringLiteral("Bitstream Vera Sans Mono"));
    EXPECT_EQ(s.giDefFontSize(), 10);
    EXPECT_EQ(s.glDefFontAttribs(), 0);
    EXPECT_EQ(s.gbGenerateJq4xxFormDeck(), kTrue);
    EXPECT_EQ(s.gbGenerateJq6xxFormDeck(), kTrue);
    EXPECT_TRUE(s.gstrJq6xxFormDeckPackageName().isEmpty());
}

namespace {
// An in-memory store for the load test. It ignores the first two arguments and looks up by key
// alone, so the same key under two sections would share one value.
class MapBackend : public SettingsBackend {
public:
    std::map<QString, QString> stored;
    QString get(const QString&, const QString&, const QString& key, const QString& def) override {
        // A missing key gives back the caller's default and is not added to the map.
        auto it = stored.find(key);
        return it == stored.end() ? def : it->second;
    }
    void save(const QString&, const QString&, const QString& key, const QString& value) override {
        stored[key] = value;
    }
};
} // namespace

TEST(DesignerSettings, LoadingTheStoreAnnouncesEachValueItChanges) {
    ResetDesignerState();
    auto backend = std::make_unique<MapBackend>();
    // Three values that differ from the defaults: True becomes False, 4 becomes 6, and an empty
    // user becomes usr3. They are stored as text, so the load has to convert them.
    backend->stored = {{QStringLiteral("SnapToGrid"), QStringLiteral("False")},
                       {QStringLiteral("GridSize"), QStringLiteral("6")},
                       {QStringLiteral("Jq6xxFormDeckPackageUser"), QStringLiteral("usr3")}};
    SetSettingsBackend(std::move(backend));
    int changes = 0;
    // Connected after the reset and before the load, so that only changes made by the load are
    // counted.
    QObject::connect(&g().settings, &DesignerSettings::changed, [&] { ++changes; });
    WindowInfo w;
    w.name = QStringLiteral("frmMain");
    AppSettings(QStringLiteral("Load"), QStringLiteral("Settings"), w);
    // The backend is shared by the whole program; dropping it here keeps this map out of later
    // tests.
    SetSettingsBackend(nullptr);
    EXPECT_EQ(g().settings.gbSnapToGrid(), kFalse);
    // The stored GridSize key lands in the saved size and not in the size in use, hence 6 here and
    // 4 on the next line.
    EXPECT_EQ(g().settings.giSavedGridSize(), 6);
    EXPECT_EQ(g().settings.giGridSize(), 4);  // the start-up takes the saved size over
    EXPECT_EQ(g().settings.gstrJq6xxFormDeckPackageUser(), QStringLiteral("usr3"));
    EXPECT_EQ(changes, 3);  // the defaults the store gave for the rest change nothing
}
