/*
 * Hands out markers last in, first out, and instantiates the prefab only when no live one is left.
 */
#include "tilepuzzle/Pooler.h"

#include "platform/core/World.h"

engine::SceneObject* Pooler::GetPooledObject() {
    while (!pooledObjects.empty()) {
        engine::SceneObject* o = pooledObjects.back().get();
        pooledObjects.pop_back();
        if (!o) continue;  // destroyed with its layer
        o->setActive(true);
        return o;
    }
    if (!objectPrefab) return nullptr;
    return engine::World::get().instantiate(*objectPrefab);
}

void Pooler::Push(engine::SceneObject* obj) {
    if (!obj) return;
    // Hidden while pooled; GetPooledObject switches it on again.
    obj->setActive(false);
    pooledObjects.emplace_back(obj);
}
