// What only real windows can show: the HWND mirrors the portable object,
// fonts, styles, tool tips and the disabling of other forms by a modal one.
#include <windows.h>
#include <commctrl.h>

#include "UiDriver.h"
#include "platform/Text.h"
#include "ui/Buttons.h"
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

// The dialog font, and the "MS Sans Serif" of the program's main window.
TEST_F(Win32Backend, TheEightPointFontsGiveThe13_17_21PixelHeights) {
  for (const char* face : {"", "MS Sans Serif"}) {
    SCOPED_TRACE(face);
    ui::TForm* form = NewForm();
    if (*face) form->Font().SetName(face);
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

}  // namespace
}  // namespace uitest
