#include "popit/BodyRim.h"

void BodyRim::follow() {
    // A swatch writes the body's material through material(), which gives the body a copy of its
    // own the first time: wear that copy from then on.
    if (body && rim && rim->sharedMaterial() != body->sharedMaterial()) rim->setSharedMaterial(body->sharedMaterial());
}
