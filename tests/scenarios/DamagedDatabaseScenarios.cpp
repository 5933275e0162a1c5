// Small damaged databases that list far more than they hold: the main window
// starts and the editor opens at once, show the first 10000 entries and say so
// once, and the editor opens them too.
#include <chrono>
#include <string>
#include <vector>

#include "ProgramTest.h"
#include "ProgramTitle.h"
#include "TestEnvironment.h"
#include "TimeLimits.h"
#include "UiDriver.h"
#include "app/MainForm.h"
#include "app/ProgramEnvironment.h"
#include "database/DIniFile.h"
#include "editor/SettingsForm.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "ui/StdCtrls.h"

namespace uitest {
namespace {

// Compared with the whole text of the message box, so one changed word in the program's message
// fails the tests. The main window and the editor are both expected to show this same sentence.
const std::string kFramesCut =
    "База данных содержит больше фреймов, чем можно показать: показаны первые 10000.";
const std::string kItemsCut =
    "Фрейм содержит больше элементов, чем можно показать: показаны первые 10000.";

// Frames F0 .. F16, each listing the next one twice: 131071 nodes from 1 KB.
std::string DoublingTree() {
  std::string text = testsupport::CurrentMainHeader() + "Frames=1\r\nFrame0=F0\r\n\r\n";
  for (int n = 0; n < 16; ++n) {
    const std::string next = std::to_string(n + 1);
    text.append("[F").append(std::to_string(n)).append("]\r\nTitle=Раздел\r\nFrames=2\r\n");
    text.append("Frame0=F").append(next).append("\r\nFrame1=F").append(next).append("\r\n\r\n");
  }
  return text + "[F16]\r\nTitle=Лист\r\n\r\n";
}

struct DamagedCase {
  const char* name;
  std::string database;
  int nodes;
};

const std::vector<DamagedCase>& TreeCases() {
  static const std::vector<DamagedCase> cases = {
      {"a huge Frames count",
       testsupport::CurrentMainHeader() + "Frames=2000000000\r\nFrame0=A\r\n\r\n"
                                          "[A]\r\nTitle=Первый\r\n\r\n",
       10000},
      {"frames that each list the next twice", DoublingTree(), 10000},
  };
  return cases;
}

// One external frame whose Items count is far beyond its one item.
const std::string kHugeItems =
    testsupport::CurrentMainHeader() +
    "Frames=1\r\nFrame0=F\r\n\r\n"
    "[F]\r\nTitle=Рамка\r\nType=External\r\nItems=2000000000\r\nItem0=T\r\n\r\n"
    "[T]\r\nType=Text\r\nTitle=Единственный\r\nHint=\r\n\r\n";

class DamagedDatabase : public ProgramTest {
 protected:
  using Clock = std::chrono::steady_clock;

  app::TMainForm& Start() {
    form_ = new app::TMainForm(ui::Application);
    form_->Show();
    User().Pump();
    return *form_;
  }

  // The texts of the message boxes seen since `before` of them.
  std::vector<std::string> MessagesSince(size_t before) {
    // The driver's record of boxes grows over the whole test, so a loop takes its size before each
    // pass and reads only what was added since.
    std::vector<std::string> texts;
    const auto seen = User().MessageBoxesSeen();
    for (size_t i = before; i < seen.size(); ++i) texts.push_back(seen[i].text);
    return texts;
  }
};

TEST_F(DamagedDatabase, TheStartShowsTheFirstTenThousandFramesAtOnceSaysSoAndClosesAtOnce) {
  for (const DamagedCase& c : TreeCases()) {
    SCOPED_TRACE(c.name);
    WriteMainDatabase(c.database);
    const size_t before = User().MessageBoxesSeen().size();
    User().AnswerNextMessageBox(ui::idOk);
    const auto start = Clock::now();
    Start();
    EXPECT_LT(Clock::now() - start, kPromptly);
    EXPECT_EQ(MessagesSince(before), std::vector<std::string>{kFramesCut});
    EXPECT_EQ(form_->tvList->Items().Count(), c.nodes);
    const auto closing = Clock::now();
    form_->Free();
    form_ = nullptr;
    EXPECT_LT(Clock::now() - closing, kPromptly) << "closing took long";
  }
}

TEST_F(DamagedDatabase, AFrameWithAHugeItemsCountIsBuiltAtOnceAndSaysSo) {
  WriteMainDatabase(kHugeItems);
  const auto start = Clock::now();
  Start();
  ASSERT_EQ(form_->tvList->Items().Count(), 1);
  User().AnswerNextMessageBox(ui::idOk);
  form_->tvList->SetSelected(form_->tvList->Items().GetFirstNode());
  User().Pump();
  EXPECT_LT(Clock::now() - start, kPromptly);
  EXPECT_EQ(MessagesSince(0), std::vector<std::string>{kItemsCut});
  ASSERT_NE(form_->CurrentFrame(), nullptr);
  ASSERT_EQ(form_->CurrentFrame()->ControlCount(), 1);
  auto* label = dynamic_cast<ui::TLabel*>(form_->CurrentFrame()->Controls(0));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->Caption(), "Единственный");
}

TEST_F(DamagedDatabase, TheEditorOpensThemAtOnceAndSaysSo) {
  for (const DamagedCase& c : TreeCases()) {
    SCOPED_TRACE(c.name);
    WriteMainDatabase(c.database);
    ui::Owned<editor::TSettingsForm> settings(
        new editor::TSettingsForm(ui::Application, MainDatabase()));
    settings->Show();
    User().Pump();
    const size_t before = User().MessageBoxesSeen().size();
    User().AnswerNextMessageBox(ui::idOk);
    const auto start = Clock::now();
    User().Click(*settings->bbOpen);
    User().Pump();
    EXPECT_LT(Clock::now() - start, kPromptly);
    EXPECT_EQ(MessagesSince(before), std::vector<std::string>{kFramesCut});
    EXPECT_EQ(settings->tvFrames->Items().Count(), c.nodes);
    settings->Document()->SetModified(false);
  }
}

// A zero byte ends the text, as it did, but no longer silently: the start
// says once which file and where, and the first write-back, the editor's
// save, keeps the bytes as they were beside the file.
TEST_F(DamagedDatabase, AZeroByteIsToldOnceAtTheStartAndTheFileIsKeptBeforeItsFirstSave) {
  const std::string before =
      text::ToCp1251(testsupport::CurrentMainHeader() +
                     "Frames=3\r\nFrame0=A\r\nFrame1=B\r\n"
                     "Frame2=C\r\n\r\n[A]\r\nTitle=Первый\r\n\r\n[B]\r\nTitle=Второй\r\n");
  const std::string original = before + std::string(1, '\0') + "\r\n[C]\r\nTitle=C\r\n\r\n";
  (void)platform::MakeDirectory(folder_.Path() + "ini");
  platform::WriteFileAtomically(MainDatabase(), original);
  const std::string told = "База данных " + MainDatabase() + " повреждена: байт 0 в позиции " +
                           std::to_string(before.size()) + ", дальше текст не прочитан";
  User().AnswerNextMessageBox(ui::idOk);
  Start();
  EXPECT_EQ(MessagesSince(0), std::vector<std::string>{told});
  // Frame C is listed before the zero byte, its section lies past it.
  ASSERT_EQ(form_->tvList->Items().Count(), 3);
  EXPECT_EQ(form_->tvList->Items().GetFirstNode()->GetNext()->GetNext()->Text(), "");
  // Showing its frames reads it again, without a word more.
  for (ui::TTreeNode* node = form_->tvList->Items().GetFirstNode(); node; node = node->GetNext()) {
    form_->tvList->SetSelected(node);
    User().Pump();
  }
  EXPECT_EQ(MessagesSince(0).size(), 1u);
  EXPECT_FALSE(platform::FileExists(MainDatabase() + ".damaged"));

  ui::Owned<editor::TSettingsForm> settings(
      new editor::TSettingsForm(ui::Application, MainDatabase()));
  settings->Show();
  User().Pump();
  User().Click(*settings->bbOpen);
  User().Pump();
  settings->tvFrames->SetSelected(settings->tvFrames->Items().GetFirstNode());
  User().Click(*settings->sbDeleteFrame);
  User().Pump();
  User().Click(*settings->bbOk);
  User().Pump();
  EXPECT_EQ(platform::ReadWholeFile(MainDatabase() + ".damaged"), original);
  EXPECT_EQ(platform::ReadWholeFile(MainDatabase()).find('\0'), std::string::npos);
  EXPECT_EQ(MessagesSince(0).size(), 1u);
}

}  // namespace
}  // namespace uitest
