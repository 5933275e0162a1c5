// Plug-in libraries in the main window, with test libraries of our own in the
// dll folder of a temporary program folder: DLL frames in item and window
// mode, CheckBoxDll items, when each load is made and released, and the
// message for every way a library can fail.
#include <windows.h>

#include <algorithm>

#include "ProgramTest.h"
#include "ProgramTitle.h"
#include "TestEnvironment.h"
#include "TestPluginFiles.h"
#include "TestSupport.h"
#include "UiDriver.h"
#include "app/MainForm.h"
#include "app/ProgramEnvironment.h"
#include "external/ExternalFrame.h"
#include "external/PluginFrame.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "ui/StdCtrls.h"
#include "ui/win32/Win32Backend.h"

namespace uitest {
namespace {

using Lines = std::vector<std::string>;

class PluginFrameTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ASSERT_TRUE(platform::MakeDirectory(DllFolder()));
    for (const wchar_t* name :
         {L"LumbrelItemPlugin.dll", L"LumbrelAllSixPlugin.dll", L"LumbrelWindowPlugin.dll",
          L"LumbrelCheckBoxPlugin.dll", L"LumbrelEmptyPlugin.dll"}) {
      const std::wstring from = testsupport::ExecutableFolder() + L"plugins\\" + name;
      const std::wstring to = text::Widen(DllFolder()) + name;
      ASSERT_TRUE(CopyFileW(from.c_str(), to.c_str(), FALSE)) << text::Narrow(name);
    }
    // Not a library at all: it exists but does not load.
    platform::WriteFileAtomically(DllFolder() + "Broken.dll", "not a library");
  }

  std::string DllFolder() const { return folder_.Path() + "dll\\"; }
  std::string DllPath(const std::string& name) const { return DllFolder() + name; }

  void Configure(const std::string& library, const Lines& lines) {
    ConfigurePlugin(DllFolder(), library, lines);
  }
  Lines Calls(const std::string& library) const { return PluginCalls(DllFolder(), library); }
  static size_t CountOf(const Lines& calls, const std::string& call) {
    return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
  }
  bool Loaded(const std::string& library) const {
    return GetModuleHandleW(text::Widen(DllPath(library)).c_str()) != nullptr;
  }

  // A main database: frame "D" of Type DLL on `dll`, frame "C" an External
  // frame of CheckBoxDll items on `checkBoxDlls`, and frame "S" showing nothing.
  void Start(const std::string& dll, const Lines& checkBoxDlls = {}) {
    std::string db = testsupport::CurrentMainHeader() +
                     "Frames=3\r\nFrame0=D\r\nFrame1=C\r\n"
                     "Frame2=S\r\n\r\n[D]\r\nTitle=Модуль\r\nType=DLL\r\nDLL=" +
                     dll + "\r\n\r\n[C]\r\nTitle=Флажки\r\nType=External\r\nItems=" +
                     std::to_string(checkBoxDlls.size()) + "\r\n";
    for (size_t i = 0; i < checkBoxDlls.size(); ++i) {
      db += "Item" + std::to_string(i) + "=I" + std::to_string(i) + "\r\n";
    }
    for (size_t i = 0; i < checkBoxDlls.size(); ++i) {
      db += "\r\n[I" + std::to_string(i) + "]\r\nType=CheckBoxDll\r\nTitle=Флажок " +
            std::to_string(i) + "\r\nDLL=" + checkBoxDlls[i] + "\r\n";
    }
    db += "\r\n[S]\r\nTitle=Пусто\r\nType=Separator\r\n";
    WriteMainDatabase(db);
    form_ = new app::TMainForm(ui::Application);
    form_->Show();
    User().Pump();
  }
  void Select(int node) {
    ui::TTreeNode* n = form_->tvList->Items().GetFirstNode();
    for (int i = 0; i < node; ++i) n = n->GetNext();
    form_->tvList->SetSelected(n);
    User().Pump();
  }
  void SelectDll() { Select(0); }
  void SelectCheckBoxes() { Select(1); }
  void SelectEmpty() { Select(2); }

  ui::TFrame& Frame() {
    EXPECT_NE(form_->CurrentFrame(), nullptr);
    return *form_->CurrentFrame();
  }
  external::TPluginFrame& PluginFrame() {
    auto* frame = dynamic_cast<external::TPluginFrame*>(form_->CurrentFrame());
    EXPECT_NE(frame, nullptr);
    return *frame;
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
};

TEST_F(PluginFrameTest, ALibraryWithAllSixExportsIsUsedInItemMode) {
  Configure("LumbrelAllSixPlugin.dll", {"0|Метка||"});
  Start("LumbrelAllSixPlugin.dll");
  SelectDll();
  EXPECT_EQ(Calls("LumbrelAllSixPlugin.dll"),
            (Lines{"GetItemCount=1", "GetItemCount=1", "GetItemInfo 0", "GetItemCount=1"}));
  ASSERT_EQ(Frame().ControlCount(), 1);
  EXPECT_EQ(Control<ui::TLabel>(0)->Caption(), "Метка");
  EXPECT_TRUE(User().MessageBoxesSeen().empty());
}

TEST_F(PluginFrameTest, NoItemsGiveAnEmptyFrameWithoutAskingForOne) {
  Configure("LumbrelItemPlugin.dll", {});
  Start("LumbrelItemPlugin.dll");
  SelectDll();
  EXPECT_EQ(Frame().ControlCount(), 0);
  EXPECT_TRUE(Frame().AutoScroll());
  EXPECT_EQ(Calls("LumbrelItemPlugin.dll"), (Lines{"GetItemCount=0"}));
  EXPECT_EQ(PluginFrame().ItemCount(), 0u);
}

TEST_F(PluginFrameTest, ItemsBecomeControlsStackedFromTheTopWhileTheCountGrows) {
  Configure("LumbrelItemPlugin.dll", {"grow", "0|Метка|Подсказка метки|", "1|Флажок|Подсказка|1",
                                      "3|||", "2|Поле|Подсказка поля|начало", "9|Никакой||"});
  Start("LumbrelItemPlugin.dll");
  SelectDll();
  // The count grows by one with every item handed out: all five are asked for.
  EXPECT_EQ(Calls("LumbrelItemPlugin.dll"),
            (Lines{"GetItemCount=1", "GetItemCount=1", "GetItemInfo 0", "GetItemCount=2",
                   "GetItemInfo 1", "GetItemCount=3", "GetItemInfo 2", "GetItemCount=4",
                   "GetItemInfo 3", "GetItemCount=5", "GetItemInfo 4", "GetItemCount=5"}));
  ASSERT_EQ(Frame().ControlCount(), 4);
  auto* label = Control<ui::TLabel>(0);
  auto* box = Control<ui::TCheckBox>(1);
  auto* editLabel = Control<ui::TLabel>(2);
  auto* edit = Control<ui::TEdit>(3);
  ASSERT_TRUE(label && box && editLabel && edit);
  const int tops[] = {4, 21, 50, 65};
  const int tags[] = {0, 1, 3, 3};
  for (int i = 0; i < 4; ++i) {
    ui::TControl* control = Frame().Controls(i);
    EXPECT_EQ(control->Top(), tops[i]) << i;
    EXPECT_EQ(control->Tag(), tags[i]) << i;
    EXPECT_EQ(control->Left(), 4) << i;
    EXPECT_EQ(control->Width(), form_->MainPanel->Width() - 8) << i;
  }
  EXPECT_EQ(label->Caption(), "Метка");
  EXPECT_EQ(label->Hint(), "Подсказка метки");
  EXPECT_TRUE(label->ShowHint());
  EXPECT_EQ(box->Caption(), "Флажок");
  EXPECT_TRUE(box->Checked());
  EXPECT_EQ(editLabel->Caption(), "Поле");
  EXPECT_EQ(edit->Text(), "начало");
  // Five items taken, the frame holding the load of the library they came from.
  const void* module = GetModuleHandleW(text::Widen(DllPath("LumbrelItemPlugin.dll")).c_str());
  EXPECT_EQ(PluginFrame().ItemCount(), 5u);
  EXPECT_EQ(PluginFrame().Library().Module(), module);
  EXPECT_TRUE(User().MessageBoxesSeen().empty());
}

TEST_F(PluginFrameTest, ChangesAreSentAsTheLibraryDescribesTheItem) {
  Configure("LumbrelItemPlugin.dll", {"1|Флажок||0", "2|Поле||"});
  Start("LumbrelItemPlugin.dll");
  SelectDll();
  auto* box = Control<ui::TCheckBox>(0);
  auto* edit = Control<ui::TEdit>(2);
  ASSERT_TRUE(box && edit);
  const size_t built = Calls("LumbrelItemPlugin.dll").size();

  User().Type(*edit, "ab");
  User().Click(*box);
  Lines calls = Calls("LumbrelItemPlugin.dll");
  calls.erase(calls.begin(), calls.begin() + static_cast<long>(built));
  EXPECT_EQ(calls, (Lines{"GetItemInfo 1", "SetItemInfo 1 kind=2 text=a", "GetItemInfo 1",
                          "SetItemInfo 1 kind=2 text=ab", "GetItemInfo 0",
                          "SetItemInfo 0 kind=1 checked=1"}));

  // A text longer than the record holds is cut to 2047 characters.
  std::string longText;
  for (int i = 0; i < 3000; ++i) longText += "ж";
  User().Replace(*edit, longText);
  std::string expected;
  for (int i = 0; i < 2047; ++i) expected += "ж";
  EXPECT_EQ(Calls("LumbrelItemPlugin.dll").back(), "SetItemInfo 1 kind=2 text=" + expected);
}

// A box left over from another frame: its Tag names an item of the library
// on show, which must not hear of the click.
TEST_F(PluginFrameTest, AClickOnABoxOfNoFrameOnShowSendsNothing) {
  Configure("LumbrelItemPlugin.dll", {"1|Флажок||0"});
  Start("LumbrelItemPlugin.dll");
  SelectDll();
  const size_t built = Calls("LumbrelItemPlugin.dll").size();
  auto* stray = new ui::TCheckBox(form_->MainPanel);
  stray->SetParent(form_->MainPanel);
  stray->SetTag(0);
  external::TPluginFrame& frame = PluginFrame();
  stray->OnClick = [&frame](ui::TObject* sender) { frame.ItemChanged(sender); };
  User().Click(*stray);
  EXPECT_TRUE(stray->Checked());
  EXPECT_EQ(Calls("LumbrelItemPlugin.dll").size(), built);
  EXPECT_TRUE(User().MessageBoxesSeen().empty());
}

TEST_F(PluginFrameTest, TextsAreReadOnlyToTheEndOfTheirField) {
  Configure("LumbrelItemPlugin.dll", {"0|#fill||"});
  Start("LumbrelItemPlugin.dll");
  SelectDll();
  auto* label = Control<ui::TLabel>(0);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->Caption(), std::string(256, 'W'));
  EXPECT_EQ(label->Hint(), std::string(2048, 'H'));
}

TEST_F(PluginFrameTest, LeavingTheFrameFreesTheLibraryAndShowingItAgainLoadsItAgain) {
  Configure("LumbrelItemPlugin.dll", {"0|Метка||"});
  Start("LumbrelItemPlugin.dll");
  SelectDll();
  EXPECT_TRUE(Loaded("LumbrelItemPlugin.dll"));
  SelectEmpty();
  Lines calls = Calls("LumbrelItemPlugin.dll");
  EXPECT_EQ(CountOf(calls, "FreeResourceFunc"), 1u);
  EXPECT_EQ(calls.back(), "FreeResourceFunc");
  EXPECT_FALSE(Loaded("LumbrelItemPlugin.dll"));
  EXPECT_EQ(form_->CurrentFrame(), nullptr);

  SelectDll();
  EXPECT_TRUE(Loaded("LumbrelItemPlugin.dll"));
  calls = Calls("LumbrelItemPlugin.dll");
  EXPECT_EQ(CountOf(calls, "GetItemInfo 0"), 2u);
  // Destroying the window says goodbye to the library as well.
  form_->Free();
  form_ = nullptr;
  EXPECT_EQ(CountOf(Calls("LumbrelItemPlugin.dll"), "FreeResourceFunc"), 2u);
  EXPECT_FALSE(Loaded("LumbrelItemPlugin.dll"));
}

TEST_F(PluginFrameTest, AWindowModeLibraryBuildsInTheShownFrameAndCleansUpBeforeRelease) {
  Start("LumbrelWindowPlugin.dll");
  SelectDll();
  Lines calls = Calls("LumbrelWindowPlugin.dll");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_TRUE(calls[0].starts_with("CreateFrameFunc window=1 visible=1 width=")) << calls[0];
  EXPECT_FALSE(calls[0].find("width=0 ") != std::string::npos) << calls[0];
  EXPECT_TRUE(calls[0].ends_with(" frame=1")) << calls[0];
  HWND frameWindow = ui::win32::Handle(Frame());
  HWND button = FindWindowExW(frameWindow, nullptr, L"Button", L"Кнопка модуля");
  EXPECT_NE(button, nullptr);
  EXPECT_EQ(Frame().ControlCount(), 0) << "the host adds nothing";

  SelectEmpty();
  EXPECT_EQ(Calls("LumbrelWindowPlugin.dll").back(), "FreeResourceFunc button=1");
  EXPECT_FALSE(IsWindow(button));
  EXPECT_FALSE(Loaded("LumbrelWindowPlugin.dll"));
}

TEST_F(PluginFrameTest, EachCheckBoxDllItemLoadsAndAsksItsLibraryUntilTheFrameChanges) {
  Start("LumbrelEmptyPlugin.dll", {"LumbrelCheckBoxPlugin.dll", "LumbrelCheckBoxPlugin.dll"});
  SelectCheckBoxes();
  EXPECT_EQ(Calls("LumbrelCheckBoxPlugin.dll"), (Lines{"CheckBoxFunc 2", "CheckBoxFunc 2"}));
  auto* first = Control<ui::TCheckBox>(0);
  auto* second = Control<ui::TCheckBox>(1);
  ASSERT_TRUE(first && second);
  EXPECT_TRUE(first->Checked());
  EXPECT_TRUE(second->Checked());
  const std::vector<external::TItemRecord>& records = ExternalFrame().ItemRecords();
  ASSERT_EQ(records.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_TRUE(records[i].Module) << i;
    EXPECT_EQ(records[i].DllPath, DllPath("LumbrelCheckBoxPlugin.dll"));
    // Appended, not concatenated: GCC 12 misreads "I" + std::to_string(i).
    std::string section = "I";
    section += std::to_string(i);
    EXPECT_EQ(records[i].Section, section);
  }

  User().Click(*first);
  User().Click(*first);
  EXPECT_EQ(Calls("LumbrelCheckBoxPlugin.dll"),
            (Lines{"CheckBoxFunc 2", "CheckBoxFunc 2", "CheckBoxFunc 0", "CheckBoxFunc 1"}));

  // Two loads: releasing one keeps the library, the change of frame ends both.
  HMODULE module = GetModuleHandleW(text::Widen(DllPath("LumbrelCheckBoxPlugin.dll")).c_str());
  ASSERT_NE(module, nullptr);
  SelectEmpty();
  EXPECT_FALSE(Loaded("LumbrelCheckBoxPlugin.dll"));
  EXPECT_TRUE(User().MessageBoxesSeen().empty());
}

struct FrameFailure {
  const char* dll;
  const char* message;  // before the path
  const char* library;  // whose log must stay empty, or null
};

TEST_F(PluginFrameTest, AFrameLibraryThatFailsIsNamedInItsMessage) {
  const std::string here = DllFolder();
  const FrameFailure cases[] = {
      {"Missing.dll", "Error load dll :\n", nullptr},
      {"Broken.dll", "Error load dll :\n", nullptr},
      {"LumbrelEmptyPlugin.dll", "Error in format DLL :\n", nullptr},
      // Names that would load the library from elsewhere are refused.
      {"..\\dll\\LumbrelItemPlugin.dll", "Error load dll :\n", "LumbrelItemPlugin.dll"},
      {"sub/../LumbrelItemPlugin.dll", "Error load dll :\n", "LumbrelItemPlugin.dll"},
      {"", "Error load dll :\n", nullptr},
  };
  for (const FrameFailure& c : cases) {
    SCOPED_TRACE(c.dll);
    if (form_) form_->Free();
    form_ = nullptr;
    Start(c.dll);
    User().AnswerNextMessageBox(ui::idOk);
    SelectDll();
    const auto seen = User().MessageBoxesSeen();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().text, c.message + here + c.dll);
    EXPECT_EQ(Frame().ControlCount(), 0);
    EXPECT_FALSE(PluginFrame().Library());
    if (c.library) {
      EXPECT_TRUE(Calls(c.library).empty());
    }
  }
  // A full path in the key is refused as well.
  form_->Free();
  form_ = nullptr;
  const std::string full = DllPath("LumbrelItemPlugin.dll");
  Start(full);
  User().AnswerNextMessageBox(ui::idOk);
  SelectDll();
  EXPECT_EQ(User().MessageBoxesSeen().back().text, "Error load dll :\n" + here + full);
  EXPECT_TRUE(Calls("LumbrelItemPlugin.dll").empty());
  EXPECT_FALSE(Loaded("LumbrelEmptyPlugin.dll"));
}

TEST_F(PluginFrameTest, ACheckBoxLibraryThatFailsLeavesTheBoxUncheckedAndSaysSo) {
  const std::string here = DllFolder();
  const Lines dlls = {"Missing.dll", "Broken.dll", "LumbrelEmptyPlugin.dll",
                      "..\\dll\\LumbrelCheckBoxPlugin.dll", "C:\\LumbrelCheckBoxPlugin.dll"};
  Start("LumbrelEmptyPlugin.dll", dlls);
  for (size_t i = 0; i < dlls.size(); ++i) User().AnswerNextMessageBox(ui::idOk);
  SelectCheckBoxes();
  const auto seen = User().MessageBoxesSeen();
  const Lines expected = {
      "Dll not found !\n" + here + dlls[0], "Error Load dll !\n" + here + dlls[1],
      "Function not found : CheckBoxFunc\nin dll :\n" + here + dlls[2],
      "Dll not found !\n" + here + dlls[3], "Dll not found !\n" + here + dlls[4]};
  ASSERT_EQ(seen.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(seen[i].text, expected[i]) << i;
    EXPECT_FALSE(Control<ui::TCheckBox>(static_cast<int>(i))->Checked()) << i;
  }
  EXPECT_TRUE(Calls("LumbrelCheckBoxPlugin.dll").empty());
  // The library without the function stays loaded with its record.
  EXPECT_TRUE(ExternalFrame().ItemRecords()[2].Module);
  EXPECT_TRUE(Loaded("LumbrelEmptyPlugin.dll"));

  // A click without a usable CheckBoxFunc sends nothing and says so.
  for (int i : {0, 2}) {
    User().AnswerNextMessageBox(ui::idOk);
    User().Click(*Control<ui::TCheckBox>(i));
    EXPECT_EQ(User().MessageBoxesSeen().back().text, "Function not found : CheckBoxFunc") << i;
  }
  EXPECT_EQ(User().MessageBoxesSeen().size(), expected.size() + 2);

  SelectEmpty();
  EXPECT_FALSE(Loaded("LumbrelEmptyPlugin.dll"));
}

// Forty check boxes in a 640 x 480 window: the last is reached by the
// focus, the wheel and the bar, and a real click where it shows reaches the library.
TEST_F(PluginFrameTest, TheLastOfFortyItemsScrollsIntoViewAndTakesAClickWhereItShows) {
  constexpr int kCount = 40;
  Lines items;
  for (int i = 0; i < kCount; ++i) items.push_back("1|Пункт " + std::to_string(i) + "||0");
  Configure("LumbrelItemPlugin.dll", items);
  Start("LumbrelItemPlugin.dll");
  form_->SetBounds(form_->Left(), form_->Top(), 640, 480);
  User().Pump();
  SelectDll();
  ui::TFrame& frame = Frame();
  ASSERT_EQ(frame.ControlCount(), kCount);
  HWND window = ui::win32::Handle(frame);
  ASSERT_TRUE(frame.ScrollBarVisible());
  EXPECT_TRUE(GetWindowLongW(window, GWL_STYLE) & WS_VSCROLL);
  auto* first = Control<ui::TCheckBox>(0);
  auto* last = Control<ui::TCheckBox>(kCount - 1);
  HWND lastWindow = ui::win32::Handle(*last);
  RECT client{};
  GetClientRect(window, &client);
  // Wholly inside the frame's client area, as the user sees it.
  const auto shown = [&](HWND child) {
    RECT place{};
    GetWindowRect(child, &place);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
    return place.top >= 0 && place.bottom <= client.bottom && place.right <= client.right;
  };
  EXPECT_FALSE(shown(lastWindow));
  EXPECT_TRUE(shown(ui::win32::Handle(*first)));

  const auto clickWhereItShows = [&] {
    RECT place{};
    GetWindowRect(lastWindow, &place);
    const POINT point{place.left + 8, (place.top + place.bottom) / 2};
    ASSERT_EQ(WindowFromPoint(point), lastWindow);
    testsupport::MouseClick(point);
    User().Wait(150);
  };

  first->SetFocus();
  User().Pump();
  for (int i = 1; i < kCount; ++i) User().PressKey(*form_, ui::vkTab);
  ASSERT_EQ(GetFocus(), lastWindow);
  EXPECT_TRUE(shown(lastWindow));
  clickWhereItShows();
  EXPECT_TRUE(last->Checked());
  EXPECT_EQ(Calls("LumbrelItemPlugin.dll").back(), "SetItemInfo 39 kind=1 checked=1");

  // From the top again, by the wheel over the focused first box.
  first->SetFocus();
  User().Pump();
  EXPECT_FALSE(shown(lastWindow));
  while (frame.ScrollPosition() < frame.MaxScrollPosition()) {
    const int before = frame.ScrollPosition();
    User().TurnWheel(-120);
    ASSERT_GT(frame.ScrollPosition(), before);
  }
  EXPECT_TRUE(shown(lastWindow));
  clickWhereItShows();
  EXPECT_FALSE(last->Checked());
  EXPECT_EQ(Calls("LumbrelItemPlugin.dll").back(), "SetItemInfo 39 kind=1 checked=0");

  // And by the bar's thumb, dragged to the end of its track (the pointer
  // stays on the bar: the thumb goes no further anyway).
  User().Scroll(frame, ui::scTop);
  EXPECT_FALSE(shown(lastWindow));
  SCROLLBARINFO bar{};
  bar.cbSize = sizeof bar;
  ASSERT_TRUE(GetScrollBarInfo(window, OBJID_VSCROLL, &bar));
  const int barX = (bar.rcScrollBar.left + bar.rcScrollBar.right) / 2;
  const int thumbY = bar.rcScrollBar.top + (bar.xyThumbTop + bar.xyThumbBottom) / 2;
  testsupport::MouseDrag({barX, thumbY}, {barX, bar.rcScrollBar.bottom - 1});
  User().Wait(150);
  EXPECT_EQ(frame.ScrollPosition(), frame.MaxScrollPosition());
  EXPECT_TRUE(shown(lastWindow));
  clickWhereItShows();
  EXPECT_TRUE(last->Checked());
  EXPECT_EQ(Calls("LumbrelItemPlugin.dll").back(), "SetItemInfo 39 kind=1 checked=1");
}

TEST_F(PluginFrameTest, ItemsThatFitShowNoScrollBar) {
  Configure("LumbrelItemPlugin.dll", {"0|Метка||", "1|Флажок||0", "2|Поле||"});
  Start("LumbrelItemPlugin.dll");
  SelectDll();
  HWND window = ui::win32::Handle(Frame());
  EXPECT_FALSE(Frame().ScrollBarVisible());
  EXPECT_FALSE(GetWindowLongW(window, GWL_STYLE) & WS_VSCROLL);
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  GetScrollInfo(window, SB_VERT, &info);
  EXPECT_EQ(info.nPos, 0);
  for (int i = 0; i < Frame().ControlCount(); ++i) {
    EXPECT_EQ(Frame().Controls(i)->Width(), form_->MainPanel->Width() - 8) << i;
  }
}

// A wrong count (0xFFFFFFFF) once built items until memory ran out and left
// the bare "std::bad_alloc": a library's count is held to a database's limit,
// with the same message.
TEST_F(PluginFrameTest, ACountPastTenThousandIsCutThereAndSaysSo) {
  struct Case {
    const char* count;
    size_t built;
    bool told;
  };
  for (const Case& row :
       {Case{"4294967295", 10000, true}, Case{"10001", 10000, true}, Case{"10000", 10000, false}}) {
    SCOPED_TRACE(row.count);
    (void)platform::RemoveFile(DllPath("LumbrelItemPlugin.dll") + ".log");
    // Separators: ten thousand items without ten thousand windows.
    Configure("LumbrelItemPlugin.dll", {std::string("count ") + row.count, "3|||"});
    Start("LumbrelItemPlugin.dll");
    const size_t seen = User().MessageBoxesSeen().size();
    if (row.told) User().AnswerNextMessageBox(ui::idOk);
    SelectDll();
    EXPECT_EQ(PluginFrame().ItemCount(), row.built);
    const auto boxes = User().MessageBoxesSeen();
    ASSERT_EQ(boxes.size(), seen + (row.told ? 1 : 0));
    if (row.told) {
      EXPECT_EQ(boxes.back().text,
                "Фрейм содержит больше элементов, чем можно показать: показаны первые 10000.");
    }
    SelectEmpty();
    EXPECT_EQ(CountOf(Calls("LumbrelItemPlugin.dll"), "handed out " + std::to_string(row.built)),
              1u);
    form_->Free();
    form_ = nullptr;
  }
}

}  // namespace
}  // namespace uitest
