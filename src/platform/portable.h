// Library calls that not every C++ library the program is built with has
// (emscripten's libc++ and libc lack std::bit_cast, floating-point
// std::to_chars and posix_spawnp), each behind one small function that
// gives the same result everywhere.
#pragma once
#include <spawn.h>

#include <cerrno>
#include <charconv>
#include <cstdio>

// std::bit_cast: the compiler's builtin, which both GCC and clang have.
template <class To, class From>
constexpr To bits_as(const From& from) {
  static_assert(sizeof(To) == sizeof(From));
  return __builtin_bit_cast(To, from);
}

// v as "%.17g" writes it, at `at` (room for 25 characters); the end.
inline char* put_g17(char* at, double v) {
#if defined(__EMSCRIPTEN__)
  return at + std::snprintf(at, 25, "%.17g", v);
#else
  return std::to_chars(at, at + 25, v, std::chars_format::general, 17).ptr;
#endif
}

// posix_spawnp, or ENOSYS where no process can be started (a browser).
inline int spawn_program(pid_t* pid, const char* file, const posix_spawn_file_actions_t* actions,
                         char* const argv[], char* const envp[]) {
#if defined(__EMSCRIPTEN__)
  (void)pid, (void)file, (void)actions, (void)argv, (void)envp;
  return ENOSYS;
#else
  return posix_spawnp(pid, file, actions, nullptr, argv, envp);
#endif
}
