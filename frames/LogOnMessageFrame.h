#pragma once
// The notice Windows shows before it asks for the password (title and text),
// its preview and removal, and automatic logon with the companion program
// that switches it back on at every logon.
#include <string>

#include "frames/BuiltInFrame.h"
#include "platform/SystemPlaces.h"
#include "ui/ExtCtrls.h"
#include "ui/ImgList.h"
#include "ui/Memo.h"
#include "ui/SpeedButton.h"
#include "ui/StdCtrls.h"

namespace frames {

// Where the companion program stands: the Windows folder.
std::string CompanionProgramPath();
// The companion program's image that the program carries.
std::string CompanionProgramImage();

class TLogOnMessageFrame : public TBuiltInFrame {
 public:
  explicit TLogOnMessageFrame(ui::TComponent* owner);

  // The notice lives under this key whatever the system.
  static constexpr const char* kNoticeKey = platform::kWinlogonKey;
  static constexpr const char* kLogOnKey = platform::kWinlogonNtKey;
  static constexpr FrameSetting kSettings[] = {
      {"cbEnableAutoLogOnNT",
       "Автоматический вход в NT (без пароля)",
       "Должен быть установлен пользователь и его пароль по умолчанию",
       {SettingPlace::Kind::Registry, platform::RegistryRoot::LocalMachine, kLogOnKey,
        "AutoAdminLogon"}},
      {"SpeedButton2",
       "Очистить сообщение перед вводом пароля",
       "Очистить все поля\n(не выводить сообщение)",
       {SettingPlace::Kind::Registry, platform::RegistryRoot::LocalMachine, kNoticeKey, ""}},
      {"edTitle",
       "Заголовок сообщения перед вводом пароля",
       "Заголовок сообщения",
       {SettingPlace::Kind::Registry, platform::RegistryRoot::LocalMachine, kNoticeKey,
        "LegalNoticeCaption"}},
      {"edText",
       "Текст сообщения перед вводом пароля",
       "Текст сообщения",
       {SettingPlace::Kind::Registry, platform::RegistryRoot::LocalMachine, kNoticeKey,
        "LegalNoticeText"}},
  };

  ui::TPanel* MainPanel = nullptr;
  ui::TPanel* Panel3 = nullptr;
  ui::TCheckBox* cbEnableAutoLogOnNT = nullptr;
  ui::TGroupBox* MainGroupBox = nullptr;
  ui::TPanel* Panel1 = nullptr;
  ui::TPanel* Panel2 = nullptr;
  ui::TSpeedButton* SpeedButton1 = nullptr;
  ui::TSpeedButton* SpeedButton2 = nullptr;
  ui::TPanel* pTitle = nullptr;
  ui::TEdit* edTitle = nullptr;
  ui::TMemo* edText = nullptr;
  ui::TImageList* Glyphs = nullptr;

  void edTextChange(ui::TObject* sender);
  void SpeedButton1Click(ui::TObject* sender);
  void SpeedButton2Click(ui::TObject* sender);
  void cbEnableAutoLogOnNTClick(ui::TObject* sender);
  void pTitleResize(ui::TObject* sender);

 protected:
  void BuildControls() override;
  void Load() override;

 private:
  void LoadNotice();
  void LoadAutoLogOn();
  void EnableAutoLogOn();
  void DisableAutoLogOn();
};

}  // namespace frames
