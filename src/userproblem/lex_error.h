// The expression language's error state: the last error code and where in
// the text it was found. Callers clear it before compiling and read it after.
#pragma once
#include <cstdint>

constexpr int16_t LEX_UNKNOWN_IDENTIFIER = 1;

extern int16_t lex_errno;
extern const char* lex_errpos;

inline void lex_error_set(int16_t code, const char* position) {
  lex_errno = code;
  lex_errpos = position;
}
inline void lex_error_clear() { lex_error_set(0, nullptr); }
