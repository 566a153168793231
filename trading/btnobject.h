#pragma once
#include "platform/core/Component.h"

// Marks an item button; it holds nothing and does nothing.
class btnobject : public engine::Component {
    ENGINE_COMPONENT(btnobject)
};
