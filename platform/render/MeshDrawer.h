#pragma once
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/render/CameraView.h"
#include "platform/render/LitSphereAtlas.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Shading.h"

namespace engine {

// Where a draw's triangles go in the back-to-front order. Group 0: each triangle by its own depth.
// Draws that share a group (from MeshDrawer::group) sort as one piece at the group's depth, and
// inside it by layer, then by depth. Layers stack along the group's front normal: a board is
// layer 0, bubbles on its face layer 1, bubbles on its back layer -1. While the front faces the
// camera, higher layers paint later; while it faces away, lower ones do. So the board hides the
// bubbles of the far side at any turn, and two boards still sort as wholes.
struct SortKey {
    int group = 0;
    int layer = 0;
};

// The CPU 3D pipeline. Between begin() and flush(), draw() transforms, lights, culls and collects
// triangles for the whole frame; flush() sorts them back to front and hands them to the device in
// as few draw calls as textures allow. Untextured opaque surfaces take their light per pixel from
// a lit-sphere atlas (see Surface::perPixelLight); the rest is lit per vertex. Triangles with a
// corner nearer than the near plane or beyond the far plane are dropped, not clipped.
class MeshDrawer {
public:
    struct Stats {
        int submitted = 0, culledBack = 0, culledOutside = 0, kept = 0;
    };

    void begin(const CameraView& camera, const Light& light);
    // A new sort group at the anchor's depth; a zero frontNormal counts as always facing the camera.
    int group(Vec3 anchorWorld, Vec3 frontNormalWorld = {});
    void draw(const Mesh& mesh, const Mat4& world, const Surface& surface, SortKey key = {});
    void draw(const Mesh& mesh, const Mat4& world, Color color, const Texture* texture = nullptr, SortKey key = {});
    template <HasSurfaceFields M>
        requires(!std::same_as<M, Surface>)
    void draw(const Mesh& mesh, const Mat4& world, const M& material, SortKey key = {}) {
        draw(mesh, world, toSurface(material), key);
    }
    void flush(RenderDevice& device);

    // Gets a surface's lit-sphere cell painted and uploaded ahead of its first draw, for the camera
    // and light of the last begin(): a board at rest readies the cells its turn will use, one a
    // frame, instead of painting them all in the turn's first frame. True when it painted one.
    bool warm(const Surface& surface, RenderDevice& device);
    void releaseAtlas() { atlas_.release(); }  // its cells are painted again when next needed
    // Between screens (see LitSphereAtlas): the atlas goes when the new screen draws nothing lit.
    void sceneLoaded() { atlas_.sceneLoaded(); }
    size_t dropUnused() { return atlas_.dropUnused(); }
    void releaseScratch();  // between frames: the per-draw buffers let go of their spare room
    size_t atlasBytes() const { return atlas_.bytes(); }

    const CameraView& camera() const { return camera_; }
    const Light& light() const { return light_; }
    const Stats& stats() const { return stats_; }  // since begin()
    size_t pendingTriangles() const { return tris_.size(); }

private:
    // Sort keys packed for a quick sort: group depth, group and layer; then own depth.
    struct SortEntry {
        uint64_t primary;
        uint32_t secondary, tri;
        bool operator<(const SortEntry& o) const {
            if (primary != o.primary) return primary < o.primary;
            if (secondary != o.secondary) return secondary < o.secondary;
            return tri < o.tri;
        }
    };
    struct Tri {
        int first;  // three consecutive corners in pool_
        const Texture* texture;
        bool lit;  // samples the lit-sphere atlas
    };
    bool validate(const Mesh& mesh);
    void sortEntries();

    CameraView camera_;
    Light light_;
    Mat4 viewProj_;
    Vec3 cameraPos_, cameraForward_;
    Stats stats_;
    std::vector<float> groupDepth_{0};
    std::vector<bool> groupFacing_{true};
    std::vector<Vertex2D> pool_;
    std::vector<Tri> tris_;
    std::vector<SortEntry> order_, sortScratch_;
    // Per-draw scratch, kept to avoid allocations.
    // offFront, offBack: where in any atlas cell the corner looks (LitSphereAtlas::uvOffset).
    struct Corner { Vec2 screen; float depth; bool outside; Color front, back; Vec2 offFront, offBack; Vec3 viewNormal; };
    std::vector<Corner> corners_;
    std::vector<Vertex2D> batch_;
    std::vector<int> sequence_, indices_;
    // The lit corners' atlas lookups of the last lit draw: a board's bubbles share one mesh and one
    // turn, so every bubble after the first reuses them instead of turning each normal again.
    struct LitKey {
        const Mesh* mesh = nullptr;
        size_t corners = 0;
        float linear[9] = {};
        bool doubleSided = false;
        bool operator==(const LitKey&) const = default;
    };
    LitKey litKey_;
    LitSphereAtlas atlas_;
    std::unordered_set<std::string> warned_;
};

}  // namespace engine
