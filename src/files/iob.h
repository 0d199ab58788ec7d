// The numbered-unit file layer: binary files opened, created and moved in
// blocks, every failure reported on standard output and the unit closed,
// so that callers only test the unit that comes back (0 = no file).
// Device errors (a full, read-only or vanished medium, an input/output
// error) go to hard_error_handler first, which lets the user retry.
#pragma once
#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>

int iob_create_new(const char* name, int verbose);  // unit, or 0
int iob_open_old(const char* name, int verbose);    // unit, or 0
int iob_write(int unit, const void* buffer, long size);  // unit, or 0 (closed)
int iob_read(int unit, void* buffer, long size);         // unit, or 0 (closed)
// Closes a usable unit; for one that is not, prints the CLOSE error.
// Returns 0, or -1 when the close itself failed.
int iob_close(int unit);

// ---- critical errors ---------------------------------------------------------
// error_word: the device error code (0 write-protected, 2 not ready, 0x0A
// write fault, 0x0B read fault, 0x0C general failure); device_word: top bit
// set for a character device, else the low byte is the drive number.
// Returns HARD_RETRY, HARD_ABORT, or HARD_FAIL after Esc or for a device.
constexpr int HARD_FAIL = 0;
constexpr int HARD_RETRY = 1;
constexpr int HARD_ABORT = 2;
int hard_error_handler(int error_word, int device_word);
// The medium the file layer is working on (a mount point, CP866), shown in
// the window's title instead of a drive letter while set.
extern const char* hard_error_drive;
// How the file layer asks about a device error; tests replace it.
extern int (*hard_error_hook)(int error_word, int device_word);
// True for the errno values that mean the medium, not the name, failed.
bool iob_device_error(int err);

// ---- saving over an existing file ----------------------------------------------
// The new contents go to a temporary file beside the target; only a complete
// write is renamed over it, so a failing write leaves the old file as it was.
// An existing target must be a regular file (a link to one is followed); a
// device, pipe or directory of that name is never replaced. The temporary
// file goes away on every path: finish, abandon, the record's end, exit.
struct SafeSave {
  std::string target;      // CP866, as the caller named it (for messages)
  std::string sys_target;  // the file system path renamed over
  std::string temp_path;   // file system path of the temporary file
  int unit = 0;
  SafeSave() = default;
  SafeSave(const SafeSave&) = delete;
  SafeSave& operator=(const SafeSave&) = delete;
  ~SafeSave();
};
// Without messages: the unit of the temporary file beside sys_target, or -1
// with errno (EISDIR, EINVAL for a target that is not a regular file).
int safe_save_begin(SafeSave& save, const std::string& sys_target);
// Renames the temporary file (its unit already closed by the caller) over
// the target; false when that failed (the temporary file is gone then too).
bool safe_save_commit(SafeSave& save);
// Takes the temporary file away; the caller closes its unit.
void safe_save_abandon(SafeSave& save);
// With the file layer's messages; name is CP866.
int safe_save_create(SafeSave& save, const char* name, int verbose);  // unit, or 0
// unit: the unit as the caller has it now (0 after a failed transfer).
// Returns 0 when the target holds the new contents, -1 when it was left as
// it was (the temporary file is removed either way).
int safe_save_finish(SafeSave& save, int unit);
// Writes all of text to the unit, then safe_save_finish: 0 when the target
// holds it, -1 when the old file was kept.
int safe_save_write_all(SafeSave& save, int unit, const std::string& text);
// The one call a writer makes: fill writes the whole contents to out (false
// when it could not); the target gets them only when every write, the flush,
// the sync, the close and the rename succeeded, else it stays as it was and
// errno says why. A device error asks the user as the file layer does
// (batch answers no question). See platform/safe_write.h.
bool safe_save_file(const std::string& sys_target, const std::function<bool(std::FILE* out)>& fill);
