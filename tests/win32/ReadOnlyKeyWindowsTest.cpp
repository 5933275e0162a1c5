// An external frame over a key that the user may only read, through the real
// windows and the real registry: the key's security descriptor grants reading
// alone, as HKEY_LOCAL_MACHINE does to a program started without elevation.
#include <windows.h>

#include <vector>

#include "ProgramTest.h"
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

// Gives the key below HKEY_CURRENT_USER `dacl` (null: everyone may do everything).
bool SetKeyDacl(const std::string& path, PACL dacl) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, text::Widen(path).c_str(), 0, WRITE_DAC | KEY_WOW64_64KEY,
                    &key) != ERROR_SUCCESS) {
    return false;
  }
  SECURITY_DESCRIPTOR descriptor;
  InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION);
  SetSecurityDescriptorDacl(&descriptor, TRUE, dacl, FALSE);
  const LONG result = RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, &descriptor);
  RegCloseKey(key);
  return result == ERROR_SUCCESS;
}

// Everyone may read the key, and change its permissions back so that it can
// be removed; nobody may set values in it. True when the registry then
// refuses to open it for writing.
bool GrantReadingOnly(const std::string& path) {
  SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
  PSID everyone = nullptr;
  if (!AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone)) {
    return false;
  }
  std::vector<BYTE> buffer(sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + GetLengthSid(everyone));
  const auto acl = reinterpret_cast<PACL>(buffer.data());
  const bool built =
      InitializeAcl(acl, static_cast<DWORD>(buffer.size()), ACL_REVISION) &&
      AddAccessAllowedAce(acl, ACL_REVISION, KEY_READ | WRITE_DAC | READ_CONTROL, everyone);
  FreeSid(everyone);
  if (!built || !SetKeyDacl(path, acl)) return false;
  HKEY key = nullptr;
  const LONG result = RegOpenKeyExW(HKEY_CURRENT_USER, text::Widen(path).c_str(), 0,
                                    KEY_SET_VALUE | KEY_WOW64_64KEY, &key);
  if (result == ERROR_SUCCESS) RegCloseKey(key);
  return result == ERROR_ACCESS_DENIED;
}

class ReadOnlyKeyWindows : public ProgramTest {
 protected:
  void TearDown() override {
    // The key comes back to everyone before the scratch key is removed.
    (void)SetKeyDacl(guarded_, nullptr);
    ProgramTest::TearDown();
  }

  // Flag = 1 in `guarded_`, which the user may then only read.
  void Guard() {
    {
      platform::TRegistry registry;
      ASSERT_TRUE(registry.OpenKey(guarded_, true));
      registry.WriteInteger("Flag", 1);
    }
    ASSERT_TRUE(GrantReadingOnly(guarded_));
  }
  // The main window showing a frame of a check box and a number field, both
  // bound to Flag in `guarded_`.
  void Start() {
    const std::string key = "KeyName=HKEY_CURRENT_USER\\" + guarded_ + "\r\nKeyValue=Flag\r\n";
    const std::string text =
        "[Main]\r\nVersion=Lumbrel 3.06\r\nFrames=1\r\nFrame0=F\r\n\r\n"
        "[F]\r\nTitle=Рамка\r\nType=External\r\nItems=2\r\nItem0=I0\r\nItem1=I1\r\n\r\n"
        "[I0]\r\nType=CheckBox\r\nTitle=Защищённый\r\n" +
        key +
        "ValueType=DWORD\r\nValueOn=1\r\nValueOff=0\r\n"
        "IfNoValue=0\r\nDefineStatus=1\r\nDeleteValue=0\r\n\r\n"
        "[I1]\r\nType=EditText\r\n" +
        key + "DWORD=1\r\n";
    (void)platform::MakeDirectory(IniFolder());
    platform::WriteFileAtomically(MainDatabase(), text::ToCp1251(text));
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
    return "Не удалось записать в реестр: HKEY_CURRENT_USER\\" + guarded_;
  }
  int StoredFlag() const {
    platform::TRegistry registry;
    EXPECT_TRUE(registry.OpenKeyReadOnly(guarded_));
    return registry.ReadInteger("Flag");
  }

  const std::string guarded_ = scratch_ + "\\Guarded";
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
