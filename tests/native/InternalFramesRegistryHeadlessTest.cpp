// The hidden drives and program removal frames over registries of their own:
// a write the registry refuses after a deletion would have been allowed, an
// Uninstall key that is missing or made anew, the two views of 64-bit
// Windows, and the poll's timing on the virtual clock.
#include <memory>
#include <string>
#include <vector>

#include "UiDriver.h"
#include "frames/DeleteProgramFrame.h"
#include "frames/HideDiskFrame.h"
#include "platform/MemoryRegistry.h"
#include "platform/Registry.h"
#include "platform/SystemPlaces.h"

namespace uitest {
namespace {

using platform::RegistryRoot;
using platform::RegistryView;

constexpr char kPolicies[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer";

// Keys of a memory registry that delete values but refuse to write them, as
// a registry out of room or a value locked by a policy agent would.
class WritesRefusedStore : public platform::RegistryStore {
 public:
  std::unique_ptr<platform::RegistryKey> OpenKey(RegistryRoot root, std::string_view path,
                                                 bool create, bool readOnly) override {
    auto key = store_.OpenKey(root, path, create, readOnly);
    if (!key) return nullptr;
    return std::make_unique<RefusingKey>(std::move(key), refusing_);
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
  class RefusingKey : public platform::RegistryKey {
   public:
    RefusingKey(std::unique_ptr<platform::RegistryKey> key, const bool& refusing)
        : key_(std::move(key)), refusing_(refusing) {}
    std::optional<platform::RegistryValue> QueryValue(std::string_view name) override {
      return key_->QueryValue(name);
    }
    bool SetValue(std::string_view name, std::uint32_t type,
                  std::span<const std::uint8_t> data) override {
      return !refusing_ && key_->SetValue(name, type, data);
    }
    bool DeleteValue(std::string_view name) override { return key_->DeleteValue(name); }
    std::vector<std::string> SubKeyNames() override { return key_->SubKeyNames(); }
    std::vector<std::string> ValueNames() override { return key_->ValueNames(); }

   private:
    std::unique_ptr<platform::RegistryKey> key_;
    const bool& refusing_;
  };

  platform::MemoryRegistryStore store_;
  bool refusing_ = false;
};

class HideDiskRefusedWrite : public UiTest {};

TEST_F(HideDiskRefusedWrite, KeepsTheStoredDrivesHiddenAndTheBoxesShowingThem) {
  WritesRefusedStore store;
  platform::ScopedRegistryStore scoped(store);
  {
    platform::TRegistry registry;
    registry.OpenKeyForWriting(kPolicies);
    registry.WriteBinaryData("NoDrives", std::vector<std::uint8_t>{4, 0, 0, 0});
  }
  store.RefuseWrites();
  ui::TForm* form = NewForm(200, 220);
  auto* frame = new frames::THideDiskFrame(form);
  frame->SetParent(form);
  form->Show();

  User().AnswerNextMessageBox(ui::idOk);
  User().Click(*frame->CheckBoxes[0]);

  const auto seen = User().MessageBoxesSeen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text,
            "Не удалось записать в реестр: HKEY_CURRENT_USER\\" + std::string(kPolicies));
  platform::TRegistry registry;
  ASSERT_TRUE(registry.OpenKeyReadOnly(kPolicies));
  std::uint8_t stored[4] = {};
  EXPECT_EQ(registry.ReadBinaryData("NoDrives", stored), 4) << "C stays hidden";
  EXPECT_EQ(stored[0], 4);
  EXPECT_FALSE(frame->CheckBoxes[0]->Checked());
  EXPECT_TRUE(frame->CheckBoxes[2]->Checked());
}

using Rows = std::vector<std::string>;

class DeleteProgramRegistries : public UiTest {
 protected:
  void TearDown() override {
    if (form_) form_->Free();
    UiTest::TearDown();
  }
  static void AddProgram(platform::RegistryStore& store, const std::string& name,
                         const std::string& displayName) {
    platform::TRegistry registry(store);
    registry.SetRootKey(RegistryRoot::LocalMachine);
    registry.OpenKeyForWriting(std::string(platform::kUninstallKey) + "\\" + name);
    registry.WriteString("DisplayName", displayName);
    registry.WriteString("UninstallString", name + ".exe /uninstall");
  }
  // Built, not yet ticked.
  void Create() {
    form_ = NewForm(320, 240);
    frame_ = new frames::TDeleteProgramFrame(form_);
    frame_->SetParent(form_);
    frame_->SetAlign(ui::alClient);
    form_->Show();
    User().Pump();
  }
  std::vector<std::string> Shown() const { return frame_->lstMain->Items().Vector(); }

  platform::MemoryRegistryStore native_;
  platform::ScopedRegistryStore scoped_{native_};
  ui::TForm* form_ = nullptr;
  frames::TDeleteProgramFrame* frame_ = nullptr;
};

TEST_F(DeleteProgramRegistries, TheFirstTickComesAfterTenMillisecondsAndThenOneEverySecond) {
  AddProgram(native_, "First", "первая");
  Create();
  User().Wait(9);
  EXPECT_TRUE(Shown().empty()) << "painted first, read afterwards";
  User().Wait(1);
  EXPECT_EQ(Shown(), Rows{"первая"});

  AddProgram(native_, "Second", "вторая");
  User().Wait(999);
  EXPECT_EQ(Shown(), Rows{"первая"});
  User().Wait(1);
  EXPECT_EQ(Shown(), (Rows{"первая", "вторая"}));
}

TEST_F(DeleteProgramRegistries, AMissingUninstallKeyIsReadEveryTickUntilItIsMadeAgain) {
  Create();
  User().Wait(10);
  EXPECT_TRUE(Shown().empty());
  EXPECT_FALSE(frame_->bbDelete->Enabled());

  AddProgram(native_, "Made", "сделана");
  User().Wait(1000);
  EXPECT_EQ(Shown(), Rows{"сделана"});
  frame_->lstMain->NativeSelect(0);
  EXPECT_TRUE(frame_->bbDeleteList->Enabled());

  ASSERT_TRUE(native_.DeleteKey(RegistryRoot::LocalMachine, platform::kUninstallKey));
  User().Wait(1000);
  EXPECT_TRUE(Shown().empty());
  EXPECT_FALSE(frame_->bbDelete->Enabled());
  EXPECT_FALSE(frame_->bbDeleteList->Enabled());

  // A key made anew is a new key to watch: its later changes show too.
  AddProgram(native_, "Again", "снова");
  User().Wait(1000);
  EXPECT_EQ(Shown(), Rows{"снова"});
  AddProgram(native_, "Later", "позже");
  User().Wait(1000);
  EXPECT_EQ(Shown(), (Rows{"снова", "позже"}));
}

TEST_F(DeleteProgramRegistries, BothViewsAreListedAndAnEntryIsRemovedFromItsOwnView) {
  platform::MemoryRegistryStore redirected;
  platform::ScopedRedirected32Store scopedRedirected(redirected);
  AddProgram(native_, "Shared", "64-битная");
  AddProgram(redirected, "Shared", "32-битная");
  AddProgram(redirected, "Older", "старая 32-битная");
  Create();
  User().Wait(10);
  EXPECT_EQ(Shown(), (Rows{"64-битная", "старая 32-битная", "32-битная"}))
      << "the native view first, each in its registry's order";
  EXPECT_EQ(frame_->Programs()[2].View, RegistryView::Redirected32);

  AddProgram(redirected, "Newer", "новая 32-битная");
  User().Wait(1000);
  EXPECT_EQ(Shown(), (Rows{"64-битная", "новая 32-битная", "старая 32-битная", "32-битная"}));

  frame_->lstMain->NativeSelect(3);
  frame_->bbDeleteList->NativeClick();
  EXPECT_EQ(Shown(), (Rows{"64-битная", "новая 32-битная", "старая 32-битная"}));
  platform::TRegistry registry(native_);
  registry.SetRootKey(RegistryRoot::LocalMachine);
  EXPECT_TRUE(registry.OpenKeyReadOnly(std::string(platform::kUninstallKey) + "\\Shared"))
      << "the native entry of the same name stays";
}

}  // namespace
}  // namespace uitest
