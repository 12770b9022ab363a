/*
 * Keeps each string in one malloc block: length, characters, NUL. Callers hold a pointer to the
 * characters, so freeing and measuring step back over the length.
 */
#include "platform/com/bstr.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace kavron::com {
namespace {

constexpr std::size_t kPrefix = sizeof(std::uint32_t);

}  // namespace

BSTR SysAllocString(std::string_view text) {
  const auto length = static_cast<std::uint32_t>(text.size());
  auto* block = static_cast<char*>(std::malloc(kPrefix + text.size() + 1));
  if (!block) throw std::bad_alloc();
  std::memcpy(block, &length, kPrefix);
  // An empty view may carry a null data pointer, which memcpy must not be given.
  if (!text.empty()) std::memcpy(block + kPrefix, text.data(), text.size());
  // The NUL is not counted in the length: "abc" takes 4 + 3 + 1 = 8 bytes.
  block[kPrefix + text.size()] = '\0';
  return block + kPrefix;
}

void SysFreeString(BSTR s) {
  if (s) std::free(s - kPrefix);
}

std::uint32_t SysStringLen(BSTR s) {
  if (!s) return 0;
  std::uint32_t length = 0;
  std::memcpy(&length, s - kPrefix, kPrefix);
  return length;
}

std::string_view BstrView(BSTR s) { return s ? std::string_view(s, SysStringLen(s)) : std::string_view(); }

}  // namespace kavron::com
