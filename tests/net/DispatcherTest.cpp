// The dispatcher: the hand-over lists, the packet table with its before and after handlers, pings and
// the server clock, time-outs, the gateway choice, the reset, large transfers and a steady frame.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "core/Tools.h"
#include "net/NetTestSupport.h"
#include "support/CountingAllocator.h"

namespace {

using namespace Network;
using net_test::Bytes;
using net_test::Concat;
using net_test::Frame;
using net_test::NetTest;
using Reason = CustomTimeout::Reason;

// Drives the packet handler frame by frame and checks what it does with packets, messages, pings
// and time-outs. Receive and addMessage only queue their input; the next Update processes it and
// advances the clocks by the time it is given. Results show in the handler's public state, in the
// log and in what the connection was given to send. Tests that need packets handled call CanSend
// first, since packets arriving before encryption are thrown away.
Bytes PongFrame(int64_t ticks, int64_t ticksServer) {
    PacketPong pong(ToInt(PacketID::Pong));
    pong.ticks = ticks;
    pong.ticksServer = ticksServer;
    return Frame(pong);
}

// Serves as a packet that nothing handles, to bring out the log line for that case.
Bytes GdprFrame() {
    PacketGDPR gdpr(ToInt(PacketID::GDPRRequest));
    return Frame(gdpr);
}

// The ping frames among the sends: (ticks, ticksServer).
std::vector<std::pair<int64_t, int64_t>> Pings(const std::vector<Bytes>& sends) {
    // One send may carry several frames, so each buffer is walked to its end. A frame opens with a
    // four-byte length and a two-byte id, hence the 6 bytes needed to go on.
    std::vector<std::pair<int64_t, int64_t>> out;
    for (const Bytes& s : sends) {
        ByteData r;
        r.SetReadData(s);
        while (r.pos + 6 <= r.len) {
            const int32_t start = r.pos;
            const int32_t len = r.readInt32();
            if (r.readInt16() == ToInt(PacketID::Ping)) {
                // The first number is read in a statement of its own because C++ does not fix the
                // order in which call arguments are evaluated; two reads inside one call could
                // swap the pair.
                const int64_t t = r.readInt64();
                out.emplace_back(t, r.readInt64());
            }
            // The length counts from its own first byte, so this lands on the next frame however
            // much of the body was read, also for packets that are not pings.
            r.pos = start + len;
        }
    }
    return out;
}

// Gives the suite its name; the handler, connection, client and log used below come from the base
// fixture.
class Dispatcher : public NetTest {};

// The packet is queued without a check and dropped only in Update, before it is counted or reaches
// its handler.
TEST_F(Dispatcher, PacketsBeforeEncryptionAreDropped) {
    PacketVersion version(ToInt(PacketID::Version));
    int seen = 0;
    handler->packetInfos[ToInt(PacketID::Version)].handlerAfter = [&](Packet&) { ++seen; };
    Receive(Frame(version));
    EXPECT_EQ(handler->pendingPackets(), 1);
    Update();
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(handler->pendingPackets(), 0);
    EXPECT_EQ(handler->packetInfos[ToInt(PacketID::Version)].countReceived, 0);
}

TEST_F(Dispatcher, BeforeReplacesTheBuiltInHandlingAndAfterFollowsIt) {
    CanSend();
    std::vector<std::string> calls;
    auto& pong = handler->packetInfos[ToInt(PacketID::Pong)];
    auto& save = handler->packetInfos[ToInt(PacketID::SaveDataPelo)];
    // This handler alone is enough for the packet to count as handled, so no complaint about it
    // appears in the log.
    save.handlerBefore = [&](Packet&) { calls.push_back("before save"); };
    pong.handlerAfter = [&](Packet&) { calls.push_back("after pong"); };
    PacketSaveDataPelo saveData(ToInt(PacketID::SaveDataPelo));
    PacketPing ping(ToInt(PacketID::Ping));
    // The frames go in as one block and must be taken apart and dispatched in the order they
    // arrived.
    const Bytes pongFrame = PongFrame(20000000, 5);
    Receive(Concat({Frame(saveData), pongFrame, GdprFrame(), Frame(ping)}));
    Update();
    EXPECT_EQ(calls, (std::vector<std::string>{"before save", "after pong"}));
    // The built-in pong handling ran before the after handler: the server clock is set.
    EXPECT_EQ(handler->serverTime_ticksServer, 5 + Tools::TicksEpoch);
    EXPECT_EQ(pong.countReceived, 1);
    // 4 bytes of length, 2 of id and two 8-byte numbers.
    EXPECT_EQ(pong.bytesReceived, 22);
    EXPECT_EQ(log.count("packet not handled 30 GDPRRequest"), 1);
    EXPECT_EQ(log.count("packet not handled 1 Ping"), 1);
    EXPECT_EQ(log.count("packet not handled 31"), 0);
    EXPECT_EQ(log.count("packet not handled 2"), 0);
}

TEST_F(Dispatcher, ClientConfigsNeedALogin) {
    CanSend();
    // Cleared after CanSend, so the packet passes the encryption check and is stopped by the
    // missing login instead.
    handler->saveReceived = false;
    PacketClientConfigs configs(ToInt(PacketID::ClientConfigs));
    Receive(Frame(configs));
    Update();
    EXPECT_EQ(log.count("not logged in. Cannot receive ClientConfigs"), 1);
    // The refusal has its own message and must not be reported as an unknown packet as well.
    EXPECT_EQ(log.count("packet not handled"), 0);
}

// Two waits share the same ticks and one pong answers both. The second callback negates its value
// to make the order visible: the later wait is answered first. The wait for 40000000 has to
// survive the removal of the other two.
TEST_F(Dispatcher, APongAnswersEveryWaitWithItsTicks) {
    CanSend();
    std::vector<int64_t> answered;
    ASSERT_TRUE(handler->sendPing(30000000, [&](int64_t t) { answered.push_back(t); }, true));
    ASSERT_TRUE(handler->sendPing(30000000, [&](int64_t t) { answered.push_back(-t); }, true));
    ASSERT_TRUE(handler->sendPing(40000000, [&](int64_t t) { answered.push_back(t); }, true));
    Receive(PongFrame(30000000, 1));
    Update();
    EXPECT_EQ(answered, (std::vector<int64_t>{-30000000, 30000000}));
    ASSERT_EQ(handler->listPingWaits.size(), 1u);
    EXPECT_EQ(handler->listPingWaits[0].ticks, 40000000);
    // A pong echoing a real time measures the round trip.
    EXPECT_EQ(handler->pingTotalCount, 1);
}

TEST_F(Dispatcher, ReservedPingTicksAndTheFlushResult) {
    int64_t answered = 0;
    // Not logged in: nothing sent, nothing waits.
    EXPECT_FALSE(handler->sendPing(5, [&](int64_t t) { answered = t; }, true));
    EXPECT_TRUE(connection->sent().empty());
    CanSend();
    EXPECT_TRUE(handler->sendPing(5, [&](int64_t t) { answered = t; }, true));
    EXPECT_EQ(log.count("reserved ticks value used 5"), 1);
    // The reserved value 5 is replaced by 10000000 on the wire. The wait is kept under the
    // replacement too, so the callback gets 10000000 and not the 5 passed in.
    EXPECT_EQ(Pings(connection->sent()), (std::vector<std::pair<int64_t, int64_t>>{{10000000, 0}}));
    Receive(PongFrame(10000000, 0));
    Update();
    EXPECT_EQ(answered, 10000000);
    // Sending must leave the shared write buffer empty, or old bytes would go out again with the
    // next packet.
    EXPECT_EQ(handler->getByteDataWrite().m_data->count, 0);

    // A send that fails reports it and leaves no wait behind.
    connection->accept = false;
    EXPECT_FALSE(handler->sendPing(50000000, [](int64_t) {}, true));
    EXPECT_TRUE(handler->listPingWaits.empty());
}

TEST_F(Dispatcher, TimeoutsRestartExpireAndDisconnect) {
    CanSend();
    // Four seconds pass, the message restarts the five seconds, and four more pass without a
    // disconnect. Without the restart the limit would be reached in the first second after the
    // message.
    handler->customTimeoutList.setCustomTimeout(5.0f, Reason::RequestClientConfigs);
    for (int i = 0; i < 4; ++i) Update(1.0f);
    handler->addMessage(NetworkPacketHandler::MessageType::WaitingForMoreData, 321);
    // A frame of zero length handles the message without using up any of the time-out.
    Update(0.0f);
    EXPECT_EQ(handler->clientConfigsWaitingForData.load(), 321);
    for (int i = 0; i < 4; ++i) Update(1.0f);
    EXPECT_EQ(handler->disconnects, 0);
    Update(1.0f);
    // Running out closes the connection, ends encryption and adds to the counter kept for this
    // reason.
    EXPECT_EQ(handler->disconnects, 1);
    EXPECT_FALSE(handler->encrypted.load());
    EXPECT_EQ(connection->getState(), ThreadedConnection::State::Disconnected);
    EXPECT_EQ(handler->customTimeoutList.requestClientConfigsDisconnections.load(), 1);

    // A time of zero and the end marker MAX are both refused with a log line, and neither leaves
    // an entry behind.
    handler->customTimeoutList.setCustomTimeout(0.0f, Reason::TryLogin);
    handler->customTimeoutList.setCustomTimeout(3.0f, Reason::MAX);
    EXPECT_EQ(handler->customTimeoutList.count(), 0);
    EXPECT_EQ(log.count("bad input 0 reason 3"), 1);
    EXPECT_EQ(log.count("bad input 3 reason 7"), 1);

    // Setting the same reason twice must not leave a second entry that outlives a single clear.
    handler->customTimeoutList.setCustomTimeout(2.0f, Reason::PromoCode);
    handler->customTimeoutList.setCustomTimeout(2.0f, Reason::PromoCode);
    handler->customTimeoutList.setCustomTimeout(9.0f, Reason::TryLogin);
    handler->customTimeoutList.clearCustomTimeout(Reason::PromoCode);
    ASSERT_EQ(handler->customTimeoutList.count(), 1);
    EXPECT_EQ(handler->customTimeoutList.snapshot()[0].reason, Reason::TryLogin);
}

TEST_F(Dispatcher, ServerClock) {
    // Before the first pong there is no server time; the call still returns a usable value but
    // logs that it came too early.
    EXPECT_GT(handler->getTicksServer(), Tools::TicksEpoch);
    EXPECT_EQ(log.count("getTicksServer() called too early"), 1);
    CanSend();
    // Ticks last 100 nanoseconds, so a second is 10,000,000 of them. The handler adds
    // Tools::TicksEpoch to what the server sends.
    const int64_t serverTicks = int64_t{1700000000} * 10000000;
    Receive(PongFrame(1, serverTicks));
    Update(0.25f);  // the accumulator restarts at the pong
    EXPECT_EQ(handler->getTicksServer(), serverTicks + Tools::TicksEpoch);
    Update(1.5f);
    // 1.5 seconds of frame time add 15,000,000 ticks without another pong.
    EXPECT_EQ(handler->getTicksServer(), serverTicks + Tools::TicksEpoch + 15000000);
    // The half second is cut off, not rounded: 1700000001.5 becomes 1700000001.
    EXPECT_EQ(handler->GetServerTimeInIntFormatMinusEpoch(), 1700000001);
    EXPECT_FLOAT_EQ(handler->elapsedSinceServerTicks(serverTicks + Tools::TicksEpoch), 1.5f);
    // A pong echoing a command measures nothing.
    EXPECT_EQ(handler->pingTotalCount, 0);
}

// Gateways that appear only once the load balancer has been asked.
class LateGateways : public GatewayList {
public:
    // The base list gets no gateways here; the override below supplies the one there is.
    LateGateways() : GatewayList(25, "host", 9051) {}
    // Refuses until checkingLoadBalancer is set, which setNewServer does between its two attempts.
    // Refused calls are counted as well.
    std::optional<Gateway> getNextGateway(int16_t) override {
        ++asked;
        if (!checkingLoadBalancer) return std::nullopt;
        return Gateway{"127.0.0.1", 9051, "::1", 9053};
    }
    int asked = 0;
};

TEST_F(Dispatcher, SetNewServerAsksTheLoadBalancerThenTriesOnceMore) {
    auto gateways = std::make_unique<LateGateways>();
    // Ownership moves to the handler, so this pointer is good only until gatewayList is replaced
    // further down.
    LateGateways* list = gateways.get();
    handler->gatewayList = std::move(gateways);
    client->tried_ipv4 = 3;
    client->tried_ipv6 = 2;
    EXPECT_TRUE(handler->setNewServer());
    // One refused request and one after the switch to the load balancer.
    EXPECT_EQ(list->asked, 2);
    EXPECT_TRUE(list->checkingLoadBalancer);
    EXPECT_EQ(client->hostDNS, "127.0.0.1");
    EXPECT_EQ(client->hostDNS6, "::1");
    EXPECT_EQ(client->_hostGamePort, 9051);

    // A plain list has nothing to offer even on the second attempt, so the call fails, but the
    // count of tries is still set back to zero.
    handler->gatewayList = std::make_unique<GatewayList>(25, "host", 9051);
    client->tried_ipv4 = 3;
    EXPECT_FALSE(handler->setNewServer());
    EXPECT_EQ(client->tried_ipv4.load(), 0);
    EXPECT_TRUE(handler->gatewayList->checkingLoadBalancer);
    EXPECT_EQ(log.count("no gateway found"), 1);
}

// Each kind of state is filled first, so that a field found empty afterwards was really cleared by
// the reset.
TEST_F(Dispatcher, ResetKeepsMessagesPasswordNickAndCountries) {
    CanSend();
    handler->userId = 55;
    handler->userPassword = "secret";
    handler->userNick = "nick";
    handler->isoCountryCode = "FI";
    handler->firstSeenIsoCountryCode = "SE";
    handler->clientConfigsReceived = true;
    handler->customTimeoutList.setCustomTimeout(5.0f, Reason::TryLogin);
    handler->sendPing(30000000, [](int64_t) {}, true);
    PacketPong pong(ToInt(PacketID::Pong));
    // Leaves bytes in the write buffer that were never sent.
    handler->getByteDataWrite().writeInt32(7);
    Receive(PongFrame(1, 1));
    handler->addMessage(NetworkPacketHandler::MessageType::TcpReply, 0);
    // No Update has run since the packet and the message were queued, so both are still waiting
    // here; the packet goes and the message stays.
    handler->_reset();
    EXPECT_FALSE(handler->encrypted.load());
    EXPECT_FALSE(handler->saveReceived.load());
    // The user id is forgotten while the password and nick are kept.
    EXPECT_EQ(handler->userId, 0);
    EXPECT_EQ(handler->pendingPackets(), 0);
    EXPECT_TRUE(handler->listPingWaits.empty());
    EXPECT_EQ(handler->customTimeoutList.count(), 0);
    EXPECT_EQ(handler->getByteDataWrite().m_data->count, 0);
    EXPECT_EQ(handler->pendingMessages(), 1);
    EXPECT_EQ(handler->userPassword, "secret");
    EXPECT_EQ(handler->userNick, "nick");
    EXPECT_EQ(handler->isoCountryCode, "FI");
    EXPECT_EQ(handler->firstSeenIsoCountryCode, "SE");
}

TEST_F(Dispatcher, MessagesReachTheGameThenTheBuiltInHandling) {
    handler->addMessage(NetworkPacketHandler::MessageType::Encrypted, 77);
    handler->addMessage(NetworkPacketHandler::MessageType::Ping, 25000);
    handler->addMessage(NetworkPacketHandler::MessageType::UdpReply, 0);
    Update();
    EXPECT_EQ(handler->gameMessages, 3);
    EXPECT_TRUE(handler->encrypted.load());
    // The number sent along with the Encrypted message is stored here.
    EXPECT_EQ(handler->ticksStartedConnecting, 77);
    // A millisecond is 10,000 ticks, so 25000 ticks are 2.5 and the fraction is dropped.
    EXPECT_EQ(handler->pingTotalMillis, 2);
    EXPECT_EQ(handler->internetAccessFlags, 8 | 4 | 2);
    handler->addMessage(NetworkPacketHandler::MessageType::Disconnected, 0);
    Update();
    EXPECT_FALSE(handler->encrypted.load());
    EXPECT_EQ(handler->resets, 2);
}

TEST_F(Dispatcher, TwoProducersAgainstSwapsEveryFrameLoseNothing) {
    constexpr int64_t kEach = 20000;
    // Larger than any value of the first producer, so each recorded value tells which thread sent
    // it.
    constexpr int64_t kSecond = 1000000;
    handler->record = true;
    std::atomic<bool> go{false};
    // Both threads wait for the flag, so that neither finishes before the other has even started
    // and they compete for the same list.
    auto produce = [&](int64_t base) {
        while (!go.load()) std::this_thread::yield();
        for (int64_t i = 0; i < kEach; ++i) handler->addMessage(NetworkPacketHandler::MessageType::VersionOk, base + i);
    };
    std::thread a(produce, 0), b(produce, kSecond);
    go = true;
    int frames = 0;
    // The frame limit ends the loop if a message gets lost, so the test fails instead of hanging.
    while (static_cast<int64_t>(handler->recorded.size()) < 2 * kEach && frames < 10000000) {
        Update(0.0f);
        ++frames;
    }
    // The joins come before the assertions because ASSERT leaves the function at once, and
    // destroying a thread that was not joined ends the process.
    a.join();
    b.join();
    // Picks up what was still queued if the loop stopped at its limit.
    Update(0.0f);
    ASSERT_EQ(static_cast<int64_t>(handler->recorded.size()), 2 * kEach);
    // Each producer's values must arrive complete and in its own order; how the two series mix is
    // left open.
    int64_t nextFirst = 0, nextSecond = kSecond;
    for (int64_t v : handler->recorded) {
        if (v < kSecond)
            ASSERT_EQ(v, nextFirst++);
        else
            ASSERT_EQ(v, nextSecond++);
    }
    EXPECT_GT(frames, 1);
}

TEST_F(Dispatcher, SteadyFramesAllocateNothing) {
    handler->gatewayList = std::make_unique<GatewayList>(25, "host", 9051);
    // One frame runs before counting starts, so that what is set up on first use does not count.
    // The 600 frames after it cover ten seconds with nothing queued.
    Update();
    tibbo::test::AllocationCounter counter;
    for (int i = 0; i < 600; ++i) Update(1.0f / 60.0f);
    EXPECT_EQ(counter.count(), 0u);
}

}  // namespace
