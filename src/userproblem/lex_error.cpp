/*
 * Holds the error state shared by compiling and evaluation and turns its codes into messages. The
 * code, position and column are plain globals that keep their values until someone sets them
 * again.
 */
#include "userproblem/lex_error.h"

#include "tui/core.h"
#include "userproblem/lex.h"

int16_t lex_errno = 0;
const char* lex_errpos = nullptr;
int32_t lex_errcol = 0;

namespace {
// The index is the code, so the order must follow the LEX_ constants: entry 4 belongs to
// LEX_DIVISION_BY_ZERO. A new code needs its text at the same place and a larger LEX_ERROR_COUNT.
const char* const error_texts[LEX_ERROR_COUNT] = {
    "No Error\0Все правильно"_cp,
    "Unknown Identifier\0Неправильный идентификатор"_cp,
    "Invalid Op. Place\0Неправильный знак операции"_cp,
    "Use Brackets. (Not Processed Yet)\0Используйте скобки"_cp,
    "Divizion by zero in lex_arithm()\0Деление на нуль"_cp,
    "Invalid Operation Number in lex_arithm()\0Неправ. операция"_cp,
    "Unexpected Right Bracket\0Лишняя правая скобка"_cp,
    "No Right Bracket for this Left\0Нет правой скобки"_cp,
    "Unknown Function Name\0Неизвестная функция"_cp,
    "Wrong number of parameters\0Неправильное число параметров"_cp,
    "Invalid case in lex_cae() switch\0Непр. case в lex_cae"_cp,
    "Work_Name_Length Conflict\0WNL конфликт"_cp,
    "Wrong case in cae_compute()\0Непр. case в cae_compute"_cp,
    "Empty expression string\0Пустое выражение"_cp,
    "Unexpected Op. sign\0Неправ. знак операции"_cp,
    // Work names run out only after thousands of bracket groups alive at once.
    "Too many brackets: work names used up\0Слишком много скобок: рабочие имена исчерпаны"_cp,
};
const char* const unknown_error = "Unknown error code\0Неизвестный код ошибки"_cp;
}  // namespace

// The range check keeps a code such as 16 from reading past the table.
const char* lex_error_text(int code) {
  if (code < 0 || code >= LEX_ERROR_COUNT) return lang_text(unknown_error);
  return lang_text(error_texts[code]);
}
