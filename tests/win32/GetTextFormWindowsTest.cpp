// The text prompt in real windows: its label shows the whole prompt in the
// font the window draws it with.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiDriver.h"
#include "forms/GetTextForm.h"
#include "ui/win32/Win32Backend.h"

namespace uitest {
namespace {

class GetTextFormWindows : public UiTest {};

std::wstring TextOf(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  GetWindowTextW(window, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

// How far the label's text reaches when drawn unclipped in the label's own
// font: its rightmost lit pixel, found on a bitmap far wider than the label.
int InkWidth(HWND label) {
  const std::wstring text = TextOf(label);
  constexpr int kWidth = 2000, kHeight = 40;
  HDC screen = GetDC(label);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, kWidth, kHeight);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  HGDIOBJ oldFont =
      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
  RECT all{0, 0, kWidth, kHeight};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &all, DT_NOCLIP);
  int right = 0;
  for (int x = kWidth - 1; x >= 0 && right == 0; --x) {
    for (int y = 0; y < kHeight; ++y) {
      if (GetPixel(dc, x, y) != RGB(255, 255, 255)) {
        right = x + 1;
        break;
      }
    }
  }
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(label, screen);
  return right;
}

TEST_F(GetTextFormWindows, TheLabelShowsEveryPromptWholeInsideTheWindow) {
  // The program's prompts, and ones wide enough to reach the window's edge.
  const std::vector<std::string> prompts = {
      "Введите название программы",
      "Введите название ключа",
      "Введите имя нового фрейма",
      "Введите имя файла",
      "Введите имя файла новой базы данных настроек программы Lumbrel",
      "Введите название программы, которая будет запускаться при входе в систему вместе с "
      "Windows"};
  // The prompt's own face, and faces the system draws with a substitute, as
  // a machine without the first may do for it.
  for (const char* face : {"", "Liberation Sans", "DejaVu Sans"}) {
    for (const std::string& prompt : prompts) {
      SCOPED_TRACE(std::string(face) + ": " + prompt);
      ui::Owned<forms::TGetTextForm> form(new forms::TGetTextForm(ui::Application, prompt));
      if (*face) form->Font().SetName(face);
      form->Show();
      User().Pump();
      HWND label = ui::win32::Handle(*form->lbTitle);
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(form->lbTitle->Caption(), prompt);
      RECT client{};
      GetClientRect(label, &client);
      EXPECT_GE(client.right, InkWidth(label)) << "the prompt's end is cut";
      RECT labelRect{}, formClient{};
      GetWindowRect(label, &labelRect);
      HWND window = ui::win32::Handle(*form);
      GetClientRect(window, &formClient);
      POINT corner{formClient.right, formClient.bottom};
      ClientToScreen(window, &corner);
      // The window takes its width from the prompt as it is made.
      if (!*face) {
        EXPECT_LE(labelRect.right, corner.x) << "the label runs past the window";
      }
      form->Hide();
    }
  }
}

}  // namespace
}  // namespace uitest
