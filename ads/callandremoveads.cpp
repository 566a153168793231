/*
 * Passes ad calls on to AdCalls when it exists; removing ads is stored and saved even when it does
 * not.
 */
#include "ads/callandremoveads.h"

#include "ads/AdCalls.h"
#include "platform/services/PrefStore.h"
#include "shell/Keys.h"

void callandremoveads::callingAds() {
    if (AdCalls::instance) AdCalls::instance->Orla_Vela();
}

void callandremoveads::removeAds() {
    auto& store = engine::Prefs::store();
    store.setInt(Keys::removeads, 1);
    store.save();
    if (AdCalls::instance) AdCalls::instance->RemoveBanner();
}
