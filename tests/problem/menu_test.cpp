// The variant menus, the choice of a variant, the display-mode items, the
// result flags with their menu items and the picture help.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "problem/display_modes.h"
#include "problem/problem.h"
#include "problem_fixture.h"
#include "problem/rhs_builtin.h"
#include "problem/vary_state.h"
#include "tui/core.h"
#include "tui/menu.h"

namespace {
// Follows the next links from first_item, so an index in the result is the item's position in the
// menu.
std::vector<menu_item*> items_of(menu_rec* m) {
  std::vector<menu_item*> v;
  for (menu_item* i = m->first_item; i; i = i->next) v.push_back(i);
  return v;
}

// Builds the pull-downs afresh for each test and loads the starting variant. The tests address
// items by position, so the order in build_tree() matters: the mode item is 5 in eigens, harmonics
// and dynamics, the argument item is 6 in dynamics, and the friction item is 1 in control.
class Menus : public ProblemTest {
 protected:
  menu_rec* mech = nullptr;
  menu_rec* elec = nullptr;
  menu_rec* eigens = nullptr;
  menu_rec* harmonics = nullptr;
  menu_rec* dynamics = nullptr;
  menu_rec* graphics = nullptr;
  menu_rec* control = nullptr;

  // Stands in for the actions of items that these tests look at but do not run.
  static int none(menu_rec*) { return 0; }

  // The pull-downs as the main loop builds them, in the current language.
  void build_tree() {
    menu_std_styles(0);
    // Each title is a pair, English then Russian, split by a zero byte; lang_text() picks one half
    // by the current language. A change of lang_flag therefore shows only after the tree is built
    // again.
    mech = menu_create(4, 30, lang_text("Mechanics Problems\0Задачи механики"_cp),
                       "Problem\\Variants", "STDVERT");
    elec = menu_create(4, 30, lang_text("Electric Circuits\0Электрич. цепи"_cp),
                       "Problem\\Variants", "STDVERT");
    eigens = menu_create(4, 30, lang_text("Eigens\0Спектральная"_cp), "Eigens", "STDVERT");
    harmonics =
        menu_create(4, 40, lang_text("Harmonics\0Гармоническая"_cp), "Harmonics", "STDVERT");
    dynamics = menu_create(4, 47, lang_text("Dynamics\0Динамика"_cp), "Dynamics", "STDVERT");
    graphics = menu_create(4, 55, lang_text("Graphics\0Графика"_cp), "Graphics", "STDVERT");
    control = menu_create(4, 22, lang_text("Control\0Управление"_cp), "Control", "STDVERT");
    ASSERT_TRUE(mech && elec && eigens && harmonics && dynamics && graphics && control);
    for (menu_rec* m : {eigens, harmonics, dynamics}) {
      const char* texts[] = {"Parameters...\0Параметры задачи..."_cp, "Run\0Расчет"_cp,
                             "Choice...\0Выбор..."_cp, "Graphics\0Графика"_cp,
                             "SavePictures...\0Сохранить картинки..."_cp};
      for (const char* t : texts) menu_add_item(m, lang_text(t), nullptr, 0, none, nullptr,
                                                nullptr, nullptr, 0x0180);
      // The text is a placeholder: loading a variant replaces it with the name of the first
      // display mode, as it does for "friction" in the control menu.
      menu_add_item(m, "mode", nullptr, 'o', none, nullptr, nullptr, nullptr, 0x0180);
    }
    menu_add_item(dynamics, lang_text("Argument is TIME\0Аргумент -  TIME"_cp), nullptr, 'a',
                  dyn_arg_switch, nullptr, nullptr, nullptr, 0x0180);
    menu_add_item(graphics, lang_text("Save    (PLOT Format)\0Запись  (PLOT Format)"_cp), nullptr,
                  's', none, nullptr, nullptr, nullptr, 0x0180);
    menu_add_item(control, "Parameters...     ", nullptr, 'p', none, nullptr, nullptr, nullptr,
                  0x0180);
    menu_add_item(control, "friction", nullptr, 'f', none, nullptr, nullptr, nullptr, 0x0180);
  }

  // The menus come before problem_init(), because loading the first variant sets marks and
  // rewrites the texts of menu items.
  void SetUp() override {
    ProblemTest::SetUp();
    problem_pass_reset();
    build_tree();
    variant_menu_build(0);
    variant_menu_build(1);
    problem_defaults();
    problem_init();
  }

  static menu_item* item(menu_rec* m, int i) { return items_of(m).at(i); }
  // Looks the item up by its text in the current language, so the argument must be a full pair
  // with both halves. A missing item is recorded as a failure and gives false instead of a null
  // access.
  static bool disabled(menu_rec* m, const char* pair) {
    menu_item* it = menu_find_item(m, lang_text(pair));
    EXPECT_NE(it, nullptr);
    return it && (it->flags & MI_DISABLED);
  }
  // Chooses item i of a variant menu as the driver would.
  static int choose(menu_rec* m, int i) {
    // variant_select() learns which variant is meant from cur_item. It returns 256 after loading
    // another variant and 0 when the marked one is chosen again.
    m->cur_item = item(m, i);
    return variant_select(m);
  }
};
}  // namespace

// Five variants and one disabled line that shows where new ones go make six items. The hot key is
// the digit of the position, also shown at the right.
TEST_F(Menus, VariantMenusListEveryVariantWithLabelKeyAndMark) {
  const std::vector<menu_item*> items = items_of(mech);
  ASSERT_EQ(items.size(), 6u);
  EXPECT_EQ(variant_count[0], 5);
  EXPECT_EQ(variant_count[1], 5);
  EXPECT_STREQ(items[1]->text, "  <rhs\\var1> : Two Pendulums with Spring");
  EXPECT_STREQ(items[0]->text, "  <rhs\\demo> :  VIBE_DEMO_PROBLEM ");
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(items[i]->right_text, std::string(1, char('0' + i)));
    EXPECT_EQ(items[i]->hot_key, '0' + i);
    EXPECT_EQ(items[i]->action, variant_select);
    // The item holds the address of its mark, so moving the mark in variant_marks shows in the
    // menu without building it again.
    EXPECT_EQ(items[i]->mark, &variant_marks[0][i]);
    EXPECT_EQ(items[i]->flags & MI_MARK, MI_MARK);
    EXPECT_STREQ(items[i]->help_topic, mech_pictures[i]);
    EXPECT_STREQ(items[i]->hint, "Select Problem. Then Press <F1> for Picture.");
    EXPECT_EQ(variant_marks[0][i], i == 1 ? 1 : 0);
  }
  EXPECT_STREQ(items[5]->text, " *  Your Variants' Location  * ");
  EXPECT_TRUE(items[5]->flags & MI_DISABLED);
  EXPECT_STREQ(item(elec, 4)->text, "  <rhs\\var9> :  Problem No. 9.");
  for (int i = 0; i < 5; ++i) EXPECT_EQ(variant_marks[1][i], 0);
}

TEST_F(Menus, RussianLabels) {
  // Labels are made in the language current when the menu is built, so the menus and labels from
  // SetUp() are released before switching to Russian.
  menu_free_all();
  variant_labels_free();
  lang_flag = 1;
  build_tree();
  variant_menu_build(0);
  EXPECT_EQ(std::string(item(mech, 1)->text), "  <rhs\\var1> : Два маятника и пружина"_cp);
  EXPECT_EQ(std::string(item(mech, 5)->text), " * Место для новых вариантов * "_cp);
  EXPECT_EQ(std::string(item(mech, 0)->hint), "Выберите задачу. <F1> - картинка."_cp);
  // The names in the problem record are set when a variant is loaded, so the pass is started again
  // to get them in Russian.
  problem_pass_reset();
  problem_defaults();
  problem_init();
  EXPECT_EQ(std::string(cur_problem->Problem_Name), "Два маятника и пружина"_cp);
  EXPECT_EQ(std::string(cur_problem->Stud_Name), "Кило"_cp);
}

// A new pass has variant 1 of table 0 loaded and marked, no results ready and no varying parameter
// switched on. The five values for varying are 1 to 5.
TEST_F(Menus, ThePassStartsWithTheSecondMechanicsVariantAndDefaultRanges) {
  EXPECT_STREQ(cur_problem->Problem_Name, "Two Pendulums with Spring");
  EXPECT_EQ(cur_problem->rhs, mech_variants[1]);
  EXPECT_EQ(variant_table, 0);
  EXPECT_EQ(variant_no, 1);
  EXPECT_EQ(problem_marks[0], 1);
  EXPECT_EQ(problem_marks[1], 0);
  EXPECT_EQ(problem_marks[2], 0);
  const double start[4] = {5e-6, 1, 1, 1};  // entry 0 repaired by the tests of problem_init
  const double end[4] = {0, 4, 9, 5};
  const int16_t points[4] = {10, 20, 40, 40};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(cur_problem->range_start[k], start[k]) << k;
    EXPECT_EQ(cur_problem->range_end[k], end[k]) << k;
    EXPECT_EQ(cur_problem->points[k], points[k]) << k;
    EXPECT_EQ(cur_problem->results_ready[k], 0) << k;
  }
  EXPECT_EQ(vary_on, 0);
  EXPECT_EQ(vary_par, 0);
  EXPECT_EQ(vary_count, 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(vary_values[i], i + 1);
}

TEST_F(Menus, ChoosingAVariantLoadsItAndMovesTheMark) {
  // A leftover start value that the choice must clear: loading sets the first entry of y_init to 1
  // and the others of the new system to 0.
  y_init[1] = 3;
  EXPECT_EQ(choose(mech, 3), 256);
  EXPECT_EQ(variant_no, 3);
  EXPECT_STREQ(cur_problem->Problem_Name, " Two + Three ");
  EXPECT_EQ(cur_problem->rhs, mech_variants[3]);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(variant_marks[0][i], i == 3 ? 1 : 0) << i;
  EXPECT_EQ(y_init[0], 1.0);
  EXPECT_EQ(y_init[1], 0.0);
  EXPECT_EQ(aa[0], 2.0);  // the test fetched the matrices again

  // Going to the other table must clear the old table's mark as well, so that one variant is
  // marked across both menus.
  EXPECT_EQ(choose(elec, 2), 256);
  EXPECT_EQ(variant_table, 1);
  EXPECT_EQ(variant_no, 2);
  EXPECT_EQ(problem_marks[0], 0);
  EXPECT_EQ(problem_marks[1], 1);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(variant_marks[0][i], 0) << i;
  EXPECT_EQ(variant_marks[1][2], 1);
  EXPECT_EQ(cur_problem->nstsv, 3);
  // Order 3 takes six start values, two for each coordinate.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(y_init[i], i == 0 ? 1.0 : 0.0);
}

TEST_F(Menus, EveryVariantCanBeChosen) {
  for (int t = 0; t < 2; ++t)
    for (int i = 0; i < 5; ++i) {
      if (t == 0 && i == 1) continue;  // already chosen
      EXPECT_EQ(choose(t == 0 ? mech : elec, i), 256) << t << i;
      EXPECT_EQ(cur_problem->rhs, variant_modules[t][i]);
    }
  // No error box was left open on the way, and no keys were queued to answer one.
  EXPECT_FALSE(w_is_open(1));
}

TEST_F(Menus, ChoosingTheMarkedVariantDoesNothing) {
  double& m1 = cur_problem->Par_Value[0];
  // Works as a tracer: a reload would overwrite the 3.0, so finding it unchanged shows that the
  // choice stopped early.
  cur_problem->Fomega = 3.0;
  EXPECT_EQ(choose(mech, 1), 0);
  EXPECT_EQ(cur_problem->Fomega, 3.0);  // not reloaded
  EXPECT_EQ(variant_marks[0][1], 1);
  (void)m1;
}

// The results belong to the problem they were computed for: another variant
// clears them (and dims the picture items), the marked one keeps them.
TEST_F(Menus, ChoosingAnotherVariantClearsTheResults) {
  const char* graphics_text = "Graphics\0Графика"_cp;
  for (int k : {1, 2, 3}) {
    SCOPED_TRACE(k);
    results_set(k);
    EXPECT_EQ(choose(mech, 1), 0);  // the marked one
    EXPECT_EQ(cur_problem->results_ready[k], 1);
    // Round 2 goes to the electric table and the others stay in mechanics, so clearing is tested
    // both within a table and across tables.
    EXPECT_EQ(choose(k == 2 ? elec : mech, k == 2 ? 0 : 3), 256);
    for (int16_t r : cur_problem->results_ready) EXPECT_EQ(r, 0);
    for (menu_rec* m : {eigens, harmonics, dynamics}) EXPECT_TRUE(disabled(m, graphics_text));
    // Back to variant 1, which the next round needs as the marked one.
    choose(mech, 1);
  }
}

// A module with three parameters whose own Eigens argument lies outside
// them (as a generated module may have it).
const char* const short_names[] = {"P1", "P2", "P3", nullptr};
double short_values[] = {1, 2, 3, -7777.0};
double short_fampl[] = {1};
// The Eigens argument 7 lies beyond the three parameters, so loading must correct it. The last
// branch answers the matrix request with 1, 0 and 1, which at order 1 is not singular and passes
// the matrix test.
int16_t rhs_short(int16_t mode) {
  problem_rec& p = *cur_problem;
  if (mode == GET_PARAMETERS) {
    p.Par_Name = short_names;
    p.Par_Value = short_values;
    p.Problem_Name = p.Stud_Name = "short";
    p.nstsv = 1;
    p.varparnum = 7;
    p.fampl = short_fampl;
  } else if (mode == GET_INIT_CONDITIONS) {
    y_init[0] = 1, y_init[1] = 0;
  } else {
    aa[0] = cc[0] = 1, bb[0] = 0;
  }
  return 0;
}

// The varying parameter and the Eigens argument are indexes into the
// parameter list: b22 of "Two Pendulums with Spring" (index 11) does not
// exist in the demo problem's six, nor a module's argument 7 in its three.
// Indexes inside the new list are kept, and so are the values.
TEST_F(Menus, ChoosingAVariantBringsTheIndexesIntoItsParameterList) {
  // Each pair is the index before the choice and the one expected after it. The demo problem has
  // indexes 0 to 5, so 5 is the last one kept, 6 the first one reset to 0, and -1 is reset too.
  for (const auto& [vary, after] : {std::pair{11, 0}, {6, 0}, {5, 5}, {3, 3}, {-1, 0}}) {
    SCOPED_TRACE(vary);
    // Makes sure each round starts from the longer list, in which index 11 exists.
    ASSERT_STREQ(cur_problem->Par_Name[11], " b22");
    vary_par = int16_t(vary);
    choose(mech, 0);
    EXPECT_STREQ(cur_problem->Par_Name[0], "C1");
    EXPECT_EQ(vary_par, after);
    choose(mech, 1);
  }
  const RhsModule modules[] = {rhs_demo, rhs_var1, rhs_short, rhs_var3, rhs_var4, nullptr};
  const RhsModule* saved = variant_modules[0];
  // The menu items stay as built; the module is looked up in this table at the moment of the
  // choice, so entry 2 now loads rhs_short.
  variant_modules[0] = modules;
  vary_par = 11;
  choose(mech, 2);
  // Restored straight after the choice because modules is a local array.
  variant_modules[0] = saved;
  EXPECT_EQ(cur_problem->Par_Value, short_values);
  EXPECT_EQ(vary_par, 0);
  // The module asked for 7, which its own list does not have, so it falls back to 0 like vary_par.
  EXPECT_EQ(cur_problem->varparnum, 0);
  EXPECT_EQ(short_values[0], 1.0);
}

TEST_F(Menus, ChoiceResetsTheDisplayModesAndTheFrictionItem) {
  eigen_mode = 2;
  harm_mode = 4;
  dyn_mode = 2;
  // A text that must disappear: loading a variant writes the friction state into this item.
  item(control, 1)->text = "stale";
  choose(mech, 0);
  EXPECT_EQ(eigen_mode, 0);
  EXPECT_EQ(harm_mode, 0);
  EXPECT_EQ(dyn_mode, 0);
  EXPECT_STREQ(item(eigens, 5)->text, "Real+Image  ");
  EXPECT_STREQ(item(harmonics, 5)->text, "Real+Image  ");
  EXPECT_STREQ(item(dynamics, 5)->text, "[X] & [DX/DT] ");
  EXPECT_STREQ(item(control, 1)->text, "Friction      ON  ");
}

// With friction on, the Eigens item runs through three modes and the Harmonics item through five,
// each returning to Real+Image. With friction off, the switch goes to mode 1, Only Real, and stays
// there however often it is called.
TEST_F(Menus, ModeSwitchesCycleAndFollowTheFriction) {
  eigens->cur_item = item(eigens, 5);
  const char* eigen_texts[] = {"Only Real   ", "Only Image  ", "Real+Image  "};
  for (const char* t : eigen_texts) {
    EXPECT_EQ(eigen_mode_switch(eigens), 256);
    EXPECT_STREQ(item(eigens, 5)->text, t);
  }
  harmonics->cur_item = item(harmonics, 5);
  const char* harm_texts[] = {"Only Real   ", "Only Image  ", "ComplexABS  ", "ComplexARG  ",
                              "Real+Image  "};
  for (const char* t : harm_texts) {
    harm_mode_switch(harmonics);
    EXPECT_STREQ(item(harmonics, 5)->text, t);
  }
  cur_problem->friction = 0;
  for (int i = 0; i < 3; ++i) {
    // The switch also works without a menu: with nullptr it still finds the item and updates its
    // text.
    eigen_mode_switch(i == 0 ? nullptr : eigens);
    EXPECT_EQ(eigen_mode, 1);
    EXPECT_STREQ(item(eigens, 5)->text, "Only Real   ");
  }
  harm_mode_switch(nullptr);
  EXPECT_EQ(harm_mode, 1);
  EXPECT_STREQ(item(harmonics, 5)->text, "Only Real   ");
  lang_flag = 1;
  dynamics->cur_item = item(dynamics, 5);
  dyn_mode_switch(dynamics);
  EXPECT_EQ(std::string(item(dynamics, 5)->text), "Только [X]    "_cp);  // padded to 14
}

// Two coordinates and TIME make a cycle of three, so the third switch is back at TIME.
TEST_F(Menus, ArgumentItemCyclesOverTheCoordinates) {
  dynamics->cur_item = item(dynamics, 6);
  for (const char* t : {"Argument is X[1]", "Argument is X[2]", "Argument is TIME"}) {
    EXPECT_EQ(dyn_arg_switch(dynamics), 256);
    EXPECT_STREQ(item(dynamics, 6)->text, t);
  }
  // The language flag is not changed here, yet the result is Russian: the switch keeps the
  // beginning of the present text and replaces the argument at its end.
  item(dynamics, 6)->text = "Аргумент -  TIME"_cp;
  dyn_arg_switch(dynamics);
  EXPECT_EQ(std::string(item(dynamics, 6)->text), "Аргумент -  X[1]"_cp);
  EXPECT_EQ(dyn_arg, 1);
}

// Results are held for one investigation at a time: results_set(1) clears entry 2 and dims its
// items again. The PLOT item in the Graphics menu follows no single investigation and is enabled
// while one of them has results.
TEST_F(Menus, ResultsEnableThePictureItemsOfTheirInvestigationOnly) {
  const char* graphics_text = "Graphics\0Графика"_cp;
  const char* save_text = "SavePictures...\0Сохранить картинки..."_cp;
  const char* plot_text = "Save    (PLOT Format)\0Запись  (PLOT Format)"_cp;
  for (menu_rec* m : {eigens, harmonics, dynamics}) {
    EXPECT_TRUE(disabled(m, graphics_text));
    EXPECT_TRUE(disabled(m, save_text));
  }
  EXPECT_TRUE(disabled(graphics, plot_text));
  results_set(2);
  EXPECT_EQ(cur_problem->results_ready[2], 1);
  EXPECT_EQ(cur_problem->results_ready[1], 0);
  EXPECT_FALSE(disabled(harmonics, graphics_text));
  EXPECT_FALSE(disabled(harmonics, save_text));
  EXPECT_TRUE(disabled(eigens, graphics_text));
  EXPECT_TRUE(disabled(dynamics, save_text));
  EXPECT_FALSE(disabled(graphics, plot_text));
  results_set(1);
  EXPECT_EQ(cur_problem->results_ready[2], 0);
  EXPECT_TRUE(disabled(harmonics, graphics_text));
  EXPECT_FALSE(disabled(eigens, graphics_text));
  results_clear();
  EXPECT_TRUE(disabled(eigens, graphics_text));
  EXPECT_TRUE(disabled(graphics, plot_text));
  for (int16_t r : cur_problem->results_ready) EXPECT_EQ(r, 0);
}

// The table has 25 entries before its nullptr, but reading stops at 20. The placeholder line makes
// 21 items.
TEST_F(Menus, AVariantTableIsReadToTwentyEntries) {
  RhsModule modules[26];
  const char* pictures[26];
  for (int i = 0; i < 25; ++i) {
    modules[i] = rhs_demo;
    pictures[i] = "rhs\\demo";
  }
  modules[25] = nullptr;
  pictures[25] = nullptr;
  menu_free_all();
  variant_labels_free();
  build_tree();
  const RhsModule* saved_m = variant_modules[0];
  const char* const* saved_p = variant_pictures[0];
  variant_modules[0] = modules;
  variant_pictures[0] = pictures;
  variant_menu_build(0);
  // The arrays are local, so the global pointers are put back before the ASSERT can leave the
  // function.
  variant_modules[0] = saved_m;
  variant_pictures[0] = saved_p;
  EXPECT_EQ(variant_count[0], 20);
  const std::vector<menu_item*> items = items_of(mech);
  ASSERT_EQ(items.size(), 21u);
  // After the digits 0 to 9 the keys go on with letters: item 10 gets 'A' and item 19 gets 'A' + 9
  // = 'J'.
  EXPECT_STREQ(items[19]->right_text, "J");
  EXPECT_EQ(items[19]->hot_key, 'J');
  EXPECT_STREQ(items[10]->right_text, "A");
}

// The numbers page: the matrices the runs use at the values the problem has
// now, and its forcing; an edited value shows at once.
TEST_F(Menus, TheProblemNowListsItsMatricesAndForcingAsNumbers) {
  // Puts the lines into one string, so that a part can be searched for without knowing its line,
  // and a line break can be part of the search.
  auto joined = [] {
    std::string all;
    for (const std::string& line : problem_now_lines()) all += line + "\n";
    return all;
  };
  choose(mech, 3);  // two masses, three springs: C = [C1+C2, -C2; -C2, C2+C3]
  std::string page = joined();
  for (const char* part : {"Two + Three, the parameters", "|            2            0 |",
                           "|          2.5         -1.5 |", "|         -1.5          3.5 |",
                           "Fampl = (1, 1),  Fmult = 0.1", "shape 3,  Fomega = 1"})
    EXPECT_NE(page.find(part), std::string::npos) << part << "\n" << page;
  // No variant is loaded and no matrix test is run after this edit, so the page must fetch the
  // matrices itself. With C1 = 1 the first row becomes 1 + 4 = 5 and -4.
  cur_problem->Par_Value[1] = 4.0;  // C2
  page = joined();
  EXPECT_NE(page.find("|            5           -4 |"), std::string::npos) << page;
  cur_problem->friction = 0;
  EXPECT_NE(joined().find("Friction is off"), std::string::npos);
  choose(elec, 2);  // three meshes: three rows a matrix
  page = joined();
  EXPECT_NE(page.find("Fampl = (1, 1, 1)"), std::string::npos) << page;
  int continued = 0;  // rows after the first of each matrix
  // The first row of a matrix carries its label; the rows below begin with blanks, which this
  // pattern matches. Three matrices with two such rows each give 6.
  for (size_t at = page.find("\n       |"); at != std::string::npos; at = page.find("\n       |", at + 1))
    ++continued;
  EXPECT_EQ(continued, 3 * 2) << page;
  // A topic that is not the numbers page is refused with -1.
  EXPECT_EQ(problem_now_page("Eigens\\Run"), -1);
}

TEST_F(Menus, PictureHelpShowsTheCurrentVariantsTopic) {
  // Static because the hook is a plain function pointer, and a lambda that captures locals cannot
  // be turned into one.
  static const char* seen_topic;
  static int16_t seen_running;
  static int calls;
  calls = 0;
  help_hook = [] {
    seen_topic = help_keyword;
    seen_running = help_running;
    ++calls;
    return 0;
  };
  help_keyword = "Eigens\\Run";
  choose(elec, 2);
  EXPECT_EQ(vibe_pict_help(350), 0);
  EXPECT_EQ(calls, 1);
  EXPECT_STREQ(seen_topic, "rhs\\var7");
  EXPECT_EQ(seen_running, 1);
  // The topic is changed only while the hook runs; afterwards the caller's keyword and the running
  // flag are as before.
  EXPECT_STREQ(help_keyword, "Eigens\\Run");
  EXPECT_EQ(help_running, 0);
  // Outside the two built-in tables there is no picture list to consult, so a fixed topic is used.
  variant_table = 2;
  vibe_pict_help(350);
  EXPECT_STREQ(seen_topic, "User_Variant_Picture");
  help_running = 1;
  // While help is already running the key is handed back unchanged and the hook is not called, so
  // calls stays at 2.
  EXPECT_EQ(vibe_pict_help(350), 350);
  EXPECT_EQ(calls, 2);
  help_running = 0;
  help_keyword = nullptr;
}

TEST_F(Menus, TheMenuDriverChoosesByHotKey) {
  // The keys are queued first because the driver reads them until Esc (27) closes the menu. SNAP
  // takes the picture of the screen that is searched below.
  for (int k : {int('3'), 13, SNAP, 27}) key_stuff(k);
  menu_driver(mech);
  EXPECT_EQ(variant_no, 3);
  EXPECT_STREQ(cur_problem->Problem_Name, " Two + Three ");
  ASSERT_EQ(snaps.size(), 1u);
  bool marked_label = false;
  for (const std::string& row : snaps[0])
    marked_label |= row.find("<rhs\\var3> :  Two + Three ") != std::string::npos;
  EXPECT_TRUE(marked_label);
  // These letters are hot keys only in a menu with more than ten variants; here they match no item
  // and the choice stays at 3.
  for (int k : {int('J'), int('A'), 27}) key_stuff(k);  // no such items: ignored
  menu_driver(mech);
  EXPECT_EQ(variant_no, 3);
}
