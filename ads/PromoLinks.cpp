/*
 * Requests sit in a function-local map by address; operator[] adds a null pointer for a new
 * address, which is what makes fetch() start it.
 */
#include "ads/PromoLinks.h"

#include <map>

namespace PromoLinks {
namespace {
std::map<std::string, std::shared_ptr<engine::HttpRequest>>& downloads() {
    static std::map<std::string, std::shared_ptr<engine::HttpRequest>> d;
    return d;
}
}  // namespace

std::shared_ptr<engine::HttpRequest> fetch(const std::string& url) {
    auto& request = downloads()[url];
    if (!request) request = engine::Http::getText(url);
    return request;
}

void forget() { downloads().clear(); }
}  // namespace PromoLinks
