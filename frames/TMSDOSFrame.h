#pragma once
// The boot options of section Options in the boot options file: eleven
// switches and three numbers, each written to the file as it changes. The
// file is hidden, system and read-only; every write lifts its attributes for
// the moment of writing and puts them back.
#include <string>
#include <string_view>

#include "frames/BuiltInFrame.h"
#include "ui/ExtCtrls.h"
#include "ui/StdCtrls.h"

namespace frames {

// A key of section Options of the boot options file, as a setting's place.
constexpr SettingPlace InMsdosSys(std::string_view sectionAndKey) {
  return {SettingPlace::Kind::File, {}, "MSDOS.SYS", sectionAndKey};
}

class TMSDOSFrame : public TBuiltInFrame {
 public:
  // Edits the file that MsdosSysPath() names when it is built.
  explicit TMSDOSFrame(ui::TComponent* owner);

  static constexpr const char* kNumberHint = "Пустое поле - установки по умолчанию";
  static constexpr FrameSetting kSettings[] = {
      {"edStartDelay", "Задержка перед стартом", kNumberHint, InMsdosSys("Options\\BootDelay")},
      {"cbNoPicture", "Не показывать заставку", "", InMsdosSys("Options\\Logo")},
      {"cbNoScanDisk", "Отключить автозапуск Scandisk", "", InMsdosSys("Options\\AutoScan")},
      {"cbNetSafe", "Разрешить работу сети в Safe Mode", "", InMsdosSys("Options\\Network")},
      {"cbNoF8", "Запретить реакцию на F4, F8...", "", InMsdosSys("Options\\BootKeys")},
      {"cbEnablePrewOS", "Разрешить загрузку предыдущей ОС", "", InMsdosSys("Options\\BootMulti")},
      {"cbLoadPrewOS", "Загружать предыдущую ОС", "", InMsdosSys("Options\\BootWin")},
      {"cbAlwaysMenu", "Показывать меню F8 без ее (F8) нажатия", "",
       InMsdosSys("Options\\BootMenu")},
      {"edDelayMenu", "Задержка меню", kNumberHint, InMsdosSys("Options\\BootMenuDelay")},
      {"edItemMenu", "Пункт меню", kNumberHint, InMsdosSys("Options\\BootMenuDefault")},
      {"cbNoLoadDrvSpace", "Не грузить DrvSpace", "", InMsdosSys("Options\\DrvSpace")},
      {"cbNoLoadDblSpace", "Не грузить DblSpace", "", InMsdosSys("Options\\DblSpace")},
      {"cbNoLoadDoubleBuffer", "Не грузить DoubleBuffer", "", InMsdosSys("Options\\DoubleBuffer")},
      {"cbNoLoadGUI", "Не грузить оболочку", "", InMsdosSys("Options\\BootGUI")},
  };

  ui::TLabel* Label1 = nullptr;
  ui::TEdit* edStartDelay = nullptr;
  ui::TCheckBox* cbNoPicture = nullptr;
  ui::TCheckBox* cbNoScanDisk = nullptr;
  ui::TCheckBox* cbNetSafe = nullptr;
  ui::TCheckBox* cbNoF8 = nullptr;
  ui::TCheckBox* cbEnablePrewOS = nullptr;
  ui::TCheckBox* cbLoadPrewOS = nullptr;
  ui::TCheckBox* cbAlwaysMenu = nullptr;
  ui::TPanel* pDelay = nullptr;
  ui::TPanel* pDelayLeft = nullptr;
  ui::TLabel* lbDelayMenu = nullptr;
  ui::TLabel* lbItemMenu = nullptr;
  ui::TPanel* Panel1 = nullptr;
  ui::TPanel* pDelayRight = nullptr;
  ui::TEdit* edDelayMenu = nullptr;
  ui::TEdit* edItemMenu = nullptr;
  ui::TPanel* pNoLoad = nullptr;
  ui::TGroupBox* GroupBox1 = nullptr;
  ui::TPanel* pNoLoadLeft = nullptr;
  ui::TCheckBox* cbNoLoadDrvSpace = nullptr;
  ui::TCheckBox* cbNoLoadDblSpace = nullptr;
  ui::TPanel* pNoLoadRight = nullptr;
  ui::TCheckBox* cbNoLoadDoubleBuffer = nullptr;
  ui::TCheckBox* cbNoLoadGUI = nullptr;

  // Writes the key of the sender: a check box's switch or a field's number.
  void UserClick(ui::TObject* sender);
  void pDelayResize(ui::TObject* sender);
  void pNoLoadResize(ui::TObject* sender);
  // The previous system is started by default only where it may be started.
  void UpdatePrevOS();

 protected:
  void BuildControls() override;
  void Load() override;

 private:
  ui::TCheckBox* AddSwitch(ui::TWinControl* parent, int row);
  ui::TEdit* AddNumber(ui::TWinControl* parent, int row);
  ui::TPanel* AddPanel(ui::TWinControl* parent, const char* name, ui::TAlign align);
  void LayOut();

  const std::string msdosSysPath_;
};

}  // namespace frames
