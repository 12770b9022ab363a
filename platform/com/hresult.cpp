/*
 * Turns failure codes into messages and exceptions. A failing call leaves its code and a
 * description in a slot of its thread; OleCheck takes them out through ComErrorMessage and throws.
 * Without a matching description the text comes from a fixed table, or from the code in
 * hexadecimal. A second description replaces the first, so it has to be set just before its code
 * is returned.
 */
#include "platform/com/hresult.h"

#include <optional>

#include "platform/com/hex.h"
#include "platform/error.h"

namespace kavron::com {
namespace {

struct ErrorInfo {
  HRESULT code;
  std::string description;
};

thread_local std::optional<ErrorInfo> t_error_info;

struct KnownCode {
  HRESULT code;
  const char* text;
};

constexpr KnownCode kKnownCodes[] = {
    {E_NOTIMPL, "Not implemented"},
    {E_NOINTERFACE, "Interface not supported"},
    {E_POINTER, "Invalid pointer"},
    {E_FAIL, "Unspecified error"},
    {E_UNEXPECTED, "Unexpected failure"},
    {E_OUTOFMEMORY, "Out of memory"},
    {E_INVALIDARG, "Invalid argument"},
    {REGDB_E_CLASSNOTREG, "Class not registered"},
    {MK_E_UNAVAILABLE, "Operation unavailable"},
    {RPC_E_SERVER_UNAVAILABLE, "Server not available"},
    {DISP_E_MEMBERNOTFOUND, "Member not found"},
    {DISP_E_PARAMNOTFOUND, "Parameter not found"},
    {DISP_E_TYPEMISMATCH, "Type mismatch"},
    {DISP_E_UNKNOWNNAME, "Unknown name"},
    {DISP_E_EXCEPTION, "Exception occurred"},
    {DISP_E_BADPARAMCOUNT, "Invalid number of parameters"},
};

}  // namespace

void SetErrorInfo(HRESULT hr, std::string_view description) { t_error_info = ErrorInfo{hr, std::string(description)}; }

void ClearErrorInfo() { t_error_info.reset(); }

std::string SystemMessage(HRESULT hr) {
  for (const KnownCode& known : kKnownCodes) {
    if (known.code == hr) return known.text;
  }
  std::string text = "Error 0x";
  AppendHex(text, static_cast<std::uint32_t>(hr), 8);
  return text;
}

std::string ComErrorMessage(HRESULT hr) {
  std::optional<ErrorInfo> info;
  // Empties the slot even when the description is not used, so that it cannot turn up in a later
  // failure with the same code.
  info.swap(t_error_info);
  // Information left behind by another failure does not describe this one.
  if (info && info->code == hr && !info->description.empty()) return info->description;
  return SystemMessage(hr);
}

void OleCheck(HRESULT hr) {
  // Tests the sign alone: S_FALSE (1) passes, and a success leaves the slot as it was.
  if (Failed(hr)) throw Error(ComErrorMessage(hr));
}

}  // namespace kavron::com
