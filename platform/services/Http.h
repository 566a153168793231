#pragma once
#include "platform/services/HttpResult.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace engine {

// One GET in flight or finished. The result stays Pending until Http::poll() completes it.
class HttpRequest {
public:
    HttpRequest(std::string url, bool picture) : url_(std::move(url)), picture_(picture) {}
    bool done() const { return result_.status != HttpResult::Status::Pending; }
    HttpResult& result() { return result_; }
    const std::string& url() const { return url_; }
    bool isPicture() const { return picture_; }

private:
    std::string url_;
    bool picture_;
    HttpResult result_;
};

// HTTP(S) GET on libcurl's multi interface. Nothing here blocks: poll() once per frame moves the
// transfers on and completes those that finished. Redirects are followed (at most 5, http and
// https only). Time-outs come from settings "http.connect_timeout_s" (10) and "http.timeout_s" (30).
// A body over its cap, or a picture with a side over kMaxPictureSide, ends as TooLarge; the
// transfer is cut off as soon as the cap is passed.
namespace Http {
constexpr size_t kMaxTextBytes = 1 << 20;
constexpr size_t kMaxPictureBytes = 8 << 20;
constexpr int kMaxPictureSide = 4096;

std::shared_ptr<HttpRequest> getText(const std::string& url);
// Decoded to RGBA off the main thread; prepare (optional) then runs on that thread too, on the
// decoded picture (scale it, frame it), so the request completes with a finished picture.
std::shared_ptr<HttpRequest> getPicture(const std::string& url, std::function<void(Picture&)> prepare = {});
void poll();
void shutdown();  // ends every transfer; pending requests finish as NetworkError
}  // namespace Http

}  // namespace engine
