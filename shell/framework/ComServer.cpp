/*
 * Carries out the COM server work of a handler library from its ServerInfo: class objects, the
 * unload test and self-registration. A creation request runs from ServerGetClassObject to a
 * ClassFactory, then to the class's create function and the new object's QueryInterface. Factories
 * and server locks are counted in the shared ComModule, which ServerCanUnloadNow reads.
 * ServerRegister and ServerUnregister walk the same class list and build the same key names, so a
 * key root added to the one must be added to the other.
 */
#include "shell/framework/ComServer.h"

#include "platform/Registry.h"

#include <QFileInfo>
#include <dlfcn.h>

namespace shell {

namespace {

using platform::HKEY_CLASSES_ROOT;
using platform::RegValue;
namespace reg = platform::registry;

// Keeps references to the server description and to one entry of its class list, so both must
// outlive the factory and the list must not be changed meanwhile. It starts with one reference,
// owned by whoever called new, and the private destructor leaves Release as the way to end it.
class ClassFactory final : public IClassFactory {
public:
    ClassFactory(const ServerInfo& server, const ServerClassInfo& cls) : server_(server), cls_(cls) {
        ++server_.module->objects;
    }
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *ppv = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        // The new count is held in a local because refs_ is gone once the object has deleted
        // itself.
        const ULONG r = --refs_;
        if (r == 0) delete this;
        return r;
    }
    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        IUnknown* obj = cls_.create(*server_.module);
        if (!obj) return E_OUTOFMEMORY;
        // The object arrives with one reference. If QueryInterface succeeds the count goes to 2
        // and the Release below brings it to 1, the caller's own; if it fails, the count goes from
        // 1 to 0 and the object is freed.
        const HRESULT hr = obj->QueryInterface(riid, ppv);
        obj->Release();
        return hr;
    }
    HRESULT LockServer(bool lock) override {
        if (lock) ++server_.module->locks;
        else --server_.module->locks;
        return S_OK;
    }

private:
    ~ClassFactory() { --server_.module->objects; }
    const ServerInfo& server_;
    const ServerClassInfo& cls_;
    std::atomic<ULONG> refs_{1};
};

QString guidText(const GUID& g) { return QString::fromStdString(guidToString(g)); }

bool setSz(const QString& key, const QString& name, const QString& value) {
    return reg::setValue(HKEY_CLASSES_ROOT, key, name, RegValue::string(value));
}

} // namespace

// The factory's first reference is dropped after QueryInterface, so an unsupported riid frees the
// factory again. A listed class without a create function gets the same answer as an unknown class
// id.
HRESULT ServerGetClassObject(const ServerInfo& server, REFCLSID clsid, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    for (const ServerClassInfo& cls : server.classes) {
        if (!(cls.clsid == clsid)) continue;
        if (!cls.create) return CLASS_E_CLASSNOTAVAILABLE;
        auto* factory = new ClassFactory(server, cls);
        const HRESULT hr = factory->QueryInterface(riid, ppv);
        factory->Release();
        return hr;
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

// S_FALSE is a success code too, so a caller has to compare with S_OK and not use SUCCEEDED.
HRESULT ServerCanUnloadNow(const ServerInfo& server) {
    return server.module->objects == 0 && server.module->locks == 0 ? S_OK : S_FALSE;
}

HRESULT ServerRegister(const ServerInfo& server, const QString& libraryPath) {
    const QString lib = guidText(server.libid);
    // The results are joined with &=, which does not short-circuit: after a failed write the
    // remaining ones are still tried, and what was written stays.
    bool ok = true;
    for (const ServerClassInfo& cls : server.classes) {
        const QString id = guidText(cls.clsid);
        const QString progId = server.libraryName + QLatin1Char('.') + cls.className;
        const QString key = QStringLiteral("CLSID\\") + id;
        ok &= setSz(key, QString(), progId);
        ok &= setSz(key + QStringLiteral("\\InprocServer32"), QString(), libraryPath);
        ok &= setSz(key + QStringLiteral("\\InprocServer32"), QStringLiteral("ThreadingModel"),
                    QStringLiteral("Apartment"));
        ok &= setSz(key + QStringLiteral("\\ProgID"), QString(), progId);
        ok &= setSz(key + QStringLiteral("\\VERSION"), QString(), QStringLiteral("1.0"));
        ok &= setSz(key + QStringLiteral("\\TypeLib"), QString(), lib);
        ok &= setSz(progId, QString(), progId);
        ok &= setSz(progId + QStringLiteral("\\Clsid"), QString(), id);
        const QString iface = QStringLiteral("Interface\\") + guidText(cls.defaultInterface);
        ok &= setSz(iface, QString(), QLatin1Char('_') + cls.className);
        ok &= setSz(iface + QStringLiteral("\\TypeLib"), QString(), lib);
        ok &= setSz(iface + QStringLiteral("\\TypeLib"), QStringLiteral("Version"), QStringLiteral("1.0"));
    }
    const QString tl = QStringLiteral("TypeLib\\") + lib + QStringLiteral("\\1.0");
    ok &= setSz(tl, QString(), server.libraryName);
    ok &= setSz(tl + QStringLiteral("\\0\\linux"), QString(), libraryPath);
    ok &= setSz(tl + QStringLiteral("\\FLAGS"), QString(), QStringLiteral("0"));
    ok &= setSz(tl + QStringLiteral("\\HELPDIR"), QString(), QFileInfo(libraryPath).absolutePath());
    return ok ? S_OK : SELFREG_E_CLASS;
}

// Works depth first, so a key's subkeys are gone before the key itself is deleted. Results from
// the subkeys are ignored; the answer is that of the last deletion, the key at path.
bool DeleteKeyTree(std::uint32_t root, const QString& path) {
    const auto subkeys = reg::enumKeys(root, path);
    if (!subkeys) return false;
    for (const QString& k : *subkeys) DeleteKeyTree(root, path + QLatin1Char('\\') + k);
    return reg::deleteKey(root, path);
}

// Missing keys are no error, so a second call also returns S_OK.
HRESULT ServerUnregister(const ServerInfo& server) {
    for (const ServerClassInfo& cls : server.classes) {
        DeleteKeyTree(HKEY_CLASSES_ROOT, QStringLiteral("CLSID\\") + guidText(cls.clsid));
        DeleteKeyTree(HKEY_CLASSES_ROOT, server.libraryName + QLatin1Char('.') + cls.className);
        DeleteKeyTree(HKEY_CLASSES_ROOT, QStringLiteral("Interface\\") + guidText(cls.defaultInterface));
    }
    DeleteKeyTree(HKEY_CLASSES_ROOT, QStringLiteral("TypeLib\\") + guidText(server.libid));
    return S_OK;
}

// Asks the dynamic loader which file holds the address; a name it reports as relative is completed
// from the current folder. The result is empty when the address belongs to no loaded file.
QString LibraryPathOf(const void* address) {
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname) return QString();
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
}

} // namespace shell
