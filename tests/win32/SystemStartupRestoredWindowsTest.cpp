// The fixtures around what the autostart frames change: the machine's Run
// key and win.ini of the Windows folder, on the real registry and files.
#include <windows.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "SavedFile.h"
#include "SavedKeyTree.h"
#include "TempFolder.h"
#include "platform/Files.h"
#include "platform/RegistryStore.h"
#include "platform/Text.h"

namespace testsupport {
namespace {

using platform::RegistryRoot;

constexpr char kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

std::string WinIni() {
  wchar_t folder[MAX_PATH] = {};
  const UINT length = GetWindowsDirectoryW(folder, MAX_PATH);
  return text::Narrow(std::wstring(folder, length)) + "\\win.ini";
}

// What a file is: whether it exists, its bytes, its attributes.
struct FileState {
  bool exists = false;
  std::string bytes;
  std::uint32_t attributes = 0;
  bool operator==(const FileState&) const = default;
};

FileState StateOf(const std::string& path) {
  if (!platform::FileExists(path)) return {};
  return {true, ReadBytes(path), FileAttributes(path)};
}

// What a test of those frames may do to both, failing half-way.
void ChangeBoth(const std::string& winIni) {
  platform::RegistryStore& store = platform::CurrentRegistryStore();
  auto run = store.OpenKey(RegistryRoot::LocalMachine, kRunKey, true, false);
  ASSERT_TRUE(run);
  for (const std::string& name : run->ValueNames()) {
    ASSERT_TRUE(run->SetValue(name, platform::registry_type::Binary, std::vector<std::uint8_t>{1}));
  }
  const std::string command = "C:\\lumbrel-test.exe";
  const std::wstring wide = text::Widen(command);
  ASSERT_TRUE(run->SetValue("LumbrelTest", platform::registry_type::String,
                            std::span(reinterpret_cast<const std::uint8_t*>(wide.c_str()),
                                      (wide.size() + 1) * sizeof(wchar_t))));
  ASSERT_TRUE(store.OpenKey(RegistryRoot::LocalMachine, std::string(kRunKey) + "\\LumbrelTest",
                            true, false));

  if (platform::FileExists(winIni)) {
    ASSERT_TRUE(platform::SetReadOnly(winIni, false));
  }
  WriteBytes(winIni, "[windows]\r\nload=" + command + "\r\nrun=" + command + "\r\n");
  ASSERT_TRUE(SetFileAttributesW(text::Widen(winIni).c_str(),
                                 FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY));
}

TEST(SystemStartupRestored, TheRunKeyAndWinIniComeBackWhenTheTestFails) {
  const std::string winIni = WinIni();
  const KeyTree runBefore = SnapshotKeyTree(RegistryRoot::LocalMachine, kRunKey);
  const FileState winIniBefore = StateOf(winIni);

  // An ASSERT that fails returns early.
  [&] {
    SavedKeyTree savedRun(RegistryRoot::LocalMachine, kRunKey);
    SavedFile savedWinIni(winIni);
    ASSERT_NO_FATAL_FAILURE(ChangeBoth(winIni));
    ASSERT_NE(SnapshotKeyTree(RegistryRoot::LocalMachine, kRunKey), runBefore);
    ASSERT_NE(StateOf(winIni), winIniBefore);
    return;
  }();
  EXPECT_EQ(SnapshotKeyTree(RegistryRoot::LocalMachine, kRunKey), runBefore);
  EXPECT_EQ(StateOf(winIni), winIniBefore);

  EXPECT_THROW(
      {
        SavedKeyTree savedRun(RegistryRoot::LocalMachine, kRunKey);
        SavedFile savedWinIni(winIni);
        ChangeBoth(winIni);
        throw std::runtime_error("the test failed");
      },
      std::runtime_error);
  EXPECT_EQ(SnapshotKeyTree(RegistryRoot::LocalMachine, kRunKey), runBefore);
  EXPECT_EQ(StateOf(winIni), winIniBefore);
}

}  // namespace
}  // namespace testsupport
