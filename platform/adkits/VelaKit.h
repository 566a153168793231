#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/adkits/AdNetworkConfig.h"
#include "platform/adkits/VelaLoadListener.h"
#include "platform/adkits/VelaShowListener.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {

// The Vela ad network's kit, simulated: placements load after a set latency and fill as the
// settings say; a loaded placement shows once on an AdScreen. Listeners are held weakly: a
// component listener (it must also derive from the listener interface) or a weak_ptr; one that
// is gone by the time its answer is delivered gets nothing.
class VelaKit {
public:
    // Reads the settings. An empty game id is refused with a log line.
    static void initialize(const std::string& gameId, bool testMode);
    static bool isInitialized();
    static bool testMode();
    static const std::string& gameId();
    static const AdNetworkConfig& config();

    static void load(const std::string& placementId, Ref<Component> listener);
    static void load(const std::string& placementId, std::weak_ptr<VelaLoadListener> listener);
    static void show(const std::string& placementId, Ref<Component> listener);
    static void show(const std::string& placementId, std::weak_ptr<VelaShowListener> listener);
    static bool isLoaded(const std::string& placementId);

    // Kept as "<category>.<key>" → value, e.g. "gdpr.consent" → "true". Allowed before initialize.
    static void setConsentMetadata(const std::string& category, const std::string& key, const std::string& value);
    static const std::map<std::string, std::string>& consent();

    // What the kit was asked: "initialize <game id>", "load <placement>", "show <placement>", "consent gdpr.consent=true".
    static const std::vector<std::string>& log();
    // Forgets initialisation, placements, consent and the log (on World::onReset).
    static void reset();
};

}  // namespace engine
