// The rights the main window runs with: a change that the machine's keys
// refuse for lack of an administrator's rights offers to start the program
// again with them on the same frame, and the command line's /frame shows a
// frame by its title.
#include <memory>
#include <string>

#include "ProgramTest.h"
#include "app/CommandLine.h"
#include "app/MainForm.h"
#include "platform/RegistryStore.h"
#include "platform/Shell.h"
#include "ui/StdCtrls.h"

namespace uitest {
namespace {

// The machine's keys as a user without an administrator's rights meets
// them: read as they are, never opened for a change.
class UserRightsStore : public platform::RegistryStore {
 public:
  explicit UserRightsStore(platform::RegistryStore& store) : store_(store) {}
  std::unique_ptr<platform::RegistryKey> OpenKey(platform::RegistryRoot root, std::string_view path,
                                                 bool create, bool readOnly) override {
    if (root == platform::RegistryRoot::LocalMachine && (create || !readOnly)) {
      platform::NoteRegistryRefusal(platform::RegistryRefusal::AccessDenied);
      return nullptr;
    }
    return store_.OpenKey(root, path, create, readOnly);
  }
  bool DeleteKey(platform::RegistryRoot root, std::string_view path) override {
    return store_.DeleteKey(root, path);
  }
  std::unique_ptr<platform::RegistryKeyWatch> WatchKey(platform::RegistryRoot root,
                                                       std::string_view path) override {
    return store_.WatchKey(root, path);
  }

 private:
  platform::RegistryStore& store_;
};

constexpr const char* kFrameTitle = "Меню \"Пуск\"";

class RightsTest : public ProgramTest {
 protected:
  // One frame of one check box on the machine's key, another without items.
  void Start(const std::string& startFrame = "", bool elevated = false) {
    const std::string text =
        testsupport::CurrentMainHeader() +
        "Frames=2\r\nFrame0=E\r\nFrame1=F\r\n\r\n"
        "[E]\r\nTitle=Пустая\r\nType=External\r\nItems=0\r\n\r\n"
        "[F]\r\nTitle=" +
        std::string(kFrameTitle) +
        "\r\nType=External\r\nItems=1\r\nItem0=I0\r\n\r\n"
        "[I0]\r\nType=CheckBox\r\nTitle=Для всех\r\nKeyName=HKEY_LOCAL_MACHINE\\" +
        scratch_ +
        "\r\nKeyValue=All\r\nValueType=DWORD\r\nValueOn=1\r\nValueOff=0\r\nIfNoValue=0\r\n"
        "DefineStatus=0\r\nDeleteValue=1\r\n\r\n";
    WriteMainDatabase(text);
    app::ProgramEnvironment environment = app::Environment();
    environment.StartFrame = startFrame;
    environment.Elevated = elevated;
    withFrame_ = std::make_unique<app::ScopedEnvironment>(std::move(environment));
    form_ = new app::TMainForm(ui::Application);
    form_->Show();
    User().Pump();
  }
  void TearDown() override {
    if (form_) form_->Free();
    form_ = nullptr;
    withFrame_.reset();
    ProgramTest::TearDown();
  }
  void ShowFrame(int index) {
    ui::TTreeNode* node = form_->tvList->Items().GetFirstNode();
    for (int i = 0; i < index; ++i) node = node->GetNextSibling();
    User().ClickNode(*form_->tvList, *node);
    User().Pump();
    ASSERT_NE(form_->CurrentFrame(), nullptr) << form_->tvList->Items().Count() << " nodes";
  }
  ui::TCheckBox& Box() { return *dynamic_cast<ui::TCheckBox*>(form_->CurrentFrame()->Controls(0)); }
  std::string Offer() const {
    return "Не удалось записать в реестр: HKEY_LOCAL_MACHINE\\" + scratch_ +
           "\nДля этого изменения нужны права администратора.\n\n"
           "Перезапустить с правами администратора?";
  }

  platform::RecordingShell shell_;
  platform::ScopedShell scopedShell_{shell_};
  UserRightsStore store_{platform::CurrentRegistryStore()};
  platform::ScopedRegistryStore scopedStore_{store_};
  std::unique_ptr<app::ScopedEnvironment> withFrame_;
};

TEST_F(RightsTest, ARefusalForLackOfRightsOffersToStartAgainWithThemOnTheSameFrame) {
  Start();
  ShowFrame(1);
  User().AnswerNextMessageBox(ui::idYes);
  User().Click(Box());
  User().Pump();
  ASSERT_EQ(User().MessageBoxesSeen().size(), 1u);
  EXPECT_EQ(User().MessageBoxesSeen()[0].text, Offer());
  ASSERT_EQ(shell_.Requests().size(), 1u);
  EXPECT_EQ(shell_.Requests()[0].kind, platform::RecordingShell::Kind::StartElevated);
  EXPECT_EQ(shell_.Requests()[0].target, "/frame \"Меню \\\"Пуск\\\"\"");
  // What the new one is given reads back as the frame's title.
  const std::vector<std::string> words =
      app::SplitCommandLine("Lumbrel.exe " + shell_.Requests()[0].target);
  EXPECT_EQ(app::ParseCommandLine({words.begin() + 1, words.end()}).frame, kFrameTitle);
  EXPECT_FALSE(form_->Visible()) << "this one ends for the new one";
}

TEST_F(RightsTest, AnOfferDeclinedOrACancelledElevationLeavesTheProgramAsItWas) {
  Start();
  ShowFrame(1);
  User().AnswerNextMessageBox(ui::idNo);
  User().Click(Box());
  User().Pump();
  EXPECT_TRUE(shell_.Requests().empty());
  EXPECT_FALSE(Box().Checked()) << "the box shows what the registry kept";

  shell_.SetElevation(platform::Shell::Elevation::Cancelled);
  User().AnswerNextMessageBox(ui::idYes);
  User().Click(Box());
  User().Pump();
  EXPECT_EQ(User().MessageBoxesSeen().size(), 2u) << "a cancelled elevation says nothing more";
  EXPECT_EQ(shell_.Requests().size(), 1u);
  EXPECT_TRUE(form_->Visible());
  EXPECT_EQ(form_->Caption(), testsupport::Caption(kFrameTitle));
}

TEST_F(RightsTest, TheCommandLinesFrameShowsOnceTheWindowIsUp) {
  Start(kFrameTitle);
  ASSERT_NE(form_->tvList->Selected(), nullptr);
  EXPECT_EQ(form_->tvList->Selected()->Text(), kFrameTitle);
  ASSERT_NE(form_->CurrentFrame(), nullptr);
  EXPECT_EQ(form_->Caption(), testsupport::Caption(kFrameTitle));
}

// With the rights already, a refusal is the place's own: it is only reported.
TEST_F(RightsTest, AnElevatedProgramSaysSoInItsCaptionAndOffersNothing) {
  Start(kFrameTitle, true);
  EXPECT_EQ(form_->Caption(), testsupport::Title() + " (администратор) : " + kFrameTitle);
  User().AnswerNextMessageBox(ui::idOk);
  User().Click(Box());
  User().Pump();
  ASSERT_EQ(User().MessageBoxesSeen().size(), 1u);
  EXPECT_EQ(User().MessageBoxesSeen()[0].text.find("Перезапустить"), std::string::npos);
  EXPECT_TRUE(shell_.Requests().empty());
}

TEST_F(RightsTest, AFrameTheTreeDoesNotHaveIsSaidAndNothingIsShown) {
  User().AnswerNextMessageBox(ui::idOk);
  Start("Нет такой");
  ASSERT_EQ(User().MessageBoxesSeen().size(), 1u);
  EXPECT_EQ(User().MessageBoxesSeen()[0].text, "Фрейм «Нет такой» не найден в дереве настроек.");
  EXPECT_EQ(form_->CurrentFrame(), nullptr);
}

}  // namespace
}  // namespace uitest
