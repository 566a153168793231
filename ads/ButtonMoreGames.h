#pragma once
#include <string>

#include "shell/MyButton.h"

// Opens the store's page of the maker's other games.
class ButtonMoreGames : public MyButton {
    ENGINE_COMPONENT(ButtonMoreGames)
public:
    std::string moreGamesUrl;

    void OnButtonClick() override;
};
