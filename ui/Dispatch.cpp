#include "ui/Dispatch.h"

namespace ui {
namespace {

unsigned long eventNumber = 0;

}  // namespace

unsigned long EventNumber() noexcept { return eventNumber; }

void NextEventNumber() noexcept { ++eventNumber; }

}  // namespace ui
