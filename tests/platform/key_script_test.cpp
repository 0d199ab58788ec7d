/*
 * Checks the two steps that turn a key script into input: reading the script's text from a path,
 * and parsing that text into a list of items. Most key checks go through one helper that flattens
 * the items to integers, so a whole script is compared with one vector. Tests of commands and of
 * refusals call the parser directly, because they need the item fields or the error text.
 */
#include <gtest/gtest.h>
#include "support/temp_dir.h"
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/headless/key_script.h"
#include "platform/keycodes.h"

namespace {
// A failed parse is recorded but does not stop the helper, which still returns whatever items were
// filled in. An item that is no key becomes -1000 minus its kind, so an unexpected command shows
// as a mismatch instead of vanishing.
std::vector<int> keys_of(const std::string& script) {
  std::vector<ScriptItem> items;
  std::string error;
  EXPECT_TRUE(parse_key_script(script, items, error)) << error;
  std::vector<int> keys;
  for (const auto& it : items)
    keys.push_back(it.kind == ScriptItem::KEY ? it.value : -1000 - it.kind);
  return keys;
}
}  // namespace

TEST(KeyScript, NamedKeys) {
  struct Case { const char* token; int code; };
  const Case cases[] = {
      {"<Enter>", 13},     {"<Esc>", 27},        {"<Tab>", 9},         {"<BTab>", 271},
      {"<Space>", 32},     {"<Bksp>", 8},        {"<Ins>", 338},       {"<Del>", 339},
      {"<Home>", 327},     {"<End>", 335},       {"<PgUp>", 329},      {"<PgDn>", 337},
      {"<Up>", 328},       {"<Down>", 336},      {"<Left>", 331},      {"<Right>", 333},
      {"<F1>", 315},       {"<F10>", 324},       {"<Ctrl+Enter>", 10}, {"<Ctrl+F1>", 350},
      {"<Ctrl+F5>", 354},  {"<Alt+F1>", 360},    {"<Alt+F5>", 364},    {"<Alt+X>", 301},
      {"<Alt+P>", 281},    {"<Alt+V>", 303},     {"<Alt+A>", 286},     {"<lt>", '<'},
      {"<key:1234>", 1234}, {"<Ctrl+Home>", 375}, {"<Ctrl+End>", 373}};
  // Comparing whole vectors also proves that a token yields exactly one key.
  for (const auto& c : cases) EXPECT_EQ(keys_of(c.token), std::vector<int>{c.code}) << c.token;
}

TEST(KeyScript, TextCommandsAndComments) {
  // The comment swallows <Enter> up to the line's end; neither the blanks nor the newline become
  // keys.
  EXPECT_EQ(keys_of("ab # comment <Enter>\nc"), (std::vector<int>{'a', 'b', 'c'}));
  EXPECT_EQ(keys_of("1.5<Enter>"), (std::vector<int>{'1', '.', '5', 13}));
  EXPECT_EQ(keys_of("Да"), (std::vector<int>{0x84, 0xA0}));  // CP866
  // A '<' that no '>' follows is an ordinary character.
  EXPECT_EQ(keys_of("a<b"), (std::vector<int>{'a', '<', 'b'}));

  std::vector<ScriptItem> items;
  std::string error;
  ASSERT_TRUE(parse_key_script("<snap main> <shift LCA> <wait 250> <click 3 4> <click px 10 20> x",
                               items, error));
  ASSERT_EQ(items.size(), 6u);
  EXPECT_EQ(items[0].kind, ScriptItem::SNAP);
  EXPECT_EQ(items[0].name, "main");
  EXPECT_EQ(items[1].kind, ScriptItem::SHIFT);
  // The letters combine as bits: 2 + 4 + 8 = 14.
  EXPECT_EQ(items[1].value, 0x02 | 0x04 | 0x08);
  EXPECT_EQ(items[2].value, 250);
  EXPECT_EQ(items[3].kind, ScriptItem::CLICK_CELL);
  EXPECT_EQ(items[4].kind, ScriptItem::CLICK_PIXEL);
  EXPECT_EQ(items[4].value2, 20);
}

TEST(KeyScript, BadTokensAreNamed) {
  // Once closed by '>', even blank brackets are an error, not literal text. A key number is
  // limited too: 99999 is refused, though 1234 passes above.
  for (const char* bad : {"<Foo>", "<wait x>", "<shift Q>", "<snap>x <snap a b>", "<key:99999>",
                          "< >", "a <\t\n> b", "<   >"}) {
    std::vector<ScriptItem> items;
    std::string error;
    EXPECT_FALSE(parse_key_script(bad, items, error)) << bad;
    EXPECT_FALSE(error.empty());
  }
}

// What --keys names: a directory or an endless device is refused with a
// message naming it, a file is read whole.
TEST(KeyScript, ReadingTheScriptFile) {
  const std::string dir = vibe_test_tmp();
  const std::string file = dir + "key_script_read_" + std::to_string(::getpid()) + ".keys";
  { std::ofstream(file) << "<Enter> a"; }
  struct Case { std::string path; bool ok; const char* says; };
  // /dev/zero never ends, so the reader has to stop at its own limit.
  const Case cases[] = {{file, true, ""},
                        {dir, false, "is a directory"},
                        {"/dev/zero", false, "longer than 16 MB"},
                        {dir + "no/such.keys", false, "cannot read"}};
  for (const Case& c : cases) {
    std::string text, error;
    EXPECT_EQ(read_key_script(c.path, text, error), c.ok) << c.path;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.path << ": " << error;
    if (c.ok) {
      EXPECT_EQ(text, "<Enter> a");
    } else {
      EXPECT_NE(error.find(c.path), std::string::npos) << error;
    }
  }
  std::remove(file.c_str());
}
