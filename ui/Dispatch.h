#pragma once
// Every call from a backend into program code goes through Dispatch: an
// exception that escapes a handler reaches Application->HandleException and
// the program goes on. Nothing ever propagates into the platform.
#include <utility>

namespace ui {

// Hands the exception being handled to Application->HandleException.
void ReportCurrentException() noexcept;

template <class F>
void Dispatch(F&& function) noexcept {
  try {
    std::forward<F>(function)();
  } catch (...) {
    ReportCurrentException();
  }
}

}  // namespace ui
