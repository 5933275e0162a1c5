// When a change takes effect, as the main window says it: the row above the
// status strip with what this session's changes still wait for and the
// command that brings it about, the notification of a change the running
// programs take in when told, and the effect line of each setting's hint.
#include <memory>
#include <string>
#include <vector>

#include "ProgramTest.h"
#include "SavedKeyTree.h"
#include "app/EffectNotice.h"
#include "app/MainForm.h"
#include "frames/FrameCatalogue.h"
#include "platform/Shell.h"
#include "platform/SystemRefresh.h"
#include "ui/StdCtrls.h"

namespace uitest {
namespace {

constexpr const char* kExplorerPolicies =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer";
constexpr const char* kDesktop = "Control Panel\\Desktop";

// A built-in frame that describes two of its three controls.
class TEffectTestFrame : public ui::TFrame {
 public:
  explicit TEffectTestFrame(ui::TComponent* owner) : TFrame(owner) {
    const auto box = [this](const char* name, const char* hint, int top) {
      auto* control = new ui::TCheckBox(this);
      control->SetName(name);
      control->SetHint(hint);
      control->SetBounds(4, top, 200, 17);
      control->SetParent(this);
      return control;
    };
    cbBoot = box("cbBoot", "Заставка при загрузке", 4);
    cbDelay = box("cbDelay", "", 25);
    cbOther = box("cbOther", "Ничего не пишет", 46);
  }
  ui::TCheckBox* cbBoot;
  ui::TCheckBox* cbDelay;
  ui::TCheckBox* cbOther;
};

ui::TFrame* CreateEffectTestFrame(ui::TComponent* owner) { return new TEffectTestFrame(owner); }

constexpr frames::FrameSetting kEffectTestSettings[] = {
    {"cbBoot",
     "Заставка",
     "",
     {frames::SettingPlace::Kind::File, {}, "MSDOS.SYS", "Options\\Logo"}},
    {"cbDelay",
     "Задержка меню",
     "",
     {frames::SettingPlace::Kind::Registry, platform::RegistryRoot::CurrentUser, kDesktop,
      "MenuShowDelay"}},
};

class EffectTest : public ProgramTest {
 protected:
  // Frame "Рамка": a policy of the shell, an item that says it acts at
  // logon, one that says restart, and a desktop setting; frame "Встроенная".
  void Start() {
    const auto checkBox = [](const std::string& keyName, const std::string& value,
                             const std::string& effect) {
      return "Type=CheckBox\r\nTitle=" + value + "\r\nHint=Флажок\r\nKeyName=" + keyName +
             "\r\nKeyValue=" + value +
             "\r\nValueType=DWORD\r\nValueOn=1\r\nValueOff=0\r\nIfNoValue=0\r\nDefineStatus=0\r\n"
             "DeleteValue=1\r\n" +
             (effect.empty() ? "" : "Effect=" + effect + "\r\n") + "\r\n";
    };
    const std::string text =
        testsupport::CurrentMainHeader() +
        "Frames=2\r\nFrame0=F\r\nFrame1=B\r\n\r\n"
        "[F]\r\nTitle=Рамка\r\nType=External\r\nItems=4\r\nItem0=I0\r\nItem1=I1\r\n"
        "Item2=I2\r\nItem3=I3\r\n\r\n"
        "[I0]\r\n" +
        checkBox("HKEY_CURRENT_USER\\" + std::string(kExplorerPolicies), "NoLumbrelTest", "") +
        "[I1]\r\n" + checkBox(ScratchKeyName(), "AtLogon", "logon") + "[I2]\r\n" +
        checkBox(ScratchKeyName(), "AtRestart", "Restart") +
        "[I3]\r\nType=EditText\r\nTitle=Задержка\r\nHint=\r\nKeyName=HKEY_CURRENT_USER\\" +
        kDesktop +
        "\r\nKeyValue=LumbrelTestDelay\r\nDeleteValue=1\r\n\r\n"
        "[B]\r\nTitle=Встроенная\r\nType=Internal\r\nNameFrame=EffectTestFrame\r\n\r\n";
    WriteMainDatabase(text);
    form_ = new app::TMainForm(ui::Application);
    form_->Show();
    User().Pump();
    ShowFrame(0);
  }
  void ShowFrame(int index) {
    ui::TTreeNode* node = form_->tvList->Items().GetFirstNode();
    for (int i = 0; i < index; ++i) node = node->GetNextSibling();
    User().ClickNode(*form_->tvList, *node);
    User().Pump();
    ASSERT_NE(form_->CurrentFrame(), nullptr);
  }
  template <class T>
  T& Item(int index) {
    auto* control = dynamic_cast<T*>(form_->CurrentFrame()->Controls(index));
    EXPECT_NE(control, nullptr) << "control " << index;
    return *control;
  }
  ui::TCheckBox& Box(int index) { return Item<ui::TCheckBox>(index); }
  ui::TEdit& DelayField() {
    for (int i = 0; i < form_->CurrentFrame()->ControlCount(); ++i) {
      if (auto* edit = dynamic_cast<ui::TEdit*>(form_->CurrentFrame()->Controls(i))) return *edit;
    }
    ADD_FAILURE() << "no edit field";
    return *static_cast<ui::TEdit*>(nullptr);
  }
  void Click(ui::TControl& control) {
    User().Click(control);
    User().Pump();
  }
  void PressUndo() {
    User().PressKey(*form_, 'Z', ui::ssCtrl);
    User().Pump();
  }
  app::TEffectNotice& Notice() { return *form_->EffectNotice; }
  // What the row says, empty while it is hidden; the command after " | ".
  std::string Shown() {
    if (!Notice().pEffect->Visible()) return "";
    return Notice().lbEffect->Caption() + " | " + Notice().bbEffect->Caption();
  }

  testsupport::SavedKeyTree policies_{platform::RegistryRoot::CurrentUser, kExplorerPolicies};
  testsupport::SavedKeyTree desktop_{platform::RegistryRoot::CurrentUser, kDesktop};
  platform::RecordingSystemRefresh refresh_;
  platform::ScopedSystemRefresh scopedRefresh_{refresh_};
  platform::RecordingShell shell_;
  platform::ScopedShell scopedShell_{shell_};
  frames::ScopedBuiltInFrame builtIn_{
      {"EffectTestFrame", "Проба", &CreateEffectTestFrame, kEffectTestSettings}};
};

const std::string kExplorerNotice =
    "Изменение вступит в силу после перезапуска Проводника | Перезапустить Проводник";
const std::string kLogonNotice =
    "Изменение вступит в силу после повторного входа в систему | Выйти из системы";
const std::string kRestartNotice = "Изменение вступит в силу после перезагрузки | Перезагрузить";

TEST_F(EffectTest, APolicyClickShowsTheExplorerNoticeAndItsUndoTakesItBack) {
  Start();
  EXPECT_EQ(Shown(), "");
  Click(Box(0));
  EXPECT_EQ(Shown(), kExplorerNotice);
  // The row stands between the frame area and the status strip.
  EXPECT_EQ(Notice().pEffect->Top() + Notice().pEffect->Height(), form_->Panel1->Top());
  EXPECT_LE(form_->MainPanel->Top() + form_->MainPanel->Height(), Notice().pEffect->Top());
  // The text, then the command at the row's right end, both inside it.
  const ui::TButton& command = *Notice().bbEffect;
  EXPECT_LE(Notice().lbEffect->Left() + Notice().lbEffect->Width(), command.Left());
  EXPECT_LE(command.Left() + command.Width(), Notice().pEffect->ClientWidth());
  EXPECT_GE(command.Left() + command.Width(), Notice().pEffect->ClientWidth() - 8);
  EXPECT_LE(command.Top() + command.Height(), Notice().pEffect->ClientHeight());
  EXPECT_EQ(refresh_.Broadcasts(), (std::vector<std::string>{"Policy"}));

  PressUndo();
  EXPECT_EQ(Shown(), "");
  EXPECT_FALSE(Box(0).Checked());
  EXPECT_EQ(refresh_.Broadcasts(), (std::vector<std::string>{"Policy", "Policy"}));
}

TEST_F(EffectTest, TheStrongestEffectWaitingShowsAndUndoingItShowsWhatStillWaits) {
  Start();
  Click(Box(1));
  EXPECT_EQ(Shown(), kLogonNotice) << "the item's Effect= over its place";
  Click(Box(0));
  EXPECT_EQ(Shown(), kLogonNotice) << "a logon covers the shell's start";
  Click(Box(2));
  EXPECT_EQ(Shown(), kRestartNotice);
  Click(*Notice().bbEffect);
  EXPECT_EQ(shell_.Requests().size(), 1u);
  EXPECT_EQ(shell_.Requests().back().kind, platform::RecordingShell::Kind::Restart);

  PressUndo();
  EXPECT_EQ(Shown(), kLogonNotice);
  Click(*Notice().bbEffect);
  EXPECT_EQ(shell_.Requests().back().kind, platform::RecordingShell::Kind::LogOff);
  PressUndo();
  PressUndo();
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(refresh_.ExplorerRestarts(), 0);
}

TEST_F(EffectTest, ExplorerStartedAgainTakesTheNoticeAwayUntilTheNextChange) {
  Start();
  Click(Box(0));
  refresh_.SetRestartSucceeds(false);
  User().AnswerNextMessageBox(ui::idOk);
  Click(*Notice().bbEffect);
  ASSERT_EQ(User().MessageBoxesSeen().size(), 1u);
  EXPECT_EQ(User().MessageBoxesSeen()[0].text,
            "Проводник не перезапущен: его процесс в этом сеансе не найден или не дал себя "
            "завершить.");
  EXPECT_EQ(Shown(), kExplorerNotice);

  refresh_.SetRestartSucceeds(true);
  Click(*Notice().bbEffect);
  EXPECT_EQ(refresh_.ExplorerRestarts(), 2);
  EXPECT_EQ(Shown(), "");
  Click(Box(0));
  EXPECT_EQ(Shown(), kExplorerNotice);
}

TEST_F(EffectTest, ADesktopSettingIsToldToTheRunningProgramsAndWaitsForNothing) {
  Start();
  User().Type(DelayField(), "4");
  User().Pump();
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(refresh_.Broadcasts(), (std::vector<std::string>{"Desktop"}));
  // Each keystroke's change is told once.
  User().Type(DelayField(), "0");
  User().Pump();
  EXPECT_EQ(refresh_.Broadcasts(), (std::vector<std::string>{"Desktop", "Desktop"}));
}

TEST_F(EffectTest, EachSettingsHintSaysWhenItTakesEffect) {
  Start();
  EXPECT_EQ(Box(0).Hint(), "Флажок\nВступает в силу: после перезапуска Проводника");
  EXPECT_EQ(Box(1).Hint(), "Флажок\nВступает в силу: после повторного входа в систему");
  EXPECT_EQ(Box(2).Hint(), "Флажок\nВступает в силу: после перезагрузки");
  EXPECT_EQ(DelayField().Hint(), "Вступает в силу: после уведомления");
  EXPECT_TRUE(DelayField().ShowHint());

  ShowFrame(1);
  auto* frame = dynamic_cast<TEffectTestFrame*>(form_->CurrentFrame());
  ASSERT_NE(frame, nullptr);
  // The boot options are read only by Windows 95/98/Me, and the tests run on the NT family.
  EXPECT_EQ(frame->cbBoot->Hint(), "Заставка при загрузке\nНе действует в этой версии Windows");
  EXPECT_EQ(frame->cbDelay->Hint(), "Вступает в силу: после уведомления");
  EXPECT_EQ(frame->cbOther->Hint(), "Ничего не пишет");
}

}  // namespace
}  // namespace uitest
