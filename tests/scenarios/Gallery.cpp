#include "Gallery.h"

#include <cstdlib>

#include "ProgramTitle.h"
#include "UiDriver.h"
#include "ui/Buttons.h"
#include "ui/ExtCtrls.h"
#include "ui/StdCtrls.h"

namespace uitest {

namespace {

template <class T>
T* Place(ui::TWinControl* parent, int left, int top, int width, int height,
         const std::string& caption = "") {
  auto* control =
      new T(parent->ParentForm() ? static_cast<ui::TComponent*>(parent->ParentForm()) : parent);
  control->SetParent(parent);
  control->SetBounds(left, top, width, height);
  if (!caption.empty()) control->SetCaption(caption);
  return control;
}

}  // namespace

ui::TForm* BuildGallery(ui::TComponent* owner) {
  auto* form = new ui::TForm(owner);
  form->SetName("GalleryForm");
  form->SetCaption(testsupport::Caption("все элементы"));
  form->SetBorderIcons(ui::biSystemMenu | ui::biMinimize);
  form->SetPosition(ui::poDesigned);
  form->SetBounds(20, 20, 0, 0);
  form->SetClientWidth(498);
  form->SetClientHeight(356);

  auto* status = Place<ui::TPanel>(form, 0, 0, 0, 29);
  status->SetBevelOuter(ui::bvLowered);
  status->SetAlign(ui::alBottom);
  auto* clock = Place<ui::TPanel>(status, 0, 0, 97, 0, "12:34:56");
  clock->SetBevelOuter(ui::bvLowered);
  clock->Font().SetBold(true);
  clock->SetAlign(ui::alRight);
  auto* ok = Place<ui::TBitBtn>(status, 6, 2, 75, 25);
  ok->SetKind(ui::bkOK);
  auto* cancel = Place<ui::TBitBtn>(status, 87, 2, 75, 25);
  cancel->SetKind(ui::bkCancel);
  auto* help = Place<ui::TBitBtn>(status, 168, 2, 75, 25);
  help->SetKind(ui::bkHelp);
  help->SetEnabled(false);

  auto* left = Place<ui::TPanel>(form, 0, 0, 181, 0);
  left->SetAlign(ui::alLeft);
  auto* group = Place<ui::TGroupBox>(left, 4, 4, 173, 118, " Тип элемента ");
  Place<ui::TRadioButton>(group, 8, 18, 157, 17, "Флажок")->SetChecked(true);
  Place<ui::TRadioButton>(group, 8, 40, 157, 17, "Поле ввода");
  Place<ui::TRadioButton>(group, 8, 62, 157, 17, "Текст");
  Place<ui::TButton>(group, 8, 86, 100, 25, "Открыть");
  auto* bevel = Place<ui::TBevel>(left, 4, 130, 173, 2);
  bevel->SetShape(ui::bsTopLine);
  auto* lowered = Place<ui::TPanel>(left, 4, 140, 173, 60, "Панель с рамкой");
  lowered->SetBevelOuter(ui::bvLowered);
  auto* box = Place<ui::TBevel>(left, 4, 208, 173, 50);
  box->SetShape(ui::bsFrame);
  Place<ui::TLabel>(left, 12, 226, 0, 13, "Рамка TBevel");

  auto* frame = new ui::TFrame(form);
  frame->SetParent(form);
  frame->SetAutoScroll(false);
  frame->SetAlign(ui::alClient);
  int top = 4;
  auto* title = Place<ui::TLabel>(frame, 4, top, 0, 13, "Меню \"Пуск\"");
  title->Font().SetBold(true);
  top += title->Height() + 4;
  auto* check = Place<ui::TCheckBox>(frame, 4, top, 300, 17, "Убрать из меню пункт \"Поиск\"");
  check->SetChecked(true);
  check->SetShowHint(true);
  check->SetHint("Подсказка в две строки:\nвторая строка");
  top += check->Height() + 4;
  Place<ui::TCheckBox>(frame, 4, top, 300, 17, "Не показывать \"Выполнить\"");
  top += 17 + 4 + 8;
  top += Place<ui::TLabel>(frame, 4, top, 0, 13, "Имя владельца :")->Height() + 2;
  Place<ui::TEdit>(frame, 4, top, 300, 21, "Иван Петров");
  top += 21 + 4;
  top += Place<ui::TLabel>(frame, 4, top, 0, 13, "Пароль :")->Height() + 2;
  Place<ui::TEdit>(frame, 4, top, 300, 21, "секрет")->SetPasswordChar('*');
  top += 21 + 4;
  auto* link = Place<ui::TLabel>(frame, 4, top, 0, 13, "http://lumbrel.example/");
  link->SetLinkLook();
  top += 13 + 4;
  Place<ui::TLabel>(frame, 4, top, 0, 39, "Метка в три строки:\nвторая строка\nтретья строка");
  top += 39 + 4;
  auto* right = Place<ui::TLabel>(frame, 4, top, 300, 13, "MSS");
  right->SetAlignment(ui::taRightJustify);
  right->Font().SetBold(true);
  top += 13 + 4;
  auto* cut = Place<ui::TLabel>(frame, 4, top, 300, 13);
  cut->SetEndEllipsis(true);
  cut->SetCaption("Метка длиннее своей ширины кончается многоточием, а не второй строкой");
  return form;
}

namespace {

class Gallery : public UiTest {};

bool Overlap(const ui::TRect& a, const ui::TRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

void CheckNoOverlap(const ui::TWinControl& container) {
  for (int i = 0; i < container.ControlCount(); ++i) {
    const ui::TControl* a = container.Controls(i);
    const ui::TRect bounds = a->BoundsRect();
    EXPECT_GE(bounds.Left, 0) << a->Caption();
    EXPECT_GE(bounds.Top, 0) << a->Caption();
    EXPECT_LE(bounds.Right, container.ClientWidth()) << a->Caption();
    EXPECT_LE(bounds.Bottom, container.ClientHeight()) << a->Caption();
    for (int j = i + 1; j < container.ControlCount(); ++j) {
      const ui::TControl* b = container.Controls(j);
      // A frame bevel encloses what it frames.
      if (dynamic_cast<const ui::TBevel*>(a) || dynamic_cast<const ui::TBevel*>(b)) continue;
      EXPECT_FALSE(Overlap(bounds, b->BoundsRect())) << a->Caption() << " / " << b->Caption();
    }
    if (auto* inner = dynamic_cast<const ui::TWinControl*>(a)) CheckNoOverlap(*inner);
  }
}

TEST_F(Gallery, EveryControlFitsItsParentWithoutOverlappingASibling) {
  ui::TForm* gallery = BuildGallery(ui::Application);
  gallery->Show();
  User().Pump();
  CheckNoOverlap(*gallery);
  if (const char* seconds = std::getenv("LUMBREL_GALLERY_SECONDS")) {
    User().Wait(std::atoi(seconds) * 1000);
  }
}

}  // namespace
}  // namespace uitest
