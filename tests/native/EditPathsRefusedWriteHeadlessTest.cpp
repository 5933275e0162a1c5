// The system folder paths frame over a registry that opens a key for writing
// and then refuses the write, as a registry out of room would: the folder's
// two keys keep what they held.
#include <memory>
#include <string>
#include <vector>

#include "UiDriver.h"
#include "frames/EditPathsFrame.h"
#include "platform/MemoryRegistry.h"
#include "platform/Registry.h"

namespace uitest {
namespace {

using platform::RegistryRoot;

constexpr char kShellFolders[] =
    ".Default\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr char kUserShellFolders[] =
    ".Default\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

// Keys of a memory registry whose values under one key cannot be written
// once refusing, though the key still opens for writing.
class RefusingUnderKeyStore : public platform::RegistryStore {
 public:
  explicit RefusingUnderKeyStore(std::string refused) : refused_(std::move(refused)) {}
  std::unique_ptr<platform::RegistryKey> OpenKey(RegistryRoot root, std::string_view path,
                                                 bool create, bool readOnly) override {
    auto key = store_.OpenKey(root, path, create, readOnly);
    if (!key) return nullptr;
    const bool refusedKey = path == refused_;
    return std::make_unique<Key>(std::move(key), refusedKey ? &refusing_ : &never_);
  }
  bool DeleteKey(RegistryRoot root, std::string_view path) override {
    return store_.DeleteKey(root, path);
  }
  std::unique_ptr<platform::RegistryKeyWatch> WatchKey(RegistryRoot root,
                                                       std::string_view path) override {
    return store_.WatchKey(root, path);
  }
  void RefuseWrites() { refusing_ = true; }

 private:
  class Key : public platform::RegistryKey {
   public:
    Key(std::unique_ptr<platform::RegistryKey> key, const bool* refusing)
        : key_(std::move(key)), refusing_(refusing) {}
    std::optional<platform::RegistryValue> QueryValue(std::string_view name) override {
      return key_->QueryValue(name);
    }
    bool SetValue(std::string_view name, std::uint32_t type,
                  std::span<const std::uint8_t> data) override {
      return !*refusing_ && key_->SetValue(name, type, data);
    }
    bool DeleteValue(std::string_view name) override { return key_->DeleteValue(name); }
    std::vector<std::string> SubKeyNames() override { return key_->SubKeyNames(); }
    std::vector<std::string> ValueNames() override { return key_->ValueNames(); }

   private:
    std::unique_ptr<platform::RegistryKey> key_;
    const bool* refusing_;
  };

  platform::MemoryRegistryStore store_;
  std::string refused_;
  bool refusing_ = false;
  const bool never_ = false;
};

std::optional<platform::RegistryValue> Stored(const std::string& key, const std::string& name) {
  platform::TRegistry registry;
  registry.SetRootKey(RegistryRoot::Users);
  if (!registry.OpenKeyReadOnly(key)) return std::nullopt;
  return registry.ReadValue(name);
}

class EditPathsRefusedWrite : public UiTest {};

TEST_F(EditPathsRefusedWrite, ASecondWriteThatFailsPutsTheFirstBackExactly) {
  struct Case {
    const char* what;
    std::optional<platform::RegistryValue> first;  // what Shell Folders held
    bool shellFoldersKey = true;
  };
  // A value of another type comes back as it was, and one that was absent stays so.
  const std::vector<Case> cases = {
      {"a text", platform::RegistryValue{platform::registry_type::String,
                                         {'C', 0, ':', 0, '\\', 0, 'F', 0, 0, 0}}},
      {"bytes", platform::RegistryValue{platform::registry_type::Binary, {1, 2, 3}}},
      {"absent", std::nullopt},
      {"no key", std::nullopt, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    RefusingUnderKeyStore store(kUserShellFolders);
    platform::ScopedRegistryStore scoped(store);
    platform::TRegistry registry;
    registry.SetRootKey(RegistryRoot::Users);
    if (test.shellFoldersKey) registry.OpenKeyForWriting(kShellFolders);
    if (test.first) registry.WriteValue("Personal", *test.first);
    registry.OpenKeyForWriting(kUserShellFolders);
    registry.WriteString("Personal", "%USERPROFILE%\\Docs");
    registry.CloseKey();

    ui::TForm* form = NewForm(320, 351);
    auto* frame = new frames::TEditPathsFrame(form);
    frame->SetParent(form);
    frame->SetAlign(ui::alClient);
    if (!test.first || test.first->type == platform::registry_type::String) {
      form->Show();
    } else {
      // Showing a value that is no text is told.
      User().AnswerNextMessageBox(ui::idOk);
      form->Show();
    }
    User().Wait(100);
    ASSERT_EQ(frame->lstFolders->ItemIndex(), 0);
    store.RefuseWrites();
    const std::string shown = frame->edFolder->Text();

    User().AnswerNextMessageBox(ui::idOk);
    User().Type(*frame->edFolder, "X");

    EXPECT_EQ(Stored(kShellFolders, "Personal"), test.first);
    EXPECT_EQ(registry.OpenKeyReadOnly(kShellFolders), test.shellFoldersKey);
    const auto second = Stored(kUserShellFolders, "Personal");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->type, platform::registry_type::String);
    EXPECT_EQ(frame->edFolder->Text(), shown);
    const auto seen = User().MessageBoxesSeen();
    ASSERT_FALSE(seen.empty());
    EXPECT_NE(seen.back().text.find("User Shell Folders"), std::string::npos) << seen.back().text;
    form->Free();
  }
}

}  // namespace
}  // namespace uitest
