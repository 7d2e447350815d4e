#pragma once
// TIBBO_ASAN is 1 in a build with AddressSanitizer, whichever compiler made it (gcc defines
// __SANITIZE_ADDRESS__, clang answers __has_feature).
#if defined(__SANITIZE_ADDRESS__)
#define TIBBO_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TIBBO_ASAN 1
#endif
#endif
#ifndef TIBBO_ASAN
#define TIBBO_ASAN 0
#endif
