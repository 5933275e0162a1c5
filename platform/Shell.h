#pragma once
// Requests handed to the operating system's shell: open a document or an
// address, start a command line, log off, restart. The implementation is
// process-wide and replaceable, so that tests record the requests instead of
// logging anyone off.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class ShowMode { Normal, Maximized };

// A native window that owns whatever the shell shows (a window handle), or null.
using OwnerWindow = void*;

class Shell {
 public:
  virtual ~Shell() = default;

  // The shell's "open" of a document, folder, program or address ("mailto:..."
  // included). False when the shell refused it; the shell itself shows nothing.
  virtual bool Open(std::string_view target, ShowMode mode, OwnerWindow owner) = 0;
  // Starts a command line (program, then its arguments) without waiting for it.
  virtual bool StartCommandLine(std::string_view commandLine, ShowMode mode) = 0;
  // Only ask: the system ends the session and closes our windows on its own.
  virtual bool LogOff() = 0;
  virtual bool Restart() = 0;
  // Starts this program again with an administrator's rights (the shell's
  // "runas"), with `parameters` as its command line; the user may refuse.
  enum class Elevation { Started, Cancelled, Failed };
  virtual Elevation StartElevated(std::string_view parameters) = 0;
};

// The real shell of the system (on Linux one that refuses every request).
Shell& SystemShell();

// The shell that the program's code uses: the system's unless a ScopedShell
// has installed another.
Shell& CurrentShell();

// Installs `shell` as the current one for its lifetime; nests.
class ScopedShell {
 public:
  explicit ScopedShell(Shell& shell);
  ~ScopedShell();
  ScopedShell(const ScopedShell&) = delete;
  ScopedShell& operator=(const ScopedShell&) = delete;

 private:
  Shell* previous_;
};

// Keeps every request and answers each as SetSucceeds says (yes unless
// told otherwise); for tests.
class RecordingShell : public Shell {
 public:
  enum class Kind { Open, StartCommandLine, LogOff, Restart, StartElevated };
  struct Request {
    Kind kind;
    std::string target;  // the document, address or command line; empty otherwise
    ShowMode mode = ShowMode::Normal;
    OwnerWindow owner = nullptr;
    bool operator==(const Request&) const = default;
  };

  bool Open(std::string_view target, ShowMode mode, OwnerWindow owner) override;
  bool StartCommandLine(std::string_view commandLine, ShowMode mode) override;
  bool LogOff() override;
  bool Restart() override;
  // Its parameters are the request's target; answered as SetElevation says.
  Elevation StartElevated(std::string_view parameters) override;

  const std::vector<Request>& Requests() const { return requests_; }
  void SetSucceeds(bool succeeds) { succeeds_ = succeeds; }
  void SetElevation(Elevation elevation) { elevation_ = elevation; }

 private:
  bool Record(Request request);

  std::vector<Request> requests_;
  bool succeeds_ = true;
  Elevation elevation_ = Elevation::Started;
};

}  // namespace platform
