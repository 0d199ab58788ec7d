/*
 * Checks the dictionaries that map names to doubles for the expression language. Each test starts
 * from a fresh dict_init, works on the global dict_table, and ends with dict_done and a count of
 * the allocated blocks. dict_set adds or changes an entry in one dictionary, while dict_lookup
 * searches across them and can itself add a number literal to the constants. Failed lookups report
 * through the globals lex_errno and lex_errpos, so these are cleared before a check that depends
 * on them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tui/core.h"
#include "userproblem/dict.h"
#include "userproblem/lex_error.h"

namespace {
class Dictionaries : public ::testing::Test {
 protected:
  int blocks_before = 0;
  void SetUp() override {
    // Taken before dict_init, so that the blocks of the dictionaries themselves are part of the
    // balance checked in TearDown.
    blocks_before = kz_alocnt;
    ASSERT_EQ(dict_init(), 0);
    lex_error_clear();
  }
  void TearDown() override {
    EXPECT_EQ(dict_done(), 0);
    EXPECT_EQ(kz_alocnt, blocks_before);  // every name and array given back
    for (dict_rec* d : dict_table) EXPECT_EQ(d, nullptr);
  }
  static double lookup(const char* text, int16_t& d, int16_t& i) {
    double* v = dict_lookup(text, d, i);
    EXPECT_NE(v, nullptr) << text;
    // NaN equals nothing, so after a failed lookup the caller's comparison fails too, without a
    // null pointer being read.
    return v ? *v : NAN;
  }
};
}  // namespace

TEST_F(Dictionaries, FourDictionariesAndTheBuiltInConstants) {
  const char* names[] = {"Constants", "Work", "User", "Parameters"};
  for (int d = 0; d < 4; ++d) {
    ASSERT_NE(dict_table[d], nullptr);
    EXPECT_STREQ(dict_table[d]->name, names[d]);
    EXPECT_EQ(dict_table[d]->tag, 117);
    EXPECT_EQ(dict_table[d]->capacity, 10);
  }
  struct Constant {
    const char* name;
    double value;
  };
  // Listed in index order, since the loop below expects entry i at index i.
  const Constant constants[] = {{"0.0", 0.0},
                                {"1.0", 1.0},
                                {"M_PI", std::acos(-1.0)},
                                {"M_E", std::exp(1.0)},
                                {"M_LOG2E", 1.0 / std::log(2.0)},
                                {"M_LOG10E", 1.0 / std::log(10.0)},
                                {"M_LN2", std::log(2.0)},
                                {"M_LN10", std::log(10.0)}};
  const dict_rec* c = dict_table[DICT_CONSTANTS];
  EXPECT_EQ(c->count, 8);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(dict_find(c, constants[i].name), i);
    EXPECT_DOUBLE_EQ(c->values[i], constants[i].value) << constants[i].name;
  }
  // The name after the last entry is null, which marks the end of the list.
  EXPECT_EQ(c->names[8], nullptr);
  for (int d = 1; d < 4; ++d) EXPECT_EQ(dict_table[d]->count, 0);
}

TEST_F(Dictionaries, GrowingKeepsEveryEntryAtItsIndex) {
  dict_rec* d = dict_table[DICT_USER];
  // Ten entries fill the first capacity exactly without growing it; the eleventh takes it to 20
  // and the twenty-first to 30.
  for (int i = 0; i < 10; ++i) ASSERT_EQ(dict_set(d, ("u" + std::to_string(i)).c_str(), i * 1.5), 0);
  EXPECT_EQ(d->capacity, 10);
  EXPECT_EQ(dict_set(d, "u10", 15.0), 0);
  EXPECT_EQ(d->capacity, 20);
  EXPECT_EQ(d->count, 11);
  // Growing replaces the arrays but not the record, so a dict_rec pointer held by a caller stays
  // good.
  EXPECT_EQ(dict_table[DICT_USER], d);
  for (int i = 0; i <= 10; ++i) {
    EXPECT_EQ(dict_find(d, ("u" + std::to_string(i)).c_str()), i);
    EXPECT_EQ(d->values[i], i * 1.5);
  }
  EXPECT_EQ(d->names[11], nullptr);
  for (int i = 11; i < 21; ++i) dict_set(d, ("u" + std::to_string(i)).c_str(), i);
  EXPECT_EQ(d->capacity, 30);
  EXPECT_EQ(dict_find(d, "u20"), 20);
  EXPECT_EQ(dict_find(d, "u0"), 0);
}

TEST_F(Dictionaries, SettingAnExistingNameChangesOnlyItsValue) {
  dict_rec* d = dict_table[DICT_PARAMETERS];
  dict_set(d, "M1", 1.0);
  dict_set(d, "M2", 2.0);
  EXPECT_EQ(dict_set(d, "M1", 7.0), 0);
  EXPECT_EQ(d->count, 2);
  EXPECT_EQ(d->values[0], 7.0);
  EXPECT_EQ(d->values[1], 2.0);
  EXPECT_EQ(dict_find(d, "m1"), -1);  // case matters
}

TEST_F(Dictionaries, BadArgumentsAreRefused) {
  dict_rec* d = dict_table[DICT_USER];
  EXPECT_EQ(dict_set(d, "", 1.0), -1);
  EXPECT_EQ(dict_set(d, nullptr, 1.0), -1);
  EXPECT_EQ(dict_set(nullptr, "x", 1.0), -1);
  // A zeroed record has tag 0 instead of the 117 of a real dictionary. It lives on the stack, so
  // dict_free has to refuse it, with 1, rather than release it.
  dict_rec fake{};
  EXPECT_EQ(dict_set(&fake, "x", 1.0), -1);
  EXPECT_EQ(dict_find(&fake, "x"), -1);
  EXPECT_EQ(dict_free(&fake), 1);
  EXPECT_EQ(d->count, 0);
}

TEST_F(Dictionaries, ConstantsHideParameters) {
  dict_set(dict_table[DICT_PARAMETERS], "M_PI", 5.0);
  dict_set(dict_table[DICT_PARAMETERS], "k", 5.0);
  int16_t d = -1, i = -1;
  EXPECT_DOUBLE_EQ(lookup("M_PI", d, i), std::acos(-1.0));
  EXPECT_EQ(d, DICT_CONSTANTS);
  EXPECT_EQ(i, 2);
  EXPECT_EQ(lookup("k", d, i), 5.0);
  EXPECT_EQ(d, DICT_PARAMETERS);
  // Index 1, because the hidden M_PI was stored all the same and holds index 0 of the parameters.
  EXPECT_EQ(i, 1);
  dict_set(dict_table[DICT_USER], "k", 6.0);  // User is searched before Parameters
  EXPECT_EQ(lookup("k", d, i), 6.0);
  EXPECT_EQ(d, DICT_USER);
}

TEST_F(Dictionaries, NumberLiteralsBecomeConstantsOnce) {
  int16_t d = -1, i = -1;
  EXPECT_EQ(lookup("3", d, i), 3.0);
  EXPECT_EQ(d, DICT_CONSTANTS);
  // The eight built-in constants take indices 0 to 7, so the first literal lands at 8. The second
  // lookup finds it there by its text and adds nothing.
  EXPECT_EQ(i, 8);
  EXPECT_EQ(lookup("3", d, i), 3.0);
  EXPECT_EQ(i, 8);
  EXPECT_EQ(dict_table[DICT_CONSTANTS]->count, 9);
  struct Case {
    const char* text;
    double value;
  };
  // A literal is stored under its text as written, so "7." keeps its bare point and ".5e1" its
  // exponent.
  const Case cases[] = {{"2.5", 2.5}, {"-4", -4.0}, {".5e1", 5.0}, {"7.", 7.0}};
  for (const Case& c : cases) {
    EXPECT_EQ(lookup(c.text, d, i), c.value) << c.text;
    EXPECT_EQ(d, DICT_CONSTANTS);
    EXPECT_STREQ(dict_table[DICT_CONSTANTS]->names[i], c.text);
  }
  EXPECT_EQ(dict_table[DICT_CONSTANTS]->count, 13);  // 8 + "3" + four more
  EXPECT_EQ(lex_errno, 0);
}

TEST_F(Dictionaries, UnknownNamesSetErrorOne) {
  int16_t d = -1, i = -1;
  // A number followed by anything is no number (it was its leading part: 12abc
  // gave 12, 2^3 gave 2).
  const char* cases[] = {"foo", "inf", "nan", ".", "-", "e5", "1e3x", "12abc", "2^3", "1e"};
  for (const char* text : cases) {
    lex_error_clear();
    EXPECT_EQ(dict_lookup(text, d, i), nullptr) << text;
    EXPECT_EQ(lex_errno, 1) << text;
    EXPECT_EQ(lex_errpos, text);
  }
  lex_error_clear();
  EXPECT_EQ(dict_lookup("", d, i), nullptr);
  EXPECT_EQ(dict_lookup(nullptr, d, i), nullptr);
  // An empty or null text also gives null, but does not count as an error.
  EXPECT_EQ(lex_errno, 0);
  // None of the refused texts may leave a constant behind.
  EXPECT_EQ(dict_table[DICT_CONSTANTS]->count, 8);
}

TEST_F(Dictionaries, ClearingEmptiesOnlyTheNamedDictionary) {
  dict_rec* p = dict_table[DICT_PARAMETERS];
  for (int i = 0; i < 12; ++i) dict_set(p, ("p" + std::to_string(i)).c_str(), i);
  dict_set(dict_table[DICT_USER], "u", 1.0);
  // The valid indices are 0 to 3; the calls on either side of that range change nothing.
  dict_clear(4);
  dict_clear(-1);
  EXPECT_EQ(p->count, 12);
  dict_clear(DICT_PARAMETERS);
  EXPECT_EQ(p->count, 0);
  // Twelve entries had grown the arrays to 20, and clearing keeps that room for the next filling.
  EXPECT_EQ(p->capacity, 20);
  EXPECT_EQ(dict_find(p, "p0"), -1);
  EXPECT_EQ(dict_table[DICT_USER]->count, 1);
  dict_set(p, "q", 2.0);  // refilled in list order from index 0
  EXPECT_EQ(dict_find(p, "q"), 0);
}
