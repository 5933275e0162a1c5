// A save of several registry writes that fails half-way: the save point puts
// back what it kept, and the "New" entry editor over a registry that refuses
// a write its open allowed (out of room, a value locked by a policy agent)
// leaves every key as it was.
#include <memory>
#include <string>
#include <vector>

#include "SavedKeyTree.h"
#include "UiDriver.h"
#include "frames/EditCreateForm.h"
#include "frames/RegistrySavePoint.h"
#include "platform/MemoryRegistry.h"
#include "platform/Registry.h"
#include "platform/Text.h"

namespace uitest {
namespace {

using platform::RegistryRoot;
constexpr RegistryRoot kRoot = RegistryRoot::ClassesRoot;

// A memory registry whose one key, once refusing, opens for writing but
// refuses every value written to it.
class OneKeyRefusesStore : public platform::RegistryStore {
 public:
  explicit OneKeyRefusesStore(std::string refused) : refused_(std::move(refused)) {}
  std::unique_ptr<platform::RegistryKey> OpenKey(RegistryRoot root, std::string_view path,
                                                 bool create, bool readOnly) override {
    auto key = store_.OpenKey(root, path, create, readOnly);
    if (!key || !refusing_ || !text::SameTextAscii(path, refused_)) return key;
    return std::make_unique<RefusingKey>(std::move(key));
  }
  bool DeleteKey(RegistryRoot root, std::string_view path) override {
    return store_.DeleteKey(root, path);
  }
  std::unique_ptr<platform::RegistryKeyWatch> WatchKey(RegistryRoot root,
                                                       std::string_view path) override {
    return store_.WatchKey(root, path);
  }
  void Refuse() { refusing_ = true; }

 private:
  class RefusingKey : public platform::RegistryKey {
   public:
    explicit RefusingKey(std::unique_ptr<platform::RegistryKey> key) : key_(std::move(key)) {}
    std::optional<platform::RegistryValue> QueryValue(std::string_view name) override {
      return key_->QueryValue(name);
    }
    bool SetValue(std::string_view, std::uint32_t, std::span<const std::uint8_t>) override {
      return false;
    }
    bool DeleteValue(std::string_view name) override { return key_->DeleteValue(name); }
    std::vector<std::string> SubKeyNames() override { return key_->SubKeyNames(); }
    std::vector<std::string> ValueNames() override { return key_->ValueNames(); }

   private:
    std::unique_ptr<platform::RegistryKey> key_;
  };

  platform::MemoryRegistryStore store_;
  std::string refused_;
  bool refusing_ = false;
};

std::string Listing(const std::string& path) { return testsupport::KeyTreeListing(kRoot, path); }

void Write(const std::string& path, const std::string& name, const std::string& value) {
  platform::TRegistry registry;
  registry.SetRootKey(kRoot);
  registry.OpenKeyForWriting(path);
  registry.WriteString(name, value);
}

TEST(RegistrySavePoint, PutsBackValuesInTheirOrderAndRemovesTheKeysTheChangeMade) {
  platform::MemoryRegistryStore store;
  platform::ScopedRegistryStore scoped(store);
  Write(".kept\\ShellNew", "FileName", "C:\\t.txt");
  Write(".kept\\ShellNew", "Command", "x.exe");
  Write(".kept\\ShellNew", "Data", "abc");
  const std::string before = Listing(".kept");

  frames::RegistrySavePoint savePoint(kRoot);
  savePoint.Keep(".kept\\ShellNew");
  savePoint.Keep(".made\\ShellNew");
  savePoint.Keep(".made\\ShellNew\\deeper");  // below a key the change makes: kept once
  platform::TRegistry registry;
  registry.SetRootKey(kRoot);
  registry.OpenKeyForWriting(".kept\\ShellNew");
  registry.WriteString("NullFile", "");
  EXPECT_TRUE(registry.DeleteValue("FileName"));
  registry.WriteString("Data", "changed");
  registry.OpenKeyForWriting(".made\\ShellNew\\deeper");
  registry.WriteString("NullFile", "");
  savePoint.Keep(".kept\\shellnew");  // already kept: the state before the change counts

  EXPECT_TRUE(savePoint.PutBack());
  EXPECT_EQ(Listing(".kept"), before);
  EXPECT_EQ(Listing(".made"), "(missing)");
}

class EditCreateFormRefusedWrite : public UiTest {
 protected:
  // The dialog shown on entry `index` of `entries`, or on a new one.
  frames::TEditCreateForm& Open(const frames::ShellNewEntries& entries, int index) {
    dialog_ = new frames::TEditCreateForm(ui::Application);
    if (index >= 0) {
      dialog_->Prepare(entries, index);
    } else {
      dialog_->Prepare(entries);
    }
    dialog_->Show();
    User().Pump();
    return *dialog_;
  }
  frames::TEditCreateForm* dialog_ = nullptr;
};

TEST_F(EditCreateFormRefusedWrite, TheKeysWrittenBeforeAreAsTheyWere) {
  struct Case {
    const char* name;
    const char* type;
    const char* typeKey;
    bool listed;
  };
  const Case cases[] = {
      {"a new type", "fresh", "fresh.file.type", false},
      {"a new type whose extension names its type key", "named", "namedfile", false},
      {"a listed type", "listed", "listedfile", true},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    OneKeyRefusesStore store(row.typeKey);
    platform::ScopedRegistryStore scoped(store);
    const std::string extension = std::string(".") + row.type;
    Write(row.typeKey, "", "Старое описание");
    Write(std::string(row.typeKey) + "\\shell\\open\\command", "", "notepad.exe %1");
    frames::ShellNewEntries entries;
    if (row.listed) {
      Write(extension, "", row.typeKey);
      Write(extension + "\\ShellNew", "FileName", "C:\\t.txt");
      Write(extension + "\\ShellNew", "Command", "x.exe");
      entries.Extensions.push_back(extension);
      entries.Descriptions.push_back("Старое описание");
      entries.ShellNewParents.push_back(extension);
    } else if (std::string(row.typeKey) == std::string(row.type) + "file") {
      Write(extension, "", row.typeKey);
      Write(extension, "Content Type", "text/plain");
    }
    const std::string extensionBefore = Listing(extension);
    const std::string typeBefore = Listing(row.typeKey);
    store.Refuse();

    frames::TEditCreateForm& dialog = Open(entries, row.listed ? 0 : -1);
    if (!row.listed) User().Type(*dialog.cbTypes, row.type);
    User().Click(*dialog.rbUseMemo);
    User().Replace(*dialog.edFile, "текст");
    User().Replace(*dialog.edDescr, "Новое описание");
    User().AnswerNextMessageBox(ui::idOk);
    User().Click(*dialog.bbApply);

    const std::vector<MessageBoxSeen> seen = User().MessageBoxesSeen();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().text, "Не удалось записать в реестр: HKEY_CLASSES_ROOT\\" +
                                    std::string(row.typeKey) + "\nНичего не сохранено.");
    EXPECT_EQ(Listing(extension), extensionBefore);
    EXPECT_EQ(Listing(row.typeKey), typeBefore);
    EXPECT_TRUE(dialog.bbApply->Enabled()) << "what was typed is still to be saved";
    dialog_->Free();
    dialog_ = nullptr;
  }
}

}  // namespace
}  // namespace uitest
