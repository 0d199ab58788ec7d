// Every topic name the program sets has a topic in the help of both
// languages. The names come from the menu tree as the program builds it in
// each language (an item without a topic of its own answers with its menu's
// name), and from the sources: literals assigned to help_keyword or given
// as the default keyword, and every "Menu\Item"-shaped literal, which is how
// the tables of forms, dialogs and pictures write their topics.
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "app/menu_tree.h"
#include "help/help.h"
#include "problem/problem.h"
#include "tui/tui_fixture.h"

namespace {
std::set<std::string> menu_topics() {
  std::set<std::string> names;
  for (int lang : {0, 1}) {
    lang_flag = int16_t(lang);
    menu_tree_build();
    for (menu_rec* m = menu_registered; m; m = m->next)
      for (menu_item* it = m->first_item; it; it = it->next) {
        if (it->flags & (MI_SEPARATOR | MI_HIDDEN | MI_DISABLED)) continue;
        const char* topic = it->help_topic ? it->help_topic : m->name;
        if (topic) names.insert(topic);
      }
    menu_tree_release();
  }
  return names;
}

std::string unescape(const std::string& literal) {
  std::string s;
  for (size_t i = 0; i < literal.size(); ++i) {
    if (literal[i] == '\\' && i + 1 < literal.size()) ++i;
    s += literal[i];
  }
  return s;
}

std::set<std::string> source_topics() {
  static const std::regex assigned(
      R"((?:help_keyword\s*=|help_set_default_keyword\s*\()\s*"((?:[^"\\]|\\.)*)\")");
  static const std::regex shaped(R"re("([A-Za-z_!][A-Za-z0-9_.()!]*(?:\\\\[A-Za-z0-9_.()!]+)+)")re");
  std::set<std::string> names;
  for (const auto& e : std::filesystem::recursive_directory_iterator(VIBE_SOURCE_DIR "/src")) {
    const auto ext = e.path().extension();
    if (ext != ".cpp" && ext != ".h") continue;
    std::ifstream in(e.path());
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    for (const std::regex* re : {&assigned, &shaped})
      for (std::sregex_iterator m(text.begin(), text.end(), *re), end; m != end; ++m)
        names.insert(unescape((*m)[1].str()));
  }
  return names;
}

class HelpTopicsTest : public TuiTest {};

TEST_F(HelpTopicsTest, EveryTopicNameHasATopicInBothLanguages) {
  std::set<std::string> names = menu_topics();
  const size_t from_menus = names.size();
  for (const auto& n : source_topics()) names.insert(n);
  const int16_t table = variant_table;
  variant_table = 2;
  names.insert(current_picture_topic());
  variant_table = table;
  // Names the program is known to set, so that an empty scan cannot pass.
  for (const char* known : {"Eigens\\Run", "Help\\Linear", "rhs\\var9", "Get\\File", "NO_HELP",
                            "User_Variant_Picture", "Problem\\Problem", "System"})
    EXPECT_TRUE(names.count(known)) << known;
  EXPECT_GT(from_menus, 40u);
  for (const char* file : {"Vibe_e.IND", "Vibe_r.IND"}) {
    help_index_rec* x = help_index_read((std::string(VIBE_HELP_DIR "/") + file).c_str());
    ASSERT_NE(x, nullptr) << file;
    help_index = x;
    std::string missing;
    for (const auto& n : names)
      if (help_find_topic(n.c_str(), 0) == 0) missing += " <" + n + ">";
    EXPECT_TRUE(missing.empty()) << file << " lacks" << missing;
    help_index = nullptr;
    help_index_free(x);
  }
}
}  // namespace
