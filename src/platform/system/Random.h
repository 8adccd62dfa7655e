#pragma once
// The one random sequence of the run: seeded once at start from the clock,
// or with a fixed seed by tests.
#include <cstdint>
#include <random>

namespace zv {

class Random {
public:
    static void seedFromClock();
    static void seed(std::uint64_t value);
    // A whole number in [0, n); 0 when n <= 0.
    static int below(int n);
    // A number in [0, 1), as the toolkit's Rnd gives.
    static double unit();

private:
    static std::mt19937_64& engine();
};

} // namespace zv
