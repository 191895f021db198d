#pragma once
// The in-process server side of a handler library: object and lock counts,
// the class factory, and the standard entry points' work (class objects,
// unload test, self-registration of class ids, ProgIDs, in-process server
// paths and the type library).
#include "platform/Com.h"

#include <QString>
#include <atomic>
#include <functional>
#include <vector>

namespace shell {

using namespace platform::com;

struct ComModule {
    std::atomic<long> objects{0};  // live objects and class factories
    std::atomic<long> locks{0};    // LockServer(true) not yet undone
};

struct ServerClassInfo {
    CLSID clsid;
    IID defaultInterface;
    QString className;  // "clsShellpick"
    // Creates an object with one reference; null for a class that cannot be
    // created from outside the library.
    std::function<IUnknown*(ComModule&)> create;
};

struct ServerInfo {
    IID libid;
    QString libraryName;  // type library name, first part of the ProgIDs
    ComModule* module = nullptr;
    std::vector<ServerClassInfo> classes;
};

HRESULT ServerGetClassObject(const ServerInfo& server, REFCLSID clsid, REFIID riid, void** ppv);
HRESULT ServerCanUnloadNow(const ServerInfo& server);
HRESULT ServerRegister(const ServerInfo& server, const QString& libraryPath);
HRESULT ServerUnregister(const ServerInfo& server);
// Full path of the shared library (or program) that holds `address`.
QString LibraryPathOf(const void* address);
// Deletes a key with everything below it; false when it is missing.
bool DeleteKeyTree(std::uint32_t root, const QString& path);

} // namespace shell
