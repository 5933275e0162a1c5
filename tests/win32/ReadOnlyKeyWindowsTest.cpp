// An external frame over a key that the user may only read, through the real
// windows and the real registry: the key's security descriptor grants reading
// alone, as HKEY_LOCAL_MACHINE does to a program started without elevation.
#include <windows.h>

#include <memory>

#include "ProgramTest.h"
#include "ProgramTitle.h"
#include "ReadOnlyKey.h"
#include "UiDriver.h"
#include "app/MainForm.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/Text.h"
#include "ui/StdCtrls.h"
#include "ui/win32/Win32Backend.h"

namespace uitest {
namespace {

class ReadOnlyKeyWindows : public ProgramTest {
 protected:
  void TearDown() override {
    // The key's own permissions come back before the scratch key is removed.
    readOnly_.reset();
    ProgramTest::TearDown();
  }

  // Flag = 1 in `guarded_`, which the user may then only read.
  void Guard() {
    {
      platform::TRegistry registry;
      ASSERT_TRUE(registry.OpenKey(guarded_, true));
      registry.WriteInteger("Flag", 1);
    }
    readOnly_ =
        std::make_unique<testsupport::ReadOnlyKey>(HKEY_CURRENT_USER, text::Widen(guarded_));
    ASSERT_TRUE(readOnly_->Applied());
  }
  // The main window showing a frame of a check box and a number field, both
  // bound to Flag in `guarded_`.
  void Start() {
    const std::string key = "KeyName=HKEY_CURRENT_USER\\" + guarded_ + "\r\nKeyValue=Flag\r\n";
    const std::string text =
        testsupport::CurrentMainHeader() +
        "Frames=1\r\nFrame0=F\r\n\r\n"
        "[F]\r\nTitle=Рамка\r\nType=External\r\nItems=2\r\nItem0=I0\r\nItem1=I1\r\n\r\n"
        "[I0]\r\nType=CheckBox\r\nTitle=Защищённый\r\n" +
        key +
        "ValueType=DWORD\r\nValueOn=1\r\nValueOff=0\r\n"
        "IfNoValue=0\r\nDefineStatus=1\r\nDeleteValue=0\r\n\r\n"
        "[I1]\r\nType=EditText\r\n" +
        key + "DWORD=1\r\n";
    WriteMainDatabase(text);
    form_ = new app::TMainForm(ui::Application);
    form_->Show();
    User().Pump();
    form_->tvList->SetSelected(form_->tvList->Items().GetFirstNode());
    User().Pump();
  }
  template <class T>
  T& Item(int index) {
    auto* control = dynamic_cast<T*>(form_->CurrentFrame()->Controls(index));
    EXPECT_NE(control, nullptr) << index;
    return *control;
  }
  std::string Refusal() const {
    return "Не удалось записать в реестр: HKEY_CURRENT_USER\\" + guarded_ +
           "\nДля этого изменения нужны права администратора.";
  }
  int StoredFlag() const {
    platform::TRegistry registry;
    EXPECT_TRUE(registry.OpenKeyReadOnly(guarded_));
    return registry.ReadInteger("Flag");
  }

  const std::string guarded_ = scratch_ + "\\Guarded";
  std::unique_ptr<testsupport::ReadOnlyKey> readOnly_;
};

TEST_F(ReadOnlyKeyWindows, ABoxShowsTheValueAndAClickIsRefusedWithTheKeyNamed) {
  Guard();
  Start();
  auto& box = Item<ui::TCheckBox>(0);
  EXPECT_TRUE(box.Checked()) << "the box shows the stored value, not the absent one";

  User().AnswerNextMessageBox(ui::idOk);
  User().Click(box);
  const auto seen = User().MessageBoxesSeen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text, Refusal());
  EXPECT_TRUE(box.Checked());
  EXPECT_EQ(SendMessageW(ui::win32::Handle(box), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(StoredFlag(), 1);
}

TEST_F(ReadOnlyKeyWindows, AFieldShowsTheValueAndAKeystrokeIsRefusedAndUndone) {
  Guard();
  Start();
  auto& edit = Item<ui::TEdit>(1);
  EXPECT_EQ(edit.Text(), "1");

  User().AnswerNextMessageBox(ui::idOk);
  User().Type(edit, "7");
  const auto seen = User().MessageBoxesSeen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text, Refusal());
  EXPECT_EQ(edit.Text(), "1");
  EXPECT_EQ(StoredFlag(), 1);
}

}  // namespace
}  // namespace uitest
