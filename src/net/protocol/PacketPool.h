#pragma once
// Network::PacketPool: recycled storage for the packets the receive thread builds, so that a steady
// stream of frames allocates nothing.
//
// Packets stay ordinary heap objects owned by std::unique_ptr<Packet>: each lives in a block of exactly
// its class's size got from ::operator new, so a plain delete frees it wherever it ends up. The pool
// only keeps such blocks after the packet in them is destroyed, one free list per class (the slot is the
// packet id the class was built for):
// - the receive thread takes blocks from its own lists (no lock); when a list runs dry it takes the whole
//   shared list of that slot under the lock, once;
// - the main thread destroys the packets it is done with and chains their blocks in its own lists (no
//   lock), then hands all of them to the shared lists with one lock (flush).
// Each side's lists belong to one thread: the receive side to the thread that builds packets (the one
// that also owns the dispatcher's reader), the returning side to the main thread.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <type_traits>
#include <utility>

#include "net/protocol/Packet.h"

namespace Network {

class PacketPool {
public:
    // Slots 1 ... 32: the packet ids.
    static constexpr int32_t kSlots = 33;
    // Blocks kept per slot by each side at most; a burst beyond goes back to the heap.
    static constexpr int32_t kMaxKeptPerSlot = 16384;

    PacketPool() = default;
    ~PacketPool();
    PacketPool(const PacketPool&) = delete;
    PacketPool& operator=(const PacketPool&) = delete;

    // Receive thread: a T made from `args` in a recycled block of slot `slot` when one is kept. A slot
    // holds one class: a slot asked for with another class's size is not pooled.
    template <class T, class... Args>
    std::unique_ptr<Packet> make(int32_t slot, Args&&... args);

    // Receive thread: a packet it is done with; its block serves its next packets (no lock).
    void recycleReceiving(std::unique_ptr<Packet> packet) {
        const int32_t slot = packet != nullptr ? slotOf(*packet) : 0;
        if (slot == 0) return;  // not pooled: deleted here
        keep(m_receiving[slot], 0, packet);
    }
    // Main thread: a packet it is done with; its block reaches the receive thread at the next flush.
    void recycle(std::unique_ptr<Packet> packet) { recycleInPlace(packet); }
    // The same, emptying `packet` in place.
    void recycleInPlace(std::unique_ptr<Packet>& packet) {
        const int32_t slot = packet != nullptr ? slotOf(*packet) : 0;
        if (slot == 0) {
            packet.reset();  // not pooled: deleted here
            return;
        }
        keep(m_returning[slot], m_sharedCount[slot].load(std::memory_order_relaxed), packet);
        m_returningSlots |= uint64_t{1} << slot;
    }
    // Main thread: hands the blocks recycled since the last flush to the receive thread (one lock).
    void flush();

    // Blocks kept (tests): the receive side's, the shared ones and the main thread's not yet flushed.
    int32_t keptReceiving(int32_t slot) const { return m_receiving[slot].count; }
    int32_t keptShared(int32_t slot) const { return m_sharedCount[slot].load(std::memory_order_relaxed); }
    int32_t keptReturning(int32_t slot) const { return m_returning[slot].count; }

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    struct Chain {
        FreeBlock* head = nullptr;
        FreeBlock* tail = nullptr;
        int32_t count = 0;
        void push(FreeBlock* block) {
            block->next = head;
            head = block;
            if (tail == nullptr) tail = block;
            ++count;
        }
        FreeBlock* pop() {
            FreeBlock* block = head;
            if (block == nullptr) return nullptr;
            head = block->next;
            if (head == nullptr) tail = nullptr;
            --count;
            return block;
        }
        void freeAll();
    };

    static int32_t slotOf(const Packet& packet) { return packet.m_poolSlot; }
    // Destroys the packet and chains its block, or deletes it when `chain` is full.
    static void keep(Chain& chain, int32_t sharedCount, std::unique_ptr<Packet>& packet) {
        if (chain.count + sharedCount >= kMaxKeptPerSlot) {
            packet.reset();
            return;
        }
        Packet* raw = packet.release();
        // Every packet class has Packet as its only base, so the block starts where the Packet does.
        raw->~Packet();
        chain.push(::new (static_cast<void*>(raw)) FreeBlock{nullptr});
    }
    // Receive thread: a block of `slot`, or nothing when none is kept.
    void* take(int32_t slot) {
        Chain& own = m_receiving[slot];
        if (own.head == nullptr) takeShared(slot);
        FreeBlock* block = own.pop();
        if (block != nullptr) block->~FreeBlock();
        return block;
    }
    // Receive thread: the shared blocks of `slot` become its own (one lock), when there are any.
    void takeShared(int32_t slot);
    // Receive thread: true when `slot` holds blocks of `size` bytes (the first size asked fixes it).
    bool claimSlot(int32_t slot, std::size_t size) {
        if (m_blockSize[slot] == 0) m_blockSize[slot] = size;
        return m_blockSize[slot] == size;
    }

    Chain m_receiving[kSlots];
    std::size_t m_blockSize[kSlots] = {};
    Chain m_returning[kSlots];
    // Slots with blocks in m_returning (bit per slot).
    uint64_t m_returningSlots = 0;
    std::mutex m_mutex;
    Chain m_shared[kSlots];
    // m_shared[slot].count, readable without the lock (a stale value costs a needless lock or a block).
    std::atomic<int32_t> m_sharedCount[kSlots] = {};
};

template <class T, class... Args>
std::unique_ptr<Packet> PacketPool::make(int32_t slot, Args&&... args) {
    static_assert(std::is_base_of_v<Packet, T>);
    static_assert(sizeof(T) >= sizeof(FreeBlock) && alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    const bool pooled = slot > 0 && slot < kSlots && claimSlot(slot, sizeof(T));
    void* block = pooled ? take(slot) : nullptr;
    if (block == nullptr) block = ::operator new(sizeof(T));
    T* packet = nullptr;
    try {
        packet = ::new (block) T(std::forward<Args>(args)...);
    } catch (...) {
        // The block goes back to the heap; so does a recycled one (its slot only loses a block).
        ::operator delete(block);
        throw;
    }
    packet->m_poolSlot = static_cast<uint8_t>(pooled ? slot : 0);
    // keep() relies on the Packet starting the object.
    if (static_cast<void*>(static_cast<Packet*>(packet)) != static_cast<void*>(packet)) packet->m_poolSlot = 0;
    return std::unique_ptr<Packet>(packet);
}

}  // namespace Network
