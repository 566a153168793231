#pragma once
#include <cstdint>
#include <random>

namespace engine {

// The engine's seedable random numbers.
namespace Random {
void seed(uint32_t s);
int range(int minInclusive, int maxExclusive);         // max <= min gives min
float range(float minInclusive, float maxInclusive);
float value();                                         // [0, 1]
std::mt19937& generator();
}  // namespace Random

}  // namespace engine
