#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/Scenes.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"

using namespace engine;

namespace {

struct RaycastTest : ::testing::Test {
    void SetUp() override {
        World::reset();
        Scenes::clearBuildList();
        Log::setQuiet(true);
    }
    SceneObject* sphere(const char* name, Vec3 pos, int layer = 0) {
        auto* o = World::get().create(name);
        o->transform.localPosition = pos;
        o->layer = layer;
        o->addComponent<SphereCollider>();
        return o;
    }
    static std::vector<std::string> names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (auto& h : hits) out.push_back(h.collider->object().name);
        return out;
    }
};

TEST_F(RaycastTest, MasksDistanceAndNearestFirst) {
    // Along +z from the origin: far and near are created out of order, so order comes from distance.
    sphere("far", {0, 0, 8});
    auto* boxed = World::get().create("box");
    boxed->transform.localPosition = {0, 0, 5};
    boxed->layer = 3;
    boxed->addComponent<BoxCollider>();
    sphere("near", {0, 0, 2})->getComponent<SphereCollider>()->isTrigger = true;  // triggers are hit too
    sphere("disabled", {0, 0, 3})->getComponent<SphereCollider>()->setEnabled(false);
    sphere("inactive", {0, 0, 4})->setActive(false);
    auto* parent = World::get().create("parent");
    parent->setActive(false);
    auto* child = World::get().create("underInactiveParent", parent);
    child->transform.localPosition = {0, 0, 6};
    child->addComponent<SphereCollider>();
    sphere("beside", {3, 0, 5});
    auto* gone = sphere("destroyed", {0, 0, 7});
    World::get().destroy(gone);  // marked: out at once

    struct Row {
        uint32_t mask;
        float maxDistance;
        std::vector<std::string> expected;
    };
    const Row rows[] = {
        {Physics::kAllLayers, Physics::kInfinity, {"near", "box", "far"}},
        {1u << 3, Physics::kInfinity, {"box"}},
        {~(1u << 3), Physics::kInfinity, {"near", "far"}},
        {Physics::kAllLayers, 4.4f, {"near"}},  // the box's face is at 4.5
        {Physics::kAllLayers, 4.5f, {"near", "box"}},
        {0, Physics::kInfinity, {}},
    };
    Ray ray{{0, 0, 0}, {0, 0, 2}};  // not unit: distances are still in world units
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << "mask " << r.mask << " max " << r.maxDistance);
        auto all = Physics::raycastAll(ray, r.maxDistance, r.mask);
        EXPECT_EQ(names(all), r.expected);
        RaycastHit hit;
        bool got = Physics::raycast(ray, r.maxDistance, r.mask, &hit);
        ASSERT_EQ(got, !r.expected.empty());
        if (got) {
            EXPECT_EQ(hit.collider->object().name, r.expected.front());
            EXPECT_FLOAT_EQ(hit.distance, all.front().distance);
        }
    }
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(ray, hit));
    EXPECT_FLOAT_EQ(hit.distance, 1.5f);
    EXPECT_TRUE(approx(hit.point, {0, 0, 1.5f}));
}

TEST_F(RaycastTest, ShapesFollowRotationScaleAndParents) {
    // A unit box scaled 2 and turned 45 degrees about y: along x its nearest point is sqrt(2) out.
    auto* box = World::get().create("box");
    box->transform.localScale = {2, 2, 2};
    box->transform.localRotation = Quat::euler(0, 45, 0);
    box->addComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({{-10, 0, 0}, {1, 0, 0}}, hit));
    EXPECT_NEAR(hit.distance, 10 - std::sqrt(2.0f), 1e-4f);
    // Offset centre in local space: moves with the rotation.
    auto* bc = box->getComponent<BoxCollider>();
    bc->center = {0, 0, 1};  // local +z turned 45 degrees about y: world (sqrt2, 0, sqrt2)
    EXPECT_TRUE(approx(bc->bounds().center, {std::sqrt(2.0f), 0, std::sqrt(2.0f)}));
    bc->center = {};

    // A sphere takes its parent's scale, the largest axis of it.
    auto* parent = World::get().create("parent");
    parent->transform.localPosition = {0, 10, 0};
    parent->transform.localScale = {1, 3, 1};
    auto* ball = World::get().create("ball", parent);
    ball->addComponent<SphereCollider>()->radius = 0.5f;
    ASSERT_TRUE(Physics::raycast({{-10, 10, 0}, {1, 0, 0}}, hit));
    EXPECT_EQ(&hit.collider->object(), ball);
    EXPECT_NEAR(hit.distance, 8.5f, 1e-4f);
    // Moving the parent moves the cached shape.
    parent->transform.localPosition = {0, 20, 0};
    EXPECT_FALSE(Physics::raycast({{-10, 10, 0}, {1, 0, 0}}, hit));
    ASSERT_TRUE(Physics::raycast({{-10, 20, 0}, {1, 0, 0}}, hit));

    // A ray that starts inside a collider does not hit it, nor one behind it.
    EXPECT_FALSE(Physics::raycast({{0, 20, 0}, {1, 0, 0}}, hit));
    EXPECT_FALSE(Physics::raycast({{5, 0, 0}, {1, 0, 0}}, hit));
}

}  // namespace
