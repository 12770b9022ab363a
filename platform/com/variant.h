#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "platform/com/bstr.h"
#include "platform/com/hresult.h"

namespace kavron::com {

// The kinds of value a Variant holds here, numbered as COM numbers them.
enum class VarType : std::uint16_t {
  Empty = 0,
  Int16 = 2,
  Int32 = 3,
  Text = 8,    // a COM string
  Error = 10,  // a status code; DISP_E_PARAMNOTFOUND marks an omitted optional argument
};

// The COM variant, as far as the interfaces of the component package need it:
// dispatch arguments and results, and the optional output variants of IVPOS.
class Variant {
 public:
  Variant() = default;
  Variant(std::int16_t value) : value_(value) {}
  Variant(std::int32_t value) : value_(value) {}
  explicit Variant(std::string_view text) : value_(BStr(text)) {}

  // The placeholder passed for an optional argument that is left out.
  static Variant Missing() { return Variant(ErrorCode{DISP_E_PARAMNOTFOUND}); }

  VarType type() const;
  bool IsMissing() const;
  // The text of a Text variant, the decimal form of an integer, "" for Empty;
  // kavron::Error "Type mismatch" for the others.
  std::string text() const;
  // The value of an integer variant; kavron::Error "Type mismatch" for the others.
  std::int32_t integer() const;

 private:
  struct ErrorCode {
    HRESULT code;
  };
  explicit Variant(ErrorCode code) : value_(code) {}

  std::variant<std::monostate, std::int16_t, std::int32_t, BStr, ErrorCode> value_;
};

}  // namespace kavron::com
