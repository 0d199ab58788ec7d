// The four name dictionaries of the expression language: "Constants" (built-in
// constants and every number literal met), "Work" (work names of bracket
// groups), "User" (assignment targets) and "Parameters" (the user problem's
// parameters). A name is resolved in that order, so a constant hides a
// parameter of the same name. Entries are never removed singly and keep
// their index for the whole life of the dictionary, also when it grows, so
// (dictionary number, index) references stay valid.
#pragma once
#include <cstdint>

constexpr int16_t DICT_TAG = 117;
constexpr int DICT_GROW = 10;

enum DictNumber { DICT_CONSTANTS = 0, DICT_WORK = 1, DICT_USER = 2, DICT_PARAMETERS = 3 };
constexpr int DICT_COUNT = 4;

struct dict_rec {
  double* values;   // capacity entries
  char** names;     // capacity + 1 entries; names[count] is always null
  int16_t count;
  int16_t capacity;
  const char* name;
  int16_t tag;
};

extern dict_rec* dict_table[DICT_COUNT];

int dict_init();   // -> number of dictionaries that could not be created
int dict_done();   // -> sum of the dict_free results
dict_rec* dict_create(int capacity, const char* name);  // null when memory is short
int dict_free(dict_rec* dict);                          // 0, or 1 without the tag
int dict_find(const dict_rec* dict, const char* name);  // index, or -1
// Enters or changes a name; grows the dictionary by 10 when it is full.
// 0, or -1 for a missing or empty name, a record without the tag or no memory.
int dict_set(dict_rec* dict, const char* name, double value);
void dict_clear(int number);  // frees the names; other numbers than 0..3 are ignored
// The value of a name, searching the four dictionaries in order; a text that
// begins with a number becomes a new constant named by the text. Null with
// expression error 1 at the text when nothing matches. The pointer is good
// until the next insertion into that dictionary; keep (number, index).
double* dict_lookup(const char* text, int16_t& dict_number, int16_t& index);
