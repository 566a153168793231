#pragma once
#include <memory>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShadedSpriteCache.h"
#include "platform/render/SpritePath.h"

namespace engine {

// Draws a mesh at its object's pose with its material, lit by the scene light (or in its flat
// colour when not lit). Mesh renderers below another one (a board's bubbles under its body) sort
// with it as one piece, so that the body hides what is behind it at any turn.
//
// cacheAsSprite: while the object faces the camera (within a few degrees) at a near-uniform scale,
// with a lit material that is untextured or whose texture came with its CPU pixels (and is not
// scrolled), it is drawn as a picture rendered once (per mesh, colour, texture and pixel size)
// instead of as geometry; turned further, it falls back to geometry. Made for shapes that do not
// deform and are many, such as bubbles, and for large still ones, such as a board's body.
//
// warpWhenTurned: turned off facing, a cacheAsSprite renderer keeps the picture of the side towards
// the camera, laid in perspective on the plane of its outline with the light's turn applied,
// instead of becoming geometry: exact for a flat plate, close for a low dome on it. Until that
// picture is there it is drawn as geometry.
//
// coarseMesh: drawn as geometry instead of mesh while the object is seen from the side, more than
// 60 degrees off its face (its local -z): there half the triangles face away and the rest are
// slivers that the software renderer walks pixel by pixel, and the outline is what the eye reads.
// With warpWhenTurned, at any angle it falls back to geometry.
//
// plainGeometry: drawn as geometry (turned, or while its picture is on its way), a textured mesh
// wears its texture's mean colour where its uvs fall instead of the texture, when those texels are
// all close to it: for a thin band such as a board's rim, whose textured triangles cost the
// software renderer most and show little (a striped rim keeps its texture).
//
// staysFacing: it never turns away from the camera (a board that only pulses), so no picture of
// its other side is painted ahead of a turn.
class MeshRenderer final : public Renderer {
    ENGINE_COMPONENT(MeshRenderer)
public:
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Mesh> coarseMesh;
    bool lit = true;
    bool cacheAsSprite = false;
    bool warpWhenTurned = false;
    bool plainGeometry = false;
    bool staysFacing = false;
    // Meshes it is about to wear, in order (a bubble's next height steps): with cacheAsSprite and
    // pictures painted off the frame, their pictures at its size and look are painted ahead.
    std::vector<std::shared_ptr<Mesh>> aheadMeshes;

    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> mat = nullptr);

    Kind renderKind() const override { return Kind::Mesh; }
    // How it was drawn last: as a cached picture (true) or as geometry.
    bool drewAsSprite() const { return drewAsSprite_; }

    // Engine side: the picture last used, reused while nothing it depends on changed.
    struct SpriteMemo {
        const Mesh* mesh = nullptr;
        uint32_t color = 0;  // packed 8-bit RGBA, as the cache keys it
        std::shared_ptr<const RgbaImage> texture;  // the CPU pixels the picture wears, if any
        int sizePx = 0;     // asked for
        int shownSize = 0;  // of the picture shown (a stand-in a pixel or two off is shown as it is)
        bool behind = false, doubleSided = false;
        float specular = 0, shininess = 0;
        uint64_t generation = 0;
        bool pending = false;  // sprite is the last picture, standing in while the one asked for is painted
        ShadedSprite sprite;
        Rect corePx;  // a large picture's opaque core (see LargePictureCache); empty: none
        // Turned: the picture with those of the renderers on its plane laid in, and what it holds.
        std::shared_ptr<Texture> composite;
        uint64_t compositeKey = 0;
        // The mesh as the picture sees it, measured once.
        const Mesh* shapeMesh = nullptr;
        bool shapeBehind = false;
        TurnedShape shape;
        // Facing away (a back shell): the look half a turn shows, measured once, and the last
        // time it was asked for ahead, at what size and colour.
        const Mesh* aheadMesh = nullptr;
        bool aheadBehind = false;
        TurnedShape aheadShape;
        int aheadSize = 0;
        uint32_t aheadColor = 0;
        uint64_t aheadGeneration = 0, aheadFrame = 0;
        // While the picture at the size asked for is on its way, the last one in the same look
        // stands in, drawn to the new size; a size is painted once it has held for a few frames.
        struct StandIn {
            ShadedSprite sprite;
            int sizePx = 0;
            const Mesh* mesh = nullptr;
            uint32_t color = 0;
            std::shared_ptr<const RgbaImage> texture;
            bool behind = false, doubleSided = false;
            float specular = 0, shininess = 0;
            // The untextured picture tinted with the texture's mean colour, until the textured one
            // painted for the appearance comes.
            bool provisional = false;
            Color tint = Color::white();
            Rect corePx;  // a large picture's opaque core
        } standIn;
        int wantSize = 0;
        uint64_t wantSince = 0;
        int appearSize = 0;  // painted ahead at this size (SceneRenderer::paintAhead), 0: not
    };

private:
    friend class SceneRenderer;
    SpriteMemo memo_;
    Mesh wrapped_;  // the mesh cut at texture seams, for a scrolled texture
    // Grouping, redone every frame.
    MeshRenderer* anchor_ = nullptr;
    int group_ = 0;
    uint64_t groupFrame_ = 0;
    bool drewAsSprite_ = false;
    // plainGeometry: the mean colour, and of which mesh and texture.
    const Mesh* plainMesh_ = nullptr;
    std::weak_ptr<const RgbaImage> plainPixels_;  // weak: an address reused later is no match
    Color plainColor_ = Color::white();
    bool plainUniform_ = false;  // the texels under the uvs are close enough to plainColor_
};

}  // namespace engine
