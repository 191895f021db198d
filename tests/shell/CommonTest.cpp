// Path and registry procedures of the handlers.
#include "platform/Registry.h"
#include "shell/framework/Common.h"
#include "shell/framework/RegistryStuff.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace shell;

namespace {

// Calls the handlers' path, text and registry procedures directly, mostly from tables of input and
// expected result, with S turning the UTF-8 literals into QString. The text tables take both
// backslash and slash paths and need no files. Rules that depend on what is on the disk run in a
// fresh folder, and the registry test directs the machine's values to a fresh folder before its
// first write.
const QString S(const char* s) { return QString::fromUtf8(s); }

TEST(PathProcedures, TextRules) {
    struct Case {
        // The procedures in the table share this signature, so one loop can run them all; fnName
        // only tells in a failure message which one it was.
        QString (*fn)(const QString&);
        const char* fnName;
        const char* in;
        const char* out;
    };
    // AbbreviatePath cuts each folder name longer than three characters to three and "..", so
    // "Tar" stays while "abcd" becomes the longer "abc..". GetPackageName takes the folder that
    // holds the file, and falls back to the file's base name when the file lies in the root or has
    // no folder.
    const Case cases[] = {
        {AbbreviatePath, "AbbreviatePath", "C:\\Program Files\\Tar\\", "C:\\Pro..\\Tar\\"},
        {AbbreviatePath, "AbbreviatePath", "C:\\", "C:\\"},
        {AbbreviatePath, "AbbreviatePath", "C:\\abcd", "C:\\abc.."},
        {AbbreviatePath, "AbbreviatePath", "/home/user/pkgs/", "/hom../use../pkg../"},
        {AddBackslash, "AddBackslash", "", "\\"},
        {AddBackslash, "AddBackslash", "C:\\Apps", "C:\\Apps\\"},
        {AddBackslash, "AddBackslash", "C:\\", "C:\\"},
        {AddBackslash, "AddBackslash", "/opt/crateon", "/opt/crateon/"},
        {GetBaseName, "GetBaseName", "C:\\Work\\app.tar.gz", "app.tar"},
        {GetBaseName, "GetBaseName", "C:\\Work\\README", "README"},
        {GetFileExtension, "GetFileExtension", "C:\\Work\\app.TGZ", "TGZ"},
        {GetFileExtension, "GetFileExtension", "C:\\v1.2\\README", ""},  // the last component only
        {GetFileExtension, "GetFileExtension", "/srv/v1.2/README", ""},
        {GetFileExtension, "GetFileExtension", "C:\\Work\\README", ""},
        {GetFileExtension, "GetFileExtension", "a.b.tbz2", "tbz2"},
        {GetPackageName, "GetPackageName", "C:\\Work\\Pkg\\main.c", "Pkg"},
        {GetPackageName, "GetPackageName", "C:\\main.c", "main"},
        {GetPackageName, "GetPackageName", "main.c", "main"},
        {GetParentFolder, "GetParentFolder", "C:\\Work\\app.tgz", "C:\\Work\\"},
        {GetParentFolder, "GetParentFolder", "app.tgz", ""},
        {GetFileTitle, "GetFileTitle", "C:\\Work\\app.tgz", "app.tgz"},
        {GetFileTitle, "GetFileTitle", "app.tgz", "app.tgz"},
        {StripQuotes, "StripQuotes", "  \"C:\\a b\\x.tgz\"  ", "C:\\a b\\x.tgz"},
        {StripQuotes, "StripQuotes", "  \"C:\\a b  ", "\"C:\\a b"},
        {StripQuotes, "StripQuotes", "\"\"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.fn(S(c.in)), S(c.out)) << c.fnName << "(" << c.in << ")";
    // After trimming, a single quote is left that would have to be both the opening and the
    // closing one; this throws, while a pair with nothing between gives an empty text.
    EXPECT_THROW(StripQuotes(S(" \" ")), ShellError);
}

TEST(PathProcedures, TarFilesAndSearches) {
    // The letter case of the extension does not matter, but there must be a dot: a file named just
    // "tgz" is no tar file.
    EXPECT_TRUE(IsTarFile(S("C:\\Work\\app.TGZ")));
    EXPECT_TRUE(IsTarFile(S("/w/a.z")));
    EXPECT_FALSE(IsTarFile(S("C:\\v1.2\\README")));
    EXPECT_FALSE(IsTarFile(S("/w/a.ipk")));
    EXPECT_FALSE(IsTarFile(S("/w/tgz")));
    // Positions count from 1, and 0 means not found.
    EXPECT_EQ(InStrReverse(S(".profile"), S(".")), 1);
    EXPECT_EQ(InStrReverse(S("a\\b\\c"), S("\\")), 4);
    EXPECT_EQ(InStrReverse(S("abc"), QString()), 0);
    // A match has to end at or before the start position: the "bc" at 5 reaches to 6, past 4, so
    // the one at 2 is found.
    EXPECT_EQ(InStrReverse(S("abcabc"), S("bc"), 4), 2);
    // A start beyond the end of the text finds nothing, -1 starts at the end, and 0 is refused
    // with an exception.
    EXPECT_EQ(InStrReverse(S("abc"), S("c"), 9), 0);
    EXPECT_EQ(InStrReverse(S("ABC"), S("b"), -1, Qt::CaseInsensitive), 2);
    EXPECT_THROW(InStrReverse(S("abc"), S("b"), 0), ShellError);
}

TEST(PathProcedures, SplitString) {
    struct Case {
        const char* text;
        const char* delim;
        QStringList parts;
    };
    const Case cases[] = {
        {"tar;;gz;", ";", {S("tar"), QString(), S("gz"), QString()}},
        {"tar", ";", {S("tar")}},
        {"", ";", {QString()}},
        {"a;b", "", {S("a;b")}},
        {"a<>b<>", "<>", {S("a"), S("b"), QString()}},
    };
    for (const Case& c : cases) {
        // The old entry shows that SplitString replaces the list and does not append to it.
        QStringList parts{S("stale")};
        SplitString(S(c.text), parts, S(c.delim));
        EXPECT_EQ(parts, c.parts) << c.text;
    }
    QStringList parts;
    // "aa" matches "aaa" at the first and at the second character; the procedure throws instead of
    // picking one.
    EXPECT_THROW(SplitString(S("aaa"), parts, S("aa")), ShellError);  // overlapping matches
}

TEST(PathProcedures, FileSystemRules) {
    const QString dir = pwtest::freshDir(QStringLiteral("paths"));
    const QString pkg = dir + QStringLiteral("/Pkg");
    QDir().mkpath(pkg);
    const QString file = dir + QStringLiteral("/app.tar.gz");
    pwtest::writeFile(file, "x");
    EXPECT_EQ(GetBaseName(pkg), QStringLiteral("Pkg"));
    EXPECT_EQ(GetBaseName(QStringLiteral("/")), QString());
    EXPECT_EQ(GetBaseName(QStringLiteral("/srv/ver.1")), QStringLiteral("ver"));  // a folder only when it exists
    // The same name as above, but now the folder exists, so ".1" belongs to the name and is no
    // extension.
    QDir().mkpath(dir + QStringLiteral("/ver.1"));
    EXPECT_EQ(GetBaseName(dir + QStringLiteral("/ver.1")), QStringLiteral("ver.1"));

    // Outer blanks, the quotes and a slash at the end are all taken off before the file is looked
    // up.
    EXPECT_TRUE(FileExists(QStringLiteral("  \"") + file + QStringLiteral("/\" ")));
    EXPECT_FALSE(FileExists(pkg));
    EXPECT_FALSE(FileExists(dir + QStringLiteral("/missing")));
    // A lone quote, for which StripQuotes throws, is answered here with false.
    EXPECT_FALSE(FileExists(QStringLiteral("\"")));
    const QString locked = dir + QStringLiteral("/locked");
    pwtest::writeFile(locked, "x");
    // A file that is there but cannot be read counts as missing.
    QFile::setPermissions(locked, QFileDevice::WriteOwner);
    if (!QFile(locked).open(QIODevice::ReadOnly)) {  // (root reads anything)
        EXPECT_FALSE(FileExists(locked));
    }

    EXPECT_TRUE(IsFolder(pkg));
    EXPECT_FALSE(IsFolder(file));
    // A missing path is an error for IsFolder, not a "no"; SelectionHasFolder passes it on even
    // when a real folder follows in the list.
    EXPECT_THROW(IsFolder(dir + QStringLiteral("/missing")), ShellError);
    EXPECT_FALSE(SelectionHasFolder({file}));
    EXPECT_TRUE(SelectionHasFolder({file, pkg}));
    EXPECT_THROW(SelectionHasFolder({dir + QStringLiteral("/missing"), pkg}), ShellError);
}

TEST(RegistryProcedures, TextValuesOnly) {
    // This has to come before the first registry call, so that the test starts with an empty store
    // of its own.
    qputenv("PW_MACHINE_CONFIG_DIR", pwtest::freshDir(QStringLiteral("machine")).toLocal8Bit());
    using platform::HKEY_LOCAL_MACHINE;
    namespace reg = platform::registry;
    const QString key = QStringLiteral("SOFTWARE\\Talvoren Inc\\Crateon");
    SetRegValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("InstallPath"), QStringLiteral("/opt/crateon"));
    EXPECT_EQ(GetRegValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("InstallPath")), QStringLiteral("/opt/crateon"));
    // Stored with its terminating NUL.
    EXPECT_EQ(reg::queryValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("InstallPath"))->size(), 13u);
    reg::setValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("Expand"),
                  platform::RegValue::string(QStringLiteral("%HOME%"), platform::REG_EXPAND_SZ));
    reg::setValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("Number"), platform::RegValue::dword(1));
    // The text goes on after an embedded NUL; GetRegValue returns only the part in front of it.
    reg::setValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("Nul"), platform::RegValue::string(QStringLiteral("ab") + QChar(0) + QStringLiteral("cd")));
    // Only plain text values are returned: an expandable string and a number read as empty, the
    // same as a missing key.
    EXPECT_EQ(GetRegValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("Expand")), QString());
    EXPECT_EQ(GetRegValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("Number")), QString());
    EXPECT_EQ(GetRegValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("Nul")), QStringLiteral("ab"));
    EXPECT_EQ(GetRegValue(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Nowhere"), QStringLiteral("x")), QString());
    SetRegValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("InstallPath"), QString());  // empty deletes
    EXPECT_FALSE(reg::queryValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("InstallPath")).has_value());
    DeleteRegValue(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Nowhere"), QStringLiteral("x"));  // silent
}

} // namespace
