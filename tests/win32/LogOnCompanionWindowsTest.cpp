// Automatic logon through the real windows, registry and files: the companion
// program that checking the box puts into the Windows folder, and that
// program itself, run as the system runs it at logon.
#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "MachineKeys.h"
#include "ReadOnlyKey.h"
#include "SavedKeyTree.h"
#include "TempFolder.h"
#include "TestSupport.h"
#include "UiDriver.h"
#include "frames/LogOnMessageFrame.h"
#include "platform/Files.h"
#include "platform/Resources.h"
#include "platform/Text.h"

namespace uitest {
namespace {

const std::string kLogOn = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon";
const std::string kRun = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

std::string WithoutDelimiter(std::string path) {
  path.pop_back();
  return path;
}

std::optional<FILETIME> WriteTimeOf(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(text::Widen(path).c_str(), GetFileExInfoStandard, &data)) return {};
  return data.ftLastWriteTime;
}

// A day before now, so that a rewrite of the file shows in its time.
void AgeFile(const std::string& path) {
  HANDLE file = CreateFileW(text::Widen(path).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER time{{now.dwLowDateTime, now.dwHighDateTime}};
  time.QuadPart -= 24ULL * 3600 * 10'000'000;
  const FILETIME old{time.LowPart, time.HighPart};
  SetFileTime(file, nullptr, nullptr, &old);
  CloseHandle(file);
}

bool SameTime(const std::optional<FILETIME>& a, const std::optional<FILETIME>& b) {
  return a && b && CompareFileTime(&*a, &*b) == 0;
}

class LogOnCompanion : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    SwitchedOff();
  }
  // Neither value stored.
  static void SwitchedOff() {
    platform::TRegistry registry = MachineRegistry();
    registry.OpenKeyForWriting(kLogOn);
    (void)registry.DeleteValue("AutoAdminLogon");
    registry.OpenKeyForWriting(kRun);
    (void)registry.DeleteValue("EnableAutoLogOnNT");
  }
  frames::TLogOnMessageFrame& Open() {
    ui::TForm* form = NewForm(400, 300);
    auto* frame = new frames::TLogOnMessageFrame(form);
    frame->SetParent(form);
    frame->SetAlign(ui::alClient);
    form->Show();
    User().Pump();
    return *frame;
  }
  std::string Path() const { return windows_.Path() + "EnableAutoLogOnNT.exe"; }

  // A change of the notice writes below this key.
  testsupport::SavedKeyTree notice_{platform::RegistryRoot::LocalMachine,
                                    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Winlogon"};
  testsupport::SavedKeyTree logOn_{platform::RegistryRoot::LocalMachine, kLogOn};
  testsupport::SavedKeyTree run_{platform::RegistryRoot::LocalMachine, kRun};
  testsupport::TempFolder windows_;
  platform::ScopedWindowsDirectory windowsDirectory_{WithoutDelimiter(windows_.Path())};
  const std::string image_ = frames::CompanionProgramImage();
};

TEST_F(LogOnCompanion, TheProgramCarriesTheCompanionAsBuilt) {
  const std::string folder = text::Narrow(testsupport::ExecutableFolder());
  const std::string built = testsupport::ReadBytes(folder + "EnableAutoLogOnNT.exe");
  EXPECT_EQ(platform::ResourceBytesOf(folder + "Lumbrel.exe", "COMPANION", "ENABLEAUTOLOGONNT"),
            built);
  EXPECT_EQ(image_, built);
  EXPECT_EQ(built.substr(0, 2), "MZ");
  EXPECT_EQ(frames::CompanionProgramPath(), Path());
}

TEST_F(LogOnCompanion, CheckingRegistersOnlyOurOwnImage) {
  struct Case {
    const char* what;
    std::optional<std::string> before;  // the file at the path; none: no file
    bool readOnly;
    bool registered;  // our image stands there and runs at logon
    bool untouched;   // the file keeps its time
  };
  const std::vector<Case> cases = {
      {"no file", std::nullopt, false, true, false},
      {"our image", image_, false, true, true},
      {"another program", "MZ another program", false, true, false},
      {"a read-only other program", "MZ another program", true, false, true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    SwitchedOff();
    (void)platform::SetReadOnly(Path(), false);
    (void)platform::RemoveFile(Path());
    std::optional<FILETIME> before;
    if (test.before) {
      testsupport::WriteBytes(Path(), *test.before);
      AgeFile(Path());
      if (test.readOnly) {
        ASSERT_TRUE(platform::SetReadOnly(Path(), true));
      }
      before = WriteTimeOf(Path());
    }
    frames::TLogOnMessageFrame& frame = Open();
    if (!test.registered) User().AnswerNextMessageBox(ui::idOk);

    User().Click(*frame.cbEnableAutoLogOnNT);

    EXPECT_EQ(StoredString(kLogOn, "AutoAdminLogon"), "1");
    EXPECT_EQ(StoredString(kRun, "EnableAutoLogOnNT"),
              test.registered ? std::optional(Path()) : std::nullopt);
    EXPECT_EQ(testsupport::ReadBytes(Path()), test.registered ? image_ : *test.before);
    if (test.before) {
      EXPECT_EQ(SameTime(WriteTimeOf(Path()), before), test.untouched);
    }
    if (!test.registered) {
      const auto seen = User().MessageBoxesSeen();
      ASSERT_FALSE(seen.empty());
      EXPECT_EQ(seen.back().text, "Can not open file " + Path());
    }
    frame.ParentForm()->Free();
  }
}

TEST_F(LogOnCompanion, UncheckingSwitchesOffAndLeavesTheFile) {
  frames::TLogOnMessageFrame& frame = Open();
  User().Click(*frame.cbEnableAutoLogOnNT);
  ASSERT_EQ(StoredString(kRun, "EnableAutoLogOnNT"), Path());

  User().Click(*frame.cbEnableAutoLogOnNT);
  EXPECT_EQ(StoredString(kLogOn, "AutoAdminLogon"), "0");
  EXPECT_EQ(StoredString(kRun, "EnableAutoLogOnNT"), std::nullopt);
  EXPECT_EQ(testsupport::ReadBytes(Path()), image_);

  // A frame built now shows it off, and unchecking once more finds nothing to remove.
  frame.ParentForm()->Free();
  frames::TLogOnMessageFrame& again = Open();
  EXPECT_FALSE(again.cbEnableAutoLogOnNT->Checked());
}

TEST_F(LogOnCompanion, ARefusedWritePutsTheBoxBackAndChangesNothing) {
  struct Case {
    const char* what;
    const std::string& readOnlyKey;
    bool on;  // automatic logon on before the click
  };
  const std::vector<Case> cases = {
      {"switching on, logon key refuses", kLogOn, false},
      {"switching on, Run key refuses", kRun, false},
      {"switching off, logon key refuses", kLogOn, true},
      {"switching off, Run key refuses", kRun, true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    SwitchedOff();
    (void)platform::RemoveFile(Path());
    if (test.on) {
      StoreString(kLogOn, "AutoAdminLogon", "1");
      StoreString(kRun, "EnableAutoLogOnNT", Path());
      testsupport::WriteBytes(Path(), image_);
    }
    const auto logOnBefore =
        testsupport::SnapshotKeyTree(platform::RegistryRoot::LocalMachine, kLogOn);
    const auto runBefore = testsupport::SnapshotKeyTree(platform::RegistryRoot::LocalMachine, kRun);
    frames::TLogOnMessageFrame& frame = Open();
    ASSERT_EQ(frame.cbEnableAutoLogOnNT->Checked(), test.on);
    {
      testsupport::ReadOnlyKey readOnly(HKEY_LOCAL_MACHINE, text::Widen(test.readOnlyKey));
      ASSERT_TRUE(readOnly.Applied());
      const size_t seenBefore = User().MessageBoxesSeen().size();
      User().AnswerNextMessageBox(ui::idOk);

      User().Click(*frame.cbEnableAutoLogOnNT);

      const auto seen = User().MessageBoxesSeen();
      ASSERT_EQ(seen.size(), seenBefore + 1);
      EXPECT_NE(seen.back().text.find("Не удалось записать в реестр: HKEY_LOCAL_MACHINE\\" +
                                      test.readOnlyKey),
                std::string::npos)
          << seen.back().text;
      EXPECT_EQ(frame.cbEnableAutoLogOnNT->Checked(), test.on);
      EXPECT_FALSE(frame.Filling());
    }
    EXPECT_EQ(testsupport::SnapshotKeyTree(platform::RegistryRoot::LocalMachine, kLogOn),
              logOnBefore);
    EXPECT_EQ(testsupport::SnapshotKeyTree(platform::RegistryRoot::LocalMachine, kRun), runBefore);
    EXPECT_EQ(platform::FileExists(Path()), test.on)
        << "the companion is put in place only with its values";

    // Once the key takes writes again, the same click does what it says.
    User().Click(*frame.cbEnableAutoLogOnNT);
    EXPECT_EQ(StoredString(kLogOn, "AutoAdminLogon"), test.on ? "0" : "1");
    EXPECT_EQ(StoredString(kRun, "EnableAutoLogOnNT"),
              test.on ? std::nullopt : std::optional(Path()));
    frame.ParentForm()->Free();
  }
}

class CompanionRun : public LogOnCompanion {
 protected:
  void SetUp() override {
    LogOnCompanion::SetUp();
    StoreString(kLogOn, "AutoAdminLogon", "0");
    testsupport::WriteBytes(Path(), image_);
  }
};

TEST_F(CompanionRun, SwitchesAutomaticLogOnBackOn) {
  testsupport::ChildProcess companion(text::Widen(Path()));
  ASSERT_TRUE(companion.Started());
  EXPECT_EQ(companion.WaitForExit(10000), 0);
  EXPECT_FALSE(companion.Running());
  EXPECT_EQ(StoredString(kLogOn, "AutoAdminLogon"), "1");
}

TEST_F(CompanionRun, AKeyItMayNotChangeShowsAnErrorAndEndsWithMinusOne) {
  testsupport::ReadOnlyKey readOnly(HKEY_LOCAL_MACHINE, text::Widen(kLogOn));
  ASSERT_TRUE(readOnly.Applied());
  testsupport::ChildProcess companion(text::Widen(Path()));
  ASSERT_TRUE(companion.Started());

  HWND box = testsupport::WaitForWindow(companion.Id(), L"Error", 10000);
  ASSERT_NE(box, nullptr);
  wchar_t shown[256] = {};
  GetDlgItemTextW(box, 0xFFFF, shown, 256);
  EXPECT_EQ(std::wstring(shown),
            L"Can not open key\r\nHKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon");
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
  EXPECT_EQ(companion.WaitForExit(10000), -1);
  EXPECT_FALSE(companion.Running());
  EXPECT_EQ(StoredString(kLogOn, "AutoAdminLogon"), "0");
}

}  // namespace
}  // namespace uitest
