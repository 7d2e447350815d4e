// The packet catalogue: every class writes its fields into a frame that reads back to the same fields,
// the layouts' bytes, the invalid-field rules, and the writers' refusal of fields too long for their
// length fields.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/protocol/GhostDataPackMetaData.h"
#include "net/NetTestSupport.h"

namespace {

using namespace Network;
using net_test::Bytes;
using net_test::Frame;
using net_test::NetTest;

// One row of the round-trip table. `name` must be the exact text packetIdToName gives for `id`,
// since the test compares the two, and `make` builds a new, filled packet on each call.
struct Case {
    const char* name;
    PacketID id;
    std::function<std::unique_ptr<Packet>()> make;
};

// P cannot be deduced from a lambda, so callers name it. That also fixes `fill` as a function over
// P&, which gives the generic `auto& p` lambdas their type. The id is passed separately, so the
// caller has to pair class and id correctly.
template <class P>
std::unique_ptr<Packet> Make(PacketID id, std::function<void(P&)> fill) {
    auto p = std::make_unique<P>(ToInt(id));
    fill(*p);
    return p;
}

// The text takes a different length in each encoding: 12 bytes in UTF-8, but 8 units or 16 bytes
// in UTF-16, where the emoji needs a surrogate pair. A length counted in the wrong unit therefore
// shows.
const std::string kText = "Grüße 😀";

// A new packet class needs a row here, the new total in EveryClassReadsBackWhatItWrote and, if the
// builder does not read it, an entry in SentOnly.
std::vector<Case> Cases() {
    return {
        {"Ping", PacketID::Ping, [] { return Make<PacketPing>(PacketID::Ping, [](auto& p) { p.ticks = 638000000000000000; p.ticksServer = -3; }); }},
        {"Pong", PacketID::Pong, [] { return Make<PacketPong>(PacketID::Pong, [](auto& p) { p.ticks = 1; p.ticksServer = 99; }); }},
        {"Version", PacketID::Version, [] { return Make<PacketVersion>(PacketID::Version, [](auto& p) { p.version = 25; p.ticksServer = 7; p.sessionToken = -1; }); }},
        {"LoginClient", PacketID::LoginClient, [] { return Make<PacketLoginClient>(PacketID::LoginClient, [](auto& p) {
             p.action = 11; p.puzzleId = 1; p.userId = 12345; p.googleId = 2; p.facebookId = 3; p.pass = kText; }); }},
        {"InfoValue", PacketID::InfoValue, [] { return Make<PacketInfoValue>(PacketID::InfoValue, [](auto& p) { p.infoType = 8; p.values = 0x4946; }); }},
        {"SomeLogin", PacketID::SomeLogin, [] { return Make<PacketSomeLogin>(PacketID::SomeLogin, [](auto& p) {
             p.someNetwork = Brisko::Base::SoMeNetworks::GooglePlay; p.statusCode = 1; p.token = {1, 2, 3}; p.newPass = "pw"; p.newAccRowid = 77; }); }},
        {"SaveData", PacketID::SaveData, [] { return Make<PacketSaveData>(PacketID::SaveData, [](auto& p) {
             // The four number lists hold 1, 2, 0 and 1 elements, so a count taken from the wrong
             // list, or an empty list handled wrongly, shifts the fields behind it.
             p.ints = {1}; p.longs = {2, 2}; p.floats = {}; p.doubles = {4};
             p.missions = {{5, 1, 0}, {6, 0, 1}};
             p.items = {{1.5, 100, 1, 7, 0, 1, 3, 60}}; }); }},
        {"SaveChange", PacketID::SaveChange, [] { return Make<PacketSaveChange>(PacketID::SaveChange, [](auto& p) {
             p.changes[0] = {5, 1, 2}; p.changes[4] = {-1, 300, 3}; }); }},
        {"BossPassed", PacketID::BossPassed, [] { return Make<PacketBossPassed>(PacketID::BossPassed, [](auto& p) {
             p.stageNumber = 4; p.passed = 1; p.blockWeight = 0.5f; p.damage4Weight = 2.0f; p.comboValue = 3.25; p.damage4Value = -1; }); }},
        {"GetBossDifficulty", PacketID::GetBossDifficulty, [] { return Make<PacketGetBossDifficulty>(PacketID::GetBossDifficulty, [](auto& p) {
             p.stageNumber = 2; p.blockValue = 1; p.damage4Value = 9; }); }},
        {"GetBossDifficultyReply", PacketID::GetBossDifficultyReply, [] { return Make<PacketGetBossDifficultyReply>(PacketID::GetBossDifficultyReply, [](auto& p) {
             p.stageNumber = 2; p.handleStatus = Brisko::Base::PacketHandledStatus::Ok; p.lowCountPassed = 1; p.lowCountTotal = 2;
             p.lowAvgPower = 0.5; p.highCountPassed = 3; p.highCountTotal = 4; p.highAvgPower = 1.5; p.currentPower = 2.5; }); }},
        {"SaveDataItems", PacketID::SaveDataItems, [] { return Make<PacketSaveDataItems>(PacketID::SaveDataItems, [](auto& p) {
             p.items = {{2.0, 5, 1, 2, 1, 0, 4, 8}, {}}; }); }},
        {"ClientConfigs", PacketID::ClientConfigs, [] { return Make<PacketClientConfigs>(PacketID::ClientConfigs, [](auto& p) {
             p.configs = {{3, 4, 7, 0, {9, 9, 9}}, {1, 2, 1, 0, {}}}; }); }},
        {"Large", PacketID::Large, [] { return Make<PacketLarge>(PacketID::Large, [](auto& p) { p.dataRemaining = 100; p._data = {1, 2, 3, 4}; }); }},
        {"ClaimPromoCode", PacketID::ClaimPromoCode, [] { return Make<PacketClaimPromoCode>(PacketID::ClaimPromoCode, [](auto& p) {
             p.result = 1; p.waitSeconds = 2; p.code = "CODE"; p.rewards = kText; }); }},
        {"SaveDataDrofa", PacketID::SaveDataDrofa, [] { return Make<PacketSaveDataDrofa>(PacketID::SaveDataDrofa, [](auto& p) {
             p.version = 3; p.ints = {1}; p.longs = {2}; p.characters = {3}; p.vehicles = {4}; p.mysteryBoxes = {5}; p.extra = {6, 7}; }); }},
        {"GetHighscores", PacketID::GetHighscores, [] { return Make<PacketGetHighscores>(PacketID::GetHighscores, [](auto& p) {
             p.offset = 1; p.count = 2; p.extraUserId = 3; p.extraRank = 4; p.extraScore = 5; p.extraName = "me";
             p.highscores = {{10, 100, 1, 0, 2}, {11, 90, 2, 2, 3}}; p.nicks = {'a', 'b', 'c', 'd', 'e'}; p.status = 1; p.friendsOnly = 1; }); }},
        {"ResolveSomeId", PacketID::ResolveSomeId, [] { return Make<PacketResolveSomeId>(PacketID::ResolveSomeId, [](auto& p) {
             p.someNetwork = Brisko::Base::SoMeNetworks::Facebook; p.status = Brisko::Base::PacketHandledStatus::Ok;
             p.accounts = {{12, 0, 2}}; p.someIds = {'x', 'y'}; }); }},
        {"GDPRRequest", PacketID::GDPRRequest, [] { return Make<PacketGDPR>(PacketID::GDPRRequest, [](auto& p) {
             p.requestType = Brisko::Base::GDPRRequestTypes::ViewData; p.responseStatus = Brisko::Base::GDPRRequestStatus::ViewDataOk;
             p.userId = 13; p.text = "mail@example.org"; p.dataFields = {{1, 0, {1, 2}}, {2, 0, {}}}; }); }},
        {"SaveDataPelo", PacketID::SaveDataPelo, [] { return Make<PacketSaveDataPelo>(PacketID::SaveDataPelo, [](auto& p) {
             p.version = 9; p.timestamp = 1700000000; p.generationCount = 42; p.saveData = {1, 2, 3}; p.hash = Bytes(64, 0xAB); }); }},
        {"SharedData", PacketID::SharedData, [] { return Make<PacketSharedData>(PacketID::SharedData, [](auto& p) {
             p.action = 4; p.handleStatus = Brisko::Base::PacketHandledStatus::Queued; p.type = 1; p.uniqueId = 5; p.timestamp = 6;
             // The metadata travels as a byte run inside the packet: ToBytes() serialises it
             // first, and a reader has to parse it in a second step, as
             // FieldsAfterReadingAreTheWrittenOnes does.
             p.elemCount = 1; p.metaData = GhostDataPackMetaData(2, 3, 1).ToBytes(); p.url = {}; p._data = {7, 8, 9}; }); }},
    };
}

// A frame read through the builder (as the receive thread does), or nothing.
std::unique_ptr<Packet> Read(NetworkPacketHandler& handler, const Bytes& frame) {
    // The id is the big-endian 16-bit number behind the four length bytes, so 00 02 gives 2. The
    // caller must pass at least the 6 header bytes.
    const int16_t id = static_cast<int16_t>((frame[4] << 8) | frame[5]);
    return handler.buildPacket(frame.data(), static_cast<int32_t>(frame.size()), static_cast<int32_t>(frame.size()), id, 0);
}

// True for the packets whose received frames the builder answers with null. The switch in
// EveryClassReadsBackWhatItWrote must know the same ids: its default branch builds
// PacketSaveDataItems, so an id added only here would be read with that layout.
bool SentOnly(PacketID id) {
    return id == PacketID::SaveChange || id == PacketID::BossPassed || id == PacketID::GetBossDifficulty ||
           id == PacketID::SaveDataItems;
}

class PacketCatalogue : public NetTest {};

// Each packet is written, read and written again, and the two frames are compared. Comparing bytes
// avoids a field comparison for each class; selected field values and exact offsets are checked by
// the next two tests.
TEST_F(PacketCatalogue, EveryClassReadsBackWhatItWrote) {
    const std::vector<Case> cases = Cases();
    // A row lost from the table would otherwise go unnoticed, because the loop below passes for
    // any number of rows.
    ASSERT_EQ(cases.size(), 21u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(packetIdToName(c.id), c.name);
        std::unique_ptr<Packet> original = c.make();
        const Bytes frame = Frame(*original);
        // This one has to stop the test, because the checks below index the length bytes and
        // Read() indexes the two id bytes.
        ASSERT_GE(frame.size(), 6u);
        EXPECT_EQ(original->m_len, static_cast<int32_t>(frame.size()));
        // The length prefix is big-endian and counts the whole frame, itself included: a Ping of
        // 22 bytes starts with 00 00 00 16.
        EXPECT_EQ((frame[0] << 24) | (frame[1] << 16) | (frame[2] << 8) | frame[3], static_cast<int>(frame.size()));
        if (SentOnly(c.id)) {
            // Only the client sends these: a received one is not read.
            EXPECT_EQ(Read(*handler, frame), nullptr);
            // Its reading constructor still reads the layout.
            ByteData r;
            // The reader gets the whole frame, header included, which is why m_len can be compared
            // with the full frame size below.
            r.SetReadData(frame);
            std::unique_ptr<Packet> again;
            switch (c.id) {
                case PacketID::SaveChange: again = std::make_unique<PacketSaveChange>(ToInt(c.id), r.len, r); break;
                case PacketID::BossPassed: again = std::make_unique<PacketBossPassed>(ToInt(c.id), r.len, r); break;
                case PacketID::GetBossDifficulty: again = std::make_unique<PacketGetBossDifficulty>(ToInt(c.id), r.len, r); break;
                default: again = std::make_unique<PacketSaveDataItems>(ToInt(c.id), r.len, r); break;
            }
            EXPECT_TRUE(again->m_valid);
            EXPECT_EQ(again->m_len, static_cast<int32_t>(frame.size()));
            EXPECT_EQ(Frame(*again), frame);
            continue;
        }
        std::unique_ptr<Packet> read = Read(*handler, frame);
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(read->m_valid);
        EXPECT_EQ(read->m_id, ToInt(c.id));
        // On a packet that was read, m_len counts the bytes consumed, so equality means the fields
        // used up the frame exactly. ShortHeartbeatFramesReadFieldByField shows the other case, 14
        // consumed out of 18.
        EXPECT_EQ(read->m_len, static_cast<int32_t>(frame.size()));
        // The fields read write the same frame again.
        EXPECT_EQ(Frame(*read), frame);
    }
}

TEST_F(PacketCatalogue, FieldsAfterReadingAreTheWrittenOnes) {
    PacketLoginClient login(ToInt(PacketID::LoginClient));
    login.action = 11;
    login.userId = 12345;
    login.pass = kText;
    std::unique_ptr<Packet> read = Read(*handler, Frame(login));
    // The cast relies on the builder choosing the class from the id in the frame.
    auto& back = static_cast<PacketLoginClient&>(*read);
    EXPECT_EQ(back.action, 11);
    EXPECT_EQ(back.userId, 12345);
    EXPECT_EQ(back.pass, kText);
    // passLen counts UTF-16 bytes, not characters or UTF-8 bytes: 16 for this text.
    EXPECT_EQ(back.passLen, ByteData::Utf16ByteCount(kText));

    PacketSharedData shared(ToInt(PacketID::SharedData));
    // 513 is 0x0201, two different bytes, so a swapped byte order would come back as 258.
    shared.metaData = GhostDataPackMetaData(2, 3, 513).ToBytes();
    shared._data = {7, 8};
    std::unique_ptr<Packet> sharedRead = Read(*handler, Frame(shared));
    auto& s = static_cast<PacketSharedData&>(*sharedRead);
    EXPECT_EQ(s.m_bd, nullptr);  // the reader is not kept
    EXPECT_EQ(s._data, (Bytes{7, 8}));
    ByteData meta;
    meta.SetReadData(s.metaData);
    GhostDataPackMetaData m;
    ASSERT_TRUE(m.Read(meta));
    EXPECT_EQ(m.qualifierArenaId, (QualifierIdArenaId{2, 3}));
    EXPECT_EQ(m.dataGhostCount, 513);
}

TEST_F(PacketCatalogue, LayoutBytes) {
    PacketPing ping(ToInt(PacketID::Ping));
    ping.ticks = 0x0102030405060708;
    // 0x16 is 22: 6 header bytes and two 8-byte numbers. Then follow id 1, the ticks with the
    // highest byte first, and the unset ticksServer as eight zeros.
    EXPECT_EQ(Frame(ping), (Bytes{0, 0, 0, 0x16, 0, 1, 1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0, 0, 0, 0, 0}));

    PacketLoginClient login(ToInt(PacketID::LoginClient));
    login.action = 1;
    const Bytes frame = Frame(login);
    // 6 header bytes, 33 bytes of fixed fields from offset 6 to 38, and the two length bytes of
    // the empty pass at 39 and 40. An empty text still writes its length.
    EXPECT_EQ(frame.size(), 41u);
    EXPECT_EQ(frame[6], 1);
    EXPECT_EQ(frame[39], 0);
    EXPECT_EQ(frame[40], 0);

    // Two packets in one buffer: the second frame follows the first.
    ByteData w;
    // The array starts with room for 8 bytes, less than one 22-byte frame, so it has to grow while
    // the packets are being written.
    w.m_data = std::make_shared<ByteArray>(8);
    PacketPong a(ToInt(PacketID::Pong)), b(ToInt(PacketID::Pong));
    a.write(w);
    b.write(w);
    EXPECT_EQ(w.m_data->count, 44);
    // The second frame starts at 22, so its lowest length byte is at 22 + 3 = 25. It holds 22 and
    // not 44: a packet measures its length from its own start, not from the start of the buffer.
    EXPECT_EQ(w.m_data->data()[25], 0x16);
}

// A frame with one field patched: the byte at `at` becomes `value`.
Bytes Patched(Bytes frame, size_t at, uint8_t value) {
    // The frame was taken by value, so the caller's copy stays as it was and calls can be nested
    // to patch two bytes. `at` must lie inside the frame.
    frame[at] = value;
    return frame;
}

// A malformed frame still yields a packet, with m_valid false. That differs from the null the
// builder returns for a sent-only id, so callers have to look at both.
TEST_F(PacketCatalogue, NegativeLengthsAndShortOrLongFramesAreInvalid) {
    PacketClientConfigs configs(ToInt(PacketID::ClientConfigs));
    configs.configs = {{1, 1, 1, 0, {5}}};
    PacketSaveDataPelo save(ToInt(PacketID::SaveDataPelo));
    save.saveData = {1, 2};
    save.hash = {3};
    PacketGDPR gdpr(ToInt(PacketID::GDPRRequest));
    gdpr.dataFields = {{1, 0, {}}};
    PacketVersion version(ToInt(PacketID::Version));
    PacketLoginClient login(ToInt(PacketID::LoginClient));
    PacketLarge large(ToInt(PacketID::Large));
    large._data = {1};
    PacketSharedData shared(ToInt(PacketID::SharedData));

    const Bytes saveFrame = Frame(save);
    const size_t hashLenAt = 6 + 16 + 2;  // four int32, the blob
    const Bytes gdprFrame = Frame(gdpr);
    // The count begins at 24 and takes two bytes. One field entry with empty data adds 8 more,
    // which makes the frame 34 bytes long.
    const size_t gdprCountAt = 6 + 16 + 2;  // two int32, an int64, the empty text's length
    Bytes versionLong = Frame(version);
    // The length prefix is corrected along with the size, so the frame agrees with itself and only
    // the field layout is one byte off. Patching byte 3 alone is enough while the frame stays
    // below 256 bytes.
    versionLong.push_back(0);
    versionLong[3] = static_cast<uint8_t>(versionLong.size());
    Bytes versionShort = Frame(version);
    versionShort.pop_back();
    versionShort[3] = static_cast<uint8_t>(versionShort.size());

    struct Bad {
        const char* what;
        Bytes frame;
    };
    // Offsets are written as the 6 header bytes plus the bytes in front of the field. Numbers are
    // big-endian, so setting the top bit of the first byte makes a length negative: the login pass
    // length 00 00 becomes 80 00, which is -32768.
    const std::vector<Bad> cases = {
        {"config count 0x80", Patched(Frame(configs), 6, 0x80)},
        {"config data length negative", Patched(Frame(configs), 6 + 1 + 6, 0xFF)},
        {"save hash length negative", Patched(Patched(saveFrame, hashLenAt, 0xFF), hashLenAt + 1, 0xFE)},
        {"save blob length negative", Patched(saveFrame, 6 + 12, 0x80)},
        {"login pass length negative", Patched(Frame(login), 6 + 33, 0x80)},
        {"large data length negative", Patched(Frame(large), 6 + 4, 0x80)},
        {"shared metadata length negative", Patched(Frame(shared), 6 + 20, 0x80)},
        {"gdpr count negative", Patched(gdprFrame, gdprCountAt, 0x80)},
        {"gdpr count past the end", Patched(gdprFrame, gdprCountAt + 1, 0x09)},
        {"version one byte long", versionLong},
        {"version one byte short", versionShort},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Packet> read = Read(*handler, c.frame);
        ASSERT_NE(read, nullptr);
        EXPECT_FALSE(read->m_valid);
    }
    // A negative hash length is read as 0 after everything before it was read.
    std::unique_ptr<Packet> read = Read(*handler, Patched(Patched(saveFrame, hashLenAt, 0xFF), hashLenAt + 1, 0xFE));
    auto& s = static_cast<PacketSaveDataPelo&>(*read);
    EXPECT_EQ(s.saveData, (Bytes{1, 2}));
    EXPECT_EQ(s.hashLen, 0);
    // This line comes from the "gdpr count past the end" row. Its count of 9 is read at 24 and 25,
    // leaving the reader at 26 with 34 - 26 = 8 bytes, so even one byte for each element would not
    // fit.
    EXPECT_GE(log.count("array too big 9 currentPos 26 maxLen 34"), 1);
}

// The size is checked before anything is consumed: with six or four bytes Read() fails, the
// position stays at 0 and the count keeps its default.
TEST_F(PacketCatalogue, MetaDataReadsOnlyFiveBytes) {
    for (const Bytes& bytes : {Bytes{1, 2, 3, 0, 1, 0}, Bytes{1, 2, 3, 0}}) {
        ByteData r;
        r.SetReadData(bytes);
        GhostDataPackMetaData m;
        EXPECT_FALSE(m.Read(r));
        EXPECT_EQ(r.pos, 0);
        EXPECT_EQ(m.dataGhostCount, 0);
    }
    ByteData r;
    // One version byte, the two ids, then a big-endian 16-bit count. FF FE is 255 * 256 + 254 =
    // 65534; read as signed it would be -2.
    const Bytes five{7, 2, 3, 0xFF, 0xFE};
    r.SetReadData(five);
    GhostDataPackMetaData_V2 v2;
    ASSERT_TRUE(v2.Read(r));
    EXPECT_EQ(v2.version, 7);
    EXPECT_EQ(v2.locationIdRaceId, (LocationIdRaceId{2, 3}));
    EXPECT_EQ(v2.dataGhostCount, 65534);  // unsigned
}

TEST_F(PacketCatalogue, FieldsTooLongForTheirLengthAreRefused) {
    // `fits` is the largest size the length field can express, and `make` builds a packet of a
    // given size. The test tries `fits` and `fits + 1`, so both sides of the border are covered.
    struct Limit {
        const char* what;
        std::function<std::unique_ptr<Packet>(size_t)> make;
        size_t fits;
    };
    // Text lengths count UTF-16 bytes, two for each 'a'. 16383 units give 32766 and fit an int16,
    // while 16384 give 32768 and do not; for int8 the border lies between 126 and 128. The byte
    // run and the list count their elements directly, up to 32767 and 127.
    const std::vector<Limit> cases = {
        {"int16 text units", [](size_t n) { return Make<PacketLoginClient>(PacketID::LoginClient, [n](auto& p) { p.pass = std::string(n, 'a'); }); }, 16383},
        {"int8 text units", [](size_t n) { return Make<PacketGetHighscores>(PacketID::GetHighscores, [n](auto& p) { p.extraName = std::string(n, 'a'); }); }, 63},
        {"int16 byte run", [](size_t n) { return Make<PacketSaveDataPelo>(PacketID::SaveDataPelo, [n](auto& p) { p.hash = Bytes(n, 1); }); }, 32767},
        {"int8 list", [](size_t n) { return Make<PacketClientConfigs>(PacketID::ClientConfigs, [n](auto& p) { p.configs.resize(n); }); }, 127},
    };
    for (const Limit& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Packet> fits = c.make(c.fits);
        const Bytes frame = Frame(*fits);
        std::unique_ptr<Packet> read = Read(*handler, frame);
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(read->m_valid);

        std::unique_ptr<Packet> tooLong = c.make(c.fits + 1);
        ByteData w;
        w.m_data = std::make_shared<ByteArray>(8);
        // One byte stands in the buffer beforehand, so the count of 1 below shows that a refused
        // write keeps earlier content and leaves no partial frame behind it.
        w.m_data->Add(0xEE);
        // Cleared so that the message counted below can only come from the refused write.
        log.clear();
        EXPECT_FALSE(tooLong->write(w));
        EXPECT_FALSE(tooLong->m_valid);
        EXPECT_EQ(w.m_data->count, 1);  // nothing appended
        EXPECT_GE(log.count(packetIdToName(tooLong->m_id) + " field "), 1);
    }
}

}  // namespace

// The heartbeat packets read both numbers at once when the frame holds them; a short frame still reads
// field by field, so the consumed length and the first number are those of the plain reader.
TEST_F(PacketCatalogue, ShortHeartbeatFramesReadFieldByField) {
    // Picks the class by m_id before casting, and takes any id other than Ping for a Pong. Callers
    // must pass one of the two.
    auto fields = [](const Packet& p) -> std::pair<int64_t, int64_t> {
        if (p.m_id == ToInt(PacketID::Ping)) {
            const auto& ping = static_cast<const PacketPing&>(p);
            return {ping.ticks, ping.ticksServer};
        }
        const auto& pong = static_cast<const PacketPong&>(p);
        return {pong.ticks, pong.ticksServer};
    };
    for (PacketID id : {PacketID::Ping, PacketID::Pong}) {
        SCOPED_TRACE(packetIdToName(ToInt(id)));
        // A PacketPong carrying the Ping id writes a valid Ping frame, which the builder then
        // reads as a PacketPing.
        PacketPong full(ToInt(id));  // both share one layout
        full.ticks = 0x0102030405060708;
        full.ticksServer = -2;
        const Bytes whole = Frame(full);
        std::unique_ptr<Packet> read = Read(*handler, whole);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->m_id, ToInt(id));
        EXPECT_TRUE(read->m_valid);
        EXPECT_EQ(fields(*read), std::make_pair(int64_t{0x0102030405060708}, int64_t{-2}));

        // 18 of 22 bytes remain: the header, the first number and half of the second. The prefix
        // is set to 18 as well, so the missing bytes are the only defect.
        Bytes shorter(whole.begin(), whole.end() - 4);  // the second number cut in half
        shorter[3] = static_cast<uint8_t>(shorter.size());
        read = Read(*handler, shorter);
        ASSERT_NE(read, nullptr);
        EXPECT_FALSE(read->m_valid);
        EXPECT_EQ(read->m_len, 14);  // header and the first number
        // The half number is not used: ticksServer reads as 0, although four of its bytes are
        // there and none of them is zero.
        EXPECT_EQ(fields(*read), std::make_pair(int64_t{0x0102030405060708}, int64_t{0}));
    }
}
