#include "platform/backend.h"

namespace {
struct Headless : Backend {
  const char* name() const override { return "headless"; }
};
}  // namespace
std::unique_ptr<Backend> make_headless_backend() { return std::make_unique<Headless>(); }
