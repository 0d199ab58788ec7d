/*
 * Reports whether standard input and output are terminals; the factory returns null.
 */
#include <unistd.h>

#include "platform/backend.h"

bool term_backend_usable() { return isatty(0) && isatty(1); }
std::unique_ptr<Backend> make_term_backend() { return nullptr; }
