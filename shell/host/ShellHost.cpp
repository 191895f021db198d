/*
 * Turns a selection of paths into one menu filled by dynamically loaded COM handlers, then lists,
 * prints, runs or paints its items. Build drives the work: the registry gives the classes for the
 * selection's types, each library is opened, its object gets the selection and then adds items
 * under its own range of command ids. Those ranges are the link back, since a menu item carries
 * just an id, from which its handler and the offset within that handler are worked out. Listing,
 * running and painting read the menu and the table of loaded handlers that Build leaves behind, so
 * it has to run first. The next Build or the destructor releases them.
 */
#include "shell/host/ShellHost.h"

#include "platform/ExactNames.h"
#include "platform/Registry.h"
#include "platform/SettingsStore.h"
#include "shell/framework/Common.h"
#include "shell/framework/RegistryStuff.h"

#include <QFileInfo>
#include <QPainter>
#include <dlfcn.h>

namespace shell {

namespace {
using platform::HKEY_CLASSES_ROOT;
// Appended to a type name, so "*" becomes "*\shellex\ShellpickHandlers", with one subkey for each
// handler.
const QString kHandlersKey = QStringLiteral("\\shellex\\ShellpickHandlers");
constexpr UINT kFirstCommand = 1;
constexpr UINT kLastCommand = 0x7FFF;
// Row heights in pixels for what Render lays out itself; an owner-drawn item with a handler to ask
// reports its own height.
constexpr int kSeparatorHeight = 8;
constexpr int kPlainItemHeight = 20;
} // namespace

QStringList SelectionTypes(const QStringList& paths) {
    QStringList types;
    // Keeps the first spelling of a type and drops later ones that differ only in case, so ten
    // .tgz files lead to one lookup.
    auto add = [&](const QString& t) {
        for (const QString& have : types)
            if (have.compare(t, Qt::CaseInsensitive) == 0) return;
        types << t;
    };
    bool anyFile = false, anyFolder = false;
    // Whatever is not a folder counts as a file here, including a path that does not exist.
    for (const QString& p : paths) (QFileInfo(p).isDir() ? anyFolder : anyFile) = true;
    if (anyFile) add(QStringLiteral("*"));
    if (anyFolder) add(QStringLiteral("Folder"));
    // For "/a/x.tgz" and the folder "/a/d" the result is "*", "Folder", ".tgz" and then the class
    // named by the default value of ".tgz", if there is one. Folders and names without an
    // extension add nothing in this loop.
    for (const QString& p : paths) {
        if (QFileInfo(p).isDir()) continue;
        const QString ext = GetFileExtension(p);
        if (ext.isEmpty()) continue;
        add(QLatin1Char('.') + ext);
        const QString cls = GetRegValue(HKEY_CLASSES_ROOT, QLatin1Char('.') + ext, QString());
        if (!cls.isEmpty()) add(cls);
    }
    return types;
}

std::vector<HandlerRef> FindHandlers(const QStringList& paths, QStringList* notes, bool* anyRegistered) {
    std::vector<HandlerRef> out;
    if (anyRegistered) *anyRegistered = false;
    // A class bound to both "*" and ".tgz" is kept under the type that comes first in lookup
    // order.
    QStringList seen; // class ids met, loadable or not: each is noted once
    for (const QString& type : SelectionTypes(paths)) {
        const QString key = type + kHandlersKey;
        const auto names = platform::registry::enumKeys(HKEY_CLASSES_ROOT, key);
        if (!names) continue;
        for (const QString& name : *names) {
            // Set before any check, so that a caller can tell "nothing registered" from
            // "registered but unusable", which has its own note.
            if (anyRegistered) *anyRegistered = true;
            HandlerRef h;
            h.type = type;
            h.name = name;
            h.clsid = GetRegValue(HKEY_CLASSES_ROOT, key + QLatin1Char('\\') + name, QString()).trimmed();
            GUID g;
            // The class id is normally the default value of the handler's key; when that does not
            // parse, the key's name itself may be the id.
            if (!parseGuid(h.clsid.toLatin1().constData(), &g)) {
                if (!parseGuid(name.toLatin1().constData(), &g)) {
                    if (notes) *notes << QStringLiteral("%1 of %2: no class id").arg(name, type);
                    continue;
                }
            }
            // Written back from the parsed value, so that two spellings of one id compare equal in
            // the list of ids met and the CLSID lookup uses a single form.
            h.clsid = QString::fromStdString(guidToString(g));
            if (seen.contains(h.clsid)) continue;
            seen << h.clsid;
            h.library = GetRegValue(HKEY_CLASSES_ROOT, QStringLiteral("CLSID\\%1\\InprocServer32").arg(h.clsid), QString());
            // Only a registered absolute path is loaded, never a name that
            // the loader would look up in its search folders.
            const QFileInfo file(h.library);
            // The first failing test supplies the reason; an empty reason means that the library
            // may be loaded.
            QString why;
            if (h.library.isEmpty()) why = QStringLiteral("no library is registered for the class");
            else if (!h.library.startsWith(QLatin1Char('/')))
                why = QStringLiteral("library \"%1\" is not an absolute path").arg(h.library);
            else if (!file.exists()) why = QStringLiteral("library \"%1\" does not exist").arg(h.library);
            else if (!file.isFile()) why = QStringLiteral("library \"%1\" is not a file").arg(h.library);
            if (!why.isEmpty()) {
                if (notes) *notes << QStringLiteral("%1 (%2): %3").arg(name, h.clsid, why);
                continue;
            }
            out.push_back(h);
        }
    }
    return out;
}

bool RegisterServer(const QString& library, bool unregister, QString* error) {
    // Loaded, and so registered, under the one path by which Keyplant looks
    // the library up.
    const QString path = CanonicalLibraryPath(library);
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        if (error) *error = QStringLiteral("no library \"%1\"").arg(library);
        return false;
    }
    // RTLD_NOW makes a library with unresolved symbols fail here, with a message, instead of in
    // the middle of a later call. RTLD_LOCAL keeps its symbols out of other libraries, which
    // matters because handler libraries export the same entry names.
    void* lib = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        // dlerror has to be read before the next dl call, which would replace its text.
        if (error) *error = QString::fromLocal8Bit(dlerror());
        return false;
    }
    const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    auto fn = reinterpret_cast<PFN_DllRegisterServer>(dlsym(lib, entry));
    // A missing entry point counts as a failure; the pointer is then only tested for null, to
    // choose between the two messages, and is not called after dlclose.
    const HRESULT hr = fn ? fn() : E_FAIL;
    dlclose(lib);
    if (FAILED(hr) && error)
        *error = fn ? QStringLiteral("%1 failed (0x%2)").arg(QLatin1String(entry)).arg(quint32(hr), 8, 16, QLatin1Char('0'))
                    : QStringLiteral("%1 is not a component library").arg(library);
    return SUCCEEDED(hr);
}

ShellHost::ShellHost() = default;

ShellHost::~ShellHost() { Clear(); }

// The order matters: the interfaces' code lives in the library, so they are released before it is
// closed. The library is asked whether it can go only after that, when the host's references no
// longer count.
void ShellHost::Clear() {
    for (Loaded& l : loaded_) {
        if (l.menu3) l.menu3->Release();
        if (l.menu) l.menu->Release();
        l.menu3 = nullptr;
        l.menu = nullptr;
        if (l.library) {
            auto canUnload = reinterpret_cast<PFN_DllCanUnloadNow>(dlsym(l.library, "DllCanUnloadNow"));
            // A library without the entry point is closed; one that answers anything but S_OK
            // stays mapped, because objects of it may still be in use.
            if (!canUnload || canUnload() == S_OK) dlclose(l.library);
            l.library = nullptr;
        }
    }
    loaded_.clear();
    DestroyMenu(menu_);
    menu_ = nullptr;
}

int ShellHost::Build(const QStringList& paths, const QString& folder, UINT flags, QStringList* notes) {
    Clear();
    menu_ = CreatePopupMenu();
    // The handlers get the names' bytes; the types are read from their text.
    std::vector<std::string> bytes;
    // Parallel to the bytes: the text form serves the registry lookup and the notes, the bytes go
    // to the handlers.
    QStringList texts;
    for (const QString& p : paths) {
        bytes.push_back(platform::keptBytes(p).toStdString());
        texts << platform::shownText(p);
    }
    auto* data = new FileDropDataObject(bytes);
    ITEMIDLIST* pidl = folder.isEmpty() ? nullptr : ILCreateFromPathA(platform::keptBytes(folder).constData());
    // First free command id. If the first handler reports 3 ids used, it owns 1 to 3 and the next
    // handler starts at 4.
    UINT next = kFirstCommand;
    bool anyRegistered = false;
    const std::vector<HandlerRef> handlers = FindHandlers(texts, notes, &anyRegistered);
    if (!anyRegistered && notes)
        *notes << QStringLiteral("no context-menu handler is registered for %1")
                      .arg(SelectionTypes(texts).join(QStringLiteral(", ")));
    for (const HandlerRef& ref : handlers) {
        Loaded l;
        l.ref = ref;
        l.library = dlopen(ref.library.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
        if (!l.library) {
            // The loader's reason begins with the path, which the note names already.
            QString reason = QString::fromLocal8Bit(dlerror());
            // The 2 is the length of the ": " that follows the path.
            if (reason.startsWith(ref.library + QStringLiteral(": "))) reason.remove(0, ref.library.size() + 2);
            if (notes)
                *notes << QStringLiteral("%1 (%2): library \"%3\" cannot be loaded: %4")
                              .arg(ref.name, ref.clsid, ref.library, reason);
            continue;
        }
        auto getClassObject = reinterpret_cast<PFN_DllGetClassObject>(dlsym(l.library, "DllGetClassObject"));
        GUID clsid;
        parseGuid(ref.clsid.toLatin1().constData(), &clsid);
        IClassFactory* factory = nullptr;
        IShellExtInit* init = nullptr;
        if (!getClassObject || FAILED(getClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory)))) {
            if (notes) *notes << QStringLiteral("%1: no class object for %2").arg(ref.library, ref.clsid);
            // Closed at once, since this entry does not reach the table that Clear walks.
            dlclose(l.library);
            continue;
        }
        // The outcome is read from the pointer, which stays null when no object was made. The
        // factory is not needed after this one object.
        factory->CreateInstance(nullptr, IID_IShellExtInit, reinterpret_cast<void**>(&init));
        factory->Release();
        if (!init) {
            if (notes) *notes << QStringLiteral("%1: %2 is not a shell extension").arg(ref.library, ref.clsid);
            // Kept without a menu so that Clear closes the library later; it still counts in the
            // returned number, and the other methods check for the null menu.
            loaded_.push_back(l);
            continue;
        }
        // The selection must arrive before the menu is requested, because the handler decides from
        // it which items to offer. The two interfaces fetched next hold the object alive once init
        // is released.
        init->Initialize(pidl, data, 0);
        init->QueryInterface(IID_IContextMenu, reinterpret_cast<void**>(&l.menu));
        init->QueryInterface(IID_IContextMenu3, reinterpret_cast<void**>(&l.menu3));
        init->Release();
        if (l.menu) {
            // Each handler is offered position 0, so one that inserts there puts its items above
            // those of the handlers before it.
            const HRESULT hr = l.menu->QueryContextMenu(menu_, 0, next, kLastCommand, flags);
            l.first = next;
            // On success the low 16 bits of the result tell how many ids were used. A failure
            // gives 0, so the handler owns no id and the next one starts from the same number.
            l.count = SUCCEEDED(hr) ? HRESULT_CODE(hr) : 0;
            next += l.count;
        }
        loaded_.push_back(l);
    }
    ILFree(pidl);
    data->Release();
    if (!loaded_.empty() && notes) {
        bool anyItem = false;
        // A menu of separators alone counts as empty.
        for (const MenuItem& item : menu_->items) anyItem |= !item.separator();
        if (!anyItem) *notes << NoItemsNote(flags);
    }
    return int(loaded_.size());
}

QString NoItemsNote(UINT flags) {
    QString note = QStringLiteral("the registered handlers offered no item for this selection.");
    if (flags & (CMF_DEFAULTONLY | CMF_VERBSONLY))
        return note + QStringLiteral(" The flags ask for the default item or verbs only, and the handlers add "
                                     "nothing then.");
    const QString crateonKey = QStringLiteral("SOFTWARE\\Talvoren Inc\\Crateon");
    const QString fieldcastKey = QStringLiteral("SOFTWARE\\Talvoren Inc\\Fieldcast");
    // The four strings go into one arg call, which replaces the markers in a single pass; a
    // percent sign within a file path is therefore not taken for a marker.
    return note +
           QStringLiteral(" Usually they are not switched on yet: the packager's items need ContextOptions "
                          "beginning with \"1\" (\"1111111\" for all) and InstallPath, the absolute folder "
                          "that holds crateon, under HKEY_LOCAL_MACHINE \"%1\" ([Values] of %2); the download "
                          "item needs ContextDownloadJq \"1\" and InstallPath (the folder of fieldcast) under "
                          "\"%3\" ([Values] of %4).")
               .arg(crateonKey, platform::machineSettingsFile(crateonKey), fieldcastKey,
                    platform::machineSettingsFile(fieldcastKey));
}

int ShellHost::handlerOf(UINT id) const {
    // The upper end is exclusive: first 4 and count 2 own the ids 4 and 5. A count of 0 matches no
    // id.
    for (std::size_t i = 0; i < loaded_.size(); ++i)
        if (id >= loaded_[i].first && id < loaded_[i].first + loaded_[i].count) return int(i);
    return -1;
}

// Built afresh on each call, asking the handlers for their help texts again, so Format, Invoke and
// Render see the menu as it is now.
std::vector<ShellHost::Entry> ShellHost::Entries() const {
    std::vector<Entry> out;
    if (!menu_) return out;
    int number = 0;
    for (const MenuItem& item : menu_->items) {
        Entry e;
        e.item = item;
        if (!item.separator()) {
            // Separators keep 0 and use up no number: item, separator, item gives 1, 0, 2.
            e.number = ++number;
            e.handler = handlerOf(item.id);
            if (e.handler >= 0) {
                const Loaded& l = loaded_[std::size_t(e.handler)];
                // Handlers know their commands by offset, not by menu id: id 5 in a range starting
                // at 4 is offset 1.
                e.offset = item.id - l.first;
                // Zeroed, so a handler that reports success without writing leaves an empty help
                // text.
                char buf[512] = {};
                if (l.menu && SUCCEEDED(l.menu->GetCommandString(e.offset, GCS_HELPTEXTA, nullptr, buf, sizeof buf)))
                    e.helpText = QString::fromUtf8(buf);
            }
        }
        out.push_back(e);
    }
    return out;
}

QString ShellHost::Format() const {
    QString out;
    for (const Entry& e : Entries()) {
        if (e.number == 0) {
            out += QStringLiteral("---\n");
            continue;
        }
        out += QStringLiteral("%1. %2").arg(e.number).arg(QString::fromStdString(e.item.caption));
        if (e.item.state & MFS_GRAYED) out += QStringLiteral(" (disabled)");
        if (!e.helpText.isEmpty()) out += QStringLiteral("  [%1]").arg(e.helpText);
        out += QLatin1Char('\n');
    }
    return out;
}

bool ShellHost::Invoke(const QString& which, QString* error) {
    bool isNumber = false;
    // Text that parses as a number is matched only against item numbers, so a caption of digits
    // alone cannot be chosen by caption. Otherwise the caption must match exactly, and the first
    // of several equal ones is taken.
    const int number = which.toInt(&isNumber);
    for (const Entry& e : Entries()) {
        if (e.number == 0) continue;
        const bool match = isNumber ? e.number == number : QString::fromStdString(e.item.caption) == which;
        if (!match) continue;
        if (e.handler < 0 || !loaded_[std::size_t(e.handler)].menu) break;
        CMINVOKECOMMANDINFO info;
        // A small integer in the pointer's place marks the verb as a command offset instead of a
        // verb string.
        info.lpVerb = MAKEINTRESOURCEA(e.offset);
        info.nShow = SW_SHOWNORMAL;
        loaded_[std::size_t(e.handler)].menu->InvokeCommand(&info);
        // True means that the item was found and its handler called; the handler's own result is
        // not passed on.
        return true;
    }
    if (error) *error = QStringLiteral("no menu item \"%1\"").arg(which);
    return false;
}

// Works in two passes, because the image can be created only once the widest row and the total
// height are known.
QImage ShellHost::Render(int selected) {
    const std::vector<Entry> entries = Entries();
    struct Row {
        // Points into the entries vector above, which must not change while the rows are in use.
        const Entry* e;
        int height;
        int width;
    };
    std::vector<Row> rows;
    int width = 120, height = 4;
    // Font metrics come from a painter, and a painter needs a device; this single pixel serves
    // until the real size is known.
    QImage probe(1, 1, QImage::Format_ARGB32);
    QPainter measure(&probe);
    for (const Entry& e : entries) {
        Row r{&e, kSeparatorHeight, 0};
        if (e.number != 0) {
            r.height = kPlainItemHeight;
            r.width = measure.fontMetrics().horizontalAdvance(QString::fromStdString(e.item.caption)) + 40;
            // The same condition selects the painting branch below; the two must stay in step, or
            // an item is painted in a row sized for the other kind.
            if (e.item.ownerDrawn() && e.handler >= 0 && loaded_[std::size_t(e.handler)].menu3) {
                MEASUREITEMSTRUCT mis;
                mis.itemID = e.item.id;
                loaded_[std::size_t(e.handler)].menu3->HandleMenuMsg2(WM_MEASUREITEM, 0,
                                                                      reinterpret_cast<LPARAM>(&mis), nullptr);
                r.height = int(mis.itemHeight);
                r.width = int(mis.itemWidth) + 20;
            }
        }
        width = std::max(width, r.width);
        height += r.height;
        rows.push_back(r);
    }
    measure.end();
    // One plain item gives 4 + 20 = 24, so the image is 28 high and the frame's bottom edge falls
    // on its last pixel row, 27.
    QImage img(width, height + 4, QImage::Format_ARGB32);
    img.fill(QColor(0xF0, 0xF0, 0xF0));
    QPainter p(&img);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(0, 0, width - 1, height + 3);
    int y = 2;
    for (const Row& r : rows) {
        const Entry& e = *r.e;
        if (e.number == 0) {
            p.setPen(QColor(0xC0, 0xC0, 0xC0));
            p.drawLine(20, y + r.height / 2, width - 4, y + r.height / 2);
        } else if (e.item.ownerDrawn() && e.handler >= 0 && loaded_[std::size_t(e.handler)].menu3) {
            DRAWITEMSTRUCT dis;
            dis.itemID = e.item.id;
            // Items are numbered from 1, so the default selection of 0 highlights none.
            dis.itemState = (e.number == selected ? ODS_SELECTED : 0) |
                            ((e.item.state & MFS_GRAYED) == MFS_GRAYED ? ODS_DISABLED : 0) |
                            (e.item.state & MFS_CHECKED ? ODS_CHECKED : 0);
            // The painter itself stands in for the device context, so the handler draws straight
            // into this image.
            dis.hDC = &p;
            dis.rcItem = RECT{2, y, width - 2, y + r.height};
            loaded_[std::size_t(e.handler)].menu3->HandleMenuMsg2(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis),
                                                                  nullptr);
        } else {
            // Covers the same area as the rectangle given to handlers, here as width and height
            // instead of right and bottom edges.
            const QRect rect(2, y, width - 4, r.height);
            if (e.number == selected) p.fillRect(rect, QColor(0x33, 0x99, 0xFF));
            p.setPen(e.number == selected ? Qt::white : Qt::black);
            // The text starts at x = 2 + 17 = 19; the 40 pixels added when measuring cover that
            // and leave 21 to its right.
            p.drawText(rect.adjusted(17, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                       QString::fromStdString(e.item.caption));
        }
        y += r.height;
    }
    return img;
}

} // namespace shell
