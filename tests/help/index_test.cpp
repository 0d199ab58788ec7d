// The index compiler's refusals, and the index reader over good, truncated,
// oversized, stale and damaged indexes.
#include <sys/stat.h>
#include <utime.h>

#include <cstring>

#include "help_fixture.h"

namespace {
using HelpIndexTest = HelpTest;

// Each source breaks one rule, and only the first error is examined: it must open with the file
// and line at fault and contain the expected phrase.
TEST(HelpCompiler, RefusesBadSourcesSayingFileAndLine) {
  // One character over the 32 allowed for a topic name; the same string serves below as an item's
  // target.
  const std::string long_name(33, 'N');
  const std::string wide(79, 'w');
  // 1 + 40 + 3 + 120 = 164 source characters, over 159. Shown, the line would be 162 wide and so
  // break the limit of 78 too, so the length message has to come first.
  const std::string long_line = "$" + std::string(40, 'x') + "$A$" + std::string(120, 'y');
  struct Case {
    const char* what;
    std::string source;
    int line;
    const char* says;
  };
  const Case cases[] = {
      {"duplicate", "@topic A\nx\n@topic B\ny\n@topic A\nz\n", 5, "defined already at"},
      {"unknown target", "@topic A\nsee $B$Nowhere$\n", 2, "unknown topic \"Nowhere\""},
      {"long name", "@topic " + long_name + "\nx\n", 1, "longer than 32"},
      {"wide line", "@topic A\n" + wide + "\n", 2, "more than the 78"},
      {"long line", "@topic A\n" + long_line + "\n", 2, "longer than 159"},
      {"unclosed item", "@topic A\nsee $B$A\n", 2, "not closed"},
      {"long target", "@topic A\nsee $B$" + long_name + "$\n", 2, "target of an item is longer"},
      {"empty topic", "@topic A\n\n\n@topic B\nx\n", 1, "has no text"},
      {"text before topics", "stray\n@topic A\nx\n", 1, "before the first"},
      {"unknown directive", "@topic A\n@topik B\n", 2, "unknown directive"},
      {"tab", "@topic A\na\tb\n", 2, "has no CP866 code"},
  };
  for (const Case& c : cases) {
    const std::string dir = help_test_dir();
    auto errors = compile_help(dir, c.source);
    ASSERT_FALSE(errors.empty()) << c.what;
    const std::string at = dir + "/Vibe_e.txt:" + std::to_string(c.line) + ": ";
    // rfind with start position 0 can match only at the very beginning, so this is a "starts with"
    // test.
    EXPECT_EQ(errors[0].rfind(at, 0), 0u) << c.what << ": " << errors[0];
    EXPECT_NE(errors[0].find(c.says), std::string::npos) << c.what << ": " << errors[0];
    EXPECT_FALSE(std::filesystem::exists(dir + "/Vibe_e.IND")) << c.what;
    std::filesystem::remove_all(dir);
  }
}

// Pins the binary layout: a head of 8 bytes, then records of 41 bytes, here one for the help text
// file followed by its two topics.
TEST(HelpCompiler, WritesTheIndexLayout) {
  const std::string dir = help_test_dir();
  auto errors = compile_help(dir,
                             "@# comment\n\n@topic First\nab\n$xy$Second$ c\n\n\n"
                             "@topic Second\n@@at\nЯ\n");
  ASSERT_TRUE(errors.empty()) << errors.front();
  const std::string ind = read_bytes(dir + "/Vibe_e.IND");
  const std::string hlp = read_bytes(dir + "/Vibe_e.HLP");
  ASSERT_EQ(ind.size(), 8u + 3 * 41);
  // Four magic bytes, then the file count (1) and the record count (3) as 16-bit values, low byte
  // first. The explicit length 8 is needed because the literal holds zero bytes.
  EXPECT_EQ(ind.substr(0, 8), std::string("\xD6\x8E\x01\x00\x01\x00\x03\x00", 8));
  // The comment line and the blank lines around topics are gone, @@ has become a single @, line
  // ends are CR LF, and Я is stored as its one CP866 byte.
  EXPECT_EQ(hlp, "ab\r\n$xy$Second$ c\r\n@at\r\n\x9F\r\n");
  struct stat st {};
  ASSERT_EQ(stat((dir + "/Vibe_e.HLP").c_str(), &st), 0);
  auto rec = [&](int i) { return help_rec_decode(reinterpret_cast<const unsigned char*>(ind.data()) + 8 + 41 * i); };
  EXPECT_STREQ(rec(0).name, "Vibe_e.HLP");
  // A file record's value is the text file's modification time cut to 32 bits; the reader compares
  // it to notice a text that is not the one compiled.
  EXPECT_EQ(rec(0).value, int32_t(uint32_t(st.st_mtime)));
  // The count of a file record covers its whole group, itself included: 1 + 2 topics.
  EXPECT_EQ(rec(0).count, 3);
  EXPECT_EQ(rec(0).flag, 1);
  EXPECT_STREQ(rec(1).name, "First");
  EXPECT_EQ(rec(1).value, 0);
  EXPECT_EQ(rec(1).count, 2);  // the blank lines at its end are dropped
  EXPECT_EQ(rec(1).flag, 6);   // " xy  c" is shown 6 wide
  EXPECT_STREQ(rec(2).name, "Second");
  EXPECT_EQ(rec(2).value, 4 + 15);
  EXPECT_EQ(rec(2).count, 2);
  std::filesystem::remove_all(dir);
}

TEST(HelpLine, ItemsShowAsBlankTextBlank) {
  HelpLine l = help_parse_line("a $one$ T1 $b$two$T2$c");
  EXPECT_EQ(l.text, "a  one b two c");
  ASSERT_EQ(l.items.size(), 2u);
  // Columns count from 0 and point at the first letter of the shown text, past the blank that
  // replaces the opening $.
  EXPECT_EQ(l.items[0].column, 3);
  // The blanks around the target in the source are trimmed.
  EXPECT_EQ(l.items[0].target, "T1");
  EXPECT_EQ(l.items[1].column, 9);
  EXPECT_EQ(l.items[1].shown, "two");
  EXPECT_EQ(l.error, HLE_NONE);
  // An item needs three $ signs. With two, the line is kept as written, with no items, and the
  // error is set.
  HelpLine open = help_parse_line("cost $5 or $6");
  EXPECT_EQ(open.text, "cost $5 or $6");
  EXPECT_TRUE(open.items.empty());
  EXPECT_EQ(open.error, HLE_UNCLOSED);
  HelpLine cmd = help_parse_line("$run$ ls > /dev/null $");
  ASSERT_EQ(cmd.items.size(), 1u);
  EXPECT_TRUE(help_target_is_command(cmd.items[0].target));
  // The command is what follows the >, with its leading blank kept.
  EXPECT_EQ(help_command_of(cmd.items[0].target), " /dev/null");
}

// Only an _e or _r at the end of the file name, before any extension, is swapped, and its case is
// kept. A mark in a folder name does not count, and a name without one gives an empty string.
TEST(HelpLanguage, CounterpartNames) {
  EXPECT_EQ(help_counterpart_name("Vibe_r.IND"), "Vibe_e.IND");
  EXPECT_EQ(help_counterpart_name("/x/y_e/Vibe_e.IND"), "/x/y_e/Vibe_r.IND");
  EXPECT_EQ(help_counterpart_name("HELP_R"), "HELP_E");
  EXPECT_EQ(help_counterpart_name("Vibe.IND"), "");
  EXPECT_EQ(help_counterpart_name("a_r/Vibe.IND"), "");
}

// The item in one.txt points to a topic defined in a later file, so targets can be checked only
// once all the sources are known.
TEST_F(HelpIndexTest, TopicsOfTheSecondFileAndItemsAcrossFiles) {
  write_text(dir + "/one.txt", "@topic A\nsee $bee$B$\n");
  write_text(dir + "/two.txt", "@topic B\nbee text\n@topic A2\nx\n");
  HelpCompileJob job{dir + "/Vibe_e.IND",
                     {{dir + "/One.HLP", {dir + "/one.txt"}}, {dir + "/Two.HLP", {dir + "/two.txt"}}}};
  std::vector<std::string> errors;
  ASSERT_TRUE(help_compile(job, errors)) << errors.front();
  EXPECT_EQ(read_bytes(dir + "/Vibe_e.IND").size(), 8u + 5 * 41);
  ASSERT_EQ(help_open((dir + "/Vibe_e.IND").c_str()), 0);
  // Topics are numbered within their own file: A2 is the third topic overall but the second of
  // Two.HLP.
  EXPECT_EQ(help_find_topic("A2", 1), 2);
  EXPECT_EQ(help_cur_file, 1);
  EXPECT_EQ(help_read_line(help_index->streams[1]), "x");
  EXPECT_EQ(help_find_topic("A", 1), 1);
  EXPECT_EQ(help_cur_file, 0);
}

TEST_F(HelpIndexTest, GoodIndexFindsTopicsExactly) {
  load("@topic A\nx\n@topic Eigens\\Run\ny\nz\n");
  EXPECT_EQ(help_find_topic("Eigens\\Run", 0), 2);
  EXPECT_EQ(help_find_topic("A", 0), 1);
  // Case and a trailing blank both matter; 0 means not found.
  EXPECT_EQ(help_find_topic("eigens\\run", 0), 0);
  EXPECT_EQ(help_find_topic("Eigens\\Run ", 0), 0);
  EXPECT_EQ(help_find_topic("Eigens\\Run", 1), 2);
  char line[8] = {};
  ASSERT_NE(std::fgets(line, sizeof line, help_index->streams[help_cur_file]), nullptr);
  EXPECT_STREQ(line, "y\r\n");
}

// Every failure of the reader: its warning on standard output, its number
// as the library's error, nothing left open or allocated.
TEST_F(HelpIndexTest, DamagedIndexesGiveTheirWarnings) {
  ASSERT_TRUE(compile_help(dir, "@topic A\nx\n@topic B\ny\n").empty());
  const std::string ind = dir + "/Vibe_e.IND", good = read_bytes(ind);
  // Overwrites bytes in a copy of the good index without changing its size, so that a patched case
  // does not fail on the size check instead.
  auto with = [&](size_t at, std::string bytes) {
    std::string s = good;
    s.replace(at, bytes.size(), bytes);
    return s;
  };
  struct Case {
    const char* what;
    std::string bytes;  // empty: no index file
    int warning;
  };
  // Offsets: 4 is the file count and 6 the record count; within a record, 33 is the value and 37
  // the count. The 64 KiB case has 0x63F = 1599 records, 8 + 1599 * 41 = 65567 bytes, so its size
  // agrees with its count and only the limit refuses it. Topic B really starts at 3 in a text of 6
  // bytes; the stale cases move it to 1 and to 256.
  const Case cases[] = {
      {"no file", "", 1},
      {"shorter than a head", good.substr(0, 7), 3},
      {"bad magic", with(0, "\xD6\x8E\x01\x01"), 5},
      {"truncated", good.substr(0, good.size() - 1), 8},
      {"longer than its records", good + "x", 8},
      {"64 KiB", good.substr(0, 6) + std::string("\x3F\x06", 2) + std::string(41 * 0x63F, 'r'), 8},
      {"negative record count", with(6, std::string("\xFF\xFF", 2)), 8},
      {"negative file count", with(4, std::string("\xFF\xFF", 2)), 9},
      {"two files, one group", with(4, std::string("\x02\x00", 2)), 12},
      {"group larger than the records", with(8 + 37, std::string("\x07\x00", 2)), 18},
      {"missing help text file", with(8, "Gone.HLP"), 13},
      // Another time stamp alone is no fault (a copy); with it the topics
      // must tile the text, which an offset off its line does not.
      {"stale stamp, topic off its line", with(8 + 33, "\x01\x02\x03\x04").replace(8 + 82 + 33, 4, std::string("\x01\x00\x00\x00", 4)), 15},
      {"stale stamp, topic past the end", with(8 + 33, "\x01\x02\x03\x04").replace(8 + 82 + 33, 4, std::string("\x00\x01\x00\x00", 4)), 15},
  };
  const int blocks = kz_alocnt;
  for (const Case& c : cases) {
    std::filesystem::remove(ind);
    if (!c.bytes.empty()) write_text(ind, c.bytes);
    ::testing::internal::CaptureStdout();
    kz_errno = 0;
    help_index_rec* x = help_index_read(ind.c_str());
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(x, nullptr) << c.what;
    EXPECT_EQ(out, "Warning # " + std::to_string(c.warning) + " in help_index_read.\n") << c.what;
    EXPECT_EQ(kz_errno, c.warning) << c.what;
    EXPECT_EQ(kz_alocnt, blocks) << c.what;
    help_index_free(x);
  }
  kz_errno = 0;
}

// A help text with another time stamp than its index records (copied
// without stamps, or rewritten): the index serves when every topic still
// lands on its lines, else the index is stale (warning 15).
TEST_F(HelpIndexTest, OtherTimeStampChecksTheIndexAgainstTheText) {
  const std::string source = "@topic A\nfirst\nsecond\n@topic B\nthird\n";
  const std::string good = "first\r\nsecond\r\nthird\r\n";
  struct Case {
    const char* what;
    std::string text;  // the help text file as copied or rewritten
    bool serves;
  };
  // Topic A has two lines in bytes 0 to 14, B starts at 15 and the text ends at 22. "firs" and
  // "tsecond" take 6 + 9 = 15 bytes, so B still fits; "first" and "secon" take 7 + 7 = 14, so 15
  // falls inside "dthird".
  const Case cases[] = {
      {"copied unchanged", good, true},
      {"a line longer", "first line\r\nsecond\r\nthird\r\n", false},
      {"a break moved inside a topic: the index still fits", "firs\r\ntsecond\r\nthird\r\n", true},
      {"same length, the next topic starts elsewhere", "first\r\nsecon\r\ndthird\r\n", false},
      {"a line more in the last topic", good + "fourth\r\n", false},
      {"cut short", good.substr(0, good.size() - 3), false},
      {"empty", "", false},
  };
  for (const Case& c : cases) {
    // Compiled afresh for each case, because the previous one overwrote the text and its time
    // stamp.
    ASSERT_TRUE(compile_help(dir, source).empty());
    const std::string hlp = dir + "/Vibe_e.HLP";
    write_text(hlp, c.text);
    struct stat st {};
    ASSERT_EQ(stat(hlp.c_str(), &st), 0);
    // The stamp is pushed 10 s on because a rewrite within the same second would leave it equal to
    // the recorded one, and the text would not be checked.
    utimbuf later{st.st_atime, st.st_mtime + 10};
    ASSERT_EQ(utime(hlp.c_str(), &later), 0);
    // The key must be waiting before help_open is called, since the box appears inside that call.
    if (!c.serves) stuff_keys({key::enter});  // past the box of the failed start
    ::testing::internal::CaptureStdout();
    const int opened = help_open((dir + "/Vibe_e.IND").c_str());
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(opened, c.serves ? 0 : 1) << c.what;
    EXPECT_EQ(out, c.serves ? "" : "Warning # 15 in help_index_read.\n") << c.what;
    if (c.serves) {
      ASSERT_NE(help_index, nullptr) << c.what;
      EXPECT_EQ(help_find_topic("B", 1), 2) << c.what;
      EXPECT_EQ(help_read_line(help_index->streams[help_cur_file]), "third") << c.what;
      EXPECT_EQ(help_find_topic("A", 1), 1) << c.what;
    } else {
      EXPECT_EQ(help_index, nullptr) << c.what;
    }
    help_close();
    kz_errno = 0;
  }
}

TEST_F(HelpIndexTest, EachLanguageItsOwnIndexOrTheOnlyOne) {
  ASSERT_TRUE(compile_help(dir, "@topic T\nEnglish\n", "Vibe_e").empty());
  ASSERT_TRUE(compile_help(dir, "@topic T\nРусский\n", "Vibe_r").empty());
  auto first_line = [] {
    help_choose_language();
    help_find_topic("T", 1);
    char line[16] = {};
    std::fgets(line, sizeof line, help_index->streams[help_cur_file]);
    return std::string(line);
  };
  ASSERT_EQ(help_open((dir + "/Vibe_r.IND").c_str()), 0);
  lang_flag = 0;
  EXPECT_EQ(first_line(), "English\r\n");
  lang_flag = 1;
  EXPECT_EQ(first_line(), "Русский\r\n"_cp);
  help_close();
  // With the Russian index gone, opening it by name falls back to its counterpart. lang_flag is
  // still 1 here, so the first check shows English text served to the Russian setting.
  std::filesystem::remove(dir + "/Vibe_r.IND");
  ASSERT_EQ(help_open((dir + "/Vibe_r.IND").c_str()), 0);  // the English one serves both
  EXPECT_EQ(first_line(), "English\r\n");
  lang_flag = 0;
  EXPECT_EQ(first_line(), "English\r\n");
}
}  // namespace
