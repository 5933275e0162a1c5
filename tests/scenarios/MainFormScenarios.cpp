// The main window on a program folder of its own: the database installed on
// first start, the frame tree, the frames shown for its nodes, the About command.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "ProgramTest.h"
#include "ProgramTitle.h"
#include "TestEnvironment.h"
#include "TuningFrameKeys.h"
#include "UiDriver.h"
#include "app/MainForm.h"
#include "app/ProgramEnvironment.h"
#include "database/DIniFile.h"
#include "frames/AboutFrame.h"
#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Text.h"

namespace uitest {
namespace {

class MainFormTest : public ProgramTest {
 protected:
  // A database file in the ini folder, from lines joined with CR LF.
  void WriteDatabase(const std::string& name, std::initializer_list<std::string> lines) {
    std::string content;
    for (const std::string& line : lines) content += line + "\r\n";
    (void)platform::MakeDirectory(folder_.Path() + "ini");
    platform::WriteFileAtomically(IniFolder() + name, text::ToCp1251(content));
  }

  app::TMainForm& Start() {
    form_ = new app::TMainForm(ui::Application);
    form_->Show();
    User().Pump();
    return *form_;
  }

  std::vector<std::string> TreeOutline() const {
    std::vector<std::string> outline;
    for (ui::TTreeNode* node = form_->tvList->Items().GetFirstNode(); node;
         node = node->GetNext()) {
      outline.push_back(std::string(static_cast<size_t>(node->Level()) * 2, ' ') + node->Text());
    }
    return outline;
  }

  ui::TTreeNode* NodeTitled(const std::string& title) const {
    for (ui::TTreeNode* node = form_->tvList->Items().GetFirstNode(); node;
         node = node->GetNext()) {
      if (node->Text() == title) return node;
    }
    ADD_FAILURE() << "no node " << title;
    return nullptr;
  }
};

TEST_F(MainFormTest, FirstStartInstallsTheFactoryDatabaseAndShowsItsTree) {
  Start();

  EXPECT_TRUE(platform::DirectoryExists(folder_.Path() + "dll"));
  {
    database::TDIniFile installed(MainDatabase());
    EXPECT_EQ(installed.ReadString("Main", "Version", ""), testsupport::Title());
  }
  EXPECT_TRUE(User().MessageBoxesSeen().empty()) << "a first start asks nothing";

  const std::vector<std::string> expected = {
      "О программе",
      "Автозапуск",
      "Удаление программ",
      "Проводник",
      "  Меню \"Пуск\"",
      "  Desktop",
      "    Active Desktop",
      "    WinAMP",
      "  Логические диски",
      "  Свойства экрана",
      "Система",
      "  Вход в систему",
      "  Пути",
      "Windows 95/98",
      "  Параметры загрузки",
      "  Кеш-память",
      "  Доступ к настройкам",
      "  Сеть",
      "  Меню \"Создать\"",
      "  Модемы",
      "  Интернет",
  };
  EXPECT_EQ(TreeOutline(), expected);
  EXPECT_EQ(form_->Caption(), testsupport::Title());
  EXPECT_EQ(form_->tvList->Selected(), nullptr);
}

TEST_F(MainFormTest, SelectingANodeShowsItsTitleAndBuildsItsFrame) {
  Start();
  form_->tvList->SetSelected(NodeTitled("О программе"));
  EXPECT_EQ(form_->Caption(), testsupport::Caption("О программе"));
  EXPECT_NE(dynamic_cast<frames::TAboutFrame*>(form_->CurrentFrame()), nullptr);
  EXPECT_EQ(form_->CurrentFrame()->Parent(), form_->MainPanel);

  // Every change of frame tears down the one on show.
  form_->tvList->SetSelected(NodeTitled("Windows 95/98"));
  EXPECT_EQ(form_->Caption(), testsupport::Caption("Windows 95/98"));
  EXPECT_EQ(form_->MainPanel->ControlCount(), form_->CurrentFrame() ? 1 : 0);
}

TEST_F(MainFormTest, KeywordsMatchWithoutRegardToLetterCase) {
  WriteDatabase("Lumbrel.ini", {"[Main]",
                                testsupport::VersionLine().c_str(),
                                "Frames=3",
                                "Frame0=A",
                                "Frame1=B",
                                "Frame2=C",
                                "",
                                "[A]",
                                "Title=один",
                                "Type=internal",
                                "NameFrame=ABOUTFRAME",
                                "",
                                "[B]",
                                "Type=Separator",
                                "",
                                "[C]",
                                "Title=три",
                                "Type=INTERNAL",
                                "NameFrame=NoSuchFrame",
                                ""});
  Start();
  EXPECT_EQ(TreeOutline(), (std::vector<std::string>{"один", "", "три"}));

  form_->tvList->SetSelected(NodeTitled("один"));
  EXPECT_NE(dynamic_cast<frames::TAboutFrame*>(form_->CurrentFrame()), nullptr);

  // A separator is a node of its own: selectable, with an empty panel.
  form_->tvList->SetSelected(form_->tvList->Items().Item(1));
  EXPECT_EQ(form_->Caption(), testsupport::Caption(""));
  EXPECT_EQ(form_->CurrentFrame(), nullptr);

  form_->tvList->SetSelected(NodeTitled("три"));
  EXPECT_EQ(form_->CurrentFrame(), nullptr);
  EXPECT_EQ(form_->MainPanel->ControlCount(), 0);
}

TEST_F(MainFormTest, AdditionalFilesFollowDepthFirstAndKeepTheirOwnDocument) {
  WriteDatabase("Lumbrel.ini",
                {"[Main]", testsupport::VersionLine().c_str(), "Files=2", "File0=1.ini",
                 "File1=2.ini", "Frames=1", "Frame0=M", "", "[M]", "Title=главный", ""});
  WriteDatabase("1.ini", {"[Main]", "Files=1", "File0=3.ini", "Frames=1", "Frame0=X", "", "[X]",
                          "Title=первый", "Type=Internal", "NameFrame=AboutFrame", ""});
  WriteDatabase("2.ini", {"[Main]", "Frames=1", "Frame0=X", "", "[X]", "Title=второй", ""});
  WriteDatabase("3.ini", {"[Main]", "Frames=1", "Frame0=X", "", "[X]", "Title=третий", ""});
  Start();
  EXPECT_EQ(TreeOutline(), (std::vector<std::string>{"главный", "первый", "третий", "второй"}));

  form_->tvList->SetSelected(NodeTitled("первый"));
  ASSERT_NE(form_->CurrentIni(), nullptr);
  EXPECT_TRUE(platform::SameFileName(form_->CurrentIni()->FileName(), IniFolder() + "1.ini"));
  form_->tvList->SetSelected(NodeTitled("второй"));
  EXPECT_TRUE(platform::SameFileName(form_->CurrentIni()->FileName(), IniFolder() + "2.ini"));
  EXPECT_EQ(form_->Caption(), testsupport::Caption("второй"));
}

TEST_F(MainFormTest, AMissingAdditionalFileStopsTheStart) {
  WriteDatabase("Lumbrel.ini", {"[Main]", testsupport::VersionLine().c_str(), "Files=1",
                                "File0=нет такого.ini", ""});
  try {
    Start();
    FAIL() << "the start went on";
  } catch (const ui::Exception& error) {
    form_ = nullptr;
    EXPECT_EQ(error.Message(), "File :" + IniFolder() + "нет такого.ini" + "\n not found!");
  }
}

TEST_F(MainFormTest, OutdatedDatabaseIsReplacedOnlyWhenTheUserAgrees) {
  struct Case {
    int answer;
    bool replaced;
  };
  for (const Case& c : {Case{ui::idNo, false}, Case{ui::idYes, true}}) {
    SCOPED_TRACE(c.replaced ? "Yes" : "No");
    WriteDatabase("Lumbrel.ini", {"[Main]", "Version=Lumbrel 3.05", "Frames=1", "Frame0=Z", "",
                                  "[Z]", "Title=свой", ""});
    User().AnswerNextMessageBox(c.answer);
    if (c.replaced) User().AnswerNextMessageBox(ui::idOk);
    Start();

    const auto seen = User().MessageBoxesSeen();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front().text, "Базы даных настроек устарели, выполнить обновление ?");
    EXPECT_EQ(seen.front().caption, testsupport::Title());
    EXPECT_EQ(platform::FileExists(IniFolder() + "Lumbrel.bak"), c.replaced);
    database::TDIniFile current(MainDatabase());
    EXPECT_EQ(current.ReadString("Main", "Version", ""),
              c.replaced ? testsupport::Title() : "Lumbrel 3.05");
    EXPECT_EQ(TreeOutline().size(), c.replaced ? 21u : 1u);
    form_->Free();
    form_ = nullptr;
  }
}

TEST_F(MainFormTest, AboutCommandShowsTheAboutFrameWithNothingSelected) {
  Start();
  form_->tvList->SetSelected(NodeTitled("Проводник"));
  const std::string caption = form_->Caption();

  form_->AboutAction->Execute();

  EXPECT_EQ(form_->tvList->Selected(), nullptr);
  EXPECT_EQ(form_->Caption(), caption);
  EXPECT_NE(dynamic_cast<frames::TAboutFrame*>(form_->CurrentFrame()), nullptr);
  EXPECT_EQ(form_->CurrentIni(), nullptr);
}

TEST_F(MainFormTest, WidenedPanelWidensTheFrameControlsWithMarginsOfFour) {
  Start();
  form_->AboutAction->Execute();
  User().ResizeByUser(*form_, 700, 400);
  ui::TFrame* frame = form_->CurrentFrame();
  ASSERT_NE(frame, nullptr);
  for (int i = 0; i < frame->ControlCount(); ++i) EXPECT_EQ(frame->Controls(i)->Left(), 4);
  // Labels that size themselves to their caption keep their width.
  auto* about = dynamic_cast<frames::TAboutFrame*>(frame);
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about->lbFreeWare->Width(), form_->MainPanel->Width() - 8);
}

TEST_F(MainFormTest, ClockShowsTheTimeAtOnce) {
  Start();
  EXPECT_FALSE(form_->pTime->Caption().empty());
  EXPECT_FALSE(form_->pTime->Hint().empty());
}

}  // namespace
}  // namespace uitest

namespace uitest {
namespace {

// Every factory frame builds on this system without a message or an error.
// With LUMBREL_GALLERY_SECONDS set, each stays on screen that long, with the
// tree fully expanded, for a screenshot.
TEST_F(MainFormTest, EveryFactoryFrameBuildsWithoutAMessage) {
  const TuningFrameKeys tuningKeys;
  Start();
  form_->tvList->FullExpand();
  const char* seconds = std::getenv("LUMBREL_GALLERY_SECONDS");
  if (seconds) User().ResizeByUser(*form_, 640, 480);
  for (ui::TTreeNode* node = form_->tvList->Items().GetFirstNode(); node; node = node->GetNext()) {
    SCOPED_TRACE(node->Text());
    form_->tvList->SetSelected(node);
    User().Pump();
    EXPECT_EQ(form_->Caption(), testsupport::Caption(node->Text()));
    if (seconds) User().Wait(std::atoi(seconds) * 1000);
  }
  EXPECT_TRUE(User().MessageBoxesSeen().empty());
  // Gone before the keys its frames read come back.
  form_->Free();
  form_ = nullptr;
}

}  // namespace
}  // namespace uitest
