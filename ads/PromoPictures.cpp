/*
 * Downloads pictures by address and turns the finished pixels into textures on demand. Only
 * fetch() adds entries to the shared map, setting the request that texture() reads; texture() uses
 * find() so that asking adds nothing. finish() works on the picture it is given and does not touch
 * the map.
 */
#include "ads/PromoPictures.h"

#include <map>

#include "ads/PromoPicture.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/RenderDevice.h"
#include "platform/services/PictureDecoder.h"

namespace PromoPictures {
namespace {
struct Download {
    std::shared_ptr<engine::HttpRequest> request;
    std::shared_ptr<engine::Texture> texture;
    // Serial of the device the texture was made on; a different serial makes texture() build a new
    // one.
    uint64_t device = 0;
};

std::map<std::string, Download>& downloads() {
    static std::map<std::string, Download> d;
    return d;
}

// On the picture thread: the pixels the button shows, in the promotion look.
void finish(engine::Picture& picture) {
    // Shrinking comes first, so the rim and corners are computed on the final pixels.
    engine::PictureDecoder::shrinkToFit(picture, kDrawnSide, kDrawnSide);
    picture.rgba = PromoPicture::framed(picture).rgba;
}
}  // namespace

std::shared_ptr<engine::HttpRequest> fetch(const std::string& url) {
    Download& d = downloads()[url];
    if (!d.request) d.request = engine::Http::getPicture(url, finish);
    return d.request;
}

std::shared_ptr<engine::Texture> texture(const std::string& url) {
    auto it = downloads().find(url);
    engine::RenderDevice* device = engine::Graphics::device();
    if (it == downloads().end() || !device) return nullptr;
    Download& d = it->second;
    const engine::HttpResult& r = d.request->result();
    if (r.status != engine::HttpResult::Status::Ok || r.picture.rgba.empty()) return nullptr;
    if (!d.texture || d.device != device->serial()) {
        // The pixels stay in the request's result, so a device change needs no second download.
        engine::RgbaImage image(0, 0);
        image.width = r.picture.width;
        image.height = r.picture.height;
        image.rgba = r.picture.rgba;
        d.texture = engine::Graphics::texture(image);
        d.device = device->serial();
    }
    return d.texture;
}

void forget() { downloads().clear(); }
}  // namespace PromoPictures
