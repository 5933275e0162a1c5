// Layout of aligned and anchored children, computed by the portable layer:
// the same pixels on both backends.
#include <vector>

#include "UiDriver.h"
#include "ui/ExtCtrls.h"
#include "ui/StdCtrls.h"

namespace uitest {
namespace {

class Layout : public UiTest {};

// TRect keeps the right and bottom edges, so a size has to be added to the corner: (0, 327, 498,
// 29) becomes {0, 327, 498, 356}.
ui::TRect Bounds(int left, int top, int width, int height) {
  return {left, top, left + width, top + height};
}

TEST_F(Layout, AlignedAndAnchoredChildrenFollowTheFormWhenTheUserResizesIt) {
  ui::TForm* form = NewForm(498, 356);
  auto* status = new ui::TPanel(form);
  status->SetHeight(29);
  status->SetBevelOuter(ui::bvLowered);
  status->SetAlign(ui::alBottom);
  status->SetParent(form);
  // Lies inside the status panel's one-pixel bevel: its left edge is 498 - 1 - 97 = 400 and its
  // height 29 - 2 = 27. At a width of 600 the left edge is 502.
  auto* clock = new ui::TPanel(form);
  clock->SetWidth(97);
  clock->SetAlign(ui::alRight);
  clock->SetParent(status);
  auto* tree = new ui::TPanel(form);
  tree->SetWidth(181);
  tree->SetAlign(ui::alLeft);
  tree->SetParent(form);
  // Gets what the status and tree panels leave: 498 - 181 = 317 wide and 356 - 29 = 327 high,
  // later 419 by 371.
  auto* main = new ui::TPanel(form);
  main->SetAlign(ui::alClient);
  main->SetParent(form);
  auto* corner = new ui::TButton(form);
  corner->SetParent(form);
  corner->SetBounds(400, 300, 75, 25);
  // Anchored to the right and bottom alone, it keeps its size and moves with the corner: 102
  // pixels right and 44 down.
  corner->SetAnchors(ui::akRight | ui::akBottom);
  auto* stretched = new ui::TEdit(form);
  stretched->SetParent(main);
  stretched->SetBounds(4, 4, 309, 21);
  // Held on both sides it grows with its parent and keeps the gap at the right: 317 - 313 = 4
  // before, 419 - 415 = 4 after.
  stretched->SetAnchors(ui::akLeft | ui::akTop | ui::akRight);
  int mainResizes = 0;
  // Attached once the children have been placed, so the alignments during the setup are not
  // counted; the final 1 belongs to the user's resize, and showing the form adds none.
  main->OnResize = [&](ui::TObject*) { ++mainResizes; };
  form->Show();
  User().Pump();

  struct Expected {
    ui::TControl* control;
    ui::TRect before;
    ui::TRect after;
  };
  const Expected table[] = {
      {status, Bounds(0, 327, 498, 29), Bounds(0, 371, 600, 29)},
      // Inside the lowered bevel's pixel.
      {clock, Bounds(400, 1, 97, 27), Bounds(502, 1, 97, 27)},
      {tree, Bounds(0, 0, 181, 327), Bounds(0, 0, 181, 371)},
      {main, Bounds(181, 0, 317, 327), Bounds(181, 0, 419, 371)},
      {corner, Bounds(400, 300, 75, 25), Bounds(502, 344, 75, 25)},
      {stretched, Bounds(4, 4, 309, 21), Bounds(4, 4, 411, 21)},
  };
  for (const auto& row : table) {
    EXPECT_EQ(row.control->BoundsRect(), row.before) << row.control->Name();
  }
  // The size given here is that of the client area, as the next two checks confirm.
  User().ResizeByUser(*form, 600, 400);
  EXPECT_EQ(form->ClientWidth(), 600);
  EXPECT_EQ(form->ClientHeight(), 400);
  for (const auto& row : table) {
    EXPECT_EQ(row.control->BoundsRect(), row.after) << row.control->Name();
  }
  EXPECT_EQ(mainResizes, 1);
}

// The form is never shown and no messages are pumped: hiding and showing the panel must lay out
// its sibling before the call returns.
TEST_F(Layout, HiddenAlignedChildrenGiveTheirSpaceToTheOthers) {
  ui::TForm* form = NewForm(300, 200);
  auto* top = new ui::TPanel(form);
  top->SetHeight(40);
  top->SetAlign(ui::alTop);
  top->SetParent(form);
  auto* rest = new ui::TPanel(form);
  rest->SetAlign(ui::alClient);
  rest->SetParent(form);
  EXPECT_EQ(rest->BoundsRect(), Bounds(0, 40, 300, 160));
  top->Hide();
  EXPECT_EQ(rest->BoundsRect(), Bounds(0, 0, 300, 200));
  top->Show();
  EXPECT_EQ(rest->BoundsRect(), Bounds(0, 40, 300, 160));
}

// The same changes with the layout batched (nested, as callers nest it) and
// unbatched end at the same pixels, also where a child is moved by code and
// by the layout in one batch.
TEST_F(Layout, ABatchedLayoutEndsWhereTheUnbatchedOneDoes) {
  ui::TForm* form = NewForm(600, 300);
  struct Page {
    ui::TPanel* box;
    ui::TPanel* top;
    ui::TPanel* left;
    ui::TPanel* client;
    ui::TButton* corner;
    ui::TCheckBox* item;
  };
  // Builds the same page at a given left edge, so that one copy can be changed with the layout
  // batched and the other without.
  const auto build = [&](int left) {
    Page page{};
    page.box = new ui::TPanel(form);
    page.box->SetBounds(left, 0, 280, 200);
    page.box->SetParent(form);
    page.top = new ui::TPanel(form);
    page.top->SetHeight(30);
    page.top->SetAlign(ui::alTop);
    page.top->SetParent(page.box);
    page.left = new ui::TPanel(form);
    page.left->SetWidth(50);
    page.left->SetAlign(ui::alLeft);
    page.left->SetParent(page.box);
    page.client = new ui::TPanel(form);
    page.client->SetAlign(ui::alClient);
    page.client->SetParent(page.box);
    page.corner = new ui::TButton(form);
    page.corner->SetParent(page.box);
    // Leaves 5 pixels to the right and below: 280 - 275 and 200 - 195. The anchors must keep both
    // gaps when the box shrinks.
    page.corner->SetBounds(200, 170, 75, 25);
    page.corner->SetAnchors(ui::akRight | ui::akBottom);
    page.item = new ui::TCheckBox(form);
    page.item->SetParent(page.box);
    page.item->SetTop(40);
    return page;
  };
  // The order matters: the check box is first placed by code, with a width of 260 - 8 = 252, and
  // then handed to the layout by its alignment, so both kinds of move meet in one batch.
  const auto change = [](Page& page) {
    page.box->SetBounds(page.box->Left(), 10, 260, 180);
    page.item->SetLeft(4);
    page.item->SetWidth(page.box->Width() - 8);
    page.top->SetHeight(45);
    page.left->SetAlign(ui::alRight);
    page.item->SetAlign(ui::alBottom);
  };
  Page plain = build(0);
  Page batched = build(300);
  form->Show();
  User().Pump();
  change(plain);
  // Disabled twice, so the layout must stay off until the second EnableAlign.
  batched.box->DisableAlign();
  batched.box->DisableAlign();
  change(batched);
  batched.box->EnableAlign();
  // Still the old place: the top panel is 45 high by now and this one is aligned to the right, yet
  // neither shows in its bounds.
  EXPECT_EQ(batched.left->BoundsRect(), Bounds(0, 30, 50, 170))
      << "laid out before the last EnableAlign";
  batched.box->EnableAlign();
  User().Pump();
  const auto controlsOf = [](Page& page) {
    return std::vector<ui::TControl*>{page.top, page.left, page.client, page.corner, page.item};
  };
  const auto plainControls = controlsOf(plain);
  const auto batchedControls = controlsOf(batched);
  for (std::size_t i = 0; i < plainControls.size(); ++i) {
    // Bounds are relative to the parent, so the different left edges of the two boxes don't
    // matter.
    EXPECT_EQ(batchedControls[i]->BoundsRect(), plainControls[i]->BoundsRect()) << "child " << i;
  }
  // Fixed numbers as well, since two pages that are wrong in the same way would agree with each
  // other.
  EXPECT_EQ(plain.top->BoundsRect(), Bounds(0, 0, 260, 45));
  // The top panel takes 45 pixels and the check box the lowest 17, from 180 - 17 = 163; between
  // them remain 163 - 45 = 118. The left edge is 260 - 50 = 210.
  EXPECT_EQ(plain.left->BoundsRect(), Bounds(210, 45, 50, 118));
  EXPECT_EQ(plain.client->BoundsRect(), Bounds(0, 45, 210, 118));
  EXPECT_EQ(plain.item->BoundsRect(), Bounds(0, 163, 260, 17));
  EXPECT_EQ(plain.corner->BoundsRect(), Bounds(180, 150, 75, 25));
}

TEST_F(Layout, AGroupBoxAlignsItsChildrenBelowItsCaption) {
  ui::TForm* form = NewForm(300, 200);
  auto* box = new ui::TGroupBox(form);
  box->SetCaption(" Фреймы ");
  box->SetBounds(0, 0, 200, 100);
  box->SetParent(form);
  auto* inner = new ui::TPanel(form);
  inner->SetAlign(ui::alClient);
  inner->SetParent(box);
  // The caption takes 15 pixels at the top and the edge 2 on the other sides: 200 - 4 = 196 wide,
  // 100 - 15 - 2 = 83 high.
  EXPECT_EQ(inner->BoundsRect(), Bounds(2, 15, 196, 83));
}

// Items stacked from the top as a page of settings lays them out: a label,
// a check box, a separator and a titled edit field.
TEST_F(Layout, StackedItemsGetTheTopsOfThe13_17_21PixelMetrics) {
  ui::TForm* form = NewForm(498, 356);
  auto* frame = new ui::TFrame(form);
  frame->SetAutoScroll(false);
  // The running top of the next item: 4, then 4 + 13 + 4 = 21, then 21 + 17 + 4 = 42, 50 after the
  // separator, 50 + 13 + 2 = 65 and at last 65 + 21 + 4 = 90.
  int top = 4;
  auto* text = new ui::TLabel(frame);
  text->SetCaption("Меню \"Пуск\"");
  text->SetParent(frame);
  text->SetTop(top);
  top += text->Height() + 4;
  auto* check = new ui::TCheckBox(frame);
  check->SetCaption("Убрать из меню пункт \"Поиск\"");
  check->SetParent(frame);
  check->SetTop(top);
  top += check->Height() + 4;
  // The separator is no control, just 8 pixels of space.
  top += 8;
  auto* title = new ui::TLabel(frame);
  title->SetCaption("Имя владельца");
  title->SetParent(frame);
  title->SetTop(top);
  top += title->Height() + 2;
  auto* edit = new ui::TEdit(frame);
  edit->SetParent(frame);
  edit->SetTop(top);
  top += edit->Height() + 4;
  // The frame gets its parent after the items are stacked, so their heights have to be right while
  // the frame is not yet on a form.
  frame->SetParent(form);
  frame->SetAlign(ui::alClient);
  form->Show();
  User().Pump();

  EXPECT_EQ(text->Top(), 4);
  EXPECT_EQ(text->Height(), 13);
  EXPECT_EQ(check->Top(), 21);
  EXPECT_EQ(check->Height(), 17);
  EXPECT_EQ(title->Top(), 50);
  EXPECT_EQ(edit->Top(), 65);
  EXPECT_EQ(edit->Height(), 21);
  EXPECT_EQ(top, 90);
  EXPECT_EQ(frame->BoundsRect(), Bounds(0, 0, 498, 356));
}

TEST_F(Layout, AnAutoSizedLabelTakesItsLinesAndARightAlignedOneKeepsItsRightEdge) {
  ui::TForm* form = NewForm();
  auto* lines = new ui::TLabel(form);
  lines->SetParent(form);
  lines->SetCaption("первая\nвторая\nтретья");
  // Three lines of 13 pixels each.
  EXPECT_EQ(lines->Height(), 39);
  auto* right = new ui::TLabel(form);
  right->SetParent(form);
  right->SetAlignment(ui::taRightJustify);
  right->SetBounds(100, 0, 50, 13);
  // The caption is set after the bounds, so the label changes its width from the right edge at 100
  // + 50 = 150 and it is the left edge that moves.
  right->SetCaption("MSS");
  EXPECT_EQ(right->BoundsRect().Right, 150);
  EXPECT_GT(right->Width(), 0);
  auto* fixed = new ui::TLabel(form);
  fixed->SetParent(form);
  // With automatic sizing off a caption wider than 200 pixels must leave the bounds alone.
  fixed->SetAutoSize(false);
  fixed->SetBounds(0, 60, 200, 13);
  fixed->SetCaption("длинный текст, который не меняет размера метки");
  EXPECT_EQ(fixed->BoundsRect(), Bounds(0, 60, 200, 13));
}

}  // namespace
}  // namespace uitest
