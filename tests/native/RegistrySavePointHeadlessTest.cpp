// A save of several registry writes that fails half-way: the save point puts
// back what it kept, and the "New" entry editor over a registry that refuses
// a write its open allowed (out of room, a value locked by a policy agent)
// leaves every key as it was.
#include <memory>
#include <string>
#include <vector>

#include "OneKeyRefusesStore.h"
#include "SavedKeyTree.h"
#include "UiDriver.h"
#include "frames/EditCreateForm.h"
#include "frames/RegistrySavePoint.h"
#include "platform/MemoryRegistry.h"
#include "platform/Registry.h"

namespace uitest {
namespace {

using platform::RegistryRoot;
constexpr RegistryRoot kRoot = RegistryRoot::ClassesRoot;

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
    platform::MemoryRegistryStore memory;
    testsupport::OneKeyRefusesStore store(memory, row.typeKey);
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
