/*
 * Builds one canvas and hangs every widget below it, in the order they should be painted: a later
 * sibling covers an earlier one. Offsets count from the anchor with y pointing up, so a place
 * anchored to the top has a negative y. build() sets the tree up once and returns a Screen of
 * pointers into it, through which a caller can find the parts it wants to measure. Texts, fill
 * amounts and the scroll offset are fixed values and the button handlers are empty, so each build
 * gives the same screen.
 */
#pragma once
// A typical home screen built with the scene assembly helpers: drawn by the render tests (and
// looked at), and a fair load for timing the UI renderer.
#include <string>

#include "platform/render/RenderDevice.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuild.h"

namespace sample {

using namespace engine;

// Inline, so that several source files can include this header and share one copy of each colour.
inline const Color kInk = Color::rgb(0x4a3f6b);
inline const Color kMint = Color::rgb(0x4fcf9a);
inline const Color kPeach = Color::rgb(0xff9f6e);
inline const Color kLavender = Color::rgb(0x9b8cf2);
inline const Color kPink = Color::rgb(0xff7eb6);
inline const Color kSky = Color::rgb(0x6ec6ff);
inline const Color kSun = Color::rgb(0xffc93c);
inline const Color kTrack = Color::rgb(0xece6fb);

// The pointers refer to objects living in the world and go stale when it is reset. The members
// have no default values, so build() has to set each one.
struct Screen {
    SceneObject* canvas;
    SceneObject* card;
    SceneObject* progress;
    SceneObject* timer;
    SceneObject* play;
    SceneObject* list;
};

// The corner radius of 1000 is far above half the largest circle here (190 across) and relies on
// being limited to what the rect can hold. The place should be square: a wider one gives a pill.
inline SceneObject* circle(SceneObject* parent, const std::string& name, const UiPlace& place, Color c) {
    return makePanel(parent, name, place, c, 1000);
}

inline Screen build() {
    Screen s;
    s.canvas = makeCanvas("HomeCanvas");
    SceneObject* bg = makePanel(s.canvas, "Backdrop", UiPlace::fill(), Color::rgb(0xffd6e8), 0);
    auto* bgi = bg->getComponent<Image>();
    bgi->verticalGradient = true;
    bgi->gradientBottom = Color::rgb(0xc9e4ff);
    // Soft bubbles floating in the backdrop.
    circle(bg, "Bubble1", UiPlace::at({0, 1}, {110, -250}, {180, 180}), Color::rgb(0xffe6f1));
    circle(bg, "Bubble2", UiPlace::at({1, 1}, {-120, -600}, {110, 110}), Color::rgb(0xf6e3f7));
    circle(bg, "Bubble3", UiPlace::at({0, 0.5f}, {40, -200}, {90, 90}), Color::rgb(0xe6e6fb));

    // Title and coins.
    SceneObject* title = makeText(s.canvas, "Title", "Pop It!", 120, Color::white(), HAlign::Center,
                                  UiPlace::topBand(150, 170));
    auto* tt = title->getComponent<Text>();
    tt->bold = true;
    tt->shadow = true;
    // The second argument is the shadow's alpha. With y up, the offset of -7 below puts the shadow
    // under the letters.
    tt->shadowColor = Color::rgb(0xd46a9f, 0.6f);
    tt->shadowOffset = {0, -7};
    // The pivot {1, 1} pins the panel's own top-right corner to the offset. Its radius of 44 is
    // half the height of 88, which makes the ends fully round.
    SceneObject* coins = makePanel(s.canvas, "Coins", UiPlace::at({1, 1}, {-36, -40}, {250, 88}, {1, 1}),
                                   Color(1, 1, 1, 0.9f), 44, true);
    circle(coins, "CoinIcon", UiPlace::at({0, 0.5f}, {46, 0}, {64, 64}), kSun);
    auto* ct = makeText(coins, "CoinText", "1,250", 46, kInk, HAlign::Right, UiPlace::fill({26, 0}))
                   ->getComponent<Text>();
    ct->bold = true;

    // Daily challenge card.
    s.card = makePanel(s.canvas, "DailyCard", UiPlace::at({0.5f, 1}, {0, -360}, {920, 470}, {0.5f, 1}),
                       Color::white(), 52, true);
    auto* head = makeText(s.card, "CardTitle", "Daily Challenge", 58, kInk, HAlign::Left,
                          UiPlace::topBand(44, 70, 56))->getComponent<Text>();
    head->bold = true;
    makeText(s.card, "CardText", "Pop 30 bubbles on the rainbow board before the timer runs out!", 40,
             Color::rgb(0x7a7096), HAlign::Left, UiPlace::topBand(130, 110, 56))
        ->getComponent<Text>()->wrap = true;
    s.progress = makeProgressBar(s.card, "Progress", UiPlace::at({0, 0}, {56, 70}, {560, 60}, {0, 0}), kTrack,
                                 kPink, 0.65f);
    // The label is plain text, not computed from the bar: change it together with the 0.65 fill
    // above.
    makeText(s.progress, "ProgressText", "65%", 38, Color::white(), HAlign::Center)->getComponent<Text>()->bold =
        true;
    makeText(s.card, "ProgressLabel", "19 / 30", 40, Color::rgb(0x7a7096), HAlign::Left,
             UiPlace::at({0, 0}, {56, 150}, {400, 60}, {0, 0}));
    // A round timer: a track circle with a radial fill over it.
    SceneObject* timerTrack = circle(s.card, "TimerTrack", UiPlace::at({1, 0}, {-150, 150}, {190, 190}), kTrack);
    s.timer = circle(timerTrack, "Timer", UiPlace::fill(), kSky);
    auto* ti = s.timer->getComponent<Image>();
    ti->type = ImageType::Filled;
    ti->fillMethod = FillMethod::Radial360;
    ti->fillOrigin = kRadialTop;
    // 0.7 matches the "0:42" label if a full turn is one minute: 42 / 60.
    ti->fillAmount = 0.7f;
    // Made after the fill so that it covers the fill's middle: inset by 22 on each side, it leaves
    // a ring 22 wide.
    circle(timerTrack, "TimerFace", UiPlace::fill(22), Color::white());
    makeText(timerTrack, "TimerText", "0:42", 44, kInk, HAlign::Center)->getComponent<Text>()->bold = true;

    // Buttons.
    s.play = makeButton(s.canvas, "PlayButton", "Play", UiPlace::at({0.5f, 1}, {0, -900}, {720, 170}, {0.5f, 1}),
                        kMint, [] {});
    // Shop spans -360 to -10 from the centre line and Settings 10 to 360, so the pair is as wide
    // as Play (720) with a gap of 20.
    makeButton(s.canvas, "ShopButton", "Shop", UiPlace::at({0.5f, 1}, {-185, -1095}, {350, 140}, {0.5f, 1}), kPeach,
               [] {});
    makeButton(s.canvas, "SettingsButton", "Settings",
               UiPlace::at({0.5f, 1}, {185, -1095}, {350, 140}, {0.5f, 1}), kLavender, [] {});

    // Board list.
    SceneObject* listCard = makePanel(s.canvas, "BoardsCard", UiPlace::at({0.5f, 0}, {0, 50}, {920, 580}, {0.5f, 0}),
                                      Color::rgb(0xf4f1ff), 52, true);
    makeText(listCard, "BoardsTitle", "Boards", 50, kInk, HAlign::Left, UiPlace::topBand(26, 70, 50))
        ->getComponent<Text>()->bold = true;
    // The content height is eight rows at a pitch of 124, which is 992. It has to follow the row
    // count and pitch used in the loop.
    s.list = makeScrollView(listCard, "BoardList", UiPlace::fill({30, 0}), 8 * 124);
    // The list stretches with its card, so this is relative to the card's height: 580 - 130 leaves
    // a viewport 450 tall. The shift down by 50 then keeps it clear of the title.
    s.list->ui().sizeDelta.y = -130;
    s.list->setAnchoredPosition({0, -50});
    SceneObject* content = s.list->getComponent<ScrollView>()->content.get();
    const char* names[] = {"Rainbow Heart", "Unicorn", "Octopus", "Dino", "Star", "Ice Cream", "Cat", "Cloud"};
    const Color icons[] = {kPink, kLavender, kSky, kMint, kSun, kPeach, kPink, kSky};
    // The count must match both arrays above. Row i starts at 10 + 124 * i and is 110 tall,
    // leaving 14 between rows; the last ends at 988, inside the 992 of content.
    for (int i = 0; i < 8; ++i) {
        std::string n = "Board" + std::to_string(i);
        SceneObject* row = makePanel(content, n, UiPlace::topBand(10.0f + 124 * i, 110, 10), Color::white(), 30);
        circle(row, n + "Icon", UiPlace::at({0, 0.5f}, {62, 0}, {76, 76}), icons[i]);
        makeText(row, n + "Name", names[i], 44, kInk, HAlign::Left, UiPlace::fill({120, 0}));
        makeButton(row, n + "Go", "Go", UiPlace::at({1, 0.5f}, {-90, 0}, {140, 86}), icons[i], [] {});
    }
    // Scrolled a little, so that a row is cut by the viewport.
    content->setAnchoredPosition({0, 70});
    return s;
}

}  // namespace sample
