// Keyplant: which keys it writes for which command line.
#include "ShellFixture.h"
#include "shell/keyplant/Keyplant.h"

using namespace shelltest;
using platform::HKEY_CLASSES_ROOT;

namespace {

// Every test starts with a small file in place of the handler library and three registered
// classes: two name that library and the third names another server. The helpers then read back
// which file types Keyplant bound.
class KeyplantTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        programDir = pwtest::freshDir(QStringLiteral("App"));
        library = programDir + QStringLiteral("/libcrateoncontext.so");
        pwtest::writeFile(library, "ELF");
        registerClass(QStringLiteral("{1D3CC729-E57A-4E11-AF8D-EE17728EC741}"), library);
        registerClass(QStringLiteral("{4AAB6DFD-7E1A-41D5-BCA7-57F2B338B55F}"), library);
        registerClass(QStringLiteral("{00000000-1111-2222-3333-444444444444}"), QStringLiteral("/elsewhere/other.so"));
    }
    static void registerClass(const QString& id, const QString& server) {
        // The empty value name addresses the default value of the key, where the server path is
        // kept.
        shell::SetRegValue(HKEY_CLASSES_ROOT, QStringLiteral("CLSID\\") + id + QStringLiteral("\\InprocServer32"), QString(), server);
    }
    static QString handlerOf(const QString& type) {
        return shell::GetRegValue(HKEY_CLASSES_ROOT, type + QStringLiteral("\\shellex\\ShellpickHandlers\\Crateon"), QString());
    }
    // Lists the top-level keys of the registry that carry a Crateon handler, in the order the
    // registry enumerates them. That order, not the order of the command line, is what the
    // expected lists follow. If the enumeration fails the result is empty.
    static QStringList boundTypes() {
        QStringList out;
        const QStringList keys = platform::registry::enumKeys(HKEY_CLASSES_ROOT, QString()).value_or(QStringList());
        for (const QString& k : keys)
            if (!handlerOf(k).isEmpty()) out << k;
        return out;
    }
    QString programDir, library;
};

const QString kClass = QStringLiteral("{1D3CC729-E57A-4E11-AF8D-EE17728EC741}");

TEST_F(KeyplantTest, DefaultBindsAllFilesAndFolders) {
    // An empty command line selects the library beside the program and the two default types, and
    // the return value names the types bound.
    EXPECT_EQ(shell::KeyplantMain(QString(), programDir), (QStringList{"*", "Folder"}));
    EXPECT_EQ(handlerOf(QStringLiteral("*")), kClass);  // the first class the registry lists for the library
    EXPECT_EQ(handlerOf(QStringLiteral("Folder")), kClass);
    const auto v = platform::registry::queryValue(HKEY_CLASSES_ROOT, QStringLiteral("Folder\\shellex\\ShellpickHandlers\\Crateon"), QString());
    EXPECT_EQ(v->type, platform::REG_SZ);
    EXPECT_EQ(v->size(), 39u);  // 38 characters and the terminating NUL
}

TEST_F(KeyplantTest, CommandLines) {
    // A command line has three fields split by semicolons: library, types, and a last one that
    // must be present, since "%1;*" alone binds nothing. The rows ending in "x" are still found
    // under the Crateon key, so the last field does not choose the key name. Blanks around a type
    // are dropped, and ".gz,," yields just .gz.
    struct Case {
        const char* name;
        QString commandLine;
        QStringList bound;
    };
    // %1 stands for the handler library beside the program.
    const Case cases[] = {
        {"two fields", QStringLiteral("%1;*"), {}},
        {"quoted library", QStringLiteral("\"%1\";.tgz,.tar;Crateon"), {".tar", ".tgz"}},
        {"blanks around types", QStringLiteral("%1; * , Folder ;x"), {"*", "Folder"}},
        {"empty type", QStringLiteral("%1;.gz,,;x"), {".gz"}},
        {"missing library", QStringLiteral("%1.none;.tgz;x"), {}},
        {"unregistered library", QStringLiteral("%1.other;.tgz;x"), {}},
    };
    for (const Case& c : cases) {
        // Each row needs a registry without the bindings of the row before, or boundTypes would
        // report those too. SetUp also sets library, so it must run before the path is put into
        // the command line.
        SetUp();
        // This file exists but no class names it, so its row fails at the class lookup and not
        // because the file is missing.
        pwtest::writeFile(library + QStringLiteral(".other"), "ELF");
        shell::KeyplantMain(c.commandLine.arg(library), programDir);
        EXPECT_EQ(boundTypes(), c.bound) << c.name;
    }
}

TEST_F(KeyplantTest, LongNamesOfRegisteredServers) {
    // A registered path with "~" is compared in its long form; here the
    // file really is spelt with the "~", so the form is the same path.
    const QString tilde = programDir + QStringLiteral("/CRATEO~1");
    QDir().mkpath(tilde);
    const QString lib = tilde + QStringLiteral("/libcrateoncontext.so");
    pwtest::writeFile(lib, "ELF");
    // GetLongName gives the path back unchanged in all three calls: for a file that exists under
    // that spelling, for a path that does not exist, and for a drive path.
    EXPECT_EQ(shell::GetLongName(lib), lib);
    EXPECT_EQ(shell::GetLongName(QStringLiteral("/no/such/CRATEO~1/x.so")), QStringLiteral("/no/such/CRATEO~1/x.so"));
    EXPECT_EQ(shell::GetLongName(QStringLiteral("C:\\Progra~1\\x.dll")), QStringLiteral("C:\\Progra~1\\x.dll"));
    registerClass(QStringLiteral("{22222222-1111-2222-3333-444444444444}"), lib);
    EXPECT_EQ(shell::FindClsidOfDll(lib), QStringLiteral("{22222222-1111-2222-3333-444444444444}"));
    // A library no class names gives an empty string, not an error.
    EXPECT_EQ(shell::FindClsidOfDll(programDir + QStringLiteral("/nothing.so")), QString());
}

TEST_F(KeyplantTest, ServersComparedInTheirCanonicalForm) {
    // The library's folder reached through a symbolic link, and paths with
    // "." and "..", name the same library; a registered file that is gone
    // is compared in its cleaned form.
    const QString linked = pwtest::freshDir(QStringLiteral("Linked")) + QStringLiteral("/App");
    ASSERT_TRUE(QFile::link(programDir, linked));
    const QString viaLink = linked + QStringLiteral("/libcrateoncontext.so");
    const QString id = QStringLiteral("{22222222-1111-2222-3333-444444444444}");
    struct Case {
        const char* what;
        QString registered, given;
        QString found;
    };
    // In the fourth row neither file exists, so both texts are cleaned: /gone/a/../b/lib.so and
    // /gone/b/./lib.so both become /gone/b/lib.so. The last row shows that a bare registered name
    // is not completed with the library's folder.
    const Case cases[] = {
        {"registered through the link", viaLink, library, id},
        {"given through the link", library, viaLink, id},
        {"dot and dot-dot", programDir + QStringLiteral("/./sub/../libcrateoncontext.so"), library, id},
        {"gone, cleaned", QStringLiteral("/gone/a/../b/lib.so"), QStringLiteral("/gone/b/./lib.so"), id},
        {"another library", programDir + QStringLiteral("/libother.so"), library, QString()},
        {"relative registered name", QStringLiteral("libcrateoncontext.so"), library, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The base SetUp is called on purpose. The one of this class would register two classes
        // for the library again, and the rows that expect no match would find them.
        ShellFixture::SetUp();
        registerClass(id, c.registered);
        // Standard strings are compared because GoogleTest prints them readably when they differ.
        EXPECT_EQ(shell::FindClsidOfDll(c.given).toStdString(), c.found.toStdString());
    }
}

} // namespace
