// The item editor shown modally as the database editor shows it, with the
// user's clicks, keystrokes and picks going through the real dialog.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "TestEnvironment.h"
#include "UiDriver.h"
#include "database/DIniFile.h"
#include "editor/EditItemForm.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Text.h"

namespace uitest {
namespace {

using editor::TEditItemForm;
using Lines = std::vector<std::string>;

class EditItemFormScenario : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    const std::string text =
        "[Main]\r\nFrames=1\r\nFrame0=F\r\n\r\n"
        "[0001]\r\nDeleteValue=1\r\nDefineStatus=1\r\nValueOff=0\r\nValueOn=1\r\nIfNoValue=0\r\n"
        "ValueType=dword\r\nKeyValue=Flag\r\nKeyName=HKEY_CURRENT_USER\\Software\\Test\r\n"
        "Hint=\r\nTitle=Флажок\r\nType=CheckBox\r\n\r\n"
        "[F]\r\nType=External\r\nTitle=Рамка\r\nItems=1\r\nItem0=0001\r\n\r\n";
    platform::WriteFileAtomically(Path(), text::ToCp1251(text));
    document_ = std::make_unique<database::TDIniFile>(Path());
  }
  void TearDown() override {
    document_->SetModified(false);
    document_.reset();
    UiTest::TearDown();
  }
  std::string Path() const { return folder_.Path() + "Lumbrel.ini"; }

  // The dialog on `id`, shown modally with `user` answering it.
  ui::TModalResult Edit(const std::string& id, std::function<void(TEditItemForm&)> user) {
    auto* form = new TEditItemForm(ui::Application, id, *document_);
    User().AnswerNextModal([&](ui::TForm& modal) {
      User().Pump();
      user(static_cast<TEditItemForm&>(modal));
    });
    const ui::TModalResult result = form->ShowModal();
    form->Free();
    return result;
  }

  Lines SectionLines(const std::string& name) const {
    Lines lines;
    for (std::size_t i = 0; i < document_->Sections().Count(); ++i) {
      if (document_->Sections()[i].Name != name) continue;
      for (const std::string& line : document_->Sections()[i].Lines) {
        if (!line.empty()) lines.push_back(line);
      }
    }
    return lines;
  }

  testsupport::TempFolder folder_;
  std::unique_ptr<database::TDIniFile> document_;
};

TEST_F(EditItemFormScenario, ANewTextItemIsDefinedAndConfirmedInTheDialog) {
  const auto result = Edit("0002", [&](TEditItemForm& form) {
    EXPECT_FALSE(form.bbOk->Enabled());
    EXPECT_FALSE(form.nbProperty->Showing());
    User().Click(*form.rgType->Buttons(4));
    EXPECT_TRUE(form.cbBoldText->Showing());
    EXPECT_FALSE(form.cbMailText->Showing());
    EXPECT_FALSE(form.bbOk->Enabled());
    User().Type(*form.edHeader, "Ссылка");
    User().Click(*form.cbHyperLinkText);
    User().Pump();
    EXPECT_TRUE(form.cbMailText->Showing());
    EXPECT_TRUE(form.bbOk->Enabled());
    User().PressKey(form, ui::vkReturn);
  });
  EXPECT_EQ(result, ui::mrOk);
  std::vector<std::string> names;
  document_->ReadSections(names);
  EXPECT_EQ(names.back(), "0002");
  EXPECT_EQ(SectionLines("0002"),
            (Lines{"HyperLink=1", "Mail=0", "Bold=0", "Hint=", "Title=Ссылка", "Type=Text"}));
}

TEST_F(EditItemFormScenario, ACheckBoxIsChangedThroughItsListsAndWrittenBack) {
  const auto result = Edit("0001", [&](TEditItemForm& form) {
    EXPECT_TRUE(form.pCheckBox->Showing());
    EXPECT_EQ(form.cmbCheckValueType->Text(), "DWORD");
    User().PickItem(*form.cmbCheckDeleteValue, 0);
    User().PickItem(*form.cmbCheckValueNotExists, 1);
    User().Replace(*form.edCheckValueName, "");
    User().Pump();
    EXPECT_TRUE(form.bbOk->Enabled());
    User().Click(*form.bbOk);
  });
  EXPECT_EQ(result, ui::mrOk);
  EXPECT_EQ(SectionLines("0001"),
            (Lines{"DeleteValue=0", "DefineStatus=1", "ValueOff=0", "ValueOn=1", "IfNoValue=1",
                   "ValueType=DWORD", "KeyValue=", "KeyName=HKEY_CURRENT_USER\\Software\\Test",
                   "Hint=", "Title=Флажок", "Type=CheckBox"}));
}

TEST_F(EditItemFormScenario, EscAndEnterOnAnOpenListCloseOnlyTheList) {
  const auto result = Edit("0001", [&](TEditItemForm& form) {
    User().Replace(*form.edHeader, "Набрано");
    for (ui::TKey key : {ui::vkEscape, ui::vkReturn}) {
      SCOPED_TRACE(key);
      form.cmbCheckValueType->SetFocus();
      User().PressKey(form, ui::vkDown, ui::ssAlt);
      ASSERT_TRUE(User().ListDropped(*form.cmbCheckValueType));
      User().PressKey(form, key);
      EXPECT_FALSE(User().ListDropped(*form.cmbCheckValueType));
      EXPECT_EQ(form.ModalResult(), ui::mrNone);
      EXPECT_EQ(form.edHeader->Text(), "Набрано");
      EXPECT_EQ(form.cmbCheckValueType->Text(), "DWORD");
    }
    // With the list closed, Enter is the dialog's again.
    User().PressKey(form, ui::vkReturn);
  });
  EXPECT_EQ(result, ui::mrOk);
  EXPECT_EQ(document_->ReadString("0001", "Title", ""), "Набрано");
}

TEST_F(EditItemFormScenario, EscClosesTheDialogAndWritesNothing) {
  const Lines before = SectionLines("0001");
  const auto result = Edit("0001", [&](TEditItemForm& form) {
    User().Replace(*form.edHeader, "Изменено");
    User().Click(*form.rgType->Buttons(0));
    User().PressKey(form, ui::vkEscape);
  });
  EXPECT_EQ(result, ui::mrCancel);
  EXPECT_FALSE(document_->Modified());
  EXPECT_EQ(SectionLines("0001"), before);
}

bool Overlap(const ui::TRect& a, const ui::TRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// Every showing control lies inside its container and clear of its siblings.
void CheckShowingLayout(const ui::TWinControl& container) {
  for (int i = 0; i < container.ControlCount(); ++i) {
    const ui::TControl* a = container.Controls(i);
    if (!a->Visible()) continue;
    const ui::TRect bounds = a->BoundsRect();
    EXPECT_GE(bounds.Left, 0) << a->Name();
    EXPECT_GE(bounds.Top, 0) << a->Name();
    EXPECT_LE(bounds.Right, container.ClientWidth()) << a->Name();
    EXPECT_LE(bounds.Bottom, container.ClientHeight()) << a->Name();
    for (int j = i + 1; j < container.ControlCount(); ++j) {
      const ui::TControl* b = container.Controls(j);
      if (!b->Visible()) continue;
      EXPECT_FALSE(Overlap(bounds, b->BoundsRect())) << a->Name() << " / " << b->Name();
    }
    if (auto* inner = dynamic_cast<const ui::TWinControl*>(a)) CheckShowingLayout(*inner);
  }
}

// To look at: LUMBREL_GALLERY_SECONDS keeps each page on screen that long.
TEST_F(EditItemFormScenario, EveryTypeShowsItsControlsInsideTheDialog) {
  // A new item first: nothing but the type to choose.
  auto* form = new TEditItemForm(ui::Application, "0009", *document_);
  form->Show();
  User().Pump();
  CheckShowingLayout(*form);
  const char* seconds = std::getenv("LUMBREL_GALLERY_SECONDS");
  if (seconds) User().Wait(std::atoi(seconds) * 1000);
  for (int i = 0; i < static_cast<int>(form->rgType->Items().size()); ++i) {
    SCOPED_TRACE(form->rgType->Items()[static_cast<std::size_t>(i)]);
    User().Click(*form->rgType->Buttons(i));
    if (i == 4) User().Click(*form->cbHyperLinkText);
    User().Pump();
    CheckShowingLayout(*form);
    if (seconds) User().Wait(std::atoi(seconds) * 1000);
  }
  form->Free();
}

}  // namespace
}  // namespace uitest
