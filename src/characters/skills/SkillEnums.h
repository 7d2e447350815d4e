/*
 * Defines the small integer codes of the skill system and, beside each enum, a table pairing every
 * enumerator with its spelling. Generic code can call EnumNames with a value of the enum type and
 * get the matching table, because argument-dependent lookup finds the overload in the enum's own
 * namespace. Adding an enumerator therefore takes two edits, one in the enum and one in its table,
 * and the compiler does not report a forgotten entry. SkillData differs from the rest: its values
 * are single bits, combined with operator| and tested with HasAll.
 */
#pragma once
// The enumerations of the skill system: item actions, skill types, editor groups, stat types, stat growth
// rules and the kinds of data one skill hands to later skills.
#include <cstdint>

#include "engine/serialize/EnumNames.h"

namespace Brisko::Base {

// The item action that starts a skill group (only OnActivate starts groups in this game).
enum class ITEMACTION : uint8_t {
    None = 0,
    OnAttack = 1,
    OnActivate = 2,
    OnDamageTaken = 3,
    OnDeath = 4,
    OnUiPanelActivated = 5,
};

// The parameter is unnamed because only its type matters: it selects the overload, and the value
// passed has no effect on the result.
inline engine::EnumTable<ITEMACTION> EnumNames(ITEMACTION) {
    // Static storage keeps the array alive after the return, and since the function is inline, all
    // source files that include it share one copy.
    static constexpr engine::EnumEntry<ITEMACTION> kNames[] = {
        {"None", ITEMACTION::None},           {"OnAttack", ITEMACTION::OnAttack},
        {"OnActivate", ITEMACTION::OnActivate}, {"OnDamageTaken", ITEMACTION::OnDamageTaken},
        {"OnDeath", ITEMACTION::OnDeath},     {"OnUiPanelActivated", ITEMACTION::OnUiPanelActivated},
    };
    return kNames;
}

enum class SKILLTYPE : uint8_t {
    None = 0,
    DoubleCoins = 1,
    Magnet = 2,
    FirstPerson = 3,
    SuperHero = 4,
    Pogostick = 5,
    SuperPowers = 6,
    AlwaysActive = 7,
    DocumentationSkill = 8,
    // One past the last skill type, so real values run from 0 to 8. A new type belongs before it,
    // and MAX must then be raised by hand because the numbers are explicit.
    MAX = 9,
};

inline engine::EnumTable<SKILLTYPE> EnumNames(SKILLTYPE) {
    static constexpr engine::EnumEntry<SKILLTYPE> kNames[] = {
        {"None", SKILLTYPE::None},
        {"DoubleCoins", SKILLTYPE::DoubleCoins},
        {"Magnet", SKILLTYPE::Magnet},
        {"FirstPerson", SKILLTYPE::FirstPerson},
        {"SuperHero", SKILLTYPE::SuperHero},
        {"Pogostick", SKILLTYPE::Pogostick},
        {"SuperPowers", SKILLTYPE::SuperPowers},
        {"AlwaysActive", SKILLTYPE::AlwaysActive},
        {"DocumentationSkill", SKILLTYPE::DocumentationSkill},
        {"MAX", SKILLTYPE::MAX},
    };
    return kNames;
}

// The groups of the asset editor's skill window.
enum class SKILLGROUP : uint8_t {
    None = 0,
    Timing = 1,
    Automation = 2,
    FlowControl = 3,
    Gameplay = 4,
    Instance = 5,
    SkillData = 6,
    Stats = 7,
    Visuals = 8,
    Misc = 9,
    // Counts None as well, so an array of COUNT elements can be indexed directly by the enum
    // value, 0 to 9.
    COUNT = 10,
};

inline engine::EnumTable<SKILLGROUP> EnumNames(SKILLGROUP) {
    static constexpr engine::EnumEntry<SKILLGROUP> kNames[] = {
        {"None", SKILLGROUP::None},       {"Timing", SKILLGROUP::Timing},       {"Automation", SKILLGROUP::Automation},
        {"FlowControl", SKILLGROUP::FlowControl}, {"Gameplay", SKILLGROUP::Gameplay}, {"Instance", SKILLGROUP::Instance},
        {"SkillData", SKILLGROUP::SkillData}, {"Stats", SKILLGROUP::Stats},     {"Visuals", SKILLGROUP::Visuals},
        {"Misc", SKILLGROUP::Misc},       {"COUNT", SKILLGROUP::COUNT},
    };
    return kNames;
}

enum class STATTYPE : uint8_t {
    None = 0,
    Damage = 1,
    Defence = 2,
    Health = 3,
    SkillActivationCount = 4,
    Speed = 5,
    SodaRequirement = 6,
    Duration = 7,
    Knockback = 8,
    // Equals the number of stats including None; it is a bound, not a stat, although the name
    // table lists it too.
    COUNT = 9,
};

inline engine::EnumTable<STATTYPE> EnumNames(STATTYPE) {
    static constexpr engine::EnumEntry<STATTYPE> kNames[] = {
        {"None", STATTYPE::None},
        {"Damage", STATTYPE::Damage},
        {"Defence", STATTYPE::Defence},
        {"Health", STATTYPE::Health},
        {"SkillActivationCount", STATTYPE::SkillActivationCount},
        {"Speed", STATTYPE::Speed},
        {"SodaRequirement", STATTYPE::SodaRequirement},
        {"Duration", STATTYPE::Duration},
        {"Knockback", STATTYPE::Knockback},
        {"COUNT", STATTYPE::COUNT},
    };
    return kNames;
}

}  // namespace Brisko::Base

namespace Brisko::Skills {

// How a levelable stat grows per level.
enum class LEVELINGTYPE : uint8_t { Percentage = 0, Flat = 1, Exponential = 2 };

// There is no None here: a zero-initialised value means Percentage.
inline engine::EnumTable<LEVELINGTYPE> EnumNames(LEVELINGTYPE) {
    static constexpr engine::EnumEntry<LEVELINGTYPE> kNames[] = {
        {"Percentage", LEVELINGTYPE::Percentage},
        {"Flat", LEVELINGTYPE::Flat},
        {"Exponential", LEVELINGTYPE::Exponential},
    };
    return kNames;
}

// What a stat-modifying skill does with its value.
enum class ModifyStatAction : int32_t { Increment = 0, Set = 1, Multiply = 2, Divide = 3 };

// Zero is Increment, so a value-initialised action adds rather than doing nothing.
inline engine::EnumTable<ModifyStatAction> EnumNames(ModifyStatAction) {
    static constexpr engine::EnumEntry<ModifyStatAction> kNames[] = {
        {"Increment", ModifyStatAction::Increment},
        {"Set", ModifyStatAction::Set},
        {"Multiply", ModifyStatAction::Multiply},
        {"Divide", ModifyStatAction::Divide},
    };
    return kNames;
}

// Kinds of data that one skill's activation record offers to later skills (bit flags).
enum class SkillData : int32_t {
    None = 0,
    Source = 1,
    ActivationPosition = 2,
    TargetInstance = 4,
    TargetInstanceList = 8,
    TargetPosition = 16,
    TargetPositionList = 32,
    Parent = 64,
    Routine = 128,
    // From here on the flags no longer fit in eight bits, hence the int32_t base.
    // Instance_Projectile and Instance_ParticleSystem are separate bits that do not include
    // Instance: HasAll(Instance_Projectile, Instance) computes 512 & 256 = 0 and is false.
    Instance = 256,
    Instance_Projectile = 512,
    Instance_ParticleSystem = 1024,
};

// Only single flags have names. A combination such as Source | ActivationPosition has the value 3,
// which matches no entry.
inline engine::EnumTable<SkillData> EnumNames(SkillData) {
    static constexpr engine::EnumEntry<SkillData> kNames[] = {
        {"None", SkillData::None},
        {"Source", SkillData::Source},
        {"ActivationPosition", SkillData::ActivationPosition},
        {"TargetInstance", SkillData::TargetInstance},
        {"TargetInstanceList", SkillData::TargetInstanceList},
        {"TargetPosition", SkillData::TargetPosition},
        {"TargetPositionList", SkillData::TargetPositionList},
        {"Parent", SkillData::Parent},
        {"Routine", SkillData::Routine},
        {"Instance", SkillData::Instance},
        {"Instance_Projectile", SkillData::Instance_Projectile},
        {"Instance_ParticleSystem", SkillData::Instance_ParticleSystem},
    };
    return kNames;
}

// A scoped enum has no built-in |, so the operands go through int32_t and back.
constexpr SkillData operator|(SkillData a, SkillData b) {
    return static_cast<SkillData>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
// Every flag of `wanted` is in `have`.
constexpr bool HasAll(SkillData have, SkillData wanted) {
    // Comparing with wanted, not with zero, demands all the bits. With have = Source | Parent (65)
    // and wanted = Source | Instance (257), the & leaves 1, which is not 257, so the result is
    // false. A wanted of None is always satisfied. The inner parentheses are needed because ==
    // binds tighter than &.
    return (static_cast<int32_t>(have) & static_cast<int32_t>(wanted)) == static_cast<int32_t>(wanted);
}

}  // namespace Brisko::Skills
