// External frames, on their own and in the main window: items stacked from
// the top, each control bound to its registry value, written at every click
// and keystroke and named by the frame for the journal.
#include <chrono>

#include "FrameAloneTest.h"
#include "ProgramTest.h"
#include "ProgramTitle.h"
#include "TestEnvironment.h"
#include "UiDriver.h"
#include "app/MainForm.h"
#include "app/ProgramEnvironment.h"
#include "external/EditPathFrame.h"
#include "external/ExternalFrame.h"
#include "platform/ChangeSink.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/Shell.h"
#include "platform/Text.h"
#include "ui/StdCtrls.h"

namespace uitest {
namespace {

class ExternalFrameTest : public ProgramTest {
 protected:
  // A main database with one External frame "F" of the given items; each
  // item is its section's lines, the section named I0, I1, ...
  void StartWithItems(const std::vector<std::vector<std::string>>& items, int count = -1) {
    std::string text = testsupport::CurrentMainHeader() + "Frames=1\r\nFrame0=F\r\n\r\n[F]\r\n";
    text += "Title=Рамка\r\nType=External\r\nItems=" +
            std::to_string(count < 0 ? static_cast<int>(items.size()) : count) + "\r\n";
    for (size_t i = 0; i < items.size(); ++i)
      text += "Item" + std::to_string(i) + "=I" + std::to_string(i) + "\r\n";
    text += "\r\n";
    for (size_t i = 0; i < items.size(); ++i) {
      text += "[I" + std::to_string(i) + "]\r\n";
      for (const std::string& line : items[i]) text += line + "\r\n";
      text += "\r\n";
    }
    WriteMainDatabase(text);
    form_ = new app::TMainForm(ui::Application);
    form_->Show();
    if (windowSize_.Width > 0) {
      form_->SetBounds(form_->Left(), form_->Top(), windowSize_.Width, windowSize_.Height);
    }
    User().Pump();
    form_->tvList->SetSelected(form_->tvList->Items().GetFirstNode());
    User().Pump();
  }

  ui::TFrame& Frame() {
    EXPECT_NE(form_->CurrentFrame(), nullptr);
    return *form_->CurrentFrame();
  }
  external::TExternalFrame& ExternalFrame() {
    auto* frame = dynamic_cast<external::TExternalFrame*>(form_->CurrentFrame());
    EXPECT_NE(frame, nullptr);
    return *frame;
  }
  template <class T>
  T* Control(int index) {
    auto* control = dynamic_cast<T*>(Frame().Controls(index));
    EXPECT_NE(control, nullptr) << "control " << index;
    return control;
  }

  // The main window's outer size while the frame is built; the program's own when empty.
  ui::TSize windowSize_;
};

TEST_F(ExternalFrameTest, ItemsStackFromTheTopWithTheirSpacing) {
  StartWithItems({{"Type=Text", "Title=Заголовок"},
                  {"Type=CheckBox", "Title=Флажок", "KeyName=" + ScratchKeyName(), "KeyValue=A",
                   "ValueType=DWORD", "ValueOn=1", "ValueOff=0"},
                  {"Type=Separator"},
                  {"Type=EditText", "Title=Поле", "KeyName=" + ScratchKeyName(), "KeyValue=B"},
                  {"Type=Text", "Title=Следующий"}});
  ASSERT_EQ(Frame().ControlCount(), 5);
  const int expectedTops[] = {4, 21, 50, 65, 90};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Frame().Controls(i)->Top(), expectedTops[i]) << i;
  // The label above a field has no record of its own.
  EXPECT_EQ(ExternalFrame().ItemRecords().size(), 4u);
  EXPECT_EQ(Frame().Controls(3)->Tag(), 2);
}

TEST_F(ExternalFrameTest, OnlyWholeKeywordsWithinTheCountMakeControls) {
  StartWithItems({{"Type=CHECKBOX", "Title=один"},
                  {"Type=Check", "Title=не флажок"},
                  {"Type=EditText", "KeyName=" + ScratchKeyName(), "KeyValue=B"},
                  {"Type=Text", "Title=за счётом"}},
                 3);
  // CHECKBOX matches whatever its case, Check is no keyword, and the fourth item lies beyond the
  // count of 3; the check box and the edit remain.
  ASSERT_EQ(Frame().ControlCount(), 2);
  EXPECT_NE(Control<ui::TCheckBox>(0), nullptr);
  // No title, no label: the field starts at the current top.
  EXPECT_EQ(Control<ui::TEdit>(1)->Top(), 4 + 17 + 4);
}

TEST_F(ExternalFrameTest, CheckBoxClicksWriteTheRegistryAtOnce) {
  StartWithItems(
      {{"Type=CheckBox", "Title=Убрать из меню пункт \"Поиск\"", "KeyName=" + ScratchKeyName(),
        "KeyValue=NoFind", "ValueType=BinData", "ValueOn=01000000", "ValueOff=00000000",
        "IfNoValue=0", "DefineStatus=0", "DeleteValue=1"}});
  auto* box = Control<ui::TCheckBox>(0);
  EXPECT_FALSE(box->Checked());
  platform::TRegistry registry;
  // Opened with false, a missing key is not created, so the failure to open shows that the key is
  // still absent after the frame was built.
  EXPECT_FALSE(registry.OpenKey(scratch_, false)) << "building the frame wrote something";

  User().Click(*box);
  ASSERT_TRUE(registry.OpenKey(scratch_, false));
  // The buffer is larger than the value, so a result of 4 is the stored length: the eight hex
  // digits of ValueOn make four bytes, the first of them 1.
  std::uint8_t data[8] = {};
  EXPECT_EQ(registry.ReadBinaryData("NoFind", data), 4);
  EXPECT_EQ(data[0], 1);

  User().Click(*box);
  // With DeleteValue=1, clearing the box removes the value instead of writing the ValueOff bytes.
  EXPECT_FALSE(registry.ValueExists("NoFind"));
}

TEST_F(ExternalFrameTest, DwordEditWritesEveryNumberAndRefusesTheEmptyText) {
  StartWithItems({{"Type=EditText", "Title=Число", "KeyName=" + ScratchKeyName(), "KeyValue=N",
                   "DWORD=1", "DeleteValue=1"}});
  auto* edit = Control<ui::TEdit>(1);
  // A single answer is queued, and only the empty text at the end may use it up. Replacing "12" by
  // "1" must therefore not pass through an empty field, which would raise a message of its own.
  User().AnswerNextMessageBox(ui::idOk);
  User().Type(*edit, "1");
  User().Type(*edit, "2");
  platform::TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(scratch_, false));
  EXPECT_EQ(registry.ReadInteger("N"), 12);
  User().Replace(*edit, "1");
  EXPECT_EQ(registry.ReadInteger("N"), 1);
  // The empty text is no number: it brings up the message, and with DeleteValue=1 the stored 1
  // goes away instead of staying behind.
  User().Replace(*edit, "");
  EXPECT_FALSE(registry.ValueExists("N"));
  const auto seen = User().MessageBoxesSeen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen.back().text, "Ошибочный символ: можно вводить только числа");
}

TEST_F(ExternalFrameTest, PathItemsUseThePathEditor) {
  {
    // The inner scope ends this registry object before the program starts; the value must exist by
    // then, since the editor is expected to show it once the frame is built.
    platform::TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(scratch_, true));
    registry.WriteString("", "C:\\Windows\\notepad.exe %1");
  }
  StartWithItems({{"Type=EditText", "Title=Открывать :", "KeyName=" + ScratchKeyName(),
                   "KeyValue=", "PathName=1", "DeleteValue=1"}});
  auto* path = Control<external::TEditPathFrame>(1);
  EXPECT_EQ(path->Path(), "C:\\Windows\\notepad.exe %1");
  EXPECT_EQ(path->Height(), 22);
  // The typing goes into the inner edit of the path editor and lands after the existing text, so
  // the registry must receive the whole new path, not just the "x".
  User().Type(*path->edText, "x");
  platform::TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(scratch_, false));
  EXPECT_EQ(registry.ReadString(""), "C:\\Windows\\notepad.exe %1x");
}

TEST_F(ExternalFrameTest, LinksOpenOnlyWebAndMailAddresses) {
  struct Case {
    std::string title;
    bool mail;
    std::string opened;  // empty: refused with a message
  };
  const std::vector<Case> cases = {
      {"http://lumbrel.example.org/", false, "http://lumbrel.example.org/"},
      {"HTTPS://example.org/a?b=c", false, "HTTPS://example.org/a?b=c"},
      {"www.example.org", false, "http://www.example.org"},
      // A colon that only digits follow is a port.
      {"www.example.org:8080", false, "http://www.example.org:8080"},
      {"www.example.org:8080/a/b.html", false, "http://www.example.org:8080/a/b.html"},
      {"www.example.org:", false, ""},
      {"www.example.org:80x", false, ""},
      {"C:\\Windows\\System32\\calc.exe", false, ""},
      {"file:///C:/Windows/win.ini", false, ""},
      {"javascript:alert(1)", false, ""},
      {"mailto:support@example.org", false, ""},
      {"support@example.org", true, "mailto:support@example.org"},
  };
  std::vector<std::vector<std::string>> items;
  for (const Case& c : cases) {
    // Each case becomes one text item and so one control, which lets the loop below use the case
    // index as the control index.
    items.push_back({"Type=Text", "Title=" + c.title, "HyperLink=1",
                     std::string("Mail=") + (c.mail ? "1" : "0")});
  }
  // This extra item comes after all the cases, so its control index is cases.size().
  items.push_back({"Type=Text", "Title=просто текст", "HyperLink=0", "Mail=1"});
  StartWithItems(items);

  platform::RecordingShell shell;
  // While this object lives, requests to open something go to the recorder, so the test can read
  // each target, mode and owner.
  platform::ScopedShell scoped(shell);
  size_t refusals = 0;
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].title);
    const size_t before = shell.Requests().size();
    if (cases[i].opened.empty()) {
      // An answer is queued only where a refusal is expected. The total checked after the loop
      // then shows that the accepted links brought up no message.
      User().AnswerNextMessageBox(ui::idOk);
      ++refusals;
    }
    User().Click(*Frame().Controls(static_cast<int>(i)));
    if (cases[i].opened.empty()) {
      EXPECT_EQ(shell.Requests().size(), before);
    } else {
      // Stops the test if nothing was recorded, as the checks below read the last request.
      ASSERT_EQ(shell.Requests().size(), before + 1);
      EXPECT_EQ(shell.Requests().back().target, cases[i].opened);
      EXPECT_EQ(shell.Requests().back().mode, platform::ShowMode::Maximized);
      // What opens belongs to the main window.
      EXPECT_EQ(shell.Requests().back().owner, form_->Peer()->NativeHandle());
    }
  }
  EXPECT_EQ(User().MessageBoxesSeen().size(), refusals);
  // Without HyperLink the Mail key means nothing: a plain label.
  auto* plain = Control<ui::TLabel>(static_cast<int>(cases.size()));
  EXPECT_NE(plain->Font().Color(), ui::clBlue);
  User().Click(*plain);
  // Half of the twelve cases are refused, so six requests remain; the click on the plain label
  // must not add a seventh.
  EXPECT_EQ(shell.Requests().size(), cases.size() - refusals);
}

// A box left over from another frame carries a Tag that names nothing of the
// frame on show, or a record of it that is not the box's own.
TEST_F(ExternalFrameTest, AClickOnABoxOfNoFrameOnShowWritesNothing) {
  const std::vector<std::vector<std::vector<std::string>>> frames = {
      {{"Type=CheckBox", "Title=Флажок", "KeyName=" + ScratchKeyName(), "KeyValue=A",
        "ValueType=DWORD", "ValueOn=1", "ValueOff=0"}},
      {{"Type=Separator"}},
  };
  for (const auto& items : frames) {
    SCOPED_TRACE(items.front().front());
    if (form_) form_->Free();
    StartWithItems(items);
    auto* stray = new ui::TCheckBox(form_->MainPanel);
    stray->SetParent(form_->MainPanel);
    stray->SetTag(0);
    external::TExternalFrame& frame = ExternalFrame();
    stray->OnClick = [&frame](ui::TObject* sender) { frame.ItemChanged(sender); };
    User().Click(*stray);
    EXPECT_TRUE(stray->Checked());
    platform::TRegistry registry;
    EXPECT_FALSE(registry.OpenKey(scratch_, false)) << "the click wrote an item of the frame";
  }
  EXPECT_TRUE(User().MessageBoxesSeen().empty());
}

TEST_F(ExternalFrameTest, WideningTheWindowWidensEveryItemControl) {
  StartWithItems({{"Type=CheckBox", "Title=Флажок", "KeyName=" + ScratchKeyName(), "KeyValue=A",
                   "ValueType=DWORD", "ValueOn=1", "ValueOff=0"},
                  {"Type=EditText", "KeyName=" + ScratchKeyName(), "KeyValue=B"},
                  {"Type=EditText", "KeyName=" + ScratchKeyName(), "KeyValue=C", "PathName=1"}});
  User().ResizeByUser(*form_, 760, 420);
  for (int i = 0; i < Frame().ControlCount(); ++i) {
    EXPECT_EQ(Frame().Controls(i)->Left(), 4) << i;
    // The width leaves a margin of 4 on each side, hence the 8. No item has a title that would add
    // a label, so the path editor is control 2.
    EXPECT_EQ(Frame().Controls(i)->Width(), form_->MainPanel->Width() - 8) << i;
  }
  // The browse button keeps to the right edge of its widened editor.
  auto* path = Control<external::TEditPathFrame>(2);
  EXPECT_EQ(path->sbBrowse->Left() + path->sbBrowse->Width(), path->Width());
}

// More check boxes than a 640 x 480 window shows, each on a value of its own.
TEST_F(ExternalFrameTest, ALongFrameScrollsToTheFocusedItemWithTheWheelAndWithTheBar) {
  constexpr int kCount = 40;
  std::vector<std::vector<std::string>> items;
  for (int i = 0; i < kCount; ++i) {
    items.push_back({"Type=CheckBox", "Title=Пункт " + std::to_string(i),
                     "KeyName=" + ScratchKeyName(), "KeyValue=V" + std::to_string(i),
                     "ValueType=DWORD", "ValueOn=1", "ValueOff=0"});
  }
  // Must be set before StartWithItems, which applies it ahead of building the frame.
  windowSize_ = {640, 480};
  StartWithItems(items);
  ui::TFrame& frame = Frame();
  ASSERT_EQ(frame.ControlCount(), kCount);
  ASSERT_TRUE(frame.ScrollBarVisible());
  auto* first = Control<ui::TCheckBox>(0);
  auto* last = Control<ui::TCheckBox>(kCount - 1);
  const int page = frame.ClientHeight();
  // The furthest scroll position puts the bottom of the last item on the bottom edge of the
  // visible page.
  const int end = last->Top() + last->Height() - page;
  EXPECT_EQ(frame.MaxScrollPosition(), end);
  EXPECT_EQ(frame.ScrollPosition(), 0);
  // The items keep their margins beside the bar.
  EXPECT_LT(frame.ClientWidth(), form_->MainPanel->Width());
  for (int i = 0; i < kCount; ++i) {
    EXPECT_EQ(frame.Controls(i)->Left(), 4) << i;
    EXPECT_EQ(frame.Controls(i)->Width(), frame.ClientWidth() - 8) << i;
  }
  // Top() does not change with scrolling, so the position is subtracted to get the place on
  // screen; the whole control has to fit, not just a part of it.
  const auto inView = [&](const ui::TControl& control) {
    const int top = control.Top() - frame.ScrollPosition();
    return top >= 0 && top + control.Height() <= page;
  };
  EXPECT_FALSE(inView(*last));

  first->SetFocus();
  User().Pump();
  for (int i = 1; i < kCount; ++i) {
    // Each Tab moves the focus on by one item, and the frame must follow so that the focused item
    // is fully visible. The ASSERT ends the walk at the first wrong focus, as the later steps
    // would all be off.
    User().PressKey(*form_, ui::vkTab);
    ASSERT_EQ(User().FocusedControl(), frame.Controls(i)) << i;
    EXPECT_TRUE(inView(*frame.Controls(i))) << i;
  }
  EXPECT_EQ(frame.ScrollPosition(), end);
  // The frame is scrolled to its end here. Writing V39 and not V0 shows that the click reaches the
  // item at its scrolled place.
  User().Click(*last);
  platform::TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(scratch_, false));
  EXPECT_EQ(registry.ReadInteger("V39"), 1);
  EXPECT_FALSE(registry.ValueExists("V0"));

  // Back to the top with the focus; then the wheel, three lines a notch.
  first->SetFocus();
  User().Pump();
  EXPECT_EQ(frame.ScrollPosition(), 0);
  const int notch = ui::TFrame::kWheelLines * ui::TFrame::kLineStep;
  // One wheel notch is 120, and a negative delta scrolls down. From 0, one notch and then two give
  // 3 notches, and one back up leaves 2.
  User().TurnWheel(-120);
  EXPECT_EQ(frame.ScrollPosition(), notch);
  User().TurnWheel(-240);
  EXPECT_EQ(frame.ScrollPosition(), 3 * notch);
  User().TurnWheel(120);
  EXPECT_EQ(frame.ScrollPosition(), 2 * notch);
  // Forty notches at once overshoot the range, so the position must stop at the end.
  User().TurnWheel(-120 * kCount);
  EXPECT_EQ(frame.ScrollPosition(), end);
  EXPECT_TRUE(inView(*last));

  struct Step {
    ui::TScrollCode code;
    int position;
  };
  // The steps run in order, each from where the one before left off. The second scInLineUp at 0
  // and the scLineDown at the end must not leave the range. The page down expects no clamping, so
  // the list must stay long enough for a line plus a page to fit within end.
  const Step steps[] = {{ui::scTop, 0},
                        {ui::scLineDown, ui::TFrame::kLineStep},
                        {ui::scPageDown, ui::TFrame::kLineStep + page},
                        {ui::scLineUp, page},
                        {ui::scPageUp, 0},
                        {ui::scLineUp, 0},
                        {ui::scBottom, end},
                        {ui::scLineDown, end},
                        {ui::scPageUp, end - page}};
  for (const Step& step : steps) {
    User().Scroll(frame, step.code);
    EXPECT_EQ(frame.ScrollPosition(), step.position) << step.code;
  }

  // Tall enough for all: no bar, the items as wide as the panel gives.
  User().ResizeByUser(*form_, 640, 900);
  EXPECT_FALSE(frame.ScrollBarVisible());
  EXPECT_EQ(frame.ScrollPosition(), 0);
  EXPECT_EQ(frame.ClientWidth(), form_->MainPanel->Width());
  for (int i = 0; i < kCount; ++i) {
    EXPECT_EQ(frame.Controls(i)->Width(), form_->MainPanel->Width() - 8) << i;
  }
}

TEST_F(ExternalFrameTest, LabelsTakeThePanelWidthOnOneLineInTheFrameFont) {
  std::string longTitle;
  while (longTitle.size() < 400) longTitle += "Заголовок, который длиннее окна ";
  StartWithItems(
      {{"Type=Text", "Title=" + longTitle},
       {"Type=Text", "Title=Жирный заголовок", "Bold=1"},
       {"Type=Text", "Title=http://lumbrel.example.org/", "HyperLink=1"},
       {"Type=EditText", "Title=" + longTitle, "KeyName=" + ScratchKeyName(), "KeyValue=B"}});
  // The label widths below are compared with the whole panel, which holds only while no bar takes
  // a part of it.
  EXPECT_FALSE(Frame().ScrollBarVisible());
  // Control 3 is the label above the field; the edit itself is control 4 and is left out.
  const int labels[] = {0, 1, 2, 3};
  const auto expectOneLineAcrossThePanel = [&] {
    for (int i : labels) {
      auto* label = Control<ui::TLabel>(i);
      ASSERT_NE(label, nullptr);
      EXPECT_TRUE(label->EndEllipsis()) << i;
      EXPECT_EQ(label->Left(), 4) << i;
      EXPECT_EQ(label->Width(), form_->MainPanel->Width() - 8) << i;
      EXPECT_EQ(label->Height(), ui::metrics::kLabelHeight) << i;
    }
  };
  expectOneLineAcrossThePanel();
  // First narrower, then wider: the labels must follow in both directions and stay one line high,
  // however long the title.
  User().ResizeByUser(*form_, 560, 400);
  expectOneLineAcrossThePanel();
  User().ResizeByUser(*form_, 760, 420);
  expectOneLineAcrossThePanel();

  const ui::TFont& frameFont = Frame().Font();
  EXPECT_EQ(frameFont.Name(), form_->Font().Name());
  // Bold and link labels may differ from the frame's font in style and colour, but not in name or
  // size.
  for (int i : {1, 2}) {
    const ui::TFont& font = Control<ui::TLabel>(i)->Font();
    EXPECT_EQ(font.Name(), frameFont.Name()) << i;
    EXPECT_EQ(font.Size(), frameFont.Size()) << i;
  }
  EXPECT_TRUE(Control<ui::TLabel>(1)->Font().Bold());
  EXPECT_TRUE(Control<ui::TLabel>(2)->Font().Underline());
}

TEST_F(ExternalFrameTest, APathItemShowsItsHintOverItsFieldAndTheButtonKeepsItsOwn) {
  StartWithItems({{"Type=EditText", "Title=Программа", "Hint=Где лежит программа",
                   "KeyName=" + ScratchKeyName(), "KeyValue=P", "PathName=1"}});
  auto* path = Control<external::TEditPathFrame>(1);
  ASSERT_NE(path, nullptr);
  // Below the item's own hint, when a change of it takes effect.
  const std::string hint = "Где лежит программа\nВступает в силу: сразу";
  EXPECT_EQ(path->Hint(), hint);
  EXPECT_EQ(path->edText->Hint(), hint);
  EXPECT_TRUE(path->edText->ShowHint());
  EXPECT_EQ(path->sbBrowse->Hint(), "Пролистать");
  EXPECT_TRUE(path->sbBrowse->ShowHint());
}

// Built from its section and database alone, without a main window.
class ExternalFrameAloneTest : public FrameAloneTest {
 protected:
  external::TExternalFrame* BuildItems(const std::vector<Lines>& items) {
    Lines database = {"[F]", "Title=Рамка", "Type=External",
                      "Items=" + std::to_string(items.size())};
    for (size_t i = 0; i < items.size(); ++i) {
      database.push_back("Item" + std::to_string(i) + "=I" + std::to_string(i));
    }
    for (size_t i = 0; i < items.size(); ++i) {
      database.push_back("");
      database.push_back("[I" + std::to_string(i) + "]");
      database.insert(database.end(), items[i].begin(), items[i].end());
    }
    auto* frame = dynamic_cast<external::TExternalFrame*>(Build(database));
    EXPECT_NE(frame, nullptr);
    return frame;
  }
};

TEST_F(ExternalFrameAloneTest, ItsItemsStackInThePanelEachWithItsOwnRecord) {
  external::TExternalFrame* frame =
      BuildItems({{"Type=Text", "Title=Заголовок"},
                  {"Type=CheckBox", "Title=Флажок", "KeyName=" + ScratchKeyName(), "KeyValue=A",
                   "ValueType=DWORD", "ValueOn=1", "ValueOff=0"},
                  {"Type=Separator"},
                  {"Type=EditText", "Title=Поле", "KeyName=" + ScratchKeyName(), "KeyValue=B"}});
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->Parent(), panel_);
  EXPECT_EQ(frame->Width(), panel_->ClientWidth());
  ASSERT_EQ(frame->ControlCount(), 4);
  EXPECT_NE(Control<ui::TLabel>(0), nullptr);
  EXPECT_NE(Control<ui::TCheckBox>(1), nullptr);
  EXPECT_EQ(Control<ui::TLabel>(2)->Caption(), "Поле");
  EXPECT_NE(Control<ui::TEdit>(3), nullptr);
  const int tops[] = {4, 21, 50, 65};
  const int tags[] = {0, 1, 0, 2};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(frame->Controls(i)->Top(), tops[i]) << i;
    EXPECT_EQ(frame->Controls(i)->Tag(), tags[i]) << i;
    EXPECT_EQ(frame->Controls(i)->Left(), 4) << i;
    EXPECT_EQ(frame->Controls(i)->Width(), panel_->Width() - 8) << i;
  }
  // The separator takes room but no record; the field's title none either.
  ASSERT_EQ(frame->ItemRecords().size(), 3u);
  const char* sections[] = {"I0", "I1", "I3"};
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(frame->ItemRecords()[i].Section, sections[i]) << i;
  platform::TRegistry registry;
  EXPECT_FALSE(registry.OpenKey(scratch_, false)) << "building the frame wrote something";
}

// What the services tell the journal, with what the frame on show names it at that moment.
class NamingSink : public platform::ChangeSink {
 public:
  explicit NamingSink(const external::TExternalFrame& frame) : frame_(frame) {}
  void Changing(const platform::Change& change) override {
    pending_ = change.name;
    context_ = frame_.ItemContext();
  }
  void Changed(bool made) override {
    if (made && context_) {
      seen_.push_back(pending_ + ": " + context_->setting + " " + context_->shownOld + ">" +
                      context_->shownNew);
    } else if (made) {
      seen_.push_back(pending_ + ": unnamed");
    }
  }
  const std::vector<std::string>& Seen() const { return seen_; }

 private:
  const external::TExternalFrame& frame_;
  std::string pending_;
  std::optional<core::JournalContext> context_;
  std::vector<std::string> seen_;
};

TEST_F(ExternalFrameAloneTest, AWriteThroughAnItemIsNamedByTheFrameAfterTheItem) {
  external::TExternalFrame* frame = BuildItems(
      {{"Type=CheckBox", "Title=Флажок", "KeyName=" + ScratchKeyName(), "KeyValue=A",
        "ValueType=DWORD", "ValueOn=1", "ValueOff=0"},
       {"Type=EditText", "Title=Число", "KeyName=" + ScratchKeyName(), "KeyValue=N", "DWORD=1"}});
  ASSERT_NE(frame, nullptr);
  NamingSink sink(*frame);
  const platform::ScopedChangeSink installed(sink);
  User().Click(*Control<ui::TCheckBox>(0));
  User().Type(*Control<ui::TEdit>(2), "7");
  User().Click(*Control<ui::TCheckBox>(0));
  // The key's creation comes first; a box's value is put down afresh, so
  // the second click deletes and writes it: each change is the item's.
  EXPECT_EQ(sink.Seen(),
            (std::vector<std::string>{": Флажок выключено>включено", "A: Флажок выключено>включено",
                                      "N: Число >«7»", "A: Флажок включено>выключено",
                                      "A: Флажок включено>выключено"}));
  EXPECT_FALSE(frame->ItemContext()) << "named only while its write runs";
  platform::TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(scratch_, false));
  EXPECT_EQ(registry.ReadInteger("A"), 0);
  EXPECT_EQ(registry.ReadInteger("N"), 7);
}

TEST_F(ExternalFrameAloneTest, ACheckBoxDllItemKeepsItsOwnLoadOfItsLibraryAsLongAsTheFrame) {
  const std::vector<Lines> items = {
      {"Type=CheckBoxDll", "Title=Флажок модуля", "DLL=LumbrelCheckBoxPlugin.dll"}};
  external::TExternalFrame* frame = BuildItems(items);
  ASSERT_NE(frame, nullptr);
  // The library says checked until told otherwise.
  auto* box = Control<ui::TCheckBox>(0);
  EXPECT_TRUE(box->Checked());
  ASSERT_EQ(frame->ItemRecords().size(), 1u);
  EXPECT_TRUE(frame->ItemRecords()[0].Module);
  EXPECT_EQ(frame->ItemRecords()[0].DllPath, DllFolder() + "LumbrelCheckBoxPlugin.dll");
  User().Click(*box);
  EXPECT_EQ(Calls("LumbrelCheckBoxPlugin.dll"), (Lines{"CheckBoxFunc 2", "CheckBoxFunc 0"}));

  // Freed with the frame: a new load starts from the library's first state.
  FreeFrame();
  ASSERT_NE(BuildItems(items), nullptr);
  EXPECT_TRUE(Control<ui::TCheckBox>(0)->Checked());
  EXPECT_TRUE(User().MessageBoxesSeen().empty());
}

}  // namespace
}  // namespace uitest
