// The log masking on any text: masking twice changes nothing more. On text that
// pugixml reads, the masked text reads too, and gives the same nodes except inside the
// "password" and "key" elements: each of those holds nothing when it held nothing, and
// otherwise the eight asterisks alone.
#include <pugixml.hpp>

#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/xml_tree.h"
#include "log/log.h"
#include "platform/text.h"

namespace {

using kavron::fuzz::Require;

bool IsSecret(const pugi::xml_node& node) {
  if (node.type() != pugi::node_element) return false;
  const std::string_view name = node.name();
  const std::string_view local = name.substr(name.rfind(':') + 1);  // npos + 1 is 0: the whole name
  return kavron::text::EqualsIgnoringCase(local, "password") || kavron::text::EqualsIgnoringCase(local, "key");
}

bool HoldsTheMaskAlone(const pugi::xml_node& element) {
  const pugi::xml_node only = element.first_child();
  return only && !only.next_sibling() && only.type() == pugi::node_pcdata &&
         std::string_view(only.value()) == "********";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = kavron::fuzz::AsText(data, size);
  const std::string masked = kavron::MaskSecrets(text);
  Require(kavron::MaskSecrets(masked) == masked, "masking twice changes nothing more", masked);

  pugi::xml_document before;
  if (!before.load_buffer(text.data(), text.size(), kavron::fuzz::kAllNodes, pugi::encoding_utf8)) return 0;
  pugi::xml_document after;
  Require(
      static_cast<bool>(after.load_buffer(masked.data(), masked.size(), kavron::fuzz::kAllNodes, pugi::encoding_utf8)),
      "well-formed text stays well formed", masked);
  bool secrets_masked = true;
  const bool same = kavron::fuzz::SameChildren(before, after, [&](const pugi::xml_node& in, const pugi::xml_node& out) {
    if (!IsSecret(in)) return true;
    const bool held_nothing = !in.first_child();
    if (held_nothing ? static_cast<bool>(out.first_child()) : !HoldsTheMaskAlone(out)) secrets_masked = false;
    return false;
  });
  Require(secrets_masked, "every secret element holds the eight asterisks alone, or nothing when it was empty", masked);
  Require(same, "nothing changes outside the secret elements", masked);
  return 0;
}
