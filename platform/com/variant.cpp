/*
 * Reads a COM variant back: the held alternative decides the COM type number, and a value that
 * cannot be given in the form asked for ends in a thrown type mismatch, not a default.
 */
#include "platform/com/variant.h"

#include "platform/error.h"

namespace kavron::com {

VarType Variant::type() const {
  // In the order of value_'s alternatives: index 3, a BStr, gives Text (8).
  static constexpr VarType kTypes[] = {VarType::Empty, VarType::Int16, VarType::Int32, VarType::Text, VarType::Error};
  return kTypes[value_.index()];
}

bool Variant::IsMissing() const {
  const auto* error = std::get_if<ErrorCode>(&value_);
  return error && error->code == DISP_E_PARAMNOTFOUND;
}

std::string Variant::text() const {
  switch (type()) {
    case VarType::Empty:
      return "";
    case VarType::Text:
      return std::get<BStr>(value_).str();
    case VarType::Int16:
    case VarType::Int32:
      return std::to_string(integer());
    case VarType::Error:
      break;
  }
  throw Error(SystemMessage(DISP_E_TYPEMISMATCH));
}

std::int32_t Variant::integer() const {
  if (const auto* i2 = std::get_if<std::int16_t>(&value_)) return *i2;
  if (const auto* i4 = std::get_if<std::int32_t>(&value_)) return *i4;
  throw Error(SystemMessage(DISP_E_TYPEMISMATCH));
}

}  // namespace kavron::com
