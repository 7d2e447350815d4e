/*
 * Checks the process-wide shader state: the mapping from property names to ids, the global values
 * stored by id and kind, and the enabled keywords. A name gets its id on first use, and a value
 * can then be written or read through either. Because this state is static and outlives a test,
 * the tests of values and keywords start with ResetGlobals, which drops values but leaves ids
 * alone. The last test first writes everything once and then requires that rewriting it allocates
 * nothing.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/CountingAllocator.h"
#include "engine/math/ExpectMath.h"
#include "engine/render/Shader.h"

using namespace engine;
using tibbo::test::Near;

TEST(ShaderPropertyToID, StablePerNameAcrossThreads) {
  const int kNames = 200;
  const int kThreads = 8;
  // Both dimensions are sized before a thread starts. Each thread then writes only to its own row
  // and no vector grows, so the table needs no lock.
  std::vector<std::vector<int32_t>> seen(kThreads, std::vector<int32_t>(kNames));
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &seen] {
      // Each thread walks the names in a different order, so first registrations race.
      for (int i = 0; i < kNames; ++i) {
        int n = (t % 2 == 0 ? i : kNames - 1 - i);
        // Moves the starting point by 25 names per thread: thread 1 starts at (199 + 25) % 200 =
        // 24 and walks down, thread 2 starts at 50 and walks up. Each walk still visits all 200
        // names once, so no slot is left unfilled.
        n = (n + t * 25) % kNames;
        seen[t][n] = Shader::PropertyToID("_Threaded" + std::to_string(n));
      }
    });
  }
  // Joining must come before the checks: it ends the writes to the table and makes them visible to
  // this thread.
  for (auto& th : threads) th.join();
  std::set<int32_t> distinct;
  for (int n = 0; n < kNames; ++n) {
    for (int t = 1; t < kThreads; ++t) ASSERT_EQ(seen[t][n], seen[0][n]) << n;
    // Agreement between threads alone would also hold if two names shared an id. The set rules
    // that out, since it must end up with 200 members.
    distinct.insert(seen[0][n]);
    EXPECT_EQ(Shader::PropertyName(seen[0][n]), "_Threaded" + std::to_string(n));
    EXPECT_EQ(Shader::PropertyToID("_Threaded" + std::to_string(n)), seen[0][n]);
  }
  EXPECT_EQ(distinct.size(), static_cast<size_t>(kNames));
  EXPECT_EQ(Shader::PropertyName(-5), "");
  // Names are case-sensitive.
  EXPECT_NE(Shader::PropertyToID("_Color"), Shader::PropertyToID("_color"));
}

TEST(ShaderGlobals, ValuesReadBackByNameOrId) {
  Shader::ResetGlobals();
  int32_t strength = Shader::PropertyToID("_Curve1Strength");
  // Written by id and read by name, then the other way round, which shows that both forms reach
  // the same slot.
  Shader::SetGlobalFloat(strength, 0.25f);
  EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_Curve1Strength"), 0.25f);
  Shader::SetGlobalFloat("_Curve1Strength", -3.5f);
  EXPECT_FLOAT_EQ(Shader::GetGlobalFloat(strength), -3.5f);

  // Ints share the float slot.
  Shader::SetGlobalInt("_Steps", 7);
  EXPECT_EQ(Shader::GetGlobalInt("_Steps"), 7);
  EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_Steps"), 7.0f);

  Shader::SetGlobalVector("_ViewPoint", Vector4(1, 2, -15, 1));
  EXPECT_TRUE(ExactlyEqual(Shader::GetGlobalVector(Shader::PropertyToID("_ViewPoint")), Vector4(1, 2, -15, 1)));
  // Colours share the vector slot.
  Shader::SetGlobalColor("_FogColor", Color(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_TRUE(ExactlyEqual(Shader::GetGlobalVector("_FogColor"), Vector4(0.1f, 0.2f, 0.3f, 0.4f)));
  Shader::SetGlobalVector("_FogColor", Vector4(1, 0, 0, 1));
  EXPECT_TRUE(Shader::GetGlobalColor("_FogColor") == Color::red());

  Matrix4x4 m = Matrix4x4::TRS(Vector3(1, 2, 3), Quaternion::Euler(0, 30, 0), Vector3::one());
  Shader::SetGlobalMatrix("_ViewMatrixNoTranslate", m);
  EXPECT_TRUE(Shader::GetGlobalMatrix("_ViewMatrixNoTranslate") == m);

  // Kinds are separate: a float and a vector of the same name do not overwrite each other.
  Shader::SetGlobalFloat("_ViewPoint", 9.0f);
  EXPECT_TRUE(ExactlyEqual(Shader::GetGlobalVector("_ViewPoint"), Vector4(1, 2, -15, 1)));

  // Never set: defaults.
  EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_NeverSet"), 0.0f);
  EXPECT_TRUE(ExactlyEqual(Shader::GetGlobalVector("_NeverSet"), Vector4::zero()));
  EXPECT_TRUE(Shader::GetGlobalColor("_NeverSet") == Color::clear());
  EXPECT_TRUE(Shader::GetGlobalMatrix("_NeverSet").isIdentity());

  // Reset forgets values but keeps ids.
  Shader::ResetGlobals();
  // The slot held -3.5 before the reset, so 0 here means the value was dropped, while the id
  // obtained at the start stays valid.
  EXPECT_FLOAT_EQ(Shader::GetGlobalFloat(strength), 0.0f);
  EXPECT_EQ(Shader::PropertyToID("_Curve1Strength"), strength);
}

TEST(ShaderGlobals, Keywords) {
  Shader::ResetGlobals();
  EXPECT_FALSE(Shader::IsKeywordEnabled("EDITOR_EDIT_MODE"));
  Shader::EnableKeyword("EDITOR_EDIT_MODE");
  // Enabled twice on purpose. Keywords form a set and are not counted: the list below holds this
  // one once, and a single DisableKeyword turns it off.
  Shader::EnableKeyword("EDITOR_EDIT_MODE");
  Shader::EnableKeyword("ANIMATED_OBJECT");
  EXPECT_TRUE(Shader::IsKeywordEnabled("EDITOR_EDIT_MODE"));
  EXPECT_FALSE(Shader::IsKeywordEnabled("editor_edit_mode"));
  // The list comes back sorted by name, not in the order of enabling, which was the reverse.
  EXPECT_EQ(Shader::EnabledKeywords(), (std::vector<std::string>{"ANIMATED_OBJECT", "EDITOR_EDIT_MODE"}));
  Shader::DisableKeyword("EDITOR_EDIT_MODE");
  // Disabling a keyword that is not on has no effect on the others.
  Shader::DisableKeyword("NOT_ON");
  EXPECT_FALSE(Shader::IsKeywordEnabled("EDITOR_EDIT_MODE"));
  EXPECT_TRUE(Shader::IsKeywordEnabled("ANIMATED_OBJECT"));
}

TEST(ShaderGlobals, SteadyFrameUpdatesAllocateNothing) {
  // The curved-world controller rewrites its values every frame.
  const int32_t id = Shader::PropertyToID("_CustomTime");
  // The first use of a name or keyword may allocate its entry, so everything the loop touches is
  // written once before the counter exists.
  Shader::SetGlobalFloat(id, 0.0f);
  Shader::SetGlobalFloat("_Curve2Length", 0.0f);
  Shader::SetGlobalVector("_ViewPoint", Vector4::zero());
  Shader::SetGlobalMatrix("_ViewMatrixNoTranslate", Matrix4x4::identity());
  Shader::EnableKeyword("EDITOR_EDIT_MODE");
  tibbo::test::AllocationCounter counter;
  for (int frame = 0; frame < 100; ++frame) {
    Shader::SetGlobalFloat(id, frame * 0.1f);
    Shader::SetGlobalFloat("_Curve2Length", 420000.0f);
    Shader::SetGlobalVector("_ViewPoint", Vector4(0, 1, frame, 1));
    // The lookup by name must not allocate either. This name has 22 characters and the keyword
    // below 16, more than the 15 that libstdc++ stores inside a std::string, so a temporary string
    // per call would show up in the count.
    Shader::SetGlobalMatrix("_ViewMatrixNoTranslate", Matrix4x4::Translate(Vector3(0, 0, frame)));
    Shader::EnableKeyword("EDITOR_EDIT_MODE");
    (void)Shader::IsKeywordEnabled("EDITOR_EDIT_MODE");
    (void)Shader::GetGlobalFloat("_Curve2Length");
  }
  EXPECT_EQ(counter.count(), 0u);
}
