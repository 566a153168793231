#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Opens store pages and web links in the system's handler. Only the schemes in one allow list
// (web, the two app stores, the social app) pass; anything else is refused with a log line.
namespace UrlOpener {
bool isAllowed(std::string_view url);  // the rule alone: allowed scheme, printable ASCII, no spaces
bool open(const std::string& url);     // false if refused or the handler could not be started
void setRecordOnly(bool recordOnly);   // record what passes, start nothing (tests, headless runs)
const std::vector<std::string>& opened();  // every URL that passed the rule, in order
void clearOpened();
}  // namespace UrlOpener

}  // namespace engine
