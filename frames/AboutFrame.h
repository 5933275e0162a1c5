#pragma once
// The program's name, maker, author, links and a blinking "FreeWare".
#include <string>

#include "frames/BuiltInFrame.h"
#include "ui/ExtCtrls.h"
#include "ui/StdCtrls.h"

namespace frames {

// It shows and writes nothing: its settings table is empty.
class TAboutFrame : public TBuiltInFrame {
 public:
  explicit TAboutFrame(ui::TComponent* owner);

  ui::TLabel* Label1 = nullptr;
  ui::TLabel* Label2 = nullptr;
  ui::TLabel* Label3 = nullptr;
  ui::TLabel* Label4 = nullptr;
  ui::TLabel* Label8 = nullptr;
  ui::TLabel* Label5 = nullptr;
  ui::TLabel* Label6 = nullptr;
  ui::TLabel* Label7 = nullptr;
  ui::TLabel* lbFreeWare = nullptr;
  ui::TTimer* Timer1 = nullptr;

  void Timer1Timer(ui::TObject* sender);
  void Label5Click(ui::TObject* sender);
  void Label7Click(ui::TObject* sender);

 protected:
  void BuildControls() override;
  void Load() override {}

 private:
  ui::TLabel* AddLabel(const char* name, int top, const std::string& caption);
};

}  // namespace frames
