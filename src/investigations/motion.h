// The "Motion" view: the current variant drawn as a mechanism (pendulums,
// masses on springs, circuit meshes, or a bar per coordinate) moving in
// time, beside its curves with a time cursor. It plays the Dynamics result,
// its exact solution, one mode x(t) = Re(phi e^(lambda t)) at the current
// parameters, or a superposition of the modes with amplitudes set by keys.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum MotionSourceKind { MOTION_DYNAMICS, MOTION_EXACT, MOTION_MODE, MOTION_MODES };

struct Motion {
  int n = 1;
  int source = MOTION_DYNAMICS;
  int mode = 0;              // MOTION_MODE: which one
  double amp[3] = {0.5, 0.5, 0.5};  // MOTION_MODES: each mode's amplitude (times 0.5)
  double t0 = 0, t1 = 1;      // the time range, played in a loop
  // Table sources: the times and the coordinates of each row (n per row).
  std::vector<double> times, x;
  // Modal sources: lambda and the normalised shape of each mode.
  double lre[3] = {}, lim[3] = {}, phre[9] = {}, phim[9] = {};
  double extent = 1;  // the largest |x| over the range, for the scales
};

// Sets m up for the source (false when it has nothing to play: no Dynamics
// result for the table sources, a failed eigen point for the modal ones).
bool motion_setup(Motion& m, int source);
// The coordinates at time t (n doubles).
void motion_state(const Motion& m, double t, double* x);
// Draws the whole frame at time t on the graphics screen; `playing` and
// `speed` go into the status line.
void motion_render(const Motion& m, double t, bool playing, double speed);
// A message (CP866) in place of the keys line of the frame just rendered.
void motion_note(const char* text);

// The play loop's frame clock: a frame beginning at `now`, the last frame
// having been due to end at `last_due`; when this frame is due to end.
int64_t motion_frame_due(int64_t last_due, int64_t now);

// The interactive view (the Dynamics menu's "Motion"). -> 0
int motion_view();

// Batch: the frame of the Dynamics result at time t written to path (.png
// or .svg); every stored point's frame as DIR/frame-NNNNN.png. -> 0, or 2
// with a message on standard error.
int motion_picture(double t, const std::string& path);
int motion_frames(const std::string& dir);
