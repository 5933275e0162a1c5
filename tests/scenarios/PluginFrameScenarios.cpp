// The plug-in frame on its own, without a main window: the items its
// library describes, the changes it sends the library, and the library's
// release with the frame. The main window's use of it: PluginFrameWindowsTest.
#include "FrameAloneTest.h"
#include "external/PluginFrame.h"
#include "ui/StdCtrls.h"

namespace uitest {
namespace {

class PluginFrameAloneTest : public FrameAloneTest {
 protected:
  external::TPluginFrame* BuildPlugin(const std::string& dll) {
    auto* frame = dynamic_cast<external::TPluginFrame*>(
        Build({"[F]", "Title=Модуль", "Type=DLL", "DLL=" + dll}, dll));
    EXPECT_NE(frame, nullptr);
    return frame;
  }
};

TEST_F(PluginFrameAloneTest, TheItemsOfItsLibraryStackInThePanelAndTellItEveryChange) {
  Configure("LumbrelItemPlugin.dll", {"1|Флажок|Подсказка|0", "3|||", "2|Поле||"});
  external::TPluginFrame* frame = BuildPlugin("LumbrelItemPlugin.dll");
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->Parent(), panel_);
  EXPECT_EQ(frame->ItemCount(), 3u);
  ASSERT_EQ(frame->ControlCount(), 3);
  auto* box = Control<ui::TCheckBox>(0);
  auto* title = Control<ui::TLabel>(1);
  auto* edit = Control<ui::TEdit>(2);
  ASSERT_TRUE(box && title && edit);
  EXPECT_EQ(box->Hint(), "Подсказка");
  EXPECT_FALSE(box->Checked());
  EXPECT_EQ(title->Caption(), "Поле");
  const int tops[] = {4, 4 + 17 + 4 + 8, 4 + 17 + 4 + 8 + 13 + 2};
  const int tags[] = {0, 2, 2};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(frame->Controls(i)->Top(), tops[i]) << i;
    EXPECT_EQ(frame->Controls(i)->Tag(), tags[i]) << i;
    EXPECT_EQ(frame->Controls(i)->Width(), panel_->Width() - 8) << i;
  }
  const size_t built = Calls("LumbrelItemPlugin.dll").size();
  User().Click(*box);
  User().Type(*edit, "я");
  Lines calls = Calls("LumbrelItemPlugin.dll");
  calls.erase(calls.begin(), calls.begin() + static_cast<long>(built));
  EXPECT_EQ(calls, (Lines{"GetItemInfo 0", "SetItemInfo 0 kind=1 checked=1", "GetItemInfo 2",
                          "SetItemInfo 2 kind=2 text=я"}));
}

TEST_F(PluginFrameAloneTest, TheLibraryIsFreedWithTheFrameAndLoadsAfreshForTheNext) {
  // "count": the library says how many items it handed out since its load.
  Configure("LumbrelItemPlugin.dll", {"count 3", "1|Флажок||0"});
  ASSERT_NE(BuildPlugin("LumbrelItemPlugin.dll"), nullptr);
  EXPECT_TRUE(Calls("LumbrelItemPlugin.dll").empty());
  FreeFrame();
  EXPECT_EQ(Calls("LumbrelItemPlugin.dll"), (Lines{"handed out 3", "FreeResourceFunc"}));
  // A load kept anywhere would count on from 3.
  ASSERT_NE(BuildPlugin("LumbrelItemPlugin.dll"), nullptr);
  FreeFrame();
  EXPECT_EQ(Calls("LumbrelItemPlugin.dll"),
            (Lines{"handed out 3", "FreeResourceFunc", "handed out 3", "FreeResourceFunc"}));
}

TEST_F(PluginFrameAloneTest, AFreedLibraryHearsNoMoreOfTheFrameThatStays) {
  Configure("LumbrelItemPlugin.dll", {"1|Флажок||0"});
  external::TPluginFrame* frame = BuildPlugin("LumbrelItemPlugin.dll");
  ASSERT_NE(frame, nullptr);
  frame->FreeLibrary();
  EXPECT_FALSE(frame->Library());
  EXPECT_EQ(Calls("LumbrelItemPlugin.dll").back(), "FreeResourceFunc");
  const size_t freed = Calls("LumbrelItemPlugin.dll").size();
  User().Click(*Control<ui::TCheckBox>(0));
  FreeFrame();
  EXPECT_EQ(Calls("LumbrelItemPlugin.dll").size(), freed) << "told again";
}

}  // namespace
}  // namespace uitest
