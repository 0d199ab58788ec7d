// VIBE_TEST_ASAN: this build runs under the address sanitizer, whichever
// compiler made it (GCC says so with __SANITIZE_ADDRESS__, clang only through
// __has_feature).
#pragma once
#if defined(__SANITIZE_ADDRESS__)
#define VIBE_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VIBE_TEST_ASAN 1
#endif
#endif
