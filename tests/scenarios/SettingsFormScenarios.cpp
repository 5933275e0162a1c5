// The database editor: ids, the frame tree and its moves, frame content,
// items, opening and the window state; and with its text prompt through real
// dialogs: the prompt's OK rule and its two ways out, dropping edits with No,
// and the round trip from the main window's F4 to a new frame that writes the
// registry.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ProgramTest.h"
#include "ProgramTitle.h"
#include "SettingsFormTest.h"
#include "TempFolder.h"
#include "TestEnvironment.h"
#include "UiDriver.h"
#include "app/MainForm.h"
#include "app/ProgramEnvironment.h"
#include "database/DIniFile.h"
#include "editor/SettingsForm.h"
#include "forms/GetTextForm.h"
#include "forms/ProgramImages.h"
#include "platform/Files.h"
#include "platform/MemoryRegistry.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/Text.h"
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
      auto& prompt = dynamic_cast<forms::TGetTextForm&>(form);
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
  for (const Case& c :
       {Case{"ok", 0, ui::mrOk}, Case{"cancel", 1, ui::mrCancel}, Case{"esc", 2, ui::mrCancel}}) {
    SCOPED_TRACE(c.name);
    ui::Owned<forms::TGetTextForm> prompt(
        new forms::TGetTextForm(ui::Application, "Введите имя файла"));
    prompt->SetInitialText("");
    User().AnswerNextModal([&](ui::TForm& form) {
      auto& p = dynamic_cast<forms::TGetTextForm&>(form);
      User().Pump();
      EXPECT_FALSE(p.bbOk->Enabled());
      EXPECT_EQ(p.lbTitle->Caption(), "Введите имя файла");
      EXPECT_EQ(p.Caption(), testsupport::Title());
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
  User().Click(*settings->sbDeleteFrame);
  User().Pump();
  EXPECT_LT(settings->tvFrames->Items().Count(), nodes);
  EXPECT_TRUE(settings->bbOk->Enabled());

  User().AnswerNextMessageBox(ui::idNo);
  User().Click(*settings->bbOpen);
  User().Pump();
  const auto seen = User().MessageBoxesSeen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text, "Сохранить сделанные изменения?");
  EXPECT_EQ(seen[0].caption, testsupport::Title());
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
      for (const auto& [key, value] :
           std::initializer_list<std::pair<const char*, std::string>>{{"Type", "CheckBox"},
                                                                      {"Title", "Тестовый флажок"},
                                                                      {"Hint", ""},
                                                                      {"KeyName", keyName},
                                                                      {"KeyValue", "Flag"},
                                                                      {"ValueType", "DWORD"},
                                                                      {"IfNoValue", "0"},
                                                                      {"ValueOn", "1"},
                                                                      {"ValueOff", "0"},
                                                                      {"DefineStatus", "0"},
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
    User().Click(*settings.sbAddFrame);
    User().Pump();
    ASSERT_NE(settings.tvFrames->Selected(), nullptr);
    EXPECT_EQ(settings.pcTypeFrame->ActivePage(), settings.tsInternal);
    User().SelectTab(*settings.pcTypeFrame, 0);
    User().Pump();
    EXPECT_EQ(settings.pcTypeFrame->ActivePage(), settings.tsExternal);
    User().Click(*settings.sbItemAdd);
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
      User().Click(*button);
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
  EXPECT_EQ(form_->Caption(), testsupport::Caption("О программе"));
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
  ASSERT_EQ(form_->Caption(), testsupport::Caption("Проводник"));
  User().AnswerNextModal([&](ui::TForm& form) {
    platform::WriteFileAtomically(
        MainDatabase(), testsupport::CurrentMainHeader() + "Files=1\r\nFile0=gone.ini\r\n");
    User().CloseByUser(form);
  });
  User().AnswerNextMessageBox(ui::idOk);
  User().PressKey(*form_, ui::vkF4);
  User().Pump();
  const auto seen = User().MessageBoxesSeen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text,
            "File :" + folder_.Path() + "ini" + platform::kPathDelimiter + "gone.ini\n not found!");
  EXPECT_EQ(form_->Caption(), testsupport::Title());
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
    forms::ProgramImage image;
    const char* hint;
  };
  const Case table[] = {
      {f.sbOpenNextIni, forms::piOpenFolder, "Выбрать файл настроек"},
      {f.sbAddFile, forms::piAdd, "Добавить"},
      {f.sbDeleteFile, forms::piDelete, "Удалить"},
      {f.sbUpFile, forms::piMoveUp, "Передвинуть вверх"},
      {f.sbDownFile, forms::piMoveDown, "Передвинуть вниз"},
      {f.sbAddFrame, forms::piAdd, "Добавить"},
      {f.sbDeleteFrame, forms::piDelete, "Удалить"},
      {f.sbFrameUp, forms::piMoveUp, "Передвинуть вверх"},
      {f.sbFrameDown, forms::piMoveDown, "Передвинуть вниз"},
      {f.sbFrameLeft, forms::piMoveLeft, "Вынести из родительского фрейма"},
      {f.sbFrameRight, forms::piMoveRight, "Вложить в предыдущий фрейм"},
      {f.sbItemAdd, forms::piAdd, "Добавить"},
      {f.sbItemDelete, forms::piDelete, "Удалить"},
      {f.sbItemEdit, forms::piEdit, "Редактировать"},
      {f.sbItemUp, forms::piMoveUp, "Передвинуть вверх"},
      {f.sbItemDown, forms::piMoveDown, "Передвинуть вниз"},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.hint);
    ASSERT_NE(c.button->Images(), nullptr);
    EXPECT_EQ(c.button->Images()->Count(), forms::piProgramImageCount);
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

using editor::TSettingsForm;

TEST_F(SettingsFormTest, StartsWithThePathAndNoDocument) {
  const std::string path = WriteFamily();
  form_ = new TSettingsForm(ui::Application, path);
  form_->Show();
  User().Pump();
  EXPECT_EQ(form_->Caption(), testsupport::Caption("Редактор настроек"));
  EXPECT_EQ(form_->edIniFile->Text(), path);
  EXPECT_FALSE(form_->Opened());
  EXPECT_FALSE(form_->pRight->Visible());
  EXPECT_FALSE(form_->pLeft->Visible());
  EXPECT_FALSE(form_->bbOk->Enabled());
  EXPECT_THROW(
      {
        try {
          (void)form_->NewSectionId();
        } catch (const ui::Exception& e) {
          EXPECT_STREQ(e.what(), "Файл не открыт!");
          throw;
        }
      },
      ui::Exception);
}

TEST_F(SettingsFormTest, NewIdsTakeTheFirstFreeNumber) {
  std::vector<std::string> lines = {"[Main]", "Frames=0", ""};
  std::string content;
  for (int n = 0; n <= 0x67; ++n) {
    char name[8];
    std::snprintf(name, sizeof name, "%04X", n);
    // Letter case of a section name does not matter.
    std::string section = name;
    if (n == 0x4A) section = "004a";
    content += "[" + section + "]\r\nTitle=x\r\n\r\n";
  }
  testsupport::WriteBytes(folder_.File("Test.ini"), "[Main]\r\nFrames=0\r\n\r\n" + content);
  Open(folder_.File("Test.ini"));
  ASSERT_TRUE(form_->Opened());
  EXPECT_EQ(form_->NewSectionId(), "0068");
  Ini().EraseSection("0003");
  EXPECT_EQ(form_->NewSectionId(), "0003");
}

TEST_F(SettingsFormTest, AddingAFrameUnderTheSelectedOneWritesItsList) {
  Open(WriteFamily());
  Select("Родитель");
  AnswerPrompt("Новый");
  User().Click(*form_->sbAddFrame);
  User().Pump();

  EXPECT_EQ(Ini().ReadInteger("0001", "Frames", 0), 4);
  EXPECT_EQ(Ini().ReadString("0001", "Frame3", ""), "0000");
  const database::TDSection* added = nullptr;
  for (size_t i = 0; i < Ini().Sections().Count(); ++i) {
    if (Ini().Sections()[i].Name == "0000") added = &Ini().Sections()[i];
  }
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(Ini().ReadString("0000", "Title", ""), "Новый");
  EXPECT_EQ(Ini().ReadString("0000", "Frames", ""), "0");
  size_t keys = 0;
  for (const std::string& line : added->Lines) keys += line.empty() ? 0 : 1;
  EXPECT_EQ(keys, 2u) << "Title and Frames only";
  ASSERT_NE(form_->tvFrames->Selected(), nullptr);
  EXPECT_EQ(form_->tvFrames->Selected()->Text(), "Новый");
  EXPECT_EQ(form_->tvFrames->Selected()->Parent(), Node("Родитель"));
  EXPECT_TRUE(form_->bbOk->Enabled());
}

TEST_F(SettingsFormTest, CancellingThePromptAddsNothing) {
  Open(WriteFamily());
  User().AnswerNextModal([this](ui::TForm& form) {
    User().Click(*dynamic_cast<forms::TGetTextForm&>(form).bbCancel);
  });
  User().Click(*form_->sbAddFrame);
  EXPECT_FALSE(Ini().Modified());
  EXPECT_EQ(form_->tvFrames->Items().Count(), 5);
}

TEST_F(SettingsFormTest, DeletingAFrameErasesItsBranchAndKeepsTheLeftoverKey) {
  Open(WriteFamily());
  Select("Родитель");
  User().Click(*form_->sbDeleteFrame);
  User().Pump();
  for (const char* gone : {"0001", "0002", "0003", "0004"}) {
    for (const std::string& section : Sections()) EXPECT_NE(section, gone);
  }
  EXPECT_EQ(Ini().ReadInteger("Main", "Frames", 0), 1);
  EXPECT_EQ(Ini().ReadString("Main", "Frame0", ""), "0005");
  EXPECT_EQ(Ini().ReadString("Main", "Frame1", ""), "0005") << "the leftover stays";
  EXPECT_EQ(Outline(), (std::vector<std::string>{"Сосед"}));
  // The items of a deleted frame are not its to erase; 0005's stay too.
  EXPECT_EQ(Ini().ReadString("0010", "Title", ""), "Один");
}

struct MoveCase {
  const char* name;
  const char* node;
  ui::TSpeedButton* TSettingsForm::*button;
  std::vector<std::string> outline;
  bool writes;
};

TEST_F(SettingsFormTest, MovesFollowTheirRules) {
  const std::vector<MoveCase> cases = {
      {"last child left goes to the end of the top level",
       "Третий",
       &TSettingsForm::sbFrameLeft,
       {"Родитель", "  Первый", "  Второй", "Сосед", "Третий"},
       true},
      {"last sibling down stays and writes nothing",
       "Третий",
       &TSettingsForm::sbFrameDown,
       {"Родитель", "  Первый", "  Второй", "  Третий", "Сосед"},
       false},
      {"first sibling up stays but writes the lists",
       "Первый",
       &TSettingsForm::sbFrameUp,
       {"Родитель", "  Первый", "  Второй", "  Третий", "Сосед"},
       true},
      {"top-level left does nothing",
       "Сосед",
       &TSettingsForm::sbFrameLeft,
       {"Родитель", "  Первый", "  Второй", "  Третий", "Сосед"},
       false},
      {"one down passes one sibling",
       "Первый",
       &TSettingsForm::sbFrameDown,
       {"Родитель", "  Второй", "  Первый", "  Третий", "Сосед"},
       true},
      {"second-last down becomes last",
       "Второй",
       &TSettingsForm::sbFrameDown,
       {"Родитель", "  Первый", "  Третий", "  Второй", "Сосед"},
       true},
      {"up passes one sibling",
       "Третий",
       &TSettingsForm::sbFrameUp,
       {"Родитель", "  Первый", "  Третий", "  Второй", "Сосед"},
       true},
      {"right becomes the last child of the previous sibling",
       "Сосед",
       &TSettingsForm::sbFrameRight,
       {"Родитель", "  Первый", "  Второй", "  Третий", "  Сосед"},
       true},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (form_) {
      if (form_->Document()) Ini().SetModified(false);
      form_->Free();
    }
    const std::string path = WriteFamily();
    Open(path);
    Select(c.node);
    ui::TTreeNode* moved = form_->tvFrames->Selected();
    form_->tvFrames->FullExpand();
    User().Click(*(form_->*c.button));
    EXPECT_EQ(Outline(), c.outline);
    EXPECT_EQ(Ini().Modified(), c.writes);
    EXPECT_EQ(form_->tvFrames->Selected(), moved);
    // The file's lists say what the tree shows.
    form_->bbOkClick(nullptr);
    Open(path);
    form_->tvFrames->FullExpand();
    EXPECT_EQ(Outline(), c.outline);
  }
}

TEST_F(SettingsFormTest, ALastChildMovedLeftKeepsItsParentsLeftoverKey) {
  Open(WriteFamily());
  Select("Третий");
  User().Click(*form_->sbFrameLeft);
  EXPECT_EQ(Ini().ReadInteger("0001", "Frames", 0), 2);
  EXPECT_EQ(Ini().ReadString("0001", "Frame2", ""), "0004");
  EXPECT_EQ(Ini().ReadInteger("Main", "Frames", 0), 3);
  EXPECT_EQ(Ini().ReadString("Main", "Frame2", ""), "0004");
  EXPECT_EQ(Ini().ReadInteger("0004", "Frames", -1), 0);
}

TEST_F(SettingsFormTest, RenamingInPlaceWritesTheTitle) {
  Open(WriteFamily());
  std::string text = "";
  form_->tvFramesEdited(nullptr, Node("Сосед"), text);
  EXPECT_TRUE(Ini().Modified());
  EXPECT_EQ(Ini().ReadString("0005", "Title", "?"), "");
}

TEST_F(SettingsFormTest, DeletingItemOneOfThreeShiftsTheList) {
  Open(WriteFamily());
  Select("Сосед");
  EXPECT_EQ(form_->pcTypeFrame->ActivePage(), form_->tsExternal);
  ASSERT_EQ(form_->lstExtItems->Items().Count(), 3);
  EXPECT_EQ(form_->lstExtItems->Items()[1]->Caption(), "Два");
  EXPECT_EQ(form_->lstExtItems->Items()[1]->SubItems()[0], "CheckBox");
  form_->lstExtItems->SetItemIndex(1);
  User().Pump();
  EXPECT_TRUE(form_->sbItemDelete->Enabled());
  User().Click(*form_->sbItemDelete);
  EXPECT_EQ(Ini().ReadInteger("0005", "Items", 0), 2);
  EXPECT_EQ(Ini().ReadString("0005", "Item0", ""), "0010");
  EXPECT_EQ(Ini().ReadString("0005", "Item1", ""), "0012");
  EXPECT_EQ(Ini().ReadString("0005", "Item2", "gone"), "gone");
  for (const std::string& section : Sections()) EXPECT_NE(section, "0011");
  ASSERT_EQ(form_->lstExtItems->Items().Count(), 2);
  EXPECT_EQ(form_->lstExtItems->Items()[1]->SubItems()[0], "Separator");
}

TEST_F(SettingsFormTest, ItemsMoveUpAndDownWithTheirKeys) {
  Open(WriteFamily());
  Select("Сосед");
  form_->lstExtItems->SetItemIndex(0);
  User().Pump();
  EXPECT_FALSE(form_->sbItemUp->Enabled());
  User().Click(*form_->sbItemDown);
  EXPECT_EQ(form_->lstExtItems->ItemIndex(), 1);
  EXPECT_EQ(form_->lstExtItems->Items()[0]->Caption(), "Два");
  EXPECT_EQ(form_->lstExtItems->Items()[1]->SubItems()[0], "Text");
  EXPECT_EQ(Ini().ReadString("0005", "Item0", ""), "0011");
  EXPECT_EQ(Ini().ReadString("0005", "Item1", ""), "0010");
  form_->lstExtItems->SetItemIndex(2);
  User().Pump();
  EXPECT_FALSE(form_->sbItemDown->Enabled());
  User().Click(*form_->sbItemUp);
  EXPECT_EQ(Ini().ReadString("0005", "Item1", ""), "0012");
  EXPECT_EQ(Ini().ReadString("0005", "Item2", ""), "0010");
}

TEST_F(SettingsFormTest, AddingAndEditingItemsGoThroughTheItemEditor) {
  Open(WriteFamily());
  Select("Сосед");
  std::vector<std::string> opened;
  bool confirm = false;
  form_->EditItem = [&](ui::TComponent* owner, const std::string& id,
                        database::TDIniFile& document) {
    EXPECT_EQ(owner, form_);
    EXPECT_EQ(&document, form_->Document());
    opened.push_back(id);
    if (confirm) {
      document.EraseSection(id);
      document.WriteString(id, "Type", "Text");
      document.WriteString(id, "Title", "Новый " + id);
    }
    return confirm;
  };
  User().Click(*form_->sbItemAdd);
  EXPECT_FALSE(Ini().Modified()) << "a cancelled new item writes nothing";
  confirm = true;
  User().Click(*form_->sbItemAdd);
  EXPECT_EQ(Ini().ReadInteger("0005", "Items", 0), 4);
  EXPECT_EQ(Ini().ReadString("0005", "Item3", ""), "0000");
  EXPECT_EQ(form_->lstExtItems->ItemIndex(), 3);
  EXPECT_EQ(form_->lstExtItems->Items()[3]->Caption(), "Новый 0000");

  form_->lstExtItems->SetItemIndex(1);
  User().Click(*form_->sbItemEdit);
  EXPECT_EQ(form_->lstExtItems->Items()[1]->Caption(), "Новый 0011");
  EXPECT_EQ(form_->lstExtItems->ItemIndex(), 1);
  EXPECT_EQ(opened, (std::vector<std::string>{"0000", "0000", "0011"}));
}

TEST_F(SettingsFormTest, FrameKindsAndTheCatalogue) {
  const std::string path = WriteDatabase({"[Main]",
                                          "Frames=4",
                                          "Frame0=0001",
                                          "Frame1=0002",
                                          "Frame2=0003",
                                          "Frame3=0004",
                                          "",
                                          "[0001]",
                                          "Title=Без типа",
                                          "",
                                          "[0002]",
                                          "Title=Строчные",
                                          "Type=internal",
                                          "NameFrame=msdosframe",
                                          "",
                                          "[0003]",
                                          "Title=Библиотека",
                                          "Type=DLL",
                                          "DLL=a.dll",
                                          "",
                                          "[0004]",
                                          "Title=Внешний",
                                          "Type=external",
                                          "Items=1",
                                          "Item0=0010",
                                          "",
                                          "[0010]",
                                          "Title=Пункт",
                                          "Type=Text",
                                          ""});
  Open(path);
  ASSERT_EQ(form_->lstInternalFrame->Items().Count(), 11);
  EXPECT_EQ(form_->lstInternalFrame->Items()[9]->Caption(), "ModemsFrame");
  EXPECT_EQ(form_->lstInternalFrame->Items()[10]->Caption(), "MSDOSFrame");
  EXPECT_EQ(form_->lstInternalFrame->Items()[10]->SubItems()[0], "Параметры файла MSDOS.SYS");

  Select("Строчные");
  EXPECT_EQ(form_->pcTypeFrame->ActivePage(), form_->tsInternal);
  EXPECT_EQ(form_->lstInternalFrame->Selected(), nullptr) << "the catalogue compares exactly";
  Select("Библиотека");
  EXPECT_EQ(form_->pcTypeFrame->ActivePage(), form_->tsDLL);
  EXPECT_EQ(form_->edDllName->Text(), "a.dll");
  Select("Внешний");
  EXPECT_EQ(form_->pcTypeFrame->ActivePage(), form_->tsExternal);
  EXPECT_EQ(form_->lstExtItems->Items().Count(), 1);
  EXPECT_FALSE(Ini().Modified()) << "showing a frame writes nothing";

  Select("Без типа");
  EXPECT_EQ(form_->pcTypeFrame->ActivePage(), form_->tsInternal);
  form_->lstInternalFrame->NativeItemSelected(10, true);
  EXPECT_EQ(Ini().ReadString("0001", "NameFrame", ""), "MSDOSFrame");
  EXPECT_EQ(Ini().ReadString("0001", "Type", ""), "Internal");

  // Picking a page writes only the kind: the keys of the other kinds stay.
  Select("Внешний");
  form_->pcTypeFrame->NativeTabSelected(2);
  EXPECT_EQ(Ini().ReadString("0004", "Type", ""), "DLL");
  EXPECT_EQ(Ini().ReadString("0004", "Items", ""), "1");
  User().Type(*form_->edDllName, "b");
  EXPECT_EQ(Ini().ReadString("0004", "DLL", ""), "b");
  form_->pcTypeFrame->NativeTabSelected(0);
  EXPECT_EQ(Ini().ReadString("0004", "Type", ""), "External");
  EXPECT_EQ(form_->lstExtItems->Items().Count(), 1);
}

TEST_F(SettingsFormTest, FullExpandAndSelectedPickTheNodeInTreeOrder) {
  struct Case {
    int selected;
    const char* shown;
  };
  const std::string path = WriteFamily();
  for (const Case& c :
       {Case{3, "Третий"}, Case{0, "Родитель"}, Case{-1, nullptr}, Case{5, nullptr}}) {
    SCOPED_TRACE(c.selected);
    {
      platform::TRegistry registry;
      ASSERT_TRUE(registry.OpenKey("Software\\Dravex\\Lumbrel", true));
      registry.WriteBool("FullExpand", true);
      registry.WriteInteger("Selected", c.selected);
    }
    if (form_) form_->Free();
    Open(path);
    ui::TTreeNode* selected = form_->tvFrames->Selected();
    EXPECT_TRUE(Node("Родитель")->Expanded());
    if (!c.shown) {
      EXPECT_EQ(selected, nullptr);
      EXPECT_FALSE(form_->cbxFrame->Visible());
      continue;
    }
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->Text(), c.shown);
    EXPECT_TRUE(form_->cbxFrame->Visible());
  }
}

TEST_F(SettingsFormTest, AFrameAmongItsAncestorsIsShownOnceWithAMessage) {
  const std::string path =
      WriteDatabase({"[Main]", "Frames=1", "Frame0=0001", "", "[0001]", "Title=Верх", "Frames=1",
                     "Frame0=0002", "", "[0002]", "Title=Низ", "Frames=2", "Frame0=0001",
                     "Frame1=0003", "", "[0003]", "Title=Лист", ""});
  User().AnswerNextMessageBox(ui::idOk);
  Open(path);
  form_->tvFrames->FullExpand();
  EXPECT_EQ(Outline(), (std::vector<std::string>{"Верх", "  Низ", "    Лист"}));
  const auto seen = User().MessageBoxesSeen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text,
            "В базах данных настроек найдены ссылки по кругу, они пропущены:\nФайл " + path +
                ", раздел [0002]: ссылка на раздел [0001], который уже есть выше в этой ветви "
                "дерева");
  EXPECT_FALSE(Ini().Modified());
}

TEST_F(SettingsFormTest, AMissingFileLeavesNoDocument) {
  Open(WriteFamily());
  const std::string missing = folder_.File("none.ini");
  User().Replace(*form_->edIniFile, missing);
  User().AnswerNextMessageBox(ui::idOk);
  User().Click(*form_->bbOpen);
  User().Pump();
  const auto seen = User().MessageBoxesSeen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text, "Не найден файл :\n" + missing);
  EXPECT_FALSE(form_->Opened());
  EXPECT_FALSE(form_->pRight->Visible());
  EXPECT_FALSE(form_->bbOk->Enabled());
  User().Replace(*form_->edIniFile, "");
  User().Pump();
  EXPECT_FALSE(form_->bbOpen->Enabled());
}

TEST_F(SettingsFormTest, TheFileListAndItsButtons) {
  const std::string path = WriteDatabase(
      {"[Main]", "Files=2", "File0=a.ini", "File1=b.ini", "File2=left.ini", "Frames=0", ""});
  Open(path);
  EXPECT_EQ(form_->lstAddFiles->Items().Vector(), (std::vector<std::string>{"a.ini", "b.ini"}));
  form_->lstAddFiles->SetItemIndex(0);
  User().Pump();
  EXPECT_FALSE(form_->sbUpFile->Enabled());
  EXPECT_TRUE(form_->sbDownFile->Enabled());
  User().Click(*form_->sbDownFile);
  EXPECT_EQ(form_->lstAddFiles->ItemIndex(), 1);
  EXPECT_EQ(Ini().ReadString("Main", "File0", ""), "b.ini");
  EXPECT_EQ(Ini().ReadString("Main", "File1", ""), "a.ini");
  AnswerPrompt(" c.ini");
  User().Click(*form_->sbAddFile);
  EXPECT_EQ(Ini().ReadInteger("Main", "Files", 0), 3);
  EXPECT_EQ(Ini().ReadString("Main", "File2", ""), " c.ini") << "stored as typed";
  form_->lstAddFiles->SetItemIndex(0);
  User().Click(*form_->sbDeleteFile);
  EXPECT_EQ(Ini().ReadInteger("Main", "Files", 0), 2);
  EXPECT_EQ(Ini().ReadString("Main", "File0", ""), "a.ini");
  EXPECT_EQ(Ini().ReadString("Main", "File2", ""), " c.ini") << "leftover kept";
}

TEST_F(SettingsFormTest, OkWritesTheFileAndTheWindowStateIsSaved) {
  const std::string path = WriteFamily();
  Open(path);
  Select("Сосед");
  std::string title = "Другое";
  form_->tvFramesEdited(nullptr, Node("Сосед"), title);
  form_->bbOkClick(nullptr);
  EXPECT_FALSE(form_->Opened());
  form_->Free();
  form_ = nullptr;
  EXPECT_TRUE(User().MessageBoxesSeen().empty()) << "OK asks nothing";
  database::TDIniFile stored(path);
  EXPECT_EQ(stored.ReadString("0005", "Title", ""), "Другое");

  platform::TRegistry registry;
  ASSERT_TRUE(registry.OpenKey("Software\\Dravex\\Lumbrel\\" + std::to_string(ui::Screen->Width()) +
                                   " x " + std::to_string(ui::Screen->Height()) + "\\OptionsForm",
                               false));
  EXPECT_EQ(registry.ReadInteger("Width"), 533);
  EXPECT_EQ(registry.ReadInteger("Splitter"), 185);
}

TEST_F(SettingsFormTest, TheSavedWindowStateIsAppliedOnlyWhenAskedFor) {
  const auto writeState = [] {
    platform::TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("Software\\Dravex\\Lumbrel\\" +
                                     std::to_string(ui::Screen->Width()) + " x " +
                                     std::to_string(ui::Screen->Height()) + "\\OptionsForm",
                                 true));
    registry.WriteInteger("Width", 600);
    registry.WriteInteger("Splitter", 220);
  };
  writeState();
  form_ = new TSettingsForm(ui::Application, "x.ini");
  EXPECT_EQ(form_->Width(), 533);
  form_->Free();
  writeState();
  {
    platform::TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("Software\\Dravex\\Lumbrel", true));
    registry.WriteBool("SaveWindowPosition", true);
  }
  form_ = new TSettingsForm(ui::Application, "x.ini");
  EXPECT_EQ(form_->Width(), 600);
  EXPECT_EQ(form_->MainPanel->Width(), 220);
}

// F4 must open the editor whatever a hand or another program left in its
// window state: a value of another type reads as absent, and closing the
// editor writes its rectangle anew.
TEST_F(SettingsFormTest, AWindowStateValueOfAnotherTypeIsPassedOverAndWrittenAnew) {
  const std::string stateKey = "Software\\Dravex\\Lumbrel\\" + std::to_string(ui::Screen->Width()) +
                               " x " + std::to_string(ui::Screen->Height()) + "\\OptionsForm";
  struct Case {
    bool inStateKey;
    const char* name;
    std::function<int(TSettingsForm&)> shown;
    int expected;  // the form's own value
  } cases[] = {
      {true, "Left", [](TSettingsForm& f) { return f.Left(); }, 0},
      {true, "Top", [](TSettingsForm& f) { return f.Top(); }, 0},
      {true, "Width", [](TSettingsForm& f) { return f.Width(); }, 533},
      {true, "Height", [](TSettingsForm& f) { return f.Height(); }, 417},
      {true, "Splitter", [](TSettingsForm& f) { return f.MainPanel->Width(); }, 185},
      {false, "SaveWindowPosition", [](TSettingsForm& f) { return f.Height(); }, 417},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      platform::TRegistry registry;
      ASSERT_TRUE(registry.OpenKey("Software\\Dravex\\Lumbrel", true));
      registry.WriteBool("SaveWindowPosition", true);
      registry.WriteString("Selected", "3");
      ASSERT_TRUE(registry.OpenKey(stateKey, true));
      registry.WriteInteger("Left", 30);
      registry.WriteInteger("Top", 40);
      registry.WriteInteger("Width", 600);
      registry.WriteInteger("Height", 450);
      registry.WriteInteger("Splitter", 220);
      ASSERT_TRUE(registry.OpenKey(c.inStateKey ? stateKey : "Software\\Dravex\\Lumbrel", true));
      registry.WriteString(c.name, "100");
    }
    form_ = new TSettingsForm(ui::Application, "x.ini");
    EXPECT_EQ(c.shown(*form_), c.expected);
    form_->Free();
    form_ = nullptr;
    if (c.inStateKey) {
      platform::TRegistry registry;
      ASSERT_TRUE(registry.OpenKeyReadOnly(stateKey));
      EXPECT_EQ(registry.ReadInteger(c.name), c.expected);
    }
  }
}

// A damaged Items count shows as 10000 rows at once; deleting the last one
// writes a count that the main window shows without cutting.

}  // namespace
}  // namespace uitest
