// What only a frame's real windows can show: its scroll bar, where the
// children's windows sit while it scrolls, the mouse on both, and the
// labels' one-line style, fonts and tool tips.
#include <windows.h>
// After <windows.h>, which it needs.
#include <commctrl.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "UiDriver.h"
#include "external/EditPathFrame.h"
#include "ui/StdCtrls.h"
#include "ui/win32/Win32Backend.h"
#include "ui/win32/Window.h"

namespace uitest {
namespace {

constexpr int kItemPitch = 21;

// Pixels of the window for 96-DPI pixels.
int Px(HWND window, int value) { return MulDiv(value, ui::win32::DpiOf(window), 96); }

SCROLLINFO ScrollInfoOf(HWND window) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  GetScrollInfo(window, SB_VERT, &info);
  return info;
}

bool HasBar(HWND window) { return (GetWindowLongW(window, GWL_STYLE) & WS_VSCROLL) != 0; }

// A window's rectangle in its parent's client area.
RECT PlaceInParent(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

BOOL CALLBACK FindTooltip(HWND window, LPARAM found) {
  wchar_t name[64];
  GetClassNameW(window, name, 64);
  if (std::wstring(name) != TOOLTIPS_CLASSW) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

class FrameWindows : public UiTest {
 protected:
  // A form filled by a frame of check boxes stacked as items are.
  ui::TFrame* StackedFrame(int count, int clientHeight) {
    ui::TForm* form = NewForm(400, clientHeight);
    auto* frame = new ui::TFrame(form);
    frame->SetParent(form);
    frame->SetAlign(ui::alClient);
    for (int i = 0; i < count; ++i) AddBox(*frame);
    form->Show();
    User().Pump();
    return frame;
  }
  ui::TCheckBox* AddBox(ui::TFrame& frame) {
    auto* box = new ui::TCheckBox(&frame);
    box->SetParent(&frame);
    box->SetCaption("Пункт " + std::to_string(boxes_.size()));
    box->SetBounds(4, 4 + kItemPitch * static_cast<int>(boxes_.size()), 300,
                   ui::metrics::kCheckBoxHeight);
    boxes_.push_back(box);
    return box;
  }
  // Every child's window where the frame's scroll position puts it.
  void ExpectChildrenPlaced(const ui::TFrame& frame) {
    HWND window = ui::win32::Handle(frame);
    const int offset = Px(window, frame.ScrollPosition());
    for (int i = 0; i < frame.ControlCount(); ++i) {
      const ui::TControl& child = *frame.Controls(i);
      const RECT place = PlaceInParent(ui::win32::Handle(child));
      EXPECT_EQ(place.top, Px(window, child.Top()) - offset) << child.Caption();
      EXPECT_EQ(place.left, Px(window, child.Left())) << child.Caption();
    }
  }
  // Lets the system's input queue reach the windows.
  void Settle() { User().Wait(150); }

  std::vector<ui::TCheckBox*> boxes_;
};

TEST_F(FrameWindows, TheBarMirrorsTheFrameAndMovesTheChildrenWithTheMouse) {
  constexpr int kCount = 30;
  ui::TFrame* frame = StackedFrame(kCount, 300);
  HWND window = ui::win32::Handle(*frame);
  ASSERT_TRUE(frame->ScrollBarVisible());
  ASSERT_TRUE(HasBar(window));
  const int content = 4 + kItemPitch * (kCount - 1) + ui::metrics::kCheckBoxHeight;
  EXPECT_EQ(frame->ContentSize().Height, content);
  SCROLLINFO info = ScrollInfoOf(window);
  EXPECT_EQ(info.nMin, 0);
  EXPECT_EQ(info.nMax, Px(window, content) - 1);
  EXPECT_EQ(static_cast<int>(info.nPage), Px(window, frame->ClientHeight()));
  EXPECT_EQ(info.nPos, 0);
  // The client area the frame lays out in is the one the system leaves beside the bar.
  RECT client{};
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, Px(window, frame->ClientWidth()));
  EXPECT_EQ(client.bottom, Px(window, frame->ClientHeight()));

  frame->SetScrollPosition(100);
  EXPECT_EQ(ScrollInfoOf(window).nPos, Px(window, 100));
  ExpectChildrenPlaced(*frame);

  SCROLLBARINFO bar{};
  bar.cbSize = sizeof bar;
  ASSERT_TRUE(GetScrollBarInfo(window, OBJID_VSCROLL, &bar));
  const int barX = (bar.rcScrollBar.left + bar.rcScrollBar.right) / 2;
  // The arrow is a square as wide as the bar; Wine's dxyLineButton is the thumb's.
  const int arrow = bar.rcScrollBar.right - bar.rcScrollBar.left;
  testsupport::MouseClick({barX, bar.rcScrollBar.bottom - arrow / 2});
  Settle();
  EXPECT_EQ(frame->ScrollPosition(), 100 + ui::TFrame::kLineStep) << "the lower arrow";
  ExpectChildrenPlaced(*frame);

  ASSERT_TRUE(GetScrollBarInfo(window, OBJID_VSCROLL, &bar));
  const int thumbY = bar.rcScrollBar.top + (bar.xyThumbTop + bar.xyThumbBottom) / 2;
  const int before = frame->ScrollPosition();
  testsupport::MouseDrag({barX, thumbY}, {barX, thumbY + 60});
  Settle();
  EXPECT_GT(frame->ScrollPosition(), before + 60) << "the thumb dragged down";
  EXPECT_EQ(ScrollInfoOf(window).nPos, Px(window, frame->ScrollPosition()));
  ExpectChildrenPlaced(*frame);

  // The last box, scrolled into view by the focus, takes a click where it shows.
  ui::TCheckBox* last = boxes_.back();
  last->SetFocus();
  User().Pump();
  EXPECT_EQ(frame->ScrollPosition(), frame->MaxScrollPosition());
  ExpectChildrenPlaced(*frame);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  const POINT onScreen{origin.x + Px(window, last->Left() + 6),
                       origin.y + Px(window, last->Top() - frame->ScrollPosition() + 8)};
  ASSERT_EQ(WindowFromPoint(onScreen), ui::win32::Handle(*last));
  testsupport::MouseClick(onScreen);
  Settle();
  EXPECT_TRUE(last->Checked());
}

TEST_F(FrameWindows, AFrameWhoseChildrenFitShowsNoBarUntilOneReachesBelowIt) {
  ui::TFrame* frame = StackedFrame(5, 300);
  HWND window = ui::win32::Handle(*frame);
  EXPECT_FALSE(frame->ScrollBarVisible());
  EXPECT_FALSE(HasBar(window));
  EXPECT_EQ(frame->ClientWidth(), frame->Width());
  while (boxes_.back()->Top() + boxes_.back()->Height() <= frame->Height()) AddBox(*frame);
  User().Pump();
  EXPECT_TRUE(frame->ScrollBarVisible());
  EXPECT_TRUE(HasBar(window));
  frame->SetScrollPosition(frame->MaxScrollPosition());
  EXPECT_GT(frame->ScrollPosition(), 0);

  // Made tall enough, the frame drops the bar and shows its children from the top.
  User().ResizeByUser(*frame->ParentForm(), 400, frame->ContentSize().Height + 40);
  EXPECT_FALSE(frame->ScrollBarVisible());
  EXPECT_FALSE(HasBar(window));
  EXPECT_EQ(frame->ScrollPosition(), 0);
  ExpectChildrenPlaced(*frame);
}

TEST_F(FrameWindows, TheWheelReachesTheFrameFromAFieldInsideAPathEditor) {
  ui::TFrame* frame = StackedFrame(30, 300);
  auto* path = new external::TEditPathFrame(frame);
  path->SetParent(frame);
  path->SetBounds(4, 4 + kItemPitch * 30, 300, path->Height());
  User().Pump();
  path->edText->SetFocus();
  User().Pump();
  const int bottom = frame->MaxScrollPosition();
  EXPECT_EQ(frame->ScrollPosition(), bottom);
  ASSERT_EQ(GetFocus(), ui::win32::Handle(*path->edText));
  User().TurnWheel(120);
  EXPECT_EQ(frame->ScrollPosition(), bottom - ui::TFrame::kWheelLines * ui::TFrame::kLineStep);
  ExpectChildrenPlaced(*frame);
}

TEST_F(FrameWindows, ItemLabelsDrawOneLineInTheFaceOfTheirFrame) {
  ui::TForm* form = NewForm(300, 120);
  form->Font().SetName("MS Sans Serif");
  // Filled before it joins the form, as the main window builds its frames.
  auto* frame = new ui::TFrame(form);
  const auto addLabel = [&](int top, const std::string& caption) {
    auto* label = new ui::TLabel(frame);
    label->SetParent(frame);
    label->SetEndEllipsis(true);
    label->SetCaption(caption);
    label->SetBounds(4, top, 292, label->Height());
    return label;
  };
  auto* plain = addLabel(4, "Заголовок, который намного длиннее окна, кончается многоточием");
  auto* bold = addLabel(21, "Жирный заголовок");
  bold->Font().SetBold(true);
  auto* link = addLabel(38, "http://lumbrel.example.org/");
  link->SetLinkLook();
  auto* lines = new ui::TLabel(frame);
  lines->SetParent(frame);
  lines->SetBounds(4, 55, 0, 0);
  lines->SetCaption("первая\nвторая");
  frame->SetParent(form);
  frame->SetAlign(ui::alClient);
  form->Show();
  User().Pump();

  struct Expected {
    ui::TLabel* label;
    DWORD ellipsis;
    LONG weight;
    BYTE underline;
  };
  const Expected table[] = {{plain, SS_ENDELLIPSIS, FW_NORMAL, FALSE},
                            {bold, SS_ENDELLIPSIS, FW_BOLD, FALSE},
                            {link, SS_ENDELLIPSIS, FW_NORMAL, TRUE},
                            {lines, 0, FW_NORMAL, FALSE}};
  for (const Expected& row : table) {
    SCOPED_TRACE(row.label->Caption());
    HWND window = ui::win32::Handle(*row.label);
    const auto style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    EXPECT_EQ(style & SS_TYPEMASK, static_cast<DWORD>(SS_LEFTNOWORDWRAP));
    EXPECT_EQ(style & SS_ELLIPSISMASK, row.ellipsis);
    LOGFONTW font{};
    ASSERT_NE(GetObjectW(reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)),
                         sizeof font, &font),
              0);
    EXPECT_EQ(std::wstring(font.lfFaceName), L"MS Sans Serif");
    EXPECT_EQ(font.lfWeight, row.weight);
    EXPECT_EQ(font.lfUnderline, row.underline);
  }
  // One line of the font, as wide as it was made.
  const RECT place = PlaceInParent(ui::win32::Handle(*plain));
  EXPECT_EQ(place.right - place.left, Px(ui::win32::Handle(*plain), 292));
  EXPECT_EQ(plain->Height(), ui::metrics::kLabelHeight);
  EXPECT_EQ(lines->Height(), 2 * ui::metrics::kLabelHeight);
}

TEST_F(FrameWindows, ThePathEditorsHintShowsOverItsFieldAndItsButtonShowsItsOwn) {
  ui::TForm* form = NewForm(360, 60);
  auto* path = new external::TEditPathFrame(form);
  path->SetParent(form);
  path->SetShowHint(true);
  path->SetHint("Где лежит программа");
  form->Show();
  User().Pump();
  HWND tooltip = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindTooltip, reinterpret_cast<LPARAM>(&tooltip));
  ASSERT_NE(tooltip, nullptr);
  const auto hintOver = [&](const ui::TControl& control) {
    HWND window = ui::win32::Handle(control);
    wchar_t text[256] = {};
    TOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = GetParent(window);
    tool.uId = reinterpret_cast<UINT_PTR>(window);
    tool.lpszText = text;
    SendMessageW(tooltip, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&tool));
    return std::wstring(text);
  };
  EXPECT_EQ(hintOver(*path->edText), L"Где лежит программа");
  EXPECT_EQ(hintOver(*path->sbBrowse), L"Пролистать");
  path->SetHint("Другая подсказка");
  EXPECT_EQ(hintOver(*path->edText), L"Другая подсказка");
}

}  // namespace
}  // namespace uitest
