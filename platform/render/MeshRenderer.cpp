/*
 * Builds a mesh renderer from a shared mesh and its shared material.
 */
#include "platform/render/MeshRenderer.h"

namespace engine {

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> mat) : mesh(std::move(m)) {
    setSharedMaterial(std::move(mat));
}

}  // namespace engine
