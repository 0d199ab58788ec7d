/*
 * Checks the base helpers below the windows: the choice of a language text, the counting allocator
 * with its owner KzBlock, time differences and CP866 text. The allocator tests watch one global
 * counter, kz_alocnt, and compare it with the value read at their start, so blocks that were
 * already live do not matter. lang_flag and kz_errno are globals too, and the tests that set them
 * put them back before they end.
 */
#include <gtest/gtest.h>
#include "support/sanitizer.h"

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "tui/core.h"
#include "tui/kz_block.h"

TEST(LangText, ChoosesHalfOfPair) {
  const char* pair = "Exit\0Выход"_cp;
  lang_flag = 0;
  EXPECT_STREQ(lang_text(pair), "Exit");
  lang_flag = 1;
  EXPECT_STREQ(lang_text(pair), "\x82\xEB\xE5\xAE\xA4");
  // lang_flag is still 1 here. The written \0 and the literal's own terminator enclose an empty
  // second half, so the lookup stays inside the literal.
  EXPECT_STREQ(lang_text("Only\0"), "");
  EXPECT_EQ(lang_text(nullptr), nullptr);
  lang_flag = 0;
  EXPECT_EQ(lang_text(nullptr), nullptr);
}

TEST(Allocator, CountsLiveBlocksAndIgnoresNull) {
  int before = kz_alocnt;
  void* a = kz_alloc(10, 8);
  ASSERT_NE(a, nullptr);
  // 10 items of 8 bytes make 80, so index 79 is the last byte of the zeroed block.
  EXPECT_EQ(static_cast<unsigned char*>(a)[79], 0);
  EXPECT_EQ(kz_alocnt, before + 1);
  EXPECT_EQ(kz_free(nullptr), before + 1);
  EXPECT_EQ(kz_free(a), before);
}

namespace {
// Takes up to three blocks and leaves after `taken` of them; `held` is the
// count just before leaving.
int take_and_leave(int taken, int& held) {
  KzBlock<int[]> a = kz_block<int>(4);
  // The return expression is evaluated before the destructors run, so `held` still counts the
  // blocks owned here.
  if (taken == 1) return held = kz_alocnt;
  KzBlock<double[]> b = kz_block<double>(8);
  if (taken == 2) return held = kz_alocnt;
  KzBlock<char[]> c = kz_block<char>(16);
  held = kz_alocnt;
  return a && b && c ? 3 : -1;
}

struct Rec {
  int16_t n;
  double v[3];
  const char* name;
};
}  // namespace

TEST(KzBlock, EveryWayOutGivesBackWhatItTook) {
  for (int taken = 1; taken <= 3; ++taken) {
    const int before = kz_alocnt;
    int held = -1;
    take_and_leave(taken, held);
    EXPECT_EQ(held, before + taken) << "leaving after " << taken;
    EXPECT_EQ(kz_alocnt, before) << "leaving after " << taken;
  }
}

TEST(KzBlock, MovesKeepOneOwner) {
  const int before = kz_alocnt;
  {
    KzBlock<int[]> a = kz_block<int>(3);
    ASSERT_TRUE(a);
    EXPECT_EQ(a[0] + a[1] + a[2], 0);
    KzBlock<int[]> b = std::move(a);
    EXPECT_FALSE(a);
    EXPECT_EQ(kz_alocnt, before + 1);
    KzBlock<int[]> c = kz_block<int>(2);
    EXPECT_EQ(kz_alocnt, before + 2);
    c = std::move(b);  // the block c held goes back
    EXPECT_EQ(kz_alocnt, before + 1);

    std::vector<KzBlock<char[]>> many;
    for (int i = 0; i < 40; ++i) many.push_back(kz_block<char>(i + 1));  // regrowth moves them
    // 40 blocks in the vector and the one in c. The erase below drops 10 of them, which leaves 31.
    EXPECT_EQ(kz_alocnt, before + 41);
    many.erase(many.begin() + 5, many.begin() + 15);
    EXPECT_EQ(kz_alocnt, before + 31);

    int* raw = c.release();  // handed over: no longer freed here
    EXPECT_EQ(kz_alocnt, before + 31);
    kz_free(raw);
    c.reset();  // empty: nothing to give back
    EXPECT_EQ(kz_alocnt, before + 30);

    KzBlock<Rec> r = kz_block_one<Rec>();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->n, 0);
    EXPECT_EQ(r->v[2], 0.0);
    EXPECT_EQ(r->name, nullptr);
  }
  EXPECT_EQ(kz_alocnt, before);
}

TEST(KzBlock, ExhaustionGivesNullAndTakesNothing) {
#if defined(VIBE_TEST_ASAN)
  GTEST_SKIP() << "the address sanitizer stops oversized allocations itself";
#endif
  const int before = kz_alocnt;
  kz_errno = KZ_OK;
  // SIZE_MAX / 16 doubles of 8 bytes ask for about half of the size_t range: the product does not
  // overflow, but no allocation can meet it.
  KzBlock<double[]> huge = kz_block<double>(SIZE_MAX / 16);
  EXPECT_FALSE(huge);
  EXPECT_EQ(kz_errno, 1);
  EXPECT_EQ(kz_alocnt, before);
  kz_errno = KZ_OK;
}

// The difference replaces the earlier time in its buffer. A later time that is smaller counts as
// past midnight: 23:59:59.90 to 00:00:00.10 gives 0.20 s. On a bad time the buffer stays as it
// was.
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
  // CP866 splits the small Cyrillic letters: 160..175 lie 32 above their capitals, 224..239 lie 80
  // above, and the codes between are no letters.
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
