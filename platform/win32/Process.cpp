#include "platform/Process.h"

#include <windows.h>

#include "platform/Text.h"

namespace platform {

SingleInstance::SingleInstance(std::string_view name) {
  const std::wstring wide = text::Widen(name);
  if (HANDLE existing = OpenSemaphoreW(SEMAPHORE_ALL_ACCESS, FALSE, wide.c_str())) {
    CloseHandle(existing);
    first_ = false;
    return;
  }
  handle_ = CreateSemaphoreW(nullptr, 0, 1, wide.c_str());
}

SingleInstance::~SingleInstance() {
  if (handle_) CloseHandle(static_cast<HANDLE>(handle_));
}

void Beep(unsigned frequency, unsigned milliseconds) { ::Beep(frequency, milliseconds); }

}  // namespace platform
