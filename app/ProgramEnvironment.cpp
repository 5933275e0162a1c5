#include "app/ProgramEnvironment.h"

#include "platform/Process.h"
#include "platform/Resources.h"

namespace app {
namespace {

const ProgramEnvironment* current = nullptr;

const ProgramEnvironment& RunningProgram() {
  static const ProgramEnvironment running{
      .ExeDir = platform::ExecutableFolder(),
      .FactoryDatabase = [] { return platform::ResourceBytes("INIDB", "ORIGINAL_DB"); },
      .Elevated = platform::RunsElevated(),
  };
  return running;
}

}  // namespace

const ProgramEnvironment& Environment() { return current ? *current : RunningProgram(); }

ScopedEnvironment::ScopedEnvironment(ProgramEnvironment environment)
    : previous_(current),
      environment_(std::move(environment)),
      msdosSysPath_(environment_.MsdosSysPath) {
  current = &environment_;
}

ScopedEnvironment::~ScopedEnvironment() { current = previous_; }

}  // namespace app
