#pragma once
// The integers that the server sends as a client config (held by the main object as Main::ccIntValues).
// Nothing in the game gates on them yet: they are received, kept and offered here.
#include <cstdint>
#include <string_view>
#include <vector>

struct ClientConfigIntValues {
    // Named positions of the list.
    enum class IntValues : int32_t { None = 0, BitValues1 = 1, Unused2 = 2, MAX = 3 };
    // Feature bits of the word at BitValues1.
    enum class BitValues1 : int32_t {
        None = 0,
        isPromoTicketEnabled = 2,
        promoCodesDisabled = 4,
        facebookLoginDisabled = 8,
        googleLoginDisabled = 16,
        adsDisabled = 32,
        iapDisabled = 64,
        analyticsDisabled = 128,
        appsflyerDisabled = 256,
        isSpecialEventEnabled = 512,
        isHolidayOnGoing = 1024,
    };

    std::vector<int32_t> values;

    // When the list is shorter than `max`, replaces it by a zeroed list of that length (earlier values
    // are dropped).
    void ensureCapacity(int32_t max);
    // Stores at 0 <= index < length; otherwise logs "cc setInt oob <index> value <value>".
    void setInt(int32_t index, int32_t value);
    // The value at 1 <= index < length; otherwise logs "cc int value oob <index>" and answers 0.
    int32_t getInt(int32_t index) const;
    int32_t getInt(IntValues index) const { return getInt(static_cast<int32_t>(index)); }
    // True when every given bit is set in the word at BitValues1.
    bool getIntFlag(int32_t bits) const;
    bool getIntFlag(BitValues1 bits) const { return getIntFlag(static_cast<int32_t>(bits)); }
    void reset();

    // Applies a client config of the int-values kind: used only when its id is above 0 and its version
    // is 1; `base64Data` decodes to big-endian 32-bit ints (length / 4 of them; trailing bytes are
    // ignored), value i stored at position i.
    void applyClientConfig(int32_t id, int32_t version, std::string_view base64Data);
};
