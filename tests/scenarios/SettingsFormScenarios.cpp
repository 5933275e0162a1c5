// The database editor and its text prompt through real dialogs: the prompt's
// OK rule and its two ways out, dropping edits with No, and the round trip
// from the main window's F4 to a new frame that writes the registry.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "ProgramTest.h"
#include "TestEnvironment.h"
#include "UiDriver.h"
#include "app/MainForm.h"
#include "app/ProgramEnvironment.h"
#include "database/DIniFile.h"
#include "editor/GetTextForm.h"
#include "editor/SettingsForm.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "ui/StdCtrls.h"

namespace uitest {
namespace {

class SettingsFormScenario : public ProgramTest {
 protected:
  ui::TTreeNode* NodeTitled(ui::TTreeView& tree, const std::string& title) {
    for (ui::TTreeNode* node = tree.Items().GetFirstNode(); node; node = node->GetNext()) {
      if (node->Text() == title) return node;
    }
    ADD_FAILURE() << "no node " << title;
    return nullptr;
  }

  void AnswerPrompt(const std::string& text) {
    User().AnswerNextModal([this, text](ui::TForm& form) {
      auto& prompt = dynamic_cast<editor::TGetTextForm&>(form);
      User().Type(*prompt.edText, text);
      User().Pump();
      User().Click(*prompt.bbOk);
    });
  }

  static std::string FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }
};

TEST_F(SettingsFormScenario, ThePromptNeedsTextAndReturnsItAsTyped) {
  struct Case {
    const char* name;
    int how;  // 0: OK, 1: Cancel button, 2: Esc
    ui::TModalResult result;
  };
  for (const Case& c : {Case{"ok", 0, ui::mrOk}, Case{"cancel", 1, ui::mrCancel},
                        Case{"esc", 2, ui::mrCancel}}) {
    SCOPED_TRACE(c.name);
    ui::Owned<editor::TGetTextForm> prompt(
        new editor::TGetTextForm(ui::Application, "Введите имя файла"));
    prompt->SetInitialText("");
    User().AnswerNextModal([&](ui::TForm& form) {
      auto& p = dynamic_cast<editor::TGetTextForm&>(form);
      User().Pump();
      EXPECT_FALSE(p.bbOk->Enabled());
      EXPECT_EQ(p.lbTitle->Caption(), "Введите имя файла");
      EXPECT_EQ(p.Caption(), "Lumbrel 3.06");
      User().PressKey(form, ui::vkReturn);
      EXPECT_TRUE(form.Visible()) << "Enter does nothing while OK is disabled";
      User().Type(*p.edText, " ");
      User().Pump();
      EXPECT_TRUE(p.bbOk->Enabled()) << "a blank is text";
      if (c.how == 0) User().Click(*p.bbOk);
      if (c.how == 1) User().Click(*p.bbCancel);
      if (c.how == 2) User().PressKey(form, ui::vkEscape);
    });
    EXPECT_EQ(prompt->ShowModal(), c.result);
    if (c.result == ui::mrOk) {
      EXPECT_EQ(prompt->GetEnteredText(), " ");
    }
  }
}

TEST_F(SettingsFormScenario, NoAfterEditsAndOpenAgainShowsTheFileAsStored) {
  form_ = new app::TMainForm(ui::Application);
  const std::string stored = FileBytes(MainDatabase());
  ui::Owned<editor::TSettingsForm> settings(
      new editor::TSettingsForm(ui::Application, MainDatabase()));
  settings->Show();
  User().Pump();
  User().Click(*settings->bbOpen);
  User().Pump();
  ASSERT_TRUE(settings->Opened());
  const int nodes = settings->tvFrames->Items().Count();
  settings->tvFrames->SetSelected(NodeTitled(*settings->tvFrames, "Проводник"));
  User().ClickSpeedButton(*settings->sbDeleteFrame);
  User().Pump();
  EXPECT_LT(settings->tvFrames->Items().Count(), nodes);
  EXPECT_TRUE(settings->bbOk->Enabled());

  User().AnswerNextMessageBox(ui::idNo);
  User().Click(*settings->bbOpen);
  User().Pump();
  const auto seen = User().MessageBoxesSeen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text, "Сохранить сделанные изменения?");
  EXPECT_EQ(seen[0].caption, "Lumbrel 3.06");
  EXPECT_EQ(settings->tvFrames->Items().Count(), nodes);
  EXPECT_NE(NodeTitled(*settings->tvFrames, "Проводник"), nullptr);
  EXPECT_FALSE(settings->bbOk->Enabled());
  EXPECT_EQ(FileBytes(MainDatabase()), stored);
}

TEST_F(SettingsFormScenario, F4AddsAFrameThatTheMainWindowShowsAndThatWritesTheRegistry) {
  form_ = new app::TMainForm(ui::Application);
  form_->Show();
  User().Pump();
  const std::string keyName = ScratchKeyName();
  int itemEditorRuns = 0;

  User().AnswerNextModal([&](ui::TForm& form) {
    auto& settings = dynamic_cast<editor::TSettingsForm&>(form);
    EXPECT_FALSE(form_->Visible());
    EXPECT_EQ(settings.edIniFile->Text(), MainDatabase());
    // The item editor's part: a confirmed CheckBox item in the document.
    settings.EditItem = [&](ui::TComponent*, const std::string& id, database::TDIniFile& ini) {
      ++itemEditorRuns;
      ini.EraseSection(id);
      for (const auto& [key, value] : std::initializer_list<std::pair<const char*, std::string>>{
               {"Type", "CheckBox"}, {"Title", "Тестовый флажок"}, {"Hint", ""},
               {"KeyName", keyName}, {"KeyValue", "Flag"}, {"ValueType", "DWORD"},
               {"IfNoValue", "0"}, {"ValueOn", "1"}, {"ValueOff", "0"}, {"DefineStatus", "0"},
               {"DeleteValue", "0"}}) {
        ini.WriteString(id, key, value);
      }
      return true;
    };
    User().Click(*settings.bbOpen);
    User().Pump();
    settings.tvFrames->SetSelected(nullptr);
    User().Pump();
    AnswerPrompt("Новый фрейм");
    User().ClickSpeedButton(*settings.sbAddFrame);
    User().Pump();
    ASSERT_NE(settings.tvFrames->Selected(), nullptr);
    EXPECT_EQ(settings.pcTypeFrame->ActivePage(), settings.tsInternal);
    User().SelectTab(*settings.pcTypeFrame, 0);
    User().Pump();
    EXPECT_EQ(settings.pcTypeFrame->ActivePage(), settings.tsExternal);
    User().ClickSpeedButton(*settings.sbItemAdd);
    User().Pump();
    EXPECT_EQ(settings.lstExtItems->Items().Count(), 1);
    EXPECT_TRUE(settings.bbOk->Enabled());
    User().Click(*settings.bbOk);
  });
  User().PressKey(*form_, ui::vkF4);
  User().Pump();

  EXPECT_EQ(itemEditorRuns, 1);
  EXPECT_TRUE(form_->Visible());
  EXPECT_TRUE(User().MessageBoxesSeen().empty());
  ui::TTreeNode* node = NodeTitled(*form_->tvList, "Новый фрейм");
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->Parent(), nullptr);
  EXPECT_EQ(node->GetNextSibling(), nullptr) << "the new frame is the last top-level one";
  form_->tvList->SetSelected(node);
  User().Pump();
  ASSERT_NE(form_->CurrentFrame(), nullptr);
  ui::TCheckBox* box = nullptr;
  for (int i = 0; i < form_->CurrentFrame()->ControlCount(); ++i) {
    if (auto* b = dynamic_cast<ui::TCheckBox*>(form_->CurrentFrame()->Controls(i))) box = b;
  }
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Caption(), "Тестовый флажок");
  User().Click(*box);
  platform::TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(scratch_, false));
  EXPECT_EQ(registry.ReadInteger("Flag"), 1);
}

// Renaming a frame in place: Esc drops the new caption, Enter keeps it, and
// neither ends the editor; a frame moved or deleted while its caption is
// edited takes the edit box with it.
TEST_F(SettingsFormScenario, ACaptionEditEndsAloneAndTheEditorStaysOpen) {
  form_ = new app::TMainForm(ui::Application);
  const std::string stored = FileBytes(MainDatabase());
  ui::Owned<editor::TSettingsForm> settings(
      new editor::TSettingsForm(ui::Application, MainDatabase()));
  User().AnswerNextModal([&](ui::TForm& form) {
    auto& f = dynamic_cast<editor::TSettingsForm&>(form);
    User().Pump();
    EXPECT_EQ(User().FocusedControl(), f.edIniFile) << "no file is open: the path has the focus";
    User().Click(*f.bbOpen);
    User().Pump();
    EXPECT_EQ(User().FocusedControl(), f.tvFrames);
    ui::TTreeView& tree = *f.tvFrames;
    ui::TTreeNode* node = NodeTitled(tree, "Проводник");
    User().ClickNode(tree, *node);
    const std::string section = f.NodeSection(node);
    struct Case {
      ui::TKey key;
      const char* typed;
      const char* caption;
    };
    for (const Case& c :
         {Case{ui::vkEscape, "Не надо", "Проводник"}, Case{ui::vkReturn, "Оболочка", "Оболочка"}}) {
      SCOPED_TRACE(c.typed);
      User().StartNodeEdit(tree, *node);
      ASSERT_TRUE(User().NodeEditOpen(tree));
      User().TypeInNodeEdit(tree, c.typed);
      User().PressKey(form, c.key);
      EXPECT_FALSE(User().NodeEditOpen(tree));
      EXPECT_EQ(node->Text(), c.caption);
      EXPECT_EQ(f.Document()->ReadString(section, "Title", ""), c.caption);
      EXPECT_EQ(form.ModalResult(), ui::mrNone);
    }
    for (ui::TSpeedButton* button : {f.sbFrameUp, f.sbDeleteFrame}) {
      User().StartNodeEdit(tree, *tree.Selected());
      ASSERT_TRUE(User().NodeEditOpen(tree));
      User().TypeInNodeEdit(tree, "Потеряно");
      User().ClickSpeedButton(*button);
      User().Pump();
      EXPECT_FALSE(User().NodeEditOpen(tree));
      EXPECT_EQ(tree.Editing(), nullptr);
    }
    for (ui::TTreeNode* n = tree.Items().GetFirstNode(); n; n = n->GetNext()) {
      EXPECT_NE(n->Text(), "Оболочка") << "deleted";
      EXPECT_NE(n->Text(), "Потеряно");
    }
    EXPECT_EQ(form.ModalResult(), ui::mrNone);
    User().PressKey(form, ui::vkEscape);
  });
  EXPECT_EQ(settings->ShowModal(), ui::mrCancel);
  User().AnswerNextMessageBox(ui::idNo);
  settings.reset();
  EXPECT_EQ(FileBytes(MainDatabase()), stored);
}

TEST_F(SettingsFormScenario, TheSelectedFrameIsSelectedAgainAfterTheEditor) {
  form_ = new app::TMainForm(ui::Application);
  form_->Show();
  User().Pump();
  form_->tvList->SetSelected(NodeTitled(*form_->tvList, "О программе"));
  User().Pump();
  User().AnswerNextModal([&](ui::TForm& form) { User().CloseByUser(form); });
  User().PressKey(*form_, ui::vkF4);
  User().Pump();
  ASSERT_NE(form_->tvList->Selected(), nullptr);
  EXPECT_EQ(form_->tvList->Selected()->Text(), "О программе");
  EXPECT_NE(form_->CurrentFrame(), nullptr);
  EXPECT_EQ(form_->Caption(), "Lumbrel 3.06 : О программе");
  EXPECT_TRUE(form_->Visible());
}

// The database is broken behind the editor's back: the tree cannot come back,
// and the caption no longer names the frame that went with it.
TEST_F(SettingsFormScenario, AFailedReloadLeavesTheCaptionWithoutAFrame) {
  form_ = new app::TMainForm(ui::Application);
  form_->Show();
  User().Pump();
  form_->tvList->SetSelected(NodeTitled(*form_->tvList, "Проводник"));
  User().Pump();
  ASSERT_EQ(form_->Caption(), "Lumbrel 3.06 : Проводник");
  User().AnswerNextModal([&](ui::TForm& form) {
    platform::WriteFileAtomically(
        MainDatabase(), "[Main]\r\nVersion=Lumbrel 3.06\r\nFiles=1\r\nFile0=gone.ini\r\n");
    User().CloseByUser(form);
  });
  User().AnswerNextMessageBox(ui::idOk);
  User().PressKey(*form_, ui::vkF4);
  User().Pump();
  const auto seen = User().MessageBoxesSeen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text,
            "File :" + folder_.Path() + "ini" + platform::kPathDelimiter + "gone.ini\n not found!");
  EXPECT_EQ(form_->Caption(), "Lumbrel 3.06");
  EXPECT_EQ(form_->CurrentFrame(), nullptr);
  EXPECT_TRUE(form_->Visible());
}

// Every small button of the editor is a picture with a hint that says what it does.
TEST_F(SettingsFormScenario, ToolButtonsShowTheirPictureAndHint) {
  ui::Owned<editor::TSettingsForm> settings(
      new editor::TSettingsForm(ui::Application, MainDatabase()));
  editor::TSettingsForm& f = *settings;
  struct Case {
    ui::TSpeedButton* button;
    ui::ProgramImage image;
    const char* hint;
  };
  const Case table[] = {
      {f.sbOpenNextIni, ui::piOpenFolder, "Выбрать файл настроек"},
      {f.sbAddFile, ui::piAdd, "Добавить"},
      {f.sbDeleteFile, ui::piDelete, "Удалить"},
      {f.sbUpFile, ui::piMoveUp, "Передвинуть вверх"},
      {f.sbDownFile, ui::piMoveDown, "Передвинуть вниз"},
      {f.sbAddFrame, ui::piAdd, "Добавить"},
      {f.sbDeleteFrame, ui::piDelete, "Удалить"},
      {f.sbFrameUp, ui::piMoveUp, "Передвинуть вверх"},
      {f.sbFrameDown, ui::piMoveDown, "Передвинуть вниз"},
      {f.sbFrameLeft, ui::piMoveLeft, "Вынести из родительского фрейма"},
      {f.sbFrameRight, ui::piMoveRight, "Вложить в предыдущий фрейм"},
      {f.sbItemAdd, ui::piAdd, "Добавить"},
      {f.sbItemDelete, ui::piDelete, "Удалить"},
      {f.sbItemEdit, ui::piEdit, "Редактировать"},
      {f.sbItemUp, ui::piMoveUp, "Передвинуть вверх"},
      {f.sbItemDown, ui::piMoveDown, "Передвинуть вниз"},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.hint);
    ASSERT_NE(c.button->Images(), nullptr);
    EXPECT_EQ(c.button->Images()->Count(), ui::piProgramImageCount);
    EXPECT_EQ(c.button->ImageIndex(), c.image);
    EXPECT_EQ(c.button->Caption(), "");
    EXPECT_EQ(c.button->Hint(), c.hint);
    EXPECT_TRUE(c.button->ShowHint());
    // A 16-pixel picture fits the button at the design size.
    EXPECT_GE(c.button->Width(), 16 + 4);
    EXPECT_GE(c.button->Height(), 16 + 2);
  }
}

// Each content page once, on the factory database; with
// LUMBREL_GALLERY_SECONDS set each stays up that long to be looked at.
TEST_F(SettingsFormScenario, EachContentPageShowsInItsFrame) {
  form_ = new app::TMainForm(ui::Application);
  ui::Owned<editor::TSettingsForm> settings(
      new editor::TSettingsForm(ui::Application, MainDatabase()));
  settings->Show();
  User().Pump();
  User().Click(*settings->bbOpen);
  User().Pump();
  const char* seconds = std::getenv("LUMBREL_GALLERY_SECONDS");
  const auto look = [&] {
    if (seconds) User().Wait(std::atoi(seconds) * 1000);
  };
  settings->tvFrames->SetSelected(NodeTitled(*settings->tvFrames, "Автозапуск"));
  User().Pump();
  EXPECT_EQ(settings->pcTypeFrame->ActivePage(), settings->tsInternal);
  EXPECT_NE(settings->lstInternalFrame->Selected(), nullptr);
  look();
  settings->tvFrames->SetSelected(NodeTitled(*settings->tvFrames, "Desktop"));
  User().Pump();
  EXPECT_EQ(settings->pcTypeFrame->ActivePage(), settings->tsExternal);
  EXPECT_GT(settings->lstExtItems->Items().Count(), 0);
  look();
  User().SelectTab(*settings->pcTypeFrame, 2);
  User().Pump();
  EXPECT_EQ(settings->pcTypeFrame->ActivePage(), settings->tsDLL);
  EXPECT_TRUE(settings->edDllName->Showing());
  look();
  settings->Document()->SetModified(false);
}

}  // namespace
}  // namespace uitest
