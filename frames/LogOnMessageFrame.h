#pragma once
// The notice Windows shows before it asks for the password (title and text),
// its preview and removal, and automatic logon with the companion program
// that switches it back on at every logon.
#include <functional>
#include <string>

#include "ui/ExtCtrls.h"
#include "ui/Forms.h"
#include "ui/ImgList.h"
#include "ui/Memo.h"
#include "ui/SpeedButton.h"
#include "ui/StdCtrls.h"

namespace frames {

// Where the companion program stands: the Windows folder.
std::string CompanionProgramPath();
// The companion program's image that the program carries.
std::string CompanionProgramImage();

class TLogOnMessageFrame : public ui::TFrame {
 public:
  explicit TLogOnMessageFrame(ui::TComponent* owner);

  ui::TPanel* MainPanel;
  ui::TPanel* Panel3;
  ui::TCheckBox* cbEnableAutoLogOnNT;
  ui::TGroupBox* MainGroupBox;
  ui::TPanel* Panel1;
  ui::TPanel* Panel2;
  ui::TSpeedButton* SpeedButton1;
  ui::TSpeedButton* SpeedButton2;
  ui::TPanel* pTitle;
  ui::TEdit* edTitle;
  ui::TMemo* edText;
  ui::TImageList* Glyphs;

  bool Updating = false;

  void edTextChange(ui::TObject* sender);
  void SpeedButton1Click(ui::TObject* sender);
  void SpeedButton2Click(ui::TObject* sender);
  void cbEnableAutoLogOnNTClick(ui::TObject* sender);
  void pTitleResize(ui::TObject* sender);

 private:
  void LoadNotice();
  void LoadAutoLogOn();
  void EnableAutoLogOn();
  void DisableAutoLogOn();
  // A refused write reloads what `reload` shows, then goes on to the report.
  void WriteOrReload(const std::function<void()>& write, void (TLogOnMessageFrame::*reload)());
};

}  // namespace frames
