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

// The shortest form of v that reads back to the same double, as
// std::to_chars(first, last, v) writes it (fixed or scientific, whichever is
// shorter, fixed on a tie); the end, or null when it does not fit.
char* put_shortest(char* first, char* last, double v);
// The same without a floating-point std::to_chars (emscripten's libc++):
// the digits from fmt's Dragonbox where installed, else from a printf search;
// tested against std::to_chars where that exists.
char* put_shortest_fallback(char* first, char* last, double v);

// posix_spawnp, or ENOSYS where no process can be started (a browser).
inline int spawn_program(pid_t* pid, const char* file, const posix_spawn_file_actions_t* actions,
                         const posix_spawnattr_t* attr, char* const argv[], char* const envp[]) {
#if defined(__EMSCRIPTEN__)
  (void)pid, (void)file, (void)actions, (void)attr, (void)argv, (void)envp;
  return ENOSYS;
#else
  return posix_spawnp(pid, file, actions, attr, argv, envp);
#endif
}
