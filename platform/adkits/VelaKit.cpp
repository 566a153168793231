/*
 * Simulates the Vela network with one global state keyed by placement id. Both listener forms,
 * component and weak_ptr, become a Target that looks the listener up at delivery, so loadWith()
 * and showWith() serve either kind. A load posts its answer for after the latency and that answer
 * sets the placement's loaded flag; a show spends the flag, opens an AdScreen and reports start,
 * click and completion. Results and errors reach listeners through the AdKits queue, never inside
 * the call that caused them.
 */
#include "platform/adkits/VelaKit.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "platform/adkits/AdKits.h"
#include "platform/adkits/AdScreen.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace engine {
namespace {
// Placements, consent and the log are filled independently of initialize(), which leaves them as
// they are; only reset() clears the lot.
struct State {
    bool initialized = false;
    bool testMode = false;
    std::string gameId;
    AdNetworkConfig config;
    std::map<std::string, bool> loaded;
    std::map<std::string, std::string> consent;
    std::vector<std::string> log;
};
State& state() {
    static State s;
    return s;
}
void record(const std::string& line) { state().log.push_back(line); }

// Found again at delivery time, so a listener that went away in between is skipped.
template <class L>
using Target = std::function<std::shared_ptr<L>()>;

// The interface is found by dynamic_cast, since a Component reference doesn't show which listeners
// it implements. A live component of the wrong type is warned about here, but the request still
// goes ahead and only its callbacks are dropped. An empty ref gives no warning.
template <class L>
Target<L> targetOf(Ref<Component> ref, const char* what) {
    if (ref && !dynamic_cast<L*>(ref.get())) Log::warn(std::string("Vela: the listener takes no ") + what + " callbacks");
    return [ref] {
        L* l = ref ? dynamic_cast<L*>(ref.get()) : nullptr;
        // The pointer shares ownership with an empty shared_ptr, so releasing it deletes nothing.
        // It tests false when l is null, which lets deliver() treat both Target forms alike. It
        // doesn't keep the component alive, so it must not be stored past the callback.
        return std::shared_ptr<L>(std::shared_ptr<void>(), l);  // not owning: the world owns components
    };
}
// Here the lock does own the listener, which therefore lives at least until its callback returns.
template <class L>
Target<L> targetOf(std::weak_ptr<L> weak) {
    return [weak] { return weak.lock(); };
}

// Callers name L explicitly because a lambda can't be deduced as a std::function parameter.
template <class L>
void deliver(Target<L> target, std::function<void(L&)> fn, float delaySeconds = 0.0f) {
    AdKits::post(
        [target = std::move(target), fn = std::move(fn)] {
            if (auto l = target()) fn(*l);
        },
        delaySeconds);
}

// Placements are set up as rewarded or not on the network's side; ours say so in their id.
bool rewardedPlacement(const std::string& id) {
    std::string lower = id;
    // The cast to unsigned char matters: tolower is undefined for negative values, which a plain
    // char may hold for non-ASCII bytes. "Rewarded_Video" becomes "rewarded_video" and matches.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.find("rewarded") != std::string::npos;
}

void loadWith(const std::string& id, Target<VelaLoadListener> target) {
    record("load " + id);
    // Capturing by reference works because fail is used only during this call; the inner lambda
    // outlives it and so copies id, error and message.
    auto fail = [&](int error, std::string message) {
        deliver<VelaLoadListener>(target, [id, error, message](VelaLoadListener& l) {
            l.OnVelaAdsFailedToLoad(id, error, message);
        });
    };
    if (!state().initialized) {
        Log::warn("Vela: load of " + id + " before the kit was initialised");
        return fail(kVelaLoadInitializeFailed, "Vela kit is not initialised");
    }
    if (id.empty()) {
        Log::warn("Vela: load with an empty placement id");
        return fail(kVelaLoadInvalidArgument, "Empty placement id");
    }
    const AdNetworkConfig& c = state().config;
    // Decided when the load is requested; only the announcement waits for the latency.
    const bool fills = fillSucceeds(c.fill, fillNeedsDraw(c.fill) ? Random::value() : 0.0f);
    // The placement's state changes when the answer arrives, whoever listens.
    AdKits::post(
        [id, fills, target] {
            // Until this runs the placement keeps its earlier flag, so a loaded ad stays showable
            // during a reload. A reload that doesn't fill then sets it to false, and of several
            // pending loads the last to answer decides.
            state().loaded[id] = fills;
            if (auto l = target()) {
                if (fills) l->OnVelaAdsAdLoaded(id);
                else l->OnVelaAdsFailedToLoad(id, kVelaLoadNoFill, "No fill");
            }
        },
        c.latencySeconds);
}

// The checks run from kit to argument to placement to screen, and the listener hears only the
// first that fails. Failures before the flag is cleared leave a loaded placement loaded; a
// showFail failure uses it up.
void showWith(const std::string& id, Target<VelaShowListener> target) {
    record("show " + id);
    auto fail = [&](int error, std::string message) {
        deliver<VelaShowListener>(target, [id, error, message](VelaShowListener& l) {
            l.OnVelaAdsShowFailure(id, error, message);
        });
    };
    if (!state().initialized) return fail(kVelaShowNotInitialized, "Vela kit is not initialised");
    if (id.empty()) return fail(kVelaShowInvalidArgument, "Empty placement id");
    // Indexing adds a false entry for an unknown id, so a placement never loaded simply reads as
    // not ready.
    if (!state().loaded[id]) return fail(kVelaShowNotReady, "Placement " + id + " is not ready");
    if (AdScreen::current()) return fail(kVelaShowAlreadyShowing, "Another ad is showing");
    state().loaded[id] = false;  // a shown placement must be loaded again
    if (state().config.showFail) return fail(kVelaShowVideoPlayer, "The video could not be played");

    AdScreen* screen = AdScreen::open({"Vela", rewardedPlacement(id), state().config.adLengthSeconds});
    // The screen's callbacks hold the Target, not the listener, so a listener that disappears
    // while the ad is up is skipped.
    screen->onClicked = [id, target] {
        deliver<VelaShowListener>(target, [id](VelaShowListener& l) { l.OnVelaAdsShowClick(id); });
    };
    screen->onClosed = [id, target](bool watched) {
        // The screen's watched flag settles the result: closing before the countdown ends gives
        // kVelaShowSkipped, closing afterwards kVelaShowCompleted. A rewarded placement goes
        // through the same path, so its listener must check for completed.
        const int completion = watched ? kVelaShowCompleted : kVelaShowSkipped;
        deliver<VelaShowListener>(target, [id, completion](VelaShowListener& l) { l.OnVelaAdsShowComplete(id, completion); });
    };
    deliver<VelaShowListener>(target, [id](VelaShowListener& l) { l.OnVelaAdsShowStart(id); });
}
}  // namespace

void VelaKit::initialize(const std::string& gameId, bool testMode) {
    // Logged before the id is checked, so a refused call appears in the log too. An empty id
    // returns before any other state changes.
    record("initialize " + gameId + (testMode ? " test" : ""));
    if (gameId.empty()) {
        Log::error("Vela: initialize with an empty game id; the kit stays off");
        return;
    }
    state().initialized = true;
    state().testMode = testMode;
    state().gameId = gameId;
    state().config = readAdNetworkConfig("vela");
}

bool VelaKit::isInitialized() { return state().initialized; }
bool VelaKit::testMode() { return state().testMode; }
const std::string& VelaKit::gameId() { return state().gameId; }
const AdNetworkConfig& VelaKit::config() { return state().config; }

void VelaKit::load(const std::string& placementId, Ref<Component> listener) {
    loadWith(placementId, targetOf<VelaLoadListener>(listener, "load"));
}
void VelaKit::load(const std::string& placementId, std::weak_ptr<VelaLoadListener> listener) {
    loadWith(placementId, targetOf<VelaLoadListener>(std::move(listener)));
}
void VelaKit::show(const std::string& placementId, Ref<Component> listener) {
    showWith(placementId, targetOf<VelaShowListener>(listener, "show"));
}
void VelaKit::show(const std::string& placementId, std::weak_ptr<VelaShowListener> listener) {
    showWith(placementId, targetOf<VelaShowListener>(std::move(listener)));
}

// Uses find() rather than indexing, so asking about an unknown placement adds no entry.
bool VelaKit::isLoaded(const std::string& placementId) {
    auto it = state().loaded.find(placementId);
    return it != state().loaded.end() && it->second;
}

// The pair is joined into one key, so setting the same category and key again replaces the value.
// A refused pair is still logged but not stored.
void VelaKit::setConsentMetadata(const std::string& category, const std::string& key, const std::string& value) {
    record("consent " + category + "." + key + "=" + value);
    if (category.empty() || key.empty()) {
        Log::warn("Vela: consent metadata needs a category and a key; ignored");
        return;
    }
    state().consent[category + "." + key] = value;
}

const std::map<std::string, std::string>& VelaKit::consent() { return state().consent; }
const std::vector<std::string>& VelaKit::log() { return state().log; }
// Replaces the contents in place, so references already taken from log(), consent() or config()
// stay valid and show the cleared state.
void VelaKit::reset() { state() = State{}; }

}  // namespace engine
