#include "display/document/RecordPool.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

struct Pooled {
    double values[4] = {};
    static void* operator new(std::size_t size) { return RecordPool<Pooled>::Allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept {
        RecordPool<Pooled>::Free(block, size);
    }
};

std::vector<Pooled*> AllocateMany(int count) {
    std::vector<Pooled*> records;
    for (int i = 0; i < count; ++i) {
        records.push_back(new Pooled);
    }
    return records;
}

void FreeAll(const std::vector<Pooled*>& records) {
    for (Pooled* r : records) {
        delete r;
    }
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolsEnabled = false;
#else
constexpr bool kPoolsEnabled = true;
#endif

} // namespace

TEST(RecordPool, FreedBlocksAreHandedOutAgainUpToTheCap) {
    if (!kPoolsEnabled) {
        GTEST_SKIP() << "the sanitizer build uses the plain heap";
    }
    constexpr int kCount = RecordPool<Pooled>::kMaxPooled + 100;
    const std::vector<Pooled*> first = AllocateMany(kCount);
    const std::set<Pooled*> firstBlocks(first.begin(), first.end());
    FreeAll(first);

    const std::vector<Pooled*> second = AllocateMany(kCount);
    int reused = 0;
    for (Pooled* r : second) {
        reused += firstBlocks.count(r) != 0 ? 1 : 0;
        EXPECT_EQ(r->values[0], 0.0); // a recycled block is constructed afresh
    }
    // Every pooled block comes back; blocks beyond the cap went to the heap and may or may
    // not be returned by it.
    EXPECT_GE(reused, RecordPool<Pooled>::kMaxPooled);
    FreeAll(second);
}
