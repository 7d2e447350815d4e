// The references of the shipped content, read from the bundles the build packed: every scene and every
// object template is built as a dormant tree (nothing wakes), and each of the game's components must
// have every reference it holds set and resolved. A reference that names nothing is a warning of the
// builder; an unset one shows as null when the component's fields are written out. The few references
// the game does not read (or reads only once a later part fills them) are listed below with the reason.
// The calls of buttons must reach a method registered for a component of their target.
#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/CoreTestFixture.h"
#include "core/ProjectLayers.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/Caching.h"
#include "engine/assets/Resources.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/routine/Invoke.h"
#include "engine/serialize/JsonValue.h"
#include "engine/ui/controls/Button.h"
#include "ui/GUIPanelBase.h"

namespace {

namespace fs = std::filesystem;

fs::path BuildFolder() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path(); }

std::string TypeName(const std::type_info& type) {
    int status = 0;
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable != nullptr ? readable : type.name();
    std::free(readable);
    return name;
}

// References that may stay unset, as "Type.field" (a nested member adds "/name" or "/index").
const std::set<std::string>& Unread() {
    static const std::set<std::string> names = {
        // The ad mediation, local notifications and store purchases of the main object are empty in this
        // edition: nothing calls into them.
        "Main.IronSourceEventListener",
        "Main.LocalNotificationControllerBase",
        "Main.IAPHandler",
        // The analytics provider is empty in this edition.
        "Main.FlurryHandler",
        // The power-up executers come with the skill system.
        "Main.skillExecuter",
        "Main.skillExecuterNoKill",
        // The notices texts are optional: without them no notices file is written.
        "Loading.LicenseFileAndroid",
        "Loading.LicenseFileiOS",
        // The boot scene cannot name a bundle asset (no bundle is open yet); the project's paths are
        // read through the asset registry's copy.
        "Settings.generalAssetsSettings",
        // No story missions are authored yet: the run statistics answer no mission.
        "ResLoad.missionsAsset",
        "ResLoad.missionsInfoAsset",
        // The town-repair asset is not authored yet: the mission area's buy button buys nothing until it is.
        "ResLoad.MissionFixesAsset",
        // The run camera director's backgrounds come with the curved world and background.
        "CameraController.spaceBackground",
        "CameraController.runBackground",
        // The level's director has no menu group; nothing moves the menu group's dolly.
        "CameraController.menuCameras",
        "MenuCameras.menuCameraDolly",
        // The boot and loading cameras draw nothing in 3D: they publish no view matrix.
        "ViewMatrixSetter.DummyCamera",
        // No material or texture assets are authored for the level yet; the level's copies stay empty.
        "LevelController.FirstPersonCoinTexture",
        "LevelController.FlashMaterial",
        // The balloon target and the cut-scene camera belong to later mission and camera content.
        "LevelController.Balloon",
        "LevelController.CutSceneCameraController",
        // The menu's character stand-in has no model yet: the character rig builds its animators.
        "MainCharacterController.MyAnimator",
        "MainCharacterController.CapeAnimator",
        // The character template's shadow is made with the player ("Prefabs/MainCharacterShadow"); the
        // menu's stand-in player has no movement controllers (it never runs).
        "MainCharacterController.Shadow",
        "MainCharacterController.BasicRunner",
        "MainCharacterController.WallRunner",
        "MainCharacterController.SuperHeroRunner",
        // The HUD registers itself with the energy meters when it shows.
        "EnergyController.gameplayCanvas",
        // A marker of a character model names only its global type; no asset describes the anchor.
        "ObjectGlobalInfo.assetInfo",
        // A label may keep its font's own material.
        "LocalizationUIElement.fontMaterial",
        // A button's receiver is the main object's UI input hub, which a template cannot name: the button
        // takes it when it starts. Passing another transform than the button's own is optional.
        "InputListener.target",
        "InputListener.replaceTarget",
        // An animation driver plays its animator's close unless a close timeline is given.
        "UIPanelAnimatorHelper.CloseTimeline",
        // A popup addon has only the buttons and parts its answers use; the popup skips the others.
        "PopupAddon.objNormalBtn",
        "PopupAddon.OKButton",
        "PopupAddon.CancelButton",
        "PopupAddon.CloseTimeline",
        "PopupAddon.ExtraObject",
        "PopupAddon.CloseButton",
        // An addon's own title or upper text is a fixed label: only the texts its opener writes are named.
        "PopupAddon.HeaderText",
        "PopupAddon.UpperText",
        // Lane objects, props and lane pieces carry only the parts their kind has: most obstacles have no
        // ramp, reaction animator, animated material or randomly coloured part, a template has no group
        // parent, and a decoration or lane piece may go without shadow or visibility blocker.
        "LaneObject.RampCollider",
        "LaneObject.MyShaderValueSetter",
        "LaneObject.RandomizeColorRenderer",
        "LaneObject.MyParentObject",
        "LaneObject.EffectAnimator",
        // Only a game-mode trigger leads the character to a bone.
        "LevelTrigger.ActivatorBone",
        "Prop.Shadow",
        "Prop.RandomizeColorRenderer",
        "LaneAsset.VisibilityBlocker",
        "LaneAsset.Shadow",
        // The level's triggers are fixed boxes on the road: none is carried by a bone.
        "LevelTrigger.ActivatorBone",
    };
    return names;
}

// The panel base's optional parts (a resizable content, a close button, a linked item, a darkening):
// a screen sets those it has.
bool OptionalPanelPart(const std::string& member) {
    return member == "/ResizableContent" || member == "/closeButton" || member == "/linkedItem" ||
           member == "/darkening";
}

// Every null member under `json`, as paths below `prefix`.
void Nulls(engine::JsonValue json, const std::string& prefix, std::vector<std::string>& out) {
    if (json.isNull()) {
        out.push_back(prefix);
        return;
    }
    if (json.isObject()) {
        json.forEachMember([&](std::string_view key, engine::JsonValue value) { Nulls(value, prefix + "/" + std::string(key), out); });
    } else if (json.isArray()) {
        for (size_t i = 0; i < json.size(); ++i) Nulls(json[i], prefix + "/" + std::to_string(i), out);
    }
}

void Walk(const engine::GameObject& go, const std::string& path, std::vector<std::string>& problems) {
    for (int32_t i = 0; i < go.componentCount(); ++i) {
        const engine::Component* c = go.GetComponentAtIndex(i);
        if (c == nullptr) continue;
        const std::string type = TypeName(typeid(*c));
        if (const auto* button = dynamic_cast<const engine::Button*>(c)) {
            // A button's calls name an object of the tree and a method registered for one of its components.
            for (const engine::PersistentCall& call : const_cast<engine::Button*>(button)->onClick().persistentCalls()) {
                bool found = false;
                if (engine::GameObject* target = call.target.get()) {
                    for (int32_t k = 0; k < target->componentCount() && !found; ++k)
                        found = engine::detail::FindInvokeTarget(*target->GetComponentAtIndex(k), call.method) != nullptr;
                }
                if (!found) problems.push_back(path + ": the button's call '" + call.method + "' reaches no method");
            }
        }
        if (type.starts_with("engine::")) continue;  // the toolkit's own optional references
        const engine::ComponentTypeInfo* info = engine::ComponentRegistry::Find(typeid(*c));
        if (info == nullptr || info->write == nullptr) continue;
        engine::JsonDocument doc;
        engine::WriteContext ctx;
        info->write(*c, doc.writer(), ctx);
        std::vector<std::string> nulls;
        Nulls(doc.root(), "", nulls);
        for (const std::string& member : nulls) {
            const std::string field = info->name + "." + member.substr(1);
            if (dynamic_cast<const GUIPanel*>(c) != nullptr && OptionalPanelPart(member)) continue;
            if (Unread().count(field)) continue;
            // The menu's director shows only the menu group: it has none of the run's cameras and movers.
            if (info->name == "CameraController" && path.find("mainmenu.scene") != std::string::npos &&
                field != "CameraController.mainCamera" && field != "CameraController.menuCameras")
                continue;
            problems.push_back(path + ": " + field + " is not set");
        }
    }
    for (int32_t i = 0; i < go.transform()->childCount(); ++i) {
        const engine::GameObject* child = go.transform()->GetChild(i)->gameObject();
        Walk(*child, path + "/" + child->name(), problems);
    }
}

class ShippedContentReferencesTest : public core_test::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        if (!fs::exists(BuildFolder() / "StreamingAssets" / engine::AssetBundleManifest::kFileName) ||
            !fs::exists(BuildFolder() / "Resources" / engine::Resources::kFileName))
            GTEST_SKIP() << "content not packed";
        engine::Resources::folder((BuildFolder() / "Resources").string());
        // The game names its layers before any content is read.
        RegisterProjectLayers();
    }
    void TearDown() override {
        engine::Engine::Reset();
        engine::AssetBundle::UnloadAllAssetBundles(true);
        engine::Resources::folder("");
        CoreTest::TearDown();
    }

    // Builds every scene and template of the bundle and walks it; the builder's warnings count too.
    void Check(engine::AssetBundle& bundle, std::vector<std::string>& problems, int& walked) {
        for (const std::string& path : bundle.GetAllAssetNames()) {
            const bool scene = path.ends_with(".scene");
            if (!scene && !path.ends_with(".prefab")) continue;
            const size_t before = log.entries().size();
            engine::GameObject* root = nullptr;
            if (scene) {
                // A scene's paths start at a root object's name: as the children of one template root they
                // resolve the same way.
                std::shared_ptr<const engine::JsonDocument> doc = bundle.LoadDocument(path);
                ASSERT_NE(doc, nullptr) << path;
                engine::JsonDocument wrapper;
                wrapper.writer().member("name").setString(path);
                wrapper.writer().member("children").setValue(doc->root().find("roots"));
                root = engine::detail::BuildTemplatePrototype(wrapper.root(), path, nullptr);
            } else {
                root = bundle.LoadAsset<engine::GameObject>(path);
            }
            ASSERT_NE(root, nullptr) << path;
            ++walked;
            Walk(*root, path, problems);
            const auto entries = log.entries();
            for (size_t i = before; i < entries.size(); ++i) {
                const auto& e = entries[i];
                if (e.type != engine::LogType::Log) problems.push_back(path + ": " + e.text);
            }
        }
    }
};

TEST_F(ShippedContentReferencesTest, EveryReferenceOfTheGamesComponentsIsSetAndResolves) {
    std::vector<std::string> problems;
    int walked = 0;
    // The built-in resources first, alone: the boot scene is built before any bundle is open, so its
    // references must resolve there.
    engine::AssetBundle* resources = engine::Resources::bundle();
    ASSERT_NE(resources, nullptr);
    Check(*resources, problems, walked);

    const std::string folder = (BuildFolder() / "StreamingAssets").string();
    engine::AssetBundle* assets = engine::AssetBundle::LoadFromFile(folder + "/bundleresources");
    engine::AssetBundle* scenes = engine::AssetBundle::LoadFromFile(folder + "/bundlescenes");
    ASSERT_NE(assets, nullptr);
    ASSERT_NE(scenes, nullptr);
    Check(*assets, problems, walked);
    Check(*scenes, problems, walked);

    EXPECT_GE(walked, 5);  // the boot scene, the four bundled scenes and the templates
    std::string text;
    for (const std::string& p : problems) text += p + "\n";
    EXPECT_EQ(text, "");
}

}  // namespace
