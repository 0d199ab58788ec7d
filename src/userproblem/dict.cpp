/*
 * Keeps named numbers in four growable tables and turns operand text into a reference to one of
 * them. Names and values sit in parallel arrays searched by exact text, and new entries go to the
 * end, so an index survives growth while a pointer into the values may not. A lookup tries the
 * tables in numeric order, then enters a numeric literal among the constants. dict_init must run
 * before the tables can be filled.
 */
#include "userproblem/dict.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tui/core.h"
#include "tui/kz_block.h"
#include "userproblem/lex_error.h"

dict_rec* dict_table[DICT_COUNT] = {nullptr, nullptr, nullptr, nullptr};

namespace {
const char* const dict_names[DICT_COUNT] = {"Constants", "Work", "User", "Parameters"};

char* copy_text(const char* text) {
  const std::size_t n = std::strlen(text) + 1;
  auto* copy = static_cast<char*>(kz_alloc(n, 1));
  if (copy) std::memcpy(copy, text, n);
  return copy;
}

bool sound(const dict_rec* dict) { return dict && dict->tag == DICT_TAG; }

// Moves the entries into arrays 10 larger; the record itself stays where it
// is, so every holder of the dictionary keeps a valid pointer.
bool grow(dict_rec* dict) {
  const int capacity = dict->capacity + DICT_GROW;
  // Count and capacity are kept in int16_t fields, so growth stops before either could overflow.
  // The dictionary is then left as it was and dict_set returns -1.
  if (capacity > INT16_MAX - 1) return false;
  KzBlock<double[]> values = kz_block<double>(capacity);
  KzBlock<char*[]> names = kz_block<char*>(capacity + 1);
  if (!values || !names) return false;
  for (int i = 0; i < dict->capacity; ++i) {
    values[i] = dict->values[i];
    names[i] = dict->names[i];
  }
  kz_free(dict->values);
  kz_free(dict->names);
  dict->values = values.release();
  dict->names = names.release();
  dict->capacity = int16_t(capacity);
  return true;
}

// A text that is a number as the classic "%lf" conversion reads one: blanks,
// a sign, digits with an optional point, an optional exponent, and nothing
// after it but blanks. Names such as "inf" or "nan" and hexadecimal forms are
// not numbers here; neither is "2^3" or "2k": taking their leading 2 would
// give a wrong value without a word (there is no power operator).
bool whole_number(const char* text, double& value) {
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  const char* start = p;
  if (*p == '+' || *p == '-') ++p;
  int digits = 0;
  while (std::isdigit(static_cast<unsigned char>(*p))) ++p, ++digits;
  if (*p == '.') {
    ++p;
    while (std::isdigit(static_cast<unsigned char>(*p))) ++p, ++digits;
  }
  if (digits == 0) return false;
  // The exponent is taken only when a digit follows its optional sign. For "2.5e-3 " p stops at
  // the blank and strtod gets "2.5e-3"; for "2e" p stays on the e, so the end test rejects the
  // text.
  if (*p == 'e' || *p == 'E') {
    const char* e = p + 1;
    if (*e == '+' || *e == '-') ++e;
    if (std::isdigit(static_cast<unsigned char>(*e))) {
      p = e;
      while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
    }
  }
  const char* end = p;
  while (*p == ' ' || *p == '\t') ++p;
  if (*p) return false;
  value = std::strtod(std::string(start, end).c_str(), nullptr);
  return true;
}
}  // namespace

dict_rec* dict_create(int capacity, const char* name) {
  if (capacity < 1) capacity = 1;
  KzBlock<dict_rec> dict = kz_block_one<dict_rec>();
  if (!dict) return nullptr;
  KzBlock<double[]> values = kz_block<double>(capacity);
  KzBlock<char*[]> names = kz_block<char*>(capacity + 1);
  KzBlock<char[]> own_name(copy_text(name ? name : ""));
  if (!values || !names || !own_name) return nullptr;
  dict->values = values.release();
  dict->names = names.release();
  dict->name = own_name.release();
  dict->capacity = int16_t(capacity);
  dict->count = 0;
  dict->tag = DICT_TAG;
  return dict.release();
}

int dict_free(dict_rec* dict) {
  if (!sound(dict)) return 1;
  for (int i = 0; i < dict->count; ++i) kz_free(dict->names[i]);
  kz_free(dict->names);
  kz_free(dict->values);
  kz_free(const_cast<char*>(dict->name));
  dict->tag = 0;
  kz_free(dict);
  return 0;
}

int dict_find(const dict_rec* dict, const char* name) {
  if (!sound(dict) || !name) return -1;
  for (int i = 0; i < dict->count && dict->names[i]; ++i)
    if (std::strcmp(dict->names[i], name) == 0) return i;
  return -1;
}

int dict_set(dict_rec* dict, const char* name, double value) {
  if (!name || !*name || !sound(dict)) return -1;
  int index = dict_find(dict, name);
  if (index < 0) {
    // Room and the copy of the name are secured before the entry is written, so a failure leaves
    // count and entries unchanged. With 10 of 10 places taken, grow makes 20, the name lands at
    // index 10 and the null terminator at 11.
    index = dict->count;
    if (index >= dict->capacity && !grow(dict)) return -1;
    char* copy = copy_text(name);
    if (!copy) return -1;
    dict->names[index] = copy;
    dict->count = int16_t(index + 1);
    dict->names[dict->count] = nullptr;
  }
  dict->values[index] = value;
  return 0;
}

// The record and its arrays stay allocated for refilling. An index taken earlier means the same
// name again only if the names are entered again in the same order.
void dict_clear(int number) {
  if (number < 0 || number >= DICT_COUNT) return;
  dict_rec* dict = dict_table[number];
  if (!sound(dict)) return;
  for (int i = 0; i < dict->count; ++i) {
    kz_free(dict->names[i]);
    dict->names[i] = nullptr;
  }
  dict->count = 0;
}

int dict_init() {
  int failed = 0;
  for (int d = 0; d < DICT_COUNT; ++d) {
    dict_table[d] = dict_create(DICT_GROW, dict_names[d]);
    if (!dict_table[d]) ++failed;
  }
  struct Constant {
    const char* name;
    double value;
  };
  // Literals are matched by text, not value: "1.0" finds the entry made here, while "1" or "1.00"
  // gets an entry of its own at first use.
  static const Constant constants[] = {
      {"0.0", 0.0},           {"1.0", 1.0},          {"M_PI", M_PI},   {"M_E", M_E},
      {"M_LOG2E", M_LOG2E},   {"M_LOG10E", M_LOG10E}, {"M_LN2", M_LN2}, {"M_LN10", M_LN10}};
  for (const Constant& c : constants) dict_set(dict_table[DICT_CONSTANTS], c.name, c.value);
  return failed;
}

int dict_done() {
  int sum = 0;
  for (int d = DICT_COUNT - 1; d >= 0; --d) {
    if (dict_table[d]) sum += dict_free(dict_table[d]);
    dict_table[d] = nullptr;
  }
  return sum;
}

double* dict_lookup(const char* text, int16_t& dict_number, int16_t& index) {
  if (!text || !*text) return nullptr;
  for (int d = 0; d < DICT_COUNT; ++d) {
    const int i = dict_find(dict_table[d], text);
    if (i >= 0) {
      dict_number = int16_t(d);
      index = int16_t(i);
      return &dict_table[d]->values[i];
    }
  }
  double value = 0.0;
  dict_rec* constants = dict_table[DICT_CONSTANTS];
  // The search above missed this text, so dict_set appends and the new entry is at count - 1. The
  // insertion may move the value array, so the address is formed only afterwards.
  if (whole_number(text, value) && dict_set(constants, text, value) == 0) {
    dict_number = DICT_CONSTANTS;
    index = int16_t(constants->count - 1);
    return &constants->values[index];
  }
  lex_error_set(LEX_UNKNOWN_IDENTIFIER, text);
  return nullptr;
}
