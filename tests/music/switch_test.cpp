/*
 * Tests switching background music on and off from a menu item. A toggle changes three things that
 * must agree: the music_switch flag, the item's text and the player's entry in the keyloop_text
 * list. The tests load a melody, toggle, run call_idle to let the player sound notes, then compare
 * the log. Reading it with tones() closes the platform, so that comes last.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "music/music.h"
#include "tests/music/tone_log.h"
#include "tui/core.h"
#include "tui/keys.h"
#include "tui/menu.h"

namespace {
// Finds the entry by its function pointer, then also requires the right name; only the first match
// counts.
bool play_registered() {
  for (call_node* n = keyloop_text; n; n = n->next)
    if (n->function == music_play) return std::strcmp(n->name, "music_play") == 0;
  return false;
}

class MusicSwitch : public ToneLog {
 protected:
  menu_item item{};
  menu_rec menu{};

  void SetUp() override {
    ToneLog::SetUp();
    lang_flag = 0;
    music_switch_clear();
    // Taken after the language and switch are reset, so each test starts from "Music OFF".
    item.text = music_item_text();
    menu.cur_item = &item;
  }
  void TearDown() override {
    // The player leaves the idle list before the melody it plays is freed, and the platform closes
    // last.
    music_switch_clear();
    music_free();
    lang_flag = 1;
    ToneLog::TearDown();
  }
};

TEST(MusicText, EnglishRewritesTheTwoCharactersAfterTheFirstO) {
  lang_flag = 0;
  char text[] = "Music OFF";
  music_toggle_text(text, true);
  // "FF" becomes "N " with a trailing space, so the length stays the same and the text can be
  // changed in place.
  EXPECT_STREQ(text, "Music ON ");
  music_toggle_text(text, false);
  EXPECT_STREQ(text, "Music OFF");
  char short_text[] = "xO";
  music_toggle_text(short_text, true);  // nothing to rewrite after the "O"
  EXPECT_STREQ(short_text, "xO");
}

TEST(MusicText, RussianTakesTheWholeText) {
  lang_flag = 1;
  char text[24];
  std::strcpy(text, "Музыка ВЫКЛ."_cp);
  music_toggle_text(text, true);
  EXPECT_STREQ(text, "Музыка  ВКЛ."_cp);
  music_toggle_text(text, false);
  EXPECT_STREQ(text, "Музыка ВЫКЛ."_cp);
}

TEST(MusicText, ItemTextFollowsLanguageAndState) {
  struct Case { int16_t lang; int16_t on; const char* text; };
  const Case cases[] = {{0, 0, "Music OFF"},
                        {0, 1, "Music ON "},
                        {1, 0, "Музыка ВЫКЛ."_cp},
                        {1, 1, "Музыка  ВКЛ."_cp}};
  for (const auto& c : cases) {
    lang_flag = c.lang;
    music_switch = c.on;
    EXPECT_STREQ(music_item_text(), c.text);
  }
  // This test has no fixture to restore the globals, so it does so itself.
  music_switch = 0;
  lang_flag = 1;
}

TEST_F(MusicSwitch, WithoutAMelodyTheItemDoesNothing) {
  ASSERT_EQ(music_load(melody_file("# nothing but comments\n  \n").c_str()), 0);
  EXPECT_EQ(music_toggle(&menu), 0);
  EXPECT_EQ(music_switch, 0);
  EXPECT_STREQ(item.text, "Music OFF");
  EXPECT_FALSE(play_registered());
  call_idle();
  EXPECT_TRUE(tones().empty());
}

TEST_F(MusicSwitch, OnRegistersThePlayerAndOffRemovesIt) {
  ASSERT_EQ(music_load(melody_file("@A").c_str()), 1);
  EXPECT_EQ(music_toggle(&menu), 256);
  EXPECT_EQ(music_switch, 1);
  EXPECT_STREQ(item.text, "Music ON ");
  EXPECT_TRUE(play_registered());
  call_idle();
  call_idle();
  EXPECT_EQ(music_toggle(&menu), 256);
  EXPECT_EQ(music_switch, 0);
  EXPECT_STREQ(item.text, "Music OFF");
  EXPECT_FALSE(play_registered());
  call_idle();
  // Each idle call while the music was on played one note of "@A", 150 ms long; the third call,
  // after switching off, added nothing.
  EXPECT_EQ(tones(), (Tones{{262, 150}, {277, 150}}));
}

TEST_F(MusicSwitch, RussianItemAndAConstantTextIsNeverWritten) {
  ASSERT_EQ(music_load(melody_file("@").c_str()), 1);
  lang_flag = 1;
  static const char constant[] = "Музыка ВЫКЛ.";  // read-only storage
  item.text = constant;
  // The toggle has to point the item at other storage, as writing through the old pointer would
  // hit a constant.
  EXPECT_EQ(music_toggle(&menu), 256);
  EXPECT_STREQ(item.text, "Музыка  ВКЛ."_cp);
  EXPECT_NE(item.text, constant);
  EXPECT_STREQ(constant, "Музыка ВЫКЛ.");
}

TEST_F(MusicSwitch, ClearingStopsTheMusicAndResetsTheText) {
  ASSERT_EQ(music_load(melody_file("@").c_str()), 1);
  ASSERT_EQ(music_toggle(&menu), 256);
  // No menu is passed here, yet the text of the item toggled earlier must change back.
  music_switch_clear();
  EXPECT_EQ(music_switch, 0);
  EXPECT_FALSE(play_registered());
  EXPECT_STREQ(item.text, "Music OFF");
  call_idle();
  EXPECT_TRUE(tones().empty());
}
}  // namespace
