/*
 * Plays the trading game's two hands, yours (me) and the opponent's (them), and checks what they
 * place, how they agree and how a game ends. Requests are flags on a hand such as go, add, deal
 * and end: a tap or a test sets one, the frames carry the hand to the table, and goback brings it
 * home. Toys on the piles feed the scores and the bar, and the opponent reads the bar to add or
 * deal. Timed checks count frames at 60 a second.
 */
#include <cmath>

#include "platform/render/ParticleSystem.h"
#include "trading/Toys.h"
#include "trading_fixture.h"

using namespace engine;

namespace {

// Any name other than "win" means the lose panel.
bool panelShown(const char* name) {
    UiManager* ui = UiManager::instance.get();
    SceneObject* p = std::string(name) == "win" ? ui->winpanel.get() : ui->losepanel.get();
    return p->activeSelf();
}

void clearPile(SceneObject* pile) {
    for (const auto& ch : pile->children()) World::get().destroy(ch.get());
    // The frame lets the destroyed toys leave the pile before the score is worked out again. It
    // also moves the hands, so callers set hand flags after this call.
    TradingTest::frames(1);
}

TEST_F(TradingTest, TableTapsWaitForYourFirstToyAndForTheOpponentsHand) {
    openGame();
    for (const char* pad : {"TableAdd", "TableDeal", "TableEnd"}) tap(pad);
    EXPECT_TRUE(home(me));
    EXPECT_FALSE(Log::contains("playerdeal"));
    // The pad's own log line is missing too, so the tap is dropped before it is handled, not just
    // refused by the hand.
    EXPECT_FALSE(Log::contains("TableDeal")) << "nothing is logged before the first toy";

    tap("Item 1");
    EXPECT_TRUE(me->go) << "item buttons work from the start";
    ASSERT_GE(until([&] { return them->go; }), 0) << "your hand home: the opponent places its first toy";
    EXPECT_TRUE(home(me));
    tap("TableAdd");
    tap("TableDeal");
    EXPECT_FALSE(me->add || me->deal) << "ignored while the opponent places";
    // The opponent's trip has two halves, go and goback, and table pads are refused in both; only
    // with both hands home does the deal below count.
    ASSERT_GE(until([&] { return them->goback; }), 0);
    tap("TableEnd");
    EXPECT_FALSE(me->end) << "ignored while the opponent returns";
    tap("Item 2");
    EXPECT_TRUE(me->go) << "an item button still sends your hand";
    ASSERT_GE(until([&] { return home(me) && home(them); }), 0);
    tap("TableDeal");
    EXPECT_TRUE(me->deal);
    EXPECT_TRUE(Log::contains("TableDeal"));
    EXPECT_TRUE(Log::contains("playerdeal"));
}

TEST_F(TradingTest, OpponentsFirstToyIsRandomAndCounted) {
    openGame();
    bothStarted(7);
    ASSERT_EQ(childCount(ui->enemitem.get()), 1);
    ASSERT_EQ(childCount(ui->playeritem.get()), 1);
    // The opponent's toy is random, so the expected score is looked up from the toy it actually
    // placed.
    const float theirs = ui->enemitem->children()[0]->getComponent<objmainscore>()->score;
    EXPECT_FLOAT_EQ(theirs, Toys::kAll[static_cast<size_t>(them->objinst)].value);
    EXPECT_FLOAT_EQ(ui->playerscore, 3.0f);
    EXPECT_FLOAT_EQ(ui->enemscore, theirs);
    EXPECT_FLOAT_EQ(ui->fill(), UiManager::fillFor(3.0f, theirs));
    // One sound for each hand's move.
    EXPECT_EQ(plays("move"), 2);
    // Each toy lies where its hand put it, on its own place of the pile.
    EXPECT_LT(Vec3::distance(ui->playeritem->children()[0]->transform.position(), me->tr->transform.position()), 3.0f);
}

TEST_F(TradingTest, OpponentDecidesByTheBarInSinglePrecision) {
    openGame();
    struct Case {
        float yours, theirs;
        bool deals;
    };
    const Case cases[] = {{1.6f, 1.5f, true},    // f = 0.9f, just below 0.9
                          {1.0f, 1.0f, false},   // f = 1: add
                          {1.55f, 1.5f, false},  // f = 0.95: add
                          {4.0f, 1.0f, true}};
    // Counts the opponent's first toy as already placed, since these cases fill the piles by hand.
    them->firstime = true;
    for (const Case& c : cases) {
        clearPile(ui->playeritem.get());
        clearPile(ui->enemitem.get());
        put(ui->playeritem.get(), c.yours);
        put(ui->enemitem.get(), c.theirs);
        ui->scorecal();
        // Cleared for each case, because an opponent that has already agreed ignores the check and
        // would keep the previous answer.
        them->add = them->deal = them->gooddeal = false;
        them->enemcheck();
        EXPECT_EQ(them->deal, c.deals) << c.yours << " vs " << c.theirs;
        EXPECT_EQ(them->gooddeal, c.deals) << c.yours << " vs " << c.theirs;
        EXPECT_EQ(them->add, !c.deals) << c.yours << " vs " << c.theirs;
    }
    clearPile(ui->playeritem.get());
    clearPile(ui->enemitem.get());
    put(ui->playeritem.get(), 1.6f);
    put(ui->enemitem.get(), 1.5f);
    ui->scorecal();
    EXPECT_EQ(ui->fill(), 0.9f);
    // 0.9f is about 0.89999998, so it lies below the double 0.9 and the first case deals. Compared
    // with 0.9f it would be equal, not below, and the opponent would add.
    EXPECT_LT(static_cast<double>(ui->fill()), 0.9);

    // Having agreed already, it does nothing more.
    them->add = them->deal = false;
    them->gooddeal = true;
    them->enemcheck();
    EXPECT_FALSE(them->deal || them->add);
    EXPECT_TRUE(them->gooddeal);
}

TEST_F(TradingTest, YourAddMakesTheOpponentAddWhenYouAreHome) {
    openGame();
    bothStarted();
    tap("TableAdd");
    ASSERT_TRUE(me->add);
    ASSERT_GE(until([&] { return them->doadd; }), 0);
    EXPECT_EQ(plays("tap"), 1) << "an add press sounds once, on arrival";
    EXPECT_TRUE(Log::contains("playeradd"));
    // Waiting for doadd to clear as well ensures that the answering toy has been placed, not
    // merely requested.
    ASSERT_GE(until([&] { return home(me) && home(them) && !them->doadd; }), 0);
    EXPECT_EQ(childCount(ui->enemitem.get()), 2);
}

TEST_F(TradingTest, YourNewToyCancelsTheirAgreementAndTheyDecideAgain) {
    openGame();
    bothStarted(0);
    // With the opponent's pile empty, your toys 0 and 7, worth 0.5 + 3.0, stand against nothing.
    clearPile(ui->enemitem.get());
    them->gooddeal = true;
    ui->btnobj(7);
    frames(1);
    // The agreement falls as soon as your hand sets out, before the new toy is on the table.
    EXPECT_FALSE(them->gooddeal);
    ASSERT_GE(until([&] { return home(me); }), 0);
    // Home again: with 3.5 against nothing they agree at once and go to press deal.
    EXPECT_TRUE(them->gooddeal);
    EXPECT_TRUE(them->deal);
}

// The deal and end moves sound "tap" in every frame until they arrive.
TEST_F(TradingTest, TapRestartsEveryFrameOfADealOrEndMove) {
    openGame();
    bothStarted();
    for (bool dealMove : {true, false}) {
        // Drops the sounds of the opening moves and of the previous pass, so that only this move
        // is counted.
        AudioDevice::clearPlayLog();
        (dealMove ? me->deal : me->end) = true;
        int n = 0;
        // A deal move ends when the hand turns back and an end move when the game stops; the limit
        // keeps a stuck hand from looping for ever.
        while (!(dealMove ? me->goback : me->stopall) && n < 300) {
            frames(1);
            ++n;
        }
        EXPECT_GT(n, 5);
        EXPECT_EQ(plays("tap"), n) << (dealMove ? "deal" : "end");
        if (dealMove) {
            EXPECT_TRUE(me->gooddeal);
            EXPECT_TRUE(Log::contains("deal"));
            ASSERT_GE(until([&] { return home(me) && home(them); }), 0);
            them->gooddeal = false;  // keep the game open for the end move
            them->add = them->deal = false;
        }
    }
}

TEST_F(TradingTest, WinPanelOpens2_8SecondsAfterTheWonEndingStarts) {
    openGame();
    bothStarted();
    const Vec3 theirPile = ui->enemitem->transform.position();
    me->gooddeal = them->gooddeal = true;
    ASSERT_GE(until([&] { return me->soundonetime; }), 0);
    EXPECT_TRUE(me->stopall);
    EXPECT_EQ(plays("deal"), 1);
    EXPECT_EQ(plays("win"), 1);
    // 17 + 1 frames make 0.3 s, and 149 + 1 more make 168, which is 2.8 s. Each check just before
    // and just after the step pins the event to a single frame.
    frames(17);
    EXPECT_FALSE(gm->p1->isPlaying());
    frames(1);
    EXPECT_TRUE(gm->p1->isPlaying()) << "particles 0.3 s in";
    frames(149);
    EXPECT_FALSE(panelShown("win"));
    EXPECT_EQ(interstitials, 0);
    frames(1);
    EXPECT_TRUE(panelShown("win"));
    // The ad is shown in the frame the panel opens, not earlier.
    EXPECT_EQ(interstitials, 1);
    EXPECT_FALSE(panelShown("lose"));
    // Both piles were swept towards the far side.
    EXPECT_GT(ui->enemitem->transform.position().x, theirPile.x + 3);
    EXPECT_TRUE(me->scdmove);
}

TEST_F(TradingTest, LosePanelOpens1_5SecondsAfterYouWalkAway) {
    openGame();
    bothStarted();
    tap("TableEnd");
    ASSERT_TRUE(me->end);
    ASSERT_GE(until([&] { return me->soundonetime; }), 0);
    EXPECT_EQ(plays("end"), 1);
    EXPECT_EQ(plays("win"), 0);
    // 89 + 1 frames are 1.5 s.
    frames(89);
    EXPECT_FALSE(panelShown("lose"));
    EXPECT_EQ(interstitials, 0);
    frames(1);
    EXPECT_TRUE(panelShown("lose"));
    EXPECT_EQ(interstitials, 1);
    EXPECT_FALSE(panelShown("win"));
}

TEST_F(TradingTest, WonAndLostInOneFrameStartOnlyTheWonEnding) {
    openGame();
    bothStarted();
    me->gooddeal = them->gooddeal = true;
    me->end = true;
    me->stopall = true;
    ASSERT_GE(until([&] { return me->soundonetime; }), 0);
    // 200 frames outlast both delays, 168 for winning and 90 for losing, so a second ending would
    // have shown itself.
    frames(200);
    EXPECT_TRUE(panelShown("win"));
    EXPECT_FALSE(panelShown("lose"));
    EXPECT_EQ(plays("end"), 0);
    EXPECT_EQ(interstitials, 1);
}

// Requests that would wait on each other for ever are refused.
TEST_F(TradingTest, OnTheWayToEndYourHandTakesNothingElse) {
    openGame();
    bothStarted();
    tap("TableEnd");
    ASSERT_TRUE(me->end);
    tap("Item 4");
    tap("TableAdd");
    tap("TableDeal");
    // Refused outright, not queued: no flag is left that could hold up the walk to the end.
    EXPECT_FALSE(me->go || me->add || me->deal);
    EXPECT_GE(until([&] { return panelShown("lose"); }, 400), 0) << "the walk-away still ends the game";
}

TEST_F(TradingTest, OpponentsAddAndDealMovesNeverWaitOnEachOther) {
    openGame();
    bothStarted();
    // Their deal move is on its way when the bar says "more".
    put(ui->enemitem.get(), 10.0f);
    // Ten more on their side makes the bar ask for an add, which must be refused while the deal
    // move is under way.
    ui->scorecal();
    them->deal = them->gooddeal = true;
    them->enemcheck();
    EXPECT_FALSE(them->add);
    ASSERT_GE(until([&] { return home(them); }, 300), 0) << "the deal move arrives";
    EXPECT_TRUE(them->gooddeal);

    // Their add move is on its way when the bar says "deal".
    clearPile(ui->enemitem.get());
    put(ui->playeritem.get(), 10.0f);
    ui->scorecal();
    // Without this the check would return at once for having agreed, and the add move would not be
    // what holds back the deal.
    them->gooddeal = false;
    them->add = true;
    them->enemcheck();
    EXPECT_FALSE(them->deal);
    ASSERT_GE(until([&] { return home(them); }, 300), 0) << "the add move arrives";
    EXPECT_TRUE(Log::contains("add"));
}

TEST_F(TradingTest, AMissingToyTemplateIsLoggedAndNothingIsPlaced) {
    openGame();
    // No toy has this index. The flag is set directly because the buttons offer only real toys.
    me->objinst = 42;
    me->go = true;
    ASSERT_GE(until([&] { return me->goback; }), 0);
    EXPECT_EQ(childCount(ui->playeritem.get()), 0);
    EXPECT_TRUE(Log::contains("no item template 42"));
    // The trip still counts as the first one, so the game goes on without the toy.
    EXPECT_TRUE(me->firstime);
}

}  // namespace
