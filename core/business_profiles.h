#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace kavron {

// The six business types, in the order of the three "Business Type" selectors and of
// BusinessProfiles. Each is also the fixed name of the section its profile is read from.
inline constexpr std::size_t kProfileCount = 6;
enum BusinessType { kRetail, kRestaurant, kMailOrder, kECommerce, kHotel, kAutoRental };
inline constexpr std::array<std::string_view, kProfileCount> kBusinessTypes = {
    "Retail", "Restaurant", "Mail Order/Direct Marketing", "e-Commerce", "Hotel", "Auto Rental"};

// A password or key of a profile. text is what the window shows and requests use. When
// the settings file held a protected value that could not be unprotected (no usable key
// file, another user's key, a damaged value), text is empty, the stored value is kept in
// unreadable, so that it is written back as it was, and problem says why ("cannot be
// unprotected with the key file /home/op/.local/share/kavron/secret.key: there is no key
// file").
struct SecretText {
  std::string text;
  std::string unreadable;
  std::string problem;

  bool IsUnreadable() const { return !unreadable.empty(); }

  // What "&Update" stores from the edit: a non-empty edit becomes the value and drops a
  // kept unreadable one; an empty edit clears the value unless an unreadable one is kept.
  void Store(std::string_view edit_text);

  bool operator==(const SecretText&) const = default;
};

// One credential set of the gateway, for one business type.
struct BusinessProfile {
  std::string IndType;  // business type name; the section the profile is saved under
  std::string SiteID;
  std::string PriceID;
  SecretText KeyID;
  std::string ClientID;  // also the user name of reports and batch close
  SecretText Password;

  bool operator==(const BusinessProfile&) const = default;
};

using BusinessProfiles = std::array<BusinessProfile, kProfileCount>;

// The names of a profile's secrets in the settings file, as the messages name them.
inline constexpr std::string_view kPasswordSetting = "PasswordID";
inline constexpr std::string_view kKeySetting = "KeyID";

// What stops a request that would send secret, an unreadable setting (kPasswordSetting
// or kKeySetting) of the profile of business type index: "The PasswordID of the profile
// "Retail" cannot be unprotected with the key file ...: there is no key file."
std::string UnreadableSecretMessage(std::size_t index, std::string_view setting, const SecretText& secret);

// The profile of a business type index (0-5) when the file holds nothing for it:
// IndType its business type name, the type's SiteID, PriceID and ClientID, no key and
// no password.
BusinessProfile DefaultProfile(std::size_t index);

// The six default profiles, in business type order.
BusinessProfiles DefaultProfiles();

}  // namespace kavron
