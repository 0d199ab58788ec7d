// Shared between the compiler and the evaluator of the expression language.
#pragma once
#include <cstddef>

#include "userproblem/lex.h"

// A zeroed counted block; without memory the program cannot go on.
void* lex_alloc(std::size_t count, std::size_t size);
void flat_free(flat_expr* fe);
// Compiles text[b, e) (no brackets left in it) into a flat expression; null
// with lex_errno and lex_errcol set.
flat_expr* flat_compile(const char* text, int b, int e);
int flat_compute(flat_expr* fe, double& value);
// Live compiled expressions; when the last one goes, no work name is
// referenced any more and the counters start again.
extern int lex_live_compiled;
