/*
 * Binds names to classes in two registries: data assets go to ScriptableObject and scene
 * components to ComponentRegistry. One function makes all the entries in a single run, and a
 * static flag turns later calls into no-ops.
 */
#include "level/LevelToolkitTypes.h"

#include "engine/assets/ScriptableObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "level/BezierCurveData.h"
#include "level/LevelLayoutAssetBase.h"
#include "level/LevelLayoutConfigsAsset.h"
#include "level/LevelObjectsCreatorBase.h"
#include "level/MovementPattern.h"
#include "level/MovementPatternController.h"
#include "level/PathDrawer.h"
#include "level/RotateObject.h"

void RegisterLevelToolkitTypes() {
    static bool done = false;
    if (done) return;
    // Set before the registrations, so a nested call would return at once; it is a plain bool with
    // no lock.
    done = true;
    using engine::ComponentRegistry;
    using engine::ScriptableObject;
    // Names leave out the namespace, as in "BezierCurveData" for Bezier::BezierCurveData.
    ScriptableObject::Register<MovementPattern>("MovementPattern");
    ScriptableObject::Register<Bezier::BezierCurveData>("BezierCurveData");
    ScriptableObject::Register<Brisko::Base::LevelLayoutAssetBase>("LevelLayoutAssetBase");
    ScriptableObject::Register<Brisko::Base::LevelLayoutConfigsAssetBase>("LevelLayoutConfigsAssetBase");
    ScriptableObject::Register<Brisko::Base::LevelLayoutConfigsAsset>("LevelLayoutConfigsAsset");
    ComponentRegistry::Register<MovementPatternController>("MovementPatternController");
    ComponentRegistry::Register<PathDrawer>("PathDrawer");
    ComponentRegistry::Register<RotateObject>("RotateObject");
    ComponentRegistry::Register<Rotator>("Rotator");
    ComponentRegistry::Register<MoveObjectToPosition>("MoveObjectToPosition");
    ComponentRegistry::Register<Brisko::Base::LevelObjectsCreatorBase>("LevelObjectsCreatorBase");
}
