#pragma once
#include "platform/core/Component.h"

// The store's in-app review, asked for by a control; one per run of the app.
class Reveiwrequest : public engine::Component {
    ENGINE_COMPONENT(Reveiwrequest)
public:
    static engine::Ref<Reveiwrequest> instance;

    void onCreate() override;
    void RequestReview();
};
