/*
 * One shared engine, made on first use with a fixed seed, serves below and unit; seed or
 * seedFromClock restarts its sequence.
 */
#include "platform/system/Random.h"

#include <chrono>

namespace zv {

std::mt19937_64& Random::engine()
{
    static std::mt19937_64 e{0x5EED5EEDu};
    return e;
}

void Random::seedFromClock()
{
    // Mixes the monotonic and wall clocks by XOR into one 64-bit seed.
    seed(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())
         ^ static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

void Random::seed(std::uint64_t value) { engine().seed(value); }

int Random::below(int n)
{
    if (n <= 0)
        return 0;
    std::uniform_int_distribution<int> d(0, n - 1);
    return d(engine());
}

double Random::unit()
{
    std::uniform_real_distribution<double> d(0.0, 1.0);
    return d(engine());
}

} // namespace zv
