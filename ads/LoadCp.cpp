/*
 * On the first frame the button either hides, when the stored removeads is 1, or gathers its
 * picture and link. What the manager's entry already holds is used directly; for the rest a
 * routine waits on the shared download and writes the result back into that entry. A press looks
 * the entry up again, so it opens whatever link is there by then.
 */
#include "ads/LoadCp.h"

#include "ads/PromoLinks.h"
#include "ads/PromoPictures.h"
#include "ads/RemoteText.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/services/Http.h"
#include "platform/services/PrefStore.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/Button.h"
#include "shell/Keys.h"

namespace Log = engine::Log;
using Status = engine::HttpResult::Status;

// The pointer reaches into the manager's _links, so it holds only while the manager lives and that
// vector is not resized; the routines call entry() again after a wait instead of keeping it.
cpManager::Links* LoadCp::entry() const {
    cpManager* m = cpManager::instance.get();
    if (!m) {
        Log::warn("LoadCp: no remote configuration manager; the button has nothing to show");
        return nullptr;
    }
    if (CpID < 0 || static_cast<size_t>(CpID) >= m->_links.size()) {
        Log::warn("LoadCp: no cross-promotion entry " + std::to_string(CpID));
        return nullptr;
    }
    return &m->_links[static_cast<size_t>(CpID)];
}

void LoadCp::onFirstFrame() {
    if (engine::Prefs::store().getInt(Keys::removeads, 0) == 1) {
        object().setActive(false);
        return;
    }
    // The image stays off until showPicture() has a texture for it, so it is not shown without its
    // picture.
    if (YourRawImage) YourRawImage->setEnabled(false);
    cpManager::Links* e = entry();
    if (!e) return;
    if (e->CpTexture) showPicture(e->CpTexture);
    else startRoutine(downloadPicture());
    if (e->Link) link = e->Link;
    else startRoutine(downloadLink());
}

void LoadCp::showPicture(const std::shared_ptr<engine::Texture>& texture) {
    if (!YourRawImage) return;
    YourRawImage->texture = texture;
    YourRawImage->setEnabled(true);
    engine::SceneObject& image = YourRawImage->object();
    if (auto* button = image.getComponent<engine::Button>()) button->interactable = true;
    if (!image.children().empty()) image.children().front()->setActive(true);
}

engine::Routine LoadCp::downloadPicture() {
    const cpManager::Links* e = entry();
    if (!e || e->ImageUrl.empty()) co_return;
    // A copy, because e may dangle once the routine has waited, and the address is needed again to
    // look up the texture.
    const std::string url = e->ImageUrl;
    auto request = PromoPictures::fetch(url);  // the manager's download when it has started one
    while (!request->done()) co_await engine::nextFrame();
    // Other failures pass here and end below, where texture() returns null.
    if (request->result().status == Status::NetworkError) co_return;
    cpManager::Links* now = entry();  // the manager may have gone meanwhile
    if (!now) co_return;
    if (auto texture = PromoPictures::texture(url)) {
        now->CpTexture = texture;
        showPicture(texture);
    }
}

engine::Routine LoadCp::downloadLink() {
    const cpManager::Links* e = entry();
    if (!e || e->TextUrl.empty()) co_return;
    auto request = PromoLinks::fetch(e->TextUrl);  // the manager's download when it has started one
    while (!request->done()) co_await engine::nextFrame();
    const auto& r = request->result();
    // An HTTP error's body still counts as a link, as in cpManager::linkRoutine().
    if (r.status != Status::Ok && r.status != Status::HttpError) co_return;
    cpManager::Links* now = entry();
    if (!now) co_return;
    Log::info(RemoteText::forLog(r.text));
    now->Link = RemoteText::linkOf(r.text);
}

void LoadCp::OpenLink() {
    const cpManager::Links* e = entry();
    const std::string url = e && e->Link ? *e->Link : "";
    Log::info("link is " + RemoteText::forLog(url));
    if (!e || !e->Link) return;
    // The link comes from the network: only a web address may leave the game.
    if (!RemoteText::isWebAddress(url)) {
        Log::warn("LoadCp: the downloaded link is not a web address; not opened");
        return;
    }
    engine::UrlOpener::open(url);
}
