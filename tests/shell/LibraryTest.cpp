// The handler libraries as a shell sees them: loaded with dlopen, their
// class objects, reference counts and self-registration, and the shellhost
// and keyplant programs end to end.
#include "ShellFixture.h"
#include "shell/crateon_context/CrateonContext.h"
#include "shell/framework/Common.h"
#include "shell/shellpick/Shellpick.h"

#include <QProcess>
#include <functional>
#include <dlfcn.h>

using namespace shelltest;

namespace {

const QString kBin = QStringLiteral(PW_BINARY_DIR "/bin");

// Tests either call load and use the entry points within this process, or start the built programs
// and read their output. Both ways look at the registry the programs write, so a binding made by
// one program can be checked here or used by the next.
class Library : public ShellFixture {
protected:
    void TearDown() override {
        // Tests that only run programs never load a library, hence the check. Interfaces must be
        // released before this point, because their code goes away with the library.
        if (lib) dlclose(lib);
    }
    // Fills the handle and the four entry points. It returns void because the ASSERT macros need
    // that, and a failed one ends this helper.
    void load(const char* name) {
        // RTLD_NOW resolves every symbol at once, so a library with an undefined one fails here
        // and not in the middle of a test. RTLD_LOCAL keeps its symbols from being used by
        // libraries loaded later.
        lib = dlopen((kBin + QLatin1Char('/') + QLatin1String(name)).toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(lib, nullptr) << dlerror();
        getClassObject = reinterpret_cast<PFN_DllGetClassObject>(dlsym(lib, "DllGetClassObject"));
        canUnloadNow = reinterpret_cast<PFN_DllCanUnloadNow>(dlsym(lib, "DllCanUnloadNow"));
        registerServer = reinterpret_cast<PFN_DllRegisterServer>(dlsym(lib, "DllRegisterServer"));
        unregisterServer = reinterpret_cast<PFN_DllUnregisterServer>(dlsym(lib, "DllUnregisterServer"));
        ASSERT_TRUE(getClassObject && canUnloadNow && registerServer && unregisterServer);
    }
    // Runs a program of the build with arguments; returns its standard output.
    QString run(const QString& program, const QStringList& args, int* exitCode = nullptr) {
        return runIn(kBin, program, args, exitCode);
    }
    // The same, with the program taken from another folder (a link to the build's).
    QString runIn(const QString& folder, const QString& program, const QStringList& args, int* exitCode = nullptr) {
        QProcess p;
        // The arguments go to the program as a list, without a command shell, so semicolons,
        // quotes and "*" arrive exactly as written.
        p.start(folder + QLatin1Char('/') + program, args);
        EXPECT_TRUE(p.waitForFinished(30000));
        if (exitCode) *exitCode = p.exitCode();
        // Each run replaces the text of the one before, so a test must look at lastError before it
        // starts the next program.
        lastError = QString::fromUtf8(p.readAllStandardError());
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    void* lib = nullptr;
    PFN_DllGetClassObject getClassObject = nullptr;
    PFN_DllCanUnloadNow canUnloadNow = nullptr;
    PFN_DllRegisterServer registerServer = nullptr;
    PFN_DllUnregisterServer unregisterServer = nullptr;
    QString lastError;
};

TEST_F(Library, OnlyTheEntryPointsAreExported) {
    load("libcrateoncontext.so");
    // These are the mangled names of two internal C++ functions, and dlsym gives null for a symbol
    // that is not exported. The parameter types are part of such a name, so it has to follow any
    // change of the signature.
    EXPECT_EQ(dlsym(lib, "_ZN5shell11GetBaseNameERK7QString"), nullptr);
    EXPECT_EQ(dlsym(lib, "_ZN8platform8registry10queryValueEjRK7QStringS3_"), nullptr);
}

TEST_F(Library, ReferenceCountsReturnToZeroAndTheLibraryMayUnload) {
    load("libcrateoncontext.so");
    EXPECT_EQ(canUnloadNow(), S_OK);
    IClassFactory* factory = nullptr;
    ASSERT_EQ(getClassObject(shell::CLSID_CrateonContext, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    // The factory alone keeps the library loaded.
    EXPECT_EQ(canUnloadNow(), S_FALSE);
    // Aggregation is refused for any outer object that is not null, so the factory itself serves
    // as one.
    IUnknown* outer = factory;
    void* p = nullptr;
    EXPECT_EQ(factory->CreateInstance(outer, IID_IShellExtInit, &p), CLASS_E_NOAGGREGATION);
    IShellExtInit* init = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IShellExtInit, reinterpret_cast<void**>(&init)), S_OK);
    // The lock belongs to the library and not to this factory, which is why it outlasts the
    // Release on the next line.
    EXPECT_EQ(factory->LockServer(true), S_OK);
    EXPECT_EQ(factory->Release(), 0u);
    EXPECT_EQ(canUnloadNow(), S_FALSE);  // object alive, server locked
    IContextMenu* cm = nullptr;
    IContextMenu3* cm3 = nullptr;
    ASSERT_EQ(init->QueryInterface(IID_IContextMenu, reinterpret_cast<void**>(&cm)), S_OK);
    ASSERT_EQ(init->QueryInterface(IID_IContextMenu3, reinterpret_cast<void**>(&cm3)), S_OK);
    // The three interfaces share one count. It stood at 3 after the two queries and falls to 2, 1
    // and 0, whichever interface is released first.
    EXPECT_EQ(init->Release(), 2u);
    EXPECT_EQ(cm3->Release(), 1u);
    EXPECT_EQ(cm->Release(), 0u);
    EXPECT_EQ(canUnloadNow(), S_FALSE);  // still locked
    // The first factory is gone, so a new one is needed to take the lock back.
    ASSERT_EQ(getClassObject(shell::CLSID_CrateonContext, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    factory->LockServer(false);
    factory->Release();
    // Factory, object and lock are all gone now. Any one of them left over would give S_FALSE.
    EXPECT_EQ(canUnloadNow(), S_OK);
    // Other classes: the record class is not creatable, unknown ones are not here.
    EXPECT_EQ(getClassObject(shell::CLSID_CrateonContextMnuInfo, IID_IClassFactory, &p), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(getClassObject(shell::CLSID_Shellpick, IID_IClassFactory, &p), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(p, nullptr);
}

TEST_F(Library, LoadedLibraryStartsThePackager) {
    load("libcrateoncontext.so");
    crateonOptions(QStringLiteral("1111111"));
    IClassFactory* factory = nullptr;
    ASSERT_EQ(getClassObject(shell::CLSID_CrateonContext, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    IShellExtInit* init = nullptr;
    factory->CreateInstance(nullptr, IID_IShellExtInit, reinterpret_cast<void**>(&init));
    // The object does not depend on its factory, which can be released as soon as the object
    // exists.
    factory->Release();
    ASSERT_NE(init, nullptr);
    initialize(init, {QStringLiteral("C:\\Work\\app.tgz")}, QStringLiteral("D:\\Target"));
    IContextMenu* cm = nullptr;
    init->QueryInterface(IID_IContextMenu, reinterpret_cast<void**>(&cm));
    init->Release();
    HMENU m = shellMenu();
    // Commands are numbered from 30, and the result 2 counts the two commands without the
    // separators.
    EXPECT_EQ(cm->QueryContextMenu(m, 1, 30, 100, CMF_NORMAL), 2);
    EXPECT_EQ(dump(m), QStringLiteral("Extract Here|Extract To C:\\Wor..\\app|-|-|Open|Properties"));
    // InvokeCommand expects an offset from the first id given to QueryContextMenu, so the item's
    // id is reduced by 30.
    invoke(cm, m->items[0].id - 30);
    // The archive is passed as folder and name, and the target folder D:\Target has gained its
    // trailing separator on the way.
    EXPECT_EQ(recordedArgs("crateon"), (QStringList{"-extract", "C:\\Work\\", "app.tgz", "D:\\Target\\"}));
    EXPECT_EQ(cm->Release(), 0u);
    DestroyMenu(m);
    EXPECT_EQ(canUnloadNow(), S_OK);
}

TEST_F(Library, SelfRegistrationWritesAndRemovesTheClasses) {
    load("libshellpick.so");
    // This runs inside the test process, so the library must find its own path: the InprocServer32
    // values below have to name the .so and not the test program.
    ASSERT_EQ(registerServer(), S_OK);
    const QString lib = kBin + QStringLiteral("/libshellpick.so");
    using platform::HKEY_CLASSES_ROOT;
    const QString cls = QStringLiteral("CLSID\\{F4D66B3E-2F14-47A3-965D-384678678832}");
    EXPECT_EQ(shell::GetRegValue(HKEY_CLASSES_ROOT, cls + QStringLiteral("\\InprocServer32"), QString()), lib);
    // The class key names the program id, and the program id's key leads back to the class, so a
    // lookup works from either side.
    EXPECT_EQ(shell::GetRegValue(HKEY_CLASSES_ROOT, cls, QString()), QStringLiteral("FieldcastContext.clsShellpick"));
    EXPECT_EQ(shell::GetRegValue(HKEY_CLASSES_ROOT, QStringLiteral("FieldcastContext.clsShellpick\\Clsid"), QString()),
              QStringLiteral("{F4D66B3E-2F14-47A3-965D-384678678832}"));
    EXPECT_EQ(shell::GetRegValue(HKEY_CLASSES_ROOT, QStringLiteral("CLSID\\{1100E2D7-D521-4490-88F9-78F908EBFA3A}\\InprocServer32"), QString()), lib);
    EXPECT_EQ(shell::GetRegValue(HKEY_CLASSES_ROOT, QStringLiteral("TypeLib\\{9403EB56-F58E-4B6F-B7B0-D7E24B2EC594}\\1.0"), QString()),
              QStringLiteral("FieldcastContext"));
    ASSERT_EQ(unregisterServer(), S_OK);
    namespace reg = platform::registry;
    EXPECT_FALSE(reg::keyExists(HKEY_CLASSES_ROOT, cls));
    EXPECT_FALSE(reg::keyExists(HKEY_CLASSES_ROOT, QStringLiteral("FieldcastContext.clsShellpick")));
    EXPECT_FALSE(reg::keyExists(HKEY_CLASSES_ROOT, QStringLiteral("TypeLib\\{9403EB56-F58E-4B6F-B7B0-D7E24B2EC594}")));
    // Two classes were registered for this library. The CLSID key itself is still readable but has
    // no subkeys, so both were removed.
    EXPECT_TRUE(reg::enumKeys(HKEY_CLASSES_ROOT, QStringLiteral("CLSID"))->isEmpty());
}

TEST_F(Library, KeyplantAndShellhostOnAFreshMachine) {
    // Starting at -1 makes sure that a 0 was reported by a program.
    int code = -1;
    run(QStringLiteral("shellhost"), {QStringLiteral("--register"), kBin + QStringLiteral("/libcrateoncontext.so")}, &code);
    ASSERT_EQ(code, 0) << qPrintable(lastError);
    run(QStringLiteral("shellhost"), {QStringLiteral("--register"), kBin + QStringLiteral("/libshellpick.so")}, &code);
    ASSERT_EQ(code, 0) << qPrintable(lastError);
    // Without arguments Keyplant takes the library beside itself and binds "*" and "Folder".
    run(QStringLiteral("keyplant"), {}, &code);
    EXPECT_EQ(code, 0);
    using platform::HKEY_CLASSES_ROOT;
    for (const char* type : {"*", "Folder"})
        EXPECT_EQ(shell::GetRegValue(HKEY_CLASSES_ROOT, QLatin1String(type) + QStringLiteral("\\shellex\\ShellpickHandlers\\Crateon"), QString()),
                  QStringLiteral("{1D3CC729-E57A-4E11-AF8D-EE17728EC741}"))
            << type;
    // The installation binds the download program's handler to packages.
    shell::SetRegValue(HKEY_CLASSES_ROOT, QStringLiteral(".tgz\\shellex\\ShellpickHandlers\\Fieldcast"), QString(),
                       QStringLiteral("{F4D66B3E-2F14-47A3-965D-384678678832}"));
    // Both handlers read their switches from the registry, and with either one off its items would
    // be absent from the listing below.
    crateonOptions(QStringLiteral("1111111"));
    fieldcastFlag(QStringLiteral("1"));
    const QString archive = work + QStringLiteral("/app.tgz");
    pwtest::writeFile(archive, "x");

    const QString listing = run(QStringLiteral("shellhost"), {archive}, &code);
    EXPECT_EQ(code, 0) << qPrintable(lastError);
    // The work folder differs between runs, so the expected caption is built with the same
    // shortening the handler uses.
    const QString abbreviated = shell::AbbreviatePath(work + QLatin1Char('/'));
    // Separators are printed as "---" and get no number. The numbers run on across both handlers:
    // the download is 1 and the packager's items are 2 to 5.
    EXPECT_EQ(listing, QStringLiteral("---\n---\n"
                                      "1. Download to Jq...  [Download to Jq device.]\n"
                                      "---\n---\n---\n---\n"
                                      "2. Extract Using Crateon..  [Explore/extract tar file using Crateon.]\n"
                                      "3. Extract Here  [Extract contents of tar file to this folder.]\n"
                                      "4. Extract To %1app  [Extract contents of tar to subfolder of this folder.]\n"
                                      "5. Set Permissions Using Crateon  [Set Jq400 permissions for selected items using Crateon.]\n"
                                      "---\n---\n---\n")
                           .arg(abbreviated));

    // An item can be chosen by its caption or, as in the next run, by its number in the listing,
    // where 3 is Extract Here.
    run(QStringLiteral("shellhost"), {QStringLiteral("--invoke"), QStringLiteral("Download to Jq..."), archive}, &code);
    EXPECT_EQ(code, 0) << qPrintable(lastError);
    EXPECT_EQ(recordedArgs("fieldcast"), QStringList{archive});
    run(QStringLiteral("shellhost"), {QStringLiteral("--invoke"), QStringLiteral("3"), archive}, &code);
    EXPECT_EQ(code, 0);
    // Extract Here uses the archive's own folder as the target, so the first and last paths are
    // equal.
    EXPECT_EQ(recordedArgs("crateon"), (QStringList{"-extract", work + QLatin1Char('/'), "app.tgz", work + QLatin1Char('/')}));
    // A caption that matches no item is an error of the call, so the exit code is 1.
    run(QStringLiteral("shellhost"), {QStringLiteral("--invoke"), QStringLiteral("Nothing"), archive}, &code);
    EXPECT_EQ(code, 1);

    // A folder gets the packager's items from the "Folder" binding.
    const QString listingFolder = run(QStringLiteral("shellhost"), {work}, &code);
    EXPECT_TRUE(listingFolder.contains(QStringLiteral("Package Using Crateon..")));
    EXPECT_FALSE(listingFolder.contains(QStringLiteral("Download")));
}

// The build reached through a symbolic link: the library registered under
// one form of its path and Keyplant run through, or given, the other still
// binds the handler, and shellhost then finds it.
TEST_F(Library, KeyplantThroughASymbolicLink) {
    // The link sits in its own fresh folder, which gives every file of the build a second path.
    const QString linked = pwtest::freshDir(QStringLiteral("linked")) + QStringLiteral("/bin");
    ASSERT_TRUE(QFile::link(kBin, linked));
    const QString realLib = kBin + QStringLiteral("/libcrateoncontext.so");
    const QString linkedLib = linked + QStringLiteral("/libcrateoncontext.so");
    struct Case {
        const char* what;
        QString registered; // the path shellhost --register is given
        QString keyplantFolder;
        QStringList args;
        QString type; // the type that must be bound
    };
    // The first two rows give no arguments, so Keyplant looks for the library in the folder it was
    // started from. The last two name the library themselves. In every row but the first, the
    // registered path and the one Keyplant works with differ.
    const Case cases[] = {
        {"registered and run through the link", linkedLib, linked, {}, QStringLiteral("*")},
        {"registered through the link, run from the build", linkedLib, kBin, {}, QStringLiteral("Folder")},
        {"registered from the build, library given through the link",
         realLib,
         linked,
         {linkedLib + QStringLiteral(";.tgz;Crateon")},
         QStringLiteral(".tgz")},
        {"registered through the link, library given from the build",
         linkedLib,
         kBin,
         {realLib + QStringLiteral(";.tgz;Crateon")},
         QStringLiteral(".tgz")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new registry for each row makes sure the binding checked below was written by this
        // row.
        SetUp();
        int code = -1;
        runIn(linked, QStringLiteral("shellhost"), {QStringLiteral("--register"), c.registered}, &code);
        ASSERT_EQ(code, 0) << qPrintable(lastError);
        runIn(c.keyplantFolder, QStringLiteral("keyplant"), c.args, &code);
        EXPECT_EQ(code, 0);
        // Keyplant reports a library it cannot bind on standard error, so silence is part of
        // success.
        EXPECT_TRUE(lastError.isEmpty()) << qPrintable(lastError);
        EXPECT_EQ(shell::GetRegValue(platform::HKEY_CLASSES_ROOT,
                                     c.type + QStringLiteral("\\shellex\\ShellpickHandlers\\Crateon"), QString())
                      .toStdString(),
                  "{1D3CC729-E57A-4E11-AF8D-EE17728EC741}");
    }
    // The last binding is the one a person sees: shellhost offers the items.
    crateonOptions(QStringLiteral("1111111"));
    const QString archive = work + QStringLiteral("/app.tgz");
    pwtest::writeFile(archive, "x");
    int code = -1;
    const QString listing = run(QStringLiteral("shellhost"), {archive}, &code);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(listing.contains(QStringLiteral("Extract Here"))) << qPrintable(listing) << qPrintable(lastError);
}

// A library that is not there, or that no registered class names: nothing
// is bound, standard error says so once, naming the library, and the exit
// code stays 0.
TEST_F(Library, KeyplantSaysWhenNoClassNamesTheLibrary) {
    const QString lib = kBin + QStringLiteral("/libcrateoncontext.so");
    const QString missing = work + QStringLiteral("/nolib.so");
    // One row for each way to end without a class: nothing registered, only another library
    // registered, or no such file, with the path bare and in quotes.
    struct Case {
        const char* what;
        QStringList args;
        bool registerHandlers;
        QString named; // the library the line names
        bool fileMissing;
    };
    const Case cases[] = {
        {"nothing registered, default library", {}, false, lib, false},
        {"only the other handler registered, library named",
         {lib + QStringLiteral(";.tgz,Folder;Crateon")},
         true,
         lib,
         false},
        {"library file missing", {missing + QStringLiteral(";.tgz;X")}, true, missing, true},
        {"library file missing, quoted",
         {QLatin1Char('"') + missing + QStringLiteral("\";*,Folder;X")},
         false,
         missing,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        int code = -1;
        // The other library puts classes into the registry, so the search has entries to compare
        // and must still find none for this library.
        if (c.registerHandlers) {
            run(QStringLiteral("shellhost"), {QStringLiteral("--register"), kBin + QStringLiteral("/libshellpick.so")},
                &code);
            ASSERT_EQ(code, 0) << qPrintable(lastError);
        }
        const QString out = run(QStringLiteral("keyplant"), c.args, &code);
        EXPECT_EQ(code, 0);
        EXPECT_TRUE(out.isEmpty()) << qPrintable(out);
        // Together the two counts demand exactly one line that names the library once, however
        // many types were asked for.
        EXPECT_EQ(lastError.count(c.named), 1) << qPrintable(lastError);
        EXPECT_EQ(lastError.count(QLatin1Char('\n')), 1) << qPrintable(lastError);
        // A missing file is not blamed on the registration.
        if (c.fileMissing) EXPECT_FALSE(lastError.contains(QStringLiteral("registered"))) << qPrintable(lastError);
        // The check looks at the parent key shellex, so a half-made path without a handler value
        // would fail as well.
        for (const char* type : {"*", "Folder", ".tgz"})
            EXPECT_FALSE(platform::registry::keyExists(platform::HKEY_CLASSES_ROOT,
                                                       QLatin1String(type) + QStringLiteral("\\shellex")))
                << type;
    }
}

// The library given as a link's parent folder and back down ("<link>/../bin"):
// the folders the system walks, not the text, say which file it is. It is
// registered under its one canonical path, and Keyplant given the same text
// binds it.
TEST_F(Library, RegisterReachesTheLibraryAsTheSystemDoes) {
    // The system follows the link first and lands in the build's bin folder, goes up to the build
    // folder with "..", and comes back down into bin. Cleaning the text would strike out the link
    // together with the "..".
    const QString link = pwtest::freshDir(QStringLiteral("linkparent")) + QStringLiteral("/build");
    ASSERT_TRUE(QFile::link(kBin, link));
    const QString given = link + QStringLiteral("/../bin/libcrateoncontext.so");
    // Text alone would make this <linkparent>/bin/libcrateoncontext.so, which does not exist.
    ASSERT_FALSE(QFileInfo::exists(QDir::cleanPath(given)));
    int code = -1;
    run(QStringLiteral("shellhost"), {QStringLiteral("--register"), given}, &code);
    ASSERT_EQ(code, 0) << qPrintable(lastError);
    const QString canonical = QFileInfo(kBin + QStringLiteral("/libcrateoncontext.so")).canonicalFilePath();
    using platform::HKEY_CLASSES_ROOT;
    // The registry must hold the canonical path and not the text given, so that other spellings of
    // the path can be matched with it.
    EXPECT_EQ(shell::GetRegValue(HKEY_CLASSES_ROOT,
                                 QStringLiteral("CLSID\\{1D3CC729-E57A-4E11-AF8D-EE17728EC741}\\InprocServer32"),
                                 QString())
                  .toStdString(),
              canonical.toStdString());
    run(QStringLiteral("keyplant"), {given + QStringLiteral(";.tgz;Crateon")}, &code);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(lastError.isEmpty()) << qPrintable(lastError);
    EXPECT_EQ(shell::GetRegValue(HKEY_CLASSES_ROOT, QStringLiteral(".tgz\\shellex\\ShellpickHandlers\\Crateon"),
                                 QString())
                  .toStdString(),
              "{1D3CC729-E57A-4E11-AF8D-EE17728EC741}");
    // Unregistering with the same roundabout path must reach the same library and take its class
    // out again.
    run(QStringLiteral("shellhost"), {QStringLiteral("--unregister"), given}, &code);
    EXPECT_EQ(code, 0) << qPrintable(lastError);
    EXPECT_FALSE(platform::registry::keyExists(HKEY_CLASSES_ROOT,
                                               QStringLiteral("CLSID\\{1D3CC729-E57A-4E11-AF8D-EE17728EC741}")));
}

// A bound handler whose library has gone, or is no library: shellhost names
// the library once with the reason (bound to two types, it is still one
// handler) and does not claim that no handler is registered.
TEST_F(Library, ShellhostNamesWhyABoundLibraryIsNotLoaded) {
    // The tests below destroy this file, so they work on a copy and leave the build's library
    // alone.
    const QString copy = pwtest::freshDir(QStringLiteral("copied")) + QStringLiteral("/libcrateoncontext.so");
    const QString archive = work + QStringLiteral("/app.tgz");
    pwtest::writeFile(archive, "x");
    struct Case {
        const char* what;
        // Runs after registration and binding, since both need a library that is present and can
        // be loaded.
        std::function<void()> spoil;
        QString reason;
    };
    const Case cases[] = {
        {"removed", [&] { QFile::remove(copy); }, QStringLiteral("does not exist")},
        {"no library", [&] { pwtest::writeFile(copy, "not a library\n"); }, QStringLiteral("cannot be loaded")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // QFile::copy does not overwrite an existing file, so whatever the row before left must go
        // first.
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(kBin + QStringLiteral("/libcrateoncontext.so"), copy));
        int code = -1;
        run(QStringLiteral("shellhost"), {QStringLiteral("--register"), copy}, &code);
        ASSERT_EQ(code, 0) << qPrintable(lastError);
        // An app.tgz matches both "*" and ".tgz", so the same handler is reached twice and must
        // still be reported once.
        run(QStringLiteral("keyplant"), {copy + QStringLiteral(";*,.tgz;Crateon")}, &code);
        ASSERT_EQ(code, 0);
        ASSERT_TRUE(lastError.isEmpty()) << qPrintable(lastError);
        crateonOptions(QStringLiteral("1111111"));
        c.spoil();
        const QString out = run(QStringLiteral("shellhost"), {archive}, &code);
        // A handler that cannot be loaded is left out of the menu and does not make shellhost
        // fail.
        EXPECT_EQ(code, 0);
        EXPECT_TRUE(out.isEmpty()) << qPrintable(out);
        // The line's own newline would otherwise yield an empty second entry.
        const QStringList lines = lastError.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 1) << qPrintable(lastError);
        EXPECT_TRUE(lines[0].contains(QLatin1Char('"') + copy + QLatin1Char('"'))) << qPrintable(lines[0]);
        EXPECT_TRUE(lines[0].contains(c.reason)) << qPrintable(lines[0]);
        EXPECT_FALSE(lastError.contains(QStringLiteral("no context-menu handler is registered")));
    }
}

// Shellpick bound by hand as README shows: the key's INI file written
// directly, with the file name and lines worked out from the registry's
// layout. shellhost then offers the download for that type only.
TEST_F(Library, ShellpickBoundByHandThroughTheKeyFile) {
    int code = -1;
    run(QStringLiteral("shellhost"), {QStringLiteral("--register"), kBin + QStringLiteral("/libshellpick.so")}, &code);
    ASSERT_EQ(code, 0) << qPrintable(lastError);
    // A dot in a key name is written as %2E in the folder name, so the key .tgz becomes %2Etgz.
    const QString keyDir = machineDir + QStringLiteral("/Classes/%2Etgz/shellex/ShellpickHandlers");
    ASSERT_TRUE(QDir().mkpath(keyDir));
    // In the INI file %25 is an escaped percent sign, so the entry is %Default, which holds the
    // key's unnamed value. That is where the class of a handler is looked up.
    pwtest::writeFile(keyDir + QStringLiteral("/Fieldcast.ini"),
                      "[Values]\n%25Default={F4D66B3E-2F14-47A3-965D-384678678832}\n");
    fieldcastFlag(QStringLiteral("1"));
    const QString archive = work + QStringLiteral("/app.tgz");
    const QString other = work + QStringLiteral("/app.tar");
    pwtest::writeFile(archive, "x");
    pwtest::writeFile(other, "x");
    // The same folder holds both archives, and only the extension decides: .tgz has the binding
    // and lists one item, .tar has none.
    EXPECT_EQ(run(QStringLiteral("shellhost"), {archive}, &code).toStdString(),
              "---\n---\n1. Download to Jq...  [Download to Jq device.]\n---\n---\n");
    EXPECT_EQ(code, 0) << qPrintable(lastError);
    EXPECT_EQ(run(QStringLiteral("shellhost"), {other}, &code), QString());
    EXPECT_TRUE(lastError.contains(QStringLiteral("no context-menu handler is registered"))) << qPrintable(lastError);
}

// Registered and bound, but the packager's options never set (a fresh
// machine): no item, and shellhost says on standard error why that usually
// is, naming the values and the file that holds them; the exit code stays 0.
TEST_F(Library, ShellhostExplainsAnEmptyMenu) {
    int code = -1;
    run(QStringLiteral("shellhost"), {QStringLiteral("--register"), kBin + QStringLiteral("/libcrateoncontext.so")}, &code);
    ASSERT_EQ(code, 0) << qPrintable(lastError);
    // The default binding covers files and folders, so both rows below do reach a handler, and the
    // menu is empty because of the options alone.
    run(QStringLiteral("keyplant"), {}, &code);
    ASSERT_EQ(code, 0);
    const QString archive = work + QStringLiteral("/app.tgz");
    pwtest::writeFile(archive, "x");
    const QString file = machineDir + QStringLiteral("/Talvoren Inc/Crateon.ini");

    struct Case {
        const char* what;
        QStringList args;
    };
    const Case cases[] = {
        {"a file", {archive}},
        {"a folder", {work}},
    };
    // SetUp is not called here, because the rows share the registration made above and change
    // nothing themselves.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString out = run(QStringLiteral("shellhost"), c.args, &code);
        EXPECT_EQ(code, 0);
        EXPECT_TRUE(out.isEmpty()) << qPrintable(out);
        EXPECT_TRUE(lastError.contains(QStringLiteral("shellhost: the registered handlers offered no item")))
            << qPrintable(lastError);
        EXPECT_TRUE(lastError.contains(QStringLiteral("ContextOptions beginning with \"1\" (\"1111111\" for all)")))
            << qPrintable(lastError);
        EXPECT_TRUE(lastError.contains(QStringLiteral("InstallPath"))) << qPrintable(lastError);
        EXPECT_TRUE(lastError.contains(file)) << qPrintable(lastError);
    }

    // Options on but no InstallPath: the handler says what is missing.
    setMachine(kCrateonValuesKey, "ContextOptions", QStringLiteral("1111111"));
    run(QStringLiteral("shellhost"), {archive}, &code);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(lastError.contains(QStringLiteral("InstallPath is not set"))) << qPrintable(lastError);
    EXPECT_TRUE(lastError.contains(QStringLiteral("offered no item"))) << qPrintable(lastError);

    // Switched on: the items, and no explanation.
    crateonOptions(QStringLiteral("1111111"));
    // Now the same archive lists its items, which shows that the explanation depends on the result
    // and is not printed on every run.
    const QString listed = run(QStringLiteral("shellhost"), {archive}, &code);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(listed.contains(QStringLiteral("Extract Here"))) << qPrintable(listed);
    EXPECT_FALSE(lastError.contains(QStringLiteral("offered no item"))) << qPrintable(lastError);

    // Flags that ask for no items are named as the reason.
    run(QStringLiteral("shellhost"), {QStringLiteral("--flags"), QStringLiteral("1"), archive}, &code);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(lastError.contains(QStringLiteral("default item or verbs only"))) << qPrintable(lastError);
}

TEST_F(Library, HostLoadsOnlyAbsoluteRegisteredLibraries) {
    using platform::HKEY_CLASSES_ROOT;
    const QString id = QStringLiteral("{11111111-2222-3333-4444-555555555555}");
    shell::SetRegValue(HKEY_CLASSES_ROOT, QStringLiteral("*\\shellex\\ShellpickHandlers\\Evil"), QString(), id);
    // The server is a bare file name. dlopen would look such a name up in the system's library
    // search path, so which file got loaded would depend on the environment.
    shell::SetRegValue(HKEY_CLASSES_ROOT, QStringLiteral("CLSID\\") + id + QStringLiteral("\\InprocServer32"), QString(),
                       QStringLiteral("libcrateoncontext.so"));
    pwtest::writeFile(work + QStringLiteral("/a.c"), "x");
    int code = -1;
    const QString out = run(QStringLiteral("shellhost"), {work + QStringLiteral("/a.c")}, &code);
    // The entry is skipped with a message, and the run still counts as successful.
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(out.isEmpty());
    EXPECT_TRUE(lastError.contains(QStringLiteral("is not an absolute path"))) << qPrintable(lastError);
}

} // namespace
