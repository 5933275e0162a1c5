// A form with the command, page and dialog kinds, Cyrillic captions and the
// program's pictures, to look at (LUMBREL_GALLERY_SECONDS keeps it up).
#include <cstdlib>

#include "ProgramTitle.h"
#include "UiDriver.h"
#include "forms/ProgramImages.h"
#include "ui/ActnList.h"
#include "ui/ExtCtrls.h"
#include "ui/Menus.h"
#include "ui/Pages.h"
#include "ui/RadioGroup.h"
#include "ui/SpeedButton.h"
#include "ui/Splitter.h"
#include "ui/StdCtrls.h"

namespace uitest {
namespace {

template <class T>
T* Place(ui::TForm* form, ui::TWinControl* parent, int left, int top, int width, int height,
         const std::string& caption = "") {
  auto* control = new T(form);
  control->SetParent(parent);
  control->SetBounds(left, top, width, height);
  if (!caption.empty()) control->SetCaption(caption);
  return control;
}

ui::TForm* BuildCommandGallery(ui::TComponent* owner) {
  auto* form = new ui::TForm(owner);
  form->SetCaption(testsupport::Caption("команды и страницы"));
  form->SetBorderIcons(ui::biSystemMenu | ui::biMinimize);
  form->SetBounds(20, 20, 0, 0);
  form->SetClientWidth(560);
  form->SetClientHeight(380);

  auto* images = new ui::TImageList(form);
  forms::AddProgramImages(*images);
  auto* actions = new ui::TActionList(form);
  actions->SetImages(images);
  const auto action = [&](const char* name, const char* caption, const char* hint,
                          ui::TShortCut key, int image) {
    ui::TAction* made = actions->Add(name);
    made->SetCaption(caption);
    made->SetHint(hint);
    made->SetShortCut(key);
    made->SetImageIndex(image);
    made->OnExecute = [](ui::TObject*) {};
    return made;
  };
  auto* options = action("OptionsAction", "Настройки", "Настройки", ui::vkF4, forms::piOptions);
  auto* interfaceOptions = action("InterfaceOptionsAction", "Настройки интерфейса",
                                  "Настройки интерфейса", ui::vkF5, forms::piInterfaceOptions);
  auto* login =
      action("LoginSettingsAction", "Пароль на запуск программы", "", 0, forms::piPassword);
  auto* exit = action("ExitAction", "Выход", "Выход", ui::vkEscape, forms::piExit);
  auto* about = action("AboutAction", "О программе", "", 0, forms::piAbout);
  auto* help = action("HelpAction", "Помощь", "", ui::vkF1, forms::piHelp);
  auto* restart = action("RestartAction", "", "Перезапустить компьютер", 0, forms::piRestart);
  auto* relogon =
      action("ReLogOnAction", "", "Войти в систему под другим именем", 0, forms::piLogOnAgain);
  auto* quick = action("QuickRestartAction", "", "Быстрая перезагрузка", 0, forms::piQuickRestart);
  auto* registry = action("StartRegistryAction", "", "Regedit", 0, forms::piRegistryEditor);
  auto* panel =
      action("StartControlPanelAction", "", "Панель управления", 0, forms::piControlPanel);
  quick->SetEnabled(false);

  auto* menu = new ui::TMainMenu(form);
  menu->SetImages(images);
  const auto item = [&](ui::TMenuItem* parent, ui::TAction* bound, const char* caption = "") {
    auto* made = new ui::TMenuItem(form);
    if (bound) made->SetAction(bound);
    if (*caption) made->SetCaption(caption);
    parent->Add(made);
    return made;
  };
  auto* properties = item(menu->Items(), nullptr, "Свойства");
  item(properties, options);
  item(properties, interfaceOptions);
  item(properties, login);
  item(properties, nullptr, "-");
  item(properties, exit);
  item(properties, nullptr, "Отмечаемый пункт")->SetChecked(true);
  auto* helpMenu = item(menu->Items(), nullptr, "Помощь");
  item(helpMenu, about);
  item(helpMenu, nullptr, "-");
  item(helpMenu, help);
  form->SetMenu(menu);

  auto* status = Place<ui::TPanel>(form, form, 0, 0, 0, 29);
  status->SetBevelOuter(ui::bvLowered);
  status->SetAlign(ui::alBottom);
  auto* clock = Place<ui::TPanel>(form, status, 0, 0, 97, 0, "12:34:56");
  clock->SetBevelOuter(ui::bvLowered);
  clock->Font().SetBold(true);
  clock->SetAlign(ui::alRight);
  const auto group = [&](int width, std::vector<ui::TAction*> bound) {
    Place<ui::TPanel>(form, status, 0, 0, 4, 0)->SetAlign(ui::alRight);
    auto* holder = Place<ui::TPanel>(form, status, 0, 0, width, 0);
    holder->SetAlign(ui::alRight);
    int left = 2;
    for (ui::TAction* one : bound) {
      const int buttonWidth = one->Caption().empty() ? 23 : width - 4;
      auto* button = Place<ui::TSpeedButton>(form, holder, left, 3, buttonWidth, 22);
      button->SetFlat(true);
      button->SetShowHint(true);
      button->SetAction(one);
      left += buttonWidth + 1;
    }
  };
  group(76, {exit});
  group(76, {relogon, quick, restart});
  group(52, {panel, registry});

  auto* tree = Place<ui::TPanel>(form, form, 0, 0, 150, 0, "Дерево фреймов");
  tree->SetBevelOuter(ui::bvLowered);
  tree->SetAlign(ui::alLeft);
  auto* splitter = Place<ui::TSplitter>(form, form, 0, 0, 3, 0);
  splitter->SetBeveled(true);

  auto* pages = Place<ui::TPageControl>(form, form, 0, 0, 0, 0);
  pages->SetAlign(ui::alClient);
  std::vector<ui::TTabSheet*> sheets;
  for (const char* caption : {"Определенный пользователем", "Внутренний", "Из DLL"}) {
    auto* sheet = new ui::TTabSheet(form);
    sheet->SetCaption(caption);
    sheet->SetPageControl(pages);
    sheets.push_back(sheet);
  }
  auto* types = Place<ui::TRadioGroup>(form, sheets[0], 4, 4, 390, 81, " Тип элемента управления ");
  types->SetColumns(2);
  types->SetItems({"Separator", "CheckBox", "CheckBoxDll", "EditText", "Text"});
  types->SetItemIndex(3);
  auto* notebook = Place<ui::TNotebook>(form, sheets[0], 4, 90, 390, 60);
  notebook->SetPages({"Separator", "EditText"});
  Place<ui::TLabel>(form, notebook->Page("EditText"), 4, 4, 0, 13,
                    "Страница блокнота \"EditText\"");
  Place<ui::TEdit>(form, notebook->Page("EditText"), 4, 22, 300, 21, "HKEY_CURRENT_USER\\Software");
  notebook->SetActivePage("EditText");
  // Every picture, at the design size, as flat buttons with and without captions.
  // Twelve to a row, so that they fit the page.
  constexpr int kPerRow = 12;
  for (int index = 0; index < images->Count(); ++index) {
    auto* button = Place<ui::TSpeedButton>(form, sheets[0], 4 + index % kPerRow * 26,
                                           160 + index / kPerRow * 25, 23, 22);
    button->SetImages(images);
    button->SetImageIndex(index);
    button->SetFlat(index % 2 == 1);
  }
  const int below = 160 + (images->Count() + kPerRow - 1) / kPerRow * 25 + 5;
  auto* browse = Place<ui::TSpeedButton>(form, sheets[0], 4, below, 90, 22, "Обзор");
  browse->SetImages(images);
  browse->SetImageIndex(forms::piOpenFolder);
  auto* disabled = Place<ui::TSpeedButton>(form, sheets[0], 100, below, 110, 22, "Недоступна");
  disabled->SetImages(images);
  disabled->SetImageIndex(forms::piOptions);
  disabled->SetEnabled(false);
  return form;
}

bool Overlap(const ui::TRect& a, const ui::TRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

void CheckNoOverlap(const ui::TWinControl& container) {
  for (int i = 0; i < container.ControlCount(); ++i) {
    const ui::TControl* a = container.Controls(i);
    if (!a->Visible()) continue;
    const ui::TRect bounds = a->BoundsRect();
    EXPECT_GE(bounds.Left, 0) << a->Caption();
    EXPECT_GE(bounds.Top, 0) << a->Caption();
    EXPECT_LE(bounds.Right, container.ClientWidth()) << a->Caption();
    EXPECT_LE(bounds.Bottom, container.ClientHeight()) << a->Caption();
    for (int j = i + 1; j < container.ControlCount(); ++j) {
      const ui::TControl* b = container.Controls(j);
      if (!b->Visible()) continue;
      EXPECT_FALSE(Overlap(bounds, b->BoundsRect())) << a->Caption() << " / " << b->Caption();
    }
    if (auto* inner = dynamic_cast<const ui::TWinControl*>(a)) CheckNoOverlap(*inner);
  }
}

class CommandGallery : public UiTest {};

TEST_F(CommandGallery, EveryControlFitsItsParentWithoutOverlappingASibling) {
  ui::TForm* gallery = BuildCommandGallery(ui::Application);
  gallery->Show();
  User().Pump();
  EXPECT_EQ(gallery->ClientHeight(), 380);
  CheckNoOverlap(*gallery);
  if (const char* seconds = std::getenv("LUMBREL_GALLERY_SECONDS")) {
    User().Wait(std::atoi(seconds) * 1000);
  }
}

}  // namespace
}  // namespace uitest
