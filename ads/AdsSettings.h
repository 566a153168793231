#pragma once
#include <string>

class AdCalls;
class cpManager;

// The maker's settings of the ads code, read from the settings table (see the README's settings
// section): the values a scene editor would otherwise hold.
namespace AdsSettings {
void applyTo(AdCalls& ads);
void applyTo(cpManager& manager);
std::string privacyPolicyUrl();
std::string moreGamesUrl();
std::string socialPageId();  // empty when unset or not a plain page id
}  // namespace AdsSettings
