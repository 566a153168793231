#pragma once
#include "platform/core/Component.h"
#include "platform/ui/Image.h"

// Dims the scene while any dialog is open.
class DialogOverlay : public engine::Component {
    ENGINE_COMPONENT(DialogOverlay)
public:
    engine::Ref<engine::Image> overlay;

    void onCreate() override;
    void onFirstFrame() override;
    void onDestroy() override;

private:
    int opened_ = 0, closed_ = 0, loaded_ = 0;
};
