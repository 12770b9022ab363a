/*
 * Builds the default profiles from a fixed table and holds the rule for replacing a secret that
 * could not be read.
 */
#include "core/business_profiles.h"

namespace kavron {

namespace {

struct Identifiers {
  std::string_view site_id, price_id, client_id;
};

// The gateway's test identifiers of each business type, in the order of kBusinessTypes.
constexpr std::array<Identifiers, kProfileCount> kDefaultIdentifiers = {{
    {"228226448", "74", "1032"},
    {"910590174", "75", "1033"},
    {"930098895", "76", "1034"},
    {"655877458", "77", "1035"},
    {"500664807", "78", "1036"},
    {"997359810", "237", "1162"},
}};

}  // namespace

void SecretText::Store(std::string_view edit_text) {
  // An unreadable secret has an empty text, so an empty edit counts as untouched and the stored
  // value survives.
  if (edit_text.empty() && IsUnreadable()) return;
  text = edit_text;
  unreadable.clear();
  problem.clear();
}

// index must be 0 to 5; at() throws std::out_of_range for anything else.
std::string UnreadableSecretMessage(std::size_t index, std::string_view setting, const SecretText& secret) {
  return "The " + std::string(setting) + " of the profile \"" + std::string(kBusinessTypes.at(index)) + "\" " +
         secret.problem + ".";
}

BusinessProfile DefaultProfile(std::size_t index) {
  const Identifiers& ids = kDefaultIdentifiers.at(index);
  // KeyID and Password are not assigned and so stay empty, with nothing marked unreadable.
  BusinessProfile profile;
  profile.IndType = kBusinessTypes.at(index);
  profile.SiteID = ids.site_id;
  profile.PriceID = ids.price_id;
  profile.ClientID = ids.client_id;
  return profile;
}

BusinessProfiles DefaultProfiles() {
  BusinessProfiles profiles;
  for (std::size_t i = 0; i < kProfileCount; ++i) profiles[i] = DefaultProfile(i);
  return profiles;
}

}  // namespace kavron
