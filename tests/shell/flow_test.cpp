#include "platform/ui/Image.h"
#include "platform/ui/UiBuild.h"
#include "shell/ButtonMusicToggle.h"
#include "shell/CPlayerPrefs.h"
#include "shell/CUtils.h"
#include "shell/DonotDestroyOnLoad.h"
#include "shell/Keys.h"
#include "shell/ModeLocked.h"
#include "shell/ModeScript.h"
#include "shell/PaintAhead.h"
#include "shell/SceneKit.h"
#include "shell/ScreenFader.h"
#include "shell/SoundHandler.h"
#include "shell/SoundManager.h"
#include "shell/SpashScreen.h"
#include "shell/Timer.h"
#include "shell_fixture.h"

using namespace engine;

namespace {
struct Idle : Component {
    ENGINE_COMPONENT(Idle)
};
}  // namespace

TEST_F(ShellTest, OneVeryLongFrameStartsTheFinishOnce) {
    int loads = 0;
    Scenes::add("opening", [] {});
    Scenes::add("home", [] {});
    int listener = Scenes::loaded().add([&](const std::string& name, int) { loads += name == "home"; });
    SceneObject* canvas = makeCanvas("Canvas");
    SceneObject* bar = makeProgressBar(canvas, "Bar", UiPlace::center({800, 60}), Color::white(), Color::black(), 0);
    SceneObject* ads = World::get().create("AdsSetup");
    ads->setActive(false);
    auto* s = World::get().create("Splash")->addComponent<SpashScreen>();
    s->fillBar = bar->findChild("Fill")->getComponent<Image>();
    s->adsScript = ads;
    frames(1);
    World::get().frame(5'000'000);  // a stall of 5 s: the bar passes 1 in one frame
    EXPECT_TRUE(s->onetime);
    EXPECT_GE(s->fillBar->fillAmount, 1.0f);
    EXPECT_EQ(s->percentage, 150);
    EXPECT_FALSE(ads->activeSelf());
    seconds(0.5f);
    EXPECT_TRUE(ads->activeSelf());
    seconds(1.1f);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(Scenes::activeName(), "home");
    Scenes::loaded().remove(listener);  // the list outlives this test's locals
}

TEST_F(ShellTest, ProgressBarFillsInAboutThreeAndAThirdSeconds) {
    SceneObject* canvas = makeCanvas("Canvas");
    SceneObject* bar = makeProgressBar(canvas, "Bar", UiPlace::center({800, 60}), Color::white(), Color::black(), 0);
    auto* s = World::get().create("Splash")->addComponent<SpashScreen>();
    s->fillBar = bar->findChild("Fill")->getComponent<Image>();
    seconds(3.3f);
    EXPECT_FALSE(s->onetime);
    seconds(0.1f);
    EXPECT_TRUE(s->onetime);
    EXPECT_EQ(s->percentage, 100);
}

TEST_F(ShellTest, MenuMusicFollowsTheSoundSwitch) {
    auto* music = World::get().create("Music");
    auto* src = music->addComponent<AudioSource>();
    src->setClip(Audio::clip("music_menu"));
    src->setLoop(true);
    auto* h = SceneKit::component<SoundHandler>("Handler", nullptr, [&](SoundHandler& sh) { sh.mainMenuSound = src; });
    frames(1);  // first frame: stores 1 and plays
    EXPECT_EQ(Prefs::store().getInt(Keys::Sound), 1);
    EXPECT_TRUE(src->isPlaying());
    // A play scene switches it off, a menu back on: entering with "Sound" = 0 stores 1.
    SoundHandler::sceneWants(0);
    EXPECT_EQ(Prefs::store().getInt(Keys::Sound), 0);
    EXPECT_FALSE(src->isPlaying());
    World::get().create("Modes")->addComponent<ModeScript>();
    frames(1);
    EXPECT_EQ(Prefs::store().getInt(Keys::Sound), 1);
    EXPECT_TRUE(src->isPlaying());
    // With "Sound" already 1 a menu does not restart the music.
    seconds(1.0f);
    float at = src->isPlaying() ? 1.0f : 0.0f;
    World::get().create("Modes2")->addComponent<ModeScript>();
    frames(1);
    EXPECT_EQ(at, 1.0f);
    EXPECT_EQ(SoundHandler::instance.get(), h);
}

TEST_F(ShellTest, SecondPersistentHolderRemovesItself) {
    Scenes::add("a", [] {
        World::get().create("Holder")->addComponent<DonotDestroyOnLoad>();
        World::get().create("Scenery");
    });
    Scenes::load(0);
    frames(1);
    DonotDestroyOnLoad* first = DonotDestroyOnLoad::instance.get();
    ASSERT_TRUE(first);
    Scenes::reload();
    frames(2);
    EXPECT_EQ(DonotDestroyOnLoad::instance.get(), first);
    EXPECT_EQ(World::get().findObjectsOfType<DonotDestroyOnLoad>().size(), 1u);
}

TEST_F(ShellTest, TimerTaskDiesWithItsComponent) {
    int ran = 0;
    auto* kept = World::get().create("kept")->addComponent<Idle>();
    auto* gone = World::get().create("gone")->addComponent<Idle>();
    auto* hidden = World::get().create("hidden")->addComponent<Idle>();
    Timer::Schedule(kept, 0.5f, [&] { ran += 1; });
    Timer::Schedule(gone, 0.5f, [&] { ran += 10; });
    Timer::Schedule(hidden, 0.5f, [&] { ran += 100; });
    EXPECT_EQ(Timer::behaviour.get(), hidden);
    World::get().destroy(&gone->object());
    hidden->object().setActive(false);
    seconds(1.0f);
    hidden->object().setActive(true);
    seconds(1.0f);
    EXPECT_EQ(ran, 1);
}

TEST_F(ShellTest, LockBadgeHidesOnlyForTwo) {
    struct Case {
        int stored;
        bool badgeVisible;
    };
    for (Case c : {Case{0, true}, Case{1, true}, Case{2, false}, Case{3, true}}) {
        World::reset();
        Prefs::store().setInt(Keys::lock(7), c.stored);
        SceneObject* badge = World::get().create("Lock 7");
        SceneKit::component<ModeLocked>("Board 7", nullptr, [&](ModeLocked& m) {
            m.ID = 7;
            m.lockBtn = badge;
        });
        frames(1);
        EXPECT_EQ(badge->activeSelf(), c.badgeVisible) << "stored " << c.stored;
    }
}

TEST_F(ShellTest, NamedSoundRestartsInsteadOfLayering) {
    auto* sm = SceneKit::component<SoundManager>("Sounds", nullptr, [](SoundManager& m) {
        m.sounds.push_back({"tap", 0.8f, Audio::clip("tap"), 1.0f, {}});
    });
    ASSERT_TRUE(sm->sounds[0].audio);
    sm->Play("tap");
    frames(1);
    sm->Play("tap");
    sm->Play("nothing by that name");
    EXPECT_TRUE(sm->sounds[0].audio->isPlaying());
    EXPECT_FLOAT_EQ(sm->sounds[0].audio->volume(), 0.8f);
    EXPECT_EQ(sm->object().getComponents<AudioSource>().size(), 1u);
}

namespace {
void tap(const std::string& name) {
    SceneObject* o = World::get().find(name);
    ASSERT_TRUE(o) << name;
    Vec2 at = o->canvasRect().center();
    Input::pushPointer(at, true);
    World::get().frame(Time::kFixedStep60);
    Input::pushPointer(at, false);
    World::get().frame(Time::kFixedStep60);
}
}  // namespace

// The fade darkens over 0.3 s, loads at 0.37 s, clears again, and holds every pointer meanwhile:
// a second tap during it changes nothing.
TEST_F(ShellTest, ScreenFadeIsVisibleAndCatchesPointersWhileItRuns) {
    Scenes::add("start", [] {
        SceneObject* canvas = makeCanvas("Canvas");
        SceneKit::controller(canvas, "start");
        makeButton(canvas, "ToB", "B", UiPlace::center({400, 200}, {0, 300}), Color::white(),
                   [] { CUtils::LoadScene(1, true); });
        makeButton(canvas, "ToC", "C", UiPlace::center({400, 200}, {0, -300}), Color::white(),
                   [] { CUtils::LoadScene(2, true); });
    });
    Scenes::add("b", [] { SceneKit::controller(makeCanvas("Canvas"), "b"); });
    Scenes::add("c", [] { SceneKit::controller(makeCanvas("Canvas"), "c"); });
    Scenes::load(0);
    frames(2);
    ASSERT_TRUE(ScreenFader::instance);
    Image* fade = ScreenFader::instance->image.get();
    tap("ToB");  // the click comes on the release: the fade starts there
    std::vector<float> alpha;  // every 0.05 s from the click
    std::vector<std::string> scene;
    for (int i = 0; i < 16; ++i) {
        if (i == 2) tap("ToC");  // still on the first scene, under the darkening fade
        else frames(3);
        alpha.push_back(fade->enabled() ? fade->color.a : 0.0f);
        scene.push_back(Scenes::activeName());
    }
    EXPECT_GT(alpha[2], 0.2f);
    EXPECT_LT(alpha[2], 0.8f);                  // half-way out
    EXPECT_GT(alpha[6], 0.95f);                 // dark before the load
    EXPECT_EQ(scene[6], "start");
    EXPECT_EQ(scene[7], "b");                   // loaded at 0.37 s, under the dark
    EXPECT_GT(alpha[8], 0.2f);
    EXPECT_LT(alpha[10], alpha[8]);             // clearing
    EXPECT_EQ(alpha[15], 0.0f);                 // gone, and it lets pointers through again
    for (size_t i = 1; i < 7; ++i) EXPECT_GE(alpha[i], alpha[i - 1]);
    seconds(1);
    EXPECT_EQ(Scenes::activeName(), "b");  // the second tap did not pull the player to "c"
    EXPECT_FALSE(fade->enabled());
}

// The music button mutes the menu music and keeps it so across scenes and runs; "Sound" keeps
// meaning menu or play scene.
TEST_F(ShellTest, MusicButtonMutesAndUnmutesTheMenuMusic) {
    auto* src = World::get().create("Music")->addComponent<AudioSource>();
    src->setClip(Audio::clip("music_menu"));
    src->setLoop(true);
    SceneKit::component<SoundHandler>("Handler", nullptr, [&](SoundHandler& sh) { sh.mainMenuSound = src; });
    SceneObject* canvas = makeCanvas("Canvas");
    auto* button = makeButton(canvas, "ButtonMusicToggle", "", UiPlace::center({150, 150}), Color::white(), {})
                       ->addComponent<ButtonMusicToggle>();
    frames(1);
    EXPECT_TRUE(button->IsOn());  // on by default
    EXPECT_TRUE(src->isPlaying());
    EXPECT_FALSE(src->mute());
    tap("ButtonMusicToggle");
    EXPECT_FALSE(button->IsOn());
    EXPECT_TRUE(src->mute());
    EXPECT_FALSE(CPlayerPrefs::GetBool(Keys::music_enabled, true));
    EXPECT_EQ(Prefs::store().getInt(Keys::Sound), 1);
    // A play scene and a menu again: the music restarts, still muted; a new button shows it off.
    SoundHandler::sceneWants(0);
    SoundHandler::sceneWants(1);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_TRUE(src->mute());
    World::get().destroy(&button->object());
    auto* again = makeButton(canvas, "ButtonMusicToggle", "", UiPlace::center({150, 150}), Color::white(), {})
                      ->addComponent<ButtonMusicToggle>();
    frames(1);
    EXPECT_FALSE(again->IsOn());
    tap("ButtonMusicToggle");
    EXPECT_FALSE(src->mute());
    EXPECT_TRUE(CPlayerPrefs::GetBool(Keys::music_enabled, false));
}

// What is painted ahead for the modes past its one budget is said once a visit, naming each mode.
TEST_F(ShellTest, TheModeSelectionSaysOnceWhenWhatIsPaintedAheadIsOverItsBudget) {
    PaintAhead::add("test mode", [] { return PaintAhead::kBudget + 1; });
    World::get().create("ModeScript")->addComponent<ModeScript>();
    frames(59);
    EXPECT_FALSE(Log::contains("Paint ahead:"));
    frames(1);
    EXPECT_EQ(Log::count("over the 16.0 MB budget"), 1u);
    EXPECT_TRUE(Log::contains("test mode 16.0 MB"));
    frames(120);
    EXPECT_EQ(Log::count("Paint ahead:"), 1u);
    PaintAhead::add("test mode", nullptr);
}
