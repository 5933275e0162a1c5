// The TCP/IP, logon and modem frames as the main window shows them for the
// nodes of the factory database.
#include <string>

#include "MachineKeys.h"
#include "ProgramTest.h"
#include "ProgramTitle.h"
#include "SavedKeyTree.h"
#include "frames/InternetFrame.h"
#include "frames/LogOnMessageFrame.h"
#include "frames/ModemsFrame.h"

namespace uitest {
namespace {

const std::string kNetTrans = "System\\CurrentControlSet\\Services\\Class\\NetTrans";
const std::string kMstcp = "System\\CurrentControlSet\\Services\\VxD\\MSTCP";
const std::string kNwLink = "System\\CurrentControlSet\\Services\\VxD\\NWLink";
const std::string kModems = "System\\CurrentControlSet\\Services\\Class\\Modem";
const std::string kNotice = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Winlogon";

class TuningFramesInProgram : public ProgramTest {
 protected:
  void Select(const std::string& title) {
    for (ui::TTreeNode* node = form_->tvList->Items().GetFirstNode(); node;
         node = node->GetNext()) {
      if (node->Text() == title) {
        User().ClickNode(*form_->tvList, *node);
        User().Wait(300);
        return;
      }
    }
    ADD_FAILURE() << "no node " << title;
  }
  // Frames on the main window's panel: the one on show and nothing left behind.
  int FramesOnPanel() const {
    int frames = 0;
    for (int i = 0; i < form_->MainPanel->ControlCount(); ++i) {
      if (dynamic_cast<ui::TFrame*>(form_->MainPanel->Controls(i))) ++frames;
    }
    return frames;
  }

  testsupport::SavedKeyTree netTrans_{platform::RegistryRoot::LocalMachine, kNetTrans};
  testsupport::SavedKeyTree mstcp_{platform::RegistryRoot::LocalMachine, kMstcp};
  testsupport::SavedKeyTree nwLink_{platform::RegistryRoot::LocalMachine, kNwLink};
  testsupport::SavedKeyTree modems_{platform::RegistryRoot::LocalMachine, kModems};
  testsupport::SavedKeyTree notice_{platform::RegistryRoot::LocalMachine, kNotice};
};

TEST_F(TuningFramesInProgram, EachNodeShowsItsFrameLoaded) {
  RemoveKey(kNetTrans);
  RemoveKey(kModems);
  StoreString(kNetTrans + "\\0000", "DriverDesc", "TCP/IP");
  StoreString(kModems + "\\0000", "Model", "Стандартный модем");
  StoreString(kNotice, "LegalNoticeCaption", "Внимание");
  StoreString(kNotice, "LegalNoticeText", "Текст");
  form_ = new app::TMainForm(ui::Application);
  form_->Show();
  User().Pump();

  Select("Интернет");
  auto* internet = dynamic_cast<frames::TInternetFrame*>(form_->CurrentFrame());
  ASSERT_NE(internet, nullptr);
  EXPECT_EQ(internet->cmbTTL->Items().Count(), 2) << "loaded by its timer";
  EXPECT_EQ(internet->AdapterKey(), kNetTrans + "\\0000");
  EXPECT_EQ(form_->Caption(), testsupport::Caption("Интернет"));

  Select("Модемы");
  auto* modems = dynamic_cast<frames::TModemsFrame*>(form_->CurrentFrame());
  ASSERT_NE(modems, nullptr);
  EXPECT_EQ(modems->lstModems->Items().Vector(), std::vector<std::string>{"Стандартный модем"});

  Select("Вход в систему");
  auto* logOn = dynamic_cast<frames::TLogOnMessageFrame*>(form_->CurrentFrame());
  ASSERT_NE(logOn, nullptr);
  EXPECT_EQ(logOn->edTitle->Text(), "Внимание");
  EXPECT_EQ(FramesOnPanel(), 1);

  // Fast changes between them leave one frame, the last one chosen.
  Select("Интернет");
  Select("Модемы");
  Select("Интернет");
  EXPECT_NE(dynamic_cast<frames::TInternetFrame*>(form_->CurrentFrame()), nullptr);
  EXPECT_EQ(FramesOnPanel(), 1);
}

TEST_F(TuningFramesInProgram, TheLogOnFrameShownOnAMachineWithoutTheNoticeKeyCreatesNothing) {
  RemoveKey(kNotice);
  form_ = new app::TMainForm(ui::Application);
  form_->Show();
  User().Pump();
  ASSERT_NE(form_->Journal(), nullptr);
  const size_t recordsBefore = form_->Journal()->Records().size();

  Select("Вход в систему");
  ASSERT_NE(dynamic_cast<frames::TLogOnMessageFrame*>(form_->CurrentFrame()), nullptr);
  EXPECT_FALSE(KeyExists(kNotice));
  EXPECT_EQ(form_->Journal()->Records().size(), recordsBefore);

  // Typing is a change of the user's: it makes the key and is journaled.
  auto* logOn = dynamic_cast<frames::TLogOnMessageFrame*>(form_->CurrentFrame());
  User().Type(*logOn->edTitle, "В");
  EXPECT_EQ(StoredString(kNotice, "LegalNoticeCaption"), "В");
  EXPECT_GT(form_->Journal()->Records().size(), recordsBefore);
}

}  // namespace
}  // namespace uitest
