#include <gtest/gtest.h>

#include <cstring>

#include "tui/core.h"

TEST(LangText, ChoosesHalfOfPair) {
  const char* pair = "Exit\0Выход"_cp;
  lang_flag = 0;
  EXPECT_STREQ(lang_text(pair), "Exit");
  lang_flag = 1;
  EXPECT_STREQ(lang_text(pair), "\x82\xEB\xE5\xAE\xA4");
  EXPECT_STREQ(lang_text("Only\0"), "");
  EXPECT_EQ(lang_text(nullptr), nullptr);
  lang_flag = 0;
  EXPECT_EQ(lang_text(nullptr), nullptr);
}

TEST(Allocator, CountsLiveBlocksAndIgnoresNull) {
  int before = kz_alocnt;
  void* a = kz_alloc(10, 8);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(static_cast<unsigned char*>(a)[79], 0);
  EXPECT_EQ(kz_alocnt, before + 1);
  EXPECT_EQ(kz_free(nullptr), before + 1);
  EXPECT_EQ(kz_free(a), before);
}

TEST(TimeDiff, Cases) {
  struct Case { const char* earlier; const char* later; int rc; const char* result; };
  const Case cases[] = {
      {"23:59:59.90", "00:00:00.10", 0, "00:00:00.20"},
      {"12:00:00.00", "13:01:02.03", 0, "01:01:02.03"},
      {"10:00:00.50", "10:00:00.50", 0, "00:00:00.00"},
      {"bad", "10:00:00.00", -1, "bad"},
      {"10:00:00.00", "later", -2, "10:00:00.00"},
  };
  for (const auto& c : cases) {
    char buf[16];
    std::strcpy(buf, c.earlier);
    EXPECT_EQ(time_diff(buf, c.later), c.rc) << c.earlier << " -> " << c.later;
    EXPECT_STREQ(buf, c.result) << c.earlier << " -> " << c.later;
  }
}

TEST(Text, UpperAndCyrillic) {
  EXPECT_EQ(kz_toupper('a'), 'A');
  for (int c = 160; c <= 175; ++c) EXPECT_EQ(kz_toupper(c), c - 32);
  for (int c = 224; c <= 239; ++c) EXPECT_EQ(kz_toupper(c), c - 80);
  for (int c = 176; c <= 223; ++c) EXPECT_EQ(kz_toupper(c), c);
  EXPECT_EQ(kz_toupper(0xF1), 0xF1);
  EXPECT_EQ(is_cyr_letter(128), 1);
  EXPECT_EQ(is_cyr_letter(176), 0);
  EXPECT_EQ(is_cyr_letter(239), 1);
  EXPECT_EQ(is_cyr_letter('A'), 0);

  char s[] = "  ab \t\n";
  EXPECT_STREQ(txt_skip_blanks(s), "ab \t\n");
  txt_rtrim(s);
  EXPECT_STREQ(s, "  ab");
  EXPECT_EQ(txt_is_blank(" \t\r\n"), 1);
  EXPECT_EQ(txt_is_blank(" x"), 0);
  char b[6];
  buf_blank(b, 6);
  EXPECT_STREQ(b, "     ");
}
