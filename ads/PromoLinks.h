#pragma once
#include <memory>
#include <string>

#include "platform/services/Http.h"

// Cross-promotion link documents, each address downloaded once a run and shared by the manager
// and every button.
namespace PromoLinks {
std::shared_ptr<engine::HttpRequest> fetch(const std::string& url);  // started by the first caller
void forget();  // drops every download (tests start afresh)
}  // namespace PromoLinks
