// The expression language's error state: the last error code and where in
// the text it was found. Callers clear it before compiling and read it after.
#pragma once
#include <cstdint>

constexpr int16_t LEX_NO_ERROR = 0;
constexpr int16_t LEX_UNKNOWN_IDENTIFIER = 1;
constexpr int16_t LEX_INVALID_OP_PLACE = 2;
constexpr int16_t LEX_USE_BRACKETS = 3;
constexpr int16_t LEX_DIVISION_BY_ZERO = 4;
constexpr int16_t LEX_INVALID_OPERATION = 5;
constexpr int16_t LEX_UNEXPECTED_RIGHT = 6;
constexpr int16_t LEX_NO_RIGHT_BRACKET = 7;
constexpr int16_t LEX_UNKNOWN_FUNCTION = 8;
constexpr int16_t LEX_WRONG_ARG_COUNT = 9;
constexpr int16_t LEX_INVALID_CASE = 10;
constexpr int16_t LEX_WORK_NAME_LENGTH = 11;
constexpr int16_t LEX_WRONG_COMPUTE_CASE = 12;
constexpr int16_t LEX_EMPTY_EXPRESSION = 13;
constexpr int16_t LEX_UNEXPECTED_OP = 14;
constexpr int16_t LEX_WORK_NAMES_USED_UP = 15;
constexpr int LEX_ERROR_COUNT = 16;

extern int16_t lex_errno;
extern const char* lex_errpos;

inline void lex_error_set(int16_t code, const char* position) {
  lex_errno = code;
  lex_errpos = position;
}
inline void lex_error_clear() { lex_error_set(0, nullptr); }
