#include "platform/SystemRefresh.h"

namespace platform {
namespace {

SystemRefresh* current = nullptr;  // null: the system's

}  // namespace

SystemRefresh& CurrentSystemRefresh() { return current ? *current : SystemsOwnRefresh(); }

ScopedSystemRefresh::ScopedSystemRefresh(SystemRefresh& refresh) : previous_(current) {
  current = &refresh;
}

ScopedSystemRefresh::~ScopedSystemRefresh() { current = previous_; }

}  // namespace platform
