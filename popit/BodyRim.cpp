#include "popit/BodyRim.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/SphereCollider.h"
#include "popit/Boards.h"
#include "popit/PopDown2.h"

void BodyRim::onFirstFrame() {
    if (board >= 0 && body && rim && !body->mesh) {
        body->mesh = Boards::plates(board);
        rim->mesh = Boards::rim(board);
        // Its bubbles' colliders too (each bubble object carries its PopDown2).
        const auto& children = body->object().children();
        for (size_t i = 0; i < children.size(); ++i) {
            engine::SceneObject& b = *children[i];
            if (b.getComponent<PopDown2>() && !b.getComponent<engine::SphereCollider>())
                b.addComponent<engine::SphereCollider>()->radius = 1;
        }
    }
    follow();
}

void BodyRim::follow() {
    // A swatch writes the body's material through material(), which gives the body a copy of its
    // own the first time: wear that copy from then on.
    if (body && rim && rim->sharedMaterial() != body->sharedMaterial()) rim->setSharedMaterial(body->sharedMaterial());
}
