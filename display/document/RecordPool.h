// Recycled storage for the records of the display list.
//
// The motor replaces two groups holding 18 items every 2 ms. Freed records of one type go onto
// a per-thread free list, up to a cap, and the next record of that type takes its block
// from there instead of from the heap, which keeps recording about as cheap as allocating.
// A record type opts in by routing its class operator new and delete here. Only blocks of
// exactly sizeof(Record) are pooled (a derived type goes to the heap).
//
// The lists are per thread, so no lock is needed. At thread exit a pool gives its blocks
// back to the heap, and records freed after that go straight to the heap. AddressSanitizer
// builds skip the pools, so that a use after free is still reported.
#pragma once

#include <cstddef>
#include <new>

template <typename Record> class RecordPool {
public:
    // About half a megabyte of items at most: far more than a tick replaces, little to hoard.
    static constexpr int kMaxPooled = 4096;

    static void* Allocate(std::size_t size) {
        if (kEnabled && size == sizeof(Record) && !gone) {
            List& list = Blocks();
            if (list.head != nullptr) {
                FreeBlock* block = list.head;
                list.head = block->next;
                --list.count;
                return block;
            }
        }
        return ::operator new(size);
    }

    static void Free(void* block, std::size_t size) noexcept {
        if (kEnabled && size == sizeof(Record) && !gone) {
            List& list = Blocks();
            if (list.count < kMaxPooled) {
                list.head = ::new (block) FreeBlock{list.head};
                ++list.count;
                return;
            }
        }
        ::operator delete(block);
    }

private:
#if defined(__SANITIZE_ADDRESS__)
    static constexpr bool kEnabled = false;
#else
    static constexpr bool kEnabled = true;
#endif

    struct FreeBlock {
        FreeBlock* next;
    };
    static_assert(sizeof(Record) >= sizeof(FreeBlock), "a free block must fit in a record");

    struct List {
        FreeBlock* head = nullptr;
        int count = 0;
        ~List() {
            gone = true;
            while (head != nullptr) {
                FreeBlock* next = head->next;
                ::operator delete(head);
                head = next;
            }
        }
    };

    static List& Blocks() {
        static thread_local List list;
        return list;
    }

    // Trivially destructible, so it can still be read once the list itself is gone.
    static inline thread_local bool gone = false;
};
