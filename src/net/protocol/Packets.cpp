/*
 * Reads and writes the bodies of the concrete packets, in a fixed wire order that a class's
 * reading constructor and writeBody must share. A constructor starts behind the header the base
 * has skipped, tests a length with readCount before reading the run behind it, and finishes with
 * endRead so that m_len tells how far it got. Packet::write calls lengthsFit before writeBody, and
 * the narrowing casts here rely on that. readPacketOfId picks the class for a received id.
 */
#include "net/protocol/Packets.h"

#include <string>

#include "core/Log.h"
#include "net/protocol/PacketPool.h"

namespace Network {

namespace {

using Brisko::Base::GDPRRequestStatus;
using Brisko::Base::GDPRRequestTypes;
using Brisko::Base::PacketHandledStatus;
using Brisko::Base::SoMeNetworks;

// ---- writing: each length field from what it counts ----
void writeText16(ByteData& w, int16_t& lenField, const std::string& text) {
    // The length is stored in the packet as well as written, so the field matches the frame
    // afterwards. It counts bytes, not characters: "abc" gives 6. The cast keeps the value because
    // lengthsFit has already refused 32,768 bytes and more.
    lenField = static_cast<int16_t>(ByteData::Utf16ByteCount(text));
    w.writeInt16(lenField);
    w.writeString(text);
}

void writeText8(ByteData& w, int8_t& lenField, const std::string& text) {
    lenField = static_cast<int8_t>(ByteData::Utf16ByteCount(text));
    w.writeInt8(lenField);
    w.writeString(text);
}

void writeBytes16(ByteData& w, int16_t& lenField, const Bytes& bytes) {
    lenField = static_cast<int16_t>(bytes.size());
    w.writeInt16(lenField);
    w.writeByteArray(bytes);
}

void writeBytes32(ByteData& w, int32_t& lenField, const Bytes& bytes) {
    lenField = static_cast<int32_t>(bytes.size());
    w.writeInt32(lenField);
    w.writeByteArray(bytes);
}

// An item takes 27 bytes: 8 + 8 + 1 + 2 + 1 + 1 + 2 + 4. PacketSaveData and PacketSaveDataItems
// share this layout, so a change here alters both packets and has to be mirrored in readItem.
void writeItem(ByteData& w, const PacketSaveDataItem& item) {
    w.writeDouble(item.amount);
    w.writeInt64(item.cost);
    w.writeInt8(item.vendorType);
    w.writeInt16(item.globalType);
    w.writeInt8(item.realMoney);
    w.writeInt8(item.isAvailable);
    w.writeInt16(item.menuImage);
    w.writeInt32(item.goldSeconds);
}

// Leaves checking to the caller: the item comes back even when the reader turned invalid halfway,
// so the loops test bd.valid before the next one.
PacketSaveDataItem readItem(ByteData& r) {
    PacketSaveDataItem item;
    item.amount = r.readDouble();
    item.cost = r.readInt64();
    item.vendorType = r.readInt8();
    item.globalType = r.readInt16();
    item.realMoney = r.readInt8();
    item.isAvailable = r.readInt8();
    item.menuImage = r.readInt16();
    item.goldSeconds = r.readInt32();
    return item;
}

}  // namespace

// ---- 1, 2: ping and pong ----

PacketPing::PacketPing(int16_t id, int32_t len, ByteData& bd) : Packet(id, len, bd) {
    // takeRun hands out 16 bytes in one step, ticks in the first eight and ticksServer in the
    // second. The fallback reads the same fields in the same order one by one, so both ways must
    // change together.
    if (const uint8_t* run = bd.takeRun(16)) {  // the heartbeat's usual case: both fields there
        ticks = ByteData::LoadBigEndian64(run);
        ticksServer = ByteData::LoadBigEndian64(run + 8);
    } else {
        ticks = bd.readInt64();
        ticksServer = bd.readInt64();
    }
    endRead();
}

void PacketPing::writeBody(ByteData& w) {
    w.writeInt64(ticks);
    w.writeInt64(ticksServer);
}

PacketPong::PacketPong(int16_t id, int32_t len, ByteData& bd) : Packet(id, len, bd) {
    // The body has the same layout as PacketPing's, so only the id in the header tells the two
    // apart.
    if (const uint8_t* run = bd.takeRun(16)) {  // the heartbeat's usual case: both fields there
        ticks = ByteData::LoadBigEndian64(run);
        ticksServer = ByteData::LoadBigEndian64(run + 8);
    } else {
        ticks = bd.readInt64();
        ticksServer = bd.readInt64();
    }
    endRead();
}

void PacketPong::writeBody(ByteData& w) {
    w.writeInt64(ticks);
    w.writeInt64(ticksServer);
}

// ---- 3: version ----

PacketVersion::PacketVersion(int16_t id, int32_t len, ByteData& bd) : Packet(id, len, bd) {
    // There is no length field to test, so a full frame has a fixed size of 6 + 2 + 8 + 8 = 24
    // bytes.
    version = bd.readInt16();
    ticksServer = bd.readInt64();
    sessionToken = bd.readInt64();
    endRead();
}

void PacketVersion::writeBody(ByteData& w) {
    w.writeInt16(version);
    w.writeInt64(ticksServer);
    w.writeInt64(sessionToken);
}

// ---- 4: login ----

PacketLoginClient::PacketLoginClient(int16_t id, int32_t len, ByteData& bd) : Packet(id, len, bd) {
    action = bd.readInt8();
    puzzleId = bd.readInt64();
    userId = bd.readInt64();
    googleId = bd.readInt64();
    facebookId = bd.readInt64();
    // A negative passLen leaves pass as it was constructed, and reading ends there. passLen is in
    // bytes, so a password of four ASCII letters has passLen 8 and the frame is 6 + 33 + 2 + 8 =
    // 49 bytes.
    if (readCount(passLen)) pass = bd.readString(passLen);
    endRead();
}

bool PacketLoginClient::lengthsFit() const { return textFits16(pass, "pass"); }

void PacketLoginClient::writeBody(ByteData& w) {
    w.writeInt8(action);
    w.writeInt64(puzzleId);
    w.writeInt64(userId);
    w.writeInt64(googleId);
    w.writeInt64(facebookId);
    writeText16(w, passLen, pass);
}

// ---- 9: info value ----

PacketInfoValue::PacketInfoValue(int16_t id, int32_t len, ByteData& bd) : Packet(id, len, bd) {
    infoType = bd.readInt16();
    values = bd.readInt64();
    endRead();
}

void PacketInfoValue::writeBody(ByteData& w) {
    w.writeInt16(infoType);
    w.writeInt64(values);
}

// ---- 15: social login ----

PacketSomeLogin::PacketSomeLogin(int16_t id, int32_t len, ByteData& bd) : Packet(id, len, bd) {
    someNetwork = static_cast<SoMeNetworks>(bd.readInt8());
    statusCode = bd.readInt8();
    // The tests are nested because a field's position depends on the run before it: with a bad
    // tokenLen there is no telling where newPassLen starts, so what lies behind it stays unread.
    if (readCount(tokenLen)) {
        token = bd.readByteArray(tokenLen);
        if (readCount(newPassLen)) {
            newPass = bd.readString(newPassLen);
            newAccRowid = bd.readInt64();
        }
    }
    endRead();
}

bool PacketSomeLogin::lengthsFit() const { return bytesFit16(token, "token") && textFits16(newPass, "newPass"); }

void PacketSomeLogin::writeBody(ByteData& w) {
    w.writeInt8(static_cast<int8_t>(someNetwork));
    w.writeInt8(statusCode);
    writeBytes16(w, tokenLen, token);
    writeText16(w, newPassLen, newPass);
    w.writeInt64(newAccRowid);
}

// ---- 18: save data ----

PacketSaveData::PacketSaveData(int16_t id, int32_t len, ByteData& bd) : Packet(id, len, bd) {
    // The lambda lets a bad length leave the body early while endRead below still runs; a return
    // straight from the constructor would leave m_len at 0.
    auto body = [&]() {
        if (!readCount(intsLen)) return;
        ints = bd.readByteArray(intsLen);
        if (!readCount(longsLen)) return;
        longs = bd.readByteArray(longsLen);
        if (!readCount(floatsLen)) return;
        floats = bd.readByteArray(floatsLen);
        if (!readCount(doublesLen)) return;
        doubles = bd.readByteArray(doublesLen);
        if (!readCount(countMissions)) return;
        // Ends when the reader turns invalid as well as at the count. The mission being read at
        // that moment is still appended, so after a failed read the last entry may be incomplete
        // and missions shorter than countMissions.
        for (int32_t i = 0; i < countMissions && bd.valid; ++i) {
            Mission m;
            m.progress = bd.readInt32();
            m.completed = bd.readInt8();
            m.claimed = bd.readInt8();
            missions.push_back(m);
        }
        if (!readCount(countItems)) return;
        for (int32_t i = 0; i < countItems && bd.valid; ++i) items.push_back(readItem(bd));
    };
    body();
    endRead();
}

bool PacketSaveData::lengthsFit() const {
    return bytesFit16(ints, "ints") && bytesFit16(longs, "longs") && bytesFit16(floats, "floats") &&
           bytesFit16(doubles, "doubles") && countFits(missions.size(), INT16_MAX, "missions") &&
           countFits(items.size(), INT16_MAX, "items");
}

void PacketSaveData::writeBody(ByteData& w) {
    writeBytes16(w, intsLen, ints);
    writeBytes16(w, longsLen, longs);
    writeBytes16(w, floatsLen, floats);
    writeBytes16(w, doublesLen, doubles);
    // The count comes from the list, so whatever the caller put in countMissions is overwritten. A
    // mission takes 6 bytes, so two of them add 12 behind the count.
    countMissions = static_cast<int16_t>(missions.size());
    w.writeInt16(countMissions);
    for (const Mission& m : missions) {
        w.writeInt32(m.progress);
        w.writeInt8(m.completed);
        w.writeInt8(m.claimed);
    }
    countItems = static_cast<int16_t>(items.size());
    w.writeInt16(countItems);
    for (const PacketSaveDataItem& item : items) writeItem(w, item);
}

// ---- 19: save changes ----

PacketSaveChange::PacketSaveChange(int16_t id, int32_t len, ByteData& bd) : Packet(id, len, bd) {
    // No count is on the wire: both directions walk changes at its own size, 11 bytes an entry, so
    // the two ends of the connection must agree on that size.
    for (Change& c : changes) {
        c.value = bd.readInt64();
        c.settingIndex = bd.readInt16();
        c.settingType = bd.readInt8();
    }
    endRead();
}

void PacketSaveChange::writeBody(ByteData& w) {
    for (const Change& c : changes) {
        w.writeInt64(c.value);
        w.writeInt16(c.settingIndex);
        w.writeInt8(c.settingType);
    }
}

// ---- 20, 21, 22: boss difficulty ----

PacketBossPassed::PacketBossPassed(int16_t id, int32_t len, ByteData& bd) : Packet(id, len, bd) {
    stageNumber = bd.readInt32();
    passed = bd.readInt16();
// TIBBO_BOSS_STEMS applies the macro to each of its stems, giving one read per stem. The weights
// come first as floats, then the values as doubles, so a stem's two numbers do not travel side by
// side. With n stems the body is 6 + 12n bytes.
#define TIBBO_READ(stem) stem##Weight = bd.readFloat();
    TIBBO_BOSS_STEMS(TIBBO_READ)
#undef TIBBO_READ
#define TIBBO_READ(stem) stem##Value = bd.readDouble();
    TIBBO_BOSS_STEMS(TIBBO_READ)
#undef TIBBO_READ
    endRead();
}

void PacketBossPassed::writeBody(ByteData& w) {
    w.writeInt32(stageNumber);
    w.writeInt16(passed);
// The order of the stems in TIBBO_BOSS_STEMS is the wire order; adding or moving one changes this
// packet and PacketGetBossDifficulty, for reading and writing alike.
#define TIBBO_WRITE(stem) w.writeFloat(stem##Weight);
    TIBBO_BOSS_STEMS(TIBBO_WRITE)
#undef TIBBO_WRITE
#define TIBBO_WRITE(stem) w.writeDouble(stem##Value);
    TIBBO_BOSS_STEMS(TIBBO_WRITE)
#undef TIBBO_WRITE
}

PacketGetBossDifficulty::PacketGetBossDifficulty(int16_t id, int32_t len, ByteData& bd) : Packet(id, len, bd) {
    stageNumber = bd.readInt32();
// Same stems as PacketBossPassed but without the weights: 4 + 8n bytes of body for n stems.
#define TIBBO_READ(stem) stem##Value = bd.readDouble();
    TIBBO_BOSS_STEMS(TIBBO_READ)
#undef TIBBO_READ
    endRead();
}

void PacketGetBossDifficulty::writeBody(ByteData& w) {
    w.writeInt32(stageNumber);
#define TIBBO_WRITE(stem) w.writeDouble(stem##Value);
    TIBBO_BOSS_STEMS(TIBBO_WRITE)
#undef TIBBO_WRITE
}

PacketGetBossDifficultyReply::PacketGetBossDifficultyReply(int16_t id, int32_t len, ByteData& bd)
    : Packet(id, len, bd) {
    // Fixed body of 37 bytes, 43 with the header: stage 4, status 1, then 2 + 2 + 8 for the low
    // group, the same for the high group, and 8 for currentPower.
    stageNumber = bd.readInt32();
    handleStatus = static_cast<PacketHandledStatus>(bd.readInt8());
    lowCountPassed = bd.readInt16();
    lowCountTotal = bd.readInt16();
    lowAvgPower = bd.readDouble();
    highCountPassed = bd.readInt16();
    highCountTotal = bd.readInt16();
    highAvgPower = bd.readDouble();
    currentPower = bd.readDouble();
    endRead();
}

void PacketGetBossDifficultyReply::writeBody(ByteData& w) {
    w.writeInt32(stageNumber);
    w.writeInt8(static_cast<int8_t>(handleStatus));
    w.writeInt16(lowCountPassed);
    w.writeInt16(lowCountTotal);
    w.writeDouble(lowAvgPower);
    w.writeInt16(highCountPassed);
    w.writeInt16(highCountTotal);
    w.writeDouble(highAvgPower);
    w.writeDouble(currentPower);
}

// ---- 23: save items ----

PacketSaveDataItems::PacketSaveDataItems(int16_t id, int32_t len, ByteData& bd) : Packet(id, len, bd) {
    // The count is one signed byte here, against two in PacketSaveData. A byte of 0x80 or above
    // reads as negative and is refused before the loop.
    if (readCount(numItems))
        for (int32_t i = 0; i < numItems && bd.valid; ++i) items.push_back(readItem(bd));
    endRead();
}

bool PacketSaveDataItems::lengthsFit() const { return countFits(items.size(), INT8_MAX, "items"); }

void PacketSaveDataItems::writeBody(ByteData& w) {
    numItems = static_cast<int8_t>(items.size());
    w.writeInt8(numItems);
    for (const PacketSaveDataItem& item : items) writeItem(w, item);
}

// ---- 24: client configs ----

PacketClientConfigs::PacketClientConfigs(int16_t id, int32_t len, ByteData& bd) : Packet(id, len, bd) {
    if (readCount(numConfigs)) {
        for (int32_t i = 0; i < numConfigs && bd.valid; ++i) {
            Config c;
            c.version = bd.readInt16();
            c._id = bd.readInt16();
            c.configType = bd.readInt16();
            // The result is kept so that an entry with a negative length still joins configs, with
            // its version, _id and configType and with dataLen 0, before the loop stops. configs
            // may then hold fewer entries than numConfigs.
            const bool lengthOk = readCount(c.dataLen);
            if (lengthOk) c._data = bd.readByteArray(c.dataLen);
            configs.push_back(std::move(c));
            if (!lengthOk) break;
        }
    }
    endRead();
}

bool PacketClientConfigs::lengthsFit() const { return countFits(configs.size(), INT8_MAX, "configs"); }

void PacketClientConfigs::writeBody(ByteData& w) {
    numConfigs = static_cast<int8_t>(configs.size());
    w.writeInt8(numConfigs);
    // Taken by non-const reference because writeBytes32 stores the length in c.dataLen.
    for (Config& c : configs) {
        w.writeInt16(c.version);
        w.writeInt16(c._id);
        w.writeInt16(c.configType);
        writeBytes32(w, c.dataLen, c._data);
    }
}

// ---- 25: large ----

PacketLarge::PacketLarge(int16_t id, int32_t len, ByteData& bd) : Packet(id, len, bd) {
    dataRemaining = bd.readInt32();
    if (readCount(dataLen)) _data = bd.readByteArray(dataLen);
    endRead();
}

void PacketLarge::writeBody(ByteData& w) {
    w.writeInt32(dataRemaining);
    writeBytes32(w, dataLen, _data);
}

// ---- 26: promo code ----

PacketClaimPromoCode::PacketClaimPromoCode(int16_t id, int32_t len, ByteData& bd) : Packet(id, len, bd) {
    result = bd.readInt32();
    waitSeconds = bd.readInt32();
    // With the code ABC and no rewards, codeLen is 6 and rewardsLen 0, and the frame is 6 + 4 + 4
    // + 2 + 6 + 2 = 24 bytes. After a negative codeLen, rewards is not read at all.
    if (readCount(codeLen)) {
        code = bd.readString(codeLen);
        if (readCount(rewardsLen)) rewards = bd.readString(rewardsLen);
    }
    endRead();
}

bool PacketClaimPromoCode::lengthsFit() const { return textFits16(code, "code") && textFits16(rewards, "rewards"); }

void PacketClaimPromoCode::writeBody(ByteData& w) {
    w.writeInt32(result);
    w.writeInt32(waitSeconds);
    writeText16(w, codeLen, code);
    writeText16(w, rewardsLen, rewards);
}

// ---- 27: a sibling's save ----

PacketSaveDataDrofa::PacketSaveDataDrofa(int16_t id, int32_t len, ByteData& bd) : Packet(id, len, bd) {
    auto body = [&]() {
        version = bd.readInt16();
        if (!readCount(intsLen)) return;
        ints = bd.readByteArray(intsLen);
        if (!readCount(longsLen)) return;
        longs = bd.readByteArray(longsLen);
        if (!readCount(charactersLen)) return;
        characters = bd.readByteArray(charactersLen);
        if (!readCount(vehiclesLen)) return;
        vehicles = bd.readByteArray(vehiclesLen);
        if (!readCount(mysteryBoxesLen)) return;
        mysteryBoxes = bd.readByteArray(mysteryBoxesLen);
        if (!readCount(extraLen)) return;
        extra = bd.readByteArray(extraLen);
    };
    body();
    endRead();
}

// extra is not among the checks because it has an int32 length, while the other five runs have
// int16 ones.
bool PacketSaveDataDrofa::lengthsFit() const {
    return bytesFit16(ints, "ints") && bytesFit16(longs, "longs") && bytesFit16(characters, "characters") &&
           bytesFit16(vehicles, "vehicles") && bytesFit16(mysteryBoxes, "mysteryBoxes");
}

void PacketSaveDataDrofa::writeBody(ByteData& w) {
    w.writeInt16(version);
    writeBytes16(w, intsLen, ints);
    writeBytes16(w, longsLen, longs);
    writeBytes16(w, charactersLen, characters);
    writeBytes16(w, vehiclesLen, vehicles);
    writeBytes16(w, mysteryBoxesLen, mysteryBoxes);
    writeBytes32(w, extraLen, extra);
}

// ---- 28: high scores ----

PacketGetHighscores::PacketGetHighscores(int16_t id, int32_t len, ByteData& bd) : Packet(id, len, bd) {
    auto body = [&]() {
        offset = bd.readInt32();
        count = bd.readInt32();
        extraUserId = bd.readInt64();
        extraRank = bd.readInt32();
        extraScore = bd.readInt32();
        if (!readCount(extraNameLen)) return;
        extraName = bd.readString(extraNameLen);
        if (!readCount(countHighscores)) return;
        for (int32_t i = 0; i < countHighscores && bd.valid; ++i) {
            Entry e;
            e.userId = bd.readInt64();
            e.score = bd.readInt32();
            e.rank = bd.readInt32();
            e.offsetNick = bd.readInt32();
            e.nickLen = bd.readInt8();
            // Tested again after the reads, so an entry during which the reader turned invalid is
            // dropped, unlike the missions in PacketSaveData. highscores may then be shorter than
            // countHighscores.
            if (bd.valid) highscores.push_back(e);
        }
        if (!readCount(nicksLen)) return;
        nicks = bd.readByteArray(nicksLen);
        // These two come after the variable parts, so they keep their constructed values whenever
        // an earlier length or count was negative.
        status = bd.readInt8();
        friendsOnly = bd.readInt8();
    };
    body();
    endRead();
}

bool PacketGetHighscores::lengthsFit() const { return textFits8(extraName, "extraName"); }

void PacketGetHighscores::writeBody(ByteData& w) {
    w.writeInt32(offset);
    w.writeInt32(count);
    w.writeInt64(extraUserId);
    w.writeInt32(extraRank);
    w.writeInt32(extraScore);
    writeText8(w, extraNameLen, extraName);
    countHighscores = static_cast<int32_t>(highscores.size());
    w.writeInt32(countHighscores);
    for (const Entry& e : highscores) {
        w.writeInt64(e.userId);
        w.writeInt32(e.score);
        w.writeInt32(e.rank);
        w.writeInt32(e.offsetNick);
        w.writeInt8(e.nickLen);
    }
    writeBytes32(w, nicksLen, nicks);
    w.writeInt8(status);
    w.writeInt8(friendsOnly);
}

// ---- 29: social ids ----

PacketResolveSomeId::PacketResolveSomeId(int16_t id, int32_t len, ByteData& bd) : Packet(id, len, bd) {
    auto body = [&]() {
        someNetwork = static_cast<SoMeNetworks>(bd.readInt8());
        status = static_cast<PacketHandledStatus>(bd.readInt8());
        if (!readCount(countAccounts)) return;
        // An account takes 11 bytes, 8 + 2 + 1. someIds follows the whole list, so offsetSomeId
        // and someIdLen are only stored here; there is nothing yet to look them up in.
        for (int32_t i = 0; i < countAccounts && bd.valid; ++i) {
            Account a;
            a.userId = bd.readInt64();
            a.offsetSomeId = bd.readInt16();
            a.someIdLen = bd.readInt8();
            if (bd.valid) accounts.push_back(a);
        }
        if (!readCount(someIdsLen)) return;
        someIds = bd.readByteArray(someIdsLen);
    };
    body();
    endRead();
}

bool PacketResolveSomeId::lengthsFit() const {
    return countFits(accounts.size(), INT8_MAX, "accounts") && bytesFit16(someIds, "someIds");
}

void PacketResolveSomeId::writeBody(ByteData& w) {
    w.writeInt8(static_cast<int8_t>(someNetwork));
    w.writeInt8(static_cast<int8_t>(status));
    countAccounts = static_cast<int8_t>(accounts.size());
    w.writeInt8(countAccounts);
    for (const Account& a : accounts) {
        w.writeInt64(a.userId);
        w.writeInt16(a.offsetSomeId);
        w.writeInt8(a.someIdLen);
    }
    writeBytes16(w, someIdsLen, someIds);
}

// ---- 30: data protection ----

PacketGDPR::PacketGDPR(int16_t id, int32_t len, ByteData& bd) : Packet(id, len, bd) {
    auto body = [&]() {
        requestType = static_cast<GDPRRequestTypes>(bd.readInt32());
        responseStatus = static_cast<GDPRRequestStatus>(bd.readInt32());
        userId = bd.readInt64();
        if (!readCount(textLen)) return;
        text = bd.readString(textLen);
        if (!readCount(countDataFields)) return;
        // Refuses a count whose entries, at unpackedSizeof_DataField bytes each, would pass the
        // end of the reader's data, before a single entry is built. Widening to int64 keeps the
        // arithmetic from overflowing. The reader itself stays valid, so of the two flags only
        // m_valid shows the refusal, and countDataFields keeps the large count while dataFields is
        // empty.
        if (static_cast<int64_t>(bd.pos) + static_cast<int64_t>(countDataFields) * unpackedSizeof_DataField > bd.len) {
            Log::WriteErrorThreaded("array too big " + std::to_string(countDataFields) + " currentPos " +
                                    std::to_string(bd.pos) + " maxLen " + std::to_string(bd.len));
            m_valid = false;
            return;
        }
        for (int32_t i = 0; i < countDataFields && bd.valid; ++i) {
            DataField field;
            field.fieldType = bd.readInt32();
            // As with the client configs, an entry with a negative length is appended, without
            // data, before reading ends.
            const bool lengthOk = readCount(field.rawDataLen);
            if (lengthOk) field.rawData = bd.readByteArray(field.rawDataLen);
            dataFields.push_back(std::move(field));
            if (!lengthOk) return;
        }
    };
    body();
    endRead();
}

bool PacketGDPR::lengthsFit() const {
    return textFits16(text, "text") && countFits(dataFields.size(), INT16_MAX, "dataFields");
}

void PacketGDPR::writeBody(ByteData& w) {
    w.writeInt32(static_cast<int32_t>(requestType));
    w.writeInt32(static_cast<int32_t>(responseStatus));
    w.writeInt64(userId);
    writeText16(w, textLen, text);
    countDataFields = static_cast<int16_t>(dataFields.size());
    w.writeInt16(countDataFields);
    for (DataField& f : dataFields) {
        w.writeInt32(f.fieldType);
        writeBytes32(w, f.rawDataLen, f.rawData);
    }
}

// ---- 31: the save ----

PacketSaveDataPelo::PacketSaveDataPelo(int16_t id, int32_t len, ByteData& bd) : Packet(id, len, bd) {
    version = bd.readInt32();
    timestamp = bd.readInt32();
    generationCount = bd.readInt32();
    // saveData has an int32 length and hash an int16 one. readCount picks its overload by the
    // field's type, so changing the type of such a member changes the number of bytes read here.
    if (readCount(saveDataLen)) {
        saveData = bd.readByteArray(saveDataLen);
        if (readCount(hashLen)) hash = bd.readByteArray(hashLen);
    }
    endRead();
}

bool PacketSaveDataPelo::lengthsFit() const { return bytesFit16(hash, "hash"); }

void PacketSaveDataPelo::writeBody(ByteData& w) {
    w.writeInt32(version);
    w.writeInt32(timestamp);
    w.writeInt32(generationCount);
    writeBytes32(w, saveDataLen, saveData);
    writeBytes16(w, hashLen, hash);
}

// ---- 32: shared data ----

PacketSharedData::PacketSharedData(int16_t id, int32_t len, ByteData& bd) : Packet(id, len, bd) {
    auto body = [&]() {
        action = bd.readInt8();
        handleStatus = static_cast<PacketHandledStatus>(bd.readInt8());
        type = bd.readInt16();
        uniqueId = bd.readInt32();
        timestamp = bd.readInt64();
        elemCount = bd.readInt32();
        // Three runs follow, each behind an int32 length; with all three empty the frame is 6 + 20
        // + 12 = 38 bytes.
        if (!readCount(metaDataLen)) return;
        metaData = bd.readByteArray(metaDataLen);
        if (!readCount(urlLen)) return;
        url = bd.readByteArray(urlLen);
        if (!readCount(dataLen)) return;
        _data = bd.readByteArray(dataLen);
    };
    body();
    endRead();
    // Drops the reader, so this packet keeps no pointer to it after construction. It has to come
    // after endRead, which does nothing when m_bd is null and would leave m_len at 0. write sets
    // m_bd again.
    m_bd = nullptr;
}

void PacketSharedData::writeBody(ByteData& w) {
    w.writeInt8(action);
    w.writeInt8(static_cast<int8_t>(handleStatus));
    w.writeInt16(type);
    w.writeInt32(uniqueId);
    w.writeInt64(timestamp);
    w.writeInt32(elemCount);
    writeBytes32(w, metaDataLen, metaData);
    writeBytes32(w, urlLen, url);
    writeBytes32(w, dataLen, _data);
}

// ---- the packets a received frame can carry ----

namespace {

// A packet read in a block of the pool (its slot is the id) or, without a pool, on the heap.
template <class T>
std::unique_ptr<Packet> Make(PacketPool* pool, int16_t id, int32_t len, ByteData& r) {
    // The first id is the pool slot, the second the constructor's own argument.
    if (pool != nullptr) return pool->make<T>(id, id, len, r);
    return std::make_unique<T>(id, len, r);
}

}  // namespace

// The packet comes back even when reading failed, so the caller must check m_valid, the reader and
// m_len. nullptr means the id has no case: 0, 33, unknown numbers, and named ids such as
// SaveChange or BossPassed. Nothing is read then and r stays where it was. A class that is to be
// received needs a case here besides its reading constructor.
std::unique_ptr<Packet> readPacketOfId(int16_t id, int32_t len, ByteData& r, PacketPool* pool) {
    switch (static_cast<PacketID>(id)) {
        case PacketID::Ping: return Make<PacketPing>(pool, id, len, r);
        case PacketID::Pong: return Make<PacketPong>(pool, id, len, r);
        case PacketID::Version: return Make<PacketVersion>(pool, id, len, r);
        case PacketID::LoginClient: return Make<PacketLoginClient>(pool, id, len, r);
        case PacketID::InfoValue: return Make<PacketInfoValue>(pool, id, len, r);
        case PacketID::SomeLogin: return Make<PacketSomeLogin>(pool, id, len, r);
        case PacketID::SaveData: return Make<PacketSaveData>(pool, id, len, r);
        case PacketID::GetBossDifficultyReply: return Make<PacketGetBossDifficultyReply>(pool, id, len, r);
        case PacketID::ClientConfigs: return Make<PacketClientConfigs>(pool, id, len, r);
        case PacketID::Large: return Make<PacketLarge>(pool, id, len, r);
        case PacketID::ClaimPromoCode: return Make<PacketClaimPromoCode>(pool, id, len, r);
        case PacketID::SaveDataDrofa: return Make<PacketSaveDataDrofa>(pool, id, len, r);
        case PacketID::GetHighscores: return Make<PacketGetHighscores>(pool, id, len, r);
        case PacketID::ResolveSomeId: return Make<PacketResolveSomeId>(pool, id, len, r);
        case PacketID::GDPRRequest: return Make<PacketGDPR>(pool, id, len, r);
        case PacketID::SaveDataPelo: return Make<PacketSaveDataPelo>(pool, id, len, r);
        case PacketID::SharedData: return Make<PacketSharedData>(pool, id, len, r);
        default: return nullptr;
    }
}

}  // namespace Network
