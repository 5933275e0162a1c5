// What only real windows can show: the HWND mirrors the portable object,
// fonts, styles, tool tips and the disabling of other forms by a modal one.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string>

#include "UiDriver.h"
#include "Win32Driver.h"
#include "platform/Text.h"
#include "ui/Buttons.h"
#include "ui/ExtCtrls.h"
#include "ui/Forms.h"
#include "ui/StdCtrls.h"
#include "ui/win32/Win32Backend.h"

namespace uitest {
namespace {

class Win32Backend : public UiTest {
 protected:
  template <class T>
  T* Add(ui::TForm* form, int top) {
    auto* control = new T(form);
    control->SetParent(form);
    control->SetBounds(8, top, 200, control->Height());
    return control;
  }
};

std::wstring TextOf(HWND window) {
  wchar_t buffer[256];
  return std::wstring(buffer, static_cast<std::size_t>(GetWindowTextW(window, buffer, 256)));
}

BOOL CALLBACK FindTooltip(HWND window, LPARAM found) {
  wchar_t name[64];
  GetClassNameW(window, name, 64);
  if (std::wstring(name) != TOOLTIPS_CLASSW) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

int WindowHeight(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  return rect.bottom - rect.top;
}

TEST_F(Win32Backend, TheWindowsMirrorTheStateOfTheirControls) {
  ui::TForm* form = NewForm();
  auto* box = Add<ui::TCheckBox>(form, 8);
  auto* edit = Add<ui::TEdit>(form, 30);
  auto* ok = Add<ui::TBitBtn>(form, 60);
  ok->SetKind(ui::bkOK);
  form->Show();
  User().Pump();
  HWND boxWindow = ui::win32::Handle(*box);
  box->SetChecked(true);
  EXPECT_EQ(SendMessageW(boxWindow, BM_GETCHECK, 0, 0), BST_CHECKED);
  User().Click(*box);
  EXPECT_EQ(SendMessageW(boxWindow, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  edit->SetText("Привет");
  EXPECT_EQ(TextOf(ui::win32::Handle(*edit)), L"Привет");
  edit->SetPasswordChar('*');
  EXPECT_EQ(SendMessageW(ui::win32::Handle(*edit), EM_GETPASSWORDCHAR, 0, 0), L'*');
  EXPECT_EQ(TextOf(ui::win32::Handle(*ok)), L"OK");
  EXPECT_EQ(GetWindowLongW(ui::win32::Handle(*ok), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  box->SetEnabled(false);
  EXPECT_FALSE(IsWindowEnabled(boxWindow));
  box->Hide();
  EXPECT_FALSE(IsWindowVisible(boxWindow));
  EXPECT_EQ(ui::win32::ControlFromHandle(boxWindow), box);
}

TEST_F(Win32Backend, AnArrowKeyChoosesTheRadioButtonItMovesToAndTabOnlyMovesTheFocus) {
  ui::TForm* form = NewForm();
  auto* first = Add<ui::TRadioButton>(form, 8);
  auto* second = Add<ui::TRadioButton>(form, 30);
  auto* third = Add<ui::TRadioButton>(form, 52);
  int clicks = 0;
  for (ui::TRadioButton* button : {first, second, third}) {
    button->OnClick = [&clicks](ui::TObject*) { ++clicks; };
  }
  first->SetChecked(true);
  clicks = 0;
  form->Show();
  User().Pump();
  first->SetFocus();
  User().Pump();

  User().PressKey(*form, ui::vkDown);
  EXPECT_TRUE(second->Checked());
  EXPECT_FALSE(first->Checked());
  EXPECT_EQ(SendMessageW(ui::win32::Handle(*second), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(clicks, 1);
  User().PressKey(*form, ui::vkUp);
  EXPECT_TRUE(first->Checked());
  EXPECT_EQ(clicks, 2);
  User().PressKey(*form, ui::vkTab);
  EXPECT_TRUE(first->Checked()) << "Tab moves the focus and chooses nothing";
  EXPECT_EQ(clicks, 2);
}

// How many pixels of the window's face have this colour.
int PixelsOfColour(HWND window, COLORREF colour) {
  RECT client;
  GetClientRect(window, &client);
  HDC dc = GetDC(window);
  int count = 0;
  for (int y = 0; y < client.bottom; ++y) {
    for (int x = 0; x < client.right; ++x) count += GetPixel(dc, x, y) == colour;
  }
  ReleaseDC(window, dc);
  return count;
}

TEST_F(Win32Backend, ABitButtonShowsThePictureOfItsKindBesideItsCaption) {
  ui::TForm* form = NewForm();
  auto* ok = Add<ui::TBitBtn>(form, 8);
  ok->SetKind(ui::bkOK);
  auto* cancel = Add<ui::TBitBtn>(form, 40);
  cancel->SetKind(ui::bkCancel);
  auto* plain = Add<ui::TButton>(form, 72);
  plain->SetCaption("OK");
  form->Show();
  User().Pump();
  for (ui::TControl* button :
       {static_cast<ui::TControl*>(ok), static_cast<ui::TControl*>(cancel)}) {
    BUTTON_IMAGELIST shown{};
    ASSERT_TRUE(SendMessageW(ui::win32::Handle(*button), BCM_GETIMAGELIST, 0,
                             reinterpret_cast<LPARAM>(&shown)));
    ASSERT_NE(shown.himl, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(shown.himl), 6) << "a picture per state";
  }
  UpdateWindow(ui::win32::Handle(*form));
  const COLORREF green = RGB(0x20, 0x9A, 0x30), red = RGB(0xD0, 0x28, 0x28);
  EXPECT_GT(PixelsOfColour(ui::win32::Handle(*ok), green), 10);
  EXPECT_GT(PixelsOfColour(ui::win32::Handle(*cancel), red), 10);
  EXPECT_EQ(PixelsOfColour(ui::win32::Handle(*plain), green), 0);
  ok->SetKind(ui::bkCustom);
  User().Pump();
  UpdateWindow(ui::win32::Handle(*form));
  EXPECT_EQ(PixelsOfColour(ui::win32::Handle(*ok), green), 0);
}

// The dialog font, and the "MS Sans Serif" of the program's forms, which
// every form has unless it sets another.
TEST_F(Win32Backend, TheEightPointFontsGiveThe13_17_21PixelHeights) {
  for (const char* face : {"MS Shell Dlg 2", ""}) {
    SCOPED_TRACE(face);
    ui::TForm* form = NewForm();
    if (*face) form->Font().SetName(face);
    if (!*face) {
      EXPECT_EQ(form->Font().Name(), "MS Sans Serif");
    }
    auto* label = Add<ui::TLabel>(form, 8);
    label->SetCaption("Подсказка :");
    auto* box = Add<ui::TCheckBox>(form, 30);
    auto* edit = Add<ui::TEdit>(form, 50);
    form->Show();
    User().Pump();
    EXPECT_EQ(label->Height(), 13);
    EXPECT_EQ(WindowHeight(ui::win32::Handle(*label)), 13);
    EXPECT_EQ(WindowHeight(ui::win32::Handle(*box)), 17);
    EXPECT_EQ(WindowHeight(ui::win32::Handle(*edit)), 21);
    HWND window = ui::win32::Handle(*label);
    HDC dc = GetDC(window);
    SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    ReleaseDC(window, dc);
    EXPECT_EQ(metrics.tmHeight, 13);
    form->Free();
  }
}

TEST_F(Win32Backend, HintsShowInAToolTipThatStaysForTheHintHidePause) {
  ui::Application->SetHintHidePause(10000);
  ui::TForm* form = NewForm();
  auto* edit = Add<ui::TEdit>(form, 8);
  edit->SetHint("Пустое поле - установки по умолчанию");
  edit->SetShowHint(true);
  form->Show();
  User().Pump();
  HWND tooltip = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindTooltip, reinterpret_cast<LPARAM>(&tooltip));
  ASSERT_NE(tooltip, nullptr);
  EXPECT_EQ(SendMessageW(tooltip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), 10000);
  EXPECT_EQ(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0), 1);
  edit->SetShowHint(false);
  EXPECT_EQ(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0), 0);
}

// A panel that shows hints shows those of its controls, made before or after
// it says so, but not of one that says otherwise itself.
TEST_F(Win32Backend, ControlsFollowTheirParentsShowHintUntilTheySetTheirOwn) {
  ui::TForm* form = NewForm();
  auto* panel = new ui::TPanel(form);
  panel->SetBounds(0, 0, 300, 100);
  panel->SetParent(form);
  const auto add = [&](int top, const char* hint) {
    auto* edit = Add<ui::TEdit>(form, top);
    edit->SetParent(panel);
    edit->SetHint(hint);
    return edit;
  };
  ui::TEdit* before = add(4, "Раньше");
  ui::TEdit* quiet = add(30, "Молчит");
  quiet->SetShowHint(false);
  panel->SetShowHint(true);
  ui::TEdit* after = add(56, "Позже");
  form->Show();
  User().Pump();
  EXPECT_TRUE(before->ShowHint());
  EXPECT_TRUE(after->ShowHint());
  EXPECT_FALSE(quiet->ShowHint());
  HWND tooltip = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindTooltip, reinterpret_cast<LPARAM>(&tooltip));
  ASSERT_NE(tooltip, nullptr);
  EXPECT_EQ(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0), 2);
  panel->SetShowHint(false);
  EXPECT_EQ(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0), 0);
  quiet->SetParentShowHint(true);
  EXPECT_FALSE(quiet->ShowHint());
}

// Counts the moves the system makes to one window.
struct MoveCounter {
  static inline HWND watched = nullptr;
  static inline int moves = 0;
  static LRESULT CALLBACK Hook(int code, WPARAM wparam, LPARAM lparam) {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lparam);
    if (code >= 0 && call->hwnd == watched && call->message == WM_WINDOWPOSCHANGING) ++moves;
    return CallNextHookEx(nullptr, code, wparam, lparam);
  }
  explicit MoveCounter(HWND window)
      : hook(SetWindowsHookExW(WH_CALLWNDPROC, Hook, nullptr, GetCurrentThreadId())) {
    watched = window;
    moves = 0;
  }
  ~MoveCounter() { UnhookWindowsHookEx(hook); }
  HHOOK hook;
};

ui::TRect PlaceInParent(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
  return {rect.left, rect.top, rect.right, rect.bottom};
}

TEST_F(Win32Backend, WhileAlignIsDisabledAChildWindowMovesOnceAtTheEnd) {
  ui::TForm* form = NewForm();
  auto* panel = new ui::TPanel(form);
  panel->SetBounds(0, 0, 300, 200);
  panel->SetParent(form);
  auto* box = Add<ui::TCheckBox>(form, 8);
  box->SetParent(panel);
  form->Show();
  User().Pump();
  HWND window = ui::win32::Handle(*box);
  const ui::TRect before = PlaceInParent(window);
  MoveCounter counter(window);
  panel->DisableAlign();
  box->SetLeft(4);
  box->SetWidth(250);
  box->SetTop(30);
  EXPECT_EQ(PlaceInParent(window), before);
  panel->EnableAlign();
  EXPECT_EQ(counter.moves, 1);
  EXPECT_EQ(PlaceInParent(window), (ui::TRect{4, 30, 254, 47}));
  // Unbatched, each change moves the window at once.
  box->SetLeft(8);
  box->SetWidth(240);
  EXPECT_EQ(counter.moves, 3);
  EXPECT_EQ(PlaceInParent(window), (ui::TRect{8, 30, 248, 47}));
}

// A form is sized several times while it is built: its window takes the
// place once, when it shows, and tells the same rectangle before and after.
TEST_F(Win32Backend, AFormNotShownYetTakesItsPlaceOnceWhenItShows) {
  ui::TForm* form = NewForm();
  HWND window = ui::win32::Handle(*form);
  MoveCounter counter(window);
  form->SetClientWidth(498);
  form->SetClientHeight(356);
  form->SetLeft(40);
  form->SetTop(30);
  EXPECT_EQ(counter.moves, 0);
  const ui::TRect expected = form->ScreenBounds();
  EXPECT_EQ(expected.Left, 40);
  EXPECT_EQ(expected.Top, 30);
  form->Show();
  User().Pump();
  RECT shown;
  GetWindowRect(window, &shown);
  EXPECT_EQ((ui::TRect{shown.left, shown.top, shown.right, shown.bottom}), expected);
  EXPECT_EQ(form->ScreenBounds(), expected);
  EXPECT_EQ(form->ClientWidth(), 498);
  // Shown, each change moves the window at once.
  counter.moves = 0;
  form->SetLeft(60);
  EXPECT_EQ(counter.moves, 1);
  GetWindowRect(window, &shown);
  EXPECT_EQ(shown.left, 60);
}

// A control's tool leaves the form's tool tip with the control, also when it
// goes with its parent, so the tool tip does not collect the tools of
// every page shown.
TEST_F(Win32Backend, DestroyedControlsTakeTheirToolsOutOfTheToolTip) {
  ui::TForm* form = NewForm();
  auto* edit = Add<ui::TEdit>(form, 8);
  edit->SetHint("Остаётся");
  edit->SetShowHint(true);
  form->Show();
  User().Pump();
  HWND tooltip = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindTooltip, reinterpret_cast<LPARAM>(&tooltip));
  ASSERT_NE(tooltip, nullptr);
  for (int round = 0; round < 3; ++round) {
    auto* panel = new ui::TPanel(form);
    panel->SetBounds(0, 40, 300, 100);
    panel->SetParent(form);
    for (int i = 0; i < 4; ++i) {
      auto* box = Add<ui::TCheckBox>(form, 4 + 21 * i);
      box->SetParent(panel);
      box->SetHint("Подсказка " + std::to_string(i));
      box->SetShowHint(true);
    }
    EXPECT_EQ(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0), 5);
    User().Pump();
    panel->Free();
    EXPECT_EQ(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0), 1);
  }
  auto* lone = Add<ui::TCheckBox>(form, 150);
  lone->SetHint("Одна");
  lone->SetShowHint(true);
  EXPECT_EQ(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0), 2);
  lone->Free();
  EXPECT_EQ(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0), 1);
}

// Panels are windows of our own class: each message reaches the object once.
TEST_F(Win32Backend, APanelReportsEachMouseUpOnce) {
  ui::TForm* form = NewForm();
  auto* panel = new ui::TPanel(form);
  panel->SetBounds(0, 0, 200, 100);
  panel->SetParent(form);
  int mouseUps = 0;
  panel->OnMouseUp = [&](ui::TObject*, ui::TMouseButton, ui::TShiftState, int, int) { ++mouseUps; };
  form->Show();
  User().Pump();
  SendMessageW(ui::win32::Handle(*panel), WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
  EXPECT_EQ(mouseUps, 1);
}

TEST_F(Win32Backend, AModalFormDisablesTheOtherFormsUntilItEnds) {
  ui::TForm* main = NewForm();
  main->Show();
  auto* dialog = new ui::TForm(ui::Application);
  auto* ok = Add<ui::TBitBtn>(dialog, 8);
  ok->SetKind(ui::bkOK);
  bool mainEnabledDuringModal = true;
  User().AnswerNextModal([&](ui::TForm&) {
    mainEnabledDuringModal = IsWindowEnabled(ui::win32::Handle(*main));
    User().Click(*ok);
  });
  EXPECT_EQ(dialog->ShowModal(), ui::mrOk);
  EXPECT_FALSE(mainEnabledDuringModal);
  EXPECT_TRUE(IsWindowEnabled(ui::win32::Handle(*main)));
}

// The embedded manifest asks for the common controls of version 6, whose
// controls are drawn with the visual styles.
TEST_F(Win32Backend, TheManifestRedirectsToCommonControlsSix) {
  ACTCTX_SECTION_KEYED_DATA data{};
  data.cbSize = sizeof data;
  EXPECT_TRUE(FindActCtxSectionStringW(0, nullptr, ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION,
                                       L"comctl32.dll", &data));
}

// A registry path without a blank once made the box wider than the screen:
// it is broken into lines, and nothing of it is lost.
TEST_F(Win32Backend, AMessageBoxBreaksALongRegistryPathToFitTheScreen) {
  std::string path = "HKEY_CLASSES_ROOT";
  for (int i = 0; i < 12; ++i) path += "\\ОченьДлинноеИмяРаздела" + std::to_string(i);
  const std::string text = "Не удалось записать в раздел " + path + "\nНужны права администратора.";
  NewForm()->Show();
  User().Pump();
  User().AnswerNextMessageBox(ui::idOk);
  ui::ShowMessage(text);
  const auto seen = User().MessageBoxesSeen();
  const auto& rects = dynamic_cast<Win32Driver&>(User()).MessageBoxRects();
  ASSERT_EQ(seen.size(), 1u);
  ASSERT_EQ(rects.size(), 1u);
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_GE(rects[0].left, work.left);
  EXPECT_LE(rects[0].right, work.right);
  // The same text, broken only inside the path, after its delimiters.
  std::string shown = seen[0].text;
  EXPECT_GT(std::count(shown.begin(), shown.end(), '\n'), 1);
  for (std::size_t at; (at = shown.find("\\\n")) != std::string::npos;) shown.erase(at + 1, 1);
  EXPECT_EQ(shown, text);
  // A text that fits is shown as written.
  User().AnswerNextMessageBox(ui::idOk);
  ui::ShowMessage("Не удалось записать в раздел HKEY_CURRENT_USER\\Software\\Dravex");
  EXPECT_EQ(User().MessageBoxesSeen().back().text,
            "Не удалось записать в раздел HKEY_CURRENT_USER\\Software\\Dravex");
}

}  // namespace
}  // namespace uitest
