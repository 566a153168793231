#pragma once
#include <string>

class AdCalls;
class cpManager;

// The maker's settings of the ads code, read from the settings table (see SETTINGS.md): what the
// spec's scenes would hold as editor values.
namespace AdsSettings {
void applyTo(AdCalls& ads);
void applyTo(cpManager& manager);
std::string privacyPolicyUrl();
std::string moreGamesUrl();
std::string socialPageId();  // empty when unset or not a plain page id
}  // namespace AdsSettings
