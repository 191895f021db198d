/*
 * Gives a shared library the C functions through which a host obtains class objects, asks whether
 * it may unload the library, and has it registered or unregistered. Each one passes straight on to
 * its counterpart in ComServer.
 */
#pragma once
// The four entry points of a handler library, over its server description.
// Use once, in the source of the shared library: PW_SERVER_EXPORTS(server).
#include "shell/framework/ComServer.h"

// serverFn is called anew on every entry and must return the same long-lived ServerInfo, because
// class factories keep references into it. The C linkage and default visibility let a host look
// the functions up by their plain names. DllRegisterServer passes its own address, from which
// LibraryPathOf finds the file to register.
#define PW_SERVER_EXPORTS(serverFn)                                                                           \
    extern "C" __attribute__((visibility("default"))) platform::com::HRESULT DllGetClassObject(               \
        platform::com::REFCLSID clsid, platform::com::REFIID riid, void** ppv) {                              \
        return shell::ServerGetClassObject(serverFn(), clsid, riid, ppv);                                     \
    }                                                                                                         \
    extern "C" __attribute__((visibility("default"))) platform::com::HRESULT DllCanUnloadNow() {              \
        return shell::ServerCanUnloadNow(serverFn());                                                         \
    }                                                                                                         \
    extern "C" __attribute__((visibility("default"))) platform::com::HRESULT DllRegisterServer() {            \
        return shell::ServerRegister(serverFn(), shell::LibraryPathOf(reinterpret_cast<const void*>(&DllRegisterServer))); \
    }                                                                                                         \
    extern "C" __attribute__((visibility("default"))) platform::com::HRESULT DllUnregisterServer() {          \
        return shell::ServerUnregister(serverFn());                                                           \
    }
