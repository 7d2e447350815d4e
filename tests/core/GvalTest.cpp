// Global values: the layer table look-up, the masks, the flag tests and the wait-object caches.
#include <gtest/gtest.h>

#include "core/Gval.h"
#include "core/ProjectLayers.h"
#include "engine/core/EngineTestFixture.h"
#include "engine/object/LayerMask.h"

namespace {

// Checks the layer numbers, the bit masks built from them, the flag helpers and the cached wait
// objects. Layer names live in a global engine table and Gval keeps its own copy of the numbers,
// so a change of names takes effect after ReloadLayers. The tests of this class therefore change
// the names first, reload, and then read.
class GvalTest : public ::testing::Test {
protected:
    // The order matters: reloading first would copy the names the test registered and pass them on
    // to whatever runs next.
    void TearDown() override {
        engine::LayerMask::ResetLayerNames();
        Gval::ReloadLayers();
    }
    tibbo::test::LogCapture log;
};

TEST_F(GvalTest, LayersComeFromTheRegisteredTable) {
    RegisterProjectLayers();
    Gval::ReloadLayers();
    EXPECT_EQ(log.count(engine::LogType::Error), 0);
    const Gval::Layers& l = Gval::layers();
    EXPECT_EQ(l.layer_Default, 0);
    EXPECT_EQ(l.layer_UI, 5);
    EXPECT_EQ(l.layer_Object, 8);
    EXPECT_EQ(l.layer_Enemy, 9);
    EXPECT_EQ(l.layer_Enemy_ignore_raycast, 10);
    EXPECT_EQ(l.layer_Terrain, 11);
    EXPECT_EQ(l.layer_MainCharacter, 12);
    EXPECT_EQ(l.layer_Projectile, 13);
    EXPECT_EQ(l.layer_InputLayer, 14);
    EXPECT_EQ(l.layer_Trigger, 15);
    EXPECT_EQ(l.layer_Obstacle, 16);
    EXPECT_EQ(l.layer_Ramp, 17);
    EXPECT_EQ(l.layer_Collectable, 18);
    EXPECT_EQ(l.layer_AITrigger, 19);
    EXPECT_EQ(l.layer_StuntTrigger, 20);

    EXPECT_EQ(Gval::LayerMask_Obstacle(), 1 << 16);
    EXPECT_EQ(Gval::LayerMask_Ramp(), 1 << 17);
    // Ground joins obstacles and ramps: 65536 + 131072 = 196608. The last check below builds the
    // same mask from the names, independently of the numbers.
    EXPECT_EQ(Gval::LayerMask_Ground(), (1 << 16) | (1 << 17));
    EXPECT_EQ(Gval::LayerMask_Trigger(), 1 << 15);
    EXPECT_EQ(Gval::LayerMask_Stunt(), 1 << 20);
    EXPECT_EQ(Gval::LayerMask_TriggerStunt(), (1 << 15) | (1 << 20));
    EXPECT_EQ(Gval::LayerMask_Collectable(), 1 << 18);
    EXPECT_EQ(Gval::LayerMask_Default(), 1);
    EXPECT_EQ(Gval::LayerMask_Ground(), engine::LayerMask::GetMask("Obstacle", "Ramp"));
}

TEST_F(GvalTest, MissingNamesAreLoggedAndReadMinusOne) {
    engine::LayerMask::ResetLayerNames();
    Gval::ReloadLayers();
    // The project layers are numbers 8 to 20, which makes 13 failed look-ups with one error each.
    EXPECT_EQ(log.count(engine::LogType::Error), 13);  // every project layer; Default and UI are built in
    EXPECT_TRUE(log.contains(engine::LogType::Error, "'StuntTrigger'"));
    EXPECT_EQ(Gval::layer_Default(), 0);
    EXPECT_EQ(Gval::layer_UI(), 5);
    EXPECT_EQ(Gval::layer_Obstacle(), -1);
    // A failed look-up shifts by (-1 & 31): bit 31, never undefined behaviour.
    EXPECT_EQ(Gval::LayerMask_Obstacle(), INT32_MIN);
    // Both parts fall on bit 31, so joining them changes nothing.
    EXPECT_EQ(Gval::LayerMask_Ground(), INT32_MIN);
}

TEST(GvalFlags, Tests) {
    // The second argument lists the required bits, and all of them must be present: 5 & 6 is 4,
    // not 6, so one match out of two fails. Requiring 0 passes for any value.
    EXPECT_TRUE(Gval::flagCheck(12345, 0));
    EXPECT_TRUE(Gval::flagCheck(7, 6));
    EXPECT_FALSE(Gval::flagCheck(5, 6));
    EXPECT_TRUE(Gval::globalFlagCheck(7, 6));
    EXPECT_TRUE(Gval::isGameModeAvailableOnSite(0b1011, 0b0011));
    EXPECT_FALSE(Gval::isGameModeAvailableOnSite(0b1001, 0b0011));
    // The arguments are the other way round here: the required bits come first and the available
    // ones second.
    EXPECT_TRUE(Gval::accessoryMechanicCheck(0, 12345));
    EXPECT_TRUE(Gval::accessoryMechanicCheck(6, 7));
    EXPECT_FALSE(Gval::accessoryMechanicCheck(7, 6));
    EXPECT_TRUE(Gval::flagContains(5, 4));
    EXPECT_FALSE(Gval::flagContains(5, 2));
    EXPECT_EQ(Gval::flagSet(5, 2), 7);
    EXPECT_EQ(Gval::flagClear(7, 2), 5);
    int32_t v = 1;
    // Works on the variable itself rather than returning a result: 1 | 6 is 7, then clearing bits
    // 1 and 2 leaves 4.
    Gval::globalFlagSet(v, 6);
    EXPECT_EQ(v, 7);
    Gval::globalFlagClear(v, 3);
    EXPECT_EQ(v, 4);

    // A mask of 0 means no restriction. Otherwise the site number modulo 32 picks the bit, so 33
    // shares bit 1 with site 1.
    EXPECT_TRUE(Gval::isSiteAvailable(7, 0));
    EXPECT_TRUE(Gval::isSiteAvailable(33, 0b10));  // site 33 tests bit 1
    EXPECT_FALSE(Gval::isSiteAvailable(33, 0b01));
    EXPECT_TRUE(Gval::isSiteAvailable(31, INT32_MIN));
    EXPECT_TRUE(Gval::isSiteAvailable(-1, INT32_MIN));  // negative numbers wrap like a 32-bit shift
}

TEST(GvalWaits, CachedPerDuration) {
    const engine::Seconds& a = Gval::WaitForSeconds(0.5f);
    const engine::Seconds& b = Gval::WaitForSeconds(0.5f);
    // Addresses are compared, not values: a repeated duration has to return the very same object
    // instead of a new one.
    EXPECT_EQ(&a, &b);
    EXPECT_FLOAT_EQ(a.seconds, 0.5f);
    EXPECT_NE(&Gval::WaitForSeconds(0.25f), &a);
    const engine::RealSeconds& r = Gval::WaitForSecondsRealTime(0.5f);
    EXPECT_EQ(&r, &Gval::WaitForSecondsRealTime(0.5f));
    EXPECT_NE(static_cast<const void*>(&r), static_cast<const void*>(&a));
    // 0.0 and -0.0 are equal but differ in their bits, so the cache must compare durations as
    // numbers.
    EXPECT_EQ(&Gval::WaitForSeconds(0.0f), &Gval::WaitForSeconds(-0.0f));
}

TEST(GvalConstants, Values) {
    EXPECT_FLOAT_EQ(Gval::LanePieceLength, 6.0f);
    // 180 is the length of 30 lane pieces of 6.
    EXPECT_FLOAT_EQ(Gval::MinimumBlockGenerationDistance, 180.0f);
    EXPECT_FLOAT_EQ(Gval::TiltRight.z, -90.0f);
    EXPECT_FLOAT_EQ(Gval::quatIdentity.w, 1.0f);
    EXPECT_FALSE(Gval::IsCollectable(0));  // the registry's classification is not there yet
}

}  // namespace
