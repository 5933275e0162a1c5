// Text that Windows-1251 cannot hold, typed into the text prompt, the item
// editor and the database editor: OK names the characters, writes nothing,
// and leaves the dialog open for the user to replace them.
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "ProgramTitle.h"
#include "TestEnvironment.h"
#include "UiDriver.h"
#include "database/DIniFile.h"
#include "editor/EditItemForm.h"
#include "editor/SettingsForm.h"
#include "forms/GetTextForm.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace uitest {
namespace {

std::string Refusal(const std::string& characters, bool one) {
  return std::string(one ? "Символ «" : "Символы «") + characters +
         "» нельзя сохранить в базе данных (кодировка Windows-1251). " +
         (one ? "Замените его." : "Замените их.");
}

struct TextCase {
  const char* typed;
  std::string refusal;  // empty: stored as typed
};

const std::vector<TextCase>& TextCases() {
  static const std::vector<TextCase> cases = {
      {"Раздел «Ёж» № 5 — €", ""},
      {"日本", Refusal("日本", false)},
      {"Смайл 😀", Refusal("😀", true)},
      {"ő и ő", Refusal("ő", true)},
  };
  return cases;
}

class StorableTextScenario : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    const std::string text =
        "[Main]\r\nFrames=1\r\nFrame0=F\r\n\r\n"
        "[F]\r\nType=DLL\r\nTitle=Модуль\r\nDLL=Plugin.dll\r\n\r\n"
        "[T]\r\nHyperLink=0\r\nMail=0\r\nBold=0\r\nHint=\r\nTitle=Текст\r\nType=Text\r\n\r\n";
    stored_ = text::ToCp1251(text);
    platform::WriteFileAtomically(Path(), stored_);
  }

  std::string Path() const { return folder_.Path() + "Test.ini"; }
  std::string FileBytes() const {
    std::ifstream file(Path(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }

  // Clicks OK on the modal `form`, answering the message box that a refusal
  // brings; the message seen, if any. A refused OK leaves the dialog open.
  std::string Confirm(ui::TForm& form, ui::TControl& ok, bool refused) {
    const size_t before = User().MessageBoxesSeen().size();
    if (refused) User().AnswerNextMessageBox(ui::idOk);
    User().Click(ok);
    User().Pump();
    const auto seen = User().MessageBoxesSeen();
    EXPECT_EQ(form.ModalResult(), refused ? ui::mrNone : ui::mrOk);
    if (seen.size() == before) return {};
    EXPECT_EQ(seen.size(), before + 1);
    EXPECT_EQ(seen.back().caption, testsupport::Title());
    return seen.back().text;
  }

  SavedProgramKey savedKey_;  // the dialogs keep their places there
  testsupport::TempFolder folder_;
  std::string stored_;
};

TEST_F(StorableTextScenario, ThePromptKeepsTextItCannotStore) {
  for (const TextCase& c : TextCases()) {
    SCOPED_TRACE(c.typed);
    const bool refused = !c.refusal.empty();
    ui::Owned<forms::TGetTextForm> prompt(
        new forms::TGetTextForm(ui::Application, "Введите имя нового фрейма"));
    User().AnswerNextModal([&](ui::TForm& form) {
      auto& p = dynamic_cast<forms::TGetTextForm&>(form);
      User().Type(*p.edText, c.typed);
      User().Pump();
      EXPECT_EQ(Confirm(form, *p.bbOk, refused), c.refusal);
      EXPECT_EQ(p.edText->Text(), c.typed) << "the text stays for the user to change";
      if (refused) User().PressKey(form, ui::vkEscape);
    });
    EXPECT_EQ(prompt->ShowModal(), refused ? ui::mrCancel : ui::mrOk);
    if (!refused) {
      EXPECT_EQ(prompt->GetEnteredText(), c.typed);
    }
  }
}

TEST_F(StorableTextScenario, TheItemEditorWritesNothingItCannotStore) {
  for (const TextCase& c : TextCases()) {
    SCOPED_TRACE(c.typed);
    const bool refused = !c.refusal.empty();
    database::TDIniFile document(Path());
    ui::Owned<editor::TEditItemForm> form(
        new editor::TEditItemForm(ui::Application, "T", document));
    User().AnswerNextModal([&](ui::TForm& modal) {
      auto& f = dynamic_cast<editor::TEditItemForm&>(modal);
      User().Pump();
      User().Type(*f.edHint, c.typed);
      User().Pump();
      EXPECT_EQ(Confirm(modal, *f.bbOk, refused), c.refusal);
      if (refused) User().PressKey(modal, ui::vkEscape);
    });
    EXPECT_EQ(form->ShowModal(), refused ? ui::mrCancel : ui::mrOk);
    EXPECT_EQ(document.Modified(), !refused);
    EXPECT_EQ(document.ReadString("T", "Hint", ""), refused ? "" : c.typed);
    document.SetModified(false);
  }
  EXPECT_EQ(FileBytes(), stored_);
}

TEST_F(StorableTextScenario, TheEditorStaysOpenUntilItsTextCanBeStored) {
  for (const TextCase& c : TextCases()) {
    SCOPED_TRACE(c.typed);
    const bool refused = !c.refusal.empty();
    const std::string library = std::string(c.typed) + ".dll";
    ui::Owned<editor::TSettingsForm> settings(new editor::TSettingsForm(ui::Application, Path()));
    User().AnswerNextModal([&](ui::TForm& form) {
      auto& s = dynamic_cast<editor::TSettingsForm&>(form);
      User().Click(*s.bbOpen);
      User().Pump();
      s.tvFrames->SetSelected(s.tvFrames->Items().GetFirstNode());
      User().Pump();
      ASSERT_EQ(s.pcTypeFrame->ActivePage(), s.tsDLL);
      User().Replace(*s.edDllName, library);
      User().Pump();
      EXPECT_EQ(Confirm(form, *s.bbOk, refused), c.refusal);
      if (!refused) return;
      EXPECT_EQ(FileBytes(), stored_) << "nothing is written while the text is refused";
      // The user replaces what cannot be stored and confirms again.
      User().Replace(*s.edDllName, "Plugin2.dll");
      User().Pump();
      EXPECT_EQ(Confirm(form, *s.bbOk, false), "");
    });
    EXPECT_EQ(settings->ShowModal(), ui::mrOk);
    database::TDIniFile written(Path());
    EXPECT_EQ(written.ReadString("F", "DLL", ""), refused ? "Plugin2.dll" : library);
    platform::WriteFileAtomically(Path(), stored_);
  }
}

// Yes to "Сохранить сделанные изменения?" is refused as OK is: reopening is
// called off and closing leaves the dialog open, the file untouched; No
// then drops the change.
TEST_F(StorableTextScenario, YesToSavingTextItCannotStoreKeepsTheEditorOpen) {
  ui::Owned<editor::TSettingsForm> settings(new editor::TSettingsForm(ui::Application, Path()));
  User().AnswerNextModal([&](ui::TForm& form) {
    auto& s = dynamic_cast<editor::TSettingsForm&>(form);
    User().Click(*s.bbOpen);
    User().Pump();
    s.tvFrames->SetSelected(s.tvFrames->Items().GetFirstNode());
    User().Pump();
    User().Replace(*s.edDllName, "日本.dll");
    User().Pump();
    const auto answerYesThenSeeRefusal = [&](const std::function<void()>& act) {
      const size_t before = User().MessageBoxesSeen().size();
      User().AnswerNextMessageBox(ui::idYes);
      User().AnswerNextMessageBox(ui::idOk);
      act();
      User().Pump();
      const auto seen = User().MessageBoxesSeen();
      ASSERT_EQ(seen.size(), before + 2);
      EXPECT_EQ(seen[before].text, "Сохранить сделанные изменения?");
      EXPECT_EQ(seen[before + 1].text, Refusal("日本", false));
      EXPECT_EQ(FileBytes(), stored_);
      EXPECT_TRUE(s.Opened());
      EXPECT_EQ(s.edDllName->Text(), "日本.dll");
    };
    {
      SCOPED_TRACE("reopen");
      answerYesThenSeeRefusal([&] { User().Click(*s.bbOpen); });
    }
    {
      SCOPED_TRACE("close");
      answerYesThenSeeRefusal([&] { User().CloseByUser(form); });
      EXPECT_EQ(form.ModalResult(), ui::mrNone) << "the dialog stays open";
    }
    User().AnswerNextMessageBox(ui::idNo);
    User().CloseByUser(form);
  });
  EXPECT_EQ(settings->ShowModal(), ui::mrCancel);
  settings.reset();
  EXPECT_EQ(FileBytes(), stored_);
}

}  // namespace
}  // namespace uitest
