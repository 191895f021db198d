#pragma once
// The context-menu handler framework: one class that takes the shell's
// selection at initialisation, adds owner-drawn items with pictures to the
// shell's menu, measures and paints them, answers help-text requests and
// starts the handler's program for the chosen item. Each handler library
// derives from it and supplies its menu builder, its help texts and the
// arguments of its commands.
#include "platform/ShellExt.h"
#include "shell/framework/ComServer.h"
#include "shell/framework/frmIcon.h"
#include "shell/framework/mnuInfo.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <vector>

namespace shell {

// What a handler library is about.
struct HandlerSetup {
    QString title;        // message-box title: the library's name
    QString registryKey;  // HKEY_LOCAL_MACHINE key of its program ("SOFTWARE\Talvoren Inc\Crateon")
    QString programName;  // program file in InstallPath ("crateon")
    std::vector<QImage> pictures;  // the image list, picture 1 first
};

class clsShellpick : public IShellExtInit, public IContextMenu {
public:
    clsShellpick(ComModule& module, HandlerSetup setup, const IID& defaultInterface);
    virtual ~clsShellpick();

    // IUnknown
    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;
    // IShellExtInit
    HRESULT Initialize(const ITEMIDLIST* pidlFolder, IDataObject* dataObject, HKEY hkeyProgID) override;
    // IContextMenu: the menu builder's result is the method's result.
    HRESULT QueryContextMenu(HMENU hMenu, UINT indexMenu, UINT idCmdFirst, UINT idCmdLast, UINT uFlags) override;
    HRESULT InvokeCommand(CMINVOKECOMMANDINFO* lpici) override;
    HRESULT GetCommandString(std::uintptr_t idCmd, UINT uType, UINT* pwReserved, char* pszName,
                             UINT cchMax) override;

    bool AddMenuItem(HMENU hMenu, UINT idCmd, UINT indexMenu, long lFileCount, const QString& sExtension,
                     const QString& sCaption, long lPictureIndex, HMENU lSubMenu, bool bEnabled, bool bChecked,
                     bool bSupportsMultiFiles, const QString& sFileExtensionSpecific, bool bSupportsFolders);
    void AddSeparator(HMENU hMenu, UINT idCmd, UINT indexMenu, long lFileCount, bool bSupportsMultiFiles,
                      long lPositionOffset);
    void DrawMenuItem(UINT uMsg, WPARAM wParam, LPARAM lParam);
    bool FindMenuInfo(mnuInfo& info, long itemID) const;
    static bool IsWindowsNT();
    // A name the shell handed over as bytes, as text; noted in inexactPaths
    // when the bytes are not valid UTF-8.
    QString nameText(const QByteArray& bytes);

    // Per-object state (read by tests).
    QString folder;              // the folder the shell named, with a trailing separator; "" when none
    QStringList selectedPaths;   // full paths in the shell's order
    // Those of the folder and the paths whose bytes are not valid UTF-8 (their
    // text, each bad byte a U+FFFD, names other bytes): no item runs on them.
    QStringList inexactPaths;
    long selectedCount = 0;
    std::vector<mnuInfo> items;  // picture-bearing items of the current menu
    QStringList captions;        // caption by command offset
    long itemCount = 0;
    int ownerDrawOff = 0;
    bool selectionHasFolder = false;
    frmIcon icons;

    const HandlerSetup& setup() const { return setup_; }
    // The handler's program: AddBackslash(InstallPath) & programName, when
    // InstallPath is an absolute folder holding that executable; otherwise
    // "" with the reason in *problem.
    QString ProgramPath(QString* problem) const;
    // One line on standard error, prefixed with the library's name.
    void Log(const QString& text) const;

protected:
    virtual long BuildShellMenu(HMENU hMenu, UINT indexMenu, UINT idCmdFirst, UINT idCmdLast, UINT uFlags) = 0;
    // Help text of a caption ("" for an unknown one).
    virtual QString HelpText(const QString& caption) const = 0;
    // The program's arguments for a caption; empty starts nothing.
    virtual QStringList CommandArguments(const QString& caption) const = 0;
    // Starts a menu build: owner-draw on, the folder test of the selection,
    // no items and no captions.
    void ResetMenuState();

private:
    // IContextMenu2 and IContextMenu3 of the object: they measure and paint
    // the items; their IContextMenu methods do nothing.
    class MenuMessages final : public IContextMenu3 {
    public:
        explicit MenuMessages(clsShellpick* owner) : owner_(owner) {}
        HRESULT QueryInterface(REFIID riid, void** ppv) override { return owner_->QueryInterface(riid, ppv); }
        ULONG AddRef() override { return owner_->AddRef(); }
        ULONG Release() override { return owner_->Release(); }
        HRESULT QueryContextMenu(HMENU, UINT, UINT, UINT, UINT) override { return S_OK; }
        HRESULT InvokeCommand(CMINVOKECOMMANDINFO*) override { return S_OK; }
        HRESULT GetCommandString(std::uintptr_t, UINT, UINT*, char*, UINT) override { return S_OK; }
        HRESULT HandleMenuMsg(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
        HRESULT HandleMenuMsg2(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* plResult) override;

    private:
        clsShellpick* owner_;
    };

    ComModule& module_;
    HandlerSetup setup_;
    IID defaultInterface_;
    MenuMessages menuMessages_{this};
    std::atomic<ULONG> refs_{1};
};

// The server description of a handler library: its handler class (created
// as `Handler`) and its record class mnuInfo, which is registered but not
// created from outside.
template <class Handler>
ServerInfo HandlerServerInfo(ComModule& module, const IID& libid, const QString& libraryName,
                             const CLSID& handlerClass, const IID& handlerInterface, const CLSID& recordClass,
                             const IID& recordInterface) {
    return ServerInfo{
        libid,
        libraryName,
        &module,
        {ServerClassInfo{handlerClass, handlerInterface, QStringLiteral("clsShellpick"),
                         [](ComModule& m) -> IUnknown* { return static_cast<IShellExtInit*>(new Handler(m)); }},
         ServerClassInfo{recordClass, recordInterface, QStringLiteral("mnuInfo"), {}}}};
}

// Writes a help text into the caller's buffer: cut to cchMax - 1 characters
// and a NUL; 8-bit for uType 0 to 2, UTF-16 for 4 to 6, nothing otherwise.
void WriteCommandString(const QString& text, UINT uType, char* pszName, UINT cchMax);

} // namespace shell
