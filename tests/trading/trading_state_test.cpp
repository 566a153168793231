/*
 * Checks the values the trading scene saves and what the scene makes of them: the level label, the
 * level content, the score bar and the player's hand. A test plants values in the store, acts
 * through a method, tap or key, steps frames and reads the store or the scene back. The store
 * outlives a scene load, so progress carries over a reload, and the key "firsttime" decides
 * whether the scene writes its first-run values. The stored level counts from 0 while the label
 * counts from 1, so a stored 4 reads "Level 5".
 */
#include "platform/input/Key.h"
#include "platform/ui/Text.h"
#include "shell/Keys.h"
#include "trading_fixture.h"

using namespace engine;

namespace {

const std::vector<std::string> kFirstRun = {"count",  "coin",  "level", "playerCounter", "firsttime", "pourcentage",
                                            "activSkin", "skin0", "skin1", "skin2", "skin3", "skin4",
                                            "skin5", "skin6", "skin7", "skin8"};

std::string label() {
    SceneObject* o = World::get().find("LevelText");
    // A missing label gives an empty string, so the comparison fails with a readable message
    // instead of a null access.
    return o ? o->getComponent<Text>()->text : "";
}

TEST_F(TradingTest, FirstRunWritesItsValuesInOrderOnceAndShowsLevel1) {
    openGame();
    // Other scene parts write too (the visit counter is secure, the rest are ours): keep ours.
    std::vector<std::string> ours;
    for (const auto& k : writes)
        if (k != Keys::Sound) ours.push_back(k);
    // Comparing whole lists checks the order and also catches a key written twice or one too many.
    EXPECT_EQ(ours, kFirstRun);
    auto& s = Prefs::store();
    // The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(s.getInt("count", -1), 1);
    EXPECT_EQ(s.getInt("skin0", -1), 1);
    EXPECT_EQ(s.getInt("skin8", -1), 0);
    EXPECT_EQ(s.getInt("firsttime", -1), 0);
    EXPECT_FALSE(s.hasKey("menu"));
    // "Level" and "level" are two keys: the capital one holds a build index for LevelToLoad, the
    // other the player's progress.
    EXPECT_FALSE(s.hasKey("Level"));
    EXPECT_EQ(label(), "Level 1");

    writes.clear();
    s.setInt("coin", 7);
    // Planting the coin value went through the recording store as well, so it is dropped before
    // the restart is watched.
    writes.clear();
    ui->restart();
    frames(2);
    for (const auto& k : writes) EXPECT_NE(k, "count") << "a later run writes no first-run values";
    EXPECT_EQ(s.getInt("coin"), 7);
}

TEST_F(TradingTest, ResetWipesTheValuesAndTheReloadWritesTheFirstRunOnesAgain) {
    auto& s = Prefs::store();
    openGame();
    // Each planted value differs from what a reset or first run leaves, so a key that was skipped
    // would show.
    s.setInt("level", 3);
    s.setInt("coin", 40);
    s.setInt("playerCounter", 9);
    s.setInt("skin4", 1);
    s.setInt("activSkin", 4);
    writes.clear();
    gm->resetall();
    // Compared before any frame runs, so the list holds the reset's own writes and none from the
    // reload. Deleting "firsttime" is what sends the reloaded scene down the first-run path.
    EXPECT_EQ(writes, (std::vector<std::string>{"count", "coin", "-firsttime", "pourcentage", "level", "skin0", "activSkin",
                                                "skin1", "skin2", "skin3", "skin4", "skin5", "skin6", "skin7", "skin8"}));
    EXPECT_EQ(s.getInt("playerCounter"), 9) << "the reset itself leaves it";
    EXPECT_FALSE(s.hasKey("firsttime"));
    frames(2);
    EXPECT_EQ(Scenes::activeName(), SceneNames::Trading) << "the scene reloads";
    // The reset left 9 here, so a 0 can come from the first-run values alone.
    EXPECT_EQ(s.getInt("playerCounter", -1), 0) << "the first-run values come back";
    EXPECT_TRUE(s.hasKey("firsttime"));
    EXPECT_EQ(s.getInt("level", -1), 0);
    EXPECT_EQ(s.getInt("skin4", -1), 0);
    EXPECT_EQ(label(), "Level 1");
}

TEST_F(TradingTest, AccessorsReadAndWriteTheirOwnKey) {
    struct Case {
        const char* key;
        void (*set)(int);
        int (*get)();
    };
    // The accessors are static, so plain function pointers reach them and no scene has to be open.
    const Case cases[] = {{"level", gamemanager::setLevel, gamemanager::getLevel},
                          {"count", gamemanager::setcountActive, gamemanager::getcountActive},
                          {"playerCounter", gamemanager::setplayerCounter, gamemanager::getplayerCounter},
                          {"coin", gamemanager::setcoin, gamemanager::getcoin},
                          {"menu", gamemanager::setMenuActive, gamemanager::getMenuActive},
                          {"pourcentage", gamemanager::setpourcentage, gamemanager::getpourcentage},
                          {"activSkin", gamemanager::setactivSkin, gamemanager::getactivSkin}};
    auto& s = Prefs::store();
    int v = 11;
    for (const Case& c : cases) {
        // Read before this key's own setter runs, so a setter from an earlier row that hit the
        // wrong key shows up as a value other than 0.
        EXPECT_EQ(c.get(), 0) << c.key << ": read default";
        c.set(++v);
        EXPECT_EQ(s.getInt(c.key, -1), v) << c.key;
        // Written behind the setter's back: the getter must read the store, not a remembered
        // value. For "level" the setter stores 12 and the getter must then return 112.
        s.setInt(c.key, v + 100);
        EXPECT_EQ(c.get(), v + 100) << c.key;
    }
    gamemanager::setskin(7, 1);
    EXPECT_EQ(s.getInt("skin7", -1), 1);
    EXPECT_EQ(gamemanager::getskin(7), 1);
    EXPECT_EQ(gamemanager::getskin(3), 0);
}

TEST_F(TradingTest, LevelLoaderAndLevelContent) {
    openGame();
    gamemanager::LevelToLoad();
    frames(2);
    EXPECT_EQ(Scenes::activeIndex(), SceneNames::kHome) << "no stored build index: the home scene";
    Prefs::store().setInt("Level", SceneNames::kModeSelection);
    gamemanager::LevelToLoad();
    frames(2);
    EXPECT_EQ(Scenes::activeIndex(), SceneNames::kModeSelection);

    // The loader has left the trading scene, so it is opened again to get a live gm.
    openGame();
    SceneObject* a = World::get().create("Content 0");
    SceneObject* b = World::get().create("Content 1");
    a->setActive(false);
    b->setActive(false);
    // Two entries make 0 and 1 the valid levels; level 1 must switch on the second and leave the
    // first alone.
    gm->LevelsContenu = {a, b};
    Prefs::store().setInt("level", 1);
    gm->instantiateLevel();
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    // Two log lines: the list's length, then the level.
    const auto& lines = Log::lines();
    // Stops here if there are too few lines, because size() - 2 would wrap around below.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_TRUE(lines[lines.size() - 2].ends_with("2")) << lines[lines.size() - 2];
    EXPECT_TRUE(lines.back().ends_with("1")) << lines.back();
    Prefs::store().setInt("level", -3);  // a damaged store shows nothing and keeps going
    gm->instantiateLevel();
    // The first index past the end of a list of two.
    Prefs::store().setInt("level", 2);
    gm->instantiateLevel();
    EXPECT_FALSE(a->activeSelf());
}

TEST_F(TradingTest, NextLevelAt4ShowsLevel6AndRetryChangesNothing) {
    // Stored before the scene opens; otherwise the first run would put level back to 0.
    Prefs::store().setInt("firsttime", 0);  // not the first run
    Prefs::store().setInt("level", 4);
    openGame();
    EXPECT_EQ(label(), "Level 5");
    tap("restart");
    frames(2);
    EXPECT_EQ(Prefs::store().getInt("level"), 4);
    EXPECT_EQ(label(), "Level 5");
    // The restart has replaced the scene's objects, so the manager is fetched again instead of
    // using ui from openGame.
    UiManager::instance->nextlvl();
    frames(2);
    EXPECT_EQ(Prefs::store().getInt("level"), 5);
    EXPECT_EQ(label(), "Level 6");
    UiManager::instance->btn_retry();
    frames(2);
    EXPECT_EQ(label(), "Level 6");
    tap("mainMenu");
    frames(2);
    EXPECT_EQ(Scenes::activeName(), SceneNames::ModeSelection);
}

// Keys A and N lose or skip progress: they only work when the settings turn them on.
TEST_F(TradingTest, DevelopmentKeysNeedTheirSetting) {
    auto& s = Prefs::store();
    openGame();
    // At level 2 either key would show: N would make it 3 and A would make it 0.
    s.setInt("level", 2);
    Input::pushKey(Key::A, true);
    Input::pushKey(Key::N, true);
    frames(1);
    Input::pushKey(Key::A, false);
    Input::pushKey(Key::N, false);
    frames(2);
    EXPECT_EQ(s.getInt("level"), 2);
    EXPECT_TRUE(s.hasKey("firsttime"));

    Settings::set(gamemanager::kShortcutsSetting, "true");
    // The scene is reloaded with the setting in place, so the test holds whether the setting is
    // read at the start or at each key press.
    ui->restart();
    frames(2);
    Input::pushKey(Key::N, true);
    frames(1);
    Input::pushKey(Key::N, false);
    frames(2);
    EXPECT_EQ(s.getInt("level"), 3);
    EXPECT_EQ(label(), "Level 4");
    s.setInt("coin", 5);
    Input::pushKey(Key::A, true);
    frames(1);
    Input::pushKey(Key::A, false);
    frames(2);
    EXPECT_EQ(s.getInt("level", -1), 0);
    EXPECT_EQ(s.getInt("coin", -1), 0);
    EXPECT_EQ(label(), "Level 1");
}

// The bar: fill = opponent's pile - player's pile + 1, clamped; the marker rides at fill x 235.
TEST_F(TradingTest, RecountSetsTheBarAndTheMarker) {
    openGame();
    SceneObject* marker = ui->mainbar.get();
    // Kept to show that a recount moves the marker in y alone.
    const float x = marker->anchoredPosition().x;
    struct Case {
        std::vector<float> yours, theirs;
        float fill;
    };
    // First row: 2.5 - 3.0 + 1 = 0.5, marker at 117.5. Second row: 3.5 - 1.0 + 1 = 3.5, clamped to
    // 1. Last row: 1.5 - 5.5 + 1 = -3, clamped to 0.
    const Case cases[] = {{{2.0f, 1.0f}, {2.5f}, 0.5f},   // 3.0 against 2.5
                          {{1.0f}, {2.0f, 1.5f}, 1.0f},  // theirs worth more
                          {{0.5f}, {0.5f}, 1.0f},        // even
                          {{3.0f, 2.5f}, {1.5f}, 0.0f}};  // far ahead
    // Set by hand because a recount does nothing until the opponent has made its first move.
    them->firstime = true;
    for (const Case& c : cases) {
        for (auto* pile : {ui->playeritem.get(), ui->enemitem.get()})
            for (const auto& ch : pile->children()) World::get().destroy(ch.get());
        // The frame lets the destroyed toys leave their piles, so that the sums hold this row's
        // values alone.
        frames(1);
        for (float v : c.yours) put(ui->playeritem.get(), v);
        for (float v : c.theirs) put(ui->enemitem.get(), v);
        ui->scorecal();
        EXPECT_FLOAT_EQ(ui->bar->fillAmount, c.fill);
        EXPECT_FLOAT_EQ(marker->anchoredPosition().y, c.fill * 235);
        EXPECT_FLOAT_EQ(marker->anchoredPosition().x, x);
    }
    EXPECT_FLOAT_EQ(ui->playerscore, 5.5f);
    EXPECT_FLOAT_EQ(ui->enemscore, 1.5f);

    // A recount asked for through trys runs in the next frame.
    put(ui->enemitem.get(), 4.0f);
    ui->trys = true;
    frames(1);
    EXPECT_FALSE(ui->trys);
    // 1.5 from the last row plus 4.0. That equals the player's 5.5, so the bar is full again.
    EXPECT_FLOAT_EQ(ui->enemscore, 5.5f);
    EXPECT_FLOAT_EQ(ui->fill(), 1.0f);
}

TEST_F(TradingTest, RecountBeforeTheOpponentsFirstMoveChangesNothing) {
    openGame();
    const Vec2 before = ui->mainbar->anchoredPosition();
    put(ui->playeritem.get(), 3.0f);
    ui->scorecal();
    // Had the toy counted, 0 - 3 + 1 = -2 would have clamped the bar to 0.
    EXPECT_FLOAT_EQ(ui->bar->fillAmount, 1.0f);
    EXPECT_EQ(ui->mainbar->anchoredPosition(), before);
    EXPECT_FLOAT_EQ(ui->playerscore, 0.0f);
}

TEST_F(TradingTest, ItemButtonSendsTheHandOnlyFromHomeButAlwaysVibrates) {
    openGame();
    tap("Item 3");
    EXPECT_TRUE(me->go);
    EXPECT_EQ(me->objinst, 3);
    EXPECT_EQ(Vibration::requests().size(), 1u);
    EXPECT_EQ(Vibration::requests().back(), 50);
    tap("Item 5");  // out
    EXPECT_EQ(me->objinst, 3);
    ASSERT_GE(until([&] { return me->goback; }), 0);
    // Called directly, so this press lands while the hand is on its way back.
    ui->btnobj(6);  // returning
    EXPECT_EQ(me->objinst, 3);
    EXPECT_FALSE(me->go);
    // Three presses, three vibrations, though the hand accepted just the first.
    EXPECT_EQ(Vibration::requests().size(), 3u);
    // The toy is already on the pile while the hand is still returning, and it is the one from the
    // first press.
    ASSERT_EQ(childCount(ui->playeritem.get()), 1);
    EXPECT_FLOAT_EQ(ui->playeritem->children()[0]->getComponent<objmainscore>()->score, 1.5f);
}

}  // namespace
