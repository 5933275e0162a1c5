// Looking is not changing: a user who only walks the tree of the factory
// database, frame after frame, changes nothing on the machine, so the
// journal, which sees every write and every key created, holds nothing of
// the walk.
#include <string>
#include <vector>

#include "MachineKeys.h"
#include "ProgramTest.h"
#include "SavedKeyTree.h"
#include "app/MainForm.h"
#include "core/JournalTexts.h"

namespace uitest {
namespace {

// The places that frames of the factory database read and once created
// when missing; gone before the walk, so that nothing is there to find.
const std::string kNetTrans = "System\\CurrentControlSet\\Services\\Class\\NetTrans";
const std::string kNwLink = "System\\CurrentControlSet\\Services\\VxD\\NWLink";
const std::string kModems = "System\\CurrentControlSet\\Services\\Class\\Modem";

class FrameWalk : public ProgramTest {
 protected:
  testsupport::SavedKeyTree netTrans_{platform::RegistryRoot::LocalMachine, kNetTrans};
  testsupport::SavedKeyTree nwLink_{platform::RegistryRoot::LocalMachine, kNwLink};
  testsupport::SavedKeyTree modems_{platform::RegistryRoot::LocalMachine, kModems};
};

TEST_F(FrameWalk, ShowingEveryFactoryFrameRecordsNothing) {
  RemoveKey(kNetTrans);
  RemoveKey(kNwLink);
  RemoveKey(kModems);
  form_ = new app::TMainForm(ui::Application);
  form_->Show();
  User().Pump();

  std::vector<std::string> titles;
  for (ui::TTreeNode* node = form_->tvList->Items().GetFirstNode(); node; node = node->GetNext()) {
    titles.push_back(node->Text());
  }
  ASSERT_GE(titles.size(), 20u) << "the factory tree";
  for (const std::string& title : titles) {
    for (ui::TTreeNode* node = form_->tvList->Items().GetFirstNode(); node;
         node = node->GetNext()) {
      if (node->Text() != title) continue;
      // Without an adapter the TCP/IP frame says that it cannot tune the MTU.
      if (title == "Интернет") User().AnswerNextMessageBox(ui::idOk);
      User().ClickNode(*form_->tvList, *node);
      // Past every frame's first loading tick.
      User().Wait(300);
      break;
    }
  }

  ASSERT_NE(form_->Journal(), nullptr);
  std::vector<std::string> recorded;
  for (const core::JournalRecord& record : form_->Journal()->Records()) {
    if (record.session != form_->Journal()->Session()) continue;
    recorded.push_back(record.context.frame + ": " + core::ShownPlace(record.change));
  }
  EXPECT_EQ(recorded, std::vector<std::string>{});
  EXPECT_FALSE(KeyExists(kNetTrans));
  EXPECT_FALSE(KeyExists(kNwLink));
  EXPECT_FALSE(KeyExists(kModems));
}

}  // namespace
}  // namespace uitest
