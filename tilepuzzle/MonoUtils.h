/*
 * Keeps shared scene objects in one place, reached through the static `instance` that is set on
 * creation. Scene assembly fills the fields, and pieces read them for pictures and parent layers.
 */
#pragma once
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Texture.h"

// The level scene's registry: cell and piece templates, drawing layers and the piece pictures.
class MonoUtils : public engine::Component {
    ENGINE_COMPONENT(MonoUtils)
public:
    static inline engine::Ref<MonoUtils> instance;

    // A scene may leave some of these empty, so test a Ref before using it.
    engine::Ref<engine::SceneObject> tile_background, tile_background2, tile_background_bottom, tile_shadow,
        tile_stone, tile_normal, piecePrefab, piece2Prefab;
    engine::Ref<engine::SceneObject> dragRegion, bottomRegion, hintPiecesTransform, backgroundTilesTransform,
        piecesTransform, piecesBottomTransform, bottomRegionBGTransform, highlightsTransform;
    std::vector<std::shared_ptr<engine::Texture>> tileSprites;

    void onCreate() override { instance = this; }
};
