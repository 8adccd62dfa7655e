// The boards' focus timer ticks every 10 or 20 ms for as long as a board is
// open: a tick that finds the focus on the scanning picture must cost
// nothing, no handler run and no memory taken. This program counts every
// allocation, so it holds only these cases.
#include "board/TavoloTastiFixture.h"
#include "platform/forms/Dispatch.h"

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZV_COUNTS_ALLOCATIONS 0 // the sanitizer owns malloc
#else
#define ZV_COUNTS_ALLOCATIONS 1
#endif

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

[[maybe_unused]] void counted()
{
    if (counting.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
}

// Allocations made between its start and count(), by C++ and by C alike
// (Qt's own containers take their memory with malloc).
class AllocationCount {
public:
    AllocationCount()
    {
        allocations = 0;
        counting = true;
    }
    ~AllocationCount() { counting = false; }
    long count() const { return allocations.load(); }
};

} // namespace

#if ZV_COUNTS_ALLOCATIONS
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* malloc(std::size_t n)
{
    counted();
    return __libc_malloc(n);
}
void* calloc(std::size_t n, std::size_t size)
{
    counted();
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t n)
{
    counted();
    return __libc_realloc(p, n);
}
}
#endif

using namespace zv;
using zv::board::Codice;
using zv::test::TavoloTasti;

TEST_F(TavoloTasti, AFocusTickThatFindsTheFocusInPlaceRunsNoHandlerAndTakesNoMemory)
{
    // Keyboard mode: every board with a focus timer runs it. PS keeps it off
    // while its exit confirmation is shown, so it takes no part in the
    // second half.
    for (Codice c : {Codice::SS, Codice::PS, Codice::GG, Codice::PG}) {
        SCOPED_TRACE(zv::test::nomeDi(c));
        Formmem& f = apri(c, 3);
        Control& timer = f.ctl("Timer2");
        Control& scansione = f.ctl("PictureScansione");
        ASSERT_TRUE(test::tick(timer));
        ASSERT_TRUE(scansione.hasFocus());

        const long long prima = Dispatch::handlersRun();
        long presa = 0;
        {
            AllocationCount allocazioni;
            for (int k = 0; k < 100; ++k)
                test::tick(timer);
            presa = allocazioni.count();
        }
        EXPECT_EQ(Dispatch::handlersRun(), prima) << "a tick with the focus in place ran a handler";
#if ZV_COUNTS_ALLOCATIONS
        EXPECT_EQ(presa, 0) << "a tick with the focus in place took memory";
#else
        (void)presa;
#endif
        EXPECT_TRUE(scansione.hasFocus());

        if (c != Codice::PS) {
            // The exit confirmation shown: its keys are where they belong, and
            // the ticks leave them there without running anything.
            test::click(f.ctl("mnuEsci"));
            ASSERT_TRUE(f.ctl("CommandSi").hasFocus());
            const long long conUscita = Dispatch::handlersRun();
            for (int k = 0; k < 10; ++k)
                test::tick(timer);
            EXPECT_TRUE(f.ctl("CommandSi").hasFocus());
            EXPECT_EQ(Dispatch::handlersRun(), conUscita);
            test::click(f.ctl("CommandNo"));
            ASSERT_FALSE(f.ctl("FrameUscita").visible());

            // The focus lost: the next tick takes it back, and only that one acts.
            scansione.widget()->clearFocus();
            ASSERT_FALSE(scansione.hasFocus());
            const long long senzaFuoco = Dispatch::handlersRun();
            test::tick(timer);
            EXPECT_TRUE(scansione.hasFocus());
            EXPECT_EQ(Dispatch::handlersRun(), senzaFuoco + 1);
            for (int k = 0; k < 10; ++k)
                test::tick(timer);
            EXPECT_EQ(Dispatch::handlersRun(), senzaFuoco + 1);
        }
        f.unload();
    }
}
