#include "ads/PrivacyPolicy.h"

#include "platform/adkits/VelaKit.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/services/PrefStore.h"
#include "platform/services/UrlOpener.h"
#include "shell/Keys.h"

// Decided at creation rather than on the first frame, so a player who agreed before never sees the
// panel drawn for a frame.
void PrivacyPolicy::onCreate() {
    if (engine::Prefs::store().getInt(Keys::PolicyAgreed, 0) == 1) OnClickContinueButton();
}

void PrivacyPolicy::OnClickContinueButton() {
    if (Game) Game->setActive(true);
    engine::VelaKit::setConsentMetadata("gdpr", "consent", "true");
    auto& store = engine::Prefs::store();
    if (store.getInt(Keys::PolicyAgreed, 0) != 1) {
        store.setInt(Keys::PolicyAgreed, 1);
        store.save();  // the answer must survive a crash right after it
    }
    object().setActive(false);
}

void PrivacyPolicy::OnClickQuitButton() { engine::Application::quit(); }

void PrivacyPolicy::OnClickPrivayButton() {
    if (privacyPolicyUrl.empty()) {
        engine::Log::info("PrivacyPolicy: no privacy policy page set");
        return;
    }
    engine::UrlOpener::open(privacyPolicyUrl);
}
