// The melody loader over any bytes: the load ends, and the notes it keeps
// are no more than the file holds, terminated.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz_file.h"
#include "music/music.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* path = fuzz_file("melody", data, size);
  if (music_load(path)) {
    const MusicRecord& m = music_record;
    if (m.count <= 0 || m.count > int(size) || std::strlen(m.notes) > size_t(m.count)) std::abort();
  } else if (music_record.loaded || music_record.stream) {
    std::abort();
  }
  music_free();
  return 0;
}
