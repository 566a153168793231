/*
 * Declares the component that opens the quit dialog; the latest copy created becomes instance.
 */
#pragma once
#include "platform/core/Component.h"

class QuitGame : public engine::Component {
    ENGINE_COMPONENT(QuitGame)
public:
    static engine::Ref<QuitGame> instance;
    void onCreate() override { instance = this; }
    void ShowConfirmDialog();
};
