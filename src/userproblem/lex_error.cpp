#include "userproblem/lex_error.h"

int16_t lex_errno = 0;
const char* lex_errpos = nullptr;
