#pragma once
// Marks at the phases of the start and of a frame change, so that a change
// to either can be judged by the phase it shortens. They are written only
// when the environment variable LUMBREL_PHASES names a file; otherwise a
// mark costs the test of one flag.
#include <string_view>

namespace platform::phases {

inline constexpr const char* kVariable = "LUMBREL_PHASES";

bool Enabled();

// Appends a line to the file: milliseconds since the process began, since
// the previous mark, and the name.
void Mark(std::string_view name);

// Work spread in short stretches over a phase (the registry reads between
// the controls of a frame), summed and written as one line.
class Tally {
 public:
  // Adds the time from its construction to its end to the tally.
  class Stretch {
   public:
    explicit Stretch(Tally& tally);
    ~Stretch();
    Stretch(const Stretch&) = delete;
    Stretch& operator=(const Stretch&) = delete;

   private:
    Tally& tally_;
    double start_;
  };

  // Appends "<sum> ms in <count> stretches: name" and starts again from zero.
  void Report(std::string_view name);

 private:
  double sum_ = 0;
  int count_ = 0;
};

}  // namespace platform::phases
