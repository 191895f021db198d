#pragma once
// A small component-object layer of our own: globally unique identifiers,
// result codes and the reference-counted base interfaces that in-process
// servers (shared libraries loaded with dlopen) and their host share.
//
// Interfaces are abstract classes whose methods are all virtual, so a host
// and a library built by the same compiler agree on the table layout. Texts
// crossing an interface are UTF-8 (the "ANSI" forms) or UTF-16.
#include <cstdint>
#include <string>

namespace platform::com {

using HRESULT = std::int32_t;
using ULONG = std::uint32_t;
using UINT = std::uint32_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = HRESULT(0x80004001u);
constexpr HRESULT E_NOINTERFACE = HRESULT(0x80004002u);
constexpr HRESULT E_POINTER = HRESULT(0x80004003u);
constexpr HRESULT E_FAIL = HRESULT(0x80004005u);
constexpr HRESULT E_OUTOFMEMORY = HRESULT(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = HRESULT(0x80070057u);
constexpr HRESULT CLASS_E_NOAGGREGATION = HRESULT(0x80040110u);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = HRESULT(0x80040111u);
constexpr HRESULT DV_E_FORMATETC = HRESULT(0x80040064u);
constexpr HRESULT SELFREG_E_CLASS = HRESULT(0x80040201u);

constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }
// A success code carrying a number (as QueryContextMenu returns its count).
constexpr HRESULT MAKE_HRESULT_SUCCESS(std::uint32_t code) { return HRESULT(code & 0xFFFFu); }
constexpr std::uint32_t HRESULT_CODE(HRESULT hr) { return std::uint32_t(hr) & 0xFFFFu; }

struct GUID {
    std::uint32_t Data1 = 0;
    std::uint16_t Data2 = 0;
    std::uint16_t Data3 = 0;
    std::uint8_t Data4[8] = {};
    friend bool operator==(const GUID& a, const GUID& b) {
        if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
        for (int i = 0; i < 8; ++i)
            if (a.Data4[i] != b.Data4[i]) return false;
        return true;
    }
};
using IID = GUID;
using CLSID = GUID;
using REFIID = const GUID&;
using REFCLSID = const GUID&;

// "{12345678-1234-1234-1234-123456789ABC}" (braces optional, any letter
// case) into *out; false when the text is not such an identifier.
bool parseGuid(const char* text, GUID* out);
// Compile-time-friendly form for the fixed identifiers; aborts on a bad text.
GUID guidFromString(const char* text);
// Upper-case form with braces.
std::string guidToString(const GUID& g);

extern const IID IID_IUnknown;
extern const IID IID_IClassFactory;

class IUnknown {
public:
    virtual HRESULT QueryInterface(REFIID riid, void** ppv) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};

class IClassFactory : public IUnknown {
public:
    virtual HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) = 0;
    virtual HRESULT LockServer(bool lock) = 0;

protected:
    ~IClassFactory() = default;
};

// The entry points every in-process server exports (extern "C").
using PFN_DllGetClassObject = HRESULT (*)(REFCLSID clsid, REFIID riid, void** ppv);
using PFN_DllCanUnloadNow = HRESULT (*)();
using PFN_DllRegisterServer = HRESULT (*)();
using PFN_DllUnregisterServer = HRESULT (*)();

} // namespace platform::com
