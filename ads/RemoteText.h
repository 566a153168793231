#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/render/Texture.h"
#include "platform/services/HttpResult.h"

// Reading what the remote documents hold.
namespace RemoteText {
// A plain decimal number ("2.5", "-3", "10."), blanks around it allowed; anything else is none.
std::optional<float> parseDecimal(std::string_view text);
// A link document's body as the link: trailing line ends and spaces dropped (what `echo URL >`
// writes), nothing else touched.
std::string linkOf(std::string_view body);
// Only web addresses may be opened from a downloaded link.
bool isWebAddress(std::string_view url);
// A downloaded body as one short log line: control characters shown as '?', cut at 200.
std::string forLog(std::string_view body);
}  // namespace RemoteText
