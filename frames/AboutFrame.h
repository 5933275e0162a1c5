#pragma once
// The program's name, maker, author, links and a blinking "FreeWare".
#include "ui/ExtCtrls.h"
#include "ui/Forms.h"
#include "ui/StdCtrls.h"

namespace frames {

class TAboutFrame : public ui::TFrame {
 public:
  explicit TAboutFrame(ui::TComponent* owner);

  ui::TLabel* Label1;
  ui::TLabel* Label2;
  ui::TLabel* Label3;
  ui::TLabel* Label4;
  ui::TLabel* Label8;
  ui::TLabel* Label5;
  ui::TLabel* Label6;
  ui::TLabel* Label7;
  ui::TLabel* lbFreeWare;
  ui::TTimer* Timer1;

  void Timer1Timer(ui::TObject* sender);
  void Label5Click(ui::TObject* sender);
  void Label7Click(ui::TObject* sender);

 private:
  ui::TLabel* AddLabel(int top, const std::string& caption);
};

}  // namespace frames
