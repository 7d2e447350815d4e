// The facade's currencies and rewards: the currency slots, giving and spending, price checks, buying
// one currency with another, the chest slot's queue and the site and power-up unlocks that rewards give.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "assets/ResLoad.h"
#include "core/Debuger.h"
#include "core/Log.h"
#include "core/Tools.h"
#include "data/CurrenciesAsset.h"
#include "data/DataHandler.h"
#include "data/GeneralConfigsAsset.h"
#include "engine/serialize/EnumNames.h"
#include "level/ThemeInfoAsset.h"
#include "ui/GUIPanels.h"
#include "ui/Loc.h"
#include "ui/UIController.h"

using Brisko::Base::GLOBALTYPE;
using Brisko::UserDataHandling::IntValueFlag;
using Brisko::UserDataHandling::IntValues;

namespace {

// Held as int64_t so that AddSaturated can compare it with a 64-bit sum before anything is
// narrowed back to the slot's int.
constexpr int64_t kMaxBalance = std::numeric_limits<int32_t>::max();

// Spells a bool as a word for the log line in GiveCurrency.
const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// The slot of a currency type, None when it has none (no log).
IntValues SlotOf(GLOBALTYPE type) {
    // Chest and unlock reward types land in the default branch because they have no balance.
    // PurchaseCurrency relies on this quiet None to test a type without logging an error;
    // CurrencySaveValue is the variant that logs.
    switch (type) {
        case GLOBALTYPE::Currency_Customize: return IntValues::Customize_Token;
        case GLOBALTYPE::Resource_Wood: return IntValues::Resource_Wood;
        case GLOBALTYPE::Resource_Wire: return IntValues::Resource_Wire;
        case GLOBALTYPE::Resource_Bricks: return IntValues::Resource_Bricks;
        case GLOBALTYPE::Resource_Metal: return IntValues::Resource_Metal;
        case GLOBALTYPE::Resource_Electronics: return IntValues::Resource_Electronics;
        case GLOBALTYPE::Currency_Coins: return IntValues::Coins;
        case GLOBALTYPE::Currency_Energy: return IntValues::Mission_Energy;
        case GLOBALTYPE::Currency_CharacterToken: return IntValues::Character_Token;
        case GLOBALTYPE::Currency_PowerUpToken: return IntValues::PowerUp_Token;
        case GLOBALTYPE::Currency_TokenDoubleCoins: return IntValues::Currency_TokenDoubleCoins;
        case GLOBALTYPE::Currency_TokenMagnet: return IntValues::Currency_TokenMagnet;
        case GLOBALTYPE::Currency_TokenFirstPerson: return IntValues::Currency_TokenFirstPerson;
        case GLOBALTYPE::Currency_TokenPogoStick: return IntValues::Currency_TokenPogoStick;
        default: return IntValues::None;
    }
}

// For these types GiveCurrency reads the amount as the id of the thing to unlock, not as a
// quantity, and no slot balance changes.
bool IsUnlockReward(GLOBALTYPE type) {
    return type == GLOBALTYPE::Reward_UnlockCharacter || type == GLOBALTYPE::Reward_UnlockAccessory ||
           type == GLOBALTYPE::Reward_UnlockSite || type == GLOBALTYPE::Reward_UnlockPowerUp;
}

// slot += amount, cut at the largest int: the store's own addition would wrap past it.
void AddSaturated(UserData& store, IntValues slot, int32_t amount) {
    // The sum is made in 64 bits, so it cannot overflow before the clamp. With 2147483000 in the
    // slot, adding 1000 gives 2147484000, which is stored as 2147483647. The excess is dropped,
    // not carried over.
    const int64_t sum = static_cast<int64_t>(store.getInt(slot)) + amount;
    store.setInt(slot, static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), kMaxBalance)));
}

// Returns true when the amount was refused, so callers leave on true. Without this guard a
// negative price would pass the balance check, and subtracting it would add to the balance. Zero
// is accepted, so spending 0 succeeds.
bool RefuseNegative(const char* operation, int32_t amount) {
    if (amount >= 0) return false;
    Log::WriteError(std::string(operation) + " negative amount refused " + std::to_string(amount));
    return true;
}

// May be null, so callers test it before refreshing a text. The balances change whether or not
// there is a bar to show them.
UIController* Bar() { return UIController::instance(); }

// Null when either the loader or its theme asset is absent; UnlockSite stops in that case.
const ThemeInfoAsset* Themes() {
    const ResLoad* loader = ResLoad::instance();
    return loader != nullptr ? loader->themeInfoAsset.get() : nullptr;
}

// The entries added up per type, in the order each type first appears.
bool SumPerType(std::span<const Structs::Value> values, std::vector<std::pair<GLOBALTYPE, int64_t>>& sums) {
    // The totals are 64-bit, so several large entries of one type cannot wrap. For coins 100, wood
    // 5, coins 50 the result is coins 150, wood 5. On false the vector may hold part of the list
    // and must not be used.
    sums.clear();
    for (const Structs::Value& v : values) {
        // A negative entry would lower the total of its type and hide part of the price, so one
        // bad entry rejects the whole list.
        if (v.Amount < 0) {
            Log::WriteError("negative price entry refused " + engine::EnumToString(v.Type) + " " +
                            std::to_string(v.Amount));
            return false;
        }
        auto it = std::find_if(sums.begin(), sums.end(), [&](const auto& s) { return s.first == v.Type; });
        if (it == sums.end())
            sums.emplace_back(v.Type, v.Amount);
        else
            it->second += v.Amount;
    }
    // An empty list also ends here with no sums, which makes it a price that can be met.
    return true;
}

}  // namespace

// ---- slots and balances ----

IntValues DataHandler::CurrencySaveValue(GLOBALTYPE type) {
    const IntValues slot = SlotOf(type);
    // The error is logged here, but None is still returned, so the caller decides how to go on.
    // GiveCurrency stops on it.
    if (slot == IntValues::None) Log::WriteError("Unknow resource type. " + engine::EnumToString(type));
    return slot;
}

// Reads as 0 while there is no store, the same as an empty balance.
int32_t DataHandler::GetResourceAmount(GLOBALTYPE type) {
    UserData* store = userData();
    return store != nullptr ? store->getInt(CurrencySaveValue(type)) : 0;
}

int32_t DataHandler::CurrentCoinAmount() {
    UserData* store = userData();
    return store != nullptr ? store->getInt(IntValues::Coins) : 0;
}

int32_t DataHandler::CurrentCustomizeTokenAmount() {
    UserData* store = userData();
    return store != nullptr ? store->getInt(IntValues::Customize_Token) : 0;
}

int32_t DataHandler::CurrentCharacterTokenAmount() {
    UserData* store = userData();
    return store != nullptr ? store->getInt(IntValues::Character_Token) : 0;
}

// ---- giving ----

void DataHandler::GiveCurrency(GLOBALTYPE resource, int32_t amount, CURRENCY_SOURCE source, bool updateUI) {
    // Logged ahead of the guards, so a grant that is then ignored still leaves a trace.
    Debuger::Log("GiveCurrency " + engine::EnumToString(resource) + " amount " + std::to_string(amount) + " source " +
                 engine::EnumToString(source) + " updateUI " + TrueFalse(updateUI));
    UserData* store = userData();
    // Zero and negative amounts end here, before the switch. This also covers unlock rewards,
    // where the amount is an id: 0 or below unlocks nothing.
    if (amount <= 0 || store == nullptr) return;

    // The amount changes meaning by type: an id for the unlock rewards, a quantity for types with
    // a slot. Unlocks and chests must be sorted out before the slot lookup, which would log them
    // as unknown.
    switch (resource) {
        case GLOBALTYPE::Reward_UnlockCharacter:
            // A reward is never paid for: a coins or tokens character comes without charge.
            TryToUnlockCharacter(static_cast<Enums::Character>(amount), Analytics::CHARACTER_UNLOCK_REASON::coins, false);
            break;
        case GLOBALTYPE::Reward_UnlockAccessory:
            TryUnlockAccessory(amount, false);
            break;
        case GLOBALTYPE::Reward_UnlockSite:
            UnlockSite(static_cast<Enums::Site>(amount));
            break;
        case GLOBALTYPE::Reward_UnlockPowerUp:
            UnlockPowerUp(static_cast<GLOBALTYPE>(amount));
            break;
        default:
            if (IsChestTypeValid(resource)) {
                // A source other than the login calendar is logged as an error, but the chest is
                // still added, with mission_reward as its reason.
                if (source != CURRENCY_SOURCE::login_calendar) Log::WriteError("Give proper gain reason");
                AddNewChest(resource, source == CURRENCY_SOURCE::login_calendar
                                          ? Analytics::CHEST_GAIN_REASON::login_calendar
                                          : Analytics::CHEST_GAIN_REASON::mission_reward);
                break;
            }
            const IntValues slot = CurrencySaveValue(resource);
            // Leaves the method at once, so an unknown type triggers no text refresh either.
            if (slot == IntValues::None) return;
            AddSaturated(*store, slot, amount);
            // The gained totals run beside the balance and are not lowered by spending, which has
            // totals of its own. Both are saturated separately, so the balance can go down again
            // while a total stays at its ceiling.
            if (resource == GLOBALTYPE::Currency_Coins) AddSaturated(*store, IntValues::TotalCoinsGained, amount);
            if (resource == GLOBALTYPE::Currency_Customize)
                AddSaturated(*store, IntValues::TotalCustomizeTokensGained, amount);
            break;
    }

    UIController* bar = Bar();
    // Callers that grant several rewards in a row, such as OpenChest, pass false to leave the
    // texts alone.
    if (!updateUI || bar == nullptr) return;
    if (resource == GLOBALTYPE::Currency_Coins) bar->UpdateCoinsText(true);
    if (resource == GLOBALTYPE::Currency_Energy) bar->UpdateEnergyText();
    if (resource == GLOBALTYPE::Currency_CharacterToken) bar->UpdateCharacterTokensText();
}

// Makes the same two additions as GiveCurrency does for coins, but without the log line and with a
// refresh that cannot be switched off. A change to how coins are counted has to be made in both
// places.
void DataHandler::CoinsGiven(int32_t amount, CURRENCY_SOURCE source, bool updateAnalytics) {
    (void)source;
    (void)updateAnalytics;
    UserData* store = userData();
    if (store == nullptr || amount <= 0) return;
    AddSaturated(*store, IntValues::Coins, amount);
    AddSaturated(*store, IntValues::TotalCoinsGained, amount);
    if (UIController* bar = Bar()) bar->UpdateCoinsText(true);
}

// The customize-token twin of CoinsGiven: balance and gained total move together, then the text
// follows.
void DataHandler::CustomizationTokensGiven(int32_t amount, CURRENCY_SOURCE source, bool updateAnalytics) {
    (void)source;
    (void)updateAnalytics;
    UserData* store = userData();
    if (store == nullptr || amount <= 0) return;
    AddSaturated(*store, IntValues::Customize_Token, amount);
    AddSaturated(*store, IntValues::TotalCustomizeTokensGained, amount);
    if (UIController* bar = Bar()) bar->UpdateCustomizeTokensText();
}

// Character tokens have no gained total here, so just the balance changes.
void DataHandler::CharacterTokensGiven(int32_t amount) {
    UserData* store = userData();
    if (store == nullptr || amount <= 0) return;
    AddSaturated(*store, IntValues::Character_Token, amount);
    if (UIController* bar = Bar()) bar->UpdateCharacterTokensText();
}

// ---- spending ----

bool DataHandler::TrySpendCoins(int32_t amount, CURRENCY_SINK sink) {
    (void)sink;
    UserData* store = userData();
    if (store == nullptr || RefuseNegative("TrySpendCoins", amount)) return false;
    // Strictly less, so an exact balance is enough: 300 coins pay a price of 300 and leave 0.
    if (store->getInt(IntValues::Coins) < amount) {
        // The popup is a side effect of failing, so a caller that just wants to know the balance
        // should use CheckIfEnoughResource instead. With no panels the spend still fails, but
        // silently.
        if (GUIPanels* panels = GUIPanels::instance()) {
            GUIPanels::LinkedLoads loads;
            // The icon load is handed to the popup with its other arguments; when no load comes
            // back the list stays empty and the popup is still requested.
            if (std::shared_ptr<AsyncLoad> icon = ResLoad::GetImageAsync(ResLoad::Images::Icon_Coins)) loads.push_back(icon);
            panels->ShowGUIPopupAsync(Enums::PopupType::ClaimReward, "金币不足", "", "x3000", std::move(loads));
        }
        return false;
    }
    // At this point 0 <= amount <= balance holds, so the negation cannot overflow and the balance
    // cannot fall below zero. Moving this above either check would lose both guarantees.
    store->modifyInt(IntValues::Coins, -amount);
    AddSaturated(*store, IntValues::TotalCoinsSpent, amount);
    if (UIController* bar = Bar()) bar->UpdateCoinsText(true);
    return true;
}

bool DataHandler::TrySpendCustomizeTokens(int32_t amount, CURRENCY_SINK sink) {
    (void)sink;
    UserData* store = userData();
    if (store == nullptr || RefuseNegative("TrySpendCustomizeTokens", amount)) return false;
    if (store->getInt(IntValues::Customize_Token) < amount) {
        if (GUIPanels* panels = GUIPanels::instance()) {
            const GeneralConfigsAsset* tuning = Tuning();
            // Without tuning, a default-constructed config supplies the number, so the popup shows
            // the built-in default.
            const int32_t tokensFromAd = tuning != nullptr ? tuning->TokensFromAd : GeneralConfigsAsset().TokensFromAd;
            panels->ShowGUIPopupAsync(Enums::PopupType::OutOfTokens, "", "x" + std::to_string(tokensFromAd),
                                      Loc::getString(Loc::ID::txt_get_free_tokens));
        }
        return false;
    }
    store->modifyInt(IntValues::Customize_Token, -amount);
    AddSaturated(*store, IntValues::TotalCustomizeTokensSpent, amount);
    if (UIController* bar = Bar()) bar->UpdateCustomizeTokensText();
    return true;
}

// A shortfall just returns false here, without a popup, so telling the player is left to the
// caller.
bool DataHandler::TrySpendCharacterTokens(int32_t amount) {
    UserData* store = userData();
    if (store == nullptr || RefuseNegative("TrySpendCharacterTokens", amount)) return false;
    if (store->getInt(IntValues::Character_Token) < amount) return false;
    store->modifyInt(IntValues::Character_Token, -amount);
    if (UIController* bar = Bar()) bar->UpdateCharacterTokensText();
    return true;
}

bool DataHandler::TrySpendPowerUpTokens(GLOBALTYPE tokenType, int32_t amount) {
    UserData* store = userData();
    if (store == nullptr || RefuseNegative("TrySpendPowerUpTokens", amount)) return false;
    // The token type picks the slot, so one method serves the different power-up tokens.
    const IntValues slot = CurrencySaveValue(tokenType);
    if (store->getInt(slot) < amount) return false;
    store->modifyInt(slot, -amount);
    return true;
}

// Looks at one entry by itself. For a price list use CheckIfEnoughResources, since two entries of
// the same type could each pass alone while their sum is too high.
bool DataHandler::CheckIfEnoughResource(const Structs::Value& value) {
    return GetResourceAmount(value.Type) >= value.Amount;
}

bool DataHandler::CheckIfEnoughResources(std::span<const Structs::Value> values) {
    std::vector<std::pair<GLOBALTYPE, int64_t>> sums;
    if (!SumPerType(values, sums)) return false;
    // Compares the per-type totals, not the entries. With 120 coins, a list of 100 and 50 coins
    // fails on 150, although either entry alone would pass.
    for (const auto& [type, total] : sums)
        if (GetResourceAmount(type) < total) return false;
    return true;
}

bool DataHandler::TrySpendCurrency(const Structs::Value& value, CURRENCY_SINK sink) {
    // Coins take the dedicated path so that the spent total, the coin text and the popup on a
    // shortfall are handled in one place.
    if (value.Type == GLOBALTYPE::Currency_Coins) return TrySpendCoins(value.Amount, sink);
    UserData* store = userData();
    if (store == nullptr || RefuseNegative("TrySpendCurrency", value.Amount)) return false;
    const IntValues slot = CurrencySaveValue(value.Type);
    if (store->getInt(slot) < value.Amount) return false;
    store->modifyInt(slot, -value.Amount);
    return true;
}

bool DataHandler::TrySpendCurrencies(std::span<const Structs::Value> values) {
    UserData* store = userData();
    // The whole list is checked before the first subtraction, so the spend is all or nothing: a
    // shortage in the last entry leaves the earlier balances untouched. The check also rejects
    // negative entries.
    if (store == nullptr || !CheckIfEnoughResources(values)) return false;
    for (const Structs::Value& v : values) {
        // Repeated types are subtracted entry by entry, which is covered because the check
        // compared their sum. With 200 coins and entries of 100 and 50, the slot goes to 100 and
        // then to 50.
        store->modifyInt(CurrencySaveValue(v.Type), -v.Amount);
        if (v.Type == GLOBALTYPE::Currency_Coins) AddSaturated(*store, IntValues::TotalCoinsSpent, v.Amount);
    }
    return true;
}

bool DataHandler::PurchaseCurrency(const Structs::Value& toSpend, const Structs::Value& toBuy) {
    // Tested before paying, because GiveCurrency returns nothing and would ignore such a purchase
    // after the price was taken. SlotOf is used since chests and unlocks have no slot and must not
    // be logged as unknown.
    const bool hasEffect = toBuy.Amount > 0 && (SlotOf(toBuy.Type) != IntValues::None || IsUnlockReward(toBuy.Type) ||
                                                IsChestTypeValid(toBuy.Type));
    if (!hasEffect) {
        Log::WriteError("PurchaseCurrency nothing to buy " + engine::EnumToString(toBuy.Type) + " " +
                        std::to_string(toBuy.Amount));
        return false;
    }
    // Payment comes first and ends the purchase on failure, so nothing is given without being paid
    // for. For coins a shortfall also brings up the popup from TrySpendCoins.
    if (!TrySpendCurrency(toSpend, CURRENCY_SINK::buy_resources)) return false;
    GiveCurrency(toBuy.Type, toBuy.Amount, CURRENCY_SOURCE::bought_real_money, true);
    return true;
}

// ---- the chest slot and its queue ----

bool DataHandler::IsChestTypeValid(GLOBALTYPE type) {
    // What counts as a chest is decided by the currencies asset, not by the enum range. Until that
    // asset is there no type counts as a chest, and GiveCurrency then treats a chest type as an
    // unknown currency.
    const ResLoad* loader = ResLoad::instance();
    const CurrenciesAsset* chests = loader != nullptr ? loader->currenciesAsset.get() : nullptr;
    return chests != nullptr && chests->IsChest(type);
}

IntValues DataHandler::GetChestTypeSaveValue(GLOBALTYPE type) {
    const auto t = static_cast<int32_t>(type);
    // The queue counter is found by a fixed offset from the chest type. This needs the counters in
    // IntValues to stand in the same order as Chest_Good to Chest_Best; renumbering either enum on
    // its own would make chests count in some other slot.
    if (t >= static_cast<int32_t>(GLOBALTYPE::Chest_Good) && t <= static_cast<int32_t>(GLOBALTYPE::Chest_Best))
        return static_cast<IntValues>(t + 73);
    Log::WriteError("Unknown chest type " + engine::EnumToString(type));
    return IntValues::None;
}

int32_t DataHandler::GetChestCount(GLOBALTYPE type) {
    const auto t = static_cast<int32_t>(type);
    // Checks the range itself before asking for the slot, so a type outside it counts as 0 without
    // the error that GetChestTypeSaveValue would log.
    if (t < static_cast<int32_t>(GLOBALTYPE::Chest_Good) || t > static_cast<int32_t>(GLOBALTYPE::Chest_Best)) return 0;
    UserData* store = userData();
    return store != nullptr ? store->getInt(GetChestTypeSaveValue(type)) : 0;
}

IntValues DataHandler::GetSlotSaveValue(int32_t slotIndex) {
    // There is a single chest slot, at index 0. Further chests wait as counters per type.
    if (slotIndex == 0) return IntValues::Chest_Slot_1;
    Log::WriteError("Invalid slotIndex " + std::to_string(slotIndex));
    return IntValues::None;
}

// The slot stores the chest type's enum value as a plain int, as written by AddNewChest and
// TryOpenSlotOneChest. The stored number is not checked here, so callers follow up with
// IsChestTypeValid.
GLOBALTYPE DataHandler::GetSlotChestType(int32_t slotIndex) {
    UserData* store = userData();
    return store != nullptr ? static_cast<GLOBALTYPE>(store->getInt(GetSlotSaveValue(slotIndex))) : GLOBALTYPE::None;
}

// This is the moment the chest may be opened, in seconds since the epoch, not the time remaining.
int32_t DataHandler::ChestTimerOpeningSeconds() {
    UserData* store = userData();
    return store != nullptr ? store->getInt(IntValues::Chest_Timer_Seconds) : 0;
}

// Setter overload of the same name; it takes the absolute end time as well, not a duration.
void DataHandler::ChestTimerOpeningSeconds(int32_t seconds) {
    if (UserData* store = userData()) store->setInt(IntValues::Chest_Timer_Seconds, seconds);
}

void DataHandler::ResetChestTimer() {
    const GeneralConfigsAsset* tuning = Tuning();
    const int32_t hours = tuning != nullptr ? tuning->ChestTimerInHours : GeneralConfigsAsset().ChestTimerInHours;
    // The end time is now plus the configured hours. At second 1000000 with 4 hours it becomes
    // 1000000 + 14400 = 1014400.
    ChestTimerOpeningSeconds(Tools::getSecondsSinceEpoch() + hours * 3600);
}

void DataHandler::AddNewChest(GLOBALTYPE chestType, Analytics::CHEST_GAIN_REASON reason) {
    (void)reason;
    UserData* store = userData();
    if (store == nullptr) return;
    const GLOBALTYPE inSlot = GetSlotChestType(0);
    // A slot holding a valid chest is left as it is, with its timer running, and the new chest is
    // just counted in the queue. A stored value that is not a valid chest counts as an empty slot
    // and is overwritten below.
    if (inSlot != GLOBALTYPE::None && IsChestTypeValid(inSlot)) {
        const IntValues count = GetChestTypeSaveValue(chestType);
        if (count != IntValues::None) AddSaturated(*store, count, 1);
        return;
    }
    if (!IsChestTypeValid(chestType)) return;
    store->setInt(IntValues::Chest_Slot_1, static_cast<int32_t>(chestType));
    // The timer starts when a chest enters the slot, so time spent in the queue does not count
    // towards opening it.
    ResetChestTimer();
}

// Puts the end time one second into the past, so the next TryOpenSlotOneChest passes its time
// check.
void DataHandler::SkipChestTimer() { ChestTimerOpeningSeconds(Tools::getSecondsSinceEpoch() - 1); }

GLOBALTYPE DataHandler::TryOpenSlotOneChest() {
    UserData* store = userData();
    // Opening is allowed from the end second itself. An early attempt returns None without
    // logging, as waiting is a normal state.
    if (store == nullptr || Tools::getSecondsSinceEpoch() < ChestTimerOpeningSeconds()) return GLOBALTYPE::None;
    const GLOBALTYPE opened = GetSlotChestType(0);
    if (opened == GLOBALTYPE::None || !IsChestTypeValid(opened)) {
        Log::WriteError("Tried to open invalid chestType. Type was: " + engine::EnumToString(opened));
        return GLOBALTYPE::None;
    }
    // The best queued chest comes next.
    GLOBALTYPE next = GLOBALTYPE::None;
    // The order of this list is the priority. With two Chest_Better and one Chest_Good queued, a
    // Chest_Better moves up, its counter drops to 1 and Chest_Good stays at 1. The break keeps it
    // to one chest per opening.
    for (GLOBALTYPE queued : {GLOBALTYPE::Chest_Best, GLOBALTYPE::Chest_Better, GLOBALTYPE::Chest_Good}) {
        const int32_t count = GetChestCount(queued);
        if (count <= 0) continue;
        store->setInt(GetChestTypeSaveValue(queued), count - 1);
        next = queued;
        break;
    }
    // Written in both cases: with an empty queue this stores None and so clears the slot,
    // otherwise the opened chest could be opened again.
    store->setInt(IntValues::Chest_Slot_1, static_cast<int32_t>(next));
    // With nothing queued the old end time stays, which does no harm because AddNewChest sets a
    // new one when it fills the slot.
    if (next != GLOBALTYPE::None) ResetChestTimer();
    // Just the type is returned; no rewards are granted here. They come from passing it to
    // OpenChest.
    return opened;
}

std::vector<Structs::Value> DataHandler::OpenChest(GLOBALTYPE chestType, Analytics::CHEST_GAIN_REASON reason,
                                                   float rewardMultiplier) {
    (void)reason;
    // None is what TryOpenSlotOneChest returns when nothing was opened, so its result can be
    // passed on directly without causing an error log.
    if (chestType == GLOBALTYPE::None) return {};
    const ResLoad* loader = ResLoad::instance();
    const CurrenciesAsset* chests = loader != nullptr ? loader->currenciesAsset.get() : nullptr;
    std::vector<Structs::Value> rewards;
    if (chests != nullptr) rewards = chests->CreateChestRewards(chestType);
    // Covers both an absent asset and a chest that produced nothing. The caller sees an empty list
    // and nothing has been granted.
    if (rewards.empty()) {
        Log::WriteError("Failed to create rewards from chest");
        return rewards;
    }
    const GeneralConfigsAsset* tuning = Tuning();
    const bool tightEnergy = tuning != nullptr && tuning->CheckFlag(GeneralConfigsAsset::BOOLEANFLAGS::TightEnergy);
    // Rounding to four decimals removes the error of the float. 1.3f is really about 1.29999995,
    // so 10 coins would give 12.9999995 and be cut to 12; rounded to 1.3 first, they give 13.
    const double multiplier = std::round(static_cast<double>(rewardMultiplier) * 10000.0) / 10000.0;
    for (const Structs::Value& value : rewards) {
        // With the TightEnergy flag set, energy from chests is not credited.
        if (value.Type == GLOBALTYPE::Currency_Energy && tightEnergy) continue;
        // Fractions are cut, not rounded: 1.5 times 5 is 7.5 and gives 7. A result of 0 is then
        // ignored by GiveCurrency.
        const double scaled = std::trunc(multiplier * static_cast<double>(value.Amount));
        // Must come before the cast, because converting a double outside the int range is
        // undefined behaviour.
        const double clamped = std::clamp(scaled, static_cast<double>(std::numeric_limits<int32_t>::min()),
                                          static_cast<double>(std::numeric_limits<int32_t>::max()));
        GiveCurrency(value.Type, static_cast<int32_t>(clamped), CURRENCY_SOURCE::chest, false);
    }
    return rewards;
}

// ---- unlocks of sites and power-ups ----

void DataHandler::UnlockSite(Enums::Site site) {
    UserData* store = userData();
    const ThemeInfoAsset* themes = Themes();
    // Which flag belongs to a site is known by the theme asset alone, so without it nothing can be
    // unlocked and the attempt is logged.
    if (store == nullptr || themes == nullptr) {
        Log::WriteError("UnlockSite without the theme asset " + std::to_string(static_cast<int32_t>(site)));
        return;
    }
    const IntValueFlag flag = themes->GetUnlockValue(site);
    // None means the site has no unlock flag; its linked sites are still handled below.
    if (flag != IntValueFlag::None) store->setIntFlag(flag, true);
    // A bit mask in which bit i stands for the site with value i. A mask of 5, binary 101, also
    // unlocks sites 0 and 2. Links are followed one level deep: the links of a linked site are not
    // read.
    const auto linked = static_cast<uint32_t>(themes->GetLinkedSites(site));
    // Covers site values 0 to 12. A site with a higher value would need this bound raised before
    // its link has any effect.
    for (int32_t i = 0; i <= 12; ++i) {
        if ((linked & (1u << i)) == 0) continue;
        const IntValueFlag linkedFlag = themes->GetUnlockValue(static_cast<Enums::Site>(i));
        if (linkedFlag != IntValueFlag::None) store->setIntFlag(linkedFlag, true);
    }
}

// Both callers test for None, so an unknown type is logged here and then leads to no write and no
// read of a flag.
IntValueFlag DataHandler::GetPowerUpDataSaveValue(GLOBALTYPE powerUpType) {
    switch (powerUpType) {
        case GLOBALTYPE::Skill_SuperPowers: return IntValueFlag::PowerUp_SuperPowers_Unlocked;
        case GLOBALTYPE::Skill_DoubleCoins: return IntValueFlag::PowerUp_DoubleCoins_Unlocked;
        case GLOBALTYPE::Skill_Magnet: return IntValueFlag::PowerUp_Magnet_Unlocked;
        case GLOBALTYPE::Skill_FirstPerson: return IntValueFlag::PowerUp_FirstPerson_Unlocked;
        case GLOBALTYPE::Skill_Pogostick: return IntValueFlag::PowerUp_Pogostick_Unlocked;
        default:
            Log::WriteError("Unknown powerUpType " + std::to_string(static_cast<int32_t>(powerUpType)));
            return IntValueFlag::None;
    }
}

// GiveCurrency reaches this with a reward amount cast to the type, so the value may be any
// positive number; the None test stops those that name no power-up.
void DataHandler::UnlockPowerUp(GLOBALTYPE powerUpType) {
    const IntValueFlag flag = GetPowerUpDataSaveValue(powerUpType);
    UserData* store = userData();
    if (store != nullptr && flag != IntValueFlag::None) store->setIntFlag(flag, true);
}

// An unknown type or an absent store reads as locked. An unknown type also logs an error on every
// call, so this should not be used to probe arbitrary types.
bool DataHandler::IsPowerUpUnlocked(GLOBALTYPE powerUpType) {
    const IntValueFlag flag = GetPowerUpDataSaveValue(powerUpType);
    UserData* store = userData();
    return store != nullptr && flag != IntValueFlag::None && store->getIntFlag(flag);
}

