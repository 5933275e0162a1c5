// The list and tree kinds on one form with Cyrillic texts, to look at:
// LUMBREL_GALLERY_SECONDS keeps it on screen for a screenshot.
#include <cstdlib>

#include "ProgramTitle.h"
#include "UiDriver.h"

namespace uitest {
namespace {

class ListGallery : public ListTest {};

// Right and bottom edges lie just outside a rectangle, so the comparisons are strict: one that
// ends at 405 and one that starts at 405 touch without overlapping.
bool Overlap(const ui::TRect& a, const ui::TRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

TEST_F(ListGallery, EveryListKindFitsTheFormWithoutOverlappingAnother) {
  form_->SetCaption(testsupport::Caption("списки и деревья"));
  form_->SetBounds(20, 20, form_->Width(), form_->Height());
  form_->SetClientWidth(640);
  form_->SetClientHeight(420);

  auto* tree = Add<ui::TTreeView>(8, 8, 181, 404);
  tree->SetReadOnly(true);
  tree->SetRowSelect(true);
  tree->SetShowLines(false);
  tree->SetHideSelection(false);
  auto& nodes = tree->Items();
  ui::TTreeNode* system = nodes.Add(nullptr, "Система");
  nodes.AddChild(system, "Автозапуск");
  ui::TTreeNode* menu = nodes.AddChild(system, "Меню \"Пуск\"");
  nodes.AddChild(menu, "Недавние документы");
  nodes.AddChild(system, "Удаление программ");
  ui::TTreeNode* network = nodes.Add(system, "Сеть");
  nodes.AddChild(network, "Настройки TCP/IP");
  nodes.Add(system, "О программе");
  tree->FullExpand();
  tree->SetSelected(menu);

  auto* view = Add<ui::TListView>(197, 8, 435, 150);
  view->SetViewStyle(ui::vsReport);
  view->SetCheckBoxes(true);
  view->SetGridLines(true);
  view->SetRowSelect(true);
  view->SetHideSelection(false);
  auto* program = view->Columns().Add();
  program->SetCaption("Программа");
  program->SetWidth(2 * (435 / 3) - 4);
  auto* place = view->Columns().Add();
  place->SetCaption("Место");
  place->SetWidth(435 / 3 - 4);
  const struct {
    const char* name;
    const char* place;
    bool enabled;
  } rows[] = {{"Переключатель раскладки", "личный реестр", true},
              {"Антивирус", "общий реестр", false},
              {"Проигрыватель.lnk", "личное меню", true}};
  for (const auto& row : rows) {
    ui::TListItem* item = view->Items().Add();
    item->SetCaption(row.name);
    item->SubItems().Add(row.place);
    item->SetChecked(row.enabled);
  }
  view->Items()[1]->SetSelected(true);

  auto* list = Add<ui::TListBox>(197, 166, 200, 130);
  for (const char* name : {"Мои документы", "Рабочий стол", "Избранное", "Шрифты", "Журнал"}) {
    list->Items().Add(name);
  }
  list->SetItemIndex(1);

  auto* editable = Add<ui::TComboBox>(405, 166, 145, 21);
  editable->Items().Assign({"512", "576", "1500"});
  editable->SetText("576");
  auto* fixed = Add<ui::TComboBox>(405, 195, 145, 21);
  fixed->SetStyle(ui::csDropDownList);
  fixed->Items().Assign({"Строка", "Число", "Двоичное"});
  fixed->SetItemIndex(0);

  auto* memo = Add<ui::TMemo>(197, 304, 435, 108);
  memo->SetScrollBars(ui::ssBoth);
  memo->SetWordWrap(false);
  memo->SetWantTabs(true);
  memo->SetText(
      "ATZ\nAT&F\tс табуляцией\nОчень длинная строка, которая не переносится, а прокручивается "
      "вправо по горизонтали");

  ShowForm();
  for (int i = 0; i < form_->ControlCount(); ++i) {
    const ui::TRect a = form_->Controls(i)->BoundsRect();
    EXPECT_LE(a.Right, form_->ClientWidth());
    EXPECT_LE(a.Bottom, form_->ClientHeight());
    for (int j = i + 1; j < form_->ControlCount(); ++j) {
      EXPECT_FALSE(Overlap(a, form_->Controls(j)->BoundsRect())) << i << " / " << j;
    }
  }
  EXPECT_EQ(tree->Selected(), menu);
  EXPECT_EQ(view->ItemIndex(), 1);
  if (const char* seconds = std::getenv("LUMBREL_GALLERY_SECONDS")) {
    User().Wait(std::atoi(seconds) * 1000);
  }
}

}  // namespace
}  // namespace uitest
