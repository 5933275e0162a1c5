#pragma once
// The autostart frame over the places Windows starts programs from, on
// either backend: the Run and Run- keys of both roots emptied for the test,
// win.ini in the Windows folder, both Startup folders pointed at fresh
// folders of the test's own, and the marks of the system's startup manager
// emptied. Everything comes back afterwards.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SavedFile.h"
#include "SavedKeyTree.h"
#include "TempFolder.h"
#include "UiDriver.h"
#include "forms/GetTextForm.h"
#include "frames/AutoStartFrame.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/Text.h"
#include "ui/Forms.h"

namespace uitest {

using platform::RegistryRoot;

inline constexpr char kShellFolders[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

inline std::string RunKey(bool enabled) {
  return std::string(platform::kRunKey) + (enabled ? "" : "-");
}

// A value as the registry holds it: its type code and its text.
struct StoredValue {
  std::uint32_t type = 0;
  std::string text;
  bool operator==(const StoredValue&) const = default;
};

inline std::optional<StoredValue> ReadValue(
    RegistryRoot root, const std::string& path, const std::string& name,
    platform::RegistryView view = platform::RegistryView::Native) {
  platform::TRegistry registry(platform::RegistryViewStore(view));
  registry.SetRootKey(root);
  if (!registry.OpenKeyReadOnly(path) || !registry.ValueExists(name)) return std::nullopt;
  const auto type = registry.GetDataType(name);
  if (type == platform::RegistryDataType::Integer) {
    return StoredValue{platform::registry_type::Integer,
                       std::to_string(registry.ReadInteger(name))};
  }
  return StoredValue{type == platform::RegistryDataType::ExpandString
                         ? platform::registry_type::ExpandString
                         : platform::registry_type::String,
                     registry.ReadString(name)};
}

inline void WriteValue(RegistryRoot root, const std::string& path, const std::string& name,
                       const std::string& text, bool expand = false,
                       platform::RegistryView view = platform::RegistryView::Native) {
  platform::TRegistry registry(platform::RegistryViewStore(view));
  registry.SetRootKey(root);
  registry.OpenKeyForWriting(path);
  if (expand) {
    registry.WriteExpandString(name, text);
  } else {
    registry.WriteString(name, text);
  }
}

// The key of one kind of marks of the system's startup manager: "Run",
// "Run32" or "StartupFolder".
inline std::string MarkKey(const char* kind) {
  return std::string(platform::kStartupApprovedKey) + "\\" + kind;
}

// A mark as the system writes it: the first byte, then the time of the switch.
inline platform::RegistryValue Mark(std::uint8_t first) {
  return {platform::registry_type::Binary,
          {first, 0, 0, 0, 0x80, 0x3c, 0x5e, 0x12, 0x34, 0xd5, 0xd9, 0x01}};
}

inline void WriteMark(RegistryRoot root, const char* kind, const std::string& name,
                      const platform::RegistryValue& mark) {
  platform::TRegistry registry;
  registry.SetRootKey(root);
  registry.OpenKeyForWriting(MarkKey(kind));
  registry.WriteValue(name, mark);
}

inline std::optional<platform::RegistryValue> ReadMark(RegistryRoot root, const char* kind,
                                                       const std::string& name) {
  auto key = platform::CurrentRegistryStore().OpenKey(root, MarkKey(kind), false, true);
  return key ? key->QueryValue(name) : std::nullopt;
}

class AutoStartFrameTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    for (RegistryRoot root : {RegistryRoot::CurrentUser, RegistryRoot::LocalMachine}) {
      platform::TRegistry registry;
      registry.SetRootKey(root);
      for (bool enabled : {true, false}) (void)registry.DeleteKey(RunKey(enabled));
      (void)registry.DeleteKey(platform::kStartupApprovedKey);
    }
    WriteValue(RegistryRoot::CurrentUser, kShellFolders, "Startup", userFolder_.Path());
    WriteValue(RegistryRoot::LocalMachine, kShellFolders, "Common Startup", commonFolder_.Path());
    WriteWinIni("");
  }
  void TearDown() override {
    if (form_) form_->Free();
    form_ = nullptr;
    UiTest::TearDown();
  }

  static std::string WinIniPath() {
    std::string folder = platform::WindowsDirectory();
    if (folder.back() != platform::kPathDelimiter) folder += platform::kPathDelimiter;
    return folder + "win.ini";
  }
  static void WriteWinIni(const std::string& text) {
    testsupport::WriteBytes(WinIniPath(), text::ToCp1251(text));
  }
  static std::string WinIni() { return text::FromCp1251(testsupport::ReadBytes(WinIniPath())); }

  // A file in a Startup folder with the given attributes.
  static std::string AddFile(const testsupport::TempFolder& folder, const std::string& name,
                             platform::FileAttributes attributes = {}) {
    const std::string path = folder.File(name);
    testsupport::WriteBytes(path, "[InternetShortcut]\r\n");
    EXPECT_TRUE(platform::SetAttributes(path, attributes)) << path;
    return path;
  }

  // The frame on a form of its own, once it has read the places.
  void Start() {
    form_ = NewForm(480, 380);
    frame_ = new frames::TAutoStartFrame(form_);
    frame_->SetParent(form_);
    frame_->SetAlign(ui::alClient);
    form_->Show();
    User().Pump();
    for (int waited = 0; !frame_->Loaded() && waited < 2000; waited += 20) User().Wait(20);
    ASSERT_TRUE(frame_->Loaded()) << "the list comes with the first tick";
  }

  ui::TListView& List() { return *frame_->lvMain; }

  // Each row as "caption | place", with "[x]" or "[ ]" in front; and the
  // entries stay paired with them.
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    EXPECT_EQ(List().Items().Count(), frame_->Entries().Count()) << "one entry per row";
    for (int i = 0; i < List().Items().Count(); ++i) {
      const ui::TListItem& row = *List().Items()[i];
      rows.push_back(std::string(row.Checked() ? "[x] " : "[ ] ") + row.Caption() + " | " +
                     row.SubItems().Strings(0));
      if (i < frame_->Entries().Count()) {
        EXPECT_EQ(frame_->Entries()[i].Enabled, row.Checked()) << i;
      }
    }
    return rows;
  }
  int RowOf(const std::string& caption) {
    for (int i = 0; i < List().Items().Count(); ++i) {
      if (List().Items()[i]->Caption() == caption) return i;
    }
    ADD_FAILURE() << "no row " << caption;
    return 0;
  }
  void Select(const std::string& caption) { User().ClickItem(List(), RowOf(caption)); }

  // The prompt answered: `text` typed over the initial one and OK, or
  // cancelled (Esc or the Cancel button) when `text` is nothing.
  void AnswerPrompt(std::optional<std::string> text, bool escape = false,
                    std::string* initialText = nullptr) {
    User().AnswerNextModal([this, text, escape, initialText](ui::TForm& form) {
      auto& prompt = dynamic_cast<forms::TGetTextForm&>(form);
      if (initialText) *initialText = prompt.edText->Text();
      if (!text) {
        if (escape) {
          User().PressKey(form, ui::vkEscape);
        } else {
          User().Click(*prompt.bbCancel);
        }
        return;
      }
      User().Replace(*prompt.edText, *text);
      User().Pump();
      User().Click(*prompt.bbOk);
    });
  }

  // The Windows folder holds the real win.ini under Wine; the headless
  // build's stands in the temporary folder that parallel test processes
  // share, so each test takes a folder of its own there.
  static std::unique_ptr<platform::ScopedWindowsDirectory> OwnWindowsFolder(
      [[maybe_unused]] const testsupport::TempFolder& folder) {
#ifdef _WIN32
    return nullptr;
#else
    return std::make_unique<platform::ScopedWindowsDirectory>(folder.Path());
#endif
  }

  testsupport::TempFolder windowsFolder_;
  std::unique_ptr<platform::ScopedWindowsDirectory> windows_ = OwnWindowsFolder(windowsFolder_);
  // Declared first: the keys and win.ini come back after the frame is gone.
  testsupport::SavedKeyTree savedUserRun_{RegistryRoot::CurrentUser, RunKey(true)};
  testsupport::SavedKeyTree savedUserRunOff_{RegistryRoot::CurrentUser, RunKey(false)};
  testsupport::SavedKeyTree savedMachineRun_{RegistryRoot::LocalMachine, RunKey(true)};
  testsupport::SavedKeyTree savedMachineRunOff_{RegistryRoot::LocalMachine, RunKey(false)};
  testsupport::SavedKeyTree savedUserMarks_{RegistryRoot::CurrentUser,
                                            platform::kStartupApprovedKey};
  testsupport::SavedKeyTree savedMachineMarks_{RegistryRoot::LocalMachine,
                                               platform::kStartupApprovedKey};
  testsupport::SavedKeyTree savedUserFolders_{RegistryRoot::CurrentUser, kShellFolders};
  testsupport::SavedKeyTree savedCommonFolders_{RegistryRoot::LocalMachine, kShellFolders};
  testsupport::SavedFile savedWinIni_{WinIniPath()};
  testsupport::TempFolder userFolder_;
  testsupport::TempFolder commonFolder_;
  ui::TForm* form_ = nullptr;
  frames::TAutoStartFrame* frame_ = nullptr;
};

}  // namespace uitest
