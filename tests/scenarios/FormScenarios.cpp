// Modal forms, standard buttons, keyboard navigation and the main loop.
#include "ProgramTitle.h"
#include "UiDriver.h"
#include "forms/ProgramImages.h"
#include "ui/Buttons.h"
#include "ui/ExtCtrls.h"
#include "ui/StdCtrls.h"

namespace uitest {
namespace {

// A dialog as the program's dialogs are built: an edit, Help, Cancel and OK.
struct Dialog {
  explicit Dialog(ui::TComponent* owner) : form(new ui::TForm(owner)) {
    form->SetCaption(testsupport::Caption("редактирование элемента"));
    form->SetBorderStyle(ui::bsDialog);
    form->SetBorderIcons(ui::biSystemMenu);
    form->SetPosition(ui::poScreenCenter);
    form->SetClientWidth(369);
    form->SetClientHeight(120);
    edit = new ui::TEdit(form);
    edit->SetParent(form);
    edit->SetBounds(8, 8, 353, 21);
    help = Add(ui::bkHelp, 125);
    help->SetEnabled(false);
    cancel = Add(ui::bkCancel, 206);
    ok = Add(ui::bkOK, 287);
    form->OnClose = [this](ui::TObject*, ui::TCloseAction& action) {
      ++closes;
      if (refuseClose) action = ui::caNone;
    };
  }
  ui::TBitBtn* Add(ui::TBitBtnKind kind, int left) {
    auto* button = new ui::TBitBtn(form);
    button->SetParent(form);
    button->SetKind(kind);
    button->SetBounds(left, 88, 75, 25);
    return button;
  }
  ui::TForm* form;
  ui::TEdit* edit;
  ui::TBitBtn* help;
  ui::TBitBtn* cancel;
  ui::TBitBtn* ok;
  int closes = 0;
  bool refuseClose = false;
};

class Forms : public UiTest {};

TEST_F(Forms, StandardButtonKindsHaveTheirCaptionsResultsAndRoles) {
  Dialog dialog(ui::Application);
  EXPECT_EQ(dialog.ok->Caption(), "OK");
  EXPECT_EQ(dialog.ok->ModalResult(), ui::mrOk);
  EXPECT_TRUE(dialog.ok->Default());
  EXPECT_EQ(dialog.cancel->Caption(), "Cancel");
  EXPECT_EQ(dialog.cancel->ModalResult(), ui::mrCancel);
  EXPECT_TRUE(dialog.cancel->Cancel());
  EXPECT_EQ(dialog.help->Caption(), "&Help");
  EXPECT_EQ(dialog.help->ModalResult(), ui::mrNone);
  EXPECT_EQ(dialog.form->DefaultButton(), dialog.ok);
  EXPECT_EQ(dialog.form->CancelButton(), dialog.cancel);
  // Each kind shows its picture: a check mark, a cross, a question mark.
  auto pictures = ui::MakeOwned<ui::TImageList>(nullptr);
  forms::AddProgramImages(*pictures);
  EXPECT_EQ(dialog.ok->Glyph().Pixels, pictures->Image(forms::piOk).Pixels);
  EXPECT_EQ(dialog.cancel->Glyph().Pixels, pictures->Image(forms::piDelete).Pixels);
  EXPECT_EQ(dialog.help->Glyph().Pixels, pictures->Image(forms::piHelp).Pixels);
  dialog.ok->SetKind(ui::bkCustom);
  EXPECT_TRUE(dialog.ok->Glyph().Pixels.empty());
}

TEST_F(Forms, AModalDialogEndsWithTheResultOfHowTheUserLeftIt) {
  struct Case {
    const char* how;
    std::function<void(UiDriver&, Dialog&)> leave;
    ui::TModalResult result;
  };
  const Case table[] = {
      {"OK clicked", [](UiDriver& user, Dialog& d) { user.Click(*d.ok); }, ui::mrOk},
      {"Cancel clicked", [](UiDriver& user, Dialog& d) { user.Click(*d.cancel); }, ui::mrCancel},
      {"Enter in the edit", [](UiDriver& user, Dialog& d) { user.PressKey(*d.form, ui::vkReturn); },
       ui::mrOk},
      {"Esc", [](UiDriver& user, Dialog& d) { user.PressKey(*d.form, ui::vkEscape); },
       ui::mrCancel},
      {"the close box", [](UiDriver& user, Dialog& d) { user.CloseByUser(*d.form); }, ui::mrCancel},
      {"Close from code", [](UiDriver&, Dialog& d) { d.form->Close(); }, ui::mrCancel},
      {"ModalResult from code", [](UiDriver&, Dialog& d) { d.form->SetModalResult(ui::mrAbort); },
       ui::mrAbort},
  };
  for (const Case& row : table) {
    Dialog dialog(ui::Application);
    bool wasShowing = false;
    User().AnswerNextModal([&](ui::TForm& form) {
      EXPECT_EQ(&form, dialog.form);
      wasShowing = form.Visible() && form.Modal();
      User().Type(*dialog.edit, "1");
      row.leave(User(), dialog);
    });
    EXPECT_EQ(dialog.form->ShowModal(), row.result) << row.how;
    EXPECT_TRUE(wasShowing) << row.how;
    EXPECT_FALSE(dialog.form->Visible()) << row.how;
    EXPECT_EQ(dialog.closes, 1) << row.how;
    EXPECT_EQ(dialog.edit->Text(), "1") << row.how;
    dialog.form->Free();
  }
}

TEST_F(Forms, OnCloseCanKeepAModalDialogOpen) {
  Dialog dialog(ui::Application);
  User().AnswerNextModal([&](ui::TForm&) {
    dialog.refuseClose = true;
    User().Click(*dialog.cancel);
    EXPECT_TRUE(dialog.form->Visible());
    dialog.refuseClose = false;
    User().Click(*dialog.ok);
  });
  EXPECT_EQ(dialog.form->ShowModal(), ui::mrOk);
  EXPECT_EQ(dialog.closes, 2);
}

TEST_F(Forms, AButtonClickCanOpenANestedModalDialog) {
  Dialog outer(ui::Application);
  auto* more = outer.Add(ui::bkCustom, 8);
  more->SetCaption("Ещё...");
  ui::TModalResult innerResult = ui::mrNone;
  more->OnClick = [&](ui::TObject*) {
    Dialog inner(ui::Application);
    innerResult = inner.form->ShowModal();
    inner.form->Free();
  };
  User().AnswerNextModal([&](ui::TForm&) {
    User().Click(*more);
    User().Click(*outer.ok);
  });
  User().AnswerNextModal([&](ui::TForm& form) { User().PressKey(form, ui::vkEscape); });
  EXPECT_EQ(outer.form->ShowModal(), ui::mrOk);
  EXPECT_EQ(innerResult, ui::mrCancel);
}

TEST_F(Forms, TabMovesTheFocusInChildOrderOverWhatCanTakeIt) {
  ui::TForm* form = NewForm();
  auto add = [&](auto* control, ui::TWinControl* parent, int top) {
    control->SetParent(parent);
    control->SetBounds(8, top, 150, control->Height());
    return control;
  };
  auto* first = add(new ui::TEdit(form), form, 8);
  add(new ui::TLabel(form), form, 36)->SetCaption("Подсказка :");
  auto* disabled = add(new ui::TCheckBox(form), form, 56);
  disabled->SetEnabled(false);
  auto* panel = add(new ui::TPanel(form), form, 80);
  panel->SetHeight(80);
  auto* inner = add(new ui::TEdit(form), panel, 4);
  auto* check = add(new ui::TCheckBox(form), panel, 30);
  auto* hidden = add(new ui::TEdit(form), form, 170);
  hidden->Hide();
  auto* last = add(new ui::TButton(form), form, 200);
  form->Show();
  User().Pump();
  EXPECT_EQ(User().FocusedControl(), first);
  for (ui::TControl* expected : std::vector<ui::TControl*>{inner, check, last, first}) {
    User().PressKey(*form, ui::vkTab);
    EXPECT_EQ(User().FocusedControl(), expected);
    EXPECT_EQ(form->ActiveControl(), expected);
  }
  User().PressKey(*form, ui::vkTab, ui::ssShift);
  EXPECT_EQ(User().FocusedControl(), last);
}

TEST_F(Forms, KeyPreviewAndShortcutHandlersSeeKeysBeforeTheControls) {
  ui::TForm* form = NewForm();
  auto* edit = new ui::TEdit(form);
  edit->SetParent(form);
  std::vector<ui::TShortCut> offered;
  form->AddShortCutHandler(&offered, [&](ui::TShortCut shortCut) {
    offered.push_back(shortCut);
    return shortCut == ui::vkF4;
  });
  std::vector<ui::TKey> previewed;
  form->SetKeyPreview(true);
  form->OnKeyDown = [&](ui::TObject*, ui::TKey& key, ui::TShiftState) { previewed.push_back(key); };
  form->Show();
  User().Pump();
  User().PressKey(*form, ui::vkF4);
  User().PressKey(*form, ui::vkF5);
  EXPECT_EQ(offered, (std::vector<ui::TShortCut>{ui::vkF4, ui::vkF5}));
  EXPECT_EQ(previewed, (std::vector<ui::TKey>{ui::vkF5}));
  form->RemoveShortCutHandler(&offered);
  User().PressKey(*form, ui::vkF4);
  EXPECT_EQ(offered.size(), 2u);
}

TEST_F(Forms, ClosingTheMainFormEndsRunAndFreeingItRaisesOnDestroy) {
  auto* main = ui::Application->CreateForm<ui::TForm>();
  main->SetCaption(testsupport::Title());
  main->SetPosition(ui::poDefaultPosOnly);
  std::vector<std::string> events;
  main->OnClose = [&](ui::TObject*, ui::TCloseAction&) { events.push_back("close"); };
  main->OnDestroy = [&](ui::TObject*) { events.push_back("destroy"); };
  auto* clock = new ui::TTimer(main);
  clock->SetInterval(50);
  clock->OnTimer = [&](ui::TObject*) { events.push_back("tick"); };
  User().AnswerRun([&](ui::TForm& form) {
    EXPECT_EQ(&form, main);
    User().Wait(120);
    User().CloseByUser(form);
  });
  ui::Application->Run();
  EXPECT_TRUE(ui::Application->Terminated());
  main->Free();
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events[0], "tick");
  EXPECT_EQ(events[events.size() - 2], "close");
  EXPECT_EQ(events.back(), "destroy");
  EXPECT_EQ(ui::Application->MainForm(), nullptr);
}

TEST_F(Forms, AnApplicationToldToEndBeforeRunNeverShowsItsMainForm) {
  auto* main = ui::Application->CreateForm<ui::TForm>();
  ui::Application->Terminate();
  ui::Application->Run();
  EXPECT_FALSE(main->Visible());
  main->Free();
}

// A main form that handles a close request while it is still being made
// (its load lets a message in) ends the application: Run shows nothing.
class ClosedWhileMade : public ui::TForm {
 public:
  explicit ClosedWhileMade(ui::TComponent* owner) : TForm(owner) { Close(); }
};

TEST_F(Forms, AMainFormClosedWhileItIsMadeEndsTheApplicationBeforeRun) {
  auto* main = ui::Application->CreateForm<ClosedWhileMade>();
  EXPECT_EQ(ui::Application->MainForm(), main);
  EXPECT_TRUE(ui::Application->Terminated());
  ui::Application->Run();
  EXPECT_FALSE(main->Visible());
  main->Free();
}

TEST_F(Forms, AFormCentredOnTheDesktopSitsInTheMiddleOfTheScreen) {
  Dialog dialog(ui::Application);
  dialog.form->Show();
  User().Pump();
  const ui::TRect bounds = dialog.form->BoundsRect();
  EXPECT_NEAR(bounds.Left + bounds.Width() / 2, ui::Screen->Width() / 2, 1);
  EXPECT_NEAR(bounds.Top + bounds.Height() / 2, ui::Screen->Height() / 2, 1);
  EXPECT_EQ(dialog.form->ClientWidth(), 369);
  EXPECT_EQ(dialog.form->ClientHeight(), 120);
}

}  // namespace
}  // namespace uitest
