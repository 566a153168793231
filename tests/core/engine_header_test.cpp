#include "platform/engine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <cctype>
#include <sstream>

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// One name from each line of the header's table of contents, in its order. Each compiles only
// when the one include brings it in.
void useOneNamePerLine() {
    using namespace engine;
    (void)&World::get;
    (void)&World::keepAcrossLoads;
    (void)&World::setPaused;
    (void)&SceneObject::setActive;
    (void)&SceneObject::findChild;
    (void)&SceneObject::canvasRect;
    (void)&Component::onFrame;
    (void)&Component::invokeAfter;
    (void)sizeof(engine::Ref<SceneObject>);
    (void)&engine::nextFrame;
    (void)&Scenes::activeName;
    (void)&Signal<>::hasListeners;
    (void)Time::kFixedStep60;
    (void)&Random::seed;
    (void)&Log::contains;
    (void)&Application::quitRequested;
    (void)&Assets::readText;
    (void)sizeof(engine::Mat4);
    (void)&Color::rgb;
    (void)&Rect::overlaps;
    (void)&Input::pushKey;
    (void)&Physics::raycastAll;
    (void)&BoxCollider::isTrigger;
    (void)&SphereCollider::radius;
    (void)&Camera::screenPointToRay;
    (void)&MeshRenderer::cacheAsSprite;
    (void)&engine::makeHexagon;
    (void)&ParticleSystem::isPlaying;
    (void)&SceneRenderer::clearColor;
    (void)&Graphics::texture;
    (void)&engine::makeScrollView;
    (void)&Image::cornerRadius;
    (void)&Text::preferredWidth;
    (void)&Button::onClick;
    (void)&ScrollView::normalizedPosition;
    (void)&AlphaGroup::blocksRaycasts;
    (void)&UiRenderer::draw;
    (void)&Animator::currentStateName;
    (void)sizeof(engine::TweenAnimation);
    (void)static_cast<int (*)(const std::string&)>(&Tweens::restartById);
    (void)&Motion::valueTo;
    (void)&Audio::clip;
    (void)&Prefs::store;
    (void)&Http::poll;
    (void)&Crypto::pbkdf2HmacSha1;
    (void)&Settings::getBool;
    (void)&UrlOpener::open;
    (void)&Vibration::vibrate;
    (void)&DeviceInfo::systemMemoryMB;
    (void)&NativeActivity::isAppInstalled;
    (void)&OrlaKit::createBannerView;
    (void)&VelaKit::setConsentMetadata;
    (void)&ReviewService::launchReviewFlow;
}

}  // namespace

TEST(EngineHeader, CompilesAsOneInclude) {
    useOneNamePerLine();
    EXPECT_TRUE(engine::approx(engine::lerp(0, 2, 0.5f), 1.0f));
}

// Every line of the table of contents has one of its names used above, so a line cannot promise
// what the one include does not bring.
TEST(EngineHeader, EveryTableLineIsUsedHere) {
    std::string header = readFile(std::string(POPIT_TEST_DIR) + "/../platform/engine.h");
    std::string self = readFile(__FILE__);
    ASSERT_FALSE(header.empty());
    ASSERT_FALSE(self.empty());
    std::istringstream lines(header);
    int checked = 0;
    for (std::string line; std::getline(lines, line);) {
        // Table lines: an include with its comment, or an indented comment going on from one.
        size_t comment = line.find("// ");
        bool entry = comment != std::string::npos && comment > 0 &&
                     (line.rfind("#include", 0) == 0 || line.find_first_not_of(' ') == comment);
        if (!entry) continue;
        bool used = false;
        std::string name;
        for (size_t i = comment + 3; i <= line.size() && !used; ++i) {
            char ch = i < line.size() ? line[i] : ' ';
            if (std::isalnum(static_cast<unsigned char>(ch)) || ch == '_') {
                name += ch;
                continue;
            }
            used = !name.empty() && self.find("::" + name) != std::string::npos;
            name.clear();
        }
        EXPECT_TRUE(used) << "use one name of this line in the test: " << line;
        ++checked;
    }
    EXPECT_GT(checked, 0);  // the pattern still reads the header
}
