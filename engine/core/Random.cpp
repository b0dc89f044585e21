/*
 * Draws every number from one 64-bit state word that next() steps and mixes, so the order of calls
 * decides what each caller gets.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {

// splitmix64: tiny, fast, and identical on every platform (std distributions are not).
std::uint64_t& stateWord() {
    static std::uint64_t s = 0x853c49e6748fea9bULL;
    return s;
}

std::uint64_t next() {
    std::uint64_t z = (stateWord() += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

}  // namespace

void Random::seed(std::uint64_t seed) { stateWord() = seed; }

std::uint64_t Random::state() { return stateWord(); }

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened because the span can exceed an int: from -2000000000 to 2000000000 it is 4000000000.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(next() % span));
}

// Keeps the top 24 bits, which a float holds exactly; dividing by 2^24 - 1 lets the result reach
// 1.
float Random::value() { return static_cast<float>(next() >> 40) / static_cast<float>((1ULL << 24) - 1); }

float Random::range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

}  // namespace engine
