#pragma once
// Unpredictable bytes from the operating system's entropy source (getrandom, falling back to
// /dev/urandom). Safe on any thread.
#include <cstddef>
#include <cstdint>

namespace platform {

// Fills the buffer; false (and a logged error) only when the system source cannot be read, in which
// case the buffer's contents are unspecified.
bool FillRandomBytes(uint8_t* out, size_t count);

// Tests only: while set, the entropy source reads as failed.
void SetEntropyFailureForTests(bool failing);

}  // namespace platform
