// Fields, pictures, both editors and the form reader, driven by stuffed keys.
#include <unistd.h>
#include "support/temp_dir.h"
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tui/form.h"
#include "tui/mouse.h"
#include "tui_fixture.h"

namespace {
constexpr int TOP = 5, LEFT = 10;  // the form window; fields at (1, 5)
// The frame takes one row and one column and field positions count from 0 inside it, so field (1,
// 5) starts at screen row 5 + 1 + 1 = 7 and column 10 + 1 + 5 = 16.
constexpr int ROW = TOP + 2, COL = LEFT + 6;

// A started library whose headless speaker logs tones, so that beeps count.
class FormTest : public TuiTest {
 protected:
  std::string log_path;
  int win = -1;

  void SetUp() override {
    TuiTest::SetUp();
    // ctest runs the cases as parallel processes: each gets its own log.
    log_path = std::string(vibe_test_tmp()) + "form_tones_" + std::to_string(getpid()) + ".log";
    std::string keys = std::string(vibe_test_tmp()) + "form_keys_" + std::to_string(getpid()) + ".txt";
    PlatOptions options;
    options.sound_log = log_path;
    // The platform is opened again because the sound log is one of its open options. An ASSERT
    // inside a helper returns only from the helper, so this wrapper is what stops SetUp when the
    // reopening fails.
    ASSERT_NO_FATAL_FAILURE(reopen_headless(keys, esc_guard(300), options));
    sound_switch = 1;
    access_level = 0;
    win = w_open_ex(TOP, LEFT, TOP + 12, LEFT + 50, "Form", W_FRAMED, -1, -1);
    w_show(win);
  }
  void TearDown() override {
    // A successful gets_read_current gives the implicit form back itself. One is left here when a
    // test stops between adding its fields and reading them; gets_free releases the fields and
    // kz_free the form record.
    if (gets_implicit) {
      gets_free(gets_implicit);
      kz_free(gets_implicit);
      gets_implicit = nullptr;
    }
    access_level = 0;
    TuiTest::TearDown();
  }
  // Counts the 800 Hz tones in the log, which holds a frequency and a length per tone. The whole
  // log is read at each call, so tests with several cases subtract the count taken before the
  // case.
  int beeps() {
    std::ifstream in(log_path);
    int n = 0;
    for (int hz, ms; in >> hz >> ms;) n += hz == 800;
    return n;
  }
  static std::string screen(int row, int col, int n) {
    return screen_text(row, col, n);
  }
};

void stuff_text(const std::string& keys) {
  // The unsigned type keeps CP866 letters above 127 from turning into negative key codes.
  for (unsigned char c : keys) key_stuff(c);
}

const int ENTER = key::enter, ESC = key::esc, SAVE = key::ctrl_enter, BKSP = key::bksp;
}  // namespace

TEST(PicFormat, LaysNumbersIntoPictures) {
  // `used` is 1 when the integer part has no free place left, overflow included. The place of '-'
  // can hold a digit: 123456 fills the six places of -#####, while 1234567 needs seven, so the
  // places show stars and the fraction shows zeros.
  struct Case { const char* number; const char* picture; const char* shown; int used; };
  const Case cases[] = {
      {"3.14159", "-#####.#####", "     3.14159", 0},
      {"   -3.5", "-#####.#####", "    -3.50000", 0},
      {"123456.5", "-#####.#####", "123456.50000", 1},
      {"1234567.0", "-#####.#####", "******.00000", 1},
      {"5.", "##.##", " 5.00", 0},
      {"7", "##", " 7", 0},
      {"12", "$####", "  $12", 0},       // a single '$' floats before the number
      {"1234", "$####", "$1234", 1},
      {"12345", "$####", "$****", 1},    // the fill position keeps its '$'
      {"12", "**###", "***12", 0},       // two '*' fill the whole left side
      {"1234567", "#,###,###", "1,234,567", 1},
      {"1234", "#,###,###", "    1,234", 0},  // no ',' without digits on its left
      {"-123", "#,###", " -123", 0},     // the sign ends the number at the literal
      {"-1234", "#,###", "*,***", 1},
  };
  for (const Case& c : cases) {
    char out[40];
    int used = pic_format(c.number, c.picture, out);
    EXPECT_STREQ(out, c.shown) << c.number << " in " << c.picture;
    EXPECT_EQ(used, c.used) << c.number << " in " << c.picture;
  }
}

TEST_F(FormTest, NumericFieldsShowTheirValues) {
  struct Case { int flags; double value; const char* picture; const char* shown; };
  const Case cases[] = {
      {GF_DOUBLE, 3.14159, "-#####.#####", "     3.14159"},
      {GF_DOUBLE, -2.5, "-#####.#####", "    -2.50000"},
      {GF_DOUBLE, 1e7, "-#####.#####", "******.00000"},
      {GF_DOUBLE, 1e40, "-#####.#####", "******.00000"},  // longer than the buffer
      {GF_DOUBLE, 2.75, nullptr, "                   2"},
      {GF_INT, 5, "##", " 5"},
      {GF_INT, 12, nullptr, "    12"},
      {GF_LONG, 1234567, "#,###,###", "1,234,567"},
  };
  for (const Case& c : cases) {
    double d = c.value;  // only the field's own type holds the value (1e40 fits no integer)
    int16_t i = c.flags == GF_INT ? int16_t(c.value) : 0;
    int32_t l = c.flags == GF_LONG ? int32_t(c.value) : 0;
    // The form writes through this untyped pointer, so it must point to the variable whose type
    // the flags name.
    void* var = c.flags == GF_DOUBLE ? static_cast<void*>(&d)
                : c.flags == GF_INT  ? static_cast<void*>(&i)
                                     : static_cast<void*>(&l);
    ASSERT_EQ(get_add_ex(1, 5, var, c.picture, 15, c.flags | GF_CLEAR), 0);
    // Only the cells that `shown` covers are compared. For 2.75 without a picture that ends at the
    // units digit 2, and whatever follows it is not checked.
    int n = int(std::strlen(c.shown));
    EXPECT_EQ(screen(ROW, COL, n), c.shown) << c.value;
    EXPECT_EQ(plat_screen()[ROW * SCREEN_COLS + COL].attr, window_table[win].item_attr);
    stuff_keys({SAVE});
    // The read also ends the implicit form, so the next case starts a new one with a single field
    // at the same place.
    EXPECT_EQ(gets_read_current(), SAVE);
    // Saving an untouched field gives the value back (a '*' field leaves it).
    EXPECT_EQ(d, c.value);
    // The value must survive even when the picture could not show it: 1e7 appears as stars and is
    // still saved as 1e7.
    EXPECT_EQ(c.flags == GF_INT ? double(i) : c.flags == GF_LONG ? double(l) : d, c.value);
  }
}

TEST_F(FormTest, NumericEditorWorksLikeACalculator) {
  struct Case {
    double value;
    const char* picture;
    int flags;
    std::vector<int> keys;  // the field is then saved with Ctrl+Enter
    double result;
    const char* shown;
    int beeps;
  };
  const char* P = "-#####.#####";
  // With D typing goes on after the old digits, so '1' on 3.14159 gives 31.14159. With DC the
  // first digit replaces the whole number, so '7' gives 7.0. A first key that is no digit need not
  // clear: Del under DC keeps the 3, drops the fraction and moves into it, and '9' then makes 3.9.
  const int D = GF_DOUBLE, DC = GF_DOUBLE | GF_CLEAR;
  const Case cases[] = {
      {3.14159, P, DC, {'7'}, 7.0, "     7.00000", 0},
      {3.14159, P, DC, {'0', '5'}, 5.0, "     5.00000", 0},   // the first 0 is swallowed
      {3.14159, P, D, {'1'}, 31.14159, "    31.14159", 0},
      {3.14159, P, DC, {'1', '2', '3', '4', '5', '6', '7'}, 123456.0, "123456.00000", 1},
      {3.14159, P, DC, {'-', '2'}, -2.0, "    -2.00000", 0},
      {3.14159, P, D, {'-'}, 3.14159, "     3.14159", 1},  // only on an empty integer part
      {3.14159, P, D, {BKSP, '-', '4'}, -4.14159, "    -4.14159", 0},
      {3.14159, P, DC, {'1', '.', '2', '5'}, 1.25, "     1.25000", 0},
      {3.14159, P, D, {BKSP}, 0.14159, "     0.14159", 0},
      {31.5, P, D, {BKSP, BKSP, '8'}, 8.5, "     8.50000", 0},
      {2.5, P, D, {'.', '2'}, 2.52, "     2.52000", 0},  // the fraction goes on after the 5
      {3.14159, P, D, {'.', '7'}, 3.14159, "     3.14159", 1},  // the last place is taken
      {3.14159, P, D, {'.', BKSP, BKSP, '2'}, 3.1412, "     3.14120", 0},
      {3.14159, P, D, {'.', '.', '4'}, 34.14159, "    34.14159", 0},  // '.' back to the units
      {3.14159, P, DC, {key::del, '9'}, 3.9, "     3.90000", 0},
      {1e7, P, D, {'5'}, 1e7, "******.00000", 1},  // no room left of the digits
      {1e7, P, D, {BKSP, BKSP, BKSP, '5'}, 100005, "100005.00000", 0},
      {1e40, P, D, {'5'}, 5.0, "     5.00000", 0},  // longer than the buffer: starts anew
      {5, "##", GF_INT | GF_CLEAR, {'4', '2', '7'}, 42, "42", 1},
      {5, "##", GF_INT | GF_CLEAR, {'-'}, 5, " 5", 1},   // no sign without '-'
      {5, "##", GF_INT | GF_CLEAR, {'.'}, 5, " 5", 1},   // no fraction to edit
      {5, "##", GF_INT, {'x', key::left}, 5, " 5", 1},  // queued together: one beep
  };
  // The editor works on the digits, not on the stars shown for them. 1e7 is 10000000; three
  // Backspaces leave 10000, and '5' makes 100005, which fits the six places again. Backspace takes
  // digits on the cursor's side of the point, so 3.14159 becomes 0.14159, and after '.' it
  // shortens the fraction instead.
  for (const Case& c : cases) {
    double d = c.value;
    bool is_int = c.flags & GF_INT;
    int16_t i = is_int ? int16_t(c.value) : 0;  // 1e40 fits no integer
    ASSERT_EQ(get_add_ex(1, 5, is_int ? static_cast<void*>(&i) : static_cast<void*>(&d),
                         c.picture, 15, c.flags),
              0);
    for (int k : c.keys) key_stuff(k);
    key_stuff(SAVE);
    // The log keeps growing from case to case, so only the difference belongs to this one.
    int before = beeps();
    EXPECT_EQ(gets_read_current(), SAVE);
    EXPECT_NEAR(is_int ? double(i) : d, c.result, 1e-9) << c.value << " keys " << c.keys.size();
    EXPECT_EQ(screen(ROW, COL, int(std::strlen(c.shown))), c.shown) << c.value;
    EXPECT_EQ(beeps() - before, c.beeps) << c.value << " keys " << c.keys.size();
  }
}

TEST_F(FormTest, NumericEditorEndsAtFullIntegerPartWithAutoExit) {
  int16_t a = 5, b = 1;
  get_add_ex(1, 5, &a, "##", 15, GF_INT | GF_CLEAR | GF_AUTO_EXIT);
  get_add_ex(2, 5, &b, "##", 15, GF_INT | GF_CLEAR | GF_AUTO_EXIT);
  stuff_keys({'4', '2', '7', SNAP, ESC});  // 4 2 fill the first field, 7 goes to the second
  EXPECT_EQ(gets_read_current(), ESC);
  // ASSERT rather than EXPECT, since the next line would index an empty vector if no snapshot was
  // taken.
  ASSERT_EQ(snaps.size(), 1u);
  // The 7 went to the field one row down, where GF_CLEAR let it replace the old 1. The snapshot is
  // needed because Esc then ends the form and the variables show nothing of the edit.
  EXPECT_EQ(snaps[0].row(ROW + 1).substr(COL, 2), " 7");
  EXPECT_EQ(a, 5);  // Esc: nothing saved
}

// The cases fix what a picture place accepts: '9' digits, 'a' and 'A' Latin letters, 'x' and 'X'
// Cyrillic as well. The capital forms also raise what is typed. Other characters of the picture,
// such as the '-' in 99-99, are stepped over by the cursor.
TEST_F(FormTest, TextEditorFollowsThePicture) {
  struct Case {
    const char* text;
    const char* picture;
    int flags;
    std::vector<int> keys;  // then Ctrl+Enter
    const char* result;
    int beeps;
  };
  const int T = GF_TEXT;
  const Case cases[] = {
      {"12-34", "99-99", T, {'5', '6', '7', '8'}, "56-78", 0},  // the cursor skips the '-'
      {"12-34", "99-99", T, {'a'}, "12-34", 1},                 // a letter on a '9' beeps
      {"abc  ", "XXXXX", T, {'d'}, "Dbc  ", 0},
      {"abc  ", "XXXXX", T | GF_CLEAR, {'d'}, "D    ", 0},
      {"abcde", "xxxxx", T, {key::right, key::right, key::del}, "abde ", 0},
      {"abcd ", "xxxxx", T, {key::ins, 'z'}, "zabcd", 0},
      {"abc", "xxx", T, {BKSP}, "abc", 1},                      // at the first position
      {"abc", "xxx", T, {key::right, key::right, BKSP}, "ab ", 0},
      {"abc", "xxx", T, {key::right, BKSP}, "bc ", 0},
      {"ab", "xx", T, {'c', 'd', 'e'}, "cd", 1},                // the last place is taken
      {"ab", "xx", T, {'c', 'd', key::left, 'e'}, "ed", 0},
      {"ab", "AA", T, {'1', 'q'}, "Qb", 1},
      {"ab", "aa", T, {"\xA0"_cp[0]}, "ab", 1},                 // no Cyrillic on 'a'
      {"ab", "xX", T, {0xA0, 0xA1}, "\xA0\x81", 0},             // 'X' upper-cases б to Б
      {"ab", "99", T, {0xA0}, "ab", 1},
      {"ab", "xx", T, {key::left, key::f(2)}, "ab", 1},  // queued together: one beep
      {"ab", nullptr, T, {'z'}, "zb", 0},
  };
  // After the last place is filled the cursor stays on it and further characters are refused. That
  // is why c, d, Left, e on a two-place field gives "ed": Left goes from the second place to the
  // first, and e replaces the c. In insert mode the rest moves right, so z before "abcd " pushes
  // the final blank out.
  for (const Case& c : cases) {
    char text[16];
    std::strcpy(text, c.text);
    ASSERT_EQ(get_add_ex(1, 5, text, c.picture, -1, c.flags), 0);
    for (int k : c.keys) key_stuff(k);
    // Everything is queued before the read starts, so the refused keys of a case arrive as one
    // burst and cost one beep.
    key_stuff(SAVE);
    int before = beeps();
    EXPECT_EQ(gets_read_current(), SAVE);
    EXPECT_STREQ(text, c.result) << c.text << " / " << (c.picture ? c.picture : "");
    EXPECT_EQ(screen(ROW, COL, int(std::strlen(c.result))), c.result) << c.text;
    EXPECT_EQ(beeps() - before, c.beeps) << c.text << " / " << (c.picture ? c.picture : "");
  }
}

// Keys typed apart beep one by one; keys that arrive together (a paste)
// beep once, when the burst is over, so that a paste of 100 KB into a field
// that refuses it costs one beep of 60 ms, not 100 minutes of them.
TEST_F(FormTest, RefusedKeysBeepOncePerBurst) {
  const std::string paste(100000, 'x');
  // most_ms leaves a margin over the waits plus 60 ms a beep: the first script needs 2 * 100 + 2 *
  // 60 = 320 ms of its 400, and the third 100 + 2 * 60 = 220 of its 300. A beep for each refused
  // key would go far beyond these limits.
  struct Case { std::string script; int beeps; int64_t most_ms; };
  const Case cases[] = {
      {"x <wait 100> <Left> <wait 100> <Ctrl+Enter>", 2, 400},
      {paste + " <Ctrl+Enter>", 1, 100},
      {paste + " <wait 100> " + paste + " <Ctrl+Enter>", 2, 300},
      {"xxx <Down> xx <Down> x <Ctrl+Enter>", 1, 100},  // over three fields
  };
  const std::string keys = std::string(vibe_test_tmp()) + "form_burst_" + std::to_string(getpid());
  for (const Case& c : cases) {
    PlatOptions options;
    options.sound_log = log_path;
    // Reopening starts the log anew, so the beeps below are compared without subtracting an
    // earlier count.
    ASSERT_NO_FATAL_FAILURE(reopen_headless(keys, c.script + esc_guard(10), options));
    int16_t v[3] = {5, 6, 7};
    for (int i = 0; i < 3; ++i) get_add_ex(1 + i, 5, &v[i], "##", 15, GF_INT);
    const int64_t t0 = plat_ticks_ms();
    EXPECT_EQ(gets_read_current(), SAVE);
    EXPECT_EQ(beeps(), c.beeps) << c.script.substr(0, 40);
    EXPECT_LE(plat_ticks_ms() - t0, c.most_ms) << c.script.substr(0, 40);
    // With GF_INT alone the field goes on after its 5, and x is no digit, so nothing typed may
    // reach the variable.
    EXPECT_EQ(v[0], 5);
  }
}

TEST_F(FormTest, TextFieldNeverWritesPastItsText) {
  // The picture has six places but the string only two characters. The S bytes behind its
  // terminator are a guard: writing the typed six letters in full would change them.
  char text[8] = {'a', 'b', '\0', 'S', 'S', 'S', 'S', '\0'};
  get_add(1, 5, text, "xxxxxx");
  stuff_text("uvwxyz");
  key_stuff(ENTER);
  EXPECT_EQ(gets_read_current(), ENTER);
  // u and v replace the two characters; w to z find no place, since the length of the string
  // limits the field and not the picture.
  EXPECT_STREQ(text, "uv");
  EXPECT_EQ(std::string(text + 3, 4), "SSSS");
}

TEST_F(FormTest, TextAutoExitEndsWithEnter) {
  char a[] = "ab", b[] = "cd";
  get_add_ex(1, 5, a, "xx", -1, GF_TEXT | GF_AUTO_EXIT);
  get_add_ex(2, 5, b, "xx", -1, GF_TEXT);
  // x and y fill the first field, which then moves on as if Enter had been pressed. z lands on the
  // first place of the second field and replaces only the c, as GF_CLEAR is not set.
  stuff_text("xyz");
  key_stuff(SAVE);
  EXPECT_EQ(gets_read_current(), SAVE);
  EXPECT_STREQ(a, "xy");
  EXPECT_STREQ(b, "zd");
}

TEST_F(FormTest, NavigationKeysOfTheForm) {
  struct Case {
    std::vector<int> keys;
    int last;
    double a, b, c;
  };
  const Case cases[] = {
      {{'1', ENTER, '2', ENTER, '3', ENTER}, ENTER, 1, 2, 3},  // Enter in the last field saves
      {{'1', key::down, '2', key::down, '3', key::down, '4', SAVE}, SAVE, 1, 2, 4},
      {{'1', key::down, '2', key::up, '5', SAVE}, SAVE, 5, 2, 30},
      {{key::up, '6', SAVE}, SAVE, 6, 20, 30},                 // Up in the first field stays
      {{'1', ENTER, '2', ENTER, '3', ESC}, ESC, 10, 20, 30},    // Esc keeps every variable
  };
  // Down in the last field stays there but opens the edit again, so in the second case GF_CLEAR
  // lets 4 replace the 3 just typed. In the third, Up returns to the first field, and 5 replaces
  // the 1 in the same way.
  for (const Case& c : cases) {
    double a = 10, b = 20, v = 30;
    get_add_ex(1, 5, &a, "-#####.#####", 15, GF_DOUBLE | GF_CLEAR);
    get_add_ex(2, 5, &b, "-#####.#####", 15, GF_DOUBLE | GF_CLEAR);
    get_add_ex(3, 5, &v, "-#####.#####", 15, GF_DOUBLE | GF_CLEAR);
    for (int k : c.keys) key_stuff(k);
    EXPECT_EQ(gets_read_current(), c.last);
    EXPECT_EQ(a, c.a);
    EXPECT_EQ(b, c.b);
    EXPECT_EQ(v, c.c);
    // No stuffed key may be left over: the form ended on the last key of the case and not earlier.
    EXPECT_EQ(stuff_count, 0);
  }
}

TEST_F(FormTest, PageKeysMoveBetweenWindows) {
  double v[4] = {0, 0, 0, 0};
  gets_rec* form = gets_new("two windows");
  int second = w_open_ex(TOP, LEFT + 52, TOP + 6, 78, "B", W_FRAMED, -1, -1);
  w_show(second);
  // Fields 0 and 1 go to the first window, 2 and 3 to the second, on rows 1 and 2 of each. Page
  // keys land on a window's first field, hence on v[0] or v[2].
  for (int i = 0; i < 4; ++i)
    get_create(form, i < 2 ? win : second, 1 + i % 2, 2, &v[i], "##.#", nullptr, nullptr,
               nullptr, -1, -1, 15, GF_DOUBLE | GF_CLEAR, nullptr, nullptr);
  struct Case { std::vector<int> keys; double v0, v2, v3; int beeps; };
  const Case cases[] = {
      {{key::pgdn, '9', SAVE}, 0, 9, 0, 0},
      {{key::pgdn, key::down, key::pgup, '7', SAVE}, 7, 0, 0, 0},
      {{key::pgdn, key::pgdn, '5', SAVE}, 0, 5, 0, 1},  // no window after the last
      {{key::pgup, '4', SAVE}, 4, 0, 0, 1},
  };
  for (const Case& c : cases) {
    for (double& x : v) x = 0;
    // The form is read again in each case and its fields keep their edit text, so setting the
    // variables to zero is not enough. The five characters go just before the last byte of the
    // buffer, which stays untouched as the terminator.
    for (get_rec* f = form->first; f; f = f->next) {
      std::memcpy(f->buffer + f->buf_size - 6, "  0.0", 5);  // as made from 0
    }
    for (int k : c.keys) key_stuff(k);
    int before = beeps();
    EXPECT_EQ(gets_read(form), SAVE);
    EXPECT_EQ(v[0], c.v0);
    EXPECT_EQ(v[2], c.v2);
    EXPECT_EQ(v[3], c.v3);
    EXPECT_EQ(beeps() - before, c.beeps);
  }
  EXPECT_EQ(form->reads, 4);
  EXPECT_EQ(current_window, second);  // the window current at the start
  // gets_free releases the fields and empties the list but leaves the form record, which the
  // caller of gets_new frees with kz_free.
  gets_free(form);
  EXPECT_EQ(form->first, nullptr);
  kz_free(form);
}

namespace {
int validate_calls = 0;
// 0 accepts the text. Any other answer is the place to resume at, counted from 1, because a blank
// at offset 0 could not be told from acceptance otherwise: the first blank of "a  " is at offset 1
// and gives 2.
int no_blanks(char* buffer, gets_rec*) {
  ++validate_calls;
  const char* blank = std::strchr(buffer, ' ');
  return blank ? int(blank - buffer) + 1 : 0;
}
int positive(char* buffer, gets_rec*) {
  // atof skips the blanks on the left of the laid-out number. A refusal resumes at place 1.
  ++validate_calls;
  return std::atof(buffer) > 0 ? 0 : 1;
}
int entered = 0, left_field = 0;
void on_enter(gets_rec*) { ++entered; }
void on_exit(gets_rec*) { ++left_field; }
}  // namespace

TEST_F(FormTest, ValidatorsResumeTheEdit) {
  char text[] = "a  ";
  validate_calls = 0;
  get_add_full(1, 5, text, "xxx", no_blanks, nullptr, nullptr, -1, -1);
  // Refused twice: the editor comes back on the first blank each time.
  stuff_keys({ENTER, 'b', ENTER, 'c', ENTER});
  // The first Enter is refused at the second place, where b goes; the next at the third, where c
  // goes; the last one passes. This makes three calls.
  EXPECT_EQ(gets_read_current(), ENTER);
  EXPECT_STREQ(text, "abc");
  EXPECT_EQ(validate_calls, 3);

  double d = 1;
  validate_calls = 0;
  get_add_all(1, 5, &d, "-#####.#####", positive, nullptr, nullptr, -1, -1, 15,
              GF_DOUBLE | GF_CLEAR);
  // -5 is refused, and the edit then starts afresh: GF_CLEAR applies again, so 7 replaces the -5
  // instead of extending it.
  stuff_keys({'-', '5', ENTER, '7', ENTER});
  EXPECT_EQ(gets_read_current(), ENTER);
  EXPECT_EQ(d, 7.0);
  EXPECT_EQ(validate_calls, 2);
}

TEST_F(FormTest, HooksRunAroundEachFieldEdit) {
  double a = 1, b = 2;
  gets_rec* form = gets_new("hooks");
  entered = left_field = 0;
  get_create(form, -1, 1, 5, &a, "##.#", nullptr, nullptr, nullptr, -1, -1, 15, GF_DOUBLE,
             on_enter, on_exit);
  get_create(form, -1, 2, 5, &b, "##.#", nullptr, nullptr, nullptr, -1, -1, 15, GF_DOUBLE,
             on_enter, on_exit);
  // The path is a, b, back to a, b, and Enter in the last field saves. That makes four edits, each
  // with one call of either hook, the one left through Up included.
  stuff_keys({ENTER, key::up, ENTER, ENTER});
  EXPECT_EQ(gets_read(form), ENTER);
  EXPECT_EQ(entered, 4);
  EXPECT_EQ(left_field, 4);
  gets_free(form);
  kz_free(form);
}

TEST_F(FormTest, AccessLevels) {
  double a = 1, hidden = 2, locked = 3, c = 4;
  get_add_ex(1, 5, &a, "##.#", 15, GF_DOUBLE | GF_CLEAR);
  // These fields differ from the others by the numbers 11 and 10 in their flags. At access_level 0
  // the first denies both showing and editing, the second editing alone.
  get_add_ex(2, 5, &hidden, "##.#", 15, GF_DOUBLE | GF_CLEAR | 11);  // neither
  get_add_ex(3, 5, &locked, "##.#", 15, GF_DOUBLE | GF_CLEAR | 10);  // visible only
  get_add_ex(4, 5, &c, "##.#", 15, GF_DOUBLE | GF_CLEAR);
  EXPECT_EQ(screen(ROW + 1, COL, 4), "    ");  // not shown
  EXPECT_EQ(screen(ROW + 2, COL, 4), " 3.0");
  // Enter passes over the hidden field; the locked one beeps at the 8.
  stuff_keys({'5', ENTER, '8', ENTER, '6', key::up, key::up, '9', SAVE});
  int before = beeps();
  // 5 goes to a, Enter lands on the locked field, the 8 is refused, and the next Enter reaches c
  // for the 6. The two Ups lead over the locked field back to a, where 9 replaces the 5.
  EXPECT_EQ(gets_read_current(), SAVE);
  EXPECT_EQ(a, 9.0);  // the second Up passed the hidden field backwards
  EXPECT_EQ(hidden, 2.0);
  EXPECT_EQ(locked, 3.0);
  EXPECT_EQ(c, 6.0);
  EXPECT_EQ(beeps() - before, 1);
  EXPECT_EQ(kz_errno, 7);
  kz_errno = 0;
}

TEST_F(FormTest, StatusLineShowsTheFormHint) {
  int status = w_open_ex(24, 0, 24, 79, nullptr, W_SHOWN, -1, -1);
  st_set_window(status);
  st_set_pos(0, 0);
  // get_add_full and get_add_all name no window and use the current one, so the form window is
  // selected again after the status window was opened.
  w_select(win);
  double a = 1, b = 2;
  const char* own = "Own hint of this field";
  get_add_full(1, 5, &a, "##.#", nullptr, nullptr, nullptr, -1, -1);
  // This field brings its own hint and help topic, while the one above has neither and falls back
  // to the general hint of the form.
  get_add_all(2, 5, &b, "##.#", nullptr, own, "Topic\\B", -1, -1, 15, GF_DOUBLE);
  help_keyword = "Before";
  stuff_keys({SNAP, ENTER, SNAP, ENTER});
  gets_read_current();
  ASSERT_EQ(snaps.size(), 2u);
  const std::string hint = "ESC-Not Save;Ctrl+ENTER-Save Edits;Down/Enter-Next;Up-Prev";
  EXPECT_EQ(snaps[0].row(24).substr(0, hint.size()), hint);
  EXPECT_EQ(snaps[1].row(24).substr(0, std::strlen(own)), own);
  // The topic of the second field must not outlast the read: the keyword set before it is back,
  // and the context stack is empty again.
  EXPECT_EQ(std::string(help_keyword), "Before");
  EXPECT_EQ(ctx_top, nullptr);
  st_set_window(0);
}

TEST_F(FormTest, ActiveAttributeWhileEdited) {
  double a = 1;
  get_add_ex(1, 5, &a, "##.#", 15, GF_DOUBLE);
  stuff_keys({SNAP, SAVE});
  gets_read_current();
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_EQ(snaps[0].at(ROW, COL).attr, window_table[win].select_attr);
  EXPECT_EQ(snaps[0].cells[ROW * SCREEN_COLS + COL].attr, window_table[win].select_attr);
  // Once the form is saved the cell returns to item_attr; select_attr marks the field only while
  // it is being edited.
  EXPECT_EQ(plat_screen()[ROW * SCREEN_COLS + COL].attr, window_table[win].item_attr);
}

TEST_F(FormTest, ErrorsOfTheFormCalls) {
  EXPECT_EQ(gets_read(nullptr), -1);
  EXPECT_EQ(kz_errno, 36);
  gets_rec* empty = gets_new("empty");
  EXPECT_EQ(gets_read(empty), -1);
  EXPECT_EQ(kz_errno, 37);
  EXPECT_EQ(get_create(empty, -1, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, -1, -1, -1,
                       GF_TEXT, nullptr, nullptr),
            -1);
  EXPECT_EQ(kz_errno, 34);
  // The refused get_create added no field, so the record is all there is to free.
  kz_free(empty);
  // No get_add call came before in this test, so there is no implicit form to read.
  EXPECT_EQ(gets_read_current(), -1);
  EXPECT_EQ(kz_errno, 35);
  kz_errno = 0;
}

TEST_F(FormTest, FormsGiveBackTheirMemory) {
  int before = kz_alocnt;
  double a = 1;
  char t[] = "abc";
  get_add_ex(1, 5, &a, nullptr, 15, GF_DOUBLE);
  get_add(2, 5, t, nullptr);
  stuff_keys({ESC});
  gets_read_current();
  // Reading the implicit form frees its fields and the form itself, after Esc as well as after a
  // save, so the test needs no gets_free.
  EXPECT_EQ(kz_alocnt, before);
}

TEST_F(FormTest, ClicksBecomeMovesBetweenFields) {
  double v[4] = {1, 2, 3, 4};
  gets_rec* form = gets_new("clicks");
  for (int i = 0; i < 4; ++i)
    get_create(form, -1, 1 + i, 5, &v[i], "##.#", nullptr, nullptr, nullptr, -1, -1, 15,
               GF_DOUBLE, nullptr, nullptr);
  form->current = form->first->next;  // the second field
  // The context is filled by hand, so the answer to a click can be asked without a running form.
  ctx_rec ctx{};
  ctx.object = form;
  ctx.type = CTX_GETS;
  ctx.magic = CTX_MAGIC;
  // A positive key is to be pressed `count` times: from the second field to the fourth that is
  // Down twice. -1 means inside the window but on no field, 0 outside the window.
  struct Case { int row, col; int key, count; };
  const Case cases[] = {
      {ROW + 1, COL, ENTER, 1},         // the current field
      {ROW + 1, COL + 3, ENTER, 1},     // its last cell
      {ROW + 3, COL + 2, key::down, 2}, // two fields on
      {ROW, COL, key::up, 1},
      {ROW + 1, COL + 4, -1, 0},        // in the window, on no field
      {ROW + 8, COL, -1, 0},
      {TOP - 1, COL, 0, 0},             // outside the window
  };
  // The picture ##.# covers columns COL to COL + 3, so COL + 4 already misses the field.
  for (const Case& c : cases) {
    MouseAnswer a = gets_mouse_answer(&ctx, c.row, c.col);
    EXPECT_EQ(a.key, c.key) << c.row << "," << c.col;
    if (c.key > 0) {
      EXPECT_EQ(a.count, c.count) << c.row << "," << c.col;
    }
  }
  gets_free(form);
  kz_free(form);
}

TEST_F(FormTest, NarrowTextFieldScrollsWithTheCursor) {
  char text[] = "abcdefgh";
  get_add_ex(1, 5, text, nullptr, 4, GF_TEXT);
  EXPECT_EQ(screen(ROW, COL, 5), "abcd ");
  stuff_keys({key::right, key::right, key::right, key::right, key::right, key::right, SNAP, 'Z',
              SNAP, SAVE});
  EXPECT_EQ(gets_read_current(), SAVE);
  ASSERT_EQ(snaps.size(), 2u);
  // Six steps right put the cursor on the g, offset 6, and the four cells scroll just far enough
  // to show offsets 3 to 6. The fifth cell compared proves that nothing is drawn beyond the width.
  EXPECT_EQ(snaps[0].row(ROW).substr(COL, 5), "defg ");
  // Z replaced the g and moved the cursor to the h at offset 7, so the view shifted by one to
  // offsets 4 to 7.
  EXPECT_EQ(snaps[1].row(ROW).substr(COL, 5), "efZh ");
  EXPECT_EQ(screen(ROW, COL, 5), "abcd ");  // shown from its start again
  EXPECT_STREQ(text, "abcdefZh");
}
