/*
 * Checks the toy table, the painted toy pictures and the pile layout as plain functions, without a
 * scene. Pictures are compared pixel by pixel so that no two toys can be mistaken for each other.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "trading/TradingPictures.h"
#include "trading/Toys.h"

using namespace engine;

namespace {

// How much two pictures of one size differ: the mean per-channel difference, 0..255.
double difference(const RgbaImage& a, const RgbaImage& b) {
    // Both pictures must have the same size, since the first one's length indexes both. Bytes
    // widen to int before subtracting, so a negative difference is kept for abs.
    double sum = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i) sum += std::abs(a.rgba[i] - b.rgba[i]);
    return sum / static_cast<double>(a.rgba.size());
}

TEST(TradingToys, EveryToyHasItsOwnPictureAndAValueFromHalfToThree) {
    std::vector<RgbaImage> pics;
    for (const auto& t : Toys::kAll) {
        EXPECT_GE(t.value, 0.5f) << t.name;
        EXPECT_LE(t.value, 3.0f) << t.name;
        pics.push_back(TradingPictures::paintToy(t.kind, 64));
        size_t covered = 0;
        // Every fourth byte from index 3 is a pixel's alpha; more than 819 of the 4096 pixels must
        // be mostly opaque.
        for (size_t i = 3; i < pics.back().rgba.size(); i += 4) covered += pics.back().rgba[i] > 128;
        EXPECT_GT(covered, 64u * 64u / 5) << t.name << " is nearly empty";
    }
    for (size_t i = 0; i < pics.size(); ++i)
        for (size_t j = i + 1; j < pics.size(); ++j)
            EXPECT_GT(difference(pics[i], pics[j]), 12.0) << Toys::kAll[i].name << " looks like " << Toys::kAll[j].name;
    EXPECT_GE(Toys::kCount, 6);
    EXPECT_LE(Toys::kCount, 10);
}

TEST(TradingToys, ValuesReadWithOneDecimal) {
    EXPECT_EQ(Toys::format(0.5f), "0.5");
    EXPECT_EQ(Toys::format(3.0f), "3.0");
    EXPECT_EQ(Toys::format(1.6f + 1.5f), "3.1");
    EXPECT_EQ(Toys::format(0.0f), "0.0");
}

TEST(TradingToys, PileSlotsNeverShareAPlace) {
    std::set<std::pair<int, int>> seen;
    for (int n = 0; n < 24; ++n) {
        Vec2 s = Toys::pileSlot(n);
        // Rounding to hundredths gives whole numbers that compare exactly; the insert reports
        // false when an earlier slot already has the place.
        EXPECT_TRUE(seen.insert({static_cast<int>(std::lround(s.x * 100)), static_cast<int>(std::lround(s.y * 100))}).second) << n;
        EXPECT_LE(std::fabs(s.x), 3.5f) << n;  // on the mat
        EXPECT_LE(std::fabs(s.y), 1.6f) << n;
    }
}

}  // namespace
