// The frame cutter and large transfers: frame bounds, buffer growth, frames in order, split frames,
// command pongs, the joining of large packets with its bounds, and the recycling of the packets handed
// over (nothing allocated in a steady stream, a receive thread against the main thread's frames).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "net/NetTestSupport.h"
#include "support/CountingAllocator.h"

namespace {

using namespace Network;
using net_test::Bytes;
using net_test::Concat;
using net_test::Frame;
using net_test::NetTest;
using State = ThreadedConnection::State;

// A frame opens with its total length (four bytes, high byte first) and its id (two bytes). The
// length counts these six bytes too, so an id with two body bytes is announced as 8, and -1 goes
// out as FF FF FF FF.
Bytes Header(int32_t length, int16_t id) {
    return {static_cast<uint8_t>(length >> 24), static_cast<uint8_t>(length >> 16), static_cast<uint8_t>(length >> 8),
            static_cast<uint8_t>(length), static_cast<uint8_t>(id >> 8), static_cast<uint8_t>(id)};
}

// The frame is 22 bytes: the six of the header and two 8-byte tick fields. The byte counts in the
// tests below rest on that size.
Bytes Pong(int64_t ticks) {
    PacketPong pong(ToInt(PacketID::Pong));
    pong.ticks = ticks;
    return Frame(pong);
}

// `remaining` is what is still to come after this chunk, without `data` itself, so the first chunk
// announces a total of remaining + data.size(). Zero marks the last chunk.
Bytes Large(int32_t remaining, const Bytes& data) {
    PacketLarge large(ToInt(PacketID::Large));
    large.dataRemaining = remaining;
    large._data = data;
    return Frame(large);
}

// Unlike Receive, which cuts from a fresh buffer on each call, Hold and Cut share buffer, capacity
// and count, so bytes left over by one cut are still there for the next.
class FrameCutter : public NetTest {
protected:
    // The packets handed over so far, in order (swapped out as the main thread would).
    std::vector<int64_t> PongTicks() {
        std::vector<int64_t> out;
        // The hook refers to the local vector, so it is installed anew on each call, before Update
        // dispatches anything.
        handler->packetInfos[ToInt(PacketID::Pong)].handlerAfter = [&](Packet& p) { out.push_back(static_cast<PacketPong&>(p).ticks); };
        handler->encrypted = true;
        Update();
        return out;
    }
    std::vector<uint8_t> buffer = std::vector<uint8_t>(ThreadedConnection::initialBufferCapacity);
    int32_t capacity = ThreadedConnection::initialBufferCapacity;
    int32_t count = 0;
    // Appends behind the bytes still held, which is how a split frame gets completed. The buffer
    // is not grown here: count plus the new bytes must fit its current size.
    void Hold(const Bytes& bytes) {
        std::copy(bytes.begin(), bytes.end(), buffer.begin() + count);
        count += static_cast<int32_t>(bytes.size());
    }
    void Cut() { ThreadedConnection::readPackets(*connection, count, buffer, capacity); }
};

TEST_F(FrameCutter, FrameLengthBounds) {
    struct Case {
        int32_t length;
        bool closes;
        int32_t capacityAfter;
    };
    // 6 is the bare header, the shortest frame. 400000 does not fit 307200 and doubles it once;
    // 9830400 is 307200 doubled five times and the longest length accepted. One byte more closes
    // the connection and leaves the buffer at its first size.
    const std::vector<Case> cases = {
        {5, true, 307200}, {6, false, 307200}, {400000, false, 614400}, {9830400, false, 9830400},
        {9830401, true, 307200}, {10485760, true, 307200}, {-1, true, 307200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        // The case before may have grown the buffer or closed the connection, so each one starts
        // from the initial state.
        buffer.assign(ThreadedConnection::initialBufferCapacity, 0);
        capacity = ThreadedConnection::initialBufferCapacity;
        count = 0;
        connection->state = State::Encrypted;
        Hold(Header(c.length, ToInt(PacketID::Ping)));
        // Ten body bytes leave the longer frames incomplete, so growth has to follow from the
        // announced length alone, before the data has arrived.
        Hold(Bytes(c.length == 6 ? 0 : 10, 0));
        Cut();
        EXPECT_EQ(connection->getState() == State::Disconnected, c.closes);
        EXPECT_EQ(capacity, c.capacityAfter);
        EXPECT_EQ(static_cast<int32_t>(buffer.size()), capacity);
        if (c.closes) {
            EXPECT_EQ(count, 0);
        }
    }
    // The 6-byte frame was whole (and logged as unreadable, since a ping is 22 bytes).
    EXPECT_EQ(log.count("invalid packet received 1 valid false needLen 6 gotLen 6"), 1);
}

TEST_F(FrameCutter, ThreeFramesInOrderAndASplitFrameWaits) {
    Hold(Concat({Pong(11), Pong(12), Pong(13)}));
    const Bytes fourth = Pong(14);
    // Ten bytes hold the whole header and four of the body, so the cutter already knows the length
    // of a frame it cannot hand over yet. It moves them to the front of the buffer.
    Hold(Bytes(fourth.begin(), fourth.begin() + 10));
    Cut();
    EXPECT_EQ(count, 10);
    EXPECT_TRUE(std::equal(fourth.begin(), fourth.begin() + 10, buffer.begin()));
    EXPECT_EQ(PongTicks(), (std::vector<int64_t>{11, 12, 13}));
    // The missing 12 bytes were announced (and restart the client-config wait).
    EXPECT_EQ(handler->clientConfigsWaitingForData.load(), 12);
    Hold(Bytes(fourth.begin() + 10, fourth.end()));
    Cut();
    EXPECT_EQ(count, 0);
    EXPECT_EQ(PongTicks(), (std::vector<int64_t>{14}));
    // Commands echoed (below 10,000,000) measure nothing.
    EXPECT_EQ(handler->pingTotalCount, 0);
    EXPECT_EQ(connection->lastPing.load(), 0);
}

TEST_F(FrameCutter, UnexpectedIdsAreLoggedAndSkipped) {
    Hold(Concat({Header(8, 5), Bytes{0xAB, 0xCD}, Pong(20)}));
    Cut();
    // The dump shows ten bytes, two more than the frame: the final 00-00 begins the length of the
    // pong behind it. Skipping goes by the announced 8, so that pong is still cut correctly.
    EXPECT_EQ(log.count("unexpected packet received 5 len 8 buffer hex 00-00-00-08-00-05-AB-CD-00-00"), 1);
    EXPECT_EQ(PongTicks(), (std::vector<int64_t>{20}));
}

TEST_F(FrameCutter, AtMostAThousandFramesACall) {
    Bytes many;
    for (int i = 0; i < 1001; ++i) {
        const Bytes p = Pong(i);
        many.insert(many.end(), p.begin(), p.end());
    }
    Hold(many);
    Cut();
    // The 1,001st pong is not lost: its 22 bytes stay held for the next call.
    EXPECT_EQ(count, 22);
    EXPECT_EQ(log.count("readPackets endless loop conId"), 1);
    EXPECT_EQ(PongTicks().size(), 1000u);
}

TEST_F(FrameCutter, LargeChunksJoinIntoFramesInOrder) {
    handler->encrypted = true;
    handler->saveReceived = true;
    handler->customTimeoutList.requestClientConfigsDisconnections = 3;
    handler->customTimeoutList.setCustomTimeout(5.0f, CustomTimeout::Reason::RequestClientConfigs);
    const Bytes joined = Concat({Pong(31), Pong(32)});
    // The 44 joined bytes are split inside the first pong, 10 and 34, so neither chunk holds a
    // whole frame at its start. Each Receive has its own buffer, so the transfer has to survive in
    // the handler.
    const Bytes first(joined.begin(), joined.begin() + 10);
    const Bytes second(joined.begin() + 10, joined.end());
    Receive(Large(static_cast<int32_t>(second.size()), first));
    // Each recorded disconnection adds 100 to the pause: 3 give 300. The last chunk clears both
    // the pause and the disconnection count.
    EXPECT_EQ(connection->sleepAfterSend.load(), 300);
    EXPECT_EQ(handler->clientConfigsWaitingForData.load(), 34);
    Receive(Large(0, second));
    EXPECT_EQ(connection->sleepAfterSend.load(), 0);
    EXPECT_EQ(handler->customTimeoutList.requestClientConfigsDisconnections.load(), 0);
    // Exactly one command ping, after the first chunk.
    const std::vector<Bytes> sends = connection->sent();
    ASSERT_EQ(sends.size(), 1u);
    PacketPing command(ToInt(PacketID::Ping));
    command.ticks = 1;
    command.ticksServer = 10240;
    EXPECT_EQ(sends[0], Frame(command));
    EXPECT_EQ(PongTicks(), (std::vector<int64_t>{31, 32}));
    EXPECT_EQ(connection->getState(), State::Encrypted);
}

TEST_F(FrameCutter, LargePauseIsBounded) {
    // The pause grows by 100 per disconnection and stops at 1000, so 10 and 25 give the same.
    for (auto [disconnections, pause] : std::vector<std::pair<int, int>>{{0, 0}, {4, 400}, {10, 1000}, {25, 1000}}) {
        handler->customTimeoutList.requestClientConfigsDisconnections = disconnections;
        Receive(Large(5, {1}));
        EXPECT_EQ(connection->sleepAfterSend.load(), pause);
        // A reset drops the unfinished transfer: the next chunk starts a new one.
        handler->_reset();
    }
}

TEST_F(FrameCutter, LargeBoundsEndTheConnection) {
    struct Case {
        const char* what;
        std::vector<Bytes> chunks;
    };
    const int32_t k32MiB = 32 * 1024 * 1024;
    // The totals decide: 32 MiB remaining plus one byte is one too many. In the last case the
    // first chunk announces 1 + 2 = 3 bytes, but the second brings the sum to 4.
    const std::vector<Case> cases = {
        {"total above 32 MiB", {Large(k32MiB, {1})}},
        {"negative remaining", {Large(-5, {1})}},
        {"chunk overruns the total", {Large(2, {1}), Large(0, {1, 2, 3})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        connection->state = State::Encrypted;
        log.clear();
        for (const Bytes& chunk : c.chunks) Receive(chunk);
        EXPECT_EQ(connection->getState(), State::Disconnected);
        EXPECT_EQ(handler->m_largePacketData, nullptr);
        EXPECT_GE(log.count("large packet"), 1);
    }
    // Exactly 32 MiB is accepted.
    connection->state = State::Encrypted;
    // The one byte carried counts towards the total, hence the minus one.
    Receive(Large(k32MiB - 1, {1}));
    EXPECT_EQ(connection->getState(), State::Encrypted);
    handler->m_largePacketData.reset();
}

TEST_F(FrameCutter, LargeInsideLargeNestsFourDeep) {
    // Every layer is a transfer complete in one chunk whose body is itself a whole frame, so
    // joining one layer uncovers the next.
    auto wrap = [](Bytes inner, int times) {
        for (int i = 0; i < times; ++i) inner = Large(0, inner);
        return inner;
    };
    Receive(wrap(Pong(41), 4));
    EXPECT_EQ(connection->getState(), State::Encrypted);
    EXPECT_EQ(PongTicks(), (std::vector<int64_t>{41}));
    Receive(wrap(Pong(42), 6));
    EXPECT_EQ(connection->getState(), State::Disconnected);
    EXPECT_GE(log.count("nested deeper than 4"), 1);
    // The pong inside the refused nesting must not reach the main thread.
    EXPECT_TRUE(PongTicks().empty());
}

TEST_F(FrameCutter, ASteadyStreamOfFramesAllocatesNothing) {
    // Each round: 600 pongs cut in one call, then a frame of the main thread dispatches them; the
    // blocks of one round's packets serve the next round's.
    Bytes round;
    for (int i = 0; i < 600; ++i) {
        const Bytes p = Pong(100 + i);
        round.insert(round.end(), p.begin(), p.end());
    }
    int64_t seen = 0;
    int64_t lastTicks = 0;
    handler->packetInfos[ToInt(PacketID::Pong)].handlerAfter = [&](Packet& p) {
        ++seen;
        lastTicks = static_cast<PacketPong&>(p).ticks;
    };
    handler->encrypted = true;
    auto cutAndDispatch = [&]() {
        Hold(round);
        Cut();
        Update(0.0f);
    };
    // The first rounds may allocate while the lists and the stock of packets grow to the size of a
    // round; counting starts only after them.
    for (int i = 0; i < 3; ++i) cutAndDispatch();
    tibbo::test::AllocationCounter counter;
    for (int i = 0; i < 20; ++i) cutAndDispatch();
    EXPECT_EQ(counter.count(), 0u);
    // 3 warm-up rounds and 20 counted ones; the last pong of a round carries 100 + 599 = 699.
    EXPECT_EQ(seen, 23 * 600);
    EXPECT_EQ(lastTicks, 699);
    EXPECT_EQ(count, 0);
    // Dropped unhandled (not encrypted) they come back the same way.
    handler->encrypted = false;
    cutAndDispatch();
    counter.reset();
    for (int i = 0; i < 5; ++i) cutAndDispatch();
    EXPECT_EQ(counter.count(), 0u);
    // The total has not moved, so the hook ran for none of the dropped packets.
    EXPECT_EQ(seen, 23 * 600);
}

TEST_F(FrameCutter, AReceiveThreadAgainstTheMainThreadsFramesLosesNothing) {
    // The receive thread cuts pongs in rounds of one to 1,000 frames while the main thread swaps, dispatches
    // and recycles every frame: every packet arrives once, in order, with its own fields.
    constexpr int64_t kFrames = 60000;
    std::vector<int64_t> ticks;
    ticks.reserve(kFrames);
    bool ordered = true;
    handler->packetInfos[ToInt(PacketID::Pong)].handlerAfter = [&](Packet& p) {
        const auto& pong = static_cast<PacketPong&>(p);
        // The second field is derived from the first, so a recycled packet that kept an old value
        // or mixed two frames shows up here.
        if (pong.ticksServer != pong.ticks * 3) ordered = false;
        ticks.push_back(pong.ticks);
    };
    handler->encrypted = true;
    std::atomic<bool> done{false};
    std::thread receive([&]() {
        // The thread has its own buffer and counters; the fixture's are not shared with it.
        std::vector<uint8_t> bytes(ThreadedConnection::initialBufferCapacity);
        int32_t held = 0;
        int32_t room = ThreadedConnection::initialBufferCapacity;
        int64_t next = 1;
        while (next <= kFrames) {
            // Round sizes vary with `next`: 8 frames from 1, 64 from 9, 512 from 73. They stay
            // within the 1,000 frames one call cuts, so nothing is left held between rounds, and
            // the second bound ends the stream exactly at kFrames.
            const int64_t n = std::min<int64_t>(1 + (next * 7) % 1000, kFrames - next + 1);
            for (int64_t i = 0; i < n; ++i, ++next) {
                PacketPong pong(ToInt(PacketID::Pong));
                pong.ticks = next;
                pong.ticksServer = next * 3;
                const Bytes frame = Frame(pong);
                std::copy(frame.begin(), frame.end(), bytes.begin() + held);
                held += static_cast<int32_t>(frame.size());
            }
            ThreadedConnection::readPackets(*connection, held, bytes, room);
        }
        done = true;
    });
    int frames = 0;
    // `done` is read before the pending count: once it is set nothing more is handed over, so an
    // empty list then means the end. The frame limit keeps a packet that stays pending from
    // looping forever.
    while ((!done.load() || handler->pendingPackets() > 0) && frames < 10000000) {
        Update(0.0f);
        ++frames;
    }
    receive.join();
    // After the join no packet can be added, so this frame picks up whatever the frame limit may
    // have left.
    Update(0.0f);
    ASSERT_EQ(static_cast<int64_t>(ticks.size()), kFrames);
    for (int64_t i = 0; i < kFrames; ++i) ASSERT_EQ(ticks[static_cast<size_t>(i)], i + 1);
    EXPECT_TRUE(ordered);
    EXPECT_GT(frames, 1);
}

}  // namespace
