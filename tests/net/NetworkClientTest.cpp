// The network client: the retry schedule's choice of families and gateways, adoption of the first
// encrypted attempt, the keep-alive pings and the 60 s silence rule on the fixed clock, NAT64 detection
// and synthesis, and the holds that keep new attempts back.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "net/LiveNetSupport.h"
#include "platform/net/IpAddress.h"

namespace {

using namespace Network;
using net_test::LiveNetTest;
using test_peers::Bytes;
using Gateway = test_peers::TestGateway;
using State = ThreadedConnection::State;
using MessageType = NetworkPacketHandler::MessageType;

std::vector<std::string> Ips(const NetworkClient& client) {
    std::vector<std::string> out;
    for (const auto& a : client.attempts()) out.push_back(a->getIp());
    return out;
}

int PingsAt(const Gateway& gateway) {
    int n = 0;
    for (const auto& f : gateway.frames()) n += f.id == 1 ? 1 : 0;
    return n;
}

class NetworkClientSchedule : public LiveNetTest {
protected:
    // Two gateways on a closed port: attempts fail on their own, but stay listed until the next frame.
    void TwoGateways() {
        handler->gatewayList->gateways = {{"127.0.0.1", 9, "::1", 9}, {"127.0.0.3", 9, "", 0}};
    }
};

TEST_F(NetworkClientSchedule, FamiliesAndGatewaysPerTry) {
    struct Case {
        const char* name;
        uint8_t simultaneous;
        uint8_t ipv6First;
        bool disable4;
        bool disable6;
        std::vector<bool> results;
        // The attempts listed after each try.
        std::vector<std::vector<std::string>> attempts;
        // Gateways the dispatcher handed out.
        size_t gateways;
    };
    const std::vector<Case> cases = {
        {"defaults alternate, IPv4 first, then the next gateway", 0, 0, false, false, {true, true, true},
         {{"127.0.0.1"}, {"127.0.0.1", "::1"}, {"127.0.0.1", "::1", "127.0.0.3"}}, 2},
        {"simultaneous, IPv6 first", 1, 1, false, false, {true, true}, {{"::1"}, {"::1", "::1", "127.0.0.1"}}, 1},
        {"simultaneous", 1, 0, false, false, {true}, {{"::1", "127.0.0.1"}}, 1},
        {"IPv4 switched off", 0, 0, true, false, {true}, {{"::1"}}, 1},
        {"both switched off", 0, 0, true, true, {false}, {{}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client->closeAllConnectionAttempts(State::Stopped);
        client->serverSet = false;
        client->hostDNS.clear();
        client->hostDNS6.clear();
        handler->gatewayList->clearTriedGateways();
        TwoGateways();
        client->tryIPv4andIPv6Simultaneous = c.simultaneous;
        client->tryIPv6First = c.ipv6First;
        features->disable_ipv4 = c.disable4;
        features->disable_ipv6 = c.disable6;
        for (size_t i = 0; i < c.results.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(client->tryConnecting(), c.results[i]);
            EXPECT_EQ(Ips(*client), c.attempts[i]);
        }
        // Every try asked the dispatcher for a gateway only when the current one was used up.
        EXPECT_EQ(handler->gatewayList->triedGateways.size(), c.gateways);
    }
}

TEST_F(NetworkClientSchedule, AddressRulesAndTheFrameStep) {
    Gateway::Options silent;
    silent.silentHello = true;
    Gateway& gateway = StartGateway(silent);
    const std::string ip = gateway.host();
    // Three attempts to one address and port at most; the fourth is not made but counts as started.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(client->addConnection(ip, gateway.port()));
    EXPECT_EQ(client->attempts().size(), 3u);
    EXPECT_EQ(client->countMatchingThreadedConnectionAttempts(ip, gateway.port()), 3);
    EXPECT_FALSE(client->addConnection("localhost", gateway.port()));
    EXPECT_EQ(log.count("parse failed 'localhost'"), 1);
    // Three attempts alive: the schedule's next try starts nothing.
    handler->gatewayList->gateways = {{ip, gateway.port(), "", 0}};
    client->startCheckingNetwork();
    EXPECT_EQ(client->attempts().size(), 3u);
    Step(5.1f);
    EXPECT_EQ(client->attempts().size(), 3u);
    EXPECT_EQ(client->timeSinceLastConnectTry, 0.0f);
    // Once they are gone, a try comes only after more than 5 s.
    client->closeAllConnectionAttempts(State::Stopped);
    Step(5.0f);
    EXPECT_TRUE(client->attempts().empty());
    Step(0.1f);
    EXPECT_EQ(Ips(*client), (std::vector<std::string>{ip}));
}

class NetworkClientConnection : public LiveNetTest {};

TEST_F(NetworkClientConnection, FirstEncryptedAttemptIsAdoptedAndASecondIsClosed) {
    Gateway& gateway = StartGateway();
    ASSERT_TRUE(client->addConnection(gateway.host(), gateway.port()));
    ASSERT_TRUE(client->addConnection(gateway.host(), gateway.port()));
    const auto first = client->attempts()[0], second = client->attempts()[1];
    ASSERT_TRUE(WaitUntil([&] { return first->getState() == State::Encrypted && second->getState() == State::Encrypted; }));
    testing::internal::CaptureStdout();
    Step(0.1f);
    const std::string printed = testing::internal::GetCapturedStdout();
    // Attempts are checked from the last: it becomes current, the other is closed.
    EXPECT_EQ(client->getThreadedCon(), second);
    EXPECT_TRUE(client->connected.load());
    EXPECT_TRUE(client->attempts().empty());
    EXPECT_TRUE(WaitUntil([&] { return first->getState() == State::Stopped; }));
    EXPECT_TRUE(WaitUntil([&] { return handler->count(MessageType::Encrypted) == 1; }));
    EXPECT_NE(printed.find("net encrypted " + std::string(gateway.host()) + " " + std::to_string(gateway.port())),
              std::string::npos);
    EXPECT_EQ(client->getConnectedServerIp(), gateway.host());
    // Game bytes go to the adopted connection only.
    Bytes ping = test_peers::BigEndian64(987654321);
    const Bytes zero = test_peers::BigEndian64(0);
    ping.insert(ping.end(), zero.begin(), zero.end());
    const Bytes frame = test_peers::MakeFrame(1, ping);
    EXPECT_TRUE(client->sendData(frame.data(), static_cast<int32_t>(frame.size())));
    EXPECT_TRUE(gateway.waitFor([&] { return PingsAt(gateway) == 1; }, 5000));
}

class NetworkClientKeepAlive : public LiveNetTest {
protected:
    // An adopted connection to a gateway that does not answer pings; packets can be sent.
    std::shared_ptr<ThreadedConnection> Adopt(Gateway& gateway) {
        EXPECT_TRUE(client->addConnection(gateway.host(), gateway.port()));
        auto con = client->attempts()[0];
        EXPECT_TRUE(WaitUntil([&] { return con->getState() == State::Encrypted; }));
        Step(0.0f);
        EXPECT_EQ(client->getThreadedCon(), con);
        WaitUntil([&] { return handler->count(MessageType::Encrypted) == 1; });
        handler->saveReceived = true;
        return con;
    }
    // Frames of one second each up to `until` seconds since adoption; false when the connection was
    // dropped before.
    bool RunUntil(int& now, int until) {
        for (; now < until; ++now) {
            Step(1.0f);
            if (client->getThreadedCon() == nullptr) return false;
        }
        return true;
    }
    Gateway::Options Silent() {
        Gateway::Options o;
        o.answerPings = false;
        return o;
    }
};

TEST_F(NetworkClientKeepAlive, SilentPeerIsPingedEvery25SecondsAndDroppedAt60) {
    Gateway& gateway = StartGateway(Silent());
    auto con = Adopt(gateway);
    int now = 0;
    ASSERT_TRUE(RunUntil(now, 24));
    ASSERT_TRUE(RunUntil(now, 25));
    EXPECT_TRUE(gateway.waitFor([&] { return PingsAt(gateway) == 1; }, 5000));
    ASSERT_TRUE(RunUntil(now, 59));
    EXPECT_TRUE(gateway.waitFor([&] { return PingsAt(gateway) == 2; }, 5000));
    testing::internal::CaptureStdout();
    Step(1.0f);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(client->getThreadedCon(), nullptr);
    EXPECT_FALSE(client->connected.load());
    EXPECT_TRUE(WaitUntil([&] { return handler->count(MessageType::Disconnected) == 1; }));
    EXPECT_NE(printed.find("net disconnected " + std::string(gateway.host())), std::string::npos);
    EXPECT_TRUE(WaitUntil([&] { return con->getState() == State::Stopped; }));
}

TEST_F(NetworkClientKeepAlive, AValidPacketRestartsTheSilence) {
    Gateway& gateway = StartGateway(Silent());
    auto con = Adopt(gateway);
    int now = 0;
    ASSERT_TRUE(RunUntil(now, 40));
    Bytes body = test_peers::BigEndian64(42);
    const Bytes zero = test_peers::BigEndian64(0);
    body.insert(body.end(), zero.begin(), zero.end());
    gateway.sendRecord(test_peers::MakeFrame(2, body));
    ASSERT_TRUE(WaitUntil([&] { return con->timeSinceLastAlive.load() < 1.0f; }));
    // 60 s after the pong (a ping falls due on the 100th second and is sent first), not before.
    EXPECT_TRUE(RunUntil(now, 100));
    Step(1.0f);
    ++now;
    Step(1.0f);
    EXPECT_EQ(client->getThreadedCon(), nullptr);
}

class NetworkClientNat64 : public LiveNetTest {};

TEST_F(NetworkClientNat64, DetectsEachPrefixLengthAndSynthesizesTheSameAddress) {
    // RFC 6052's examples of 192.0.2.33 behind 2001:db8::/32 ... /96, and the well-known prefix.
    struct Case {
        const char* address;
        size_t prefixBytes;
    };
    const std::vector<Case> cases = {
        {"2001:db8:c000:221::", 4},       {"2001:db8:1c0:2:21::", 5},        {"2001:db8:122:c000:2:2100::", 6},
        {"2001:db8:122:3c0:0:221::", 7},  {"2001:db8:122:344:c0:2:2100:0", 8}, {"2001:db8:122:344::c000:221", 12},
        {"64:ff9b::c000:221", 12},
    };
    const std::array<uint8_t, 4> v4{192, 0, 2, 33};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const auto v6 = platform::IpAddress::Parse(c.address);
        ASSERT_TRUE(v6.has_value());
        ASSERT_TRUE(client->checkIPv4EmbeddedInIPv6(v4, v6->bytes));
        EXPECT_EQ(client->networkPrefix().size(), c.prefixBytes);
        EXPECT_EQ(NetworkClient::createIPv6_EmbeddedIPv4(client->networkPrefix(), client->networkSuffix(), "192.0.2.33"),
                  c.address);
    }
    // Byte 8 set, or another address: nothing embedded.
    EXPECT_FALSE(client->checkIPv4EmbeddedInIPv6(v4, platform::IpAddress::Parse("2001:db8:c000:221:100::")->bytes));
    EXPECT_FALSE(client->checkIPv4EmbeddedInIPv6({192, 0, 2, 34}, platform::IpAddress::Parse("2001:db8:122:344::c000:221")->bytes));
    EXPECT_EQ(NetworkClient::createIPv6_EmbeddedIPv4(Bytes(NetworkClient::WellKnownIPv6Prefix.begin(),
                                                           NetworkClient::WellKnownIPv6Prefix.end()),
                                                     {}, "192.0.2.33"),
              "64:ff9b::c000:221");
    EXPECT_EQ(NetworkClient::createIPv6_EmbeddedIPv4({}, {}, "not an address"), "");
}

TEST_F(NetworkClientNat64, AnIPv4OnlyGatewayGetsTheSynthesizedAddress) {
    EXPECT_TRUE(client->checkIPv4Embedded({"gateway.example", "192.0.2.33"}, "64:ff9b::c000:221"));
    client->setNewServer("198.51.100.7", 9051, "", 9053);
    EXPECT_EQ(client->hostDNS6, "64:ff9b::c633:6407");
    // A reply that embeds nothing forgets the prefix.
    EXPECT_FALSE(client->checkIPv4Embedded({"192.0.2.33"}, "2001:db8::1"));
    client->setNewServer("198.51.100.7", 9051, "", 9053);
    EXPECT_EQ(client->hostDNS6, "");
}

class NetworkClientHolds : public LiveNetTest {};

TEST_F(NetworkClientHolds, OnlyAReloadsHoldEndsWhenTheGameStartsConnecting) {
    struct Case {
        const char* name;
        std::vector<NetworkClient::HoldReason> reasons;
        bool heldAfterStart;
    };
    const std::vector<Case> cases = {
        {"reload", {NetworkClient::HoldReload}, false},
        {"quit", {NetworkClient::HoldQuit}, true},
        {"data deletion", {NetworkClient::HoldDataDeletion}, true},
        {"reload, then quit", {NetworkClient::HoldReload, NetworkClient::HoldQuit}, true},
    };
    handler->gatewayList->gateways = {{"127.0.0.1", 9, "", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client->endHold(static_cast<NetworkClient::HoldReason>(0xFF));
        client->checkingNetworkStatus = false;
        client->closeAllConnectionAttempts(State::Stopped);
        Step(0.0f);
        for (NetworkClient::HoldReason r : c.reasons) client->hold(r);
        client->checkingNetworkStatus = true;
        // Held: the schedule counts on but starts nothing.
        client->timeSinceLastConnectTry = 1000.0f;
        Step(0.1f);
        EXPECT_TRUE(client->attempts().empty());
        handler->startConnecting();
        EXPECT_EQ(client->onHold(), c.heldAfterStart);
        Step(0.1f);
        EXPECT_EQ(client->attempts().empty(), c.heldAfterStart);
    }
}

}  // namespace
