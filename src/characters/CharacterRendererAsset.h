#pragma once
// The customization data of a customizable character ("XFiles/Characters/RendererAssets/" + character name
// + "Renderer.asset", loaded on demand by the character renderer): its slots with their choices and
// colours, the body parts of each choice, which categories conflict, the mesh levels of detail, and the
// conversion of the chosen indexes to and from the two 9-byte arrays of a ghost record. Main thread only.
#include <cstdint>
#include <vector>

#include "assets/ResLoadImages.h"
#include "characters/CharacterEnums.h"
#include "core/Enums.h"
#include "data/IntValueFlag.h"
#include "data/Structs.h"
#include "data/UserDataValues.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/math/Color.h"
#include "engine/object/Ptr.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/serialize/MathFields.h"

class UserData;

class CharacterRendererAsset : public engine::ScriptableObject {
public:
    using IntValues = Brisko::UserDataHandling::IntValues;
    using IntValueFlag = Brisko::UserDataHandling::IntValueFlag;

    // The number of customization slots a ghost record stores (slot type k + 1 at entry k).
    static constexpr int32_t kCustomizationSlotCount = 9;

    struct CustomizationSlotConflicts {
        Enums::CustomizationPartCategory category = Enums::CustomizationPartCategory::None;
        Enums::CustomizationPartCategoryFlags conflicts = Enums::CustomizationPartCategoryFlags::None;
        template <class F>
        static void Fields(F& f) {
            f("category", &CustomizationSlotConflicts::category)("conflicts", &CustomizationSlotConflicts::conflicts);
        }
    };

    struct Colors {
        Structs::Value unlockPrice;
        IntValueFlag unlockedSaveValue = IntValueFlag::None;
        engine::Color32 color1, color2, color3;

        Colors() = default;
        // All three colours are color1.
        Colors(engine::Color32 c1, Structs::Value price, IntValueFlag flag)
            : unlockPrice(price), unlockedSaveValue(flag), color1(c1), color2(c1), color3(c1) {}
        Colors(engine::Color32 c1, engine::Color32 c2, engine::Color32 c3, Structs::Value price, IntValueFlag flag)
            : unlockPrice(price), unlockedSaveValue(flag), color1(c1), color2(c2), color3(c3) {}

        template <class F>
        static void Fields(F& f) {
            f("unlockPrice", &Colors::unlockPrice)("unlockedSaveValue", &Colors::unlockedSaveValue)(
                "color1", &Colors::color1)("color2", &Colors::color2)("color3", &Colors::color3);
        }
    };

    struct BodyPart {
        Enums::CustomizationPartCategory category = Enums::CustomizationPartCategory::None;
        engine::Ptr<engine::Mesh> mesh;
        engine::Ptr<engine::Texture> texture;
        Colors colors;

        BodyPart() = default;
        BodyPart(Enums::CustomizationPartCategory c, engine::Mesh* m, engine::Texture* t, Colors col)
            : category(c), mesh(m), texture(t), colors(col) {}
        // Colours (0, 0, 0, 0), no price and no save flag.
        BodyPart(Enums::CustomizationPartCategory c, engine::Mesh* m, engine::Texture* t) : category(c), mesh(m), texture(t) {}

        template <class F>
        static void Fields(F& f) {
            f("category", &BodyPart::category)("mesh", &BodyPart::mesh)("texture", &BodyPart::texture)(
                "colors", &BodyPart::colors);
        }
    };

    struct CustomizationSlotChoice {
        ResLoadImages::DataTextures iconEnum = ResLoadImages::DataTextures::None;
        bool sharedSkinColor = false;  // the parts take the skin colour as their third colour
        std::vector<Colors> colorChoices;
        std::vector<BodyPart> combineSkinnedMeshes;
        template <class F>
        static void Fields(F& f) {
            f("iconEnum", &CustomizationSlotChoice::iconEnum)("sharedSkinColor", &CustomizationSlotChoice::sharedSkinColor)(
                "colorChoices", &CustomizationSlotChoice::colorChoices)(
                "combineSkinnedMeshes", &CustomizationSlotChoice::combineSkinnedMeshes);
        }
    };

    struct CustomizationSlot {
        Enums::CustomatizationType slot = Enums::CustomatizationType::None;
        IntValues choiceIndexEquippedSaveValue = IntValues::None;  // None: not saved
        IntValues colorIndexEquippedSaveValue = IntValues::None;   // None: not saved
        ResLoadImages::Images iconEnum = ResLoadImages::Images::None;
        std::vector<CustomizationSlotChoice> choices;
        template <class F>
        static void Fields(F& f) {
            f("slot", &CustomizationSlot::slot)("choiceIndexEquippedSaveValue", &CustomizationSlot::choiceIndexEquippedSaveValue)(
                "colorIndexEquippedSaveValue", &CustomizationSlot::colorIndexEquippedSaveValue)(
                "iconEnum", &CustomizationSlot::iconEnum)("choices", &CustomizationSlot::choices);
        }
    };

    struct MeshLods {
        engine::Ptr<engine::Mesh> lod0;
        engine::Ptr<engine::Mesh> lod1;
        template <class F>
        static void Fields(F& f) {
            f("lod0", &MeshLods::lod0)("lod1", &MeshLods::lod1);
        }
    };

    Enums::Character targetCharacter = Enums::Character::None;
    engine::Ptr<engine::Material> overrideMaterial;
    std::vector<CustomizationSlotConflicts> customizationSlotConflicts;  // by category value
    std::vector<CustomizationSlot> customizationSlots;
    std::vector<MeshLods> meshLods;

    template <class F>
    static void Fields(F& f) {
        using S = CharacterRendererAsset;
        f("targetCharacter", &S::targetCharacter)("overrideMaterial", &S::overrideMaterial)(
            "customizationSlotConflicts", &S::customizationSlotConflicts)("customizationSlots", &S::customizationSlots)(
            "meshLods", &S::meshLods);
    }

    // The first entry whose lod0 is mesh, and its index; an empty entry and -1 when none.
    MeshLods FindMeshLod(const engine::Mesh* mesh, int32_t& index) const;
    // The conflicts of a category (0 < category < entries); otherwise logged "CustomizationPartCategory
    // value oob <n> <name>" and None.
    Enums::CustomizationPartCategoryFlags GetConflictsForCategory(Enums::CustomizationPartCategory category) const;
    // The union over the choice's parts (None without parts).
    Enums::CustomizationPartCategoryFlags GetConflictsForChoice(const CustomizationSlotChoice& choice) const;
    // A copy of the first slot of that type; an all-zero record when none.
    CustomizationSlot FindCustomizationSlot(Enums::CustomatizationType slot) const;

    // Writes the saved choice and colour of every slot of type 1..maxCount into entry type - 1 of the two
    // buffers (their low 8 bits; 0 for a slot without a save key); entries of slots the asset lacks stay
    // as they were. A slot of another type counts against maxErrorsToPrint and is logged "CustomizationSlot
    // value oob <type> at slot index <i> asset <name>" once the count has reached 0. `save` is the save
    // store read (the game-data facade's when nullptr).
    void FillCustomizationChoicesToBytes(int8_t* slotIndexes, int8_t* colorIndexes, int32_t maxCount,
                                         int32_t maxErrorsToPrint, const UserData* save = nullptr) const;
    // One entry per slot of the asset: the signed byte of its type (sign-extended), 0 for a slot of a
    // type outside 1..maxCount (counted and logged as above).
    void CustomizationBytesToChoicesArrays(const int8_t* slotIndexes, const int8_t* colorIndexes, int32_t maxCount,
                                           std::vector<int32_t>& slotChoiceIndexes,
                                           std::vector<int32_t>& colorChoiceIndexes, int32_t maxErrorsToPrint) const;
};
