#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kavron::com {

// A COM status code: negative values are failures.
using HRESULT = std::int32_t;

constexpr HRESULT MakeHresult(std::uint32_t bits) { return static_cast<HRESULT>(bits); }

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = MakeHresult(0x80004001);      // member not implemented
inline constexpr HRESULT E_NOINTERFACE = MakeHresult(0x80004002);  // QueryInterface refused
inline constexpr HRESULT E_POINTER = MakeHresult(0x80004003);      // null out parameter
inline constexpr HRESULT E_FAIL = MakeHresult(0x80004005);         // unspecified failure
inline constexpr HRESULT E_UNEXPECTED = MakeHresult(0x8000FFFF);   // call at the wrong time
inline constexpr HRESULT E_OUTOFMEMORY = MakeHresult(0x8007000E);
inline constexpr HRESULT E_INVALIDARG = MakeHresult(0x80070057);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = MakeHresult(0x80040154);       // no factory for the class id
inline constexpr HRESULT MK_E_UNAVAILABLE = MakeHresult(0x800401E3);          // no running instance
inline constexpr HRESULT RPC_E_SERVER_UNAVAILABLE = MakeHresult(0x800706BA);  // remote machine unreachable
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = MakeHresult(0x80020003);
inline constexpr HRESULT DISP_E_PARAMNOTFOUND = MakeHresult(0x80020004);  // also: an omitted optional argument
inline constexpr HRESULT DISP_E_TYPEMISMATCH = MakeHresult(0x80020005);
inline constexpr HRESULT DISP_E_UNKNOWNNAME = MakeHresult(0x80020006);
inline constexpr HRESULT DISP_E_EXCEPTION = MakeHresult(0x80020009);
inline constexpr HRESULT DISP_E_BADPARAMCOUNT = MakeHresult(0x8002000E);

constexpr bool Succeeded(HRESULT hr) { return hr >= 0; }
constexpr bool Failed(HRESULT hr) { return hr < 0; }

// Error information of the calling thread: a server (or this stand-in's runtime) that
// fails a call sets the description for the failure code it is about to return; the
// caller takes it when it raises that failure.
void SetErrorInfo(HRESULT hr, std::string_view description);
// Drops the thread's error information, after a failure the caller handles itself.
void ClearErrorInfo();

// The message for a failure: the description set for hr on this thread, when there is
// one, otherwise the system's text for hr ("Error 0x8004XXXX" for codes it does not
// know). Clears the thread's error information.
std::string ComErrorMessage(HRESULT hr);

// The system's text for hr alone.
std::string SystemMessage(HRESULT hr);

// Raises a failure as kavron::Error with ComErrorMessage(hr); does nothing on success.
void OleCheck(HRESULT hr);

}  // namespace kavron::com
