#pragma once
// The packet classes of the server protocol, one per id that has a layout. Fields are public, in wire
// order; length fields are filled in by write from the texts and arrays they count. Several of these
// packets belong to sibling products that share the protocol: this game never sends or handles them
// (SomeLogin, SaveData, SaveChange, BossPassed, GetBossDifficulty, GetBossDifficultyReply, SaveDataItems,
// SaveDataDrofa, GetHighscores, ResolveSomeId, GDPRRequest), but they read and write like the others.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "net/protocol/Packet.h"
#include "net/protocol/ProtocolEnums.h"

namespace Network {

class PacketPool;

using Bytes = std::vector<uint8_t>;

// 1: client clock in ticks (100 ns, UTC), echoed by the server; ticks below 10,000,000 are commands
// (1: send more large-packet data with ticksServer 10,240; 2: close the connection).
class PacketPing : public Packet {
public:
    explicit PacketPing(int16_t id) : Packet(id) {}
    PacketPing(int16_t id, int32_t len, ByteData& bd);
    int64_t ticks = 0;
    int64_t ticksServer = 0;

protected:
    void writeBody(ByteData& w) override;
};

// 2: the echoed ping value and the server's clock in ticks since 1970-01-01 UTC.
class PacketPong : public Packet {
public:
    explicit PacketPong(int16_t id) : Packet(id) {}
    PacketPong(int16_t id, int32_t len, ByteData& bd);
    int64_t ticks = 0;
    int64_t ticksServer = 0;

protected:
    void writeBody(ByteData& w) override;
};

// 3: network version, a clock or project id, a session token.
class PacketVersion : public Packet {
public:
    explicit PacketVersion(int16_t id) : Packet(id) {}
    PacketVersion(int16_t id, int32_t len, ByteData& bd);
    int16_t version = 0;
    int64_t ticksServer = 0;
    int64_t sessionToken = 0;

protected:
    void writeBody(ByteData& w) override;
};

// 4: registration puzzle, registration, login and their results, by action.
class PacketLoginClient : public Packet {
public:
    explicit PacketLoginClient(int16_t id) : Packet(id) {}
    PacketLoginClient(int16_t id, int32_t len, ByteData& bd);
    int8_t action = 0;
    int64_t puzzleId = 0;
    int64_t userId = 0;
    int64_t googleId = 0;
    int64_t facebookId = 0;
    int16_t passLen = 0;
    std::string pass;

protected:
    void writeBody(ByteData& w) override;
    bool lengthsFit() const override;
};

// 9: one typed value (country code, queued bytes, a high score).
class PacketInfoValue : public Packet {
public:
    explicit PacketInfoValue(int16_t id) : Packet(id) {}
    PacketInfoValue(int16_t id, int32_t len, ByteData& bd);
    int16_t infoType = 0;
    int64_t values = 0;

protected:
    void writeBody(ByteData& w) override;
};

// 15: a social-network login.
class PacketSomeLogin : public Packet {
public:
    explicit PacketSomeLogin(int16_t id) : Packet(id) {}
    PacketSomeLogin(int16_t id, int32_t len, ByteData& bd);
    Brisko::Base::SoMeNetworks someNetwork = Brisko::Base::SoMeNetworks::None;
    int8_t statusCode = 0;
    int16_t tokenLen = 0;
    Bytes token;
    int16_t newPassLen = 0;
    std::string newPass;
    int64_t newAccRowid = 0;

protected:
    void writeBody(ByteData& w) override;
    bool lengthsFit() const override;
};

// The eight fields of one shop item in SaveData and SaveDataItems.
struct PacketSaveDataItem {
    double amount = 0.0;
    int64_t cost = 0;
    int8_t vendorType = 0;
    int16_t globalType = 0;
    int8_t realMoney = 0;
    int8_t isAvailable = 0;
    int16_t menuImage = 0;
    int32_t goldSeconds = 0;

    friend bool operator==(const PacketSaveDataItem&, const PacketSaveDataItem&) = default;
};

// 18: a save as typed arrays with missions and shop items.
class PacketSaveData : public Packet {
public:
    struct Mission {
        int32_t progress = 0;
        int8_t completed = 0;
        int8_t claimed = 0;
        friend bool operator==(const Mission&, const Mission&) = default;
    };

    explicit PacketSaveData(int16_t id) : Packet(id) {}
    PacketSaveData(int16_t id, int32_t len, ByteData& bd);
    int16_t intsLen = 0;
    Bytes ints;
    int16_t longsLen = 0;
    Bytes longs;
    int16_t floatsLen = 0;
    Bytes floats;
    int16_t doublesLen = 0;
    Bytes doubles;
    int16_t countMissions = 0;
    std::vector<Mission> missions;
    int16_t countItems = 0;
    std::vector<PacketSaveDataItem> items;

protected:
    void writeBody(ByteData& w) override;
    bool lengthsFit() const override;
};

// 19: exactly five changed save values.
class PacketSaveChange : public Packet {
public:
    static constexpr int32_t maxChanges = 5;
    struct Change {
        int64_t value = 0;
        int16_t settingIndex = 0;
        int8_t settingType = 0;
        friend bool operator==(const Change&, const Change&) = default;
    };

    explicit PacketSaveChange(int16_t id) : Packet(id) {}
    PacketSaveChange(int16_t id, int32_t len, ByteData& bd);
    std::array<Change, maxChanges> changes{};

protected:
    void writeBody(ByteData& w) override;
};

// The fifteen stems of the boss-difficulty weights and values, in wire order.
#define TIBBO_BOSS_STEMS(X)                                                                                       \
    X(block) X(combo) X(blocker) X(extra) X(special) X(striped) X(bomb) X(bee) X(star) X(specialCombination) \
    X(match) X(damage1) X(damage2) X(damage3) X(damage4)

// 20: a passed boss stage with its weights and values.
class PacketBossPassed : public Packet {
public:
    explicit PacketBossPassed(int16_t id) : Packet(id) {}
    PacketBossPassed(int16_t id, int32_t len, ByteData& bd);
    int32_t stageNumber = 0;
    int16_t passed = 0;
#define TIBBO_BOSS_WEIGHT(stem) float stem##Weight = 0.0f;
    TIBBO_BOSS_STEMS(TIBBO_BOSS_WEIGHT)
#undef TIBBO_BOSS_WEIGHT
#define TIBBO_BOSS_VALUE(stem) double stem##Value = 0.0;
    TIBBO_BOSS_STEMS(TIBBO_BOSS_VALUE)
#undef TIBBO_BOSS_VALUE

protected:
    void writeBody(ByteData& w) override;
};

// 21: a boss-difficulty request.
class PacketGetBossDifficulty : public Packet {
public:
    explicit PacketGetBossDifficulty(int16_t id) : Packet(id) {}
    PacketGetBossDifficulty(int16_t id, int32_t len, ByteData& bd);
    int32_t stageNumber = 0;
#define TIBBO_BOSS_VALUE(stem) double stem##Value = 0.0;
    TIBBO_BOSS_STEMS(TIBBO_BOSS_VALUE)
#undef TIBBO_BOSS_VALUE

protected:
    void writeBody(ByteData& w) override;
};

// 22: the boss-difficulty answer.
class PacketGetBossDifficultyReply : public Packet {
public:
    explicit PacketGetBossDifficultyReply(int16_t id) : Packet(id) {}
    PacketGetBossDifficultyReply(int16_t id, int32_t len, ByteData& bd);
    int32_t stageNumber = 0;
    Brisko::Base::PacketHandledStatus handleStatus = Brisko::Base::PacketHandledStatus::None;
    int16_t lowCountPassed = 0;
    int16_t lowCountTotal = 0;
    double lowAvgPower = 0.0;
    int16_t highCountPassed = 0;
    int16_t highCountTotal = 0;
    double highAvgPower = 0.0;
    double currentPower = 0.0;

protected:
    void writeBody(ByteData& w) override;
};

// 23: shop items alone.
class PacketSaveDataItems : public Packet {
public:
    explicit PacketSaveDataItems(int16_t id) : Packet(id) {}
    PacketSaveDataItems(int16_t id, int32_t len, ByteData& bd);
    int8_t numItems = 0;
    std::vector<PacketSaveDataItem> items;

protected:
    void writeBody(ByteData& w) override;
    bool lengthsFit() const override;
};

// 24: the server's list of client configs, the client's request, the server's answer with the data.
class PacketClientConfigs : public Packet {
public:
    struct Config {
        int16_t version = 0;
        int16_t _id = 0;
        int16_t configType = 0;
        int32_t dataLen = 0;
        Bytes _data;
        friend bool operator==(const Config&, const Config&) = default;
    };

    explicit PacketClientConfigs(int16_t id) : Packet(id) {}
    PacketClientConfigs(int16_t id, int32_t len, ByteData& bd);
    int8_t numConfigs = 0;
    std::vector<Config> configs;

protected:
    void writeBody(ByteData& w) override;
    bool lengthsFit() const override;
};

// 25: one chunk of a byte stream that, joined, is a sequence of whole frames.
class PacketLarge : public Packet {
public:
    explicit PacketLarge(int16_t id) : Packet(id) {}
    PacketLarge(int16_t id, int32_t len, ByteData& bd);
    int32_t dataRemaining = 0;
    int32_t dataLen = 0;
    Bytes _data;

protected:
    void writeBody(ByteData& w) override;
};

// 26: a promo-code claim and its answer.
class PacketClaimPromoCode : public Packet {
public:
    explicit PacketClaimPromoCode(int16_t id) : Packet(id) {}
    PacketClaimPromoCode(int16_t id, int32_t len, ByteData& bd);
    int32_t result = 0;
    int32_t waitSeconds = 0;
    int16_t codeLen = 0;
    std::string code;
    int16_t rewardsLen = 0;
    std::string rewards;

protected:
    void writeBody(ByteData& w) override;
    bool lengthsFit() const override;
};

// 27: a sibling product's save.
class PacketSaveDataDrofa : public Packet {
public:
    explicit PacketSaveDataDrofa(int16_t id) : Packet(id) {}
    PacketSaveDataDrofa(int16_t id, int32_t len, ByteData& bd);
    int16_t version = 0;
    int16_t intsLen = 0;
    Bytes ints;
    int16_t longsLen = 0;
    Bytes longs;
    int16_t charactersLen = 0;
    Bytes characters;
    int16_t vehiclesLen = 0;
    Bytes vehicles;
    int16_t mysteryBoxesLen = 0;
    Bytes mysteryBoxes;
    int32_t extraLen = 0;
    Bytes extra;

protected:
    void writeBody(ByteData& w) override;
    bool lengthsFit() const override;
};

// 28: a page of high scores; each entry names its nickname's slice of `nicks`.
class PacketGetHighscores : public Packet {
public:
    struct Entry {
        int64_t userId = 0;
        int32_t score = 0;
        int32_t rank = 0;
        int32_t offsetNick = 0;
        int8_t nickLen = 0;
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    explicit PacketGetHighscores(int16_t id) : Packet(id) {}
    PacketGetHighscores(int16_t id, int32_t len, ByteData& bd);
    int32_t offset = 0;
    int32_t count = 0;
    int64_t extraUserId = 0;
    int32_t extraRank = 0;
    int32_t extraScore = 0;
    int8_t extraNameLen = 0;
    std::string extraName;
    int32_t countHighscores = 0;
    std::vector<Entry> highscores;
    int32_t nicksLen = 0;
    Bytes nicks;
    int8_t status = 0;
    int8_t friendsOnly = 0;

protected:
    void writeBody(ByteData& w) override;
    bool lengthsFit() const override;
};

// 29: social ids resolved to accounts; each account names its id's slice of `someIds` (UTF-8).
class PacketResolveSomeId : public Packet {
public:
    struct Account {
        int64_t userId = 0;
        int16_t offsetSomeId = 0;
        int8_t someIdLen = 0;
        friend bool operator==(const Account&, const Account&) = default;
    };

    explicit PacketResolveSomeId(int16_t id) : Packet(id) {}
    PacketResolveSomeId(int16_t id, int32_t len, ByteData& bd);
    Brisko::Base::SoMeNetworks someNetwork = Brisko::Base::SoMeNetworks::None;
    Brisko::Base::PacketHandledStatus status = Brisko::Base::PacketHandledStatus::None;
    int8_t countAccounts = 0;
    std::vector<Account> accounts;
    int16_t someIdsLen = 0;
    Bytes someIds;

protected:
    void writeBody(ByteData& w) override;
    bool lengthsFit() const override;
};

// 30: a data-protection request and its result.
class PacketGDPR : public Packet {
public:
    // The smallest size of one data field on the wire (type and length).
    static constexpr int32_t unpackedSizeof_DataField = 8;
    class DataField {
    public:
        int32_t fieldType = 0;
        int32_t rawDataLen = 0;
        Bytes rawData;
        friend bool operator==(const DataField&, const DataField&) = default;
    };

    explicit PacketGDPR(int16_t id) : Packet(id) {}
    PacketGDPR(int16_t id, int32_t len, ByteData& bd);
    Brisko::Base::GDPRRequestTypes requestType = Brisko::Base::GDPRRequestTypes::None;
    Brisko::Base::GDPRRequestStatus responseStatus = Brisko::Base::GDPRRequestStatus::None;
    int64_t userId = 0;
    int16_t textLen = 0;
    std::string text;
    int16_t countDataFields = 0;
    std::vector<DataField> dataFields;

protected:
    void writeBody(ByteData& w) override;
    bool lengthsFit() const override;
};

// 31: the save blob with its format version, time, generation counter and salted digest.
class PacketSaveDataPelo : public Packet {
public:
    explicit PacketSaveDataPelo(int16_t id) : Packet(id) {}
    PacketSaveDataPelo(int16_t id, int32_t len, ByteData& bd);
    int32_t version = 0;
    int32_t timestamp = 0;
    int32_t generationCount = 0;
    int32_t saveDataLen = 0;
    Bytes saveData;
    int16_t hashLen = 0;
    Bytes hash;

protected:
    void writeBody(ByteData& w) override;
    bool lengthsFit() const override;
};

// 32: shared data (type 1: ghost runs) with its metadata, a url and the data. Reads from wherever the
// reader stands and does not keep the reader.
class PacketSharedData : public Packet {
public:
    explicit PacketSharedData(int16_t id) : Packet(id) {}
    PacketSharedData(int16_t id, int32_t len, ByteData& bd);
    int8_t action = 0;
    Brisko::Base::PacketHandledStatus handleStatus = Brisko::Base::PacketHandledStatus::None;
    int16_t type = 0;
    int32_t uniqueId = 0;
    int64_t timestamp = 0;
    int32_t elemCount = 0;
    int32_t metaDataLen = 0;
    Bytes metaData;
    int32_t urlLen = 0;
    Bytes url;
    int32_t dataLen = 0;
    Bytes _data;

protected:
    void writeBody(ByteData& w) override;
};

// The packet of a received id read from the reader (aimed at the frame's first byte), or nothing for an
// id that the client does not read (every id without a layout, and 19, 20, 21 and 23, which only the
// client sends). With a pool the packet is built in one of its recycled blocks (receive thread).
std::unique_ptr<Packet> readPacketOfId(int16_t id, int32_t frameLength, ByteData& reader, PacketPool* pool = nullptr);

}  // namespace Network
