// Built when SDL2 is missing: no desktop window.
#include "platform/backend.h"

bool window_backend_usable() { return false; }
std::unique_ptr<Backend> make_window_backend() { return nullptr; }
