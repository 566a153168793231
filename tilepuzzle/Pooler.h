/*
 * Keeps switched-off objects for reuse, so that markers need not be instantiated each time.
 */
#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

// A stack of highlight markers kept for reuse.
class Pooler : public engine::Component {
    ENGINE_COMPONENT(Pooler)
public:
    engine::Ref<engine::SceneObject> objectPrefab;
    // May hold references to destroyed objects; GetPooledObject drops those.
    std::vector<engine::Ref<engine::SceneObject>> pooledObjects;

    engine::SceneObject* GetPooledObject();
    void Push(engine::SceneObject* obj);
};
