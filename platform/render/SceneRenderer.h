#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Matrix.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Shading.h"

namespace engine {


// Draws the world: every enabled renderer of an active object, through the main camera, lit by the
// scene light. Renderers go in sortingOrder first, then back to front: meshes through the CPU
// pipeline (painter's order per triangle, a body and the renderers below it as one piece), sprites,
// cached mesh pictures and particles merged in by depth. UI is drawn after this, by UiRenderer.
// Between frames it keeps its buffers, so a steady scene costs no allocations.
class SceneRenderer {
public:
    static constexpr Color kDefaultClear = Color::rgb(0xfdf1e6);  // soft peach, when there is no camera

    // The main camera's background colour, or the default.
    static Color clearColor();
    // Into a frame the caller began. Without a main camera it draws nothing.
    static void draw(RenderDevice& device);
    static int lastDrawnRenderers();

    // Ambient light, added to every lit surface.
    static void setAmbient(Color c);
    static Color ambient();
    // The light in force: the first LightSource with the ambient, or the default key light from the
    // upper left that makes domes read as raised.
    static Light light();

    // Pictures rendered for cacheAsSprite renderers on the current device (tests, benchmarks).
    static int spriteRenders();

    // Large pictures (a board's body) painted off the frame, on a thread of their own: until one is
    // there its mesh is drawn as geometry, and the other side of what is shown is painted ahead.
    // Off (painted in the frame that needs them) unless asked for.
    static void setPaintOffFrame(bool on);
    static bool picturesPending();  // something is being painted or waits to be uploaded
    static void finishPictures();   // waits until everything asked for so far is painted
    static bool picturesWanted();   // a picture on show now is still being painted (not ahead ones)
    // Under an opaque card: the world's pictures are asked for, but nothing of it is drawn.
    static void setWorldHidden(bool hidden);
    // Colours the shown meshes may be given next (a swatch row): the small pictures in those either
    // side of the colour on show are painted ahead of need, within the cache's byte budget.
    static void setAheadColours(std::vector<Color> colours);
    // Lets go of every cached mesh picture (a scene that made them is left for good).
    static void releasePictures();
    // Bytes the cached mesh pictures and colour-free layers hold; and by kind (benchmarks).
    static size_t pictureBytes();
    struct HeldBytes {
        size_t small = 0, large = 0, layers = 0;
    };
    static HeldBytes pictureBytesByKind();
    // Asks ahead of need for what a cacheAsSprite renderer not on show yet (a board that appears
    // later) will need when it appears facing the camera with its object `scale` times as large as
    // now: a large picture's colour-free layers, which give it in any colour and any of `textures`
    // at once; a small one in its colour with each of `textures`. Until its pictures at the sizes
    // then shown are painted, these stand in for them. False (nothing asked) until a frame has
    // been drawn under the light and camera in force. Not `appearing` (a size it will pass
    // through later, such as a pulse's step), only a small picture is asked for, and nothing
    // stands in from it.
    static bool paintAhead(MeshRenderer& r, float scale, const std::vector<std::shared_ptr<const RgbaImage>>& textures,
                           bool appearing = true);
    // Between screens: sceneLoaded() at a scene load, dropUnused() once the new screen has drawn a
    // while: the pictures and the lit-sphere atlas it has not used go. Returns the bytes let go.
    static void sceneLoaded();
    static size_t dropUnused();
    // Between frames, once a new screen has drawn: the frame buffers let go of their spare room.
    static void releaseScratch();
    // Bytes the light atlases hold (their textures and cells).
    static size_t atlasBytes();

private:
    struct State;
    static State& state();
    static void collectMeshes(State& s);
    // A texture's hash and mean colour, worked out once.
    struct KnownTexture;
    static const KnownTexture& known(State& s, const std::shared_ptr<const RgbaImage>& texture);
    static uint64_t hashOf(State& s, const std::shared_ptr<const RgbaImage>& texture);
    static void addMesh(State& s, MeshRenderer& r);
    enum class Picture { None, Made, Empty, Warped, Scaled };  // Empty: nothing of it faces the camera
    // A picture laid in perspective on the plane it was painted on (see MeshRenderer::warpWhenTurned).
    struct Warp {
        Vec2 corners[4];
        Rect uv;
        Color tint;  // the turned light
    };
    // restDepth: where it would be with its group facing the camera, which sizes a turned picture
    // as it was at rest. warp: filled for Picture::Warped.
    static Picture cachedSprite(State& s, MeshRenderer& r, Vec3 pos, float depth, float restDepth, Rect& square,
                                Rect& crop, Warp& warp);
    static void paintTurnedAhead(State& s, MeshRenderer& r, float restDepth, float meanScale, SpriteLook look);
    static bool warpPicture(const State& s, const MeshRenderer& r, Quat look, Rect crop, Warp& warp);
    static bool scaleStandIn(const State& s, const MeshRenderer& r, Quat look, Warp& warp);
    static void composeTurned(State& s, RenderDevice& device);
    static std::optional<Color> plainColour(MeshRenderer& r, const std::shared_ptr<const RgbaImage>& pixels);
    static bool seenFromSide(const State& s, const Mat4& world);
    static void warmTurn(State& s, RenderDevice& device);
    static void drawPicture(RenderDevice& device, const MeshRenderer::SpriteMemo& m, Rect square, Rect crop);
    static void drawScaled(RenderDevice& device, const MeshRenderer::SpriteMemo::StandIn& st, const Warp& w);
};

}  // namespace engine
