// A key held down in the frame tree, as the keyboard repeats it: real key
// messages to the tree's window arrive while a frame is being built. And
// what a change of frame paints.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>

#include "FrameOnShow.h"
#include "ProgramTest.h"
#include "ProgramTitle.h"
#include "PumpingFrame.h"
#include "TestEnvironment.h"
#include "TuningFrameKeys.h"
#include "UiDriver.h"
#include "app/MainForm.h"
#include "app/ProgramEnvironment.h"
#include "frames/AboutFrame.h"
#include "frames/FrameCatalogue.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "ui/win32/Win32Backend.h"

namespace uitest {
namespace {

struct HeldKey {
  WPARAM key;
  int repeats;
};

// Posts each key `repeats` times 30 ms apart from a thread of its own, as the
// keyboard does, while the test's thread keeps the message loop running.
void HoldKeys(UiDriver& user, HWND window, std::initializer_list<HeldKey> keys) {
  std::atomic<bool> done{false};
  std::thread keyboard([&] {
    for (const HeldKey& held : keys) {
      for (int i = 0; i < held.repeats; ++i) {
        // Bit 30: the key was down before, as in every repeat.
        PostMessageW(window, WM_KEYDOWN, held.key, i == 0 ? 1 : 0x40000001);
        Sleep(30);
      }
      PostMessageW(window, WM_KEYUP, held.key, static_cast<LPARAM>(0xC0000001));
    }
    done = true;
  });
  while (!done) user.Wait(10);
  keyboard.join();
  user.Wait(300);
}

std::vector<HWND> ChildWindows(HWND parent) {
  std::vector<HWND> children;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(child);
  }
  return children;
}

BOOL CALLBACK AddCheckBox(HWND window, LPARAM boxes) {
  if (auto* box = dynamic_cast<ui::TCheckBox*>(ui::win32::ControlFromHandle(window))) {
    reinterpret_cast<std::vector<ui::TCheckBox*>*>(boxes)->push_back(box);
  }
  return TRUE;
}

class FrameChangeTest : public ProgramTest {
 protected:
  app::TMainForm& Start() {
    form_ = new app::TMainForm(ui::Application);
    form_->Show();
    form_->tvList->FullExpand();
    User().Pump();
    return *form_;
  }
  ui::TTreeNode* NodeAt(int index) const {
    ui::TTreeNode* node = form_->tvList->Items().GetFirstNode();
    for (int i = 0; i < index && node; ++i) node = node->GetNext();
    return node;
  }
  // The tree holds the TCP/IP, logon and modem frames.
  const TuningFrameKeys tuningKeys_;
  HWND Tree() const { return ui::win32::Handle(*form_->tvList); }
  HWND Panel() const { return ui::win32::Handle(*form_->MainPanel); }

  // The panel shows the selected node's frame and nothing else, and each of
  // its check boxes writes its own item.
  void ExpectOnlyTheSelectedFrame(const std::string& title) {
    ui::TTreeNode* selected = form_->tvList->Selected();
    ASSERT_NE(selected, nullptr);
    ASSERT_EQ(selected->Text(), title);
    EXPECT_EQ(form_->Caption(), testsupport::Caption(title));
    ASSERT_NE(form_->CurrentFrame(), nullptr);
    EXPECT_EQ(ChildWindows(Panel()), std::vector<HWND>{ui::win32::Handle(*form_->CurrentFrame())});
    std::vector<ui::TCheckBox*> boxes;
    EnumChildWindows(Panel(), AddCheckBox, reinterpret_cast<LPARAM>(&boxes));
    const core::TFrameHeader& record =
        form_->FrameList()[static_cast<size_t>(selected->ImageIndex())];
    ASSERT_NE(form_->CurrentIni(), nullptr);
    ExpectEachBoxWritesItsOwnValue(User(), *form_->CurrentIni(), record.Section, boxes);
    EXPECT_TRUE(User().MessageBoxesSeen().empty());
  }
};

TEST_F(FrameChangeTest, HoldingAnArrowKeyInTheTreeLeavesOnlyTheSelectedFrame) {
  Start().tvList->SetSelected(NodeAt(0));
  User().Pump();
  SetFocus(Tree());
  // Through the whole tree and back, more than once, then up to an
  // external frame: frames are built while keys keep arriving.
  HoldKeys(User(), Tree(), {{VK_DOWN, 40}, {VK_UP, 40}, {VK_DOWN, 40}, {VK_UP, 4}});
  ExpectOnlyTheSelectedFrame("Доступ к настройкам");
}

// Posts a Down to the tree while a frame window of the panel is being
// destroyed, as many times as `keys` says: the key waits in the queue when
// the next frame is about to be built.
struct KeyOnTeardown {
  static inline HWND panel = nullptr;
  static inline HWND tree = nullptr;
  static inline int keys = 0;
  static LRESULT CALLBACK Hook(int code, WPARAM wparam, LPARAM lparam) {
    const auto* message = reinterpret_cast<const CWPSTRUCT*>(lparam);
    if (code == HC_ACTION && message->message == WM_DESTROY && keys > 0 &&
        GetParent(message->hwnd) == panel) {
      --keys;
      PostMessageW(tree, WM_KEYDOWN, VK_DOWN, 1);
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
  }
};

TEST_F(FrameChangeTest, AKeyThatArrivesWhileTheOldFrameIsDestroyedLeavesOneFrame) {
  Start().tvList->SetSelected(NodeAt(3));
  User().Pump();
  ASSERT_EQ(form_->tvList->Selected()->Text(), "Проводник");
  KeyOnTeardown::panel = Panel();
  KeyOnTeardown::tree = Tree();
  KeyOnTeardown::keys = 1;
  HHOOK hook =
      SetWindowsHookExW(WH_CALLWNDPROC, KeyOnTeardown::Hook, nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  PostMessageW(Tree(), WM_KEYDOWN, VK_DOWN, 1);
  User().Wait(300);
  UnhookWindowsHookEx(hook);
  EXPECT_EQ(KeyOnTeardown::keys, 0) << "no key arrived during a teardown";
  ExpectOnlyTheSelectedFrame("Desktop");
}

TEST_F(FrameChangeTest, ADownKeyThatArrivesWhileAFrameConstructorPumpsShowsTheNextNode) {
  const ScopedPumpingFrame pumping;
  WriteMainDatabase(PumpingThenAboutDatabase());
  Start();
  SetFocus(Tree());
  int builds = 0;
  PumpingFrame::duringBuild = [&] {
    if (++builds == 1) PostMessageW(Tree(), WM_KEYDOWN, VK_DOWN, 1);
  };
  form_->tvList->SetSelected(NodeAt(0));
  User().Wait(300);
  PumpingFrame::duringBuild = nullptr;

  EXPECT_EQ(builds, 1);
  ASSERT_EQ(form_->tvList->Selected(), NodeAt(1));
  EXPECT_EQ(form_->Caption(), testsupport::Caption("о программе"));
  ASSERT_NE(form_->CurrentFrame(), nullptr);
  EXPECT_NE(dynamic_cast<frames::TAboutFrame*>(form_->CurrentFrame()), nullptr);
  EXPECT_EQ(ChildWindows(Panel()), std::vector<HWND>{ui::win32::Handle(*form_->CurrentFrame())});
  EXPECT_TRUE(User().MessageBoxesSeen().empty());
}

// Counts the paints of a window that draw some of it bare: a part of what
// it is to paint that none of its visible children covers.
class BarePaints {
 public:
  explicit BarePaints(HWND window) : window_(window) {
    SetWindowSubclass(window, Watch, kId, reinterpret_cast<DWORD_PTR>(this));
  }
  ~BarePaints() { RemoveWindowSubclass(window_, Watch, kId); }
  BarePaints(const BarePaints&) = delete;
  BarePaints& operator=(const BarePaints&) = delete;
  int Count() const { return count_; }

 private:
  static constexpr UINT_PTR kId = 0x50414E54;
  static LRESULT CALLBACK Watch(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                DWORD_PTR data) {
    if (message == WM_PAINT) {
      HRGN bare = CreateRectRgn(0, 0, 0, 0);
      GetUpdateRgn(window, bare, FALSE);
      for (HWND child : ChildWindows(window)) {
        if (!IsWindowVisible(child)) continue;
        RECT place;
        GetWindowRect(child, &place);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
        HRGN covered = CreateRectRgnIndirect(&place);
        CombineRgn(bare, bare, covered, RGN_DIFF);
        DeleteObject(covered);
      }
      RECT box;
      if (GetRgnBox(bare, &box) != NULLREGION) ++reinterpret_cast<BarePaints*>(data)->count_;
      DeleteObject(bare);
    }
    return DefSubclassProc(window, message, wparam, lparam);
  }
  HWND window_;
  int count_ = 0;
};

TEST_F(FrameChangeTest, AChangeOfFrameDrawsThePanelOnlyWithTheNewFrameAndANodeWithoutOneClearsIt) {
  std::string content;
  for (const char* line : {"[Main]",
                           testsupport::VersionLine().c_str(),
                           "Frames=3",
                           "Frame0=A",
                           "Frame1=B",
                           "Frame2=S",
                           "",
                           "[A]",
                           "Title=первый",
                           "Type=External",
                           "Items=2",
                           "Item0=T1",
                           "Item1=T2",
                           "",
                           "[B]",
                           "Title=второй",
                           "Type=External",
                           "Items=1",
                           "Item0=T2",
                           "",
                           "[S]",
                           "Type=Separator",
                           "",
                           "[T1]",
                           "Type=Text",
                           "Title=строка один",
                           "",
                           "[T2]",
                           "Type=Text",
                           "Title=строка два"}) {
    content += std::string(line) + "\r\n";
  }
  WriteMainDatabase(content);
  Start().tvList->SetSelected(NodeAt(0));
  User().Wait(100);
  ASSERT_NE(form_->CurrentFrame(), nullptr);
  const BarePaints panel(Panel());

  form_->tvList->SetSelected(NodeAt(1));
  User().Wait(100);
  ASSERT_NE(form_->CurrentFrame(), nullptr);
  HWND frame = ui::win32::Handle(*form_->CurrentFrame());
  EXPECT_EQ(ChildWindows(Panel()), std::vector<HWND>{frame});
  EXPECT_TRUE(IsWindowVisible(frame));
  EXPECT_FALSE(GetUpdateRect(frame, nullptr, FALSE)) << "the new frame is not drawn";
  EXPECT_EQ(panel.Count(), 0) << "the panel was drawn bare between the two frames";

  // No frame to show: the old one's picture must go.
  form_->tvList->SetSelected(NodeAt(2));
  User().Wait(100);
  EXPECT_EQ(form_->CurrentFrame(), nullptr);
  EXPECT_TRUE(ChildWindows(Panel()).empty());
  EXPECT_EQ(panel.Count(), 1);
  EXPECT_FALSE(GetUpdateRect(Panel(), nullptr, FALSE));
}

// A frame that is one empty group box: nothing but the box itself draws
// the face inside it.
class GroupBoxFrame : public ui::TFrame {
 public:
  explicit GroupBoxFrame(ui::TComponent* owner) : TFrame(owner) {
    auto* box = new ui::TGroupBox(this);
    box->SetParent(this);
    box->SetCaption(" Группа ");
    box->SetAlign(ui::alClient);
  }
};

// The colours of a part of the screen, as the user sees it.
std::vector<COLORREF> ScreenPixels(HWND window, const RECT& area) {
  POINT origin{area.left, area.top};
  ClientToScreen(window, &origin);
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY);
  std::vector<COLORREF> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) pixels.push_back(GetPixel(memory, x, y));
  }
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return pixels;
}

TEST_F(FrameChangeTest, AGroupBoxShowsNothingOfTheFrameBefore) {
  const frames::ScopedBuiltInFrame groupBox(
      {"GroupBoxFrame", "",
       [](ui::TComponent* owner) -> ui::TFrame* { return new GroupBoxFrame(owner); }});
  std::string content;
  for (const char* line : {"[Main]",
                           testsupport::VersionLine().c_str(),
                           "Frames=2",
                           "Frame0=A",
                           "Frame1=G",
                           "",
                           "[A]",
                           "Title=строки",
                           "Type=External",
                           "Items=4",
                           "Item0=T",
                           "Item1=T",
                           "Item2=T",
                           "Item3=T",
                           "",
                           "[G]",
                           "Title=группа",
                           "Type=INTERNAL",
                           "NameFrame=GroupBoxFrame",
                           "",
                           "[T]",
                           "Type=Text",
                           "Title=ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ"}) {
    content += std::string(line) + "\r\n";
  }
  WriteMainDatabase(content);
  Start().tvList->SetSelected(NodeAt(0));
  User().Wait(100);
  form_->tvList->SetSelected(NodeAt(1));
  User().Wait(200);
  ASSERT_NE(dynamic_cast<GroupBoxFrame*>(form_->CurrentFrame()), nullptr);

  // Inside the box, below its caption and frame line, where the lines of
  // text stood.
  HWND box = GetWindow(ui::win32::Handle(*form_->CurrentFrame()), GW_CHILD);
  RECT client;
  GetClientRect(box, &client);
  const RECT inside{8, 20, client.right - 8, std::min<LONG>(client.bottom - 8, 90)};
  ASSERT_GT(inside.right, inside.left);
  ASSERT_GT(inside.bottom, inside.top);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const std::vector<COLORREF> pixels = ScreenPixels(box, inside);
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), face), static_cast<long>(pixels.size()))
      << "the text of the frame before shows through";
}

}  // namespace
}  // namespace uitest
