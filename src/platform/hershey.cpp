#include "platform/hershey.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>

std::string hershey_dir = "/usr/share/hershey-fonts";

namespace {
// The ASCII code that carries each Cyrillic letter in the Cyrillic font,
// А … Я and а … я in alphabetical order.
constexpr char upper_map[] = "ABVGD[HZIEKLMNOPRSTYFX`JQW]$_CU^";
constexpr char lower_map[] = "abvgd{hzieklmnoprstyfx%jqw|&~cu}";
static_assert(sizeof upper_map == 33 && sizeof lower_map == 33);

// One record: columns 0-4 an id, 5-7 the number of coordinate pairs
// including the margins, then the pairs as characters offset from 'R';
// " R" lifts the pen. Long records continue on the following lines.
bool parse_glyph(const std::string& rec, HersheyGlyph& g) {
  if (rec.size() < 10) return false;
  int pairs = std::atoi(rec.substr(5, 3).c_str());
  if (pairs < 1 || rec.size() < std::size_t(8 + 2 * pairs)) return false;
  g.left = rec[8] - 'R';
  g.right = rec[9] - 'R';
  g.strokes.assign(1, {});
  for (int i = 1; i < pairs; ++i) {
    char a = rec[8 + 2 * i], b = rec[9 + 2 * i];
    if (a == ' ' && b == 'R') {
      g.strokes.emplace_back();
      continue;
    }
    g.strokes.back().push_back({a - 'R', b - 'R'});
  }
  std::erase_if(g.strokes, [](const auto& s) { return s.empty(); });
  return true;
}

int top_of(const HersheyGlyph& g) {
  int top = 0;
  for (const auto& s : g.strokes)
    for (const auto& p : s) top = std::min(top, p.y);
  return top;
}

// The Cyrillic font has no capital Й (its 'E' is a plain И): add the breve
// of the small й, lifted from the x-height to above the capitals.
void add_capital_breve(HersheyFont& f) {
  HersheyGlyph& cap = f.glyphs['E' - 32];
  const HersheyGlyph& small = f.glyphs['e' - 32];
  int x_height = top_of(f.glyphs['x' - 32]);
  int dx = (cap.left + cap.right - small.left - small.right) / 2;
  int dy = f.cap_top - x_height - 2;
  for (const auto& s : small.strokes) {
    bool above = std::all_of(s.begin(), s.end(), [&](const HersheyPoint& p) { return p.y < x_height; });
    if (!above) continue;
    auto& out = cap.strokes.emplace_back();
    for (const auto& p : s) out.push_back({p.x + dx, p.y + dy});
  }
}

std::unique_ptr<HersheyFont> load_any(std::initializer_list<const char*> names) {
  for (const char* name : names) {
    auto font = std::make_unique<HersheyFont>();
    if (hershey_load(hershey_dir + "/" + name, *font)) return font;
  }
  return nullptr;
}

// Loaded once per directory, so that a changed hershey_dir takes effect.
struct Fonts {
  std::string dir;
  bool loaded = false;
  std::unique_ptr<HersheyFont> latin, cyrillic;
};

Fonts& fonts() {
  static Fonts f;
  if (!f.loaded || f.dir != hershey_dir) {
    f.dir = hershey_dir;
    f.loaded = true;
    // Roman triplex first: the nearest to a classic triplex stroked font.
    f.latin = load_any({"rowmant.jhf", "futural.jhf"});
    f.cyrillic = load_any({"cyrillic.jhf"});
    if (f.cyrillic) add_capital_breve(*f.cyrillic);
  }
  return f;
}

const HersheyFont* cyrillic() { return fonts().cyrillic.get(); }
}  // namespace

bool hershey_load(const std::string& path, HersheyFont& font) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line, rec;
  int count = 0;
  while (count < 96 && std::getline(in, rec)) {
    if (!rec.empty() && rec.back() == '\r') rec.pop_back();
    if (rec.size() < 8) continue;
    std::size_t need = 8 + 2 * std::size_t(std::max(0, std::atoi(rec.substr(5, 3).c_str())));
    while (rec.size() < need && std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      rec += line;
    }
    if (!parse_glyph(rec, font.glyphs[count])) return false;
    ++count;
  }
  if (count < 96) return false;
  const HersheyGlyph& h = font.glyphs['H' - 32];
  int top = 0, bottom = 0;
  bool first = true;
  for (const auto& s : h.strokes)
    for (const auto& p : s) {
      top = first ? p.y : std::min(top, p.y);
      bottom = first ? p.y : std::max(bottom, p.y);
      first = false;
    }
  if (!first && bottom > top) font.cap_top = top, font.baseline = bottom;
  return true;
}

const HersheyFont* hershey_latin() { return fonts().latin.get(); }

bool hershey_available() { return hershey_latin() != nullptr; }

const HersheyGlyph* hershey_glyph(unsigned char c) {
  const HersheyFont* latin = hershey_latin();
  if (!latin) return nullptr;
  int letter = -1;  // 0 … 31 upper case, 32 … 63 lower case
  if (c >= 0x80 && c <= 0xAF) letter = c - 0x80;
  else if (c >= 0xE0 && c <= 0xEF) letter = c - 0xE0 + 48;
  else if (c == 0xF0) letter = 5;
  else if (c == 0xF1) letter = 37;
  if (letter >= 0) {
    if (const HersheyFont* cyr = cyrillic()) {
      char a = letter < 32 ? upper_map[letter] : lower_map[letter - 32];
      return &cyr->glyphs[a - 32];
    }
    return &latin->glyphs['?' - 32];
  }
  if (c >= 32 && c < 127) return &latin->glyphs[c - 32];
  return &latin->glyphs['?' - 32];
}
