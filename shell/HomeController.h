#pragma once
#include <functional>

#include "shell/BaseController.h"

// The home scene's template controller. Its click opens the maker's social page; the ads code
// supplies what that does.
class HomeController : public BaseController {
    ENGINE_COMPONENT(HomeController)
public:
    static constexpr int FACEBOOK = 0;
    static std::function<void(int)> onClickHandler;
    void OnClick(int index) {
        if (onClickHandler) onClickHandler(index);
    }
};
