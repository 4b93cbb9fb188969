// Counts every heap allocation in this test program, to show that the money type works on the
// stack. The replaced operator new applies to the whole program, hence its own folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "core/big_number.h"

namespace {
size_t allocations = 0;
}  // namespace

void* operator new(size_t size) {
    ++allocations;
    // malloc may return null for a size of zero, which would look like a failure here, so at least
    // one byte is requested.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
// Passing through the single-object form counts an array allocation once.
void* operator new[](size_t size) {
    return operator new(size);
}
// The memory comes from malloc, so each replaced form of delete has to hand it to free, including
// the sized ones that a compiler may choose.
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, size_t) noexcept {
    std::free(memory);
}

namespace {

TEST(BigNumberAllocations, TheCounterSeesAllocations) {
    const size_t before = allocations;
    // Calls the function directly because a compiler may remove a new expression whose result is
    // unused, and the count with it.
    void* memory = ::operator new(16);
    ::operator delete(memory);
    EXPECT_EQ(allocations - before, 1u);
}

TEST(BigNumberAllocations, ArithmeticComparisonAndWriteToAllocateNothing) {
    const BigNumber values[] = {BigNumber(523.7),  BigNumber(0.3, 1),   BigNumber(1.5, 1),
                                BigNumber(-7, 20), BigNumber(2.5, 714), BigNumber(5, -1),
                                BigNumber::Zero()};
    char buffer[BigNumber::kMaxTextLength];
    size_t written = 0;
    int order = 0;
    BigNumber total;

    const size_t before = allocations;
    for (const BigNumber& a : values) {
        for (const BigNumber& b : values) {
            // Each value meets every other and itself, so division by zero and gaps of hundreds of
            // magnitudes are covered.
            total += a + b - a * b + a / b + 2.0 * a - b / 3.0;
            order += BigNumber::Compare(a, b) + (a < b) + (a >= b) + (a == b) + a.IsZero();
        }
        written += a.WriteTo(buffer, sizeof(buffer));
        written += a.WriteTo(buffer, sizeof(buffer), "F0");
    }
    written += total.WriteTo(buffer, sizeof(buffer));
    // Read before the expectations, which may allocate themselves.
    const size_t during = allocations - before;

    EXPECT_EQ(during, 0u);
    EXPECT_GT(written, 0u);
    EXPECT_NE(order, 0);
}

}  // namespace
