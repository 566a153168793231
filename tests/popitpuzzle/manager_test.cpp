/*
 * Checks how the puzzle scene picks a level, moves between levels and goes from pieces to colour
 * choice to board. Two stored values work side by side: Keys::FidgetPuzzle selects which of the 46
 * level objects is active, and Keys::LevelPuzzle is the number on the label, which goNext and
 * restart leave alone and nextLevel raises. Those calls load the scene again, so the tests step a
 * few frames before they read the new manager or level.
 */
#include "platform/anim/TweenAnimation.h"
#include "platform/render/Material.h"
#include "puzzle_fixture.h"

using namespace engine;

TEST_F(PuzzleTest, FirstLaunchShowsLevelObjectZeroItsNumberAndTheFirstHintWithTheMusicOff) {
    // Stored as on beforehand, so the 0 read below can only come from the scene switching it off.
    Prefs::store().setInt(Keys::Sound, 1);
    open(SceneNames::PopItPuzzle);
    ASSERT_TRUE(PP_GameManager::instance);
    EXPECT_EQ(gm().allFidgets.size(), 46u);
    for (size_t i = 0; i < gm().allFidgets.size(); ++i)
        EXPECT_EQ(gm().allFidgets[i]->activeInHierarchy(), i == 0) << "level object " << i;
    // The level handler's instance belongs to the one active level object, which is how the tests
    // reach the current level.
    EXPECT_EQ(&PP_LevelHandling::instance->object(), gm().allFidgets[0].get());
    EXPECT_EQ(gm().levelNo->text, "Level No 1");
    EXPECT_TRUE(active("tutorialTask1"));
    EXPECT_FALSE(active("tutorialTask2"));
    EXPECT_FALSE(active("tutorialTask4"));
    EXPECT_FALSE(active("colorPanel"));
    EXPECT_FALSE(active("levelComplete"));
    EXPECT_EQ(Prefs::store().getInt(Keys::Sound, -1), 0);
    EXPECT_FALSE(Prefs::store().hasKey(Keys::FidgetPuzzle));  // showing stores nothing
    EXPECT_EQ(level().totalElements, 3);
}

TEST_F(PuzzleTest, GoNextRunsThroughEveryLevelObjectAndWrapsAfterTheLast) {
    struct Case {
        // The last level object is 45, so 45 goes to 0. A stored 60 also goes to 0, unlike in
        // nextLevel, where an index without a level object counts as 0 and leads to 1.
        int stored, next;
    } cases[] = {{0, 1}, {44, 45}, {45, 0}, {60, 0}};
    for (const auto& c : cases) {
        Prefs::store().setInt(Keys::LevelPuzzle, 7);
        openLevel(c.stored);
        gm().goNext();
        frames(2);
        EXPECT_EQ(Prefs::store().getInt(Keys::FidgetPuzzle, -1), c.next) << "from " << c.stored;
        EXPECT_EQ(Prefs::store().getInt(Keys::LevelPuzzle, -1), 7);
        EXPECT_EQ(Scenes::activeName(), SceneNames::PopItPuzzle);
    }
}

TEST_F(PuzzleTest, NextLevelWrapsOnlyAtEighteenAndAlwaysRaisesTheLevelNumber) {
    struct Case {
        // The wrap is an exact match on 18, not a limit: 18 goes to 0 but 30 goes on to 31. From
        // 45 it stores 46, which has no level object; the scene then shows object 0, and the next
        // step from 46 gives 1.
        int stored, next;
    } cases[] = {{0, 1}, {17, 18}, {18, 0}, {30, 31}, {45, 46},
                 // Stored values with no level object were shown as level object 0.
                 {46, 1}, {-5, 1}};
    // Carried across the cases, since the label number never wraps with the index: seven cases
    // take it from 1 to 8.
    int number = 1;
    Prefs::store().setInt(Keys::LevelPuzzle, number);
    for (const auto& c : cases) {
        openLevel(c.stored);
        gm().nextLevel();
        frames(3);
        ++number;
        EXPECT_EQ(Prefs::store().getInt(Keys::FidgetPuzzle, -1), c.next) << "from " << c.stored;
        EXPECT_EQ(Prefs::store().getInt(Keys::LevelPuzzle, -1), number);
        EXPECT_EQ(gm().levelNo->text, "Level No " + std::to_string(number));
    }
}

TEST_F(PuzzleTest, AStoredIndexWithoutALevelObjectShowsLevelObjectZeroWithOneLogLine) {
    for (int stored : {46, 1000, -1}) {
        // Cleared for each value, so the count below covers a single opening of the scene.
        Log::clear();
        openLevel(stored);
        EXPECT_TRUE(gm().allFidgets[0]->activeInHierarchy()) << stored;
        EXPECT_EQ(&PP_LevelHandling::instance->object(), gm().allFidgets[0].get());
        int lines = 0;
        for (const auto& l : Log::lines()) lines += l.find("no level object " + std::to_string(stored)) != std::string::npos;
        EXPECT_EQ(lines, 1) << stored;
        // The default of 0 differs from each value tried, so a removed key would fail here too.
        EXPECT_EQ(Prefs::store().getInt(Keys::FidgetPuzzle, 0), stored);  // left as it was
    }
}

TEST_F(PuzzleTest, RestartAndLeavingKeepTheStoredProgress) {
    Prefs::store().setInt(Keys::LevelPuzzle, 9);
    openLevel(12);
    // Gives the restart something to undo: the count must be back at 0 afterwards.
    place(1);
    gm().restart();
    frames(3);
    EXPECT_EQ(Scenes::activeName(), SceneNames::PopItPuzzle);
    EXPECT_EQ(Prefs::store().getInt(Keys::FidgetPuzzle, -1), 12);
    EXPECT_EQ(Prefs::store().getInt(Keys::LevelPuzzle, -1), 9);
    EXPECT_EQ(level().elementCount, 0);  // a fresh level
    EXPECT_TRUE(gm().allFidgets[12]->activeInHierarchy());

    tap("goBack");
    frames(30);
    EXPECT_EQ(Scenes::activeName(), SceneNames::ModeSelection);
    EXPECT_EQ(Prefs::store().getInt(Keys::FidgetPuzzle, -1), 12);
    EXPECT_EQ(Prefs::store().getInt(Keys::LevelPuzzle, -1), 9);
}

TEST_F(PuzzleTest, ColourChoiceSetsTheBoardTextureAndTheParticleTintThenShowsTheBoard) {
    openLevel(0);
    ASSERT_GE(gm().allTextures.size(), 6u);
    // One colour id indexes both lists, so they must be equally long.
    ASSERT_EQ(gm().allTextures.size(), gm().textureColors.size());
    placeAll();
    seconds(1.1f);
    ASSERT_TRUE(active("colorPanel"));
    // Placing the pieces made sounds and vibrations too; from here only the tap on the colour is
    // counted.
    Vibration::clearRequests();
    AudioDevice::clearPlayLog();
    tap("Color 2");
    EXPECT_EQ(level().fidgetMaterial->getTexture(Material::kMainTex), gm().allTextures[2]);
    EXPECT_EQ(gm().PopParticleMaterial->getColor("_TintColor"), gm().textureColors[2]);
    EXPECT_FALSE(level().Puzzle->activeInHierarchy());
    EXPECT_FALSE(level().objectImages->activeInHierarchy());
    EXPECT_TRUE(level().popIt->activeInHierarchy());
    EXPECT_EQ(played("TaskSound"), 2);  // setColor's and nextButton's
    EXPECT_EQ(vibrations(), 2);
    EXPECT_FALSE(active("tutorialTask2"));
    EXPECT_TRUE(active("tutorialTask4"));

    // A colour id outside the lists changes nothing.
    Log::clear();
    // Valid ids run from 0 to size - 1, so size and -1 are the nearest wrong ones on either side.
    gm().setColor(static_cast<int>(gm().allTextures.size()));
    gm().setColor(-1);
    EXPECT_EQ(level().fidgetMaterial->getTexture(Material::kMainTex), gm().allTextures[2]);
    EXPECT_EQ(gm().PopParticleMaterial->getColor("_TintColor"), gm().textureColors[2]);
    EXPECT_TRUE(Log::contains("no colour -1"));
}

TEST_F(PuzzleTest, NextButtonKeepsTheTextureAndLeavingTheLevelClearsIt) {
    openLevel(3);
    // Keeps the material within reach after the level object is switched off below, without going
    // through level() again.
    std::shared_ptr<Material> material = level().fidgetMaterial;
    gm().nextButton();
    EXPECT_TRUE(level().popIt->activeInHierarchy());
    EXPECT_EQ(material->getTexture(Material::kMainTex), nullptr);
    gm().setColor(4);
    EXPECT_EQ(material->getTexture(Material::kMainTex), gm().allTextures[4]);
    // Switching the level object off is enough to clear the texture; no scene change is needed.
    gm().allFidgets[3]->setActive(false);
    EXPECT_EQ(material->getTexture(Material::kMainTex), nullptr);
}

TEST_F(PuzzleTest, AFinishedTutorialNeverShowsAHint) {
    Prefs::store().setInt(Keys::Tutorial, 2);
    openLevel(0);
    // Looks the hints up afresh at each call, so one check serves the start, the colour panel and
    // the board.
    auto noHint = [] { return !active("tutorialTask1") && !active("tutorialTask2") && !active("tutorialTask4"); };
    EXPECT_TRUE(noHint());
    placeAll();
    seconds(1.2f);
    EXPECT_TRUE(noHint());
    tap("Color 0");
    EXPECT_TRUE(noHint());
}

TEST_F(PuzzleTest, TheHintsFollowTheStages) {
    openLevel(0);
    EXPECT_TRUE(active("tutorialTask1"));
    place(1);
    EXPECT_FALSE(active("tutorialTask1"));
    place(2);
    // Dragged rather than placed with place(), whose 0.5 s of settling would use up half the
    // second being timed.
    drag(at("Piece 3"), at("Slot 3"));  // placed as it is let go
    frames(57);                          // the panels come 1 s later
    EXPECT_FALSE(active("tutorialTask2"));
    EXPECT_FALSE(active("colorPanel"));
    // 57 + 4 = 61 frames, just past the 60 that make one second.
    frames(4);
    EXPECT_TRUE(active("tutorialTask2"));
    EXPECT_TRUE(active("colorPanel"));
    EXPECT_TRUE(active("levelPanel"));
    tap("Color 1");
    EXPECT_TRUE(active("tutorialTask4"));
    // Choosing a colour does not yet store the 2 that marks the tutorial as finished.
    EXPECT_NE(Prefs::store().getInt(Keys::Tutorial, 0), 2);
}
