#pragma once
#include <memory>
#include <string>

#include "platform/math/Color.h"
#include "platform/render/RgbaImage.h"
#include "platform/render/Texture.h"

// Pictures of pop-it boards for menus and cards, painted once in code: a rounded body with a soft
// shadow and rows x cols glossy bubbles in rainbow rows (or all in `bubble` when given).
struct PopitPictureLook {
    int rows = 4, cols = 4;
    engine::Color body = engine::Color::white();
    bool rainbow = true;
    engine::Color bubble = engine::Color::white();
    int size = 256;  // pixels; the body is square
};
engine::RgbaImage paintPopitPicture(const PopitPictureLook& look);
// Textures are kept per device. `bake...` starts painting on the picture thread; `ready...` never
// waits (null while painting); the plain `...Texture` paints on the spot when the picture is not ready.
std::string popitPictureKey(const PopitPictureLook& look);
void bakePopitPicture(const PopitPictureLook& look);
std::shared_ptr<engine::Texture> readyPopitPicture(const PopitPictureLook& look);
std::shared_ptr<engine::Texture> popitPictureTexture(const PopitPictureLook& look);

// A flower of seven hexagon tiles in rainbow colours, for the tile puzzle's card.
engine::RgbaImage paintHexCluster(int size);
std::string hexClusterKey(int size);
void bakeHexCluster(int size);
std::shared_ptr<engine::Texture> readyHexCluster(int size);
std::shared_ptr<engine::Texture> hexClusterTexture(int size);
