#pragma once
// Every call from a backend into program code goes through Dispatch: an
// exception that escapes a handler reaches Application->HandleException and
// the program goes on. Nothing ever propagates into the platform.
#include <utility>

namespace ui {

// Hands the exception being handled to Application->HandleException.
void ReportCurrentException() noexcept;

// Tells apart what one event's handler changes from what the next one does:
// each call from a backend into program code, nested or not, has a number of
// its own, and the code that goes on after a nested call has a new one.
unsigned long EventNumber() noexcept;
void NextEventNumber() noexcept;

template <class F>
void Dispatch(F&& function) noexcept {
  NextEventNumber();
  try {
    std::forward<F>(function)();
  } catch (...) {
    ReportCurrentException();
  }
  NextEventNumber();
}

}  // namespace ui
