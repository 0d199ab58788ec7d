// The windows of the User Variant menu, driven by stuffed keys.
#include <string>
#include <vector>

#include "platform/cp866.h"

#include "platform/keycodes.h"
#include "userproblem/uv_menu.h"
#include "variant_fixture.h"

namespace {
// Queues a text as keystrokes. A window reads the queue while it runs, so the keys must be stuffed
// before the call that opens it. The cast keeps bytes above 127 from turning into negative key
// codes.
void type(const char* text) {
  for (const char* p = text; *p; ++p) key_stuff(static_cast<unsigned char>(*p));
}

// Looks for the text row by row, so words that wrap onto a second row are not found. A snapshot
// that was never taken makes at() throw.
bool snap_has(size_t s, const std::string& text) {
  for (const std::string& row : snaps.at(s))
    if (row.find(text) != std::string::npos) return true;
  return false;
}

TEST_F(VariantTest, StandardParametersTakeOrderZeroAsTwoAndRefuseFour) {
  uv_defaults(2);
  type("0");
  key_stuff(key::enter);
  uv_standard_params(nullptr);
  // Left in the queue, that key would be read by the next window and shift the keys typed for it.
  stuff_count = 0;  // the Down meant for the menu
  EXPECT_EQ(user_variant.nstsv, 2);
  EXPECT_EQ(user_variant.uv_state, UV_NEW);
  type("3");
  key_stuff(key::enter);
  uv_standard_params(nullptr);
  stuff_count = 0;
  EXPECT_EQ(user_variant.nstsv, 3);
  ASSERT_NE(user_variant.expr[0].text, nullptr);
  // Only the upper triangle of a symmetric matrix is stored: 3*4/2 = 6 elements.
  EXPECT_EQ(uv_count(3), 6);
  // An order above 3: the message, the form again, Esc keeps 3.
  type("4");
  key_stuff(key::enter);
  // SNAP stands between the Enter that submits the 4 and the Enter that closes the message, so the
  // picture is taken with the message on the screen.
  key_stuff(SNAP);
  key_stuff(key::enter);
  key_stuff(key::esc);
  uv_standard_params(nullptr);
  EXPECT_EQ(user_variant.nstsv, 3);
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_TRUE(snap_has(0, "The order is at most 3"));
}

TEST_F(VariantTest, AddParameterAppendsOrChangesAndFifteenHideTheButton) {
  uv_defaults(2);
  // The form takes the name first and then the value, each ended by Enter.
  type("m1");
  key_stuff(key::enter);
  type("7");
  key_stuff(key::enter);
  EXPECT_EQ(uv_add_param(), 1);
  EXPECT_EQ(uv_param_count(), 1);
  EXPECT_EQ(user_variant.par_value[0], 7.0);
  type("m1");
  key_stuff(key::enter);
  type("9");
  key_stuff(key::enter);
  EXPECT_EQ(uv_add_param(), 1);
  EXPECT_EQ(uv_param_count(), 1);  // the same name: only its value
  EXPECT_EQ(user_variant.par_value[0], 9.0);
  // Expressions read parameters from the dictionary, so a change in the variant record alone would
  // not reach the matrices.
  EXPECT_EQ(dict_table[DICT_PARAMETERS]->values[0], 9.0);
  key_stuff(key::esc);
  EXPECT_EQ(uv_add_param(), 0);
  // m1 already holds slot 0, so starting at 1 fills the list exactly. The value equals the index,
  // which is why p14 shows 14 in the window below.
  for (int i = 1; i < UV_MAX_PARAMS; ++i) uv_set_param(("p" + std::to_string(i)).c_str(), i);
  EXPECT_EQ(uv_set_param("one_more", 1), -1);
  key_stuff(SNAP);
  key_stuff(key::enter);
  uv_problem_params(nullptr);
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_TRUE(snap_has(0, "Problem Parameters"));
  EXPECT_TRUE(snap_has(0, " OK "));
  EXPECT_FALSE(snap_has(0, "Add Parameter"));
  EXPECT_TRUE(snap_has(0, "p14           =   14.00000"));
  EXPECT_EQ(user_variant.has_params, 1);
}

TEST_F(VariantTest, OrderThreeEditorSpansRowsNineToSeventeen) {
  sample3();
  key_stuff(SNAP);
  key_stuff(key::esc);
  uv_matrix_edit(nullptr);
  ASSERT_EQ(snaps.size(), 1u);
  // Rows count from 0. The six elements of order 3 take rows 11 to 16, one each, and the frame
  // closes on row 17.
  const auto& rows = snaps[0];
  EXPECT_NE(rows[9].find("Get <A> - matrix expressions"), std::string::npos) << rows[9];
  EXPECT_NE(rows[17].find("╚"_cp), std::string::npos) << rows[17];
  EXPECT_EQ(rows[18].find("╚"_cp), std::string::npos);
  EXPECT_NE(rows[11].find(" A(1,1) = L"), std::string::npos) << rows[11];
  EXPECT_NE(rows[16].find(" A(3,3) = L"), std::string::npos) << rows[16];
}

TEST_F(VariantTest, MatrixEditorAcceptsTextsAndMarksTheMatrixClean) {
  // Order 1 has a single element per matrix, so one text and one Enter complete a matrix. k must
  // be a parameter before the third text can compile.
  uv_defaults(1);
  uv_set_param("k", 2.0);
  for (int m = 0; m < 3; ++m) {
    type(m == 0 ? "1" : m == 1 ? "0.1" : "k*(k+1)");
    key_stuff(key::enter);
    static menu_item item;
    static menu_rec menu;
    // The editor learns from the hot key of the current menu item which matrix to open: 'a', 'b'
    // and 'c' for matrices 0, 1 and 2.
    item.hot_key = int16_t("abc"[m]);
    menu.cur_item = &item;
    uv_matrix_edit(&menu);
    EXPECT_EQ(user_variant.expr[m].state, UM_CLEAN) << m;
  }
  EXPECT_STREQ(user_variant.expr[2].text[0], "k*(k+1)");
  EXPECT_EQ(user_variant.uv_state, UV_ENTERED);
}

TEST_F(VariantTest, ValidatorPlacesTheCursorAtTheErrorInTheField) {
  dict_set(dict_table[DICT_PARAMETERS], "m1", 1.0);
  char field[UV_EXPR_LEN + 1];
  // pos counts from 1 in the field as typed, blanks included, and 0 means the text is accepted. In
  // "  m1*foo(2)" the last letter of foo is the eighth character. In "m1 + q" the q is the sixth,
  // although lex_errcol leaves the blanks out.
  const struct {
    const char* text;
    int pos;
  } cases[] = {{"m1 + q", 6}, {"  m1*foo(2)", 8}, {"m1+", 3}, {"m1 * 2", 0}, {"(m1", 1}};
  for (const auto& c : cases) {
    std::snprintf(field, sizeof field, "%-55s", c.text);
    // Keys are stuffed only where a message is expected; otherwise they would stay queued for the
    // next case.
    if (c.pos) key_stuff(SNAP), key_stuff(key::enter);
    snaps.clear();
    EXPECT_EQ(uv_expr_validate(field, nullptr), c.pos) << c.text;
    // The validator must clear the error it has shown, or a later compilation would start with an
    // old code.
    EXPECT_EQ(lex_errno, 0);
    if (c.pos) {
      ASSERT_EQ(snaps.size(), 1u) << c.text;
      EXPECT_TRUE(snap_has(0, "LEX Error")) << c.text;
    }
  }
  snaps.clear();
  std::snprintf(field, sizeof field, "%-55s", "m1+q");
  key_stuff(SNAP);
  key_stuff(key::enter);
  uv_expr_validate(field, nullptr);
  EXPECT_TRUE(snap_has(0, "Unknown Identifier"));
}

TEST_F(VariantTest, MatrixCheckCountsErrorsInABox) {
  sample2();
  set_text(1, 0, "sin(1,2)");
  set_text(1, 2, "nothing");
  key_stuff(SNAP);
  key_stuff(key::enter);
  // Both faults are in matrix B, at (1,1) and (2,2). They are counted together and shown in one
  // box, so a single Enter is enough.
  EXPECT_EQ(uv_matrix_check(1, 3), 2);
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_TRUE(snap_has(0, "Total Errors: 2"));
  EXPECT_TRUE(snap_has(0, "LEX Message"));
  // Matrix A has no fault and opens no box, so no key is stuffed for it.
  EXPECT_EQ(uv_matrix_check(0, 3), 0);
}

// The Testing item says how the test went: passed, or the first matrix and
// element that fails with the error, in the session's language.
TEST_F(VariantTest, TestingSaysPassedOrNamesTheElement) {
  struct Case {
    int lang;
    // Both count from 0, with the elements in the order (1,1), (1,2), (2,2). Matrix 1 with element
    // 2 is therefore B(2,2).
    int matrix, element;  // -1: all texts compile
    const char* text;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {0, -1, -1, "", {"Test passed"}},
      {1, -1, -1, "", {"Проверка пройдена"}},
      {0, 1, 2, "nothing", {"Matrix B, element (2,2)", "Unknown Identifier"}},
      {0, 2, 1, "sin(1,2)", {"Matrix C, element (1,2)"}},
      {1, 0, 0, "nothing", {"Матрица A, элемент (1,1)"}},
  };
  for (const Case& c : cases) {
    lang_flag = int16_t(c.lang);
    sample2();
    if (c.matrix >= 0) set_text(c.matrix, c.element, c.text);
    snaps.clear();
    key_stuff(SNAP);
    key_stuff(key::enter);
    uv_test(nullptr);
    ASSERT_EQ(snaps.size(), 1u) << c.shown[0];
    // The screen holds CP866 bytes, so the expected UTF-8 text is converted before the search.
    // ASCII letters are the same in both.
    for (const std::string& text : c.shown) EXPECT_TRUE(snap_has(0, cp866::from_utf8(text))) << text;
    EXPECT_EQ(user_variant.uv_state, c.matrix < 0 ? UV_TESTED : UV_ENTERED) << c.shown[0];
    uv_release();
  }
  lang_flag = 0;
}

TEST_F(VariantTest, SelectReplacesTypedInitialConditions) {
  sample2();
  // The texts have to pass the test before the variant can be selected.
  ASSERT_EQ(uv_test_core(), 0);
  // Values that differ from the defaults 1, 0 and 0, so the checks below show that selecting
  // really writes these entries.
  y_init[0] = 0.0;
  y_init[1] = 3.0;
  y_init[3] = 4.0;
  ASSERT_TRUE(uv_select_core(true));
  EXPECT_EQ(y_init[0], 1.0);
  EXPECT_EQ(y_init[1], 0.0);
  EXPECT_EQ(y_init[3], 0.0);
  uv_first_mechanics();
}
}  // namespace
