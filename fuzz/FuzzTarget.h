#pragma once
// One fuzz target: a reader of outside input fed arbitrary bytes. A target is one file in this folder,
//
//   #include "FuzzTarget.h"
//   TIBBO_FUZZ_TARGET(wav) {
//     engine::AudioClip::WavData out;
//     engine::AudioClip::DecodeWav(AsText(data, size), out, nullptr);
//   }
//
// plus its line in fuzz/CMakeLists.txt. The body may not throw, crash, leak or hang on any input, and
// checks what must hold of the reader's answer with FUZZ_CHECK. It is built twice: as the libFuzzer
// program fuzz_<name> (clang, under ASan and UBSan; see docs/fuzzing.md), and into the ordinary test
// executable test_fuzz, which runs every input kept under tests/fixtures/fuzz/<name>/ through it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace tibbo::fuzz {

using TargetFunction = void (*)(const uint8_t* data, size_t size);

// Adds a target to the table the replay test walks (replay builds only).
struct Registration {
  Registration(const char* name, TargetFunction function);
};

inline std::string_view AsText(const uint8_t* data, size_t size) {
  return std::string_view(reinterpret_cast<const char*>(data), size);
}

[[noreturn]] inline void CheckFailed(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", condition, file, line);
  std::abort();
}

}  // namespace tibbo::fuzz

// A property of the reader's answer; a false one stops the run as a finding.
#define FUZZ_CHECK(condition) \
  ((condition) ? static_cast<void>(0) : ::tibbo::fuzz::CheckFailed(#condition, __FILE__, __LINE__))

#ifdef TIBBO_FUZZ_LIBFUZZER
#define TIBBO_FUZZ_TARGET(name)                                                      \
  static void TibboFuzzOne_##name(const uint8_t* data, size_t size);                 \
  extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {          \
    TibboFuzzOne_##name(data, size);                                                 \
    return 0;                                                                        \
  }                                                                                  \
  static void TibboFuzzOne_##name([[maybe_unused]] const uint8_t* data, [[maybe_unused]] size_t size)
#else
#define TIBBO_FUZZ_TARGET(name)                                                                      \
  static void TibboFuzzOne_##name(const uint8_t* data, size_t size);                                 \
  static const ::tibbo::fuzz::Registration tibboFuzzRegistration_##name(#name, &TibboFuzzOne_##name); \
  static void TibboFuzzOne_##name([[maybe_unused]] const uint8_t* data, [[maybe_unused]] size_t size)
#endif
