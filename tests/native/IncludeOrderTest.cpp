// The floors of the source tree, bottom to top: a file includes only from its
// own folder and the ones below it, nothing above ui/ includes <windows.h>,
// and no portable file reaches into a backend's folder. Read from the sources
// themselves, so that a wrong include fails here before it grows a circle.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::array<const char*, 9> kFloors = {"platform", "ui",     "database", "core", "forms",
                                                "external", "frames", "editor",   "app"};
constexpr std::array<const char*, 4> kBackends = {"platform/win32", "platform/posix", "ui/win32",
                                                  "ui/headless"};
// The process entry installs the Win32 backend, so it alone above ui/ sees Windows.
constexpr const char* kEntry = "app/WinMain.cpp";
constexpr std::array<const char*, 10> kSystemHeaders = {
    "windows.h", "winreg.h",   "winuser.h", "shellapi.h", "shlobj.h",
    "shlwapi.h", "commctrl.h", "commdlg.h", "objbase.h",  "wingdi.h"};

int FloorOf(const std::string& path) {
  const std::string top = path.substr(0, path.find('/'));
  const auto found = std::find(kFloors.begin(), kFloors.end(), top);
  return found == kFloors.end() ? -1 : static_cast<int>(found - kFloors.begin());
}

bool InBackend(const std::string& path) {
  return std::any_of(kBackends.begin(), kBackends.end(),
                     [&](const std::string& backend) { return path.rfind(backend + "/", 0) == 0; });
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Every include of the floors' sources below `root` that runs against the
// floors, as "file:line: reason".
std::vector<std::string> IncludeOrderFaults(const fs::path& root) {
  static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<std::string> faults;
  for (const char* floor : kFloors) {
    if (!fs::exists(root / floor)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / floor)) {
      const std::string extension = entry.path().extension().string();
      if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
      const std::string file = fs::relative(entry.path(), root).generic_string();
      std::ifstream in(entry.path());
      std::string line;
      for (int number = 1; std::getline(in, line); ++number) {
        std::smatch match;
        if (!std::regex_search(line, match, include)) continue;
        const std::string target = match[2];
        const std::string at = file + ":" + std::to_string(number) + ": ";
        if (match[1] == "<") {
          const bool system = std::find(kSystemHeaders.begin(), kSystemHeaders.end(),
                                        Lower(target)) != kSystemHeaders.end();
          if (system && !InBackend(file) && file != kEntry)
            faults.push_back(at + "<" + target + "> outside a Win32 backend");
          continue;
        }
        const int floor = FloorOf(target);
        if (floor < 0) continue;
        if (floor > FloorOf(file))
          faults.push_back(at + target + " lies on a floor above");
        else if (InBackend(target) && !InBackend(file) && file != kEntry)
          faults.push_back(at + target + " is a backend's");
      }
    }
  }
  std::sort(faults.begin(), faults.end());
  return faults;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

class IncludeOrder : public testing::Test {
 protected:
  void SetUp() override {
    root_ =
        fs::temp_directory_path() / ("lumbrel-include-order-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  void Write(const std::string& file, const std::string& text) {
    fs::create_directories((root_ / file).parent_path());
    std::ofstream(root_ / file) << text;
  }

  fs::path root_;
};

TEST_F(IncludeOrder, NamesEveryIncludeAgainstTheFloors) {
  struct Case {
    const char* file;
    const char* text;
    const char* fault;  // empty: allowed
  };
  const Case cases[] = {
      {"core/Journal.cpp", "#include \"forms/WindowState.h\"\n",
       "core/Journal.cpp:1: forms/WindowState.h lies on a floor above"},
      {"forms/WindowState.cpp", "#include \"core/RegistryKeys.h\"\n", ""},
      {"editor/SettingsForm.cpp", "// x\n#include \"app/MainForm.h\"\n",
       "editor/SettingsForm.cpp:2: app/MainForm.h lies on a floor above"},
      {"platform/Shell.cpp", "#  include \"ui/Forms.h\"\n",
       "platform/Shell.cpp:1: ui/Forms.h lies on a floor above"},
      {"external/PluginHost.cpp", "#include \"frames/AboutFrame.h\"\n",
       "external/PluginHost.cpp:1: frames/AboutFrame.h lies on a floor above"},
      {"ui/Forms.h", "#include <Windows.h>\n", "ui/Forms.h:1: <Windows.h> outside a Win32 backend"},
      {"frames/HideDiskFrame.cpp", "#include \"ui/win32/Window.h\"\n",
       "frames/HideDiskFrame.cpp:1: ui/win32/Window.h is a backend's"},
      {"ui/win32/Window.cpp", "#include <windows.h>\n#include \"platform/win32/Handles.h\"\n", ""},
      {"app/WinMain.cpp", "#include <windows.h>\n#include \"ui/win32/Win32Backend.h\"\n", ""},
      {"app/MainForm.cpp", "#include \"platform/Registry.h\"\n#include <string>\n", ""},
  };
  std::vector<std::string> expected;
  for (const auto& c : cases) {
    Write(c.file, c.text);
    if (*c.fault) expected.push_back(c.fault);
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Joined(IncludeOrderFaults(root_)), Joined(expected));
}

TEST(IncludeOrderOfTheProgram, NoIncludeRunsAgainstTheFloors) {
  const fs::path root = fs::path(LUMBREL_TEST_TOOLS).parent_path().parent_path();
  ASSERT_TRUE(fs::exists(root / "core" / "Journal.h")) << root;
  EXPECT_EQ(Joined(IncludeOrderFaults(root)), "");
}

}  // namespace
