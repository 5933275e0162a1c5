// The events of a change made from code and of the same change made by the
// user: each raised exactly once, with the state changed through the setter.
#include <iterator>
#include <new>
#include <stdexcept>

#include "ProgramTitle.h"
#include "UiDriver.h"
#include "platform/Exception.h"
#include "ui/Buttons.h"
#include "ui/ExtCtrls.h"
#include "ui/StdCtrls.h"
#include "ui/TreeView.h"

namespace uitest {
namespace {

// Puts controls on a fresh form, hooks handlers that count or record, then drives those controls
// through setters and through the simulated user and compares the record. Handlers go in before
// the form is shown or acted on, as an earlier event would go unrecorded. They capture the test's
// locals by reference, so they must not be raised once the test body has returned.
class Events : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    form_ = NewForm();
  }
  template <class T>
  T* Add(int top) {
    auto* control = new T(form_);
    control->SetParent(form_);
    // Only place and width are imposed; the control keeps its own height, so callers choose tops
    // far enough apart, such as 8 and 40.
    control->SetBounds(8, top, 200, control->Height());
    return control;
  }
  void ShowForm() {
    form_->Show();
    User().Pump();
  }
  ui::TForm* form_ = nullptr;
};

TEST_F(Events, CheckedFromCodeAndByTheUserRaisesOnClickOncePerChange) {
  auto* box = Add<ui::TCheckBox>(8);
  box->SetCaption("Запоминать положение окна");
  std::vector<bool> seen;
  box->OnClick = [&](ui::TObject* sender) {
    EXPECT_EQ(sender, box);
    // Reading the state inside the handler shows that it has already changed when the event is
    // raised.
    seen.push_back(box->Checked());
  };
  ShowForm();
  box->SetChecked(true);
  box->SetChecked(true);
  EXPECT_EQ(seen, (std::vector<bool>{true}));
  User().Click(*box);
  EXPECT_FALSE(box->Checked());
  User().Click(*box);
  EXPECT_TRUE(box->Checked());
  box->SetChecked(false);
  // In order: true from code, with the repeated call silent, false and true from the two clicks,
  // then false from code.
  EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false}));
}

TEST_F(Events, TextFromCodeAndTypedByTheUserRaisesOnChangeOncePerChange) {
  auto* edit = Add<ui::TEdit>(8);
  std::vector<std::string> seen;
  edit->OnChange = [&](ui::TObject*) { seen.push_back(edit->Text()); };
  ShowForm();
  edit->SetText("ab");
  edit->SetText("ab");
  // Typing counts each character as a change, so this call adds two entries, "abc" and "abcя";
  // Replace adds one, with no empty text in between.
  User().Type(*edit, "cя");
  User().Replace(*edit, "Привет");
  edit->SetText("");
  EXPECT_EQ(seen, (std::vector<std::string>{"ab", "abc", "abcя", "Привет", ""}));
}

TEST_F(Events, CheckingARadioButtonUnchecksItsSiblingsAndRaisesOnClickOnlyForIt) {
  auto* first = Add<ui::TRadioButton>(8);
  auto* second = Add<ui::TRadioButton>(30);
  first->SetCaption("Использовать файл:");
  second->SetCaption("Копировать из файла:");
  int firstClicks = 0, secondClicks = 0;
  first->OnClick = [&](ui::TObject*) { ++firstClicks; };
  second->OnClick = [&](ui::TObject*) { ++secondClicks; };
  ShowForm();
  first->SetChecked(true);
  EXPECT_EQ(firstClicks, 1);
  // Checking the second button clears the first as a side effect, which must not raise the first
  // one's OnClick: firstClicks stays at 1.
  User().Click(*second);
  EXPECT_TRUE(second->Checked());
  EXPECT_FALSE(first->Checked());
  // Neither this click nor the setter after it changes anything, as second is already checked and
  // first already clear.
  User().Click(*second);
  first->SetChecked(false);
  EXPECT_EQ(firstClicks, 1);
  EXPECT_EQ(secondClicks, 1);
}

TEST_F(Events, ButtonsAndLinkLabelsRaiseOnClickOnceAndNotWhenDisabled) {
  auto* button = Add<ui::TButton>(8);
  button->SetCaption("Открыть");
  auto* link = Add<ui::TLabel>(40);
  link->SetCaption("http://example.org");
  link->SetLinkLook();
  int buttonClicks = 0, linkClicks = 0, linkMouseUps = 0;
  button->OnClick = [&](ui::TObject*) { ++buttonClicks; };
  link->OnClick = [&](ui::TObject*) { ++linkClicks; };
  link->OnMouseUp = [&](ui::TObject*, ui::TMouseButton, ui::TShiftState, int, int) {
    ++linkMouseUps;
  };
  ShowForm();
  User().Click(*button);
  User().Click(*link);
  button->SetEnabled(false);
  User().Click(*button);
  EXPECT_EQ(buttonClicks, 1);
  EXPECT_EQ(linkClicks, 1);
  EXPECT_EQ(link->Font().Color(), ui::clBlue);
  EXPECT_TRUE(link->Font().Underline());
  EXPECT_EQ(link->Cursor(), ui::crHandPoint);
  // A real mouse release reaches OnMouseUp; the headless click has none.
  EXPECT_LE(linkMouseUps, 1);
}

TEST_F(Events, TheIdleHookRunsAfterTheUserActsAndCanEnableControls) {
  auto* edit = Add<ui::TEdit>(8);
  auto* ok = Add<ui::TButton>(40);
  auto* hook = new ui::TApplicationEvents(form_);
  hook->OnIdle = [&](ui::TObject*, bool& done) {
    ok->SetEnabled(!edit->Text().empty());
    done = true;
  };
  ShowForm();
  // The test itself never disables the button, so the hook must have run, with the text still
  // empty, by the time ShowForm returns.
  EXPECT_FALSE(ok->Enabled());
  User().Type(*edit, "x");
  EXPECT_TRUE(ok->Enabled());
}

// A container whose destructor changes its controls, as a frame's does when
// it clears its lists: nothing of it may run any more.
class TakenApartPanel : public ui::TPanel {
 public:
  explicit TakenApartPanel(ui::TComponent* owner) : ui::TPanel(owner) {
    edit = new ui::TEdit(this);
    edit->SetParent(this);
    box = new ui::TCheckBox(this);
    box->SetParent(this);
    button = new ui::TButton(this);
    button->SetParent(this);
    inner = new ui::TPanel(this);
    inner->SetParent(this);
    inner->SetAlign(ui::alTop);
    tree = new ui::TTreeView(this);
    tree->SetParent(this);
    tree->SetBounds(0, 100, 200, 100);
  }
  ~TakenApartPanel() override {
    edit->SetText("стёрто");
    box->SetChecked(!box->Checked());
    button->Click();
    inner->SetHeight(inner->Height() + 10);
    tree->Items().Clear();
    if (stranger) stranger->SetText("стёрто");
  }
  ui::TEdit* edit;
  ui::TCheckBox* box;
  ui::TButton* button;
  ui::TPanel* inner;
  ui::TTreeView* tree;
  // Owned by the form, only shown on the panel.
  ui::TEdit* stranger = nullptr;
};

TEST_F(Events, NoEventIsRaisedWhileTheControlOrItsOwnerOrParentIsDestroyed) {
  auto* panel = new TakenApartPanel(form_);
  panel->SetBounds(0, 0, 300, 250);
  panel->SetParent(form_);
  panel->stranger = new ui::TEdit(form_);
  panel->stranger->SetParent(panel);
  auto* sibling = Add<ui::TEdit>(260);
  std::vector<std::string> seen;
  const auto record = [&seen](const char* what) {
    return [&seen, what](ui::TObject*) { seen.push_back(what); };
  };
  panel->edit->OnChange = record("edit");
  panel->box->OnClick = record("box");
  panel->button->OnClick = record("button");
  panel->inner->OnResize = record("inner");
  panel->tree->OnChange = [&](ui::TObject*, ui::TTreeNode*) { seen.push_back("tree"); };
  panel->stranger->OnChange = record("stranger");
  sibling->OnChange = record("sibling");
  panel->OnResize = record("panel");
  ShowForm();
  panel->tree->SetSelected(panel->tree->Items().Add(nullptr, "Узел"));
  panel->tree->SetFocus();
  User().Pump();
  EXPECT_EQ(seen, std::vector<std::string>{"tree"}) << "raised while the panel lives";
  seen.clear();
  panel->Free();
  User().Pump();
  EXPECT_TRUE(seen.empty()) << seen.front();
  sibling->SetText("живое");
  EXPECT_EQ(seen, std::vector<std::string>{"sibling"});
}

TEST_F(Events, AControlFreedAloneRaisesNothingWhileItGoes) {
  class ClearedList : public ui::TListBox {
   public:
    using ui::TListBox::TListBox;
    ~ClearedList() override { Click(); }
  };
  auto* list = Add<ClearedList>(8);
  int clicks = 0;
  list->OnClick = [&](ui::TObject*) { ++clicks; };
  list->Click();
  ASSERT_EQ(clicks, 1);
  list->Free();
  EXPECT_EQ(clicks, 1);
}

struct Thrown {
  const char* what;
  std::function<void()> raise;
};

TEST_F(Events, AHandlerThatThrowsShowsTheErrorReportAndTheLoopGoesOn) {
  // The program's own error shows its text; any other never its bare name.
  const Thrown table[] = {
      {"Error open key : Software\\Dravex",
       [] { throw ui::Exception("Error open key : Software\\Dravex"); }},
      {"Недостаточно памяти: действие не выполнено.", [] { throw std::bad_alloc(); }},
      {"Внутренняя ошибка программы: действие не выполнено.",
       [] { throw std::runtime_error("vector::_M_range_check"); }},
      {"Внутренняя ошибка программы: действие не выполнено.", [] { throw 42; }},
  };
  const int count = static_cast<int>(std::size(table));
  auto* failing = Add<ui::TButton>(8);
  auto* working = Add<ui::TButton>(40);
  int index = 0, workingClicks = 0;
  failing->OnClick = [&](ui::TObject*) { table[index].raise(); };
  working->OnClick = [&](ui::TObject*) { ++workingClicks; };
  ShowForm();
  for (index = 0; index < count; ++index) {
    User().AnswerNextMessageBox(ui::idOk);
    User().Click(*failing);
    User().Click(*working);
  }
  const auto seen = User().MessageBoxesSeen();
  ASSERT_EQ(seen.size(), static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    EXPECT_EQ(seen[i].caption, testsupport::Title());
    EXPECT_EQ(seen[i].text, table[i].what);
  }
  EXPECT_EQ(workingClicks, count);
}

TEST_F(Events, MessageBoxesCarryTheirCaptionAndReturnTheAnswer) {
  ShowForm();
  User().AnswerNextMessageBox(ui::idOk);
  ui::ShowMessage("Не найден файл :\nC:\\ini\\Lumbrel.ini");
  User().AnswerNextMessageBox(ui::idNo);
  EXPECT_EQ(ui::Application->MessageBox("Сохранить сделанные изменения?", testsupport::Title(),
                                        ui::mb::kYesNo),
            ui::idNo);
  User().AnswerNextMessageBox(ui::idYes);
  EXPECT_EQ(
      ui::Application->MessageBox("Удалить?", "Заголовок", ui::mb::kYesNo | ui::mb::kIconWarning),
      ui::idYes);
  const auto seen = User().MessageBoxesSeen();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].caption, testsupport::Title());
  EXPECT_EQ(seen[0].text, "Не найден файл :\nC:\\ini\\Lumbrel.ini");
  EXPECT_EQ(seen[2].caption, "Заголовок");
}

TEST_F(Events, TimersTickWhileEnabledAndAThrowingTickIsReportedWithoutStoppingThem) {
  auto* timer = new ui::TTimer(form_);
  timer->SetInterval(100);
  int ticks = 0;
  timer->OnTimer = [&](ui::TObject*) {
    if (++ticks == 1) throw ui::Exception("первый тик");
  };
  // One answer is enough: only the first tick throws, and the later ones just count.
  User().AnswerNextMessageBox(ui::idOk);
  // At 100 ms a tick, 450 ms ends midway between the fourth and the fifth, leaving equal room for
  // drift either way.
  User().Wait(450);
  // Real timers drift a little; the virtual clock gives exactly four.
  EXPECT_GE(ticks, 3);
  EXPECT_LE(ticks, 5);
  ASSERT_EQ(User().MessageBoxesSeen().size(), 1u);
  EXPECT_EQ(User().MessageBoxesSeen()[0].text, "первый тик");
  timer->SetEnabled(false);
  const int stopped = ticks;
  User().Wait(250);
  EXPECT_EQ(ticks, stopped);
}

}  // namespace
}  // namespace uitest
