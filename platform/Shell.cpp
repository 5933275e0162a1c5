#include "platform/Shell.h"

#include <utility>

namespace platform {
namespace {

Shell* current = nullptr;  // null: the system's

}  // namespace

Shell& CurrentShell() { return current ? *current : SystemShell(); }

ScopedShell::ScopedShell(Shell& shell) : previous_(current) { current = &shell; }
ScopedShell::~ScopedShell() { current = previous_; }

bool RecordingShell::Open(std::string_view target, ShowMode mode, OwnerWindow owner) {
  return Record({Kind::Open, std::string(target), mode, owner});
}

bool RecordingShell::StartCommandLine(std::string_view commandLine, ShowMode mode) {
  return Record({Kind::StartCommandLine, std::string(commandLine), mode, nullptr});
}

bool RecordingShell::LogOff() { return Record({Kind::LogOff, {}, ShowMode::Normal, nullptr}); }
bool RecordingShell::Restart() { return Record({Kind::Restart, {}, ShowMode::Normal, nullptr}); }

Shell::Elevation RecordingShell::StartElevated(std::string_view parameters) {
  (void)Record({Kind::StartElevated, std::string(parameters), ShowMode::Normal, nullptr});
  return elevation_;
}

bool RecordingShell::Record(Request request) {
  requests_.push_back(std::move(request));
  return succeeds_;
}

}  // namespace platform
