#pragma once
// The longest time a window took to answer a message sent from another
// thread, asked every few milliseconds while the watch lives: what a user's
// click would have waited. Shared by the Win32 tests and the benchmarks.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace testsupport {

class AnswerWatch {
 public:
  explicit AnswerWatch(HWND window, DWORD intervalMs = 2)
      : thread_([this, window, intervalMs] {
          while (!stop_) {
            const auto asked = std::chrono::steady_clock::now();
            DWORD_PTR result = 0;
            SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &result);
            const double waited =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - asked)
                    .count();
            longest_ = std::max(longest_.load(), waited);
            Sleep(intervalMs);
          }
        }) {}
  ~AnswerWatch() { Stop(); }
  AnswerWatch(const AnswerWatch&) = delete;
  AnswerWatch& operator=(const AnswerWatch&) = delete;
  // Milliseconds; waits for the last question to be answered.
  double Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    return longest_;
  }

 private:
  std::atomic<bool> stop_ = false;
  std::atomic<double> longest_ = 0;
  std::thread thread_;
};

}  // namespace testsupport
