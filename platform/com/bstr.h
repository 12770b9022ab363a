#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace kavron::com {

// The COM string: a pointer to length-prefixed, NUL-terminated characters, allocated
// by SysAllocString and freed by SysFreeString. A null BSTR is the empty text. The
// characters are UTF-8, the text form of the whole program; no foreign server ever
// reads them, so nothing is gained by wide characters.
using OLECHAR = char;
using BSTR = OLECHAR*;

// A new COM string holding text (which may contain NUL bytes).
BSTR SysAllocString(std::string_view text);
// Frees a COM string; a null one is ignored.
void SysFreeString(BSTR s);
// Length in characters; 0 for a null one.
std::uint32_t SysStringLen(BSTR s);
// The text of a COM string; "" for a null one.
std::string_view BstrView(BSTR s);

// Owns one COM string: the caller's side of a BSTR out parameter or argument.
class BStr {
 public:
  BStr() = default;
  explicit BStr(std::string_view text) : s_(SysAllocString(text)) {}
  BStr(const BStr& other) : s_(other.s_ ? SysAllocString(other.view()) : nullptr) {}
  BStr(BStr&& other) noexcept : s_(other.Detach()) {}
  BStr& operator=(BStr other) noexcept {
    std::swap(s_, other.s_);
    return *this;
  }
  ~BStr() { SysFreeString(s_); }

  // Takes ownership of s.
  static BStr Attach(BSTR s) {
    BStr owned;
    owned.s_ = s;
    return owned;
  }
  BSTR get() const { return s_; }
  // For an out parameter: frees the held string and gives the slot to fill.
  BSTR* out() {
    SysFreeString(s_);
    s_ = nullptr;
    return &s_;
  }
  // Hands the string over, e.g. to a caller's out parameter.
  BSTR Detach() {
    BSTR s = s_;
    s_ = nullptr;
    return s;
  }
  std::string_view view() const { return BstrView(s_); }
  std::string str() const { return std::string(view()); }

 private:
  BSTR s_ = nullptr;
};

}  // namespace kavron::com
