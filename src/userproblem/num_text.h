// Numbers in the files the user problem writes (.VAR, generated C).
#pragma once
#include <string>

// The value in the fixed format ("%lf" or "%10.5lf") when that text reads
// back to the same double; otherwise the shortest "%g" text that does (a
// capacitance of 2.5e-08 would be 0.000000 in "%lf"), right-aligned in the
// fixed format's width.
std::string num_text(double value, const char* fixed_format, int width = 0);
// A number as the reader of those files takes it: blanks, then a finite
// number; the text after it is ignored. false when there is none.
bool num_parse(const char* text, double& value);
bool int_parse(const char* text, int& value);
