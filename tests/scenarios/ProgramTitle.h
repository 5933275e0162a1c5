#pragma once
// The program's title as the build configures it, and what the tests build
// from it: window captions, the message boxes' caption and the version stamp
// of a current settings database. Raising the version changes them all.
#include <string>

#include "app/AppInfo.h"
#include "platform/Process.h"
#include "platform/Text.h"

namespace testsupport {

inline std::string Title() { return app::kApplicationTitle; }

// A window's caption: the title, then what the window shows.
inline std::string Caption(const std::string& what) { return Title() + " : " + what; }

// The same as the window manager hands them out.
inline std::wstring WideTitle() { return text::Widen(Title()); }
inline std::wstring WideCaption(const std::string& what) { return text::Widen(Caption(what)); }
// The main window's caption before a frame is chosen: the title, and
// "(администратор)" where the system counts the process's token as elevated
// (under Wine it always does). A program the test starts has the test's token.
inline std::wstring WideMainTitle() {
  return WideTitle() + (platform::RunsElevated() ? L" (администратор)" : L"");
}
inline std::wstring WideMainCaption(const std::string& what) {
  return WideMainTitle() + L" : " + text::Widen(what);
}

// The stamp of a main database the program takes as its own, without asking
// to replace it by the factory copy.
inline const std::string& VersionLine() {
  static const std::string line = "Version=" + Title();
  return line;
}

// A current main database's first lines, CR LF ended: "[Main]" and the stamp.
inline std::string CurrentMainHeader() { return "[Main]\r\n" + VersionLine() + "\r\n"; }

}  // namespace testsupport
