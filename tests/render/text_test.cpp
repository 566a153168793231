#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/render/NullDevice.h"
#include "platform/render/OffscreenDevice.h"
#include "platform/render/TextCache.h"

using namespace engine;

TEST(TextLayout, WrapsAtSpacesAndBreaksOverlongWords) {
    auto mono = [](std::string_view s) {  // 10 units a character (UTF-8 aware)
        float n = 0;
        for (unsigned char c : s) n += (c & 0xC0) != 0x80;
        return n * 10;
    };
    struct Case { const char* text; float width; std::vector<std::string> lines; };
    const Case cases[] = {
        {"pop the bubbles", 0, {"pop the bubbles"}},
        {"pop the bubbles", 150, {"pop the bubbles"}},
        {"pop the bubbles", 80, {"pop the", "bubbles"}},
        {"pop the bubbles", 30, {"pop", "the", "bub", "ble", "s"}},
        {"a\n\nb c", 0, {"a", "", "b c"}},
        {"a  b", 30, {"a b"}},
        {"héllo wörld", 50, {"héllo", "wörld"}},
        {"", 50, {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(wrapText(c.text, c.width, mono), c.lines) << c.text << " @" << c.width;
}

TEST(TextCache, MeasureGrowsAndNarrowBoxesWrap) {
    TextCache text;
    ASSERT_TRUE(text.available(false));
    ASSERT_TRUE(text.available(true));
    Vec2 shortSize = text.measure("Pop", 40), longSize = text.measure("Pop them all", 40);
    EXPECT_GT(shortSize.x, 0);
    EXPECT_GT(longSize.x, shortSize.x * 2);
    EXPECT_NEAR(longSize.y, shortSize.y, 0.5);
    EXPECT_GT(text.measure("Pop them all", 80).x, longSize.x * 1.8f);
    EXPECT_GT(text.measure("Pop them all", 40, true).x, longSize.x);  // bold is wider
    EXPECT_EQ(text.preferredWidth("Pop them all", 40), longSize.x);

    const std::string sentence = "Pop every bubble on the board to turn it over";
    EXPECT_EQ(text.wrapLines(sentence, 40, false, 5000).size(), 1u);
    auto narrow = text.wrapLines(sentence, 40, false, 300);
    EXPECT_GE(narrow.size(), 3u);
    for (const auto& line : narrow) EXPECT_LE(text.measure(line, 40).x, 300) << line;
    Vec2 block = text.measureWrapped(sentence, 40, false, 300);
    EXPECT_NEAR(block.y, text.measure("x", 40).y + text.lineHeight(40) * (narrow.size() - 1), 0.5);
}

TEST(TextCache, DrawsInsideTheBoxByAlignmentInItsOwnColour) {
    TextCache text;
    OffscreenDevice d;
    const Color back{0, 0, 0};
    const Rect box{100, 1000, 800, 300};
    auto litColumns = [&](int x0, int x1, int y0, int y1) {
        int lit = 0;
        for (int x = x0; x < x1; x += 2)
            for (int y = y0; y < y1; y += 2) lit += d.pixel(x, y).r > 0.5f || d.pixel(x, y).g > 0.5f;
        return lit;
    };
    d.beginFrame(back);
    text.drawText(d, "Right", box, 60, Color{1, 0, 0}, HAlign::Right, VAlign::Bottom);
    EXPECT_GT(litColumns(700, 900, 1000, 1080), 20);  // near the box's lower right corner
    EXPECT_EQ(litColumns(100, 600, 1000, 1300), 0);
    EXPECT_EQ(litColumns(700, 900, 1100, 1300), 0);
    d.endFrame();

    d.beginFrame(back);
    text.drawText(d, "Right", box, 60, Color{0, 1, 0}, HAlign::Right, VAlign::Bottom);
    EXPECT_GT(d.pixel(0, 0).g, -1);  // flush
    int green = 0;
    for (int x = 700; x < 900; x += 2)
        for (int y = 1000; y < 1080; y += 2) green += d.pixel(x, y).g > 0.5f && d.pixel(x, y).r < 0.2f;
    EXPECT_GT(green, 20);
    EXPECT_EQ(text.renders(), 2);  // a picture of its own for the new colour
    EXPECT_EQ(d.drawCalls(), 1);
    d.endFrame();

    // The same colour again, and faded: no new picture; the fade is applied when drawn.
    d.beginFrame(back);
    text.drawText(d, "Right", box, 60, Color{1, 0, 0}, HAlign::Right, VAlign::Bottom);
    text.drawText(d, "Right", {box.x, box.y + 100, box.w, box.h}, 60, Color{0, 1, 0, 0.5f}, HAlign::Right,
                  VAlign::Bottom);
    EXPECT_EQ(text.renders(), 2);
    int red = 0, halfGreen = 0;
    for (int x = 700; x < 900; x += 2)
        for (int y = 1000; y < 1080; y += 2) {
            red += d.pixel(x, y).r > 0.9f && d.pixel(x, y).g < 0.1f;
            Color c = d.pixel(x, y + 100);
            halfGreen += std::fabs(c.g - 0.5f) < 0.03f && c.r < 0.05f;
        }
    EXPECT_GT(red, 20);
    EXPECT_GT(halfGreen, 20);

    // Wrapped and centred, the text stays within the box's width and takes more height.
    text.drawText(d, "Pop every bubble on the board to turn it over", {340, 400, 400, 400}, 40, Color{1, 1, 1},
                  HAlign::Center, VAlign::Top, true);
    EXPECT_EQ(litColumns(0, 335, 400, 800) + litColumns(745, 1080, 400, 800), 0);
    EXPECT_GT(litColumns(340, 740, 760, 800), 0);
    EXPECT_GT(litColumns(340, 740, 705, 750), 0);  // the second line
    d.endFrame();
    EXPECT_EQ(text.cachedStrings(), 3u);
}

TEST(TextCache, UnreadableFontLogsOnceAndSkips) {
    Log::setQuiet(true);
    Log::clear();
    TextCache text("missing-font.ttf", "missing-bold.ttf");
    NullDevice d;
    d.beginFrame(Color::black());
    EXPECT_EQ(text.measure("Pop", 40), (Vec2{0, 0}));
    text.drawText(d, "Pop", {0, 0, 500, 100}, 40, Color::white());
    text.drawText(d, "Pop", {0, 0, 500, 100}, 50, Color::white());
    EXPECT_EQ(d.drawCalls(), 0);
    EXPECT_EQ(Log::count("missing-font.ttf"), 1u);
    EXPECT_FALSE(text.available());
    Log::setQuiet(false);
}
