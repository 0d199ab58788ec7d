// Built outside the browser: no web page to show the program in.
#include "platform/backend.h"

std::unique_ptr<Backend> make_web_backend() { return nullptr; }
