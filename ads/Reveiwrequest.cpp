/*
 * Keeps the first instance across scene loads, destroys the object of any later one, and asks for
 * a review in two steps: request the flow, then launch it with the info received. An error in the
 * first step ends the request silently.
 */
#include "ads/Reveiwrequest.h"

#include <memory>

#include "platform/adkits/ReviewService.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

engine::Ref<Reveiwrequest> Reveiwrequest::instance;

void Reveiwrequest::onCreate() {
    if (instance && instance.get() != this) {
        engine::World::get().destroy(&object());
        return;
    }
    instance = this;
    engine::World::get().keepAcrossLoads(&object());
}

void Reveiwrequest::RequestReview() {
    // The review manager lives for this one request: the answers hold it.
    auto manager = std::make_shared<engine::ReviewService>();
    manager->requestReviewFlow([manager](int error, engine::ReviewInfo info) {
        if (error != 0) return;
        manager->launchReviewFlow(info, [manager] {});
    });
}
