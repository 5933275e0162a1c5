// A form or frame whose constructor fails comes apart without running any of
// its handlers: the error reaches the application's report and the program
// goes on.
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "ProgramTitle.h"
#include "UiDriver.h"
#include "platform/Exception.h"
#include "ui/Buttons.h"
#include "ui/ExtCtrls.h"
#include "ui/StdCtrls.h"

namespace uitest {
namespace {

// Controls laid out as the program's forms lay theirs out, each with a
// handler that would reach into the object under construction; then the
// constructor fails. The handlers log into `ran`, which outlives the object.
template <class Base>
class Unfinished : public Base {
 public:
  Unfinished(ui::TComponent* owner, ui::TWinControl* parent, std::vector<std::string>& ran)
      : Base(owner) {
    if (parent) this->SetParent(parent);
    this->SetBounds(0, 0, 300, 200);
    // The client panel first: the top panel, destroyed first, would hand it its space.
    auto* client = Add(ui::alClient, ran, "client");
    auto* inner = new ui::TPanel(this);
    inner->SetParent(client);
    inner->SetAlign(ui::alClient);
    inner->OnResize = [&ran](ui::TObject*) { ran.push_back("inner OnResize"); };
    Add(ui::alTop, ran, "top");
    if constexpr (std::is_same_v<Base, ui::TForm>) {
      this->OnDestroy = [&ran](ui::TObject*) { ran.push_back("OnDestroy"); };
      this->OnClose = [&ran](ui::TObject*, ui::TCloseAction&) { ran.push_back("OnClose"); };
    }
    ran.clear();
    throw ui::Exception("Окно не построено");
  }

 private:
  ui::TPanel* Add(ui::TAlign align, std::vector<std::string>& ran, const std::string& name) {
    auto* panel = new ui::TPanel(this);
    panel->SetParent(this);
    panel->SetAlign(align);
    panel->SetHeight(40);
    panel->OnResize = [&ran, name](ui::TObject*) { ran.push_back(name + " OnResize"); };
    return panel;
  }
};

class FailedConstruction : public UiTest {};

TEST_F(FailedConstruction, TheErrorIsReportedAndTheProgramGoesOn) {
  auto* main = ui::Application->CreateForm<ui::TForm>();
  main->SetCaption(testsupport::Title());
  main->SetClientWidth(400);
  main->SetClientHeight(300);
  auto* open = new ui::TButton(main);
  open->SetParent(main);
  open->SetBounds(8, 8, 75, 25);
  main->Show();
  User().Pump();

  std::vector<std::string> ran;
  struct Case {
    const char* what;
    std::function<void()> build;
  } cases[] = {
      {"a form", [&] { new Unfinished<ui::TForm>(main, nullptr, ran); }},
      {"a frame inside the main form", [&] { new Unfinished<ui::TFrame>(main, main, ran); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int forms = ui::Screen->FormCount();
    const int components = main->ComponentCount();
    const int controls = main->ControlCount();
    open->OnClick = [&](ui::TObject*) { c.build(); };
    User().AnswerNextMessageBox(ui::idOk);
    User().Click(*open);

    const auto seen = User().MessageBoxesSeen();
    ASSERT_FALSE(seen.empty()) << "no error report";
    EXPECT_EQ(seen.back().caption, testsupport::Title());
    EXPECT_EQ(seen.back().text, "Окно не построено");
    EXPECT_TRUE(ran.empty()) << "ran on the torn-down object: " << ran.front();
    EXPECT_EQ(ui::Screen->FormCount(), forms);
    EXPECT_EQ(main->ComponentCount(), components);
    EXPECT_EQ(main->ControlCount(), controls);
    ran.clear();
  }

  // A form built afterwards works as ever.
  open->OnClick = [&](ui::TObject*) {
    ui::Owned<ui::TForm> dialog(new ui::TForm(main));
    auto* ok = new ui::TBitBtn(dialog.get());
    ok->SetParent(dialog.get());
    ok->SetKind(ui::bkOK);
    ok->SetBounds(8, 8, 75, 25);
    EXPECT_EQ(dialog->ShowModal(), ui::mrOk);
  };
  User().AnswerNextModal(
      [this](ui::TForm& dialog) { User().Click(*dynamic_cast<ui::TBitBtn*>(dialog.Controls(0))); });
  User().Click(*open);
  EXPECT_TRUE(main->Visible());
  main->Free();
}

}  // namespace
}  // namespace uitest
