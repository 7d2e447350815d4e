// The threaded TLS connection against the loopback gateway: which server certificates it accepts, the
// frame bounds and record layouts over TLS, the handshake time-out, and that nothing but the TLS
// client's own handshake records leaves before the connection is encrypted.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "net/LiveNetSupport.h"
#include "platform/net/Certificate.h"

namespace {

using namespace Network;
using net_test::LiveNetTest;
using net_test::Pki;
using test_peers::Bytes;
using test_peers::MakeFrame;
using test_peers::MakeFrameOfLength;
using Gateway = test_peers::TestGateway;
using platform::tls::Certificate;

// Builds a 22-byte Pong: the 6-byte header with id 2, the ticks, and a zero for the second number.
// The tests recognise a frame by its ticks when it arrives.
Bytes PongFrame(int64_t ticks) {
    Bytes body = test_peers::BigEndian64(ticks);
    const Bytes clock = test_peers::BigEndian64(0);
    body.insert(body.end(), clock.begin(), clock.end());
    return MakeFrame(2, body);
}

// Joins frames so that one sendRecord() call carries them all in a single TLS record.
Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

class ThreadedConnectionCertificates : public LiveNetTest {};

// Each row sets up a gateway and the client's trust settings, then expects a connection or a
// refusal. Platform trust or the built-in pair is enough for the chain, but neither makes up for a
// wrong name, an expired leaf or a TLS version other than 1.2.
TEST_F(ThreadedConnectionCertificates, AcceptsOnlyChainsThePlatformOrTheBuiltInPairVouchesFor) {
    // Which root and intermediate the client carries itself: none, those that issued the test
    // leaf, or an unrelated pair.
    enum class Pair { None, Test, Other };
    struct Case {
        const char* name;
        Gateway::Leaf leaf;
        bool sendChain;
        Gateway::Protocol protocol;
        bool platformTrustsTestRoot;
        Pair builtIn;
        bool checkExpired;
        bool alwaysBuiltIn;
        bool connects;
    };
    using L = Gateway::Leaf;
    using P = Gateway::Protocol;
    // Neighbouring rows mostly differ in one setting, which isolates its effect. With
    // alwaysBuiltIn set, for example, the wrong pair is refused even though the platform trusts
    // the chain, and the matching pair connects.
    const std::vector<Case> cases = {
        {"platform-trusted chain", L::Good, true, P::Tls12, true, Pair::None, true, false, true},
        {"system store, the test pair built in", L::Good, true, P::Tls12, false, Pair::Test, true, false, true},
        {"system store, another pair built in", L::Good, true, P::Tls12, false, Pair::Other, true, false, false},
        {"system store, nothing built in", L::Good, true, P::Tls12, false, Pair::None, true, false, false},
        {"wrong name", L::WrongName, true, P::Tls12, true, Pair::Test, true, false, false},
        {"second root", L::SecondRoot, true, P::Tls12, true, Pair::Test, true, false, false},
        {"expired", L::Expired, true, P::Tls12, true, Pair::Test, true, false, false},
        {"expired, expiry not checked", L::Expired, true, P::Tls12, true, Pair::Test, false, false, true},
        {"always built-in check, wrong pair", L::Good, true, P::Tls12, true, Pair::Other, true, true, false},
        {"always built-in check, test pair", L::Good, true, P::Tls12, true, Pair::Test, true, true, true},
        {"only the leaf sent, platform trusts", L::Good, false, P::Tls12, true, Pair::None, true, false, true},
        {"only the leaf sent, test pair built in", L::Good, false, P::Tls12, false, Pair::Test, true, false, true},
        {"peer offers only TLS 1.1", L::Good, true, P::Tls11Only, true, Pair::Test, true, false, false},
        {"peer offers only TLS 1.3", L::Good, true, P::Tls13Only, true, Pair::Test, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Gateway::Options options;
        options.leaf = c.leaf;
        options.sendChain = c.sendChain;
        options.protocol = c.protocol;
        Gateway& gateway = StartGateway(options);
        // An empty path leaves the client with the system store. That does not know the test root,
        // as the refused row with nothing built in shows.
        client->platformTrustFile = c.platformTrustsTestRoot ? trustFile : std::string();
        client->builtInRootPem = c.builtIn == Pair::Test ? Pki().root.certPem
                                 : c.builtIn == Pair::Other ? Pki().secondRoot.certPem
                                                           : std::string();
        // The other pair has the second root's leaf in the intermediate's place. Both settings
        // then hold real certificates, yet neither vouches for the test chain.
        client->builtInIntermediatePem = c.builtIn == Pair::Test ? Pki().intermediate.certPem
                                         : c.builtIn == Pair::Other ? Pki().secondRootLeaf.certPem
                                                                   : std::string();
        client->certCheck_Expired = c.checkExpired;
        client->certCheck_AlwaysUseHardcodedBackupCertificates = c.alwaysBuiltIn;
        // All settings are written before Open(), because the attempt has to run under this row's
        // values and not under those left on the shared client by the row before.
        auto con = Open(gateway);
        EXPECT_EQ(Settle(con) == ThreadedConnection::State::Encrypted, c.connects);
        // A refusal ends the attempt: no encrypted connection is left on either side.
        if (!c.connects) {
            EXPECT_EQ(con->getState(), ThreadedConnection::State::Stopped);
            EXPECT_EQ(gateway.handshakes(), 0);
        }
    }
}

// Calls the chain check directly, without a connection, so the length of the chain it builds can
// be checked as well as its verdict.
TEST_F(ThreadedConnectionCertificates, BuiltInChainCheckComparesEveryElementsKey) {
    const Certificate root = Certificate::FromPem(Pki().root.certPem);
    const Certificate intermediate = Certificate::FromPem(Pki().intermediate.certPem);
    const Certificate leaf = Certificate::FromPem(Pki().leaf.certPem);
    const Certificate expired = Certificate::FromPem(Pki().expiredLeaf.certPem);
    const Certificate secondRoot = Certificate::FromPem(Pki().secondRoot.certPem);
    const Certificate secondLeaf = Certificate::FromPem(Pki().secondRootLeaf.certPem);
    struct Case {
        const char* name;
        std::vector<Certificate> trusted;
        Certificate server;
        std::vector<Certificate> sent;
        uint32_t flags;
        bool ok;
        size_t chainLength;
    };
    // A chain ends at the first trusted certificate. With both intermediate and root trusted, the
    // leaf gives a chain of 2, leaf and intermediate, and not 3, whether or not the peer sent the
    // intermediate.
    const std::vector<Case> cases = {
        {"leaf to the built-in pair", {intermediate, root}, leaf, {leaf}, platform::tls::VerifyNone, true, 2},
        {"leaf with its intermediate sent", {intermediate, root}, leaf, {leaf, intermediate}, platform::tls::VerifyNone, true, 2},
        {"nothing trusted", {}, leaf, {leaf}, platform::tls::VerifyNone, false, 0},
        {"another root", {secondRoot}, leaf, {leaf, intermediate}, platform::tls::VerifyNone, false, 0},
        {"the other root's own leaf under the test pair", {intermediate, root}, secondLeaf, {secondLeaf}, platform::tls::VerifyNone, false, 0},
        {"expired", {intermediate, root}, expired, {expired}, platform::tls::VerifyNone, false, 0},
        {"expired, time ignored", {intermediate, root}, expired, {expired}, platform::tls::VerifyIgnoreTime, true, 2},
        // A chain of one element (the trusted root itself) must carry a trusted key too.
        {"the root alone", {intermediate, root}, root, {}, platform::tls::VerifyNone, true, 1},
        {"the root alone, only the intermediate trusted", {intermediate}, root, {}, platform::tls::VerifyNone, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Certificate> built;
        EXPECT_EQ(NetworkClient::ValidateCertificateChain(c.trusted, c.server, c.sent, &built, c.flags, true), c.ok);
        // The length is only compared for accepted chains, so the 0 in the refused rows is not an
        // expectation.
        if (c.ok) {
            EXPECT_EQ(built.size(), c.chainLength);
        }
    }
}

TEST_F(ThreadedConnectionCertificates, ServerNameOrAddressLiteralIsCheckedAgainstTheCertificate) {
    // `name` is the configured host and `override` replaces it when it is not empty. The last two
    // rows show that the override decides in both directions: it can spoil a matching host and
    // rescue a wrong one.
    struct Case {
        const char* name;
        const char* override;
        bool ipv6;
        bool connects;
    };
    // The leaf names localhost, 127.0.0.1 and ::1. An address literal is no server name: it is matched
    // with the certificate's IP entries.
    const std::vector<Case> cases = {
        {"localhost", "", false, true},
        {"127.0.0.1", "", false, true},
        {"::1", "", true, true},
        {"127.0.0.2", "", false, false},
        {"localhost.example", "", false, false},
        {"localhost", "wrong.example", false, false},
        {"wrong.example", "localhost", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.override);
        Gateway::Options options;
        options.ipv6 = c.ipv6;
        Gateway& gateway = StartGateway(options);
        client->setHostDNSUnresolved(c.name);
        // Set for each row, even when empty, because the client is shared and would otherwise keep
        // the previous row's override.
        client->setHostDNSUnresolvedOverride(c.override);
        auto con = Open(gateway);
        EXPECT_EQ(Settle(con) == ThreadedConnection::State::Encrypted, c.connects);
    }
}

class ThreadedConnectionFrames : public LiveNetTest {};

TEST_F(ThreadedConnectionFrames, AFaultWhileCuttingEndsTheConnection) {
    // The handler throws when it meets the Pong with ticks 8, the middle one of the three sent
    // below.
    handler->throwOnPongTicks = 8;
    Gateway& gateway = StartGateway();
    auto con = Open(gateway);
    ASSERT_EQ(Settle(con), ThreadedConnection::State::Encrypted);
    // One record carries all three frames, so the third is already with the client when the second
    // one fails.
    gateway.sendRecord(Concat({PongFrame(7), PongFrame(8), PongFrame(9)}));
    // What the cutter held is unknown after the fault: nothing after it is handed over.
    EXPECT_TRUE(WaitUntil([&] { return con->getState() == ThreadedConnection::State::Stopped; }));
    std::vector<int64_t> ticks;
    for (const auto& g : handler->packets()) ticks.push_back(g.ticks);
    // 8 is in the list because the handler notes a packet before it throws. 9 must be missing.
    EXPECT_EQ(ticks, (std::vector<int64_t>{7, 8}));
    // Waited for separately, since a stopped state does not say that the log line has been written
    // yet. The count must be exactly one for this connection.
    EXPECT_TRUE(WaitUntil([&] { return log.count("exception hook fault conId " + std::to_string(con->id)) == 1; }));
}

// The shortest valid frame is the bare 6-byte header. The capacities in the table are 307,200
// doubled until the frame fits: 400,000 needs 614,400 and 9,830,400 is 32 times the start. The
// next doubling, 19,660,800, would pass 10,485,760.
TEST_F(ThreadedConnectionFrames, FrameLengthBoundsOverTls) {
    struct Case {
        int32_t length;
        bool closes;
        int32_t capacityAfter;
    };
    // 9,830,400 is the largest frame a packet buffer below 10,485,760 bytes holds.
    const std::vector<Case> cases = {
        {5, true, 307200}, {6, false, 307200}, {400000, false, 614400}, {9830400, false, 9830400}, {9830401, true, 307200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        Gateway& gateway = StartGateway();
        auto con = Open(gateway);
        ASSERT_EQ(Settle(con), ThreadedConnection::State::Encrypted);
        {
            std::lock_guard<std::mutex> lock(handler->mutex);
            // The handler serves all rows, so packets from the previous connection are dropped
            // first, under the lock that guards the list.
            handler->got.clear();
        }
        // A frame too long to hold closes the connection at its header: the rest is not sent.
        // A frame too long to hold closes the connection at its header: only the header and a few bytes
        // are sent. The others are whole Large frames (the 6-byte one a bare header).
        Bytes sent = c.length > 6 && !c.closes ? test_peers::MakeLargeChunk(0, Bytes(static_cast<size_t>(c.length - 14), 0x5A))
                                               : MakeFrameOfLength(c.length, 25);
        // Keeps the header, which still announces 9,830,401 bytes, and 10 bytes of the body. The
        // connection has to close on the announced length, not on data received.
        if (c.closes && c.length > 6) sent.resize(16);
        gateway.sendRecord(sent);
        // Sent in every row as a probe: it arrives if the connection survived the first frame, and
        // must not arrive if it closed.
        gateway.sendRecord(PongFrame(77));
        if (c.closes) {
            EXPECT_TRUE(WaitUntil([&] { return con->getState() == ThreadedConnection::State::Stopped; }));
            EXPECT_TRUE(handler->packets().empty());
            continue;
        }
        // For the bare header only the Pong is awaited; the longer frames are handed over as
        // packets of their own and come first.
        ASSERT_TRUE(WaitUntil([&] { return handler->packets().size() >= (c.length == 6 ? 1u : 2u); }));
        const std::vector<net_test::LiveHandler::Got> got = handler->packets();
        if (c.length > 6) {
            EXPECT_EQ(got[0].id, 25);
            // The chunk's data was sized as length - 14, for 6 header bytes and two 4-byte
            // numbers. For 400,000 that is 399,986 bytes of data, which brings the frame to
            // exactly the row's length.
            EXPECT_EQ(got[0].length, c.length);
        }
        // The pong behind it arrives on the same connection, which stays encrypted.
        EXPECT_EQ(got.back().ticks, 77);
        EXPECT_EQ(con->getState(), ThreadedConnection::State::Encrypted);
        {
            std::lock_guard<std::mutex> lock(handler->mutex);
            // Checked after the small Pong has passed through, so 614,400 here also shows that the
            // buffer keeps its grown size.
            EXPECT_EQ(con->bufferCapacity, c.capacityAfter);
        }
    }
}

TEST_F(ThreadedConnectionFrames, ThreeFramesInOneRecordAndAFrameSplitAcrossRecords) {
    Gateway& gateway = StartGateway();
    auto con = Open(gateway);
    ASSERT_EQ(Settle(con), ThreadedConnection::State::Encrypted);
    gateway.sendRecord(Concat({PongFrame(3), PongFrame(4), PongFrame(5)}));
    ASSERT_TRUE(WaitUntil([&] { return handler->packets().size() == 3; }));
    const Bytes split = PongFrame(6);
    // Nine bytes are the header and 3 of the 16 body bytes. The length is therefore known, and the
    // connection can tell that 13 bytes are missing.
    gateway.sendRecord(Bytes(split.begin(), split.begin() + 9));
    // The first part alone: the connection says what is missing and waits.
    ASSERT_TRUE(WaitUntil([&] { return handler->count(NetworkPacketHandler::MessageType::WaitingForMoreData) == 1; }));
    // Sent only after the waiting message was seen, so the two parts cannot be taken in together.
    gateway.sendRecord(Bytes(split.begin() + 9, split.end()));
    ASSERT_TRUE(WaitUntil([&] { return handler->packets().size() == 4; }));
    std::vector<int64_t> ticks;
    for (const auto& g : handler->packets()) ticks.push_back(g.ticks);
    EXPECT_EQ(ticks, (std::vector<int64_t>{3, 4, 5, 6}));
    for (const auto& m : handler->seen())
        if (m.myType == NetworkPacketHandler::MessageType::WaitingForMoreData) {
            EXPECT_EQ(m.data, 22 - 9);
        }
    EXPECT_EQ(con->getState(), ThreadedConnection::State::Encrypted);
}

class ThreadedConnectionHandshake : public LiveNetTest {};

// The gateway accepts the connection but does not answer the hello, so only the client's time-out
// can end the attempt.
TEST_F(ThreadedConnectionHandshake, SilentHelloEndsAfterTheTimeoutAndOnlyHandshakeRecordsLeave) {
    Gateway::Options options;
    options.silentHello = true;
    Gateway& gateway = StartGateway(options);
    auto con = Open(gateway);
    ASSERT_TRUE(WaitUntil([&] { return con->getState() == ThreadedConnection::State::Handshake; }));
    // The clock starts when the test notices the handshake state, slightly after the client's own
    // timer. With no failures so far the time-out is 5 seconds; the bounds of 4.5 and 7.0 leave
    // room for that delay and for scheduling.
    const auto started = std::chrono::steady_clock::now();
    // Game bytes offered during the handshake are refused: none may leave in clear.
    const Bytes game = MakeFrame(1, Bytes(16, 0xAB));
    EXPECT_FALSE(con->sendData(game.data(), 0, static_cast<int32_t>(game.size())));
    EXPECT_EQ(Settle(con), ThreadedConnection::State::Stopped);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_GE(seconds, 4.5);
    EXPECT_LT(seconds, 7.0);
    EXPECT_EQ(ThreadedConnection::handshakeFailures.load(), 1);
    // The failure just counted lengthens the next time-out: 5000 + 1 * 1000 milliseconds.
    EXPECT_EQ(ThreadedConnection::handshakeTimeoutMillis(), 6000);
    // What reached the peer is whole TLS handshake records (content type 22), nothing else.
    const Bytes raw = gateway.rawReceived();
    ASSERT_GE(raw.size(), 5u);
    size_t at = 0;
    while (at + 5 <= raw.size()) {
        EXPECT_EQ(raw[at], 22) << "record at " << at;
        // A TLS record has a 5-byte header whose last two bytes are the big-endian body length.
        // With 02 00 the body is 512 bytes and the next record starts 517 further on.
        at += 5 + ((size_t{raw[at + 3]} << 8) | raw[at + 4]);
    }
    // Ending exactly at the size proves that the records cover all bytes received; a truncated
    // record would step past the end, and stray bytes would remain before it.
    EXPECT_EQ(at, raw.size());
    // The walk above looks only at record headers, so this searches the bodies for the game frame
    // as well.
    EXPECT_EQ(std::search(raw.begin(), raw.end(), game.begin(), game.end()), raw.end());
}

// The time-out is 5000 milliseconds plus 1000 for each failure in a row, checked up to 5 failures.
// The counter is static and shared by all connections, so the test can set it directly.
TEST_F(ThreadedConnectionHandshake, EachFailureLengthensTheTimeoutUntilOneSucceeds) {
    const std::vector<std::pair<int32_t, int32_t>> cases = {{0, 5000}, {1, 6000}, {3, 8000}, {5, 10000}};
    for (const auto& [failures, millis] : cases) {
        ThreadedConnection::handshakeFailures = failures;
        EXPECT_EQ(ThreadedConnection::handshakeTimeoutMillis(), millis) << failures;
    }
    // Starting from 3 makes the reset visible: one successful handshake brings the counter to 0
    // and does not just lower it by one.
    ThreadedConnection::handshakeFailures = 3;
    Gateway& gateway = StartGateway();
    auto con = Open(gateway);
    ASSERT_EQ(Settle(con), ThreadedConnection::State::Encrypted);
    EXPECT_EQ(ThreadedConnection::handshakeFailures.load(), 0);
}

// The counterpart of the refused send during the handshake: once the state is Encrypted,
// sendData() accepts the same kind of frame.
TEST_F(ThreadedConnectionHandshake, EncryptedConnectionSendsGameBytesThroughTls) {
    Gateway& gateway = StartGateway();
    auto con = Open(gateway);
    ASSERT_EQ(Settle(con), ThreadedConnection::State::Encrypted);
    // The value needs more than 32 bits, so a ticks field cut to 32 bits anywhere on the way there
    // and back would not match.
    Bytes ping = test_peers::BigEndian64(123456789012);
    const Bytes zero = test_peers::BigEndian64(0);
    ping.insert(ping.end(), zero.begin(), zero.end());
    const Bytes frame = MakeFrame(1, ping);
    EXPECT_TRUE(con->sendData(frame.data(), 0, static_cast<int32_t>(frame.size())));
    // The gateway decrypts the ping and answers it.
    ASSERT_TRUE(WaitUntil([&] { return !handler->packets().empty(); }));
    EXPECT_EQ(handler->packets()[0].ticks, 123456789012);
    // Exactly one frame may reach the gateway, so a ping sent twice or cut into two would fail
    // here.
    ASSERT_EQ(gateway.frames().size(), 1u);
    EXPECT_EQ(gateway.frames()[0].id, 1);
}

}  // namespace
