/*
 * Moves freed blocks from the main thread's lists to the receive thread's through the shared
 * lists, and frees what is left when the pool is destroyed.
 */
#include "net/protocol/PacketPool.h"

#include <bit>

namespace Network {

void PacketPool::Chain::freeAll() {
    while (FreeBlock* block = pop()) ::operator delete(static_cast<void*>(block));
}

PacketPool::~PacketPool() {
    for (int32_t slot = 0; slot < kSlots; ++slot) {
        m_receiving[slot].freeAll();
        m_returning[slot].freeAll();
        m_shared[slot].freeAll();
    }
}

void PacketPool::flush() {
    if (m_returningSlots == 0) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    // Visits only the set bits, lowest first: with slots 1 and 3 marked, binary 1010 becomes 1000,
    // then 0.
    for (uint64_t slots = m_returningSlots; slots != 0; slots &= slots - 1) {
        const int32_t slot = std::countr_zero(slots);
        Chain& from = m_returning[slot];
        if (from.head == nullptr) continue;
        Chain& to = m_shared[slot];
        // Splices the whole chain in constant time, without walking it.
        from.tail->next = to.head;
        to.head = from.head;
        if (to.tail == nullptr) to.tail = from.tail;
        to.count += from.count;
        m_sharedCount[slot].store(to.count, std::memory_order_relaxed);
        from = Chain{};
    }
    m_returningSlots = 0;
}

void PacketPool::takeShared(int32_t slot) {
    if (m_sharedCount[slot].load(std::memory_order_relaxed) == 0) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    // Overwrites the receiving list, so that list must be empty, as take ensures.
    m_receiving[slot] = m_shared[slot];
    m_shared[slot] = Chain{};
    m_sharedCount[slot].store(0, std::memory_order_relaxed);
}

}  // namespace Network
