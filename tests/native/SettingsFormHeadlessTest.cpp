// The database editor with a frame of ten thousand items, on the headless
// backend only: under Wine the real list view takes some 16 s to fill with
// that many rows, where the editor is to answer within 2 s. The editor's
// other tests run on both backends (tests/scenarios/SettingsFormScenarios.cpp).
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "SettingsFormTest.h"
#include "TimeLimits.h"
#include "database/DIniFile.h"

namespace uitest {
namespace {

TEST_F(SettingsFormTest, AHugeItemsCountShowsTheFirstRowsAndDeletingOneWritesACountThatFits) {
  const std::string path = WriteDatabase(
      {"[Main]", "Frames=1", "Frame0=F", "", "[F]", "Title=Рамка", "Type=External",
       "Items=2000000000", "Item0=T", "", "[T]", "Type=Text", "Title=Единственный", ""});
  const auto start = std::chrono::steady_clock::now();
  Open(path);
  Select("Рамка");
  ASSERT_EQ(form_->lstExtItems->Items().Count(), 10000);
  EXPECT_EQ(form_->lstExtItems->Items()[0]->Caption(), "Единственный");
  form_->lstExtItems->SetItemIndex(9999);
  User().Pump();
  User().Click(*form_->sbItemDelete);
  User().Pump();
  User().Click(*form_->bbOk);
  User().Pump();
  EXPECT_LT(std::chrono::steady_clock::now() - start, kPromptly);
  EXPECT_FALSE(form_->Opened());
  const database::TDIniFile written(path);
  EXPECT_EQ(written.ReadInteger("F", "Items", 0), 9999);
  EXPECT_EQ(written.ReadString("F", "Item0", ""), "T");
}

}  // namespace
}  // namespace uitest
