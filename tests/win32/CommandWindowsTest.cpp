// The windows of the command and page kinds mirror the portable state: the
// menu bar's texts, check marks and shortcuts, the tabs, the display area
// below them, and the client area a menu bar leaves.
#include <windows.h>
#include <commctrl.h>

#include "UiDriver.h"
#include "forms/ProgramImages.h"
#include "platform/Text.h"
#include "ui/ActnList.h"
#include "ui/Menus.h"
#include "ui/Pages.h"
#include "ui/StdCtrls.h"
#include "ui/win32/ImgList.h"
#include "ui/win32/Win32Backend.h"
#include "ui/win32/Window.h"

namespace uitest {
namespace {

class CommandWindows : public UiTest {};

std::string MenuText(HMENU menu, int position) {
  wchar_t text[256];
  const int length = GetMenuStringW(menu, static_cast<UINT>(position), text, 256, MF_BYPOSITION);
  return text::Narrow(std::wstring(text, static_cast<std::size_t>(length)));
}

TEST_F(CommandWindows, TheMenuBarShowsCaptionsShortcutsSeparatorsAndCheckMarks) {
  auto* form = NewForm(498, 356);
  auto* list = new ui::TActionList(form);
  ui::TAction* options = list->Add("OptionsAction");
  options->SetCaption("Настройки");
  options->SetShortCut(ui::vkF4);
  auto* menu = new ui::TMainMenu(form);
  auto* properties = new ui::TMenuItem(form);
  properties->SetCaption("Свойства");
  menu->Items()->Add(properties);
  auto* bound = new ui::TMenuItem(form);
  bound->SetAction(options);
  properties->Add(bound);
  auto* line = new ui::TMenuItem(form);
  line->SetCaption("-");
  properties->Add(line);
  auto* checked = new ui::TMenuItem(form);
  checked->SetCaption("Выход");
  checked->SetShortCut(ui::vkEscape);
  checked->SetChecked(true);
  properties->Add(checked);
  form->SetMenu(menu);
  form->Show();
  User().Pump();

  HWND window = ui::win32::Handle(*form);
  HMENU bar = GetMenu(window);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(MenuText(bar, 0), "Свойства");
  HMENU sub = GetSubMenu(bar, 0);
  ASSERT_EQ(GetMenuItemCount(sub), 3);
  EXPECT_EQ(MenuText(sub, 0), "Настройки\tF4");
  EXPECT_EQ(MenuText(sub, 2), "Выход\tEsc");
  EXPECT_TRUE(GetMenuState(sub, 1, MF_BYPOSITION) & MF_SEPARATOR);
  EXPECT_TRUE(GetMenuState(sub, 2, MF_BYPOSITION) & MF_CHECKED);
  options->SetEnabled(false);
  sub = GetSubMenu(GetMenu(window), 0);
  EXPECT_TRUE(GetMenuState(sub, 0, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED));

  // The window's client area is the form's, below the menu bar.
  RECT client;
  GetClientRect(window, &client);
  const int dpi = ui::win32::DpiOf(window);
  EXPECT_EQ(client.right, MulDiv(498, dpi, 96));
  EXPECT_EQ(client.bottom, MulDiv(356, dpi, 96));
}

TEST_F(CommandWindows, AnEditsPopupMenuShowsAtTheMouseOrAtTheEditsCornerForTheKeys) {
  auto* form = NewForm(300, 120);
  auto* edit = new ui::TEdit(form);
  edit->SetParent(form);
  edit->SetBounds(20, 30, 200, 21);
  auto* popup = new ui::TPopupMenu(form);
  auto* item = new ui::TMenuItem(form);
  item->SetCaption("Очистить");
  popup->Items()->Add(item);
  edit->SetPopupMenu(popup);
  form->Show();
  edit->SetFocus();
  User().Pump();
  HWND window = ui::win32::Handle(*edit);
  RECT client{};
  GetClientRect(window, &client);
  POINT middle{client.right / 2, client.bottom / 2}, corner{0, 0};
  ClientToScreen(window, &middle);
  ClientToScreen(window, &corner);

  User().AnswerNextPopup(-1);
  User().RightClick(*edit);
  EXPECT_EQ(popup->PopupX(), middle.x);
  EXPECT_EQ(popup->PopupY(), middle.y);
  User().AnswerNextPopup(-1);
  User().PressKey(*form, ui::vkApps);
  EXPECT_EQ(popup->PopupX(), corner.x);
  EXPECT_EQ(popup->PopupY(), corner.y);
  // Without its popup menu the edit keeps its own.
  edit->SetPopupMenu(nullptr);
  User().AnswerNextPopup(-1);
  User().RightClick(*edit);
  EXPECT_EQ(popup->PopupX(), corner.x) << "the popup menu showed again";
  form->Free();
}

TEST_F(CommandWindows, TheTabsMirrorTheSheetsAndTheDisplayAreaMatchesTheTabControls) {
  auto* form = NewForm(400, 300);
  auto* pages = new ui::TPageControl(form);
  pages->SetParent(form);
  pages->SetAlign(ui::alClient);
  for (const char* caption : {"Все фреймы", "Внутренний"}) {
    auto* sheet = new ui::TTabSheet(form);
    sheet->SetCaption(caption);
    sheet->SetPageControl(pages);
  }
  form->Show();
  User().Pump();
  HWND tabs = ui::win32::Handle(*pages);
  EXPECT_EQ(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0), 2);
  pages->SetActivePageIndex(1);
  EXPECT_EQ(SendMessageW(tabs, TCM_GETCURSEL, 0, 0), 1);
  pages->Pages(0)->SetCaption("Определенный пользователем");
  wchar_t text[64];
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = text;
  item.cchTextMax = 64;
  SendMessageW(tabs, TCM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
  EXPECT_EQ(text::Narrow(text), "Определенный пользователем");
  EXPECT_EQ(SendMessageW(tabs, TCM_GETCURSEL, 0, 0), 1);

  // The portable display area is where the tab control draws its body, to a pixel or two.
  RECT area;
  GetClientRect(tabs, &area);
  SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
  const int dpi = ui::win32::DpiOf(tabs);
  const ui::TRect portable = pages->AlignRect();
  EXPECT_NEAR(area.top, MulDiv(portable.Top, dpi, 96), 2);
  EXPECT_NEAR(area.left, MulDiv(portable.Left, dpi, 96), 2);
  EXPECT_NEAR(area.bottom, MulDiv(portable.Bottom, dpi, 96), 2);
}

TEST_F(CommandWindows, ThePicturesAreDrawnAtTheDesignSizeAndScaledWithoutBlur) {
  ui::TImageList images(nullptr);
  forms::AddProgramImages(images);
  ASSERT_EQ(images.Count(), forms::piProgramImageCount);
  const ui::TImage design = images.Render(forms::piExit, 16);
  const ui::TImage doubled = images.Render(forms::piExit, 32);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
          ASSERT_EQ(doubled.At(2 * x + dx, 2 * y + dy), design.At(x, y)) << x << "," << y;
        }
      }
    }
  }
  // The bitmap the windows draw carries the transparency, premultiplied.
  HBITMAP bitmap = ui::win32::ImageBitmap(design);
  ASSERT_NE(bitmap, nullptr);
  DIBSECTION section{};
  ASSERT_EQ(GetObjectW(bitmap, sizeof section, &section), static_cast<int>(sizeof section));
  const auto* pixels = static_cast<const std::uint32_t*>(section.dsBm.bmBits);
  EXPECT_EQ(pixels[15] >> 24, 0u);        // the top right corner is transparent
  EXPECT_EQ(pixels[1], design.At(1, 0));  // the opaque outline as it is
  DeleteObject(bitmap);
}

}  // namespace
}  // namespace uitest
