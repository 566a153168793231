#pragma once
#include <functional>
#include <string>

#include "platform/adkits/AdCountdown.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace engine {

// A full-screen ad over the game: a dim backdrop that takes every touch, a panel saying
// "Advertisement" with the network's name and a countdown, and the close control `AdClose`.
// It survives scene loads while it is up; the game keeps running under it.
class AdScreen : public Component {
    ENGINE_COMPONENT(AdScreen)
public:
    struct Options {
        std::string network;  // shown under the title
        bool rewarded = false;
        float lengthSeconds = 5.0f;
    };
    // Opens a screen on a persistent object of its own.
    static AdScreen* open(const Options& options);
    static AdScreen* current();  // the screen that is up, if any

    // Set by the kit that opened the screen. They run inside the screen's own calls; kits queue
    // what the game should hear.
    std::function<void()> onWatched;              // the countdown ran out
    std::function<void(bool watched)> onClosed;   // the player closed it (or it was destroyed)
    std::function<void()> onClicked;              // the player tapped the ad itself

    void close();  // what `AdClose` does
    void click();  // what a tap on the panel does
    bool closed() const { return closed_; }
    bool watched() const { return countdown_.finished(); }
    bool rewarded() const { return options_.rewarded; }
    const std::string& network() const { return options_.network; }
    float remainingSeconds() const { return countdown_.remaining(); }
    std::string countdownText() const { return countdown_.label(options_.rewarded); }

    void onFrame() override;
    void onDestroy() override;

private:
    void build();
    void showCloseLabel();
    void finish();

    Options options_;
    AdCountdown countdown_;
    int64_t openedFrame_ = -1;
    bool closed_ = false;
    Ref<Text> label_;
    Ref<Image> pill_;
    static Ref<AdScreen> current_;
};

}  // namespace engine
