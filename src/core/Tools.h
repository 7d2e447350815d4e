#pragma once
// Tools: the framework's static toolbox. Clock and date arithmetic (timestamps are 32-bit counts of
// seconds since 1970), short duration texts for timers, bit-flag operations, text utilities, version
// comparison, and operations on the object hierarchy (paths for log messages, guarded destruction,
// removing children).
//
// The clock and flag operations keep no state and may be called from any thread. The duration texts
// share one 25-character buffer and, like everything that touches engine objects, are main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/CompositeFormat.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ptr.h"
#include "assets/GlobalType.h"
#include "engine/object/Transform.h"
#include "engine/routine/Routine.h"
#include "engine/ui/TextAnchor.h"
#include "platform/DateTime.h"

namespace engine {
class Animator;
class Camera;
class Canvas;
class GridLayoutGroup;
class Mesh;
class MT19937;
class RectTransform;
class ScrollRect;
class Sprite;
class SpriteRenderer;
class TextMesh;
struct Collision;
struct RaycastResult;
}  // namespace engine

class ObjectGlobalInfo;

// Declared as a component class like the framework's other helpers, but it keeps no per-instance
// state: every operation is static.
class Tools : public engine::Behaviour {
public:
    enum class CompareResult : int32_t { False = 0, True = 1, ParseFailed = 2 };

    // The engine's unit and zero vectors.
    static constexpr engine::Vector3 ZeroVector3 = engine::Vector3::zero();
    static constexpr engine::Vector3 UpVector3 = engine::Vector3::up();
    static constexpr engine::Vector3 DownVector3 = engine::Vector3::down();
    static constexpr engine::Vector3 ForwardVector3 = engine::Vector3::forward();
    static constexpr engine::Vector3 BackVector3 = engine::Vector3::back();
    static constexpr engine::Vector3 RightVector3 = engine::Vector3::right();
    static constexpr engine::Vector3 LeftVector3 = engine::Vector3::left();
    static constexpr engine::Vector3 OneVector3 = engine::Vector3::one();
    static constexpr engine::Vector2 ZeroVector2 = engine::Vector2::zero();
    static constexpr engine::Vector2 UpVector2 = engine::Vector2::up();
    static constexpr engine::Vector2 DownVector2 = engine::Vector2::down();
    static constexpr engine::Vector2 RightVector2 = engine::Vector2::right();
    static constexpr engine::Vector2 LeftVector2 = engine::Vector2::left();
    static constexpr engine::Vector2 OneVector2 = engine::Vector2::one();

    // Ticks (100 ns) of 1970-01-01 00:00 counted from 0001-01-01.
    static constexpr int64_t TicksEpoch = INT64_C(621355968000000000);
    static constexpr const char* DateTimeFormat_FullDateTimeAndSeconds = "yyyy-MM-dd HH:mm:ss";
    static constexpr int32_t kCacheArrLength = 25;

    // ---- clock and dates (any thread) ----
    // Current UTC time in ticks.
    static int64_t getTicks();
    static platform::DateTime getDateTime();
    // Milliseconds since the UTC tick count; 2147483647 once 2^31 ms or more have passed.
    static int32_t timeSince(int64_t ticks);
    // UTC seconds since 1970, truncated to 32 bits: the timestamp of saves, timers, chests and energy.
    static int32_t getSecondsSinceEpoch();
    // The same from the local clock (local date and time counted as if they were UTC).
    static int32_t getSecondsSinceEpochNow();
    // Today's local date at 00:00 counted as if UTC.
    static int32_t getSecondsSinceEpochFromOnlyFullDays();
    static platform::DateTime SecondsSinceEpochToDateTime(int32_t s);
    // -1 (and a logged error) when the text is not a date.
    static int32_t getSecondsSinceEpochFromGivenDate(std::string_view date);
    // The local time of day as "HH:mm:ss.fff".
    static std::string timeString();
    // Also true when the clock went back (timeCurrent < timeStart - 0.001).
    static bool TimerPassed(float timeStart, float timeCurrent, float duration);

    // ---- duration texts (main thread only; each allocates only its result) ----
    static std::string ReturnTimeInMinutesSecondsFormat(int32_t seconds);
    static std::string ReturnTimeInHoursMinutesSecondsFormat(int32_t seconds, bool extraSpaceToSeconds);
    static std::string ReturnTimeInHoursMinutesSecondsFormat(int32_t seconds);
    static std::string ReturnTimeInDaysHoursMinutesSecondsFormat(int32_t seconds);
    static std::string ReturnTimeInMinutesSecondsFormat_SeparatedByColon(int32_t seconds);
    static std::string ReturnTimeInHoursMinutesSecondsFormat_SeparatedByColons(int32_t seconds);

    // ---- bit flags ----
    static constexpr bool flagContains(int32_t val, int32_t flag) { return (val & flag) != 0; }
    // Every bit of flag is set in val (an empty flag counts as set).
    static constexpr bool flagCheck(int32_t val, int32_t flag) { return (val & flag) == flag; }
    static constexpr int32_t flagSet(int32_t val, int32_t flag) { return val | flag; }
    static constexpr int32_t flagClear(int32_t val, int32_t flag) { return val & ~flag; }
    static constexpr int64_t flagClearLong(int64_t val, int64_t flag) { return val & ~flag; }
    // 1 shifted left by val mod 32: the count is masked with 31, so negative values wrap as well.
    static constexpr int32_t intToFlag(int32_t val) {
        return static_cast<int32_t>(1u << (static_cast<uint32_t>(val) & 31u));
    }
    static constexpr int32_t IndexToNegativeInt(int32_t index) { return ~index; }

    // ---- texts and versions ----
    static std::string AddNumberSpacing(const std::string& number);
    static std::string ReturnColorHexValue(const engine::Color& c);
    static std::string ChangeStringColor(std::string_view s, const engine::Color& c);
    static std::string ChangeStringColor(std::string_view s, const engine::Color32& c);
    static std::string bytesToHumanReadable(int64_t bytes, int32_t decimals);
    static CompareResult VersionGreaterOrEqual(std::string_view version, std::string_view versionNeeded,
                                               bool printErrorOnFail);
    static CompareResult VersionGreaterOrEqual(std::string_view version, uint32_t major, uint32_t minor, uint32_t build,
                                               uint32_t revision, bool printErrorOnFail);
    static bool generateApplicationVersionInt(std::string_view appVer, int32_t& ovi);
    static std::string ParsePrice(std::string_view s);
    // Composite formatting ("{0}", "{1:F2}" …); a malformed format is logged and gives the text unchanged.
    static std::string StringFormat(std::string_view text, const std::vector<FormatArg>& args);
    template <class... Args>
    static std::string StringFormat(std::string_view text, const Args&... args) {
        return StringFormat(text, std::vector<FormatArg>{FormatArg(args)...});
    }
    static int32_t GetArgumentIndexFromString(std::string_view s);
    // The 1-based number of the first line containing find, or -1 (ordinal; the comparison is unused).
    static int32_t GetLineNumberContainingString(std::string_view text, std::string_view find, int32_t comparison = 4);
    // Keeps letters, numbers, punctuation and currency symbols.
    static std::string sanitizeRichTextInputText(const std::string& text);
    static std::string ParseFolderFromFilePath(std::string_view path);
    static std::string ParseFileExtension(std::string_view name);

    // ---- object hierarchy (main thread only) ----
    // "/Root/Child" ("null" for a missing object).
    static std::string getFullPath(const engine::Transform* t);
    static std::string getFullPath(const engine::GameObject* go);
    // Deferred destruction; a plain transform is refused (logged) and its object destroyed instead.
    static void Destroy(engine::Object* obj);
    template <class T>
    static void Destroy(const engine::Ptr<T>& obj) {
        Destroy(static_cast<engine::Object*>(obj.get()));
    }
    static void DestroyChildren(engine::Transform* parent);
    static void DestroyChildrenImmediate(engine::Transform* parent);
    static void DestroyChildrenExceptAmountFromStart(engine::Transform* parent, int32_t amount);
    static void destroyChildrenExceptAmountFromEnd(engine::Transform* parent, int32_t amount);
    static void DeactivateChildren(engine::Transform* parent);
    static void DeactivateChildren(engine::GameObject* parent);
    static engine::Transform* FindChildWithTag(engine::Transform* parent, std::string_view tag);
    template <class T>
    static T* FindComponentInParentHierarchy(engine::Transform* t, int32_t maxDepth);
    static engine::Transform* StripDownPrefab(engine::Transform* t);
    static int32_t SetCollidersEnabled(const std::vector<engine::Transform*>* arr);
    static void ChangeAllObjectLayernamesBasedOnRenderComponent(engine::Transform* t, std::string_view layer);
    static bool AllInstancesDestroyed(const std::vector<engine::Ptr<engine::Transform>>* list);
    template <class T>
    static void RemoveElementFromArrayIndex(int32_t index, std::vector<T>& array);
    static float GetAnimationClipLength(engine::Animator* animator, std::string_view clipName);
    static float GUItextWidth(std::string_view s);

    // ---- weighted random choice (ToolsRandom.cpp) ----
    // An index with probability proportional to its weight: r = (sum of the weights) x u, u uniform in
    // [0, 1], the first index whose weight exceeds what is left of r; the last index when none does (u = 1,
    // rounding, all weights 0); -1 for no weights. Callers check for -1 before indexing.
    static int32_t DoRandomSelect(std::span<const float> weights);
    // The same drawing u from a seeded generator (genrand_real1), so a seeded level replays its choices.
    static int32_t DoRandomSelect(std::span<const float> weights, engine::MT19937& rng);
    // The rule itself for a given u.
    static int32_t DoRandomSelectAt(std::span<const float> weights, float u);
    // True on an integer draw of 0 out of {0, 1}.
    static bool RandomBoolean();
    // One of ten first fragments followed by one of ten second fragments.
    static std::string GetRandomName();
    // For each child index from 0 up, a fair coin sends that child to the last or the first place.
    static void RandomizeGridLayoutOrder(engine::GridLayoutGroup* layout);

    // ---- target search over pooled objects (ToolsTargets.cpp) ----
    // Entries pass an include flag when their type's flags (global type table) hold every bit of it; a
    // flag of 0 passes everything. A caller team below 0 filters no team. Every search scans from the last
    // entry to the first and takes a candidate only when it is strictly better, so among equal ones the
    // highest index wins. Null entries are skipped.
    using TargetList = std::vector<ObjectGlobalInfo*>;
    static ObjectGlobalInfo* ReturnNearestTarget(const TargetList& list, const engine::Transform* origin,
                                                 Brisko::Base::GLOBALTYPE_FLAG flag, int32_t& index, int8_t callerTeamId);
    static ObjectGlobalInfo* ReturnNearestTarget(const TargetList& list, const engine::Transform* origin,
                                                 Brisko::Base::GLOBALTYPE_FLAG flag);
    static ObjectGlobalInfo* ReturnNearestTarget(const TargetList& list, const engine::Transform* origin,
                                                 Brisko::Base::GLOBALTYPE_FLAG flag, int8_t callerTeamId);
    static ObjectGlobalInfo* ReturnNearestTarget(const TargetList& list, const engine::Vector3& position,
                                                 Brisko::Base::GLOBALTYPE_FLAG flag, int32_t& index);
    // Like the first form, also skipping killed entries and entries not strictly inside the camera's view
    // (viewport x and y in (0, 1), z > 0); with a layer mask above 0 the line of sight from the caller
    // raised by yHeight must be free on those layers.
    static ObjectGlobalInfo* ReturnNearestVisibleOnScreenTarget(const TargetList& list, const engine::Transform* caller,
                                                                Brisko::Base::GLOBALTYPE_FLAG flag,
                                                                const engine::Camera* camera, int8_t callerTeamId,
                                                                float yHeight, int32_t layerMaskToCheckLOS);
    // The same filters, choosing the smallest angle to forwardDirection instead of the distance.
    static ObjectGlobalInfo* ReturnNearestVisibleOnScreenTargetAtClosestAngle(
        const TargetList& list, const engine::Transform* caller, Brisko::Base::GLOBALTYPE_FLAG flag,
        const engine::Camera* camera, int8_t callerTeamId, float yHeight, const engine::Vector3& forwardDirection,
        int32_t layerMaskToCheckLOS);
    // Appends (in reverse list order) every entry but center that passes the flag and lies closer than
    // maxDistance.
    static void ReturnTargetsBasedOnDistance(TargetList& targets, const TargetList& list,
                                             const engine::Transform* center, float maxDistance,
                                             Brisko::Base::GLOBALTYPE_FLAG flag);
    // Up to safetyCounter random draws; an index not yet in indexes whose entry passes the flag is added,
    // at most maxToReturn of them. Returns how many were added.
    static int32_t ReturnRandomEnemyTargets(const TargetList& list, std::vector<int32_t>& indexes,
                                            Brisko::Base::GLOBALTYPE_FLAG flag, int32_t maxToReturn,
                                            int32_t safetyCounter);
    // Appends, in list order, the entries whose ground-plane offset from start lies within half the cone
    // angle (degrees) of dir and is shorter than maxDist.
    static void GetEnemiesInCone(const TargetList& list, const engine::Vector3& start, const engine::Vector3& dir,
                                 float coneAngle, float maxDist, TargetList& result);
    // The transform of a uniformly random entry (null for an empty list); origin and flag are not used.
    static engine::Transform* ReturnRandomTarget(const TargetList& list, const engine::Transform* origin,
                                                 Brisko::Base::GLOBALTYPE_FLAG flag);
    // Steers me's rigid-body velocity at the entry (within 30 units) at the smallest angle of at most
    // maxAngle: 3 x the speed on the ground plane with y 0.1; without one, the velocity x 2.
    // targetVelocity and targetTag are not used.
    static engine::Vector3 AutoAimToTarget(const TargetList& list, const engine::Vector3& targetVelocity,
                                           std::string_view targetTag, float maxAngle, const engine::Transform* me);
    // Adds the impact to the spine's body and, with two children or more, a random sideways push to one
    // of the first two children's bodies.
    static void randomRagdollForce(engine::Transform* spine, const engine::Transform* t, const engine::Vector3& impact);
    // Relative speed x the other body's mass exceeds the limit.
    static bool IsCollisionDamagingBasedOnSpeedAndMass(const engine::Collision& collision, float limit);

    // ---- screen, camera and UI geometry (ToolsGeometry.cpp) ----
    // Anchors the panel to the device's safe area (fractions of the screen); onlyMaxY moves only the
    // top edge.
    static void HandleSafeAreaForPanel(engine::RectTransform* panel, bool onlyMaxY);
    // A world point in the canvas rectangle's local space as (x / width + 0.5, y / height + 0.5, z).
    static engine::Vector3 CanvasWorldPosToViewportPoint(const engine::Vector3& worldPos,
                                                         const engine::RectTransform* canvasRect);
    // The UI object's viewport point at depth zOffset, in the camera's world space.
    static engine::Vector3 CanvasObjectToCamera(const engine::Transform* obj, const engine::RectTransform* canvasRect,
                                                const engine::Camera* camera, float zOffset);
    static engine::Vector2 ViewportPosToCanvasAnchoredPos(const engine::RectTransform* canvas,
                                                          const engine::Vector2& viewportPos);
    static engine::Vector2 WorldPosToCanvasAnchoredPos(const engine::Vector3& world,
                                                       const engine::RectTransform* canvasRect,
                                                       const engine::Camera* camera);
    static engine::Vector3 WorldToCanvasPosition(const engine::Canvas* canvas, const engine::RectTransform* canvasRect,
                                                 const engine::Camera* camera, const engine::Vector3& world);
    // A left-button pointer event at the screen position raycast against the UI into
    // GraphicsRaycast_list (nothing without an event system); the camera is not used. Main thread only:
    // the list is shared and its reader clears it.
    static void GraphicsRaycast(const engine::Camera* camera, const engine::Vector2& screenPos);
    static std::vector<engine::RaycastResult>& GraphicsRaycast_list();
    // (h x aspect, h) with h = 2 tan(fov / 2) x distance, fov in degrees.
    static engine::Vector2 CameraViewportSize(float fov, float aspect, float distance);
    // The ground footprint of the camera's view: where the rays through the view's four corners meet the
    // plane y = 0, as the x and z extents of the box around those four points (world units). The first
    // form takes the view as a perspective one (the camera's vertical field of view and aspect, rays from
    // its position), the Ortho form as an orthographic one (its orthographic size and aspect, parallel
    // rays along its forward from the corners of the view), whatever the camera's own setting.
    // (+inf, +inf) when a corner ray does not meet the plane in front of the camera (the view reaches the
    // horizon, or looks away from the ground); (0, 0) without a camera.
    static engine::Vector2 CameraViewportSizeAtGroundLevel(const engine::Camera* camera);
    static engine::Vector2 CameraViewportSizeAtGroundLevelOrtho(const engine::Camera* camera);
    static engine::Vector2 GetSpriteViewportSize(const engine::Vector2& size, const engine::Vector3& lossyScale,
                                                 const engine::Vector2& viewport);
    // Scales the sprite's object to fill the active camera's view and returns the scale; keepAspectRatio
    // takes the larger of the two factors for both axes, so the sprite covers the view undistorted.
    static engine::Vector3 ResizeSpriteToCameraView(engine::SpriteRenderer* spriteRenderer, bool keepAspectRatio);
    static void SetScrollRectSizeHorizontal(engine::GridLayoutGroup* grid, engine::ScrollRect* scrollRect, int32_t n);
    static void SetScrollRectSizeVertical(engine::GridLayoutGroup* grid, engine::ScrollRect* scrollRect, int32_t n);
    static void SetScrollRectPositionAndSize(engine::GridLayoutGroup* items, engine::ScrollRect* scrollRect,
                                             float posIndex, int32_t maxCount);
    // A badge from the built-in resources placed in one of the parent's nine anchor corners; null (with
    // "Notification prefab load failed " + path) when the template cannot be loaded.
    static engine::Transform* addNotificationObject(std::string_view path, engine::Transform* parent,
                                                    engine::TextAnchor corner, engine::Sprite* sprite,
                                                    const engine::Vector3& size);
    static engine::Transform* addNotificationObject(std::string_view path, engine::Transform* parent,
                                                    engine::TextAnchor corner = engine::TextAnchor::LowerRight,
                                                    engine::Sprite* sprite = nullptr) {
        return addNotificationObject(path, parent, corner, sprite, engine::Vector3::one());
    }
    // (widest line's glyph advances x characterSize x lossy x scale x 0.1, 0).
    static engine::Vector2 TextMeshSize(const engine::TextMesh* textMesh);
    static float GetWorldSpaceSizeX(const engine::Mesh* mesh, const engine::Transform* t);
    static float GetWorldSpaceSizeZ(const engine::Mesh* mesh, const engine::Transform* t);
    // (min, max) of the mesh's world-space vertices on the axis.
    static engine::Vector2 GetWorldBoundsX(const engine::Mesh* mesh, const engine::Transform* t);
    static engine::Vector2 GetWorldBoundsZ(const engine::Mesh* mesh, const engine::Transform* t);
    // (mean x, 0, mean z); zero for no points.
    static engine::Vector3 findCentroid(std::span<const engine::Vector3> points);
    // The smallest (max false) or largest (max true) x, y and z over the points, each axis on its own:
    // a corner of the box around them. Zero for no points.
    static engine::Vector3 GetMinOrMaxBoundsForVector3Axels(std::span<const engine::Vector3> points, bool max);
    // Orders the points counter-clockwise seen from above (+x right, +z up) around their centroid
    // (findCentroid, y ignored): by the angle of (x - cx, z - cz) in (-180, 180] degrees, so from just past
    // the -x direction through -z, +x and +z to -x itself; points at one angle nearer the centroid first.
    static void SortVerticiesCounterClockWise(std::vector<engine::Vector3>& points);
    // A red circle of 8 segments on the horizontal plane, for the debug view.
    static void DebugDrawCircle(const engine::Vector3& center, float radius, float duration);
    // With pi taken in single precision (3.1415927410125732).
    static double RadianToDegree(double a);
    static double DegreeToRadian(double a);

    // ---- platform ----
    static std::string getPersistentDataPath();
    static engine::Routine CheckInternetConnection(std::function<void(bool)> callback);
    // There is no JSON dictionary reader here: logs "No MiniJSON", sets error and returns nothing.
    static std::map<std::string, std::string>* DeserializeDictionary(std::string_view json, std::string& error);
    static void EnumImplementedGuard(uint8_t /*value*/) {}

private:
    static char cacheArr[kCacheArrLength];
};

template <class T>
T* Tools::FindComponentInParentHierarchy(engine::Transform* t, int32_t maxDepth) {
    for (int32_t depth = 0; t != nullptr && depth <= maxDepth; ++depth, t = t->parent()) {
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
void Tools::RemoveElementFromArrayIndex(int32_t index, std::vector<T>& array) {
    if (index < 0 || static_cast<size_t>(index) >= array.size()) return;
    array.erase(array.begin() + index);
}
