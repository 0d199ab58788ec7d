// Writing a file so that a failure never costs the old one: the contents go
// to a hidden temporary file beside the target (the rename stays on one file
// system), every write, the flush, the sync and the close are checked, and
// only then is it renamed over the target. The temporary files under way are
// held where an ending signal's handler can unlink them.
#pragma once
#include <cstdio>
#include <functional>
#include <string>

// How the temporary file is opened (the file layer asks about device errors
// there); open(2) with O_CLOEXEC when null. Returns a descriptor or -1.
using PlatOpenFn = int (*)(const std::string& path, int flags, int mode);

// The one call a writer makes. fill writes the whole contents to out and
// answers false when it could not make them. With append the old contents
// come first (a print file grows). A device or pipe target (/dev/stdout,
// /dev/full) is written directly, its writes and close checked all the same;
// a directory is refused. -> true when the target holds the new contents;
// false with errno set, the target as it was and no temporary file left.
bool plat_save_file(const std::string& path, const std::function<bool(std::FILE* out)>& fill,
                    bool append = false, PlatOpenFn open_fn = nullptr);

// The hidden name a save of path uses (attempt counts names already taken).
std::string plat_save_temp_name(const std::string& path, int attempt);
// The first step of a save, for writers that keep the descriptor: opens a
// new temporary file beside path (an existing link is followed: target is
// the file renamed over) with the old file's permissions, and holds it.
// Returns the descriptor, or -1 with errno (EISDIR, or EINVAL for a device
// or pipe, which is never replaced).
int plat_save_open(const std::string& path, PlatOpenFn open_fn, std::string& target,
                   std::string& temp);
// Holds a temporary file (or a private directory) for the signal handlers
// and the end of the program until it is released; false when no slot is
// free.
bool plat_save_hold(const std::string& temp_path);
void plat_save_release(const std::string& temp_path);
// A child's process group (a compiler at work) that an ending signal or the
// end of the program kills; 0 lets it go.
void plat_hold_child_group(int pgid);
// Async-signal-safe: kills the held child group and unlinks every path this
// process holds (a held directory goes after the files in it).
void plat_leftovers_remove();
// Flushes and checks a stream the program wrote without a save (standard
// output): false when any write or the flush failed.
bool plat_stream_ok(std::FILE* out);
