#pragma once
#include "platform/core/Component.h"

// The value of one toy on the table.
class objmainscore : public engine::Component {
    ENGINE_COMPONENT(objmainscore)
public:
    float score = 0;
};
