#pragma once
// The shell's side of the context-menu handlers, in place of the desktop
// shell: finds the handlers registered for the selected paths' types, loads
// each library with dlopen, hands it the selection, lets it fill one menu,
// and shows, paints and runs the items.
#include "platform/ShellExt.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

namespace shell {

using namespace platform::com;

// A handler registered under HKEY_CLASSES_ROOT\<type>\shellex\ShellpickHandlers.
struct HandlerRef {
    QString type;     // "*", "Folder", ".tgz" or a class name
    QString name;     // the handler's key name
    QString clsid;    // class id in braces
    QString library;  // in-process server path
};

// Types of a selection, in lookup order: "*" when a file is selected,
// "Folder" when a folder is, then each file's extension and its class.
QStringList SelectionTypes(const QStringList& paths);
// The handlers of those types, each class once. A handler whose library
// cannot be loaded from its registered path (none, a bare name the loader
// would search for, a file that is not there) is left out with a note naming
// the library and why. *anyRegistered says whether any handler, usable or
// not, is registered for the types.
std::vector<HandlerRef> FindHandlers(const QStringList& paths, QStringList* notes, bool* anyRegistered = nullptr);

// The note for a menu to which the registered handlers added no item: why
// that usually is (the handlers are switched off, or the flags ask for no
// items), naming the values and the files that hold them.
QString NoItemsNote(UINT flags);

// Loads a handler library by its canonical path (CanonicalLibraryPath, under
// which it then registers itself) and calls its DllRegisterServer (or
// DllUnregisterServer); false with a reason on failure.
bool RegisterServer(const QString& library, bool unregister, QString* error);

class ShellHost {
public:
    ShellHost();
    ~ShellHost();
    ShellHost(const ShellHost&) = delete;
    ShellHost& operator=(const ShellHost&) = delete;

    // Loads the handlers of the selection and builds their menu. `folder` is
    // the folder the shell names ("" for none); flags are the CMF_ flags.
    // A path or folder may hold bytes that are not text (platform::keptText):
    // the handlers get its bytes exactly.
    // Returns the number of handlers that took part; when they added no
    // item, `notes` says why that usually is (NoItemsNote).
    int Build(const QStringList& paths, const QString& folder, UINT flags, QStringList* notes);

    struct Entry {
        int number = 0;  // 1-based among the items; 0 for a separator
        MenuItem item;
        int handler = -1;
        UINT offset = 0;  // command offset within its handler
        QString helpText;
    };
    std::vector<Entry> Entries() const;
    // Printable menu: one line per entry from the top.
    QString Format() const;
    // Runs the item given by its number or its caption; false with a reason
    // when there is no such item.
    bool Invoke(const QString& which, QString* error);
    // Paints the menu as the shell would (owner-drawn items by their
    // handler); needs a GUI application. `selected` highlights that number.
    QImage Render(int selected = 0);

    HMENU menu() const { return menu_; }

private:
    struct Loaded {
        HandlerRef ref;
        void* library = nullptr;
        IContextMenu* menu = nullptr;
        IContextMenu3* menu3 = nullptr;
        UINT first = 0;
        UINT count = 0;
    };
    int handlerOf(UINT id) const;
    void Clear();

    std::vector<Loaded> loaded_;
    HMENU menu_ = nullptr;
};

} // namespace shell
