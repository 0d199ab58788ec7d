// The Motion view's play loop and its batch frames.
//
// Frame sequence: each frame is drawn whole into the framebuffer, presented,
// then the loop sleeps in the platform's wait until the next frame is due
// (on a 40 ms grid) or a key comes; paused, it sleeps until a key. The terminals send
// only what changed between presented frames.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "graphics/picture_export.h"
#include "graphics/plot.h"
#include "investigations/motion.h"
#include "platform/platform.h"
#include "problem/problem.h"
#include "tui/core.h"
#include "tui/keys.h"
#include "tui/msgbox.h"

namespace {
constexpr int kFrameHundredths = 4;  // 25 frames per second
constexpr int kFrameMs = 40;
constexpr double kFrameSeconds = 0.04;  // a step

// The next source that has something to play after `from`, in the order
// Dynamics result, exact solution, each mode, the superposition.
bool next_source(Motion& m, int from_source, int from_mode) {
  const int n = cur_problem->nstsv;
  struct Step {
    int source, mode;
  };
  std::vector<Step> order = {{MOTION_DYNAMICS, 0}, {MOTION_EXACT, 0}};
  for (int k = 0; k < n; ++k) order.push_back({MOTION_MODE, k});
  order.push_back({MOTION_MODES, 0});
  size_t at = 0;
  while (at < order.size() && !(order[at].source == from_source && order[at].mode == from_mode)) ++at;
  for (size_t step = 1; step <= order.size(); ++step) {
    const Step& s = order[(at + step) % order.size()];
    Motion trial = m;
    trial.mode = s.mode;
    if (motion_setup(trial, s.source)) {
      m = trial;
      return true;
    }
  }
  return false;
}

// S and the letter on the same key of a Russian layout.
bool source_key(int k) { return k == 's' || k == 'S' || k == 0xEB || k == 0x9B; }

// A played lesson gives its next key after this many frames, so that the
// view moves between the lesson's keys (a lesson always has a key ready).
constexpr int kDemoFrames = 100;

void wrap(const Motion& m, double& t) {
  if (t > m.t1 || t < m.t0) t = m.t0;
}
}  // namespace

// An absolute schedule: frames on a 40 ms grid, so that a wake-up a little
// late (the wait's granularity, the drawing) costs no frames; a loop more
// than a frame behind starts the grid afresh instead of drawing a burst.
int64_t motion_frame_due(int64_t last_due, int64_t now) {
  if (now < last_due) return last_due;  // woken early by a key
  const int64_t next = last_due + kFrameMs;
  return next > now ? next : now + kFrameMs;
}

int motion_view() {
  Motion m;
  if (!motion_setup(m, MOTION_DYNAMICS) && !next_source(m, MOTION_DYNAMICS, 0)) {
    msg_box(lang_text(" * Message * \0 Сообщение"_cp),
            lang_text(" Nothing to play: the eigen values cannot be computed.\0"
                      " Нечего показывать: собственные значения не вычисляются."_cp));
    return 0;
  }
  graphics_enter(18);
  // Playing, the motion's time follows the clock (the virtual one when
  // headless) from the moment and time of the last start or change.
  double t = m.t0, speed = 1, base_t = t;
  int64_t base_ms = plat_ticks_ms();
  bool playing = true;
  int16_t demo_frames = 0;
  int64_t due = base_ms;
  auto rebase = [&] {
    base_t = t;
    base_ms = plat_ticks_ms();
  };
  std::string export_note;  // what F2 said, in the keys line until the next key
  for (;;) {
    due = motion_frame_due(due, plat_ticks_ms());
    motion_render(m, t, playing, speed);
    if (!export_note.empty()) motion_note(export_note.c_str());
    plat_graphics_present();
    if (demo_playing) time_wait(kFrameHundredths);
    else if (playing)
      for (int64_t left; !key_ready() && (left = due - plat_ticks_ms()) > 0;) {
        call_idle();
        plat_wait_event(int(left));
      }
    else
      while (!key_ready() && !plat_close_requested) time_wait_key(50);  // sleeps until a key
    if (plat_close_requested) break;
    int k = 0;
    if (paced_key(k, demo_frames, kDemoFrames)) {
      export_note.clear();
      if (k == key::esc) break;
      if (k == ' ') playing = !playing;
      else if (k == '+' || k == '=') speed = std::min(speed * 2, 16.0);
      else if (k == '-') speed = std::max(speed / 2, 1.0 / 16);
      else if (k == key::right) playing = false, t += kFrameSeconds * speed;
      else if (k == key::left) playing = false, t -= kFrameSeconds * speed;
      else if (k == key::home) t = m.t0;
      else if (source_key(k)) {
        next_source(m, m.source, m.mode);
        t = m.t0;
      } else if (k >= '1' && k <= '0' + m.n && m.source == MOTION_MODES) {
        double& a = m.amp[k - '1'];
        a = a >= 1 ? 0 : a + 0.25;
        motion_setup(m, MOTION_MODES);
      } else if (k == picture_export_key()) {
        export_note = picture_export_said();
      }
      wrap(m, t);
      rebase();
      continue;
    }
    if (playing) {
      t = base_t + double(plat_ticks_ms() - base_ms) * speed / 1000.0;
      if (t > m.t1) {
        t = m.t0;
        rebase();
      }
    }
  }
  graphics_leave();
  return 0;
}

namespace {
int say(const std::string& text) {
  std::fprintf(stderr, "vibe: %s\n", text.c_str());
  return 2;
}
}  // namespace

int motion_picture(double t, const std::string& path) {
  Motion m;
  if (!motion_setup(m, MOTION_DYNAMICS)) return say("--at: no Dynamics result to draw");
  graphics_enter(18);
  motion_render(m, t, false, 1);
  std::string error;
  const bool ok = picture_export_file(path, error);
  graphics_leave();
  return ok ? 0 : say("--picture: " + error);
}

int motion_frames(const std::string& dir) {
  Motion m;
  if (!motion_setup(m, MOTION_DYNAMICS)) return say("--frames: no Dynamics result to draw");
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (!std::filesystem::is_directory(dir, ec)) return say("--frames: cannot make '" + dir + "'");
  graphics_enter(18);
  int status = 0;
  for (size_t k = 0; k < m.times.size() && status == 0; ++k) {
    motion_render(m, m.times[k], true, 1);
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%05zu.png", k);
    std::string error;
    if (!picture_export_file(dir + name, error)) status = say("--frames: " + error);
  }
  graphics_leave();
  return status;
}
