/*
 * Runs the base button's click handling first, then opens the configured address, or just logs
 * when it is empty.
 */
#include "ads/ButtonMoreGames.h"

#include "platform/core/Log.h"
#include "platform/services/UrlOpener.h"

void ButtonMoreGames::OnButtonClick() {
    MyButton::OnButtonClick();
    if (moreGamesUrl.empty()) {
        engine::Log::info("ButtonMoreGames: no store page of more games set");
        return;
    }
    engine::UrlOpener::open(moreGamesUrl);
}
