// The journal names a built-in frame's change after the setting its frame
// says the control writes, not after the control's hint: fields that share a
// hint, a hint that is advice, and a field that has none.
#include <memory>
#include <set>
#include <string>

#include "MachineKeys.h"
#include "ProgramTest.h"
#include "SavedFile.h"
#include "SavedKeyTree.h"
#include "frames/BuiltInFrame.h"
#include "frames/CacheSizeFrame.h"
#include "frames/FrameCatalogue.h"
#include "frames/InternetFrame.h"
#include "platform/Registry.h"

namespace uitest {
namespace {

const std::string kNetTrans = "System\\CurrentControlSet\\Services\\Class\\NetTrans";
const std::string kMstcp = "System\\CurrentControlSet\\Services\\VxD\\MSTCP";
const std::string kNwLink = "System\\CurrentControlSet\\Services\\VxD\\NWLink";

// A folder's path field without a hint, as the paths frame has one.
class TFolderProbeFrame : public frames::TBuiltInFrame {
 public:
  static inline std::string key;
  static constexpr frames::FrameSetting kSettings[] = {
      {"edFolder",
       "Папка «Мои документы»",
       "",
       {frames::SettingPlace::Kind::Registry, platform::RegistryRoot::CurrentUser, "<scratch key>",
        "Personal"}},
  };
  explicit TFolderProbeFrame(ui::TComponent* owner) : TBuiltInFrame(owner, kSettings) {
    Build(LoadTime::AtOnce);
  }
  ui::TEdit* edFolder = nullptr;

 protected:
  void BuildControls() override {
    edFolder = new ui::TEdit(this);
    ApplySetting(*edFolder, "edFolder");
    edFolder->SetParent(this);
    edFolder->SetBounds(8, 8, 240, ui::metrics::kEditHeight);
    edFolder->OnChange = [this](ui::TObject*) {
      if (Filling()) return;
      WriteChange([this] {
        platform::TRegistry registry;
        registry.OpenKeyForWriting(key);
        registry.WriteString("Personal", edFolder->Text());
      });
    };
  }
  void Load() override {}
};

ui::TFrame* CreateFolderProbeFrame(ui::TComponent* owner) { return new TFolderProbeFrame(owner); }

class FrameSettingsJournal : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
#ifndef _WIN32
    const std::string folder = windowsFolder_.Path();
    windows_ =
        std::make_unique<platform::ScopedWindowsDirectory>(folder.substr(0, folder.size() - 1));
#endif
    systemIni_ = std::make_unique<testsupport::SavedFile>(platform::WindowsDirectory() +
                                                          platform::kPathDelimiter + "system.ini");
    TFolderProbeFrame::key = scratch_;
    RemoveKey(kNetTrans);
    StoreString(kNetTrans + "\\0000", "DriverDesc", "TCP/IP");
    WriteMainDatabase(testsupport::CurrentMainHeader() +
                      "Frames=3\r\nFrame0=A\r\nFrame1=B\r\nFrame2=C\r\n\r\n"
                      "[A]\r\nTitle=TCP/IP\r\nType=Internal\r\nNameFrame=InternetFrame\r\n\r\n"
                      "[B]\r\nTitle=Кеш\r\nType=Internal\r\nNameFrame=CacheSizeFrame\r\n\r\n"
                      "[C]\r\nTitle=Папки\r\nType=Internal\r\nNameFrame=FolderProbeFrame\r\n\r\n");
    form_ = new app::TMainForm(ui::Application);
    form_->Show();
    User().Pump();
  }
  void TearDown() override {
    ProgramTest::TearDown();
    systemIni_.reset();
    windows_.reset();
  }
  template <class Frame>
  Frame& Show(int index) {
    ui::TTreeNode* node = form_->tvList->Items().GetFirstNode();
    for (int i = 0; i < index; ++i) node = node->GetNextSibling();
    User().ClickNode(*form_->tvList, *node);
    User().Wait(300);
    auto* frame = dynamic_cast<Frame*>(form_->CurrentFrame());
    EXPECT_NE(frame, nullptr);
    return *frame;
  }
  // The frame and setting of each record made by `change`, once each.
  std::set<std::string> NamesOf(const std::function<void()>& change) {
    const size_t before = form_->Journal()->Records().size();
    change();
    std::set<std::string> names;
    const auto& records = form_->Journal()->Records();
    for (size_t i = before; i < records.size(); ++i) {
      names.insert(records[i].context.frame + " | " + records[i].context.setting);
    }
    return names;
  }

  testsupport::SavedKeyTree netTrans_{platform::RegistryRoot::LocalMachine, kNetTrans};
  testsupport::SavedKeyTree mstcp_{platform::RegistryRoot::LocalMachine, kMstcp};
  testsupport::SavedKeyTree nwLink_{platform::RegistryRoot::LocalMachine, kNwLink};
  testsupport::TempFolder windowsFolder_;
  std::unique_ptr<platform::ScopedWindowsDirectory> windows_;
  std::unique_ptr<testsupport::SavedFile> systemIni_;
  const frames::ScopedBuiltInFrame folderFrame_{
      {"FolderProbeFrame", "Проба папок", &CreateFolderProbeFrame, TFolderProbeFrame::kSettings}};
};

TEST_F(FrameSettingsJournal, EachFieldsChangeIsRecordedUnderItsOwnSetting) {
  auto& internet = Show<frames::TInternetFrame>(0);
  internet.cmbMTU->SetFocus();
  EXPECT_EQ(NamesOf([&] { User().Replace(*internet.cmbMTU, "576"); }),
            std::set<std::string>{"TCP/IP | MTU (Maximum Transmission Unit)"});
  internet.cmbTTL->SetFocus();
  EXPECT_EQ(NamesOf([&] { User().Replace(*internet.cmbTTL, "64"); }),
            std::set<std::string>{"TCP/IP | TTL (Time To Live)"});

  // The three cache fields share one hint.
  auto& cache = Show<frames::TCacheSizeFrame>(1);
  cache.edMax->SetFocus();
  EXPECT_EQ(NamesOf([&] { User().Replace(*cache.edMax, "16"); }),
            std::set<std::string>{"Кеш | Максимум, Мб"});
  cache.edChunk->SetFocus();
  EXPECT_EQ(NamesOf([&] { User().Replace(*cache.edChunk, "512"); }),
            std::set<std::string>{"Кеш | ChunkSize"});

  auto& folders = Show<TFolderProbeFrame>(2);
  folders.edFolder->SetFocus();
  EXPECT_EQ(NamesOf([&] { User().Replace(*folders.edFolder, "C:\\Документы"); }),
            std::set<std::string>{"Папки | Папка «Мои документы»"});
}

}  // namespace
}  // namespace uitest
