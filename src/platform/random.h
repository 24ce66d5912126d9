#pragma once
// The engine's one shared random generator; seedable so tests and scripts repeat.

#include <cstdint>
#include <random>

namespace idlefront {

class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed = std::random_device{}()) : gen_(seed) {}
    void Seed(std::uint64_t seed) { gen_.seed(seed); }
    // Uniform integer in [lo, hi) (hi > lo).
    int Range(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi - 1)(gen_); }
    // Uniform float in [lo, hi].
    float RangeF(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(gen_); }

private:
    std::mt19937_64 gen_;
};

}  // namespace idlefront
