#pragma once
// Enumerations of the characters, their accessories, rigs, customization slots and clips. The numbers are
// stored (saves, ghost records, authored assets) and must never change; each enumeration has the width of
// the field that stores it. The vehicle and stunt types live with the tuning asset (data/ConfigEnums.h).
#include <cstdint>

#include "data/ConfigEnums.h"
#include "engine/serialize/EnumNames.h"

namespace Enums {

// Who a character object belongs to.
enum class CharacterType : uint8_t { None = 0, Player = 1, Bot = 2, Ghost = 3 };

inline engine::EnumTable<CharacterType> EnumNames(CharacterType) {
    static constexpr engine::EnumEntry<CharacterType> kNames[] = {{"None", CharacterType::None},
                                                                  {"Player", CharacterType::Player},
                                                                  {"Bot", CharacterType::Bot},
                                                                  {"Ghost", CharacterType::Ghost}};
    return kNames;
}

// The accessories a character can wear. Callers of the player factory also pass COUNT to mean "no
// override: the saved accessory".
#define BRISKO_ACCESSORY_TYPE(X)                                                                             \
    X(None, 0) X(Cape, 1) X(Light_Helmet, 2) X(Sunglasses, 3) X(Gas_Mask, 4) X(Crown, 5) X(Aeon_Visor, 6)   \
    X(Fire_Pib, 7) X(Earth_Pib, 8) X(Ice_Pib, 9) X(Wind_Pib, 10) X(Tibbo_X, 11) X(COUNT, 12)
BRISKO_CONFIG_ENUM(AccessoryType, uint8_t, BRISKO_ACCESSORY_TYPE)

// Bit flags: how an accessory changes the character's look.
#define BRISKO_ACCESSORY_APPEARANCE_FLAGS(X)                                                               \
    X(None, 0) X(HideAntenna, 2) X(HideHeadAccessory, 4) X(RemoveEyelids, 8) X(RemoveEyes, 16)             \
    X(FreezeEyelidMotion, 32)
BRISKO_CONFIG_ENUM(AccessoryAppearanceFlags, uint8_t, BRISKO_ACCESSORY_APPEARANCE_FLAGS)

// Bit flags: what an accessory lets the runner do.
#define BRISKO_ACCESSORY_MECHANIC_FLAGS(X) X(None, 0) X(Glide, 2) X(Placeholder, 4)
BRISKO_CONFIG_ENUM(AccessoryMechanicFlags, int32_t, BRISKO_ACCESSORY_MECHANIC_FLAGS)

// The animation rig a character's clips are made for.
#define BRISKO_CHARACTER_RIG_TYPE(X) X(Pibmie, 0) X(Human, 1) X(Human2, 2) X(COUNT, 3)
BRISKO_CONFIG_ENUM(CharacterRigType, uint8_t, BRISKO_CHARACTER_RIG_TYPE)

// The customization slots of a customizable character (spelled so).
#define BRISKO_CUSTOMATIZATION_TYPE(X)                                                                      \
    X(None, 0) X(Torso, 1) X(Antenna, 2) X(Eyes, 3) X(Teeth, 4) X(Outfit, 5) X(Accessory, 6) X(WinAnimation, 7) \
    X(Gloves, 8) X(Shoes, 9) X(COUNT, 10)
BRISKO_CONFIG_ENUM(CustomatizationType, uint8_t, BRISKO_CUSTOMATIZATION_TYPE)

// The body-part categories of a customizable character.
#define BRISKO_CUSTOMIZATION_PART_CATEGORY(X)                                                                 \
    X(None, 0) X(Body, 1) X(Outfit, 2) X(Antenna, 3) X(Tiara, 4) X(Sunglasses, 5) X(Hat, 6) X(GloveHat, 7)       \
    X(HelmetFull, 8) X(Pupils, 9) X(EyeLashes, 10) X(EyeBalls, 11) X(EyeLids, 12) X(Teeth, 13) X(FootL, 14)      \
    X(FootR, 15) X(ShoeL, 16) X(ShoeR, 17) X(HandL, 18) X(HandR, 19) X(GloveL, 20) X(GloveR, 21) X(Glove_LR, 22) \
    X(Shoe_LR, 23) X(Goggles, 24) X(MAX, 25)
BRISKO_CONFIG_ENUM(CustomizationPartCategory, int32_t, BRISKO_CUSTOMIZATION_PART_CATEGORY)

// One bit per category: 1 shifted left by the category's number.
#define BRISKO_CUSTOMIZATION_PART_CATEGORY_FLAGS(X)                                                                \
    X(None, 0) X(Body, 1 << 1) X(Outfit, 1 << 2) X(Antenna, 1 << 3) X(Tiara, 1 << 4) X(Sunglasses, 1 << 5)          \
    X(Hat, 1 << 6) X(GloveHat, 1 << 7) X(HelmetFull, 1 << 8) X(Pupils, 1 << 9) X(EyeLashes, 1 << 10)                 \
    X(EyeBalls, 1 << 11) X(EyeLids, 1 << 12) X(Teeth, 1 << 13) X(FootL, 1 << 14) X(FootR, 1 << 15) X(ShoeL, 1 << 16) \
    X(ShoeR, 1 << 17) X(HandL, 1 << 18) X(HandR, 1 << 19) X(GloveL, 1 << 20) X(GloveR, 1 << 21)                      \
    X(Glove_LR, 1 << 22) X(Shoe_LR, 1 << 23) X(Goggles, 1 << 24)
BRISKO_CONFIG_ENUM(CustomizationPartCategoryFlags, int32_t, BRISKO_CUSTOMIZATION_PART_CATEGORY_FLAGS)

inline CustomizationPartCategoryFlags operator|(CustomizationPartCategoryFlags a, CustomizationPartCategoryFlags b) {
    return static_cast<CustomizationPartCategoryFlags>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}

// The clips of a rig's clip table, entry type - 1. A clip of the rig "Pibmie" is named "Super_Pib_" and
// the type's name.
#define BRISKO_ANIMATION_CLIP_TYPE(X)                                                                              \
    X(None, 0) X(Run_Loop, 1) X(Jump_Phase_1, 2) X(Jump_Phase_2, 3) X(Jump_Phase_3, 4) X(Hi_Jump_Phase_1, 5)         \
    X(Hi_Jump_Phase_2, 6) X(Hi_Jump_Phase_3, 7) X(Change_Lane_L, 8) X(Change_Lane_R, 9) X(Change_Lane_Air_L, 10)     \
    X(Change_Lane_Air_R, 11) X(Side_Collision_L, 12) X(Side_Collision_R, 13) X(Death_Phase_1_Spin, 14)               \
    X(Death_Phase_2_Stun_Loop, 15) X(Death_Phase_3_B_To_Game, 16) X(Death_Phase_3_End, 17) X(Slide, 18) X(Hit, 19)  \
    X(MM_Idle_Loop, 20) X(MM_Fidget, 21) X(MM_Move_To_Position, 22) X(MM_Prepare_Loop, 23) X(Quick_Land, 24)         \
    X(Quick_Roll, 25) X(SHL_Part_1_Phase_1_Into_Cannon, 26) X(SHL_Part_1_Phase_2_In_the_Cannon, 27)                  \
    X(SHL_Part_2_Phase_1_Fly_to_Camera, 28) X(SHL_Part_2_Phase_2_Drop_to_World_Pivot, 29)                            \
    X(SHL_Part_2_Phase_3_Fly_Loop, 30) X(SHL_Part_2_Phase_3_Lane_Change_L, 31) X(SHL_Part_2_Phase_3_Lane_Change_R, 32) \
    X(SHL_Part_3_Phase_1_Landing, 33) X(SHL_Part_3_Phase_2_Landing, 34) X(Wall_Run_L, 35) X(Wall_Run_R, 36)          \
    X(Comp_Mission_General_Phase_1, 37) X(Comp_Mission_General_Phase_2_Dance_Loop, 38) X(Comp_Mission_Item_Phase_1, 39) \
    X(Comp_Mission_Item_Phase_2_Loop, 40) X(Comp_Mission_Item_Phase_2_Drink_Loop, 41) X(Comp_Mission_Idea_Phase_1, 42) \
    X(Comp_Mission_Idea_Phase_2_Loop, 43) X(Mission_1_Phase_1, 44) X(Mission_1_Phase_2_Hang_Loop, 45)                \
    X(Mission_1_Phase_3_Fall, 46) X(Vehicle_Scooter_Drive, 47) X(Vehicle_Scooter_Kick, 48)                            \
    X(Vehicle_Scooter_Jump_Phase_1, 49) X(Vehicle_Scooter_Jump_Phase_2, 50) X(Vehicle_Scooter_Jump_Phase_3, 51)      \
    X(Vehicle_Scooter_Turn_L, 52) X(Vehicle_Scooter_Turn_R, 53) X(COUNT, 54)
BRISKO_CONFIG_ENUM(AnimationClipType, uint8_t, BRISKO_ANIMATION_CLIP_TYPE)

}  // namespace Enums
