// The boot options frame over a real file: what it shows of section Options,
// what each click and keystroke writes, and the file's attributes around the
// write. Headless it edits a file of a temporary folder; under Wine the real
// C:\msdos.sys of the test prefix, put back afterwards.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ProgramTitle.h"
#include "SavedFile.h"
#include "TempFolder.h"
#include "TestEnvironment.h"
#include "UiDriver.h"
#include "app/ProgramEnvironment.h"
#include "database/DIniFile.h"
#include "frames/TMSDOSFrame.h"
#include "platform/Files.h"

namespace uitest {
namespace {

using platform::FileAttributes;

// What the file carries on a Windows 9x system.
constexpr std::uint32_t kBootFileAttributes =
    FileAttributes::Hidden | FileAttributes::System | FileAttributes::ReadOnly;

class MSDOSFrameTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
#ifdef _WIN32
    path_ = "c:\\msdos.sys";
#else
    path_ = folder_.File("msdos.sys");
#endif
    saved_ = std::make_unique<testsupport::SavedFile>(path_);
    app::ProgramEnvironment environment{folder_.Path(), [] { return FactoryDatabaseBytes(); }};
    environment.MsdosSysPath = path_;
    environment_ = std::make_unique<app::ScopedEnvironment>(std::move(environment));
    Remove();
  }
  void TearDown() override {
    if (form_) form_->Free();
    environment_.reset();
    saved_.reset();
    UiTest::TearDown();
  }

  void Remove() {
    if (platform::AttributesOf(path_)) {
      ASSERT_TRUE(platform::SetAttributes(path_, {}));
    }
    (void)platform::RemoveFile(path_);
  }
  // The file as the test gives it, with its attributes.
  void Write(const std::string& options, std::uint32_t attributes = kBootFileAttributes) {
    Remove();
    testsupport::WriteBytes(path_, "[Paths]\r\nWinDir=C:\\WINDOWS\r\n\r\n[Options]\r\n" + options);
    ASSERT_TRUE(platform::SetAttributes(path_, FileAttributes(attributes)));
  }
  void Start() {
    form_ = NewForm(360, 420);
    frame_ = new frames::TMSDOSFrame(form_);
    frame_->SetParent(form_);
    frame_->SetAlign(ui::alClient);
    form_->Show();
    User().Pump();
  }
  // The key's text, or nothing when the file does not hold it.
  std::optional<std::string> Stored(const std::string& key) const {
    const database::TDIniFile document(path_);
    constexpr const char* kAbsent = "\x01";
    const std::string value = document.ReadString("Options", key, kAbsent);
    if (value == kAbsent) return std::nullopt;
    return value;
  }
  std::uint32_t Attributes() const { return testsupport::FileAttributes(path_); }
  std::vector<ui::TCheckBox*> Switches() const {
    return {frame_->cbNoPicture,      frame_->cbNoScanDisk,
            frame_->cbNetSafe,        frame_->cbNoF8,
            frame_->cbEnablePrewOS,   frame_->cbLoadPrewOS,
            frame_->cbAlwaysMenu,     frame_->cbNoLoadDrvSpace,
            frame_->cbNoLoadDblSpace, frame_->cbNoLoadDoubleBuffer,
            frame_->cbNoLoadGUI};
  }

  testsupport::TempFolder folder_;
  std::string path_;
  std::unique_ptr<testsupport::SavedFile> saved_;
  std::unique_ptr<app::ScopedEnvironment> environment_;
  ui::TForm* form_ = nullptr;
  frames::TMSDOSFrame* frame_ = nullptr;
};

TEST_F(MSDOSFrameTest, WithoutKeysEverySwitchShowsItsDefault) {
  struct Case {
    const char* name;
    bool fileExists;
  };
  for (const Case& c : {Case{"an empty Options section", true}, Case{"no file", false}}) {
    SCOPED_TRACE(c.name);
    if (c.fileExists) {
      Write("");
    } else {
      Remove();
    }
    Start();
    const std::vector<bool> expected = {false, false, true,  false, false, false,
                                        false, false, false, false, false};
    std::vector<bool> shown;
    for (const ui::TCheckBox* box : Switches()) shown.push_back(box->Checked());
    EXPECT_EQ(shown, expected);
    EXPECT_FALSE(frame_->cbLoadPrewOS->Enabled());
    EXPECT_EQ(frame_->edStartDelay->Text(), "2");
    EXPECT_EQ(frame_->edDelayMenu->Text(), "");
    EXPECT_EQ(frame_->edItemMenu->Text(), "");
    EXPECT_EQ(platform::FileExists(path_), c.fileExists) << "showing writes nothing";
    form_->Free();
    form_ = nullptr;
  }
}

TEST_F(MSDOSFrameTest, StoredValuesShowAsTheirSwitchesRead) {
  struct Case {
    const char* line;
    ui::TCheckBox* frames::TMSDOSFrame::*box;
    bool checked;
  };
  const Case cases[] = {
      {"AutoScan=2", &frames::TMSDOSFrame::cbNoScanDisk, false},
      {"AutoScan=0", &frames::TMSDOSFrame::cbNoScanDisk, true},
      {"Logo=0", &frames::TMSDOSFrame::cbNoPicture, true},
      {"Logo=yes", &frames::TMSDOSFrame::cbNoPicture, false},
      {"Network=0", &frames::TMSDOSFrame::cbNetSafe, false},
      {"BootMulti=1", &frames::TMSDOSFrame::cbEnablePrewOS, true},
      {"bootgui=0", &frames::TMSDOSFrame::cbNoLoadGUI, true},
      {"BootMenu=$10", &frames::TMSDOSFrame::cbAlwaysMenu, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Write(std::string(c.line) + "\r\n");
    Start();
    EXPECT_EQ((frame_->*c.box)->Checked(), c.checked);
    form_->Free();
    form_ = nullptr;
  }
}

TEST_F(MSDOSFrameTest, NumbersShowAsStored) {
  Write("BootDelay=abc\r\nBootMenuDelay= 7\r\nBootMenuDefault=3\r\n");
  Start();
  EXPECT_EQ(frame_->edStartDelay->Text(), "abc");
  EXPECT_EQ(frame_->edDelayMenu->Text(), " 7");
  EXPECT_EQ(frame_->edItemMenu->Text(), "3");
  for (const ui::TEdit* edit : {frame_->edStartDelay, frame_->edDelayMenu, frame_->edItemMenu}) {
    EXPECT_EQ(edit->Hint(), "Пустое поле - установки по умолчанию");
    EXPECT_TRUE(edit->ShowHint());
  }
}

TEST_F(MSDOSFrameTest, AClickWritesItsSwitchAndKeepsTheFilesAttributes) {
  struct Case {
    ui::TCheckBox* frames::TMSDOSFrame::*box;
    const char* key;
    const char* firstClick;
    const char* secondClick;
  };
  const Case cases[] = {
      {&frames::TMSDOSFrame::cbNoPicture, "Logo", "0", "1"},
      {&frames::TMSDOSFrame::cbNetSafe, "Network", "0", "1"},
      {&frames::TMSDOSFrame::cbEnablePrewOS, "BootMulti", "1", "0"},
      {&frames::TMSDOSFrame::cbAlwaysMenu, "BootMenu", "1", "0"},
      {&frames::TMSDOSFrame::cbNoLoadDblSpace, "DblSpace", "0", "1"},
      {&frames::TMSDOSFrame::cbNoLoadGUI, "BootGUI", "0", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Write("BootDelay=3\r\n");
    Start();
    User().Click(*(frame_->*c.box));
    EXPECT_EQ(Stored(c.key), c.firstClick);
    EXPECT_EQ(Attributes(), kBootFileAttributes);
    User().Click(*(frame_->*c.box));
    EXPECT_EQ(Stored(c.key), c.secondClick);
    EXPECT_EQ(Attributes(), kBootFileAttributes);
    EXPECT_EQ(Stored("BootDelay"), "3") << "the other keys stay";
    EXPECT_NE(testsupport::ReadBytes(path_).find("[Paths]\r\nWinDir=C:\\WINDOWS\r\n"),
              std::string::npos);
    form_->Free();
    form_ = nullptr;
  }
}

TEST_F(MSDOSFrameTest, AFileWithOtherAttributesKeepsThem) {
  for (const std::uint32_t attributes :
       {0u, unsigned{FileAttributes::Hidden}, unsigned{FileAttributes::ReadOnly},
        unsigned{FileAttributes::Hidden | FileAttributes::System}}) {
    SCOPED_TRACE(attributes);
    Write("", attributes);
    Start();
    User().Click(*frame_->cbNoF8);
    EXPECT_EQ(Stored("BootKeys"), "0");
    EXPECT_EQ(Attributes(), attributes);
    form_->Free();
    form_ = nullptr;
  }
}

TEST_F(MSDOSFrameTest, TheNumberFieldsWriteTheirNumbersAndAnEmptyFieldRemovesTheKey) {
  struct Case {
    ui::TEdit* frames::TMSDOSFrame::*edit;
    const char* key;
  };
  for (const Case& c : {Case{&frames::TMSDOSFrame::edStartDelay, "BootDelay"},
                        Case{&frames::TMSDOSFrame::edDelayMenu, "BootMenuDelay"},
                        Case{&frames::TMSDOSFrame::edItemMenu, "BootMenuDefault"}}) {
    SCOPED_TRACE(c.key);
    Write(std::string(c.key) + "=3\r\n");
    Start();
    ui::TEdit& edit = *(frame_->*c.edit);
    User().Replace(edit, "");
    EXPECT_EQ(Stored(c.key), std::nullopt);
    User().Type(edit, "5");
    EXPECT_EQ(Stored(c.key), "5");
    User().Type(edit, "0");
    EXPECT_EQ(Stored(c.key), "50");
    User().Replace(edit, "$1F");
    EXPECT_EQ(Stored(c.key), "31") << "converted as the file's own numbers are read";
    EXPECT_EQ(Attributes(), kBootFileAttributes);
    form_->Free();
    form_ = nullptr;
  }
}

TEST_F(MSDOSFrameTest, ATextThatIsNotANumberIsReportedAndChangesNothing) {
  for (const char* typed : {"1x", "-", "99999999999", " "}) {
    SCOPED_TRACE(typed);
    Write("BootDelay=4\r\n");
    Start();
    const std::string before = testsupport::ReadBytes(path_);
    const size_t shown = User().MessageBoxesSeen().size();
    User().AnswerNextMessageBox(ui::idOk);
    User().Replace(*frame_->edStartDelay, typed);
    const auto seen = User().MessageBoxesSeen();
    ASSERT_EQ(seen.size(), shown + 1);
    EXPECT_EQ(seen.back().caption, testsupport::Title());
    EXPECT_EQ(seen.back().text, "Значение \"" + std::string(typed) + "\" не является целым числом");
    EXPECT_EQ(testsupport::ReadBytes(path_), before);
    EXPECT_EQ(Attributes(), kBootFileAttributes);

    // The next keystroke is handled afresh.
    User().Replace(*frame_->edStartDelay, "7");
    EXPECT_EQ(Stored("BootDelay"), "7");
    EXPECT_EQ(Attributes(), kBootFileAttributes);
    form_->Free();
    form_ = nullptr;
  }
}

TEST_F(MSDOSFrameTest, AMissingFileIsCreatedWithTheChangedKeyAndTheBootFilesAttributes) {
  Remove();
  Start();
  User().Click(*frame_->cbNoPicture);
  ASSERT_TRUE(platform::FileExists(path_));
  EXPECT_EQ(testsupport::ReadBytes(path_).rfind("[Options]\r\nLogo=0\r\n", 0), 0u);
  EXPECT_EQ(Attributes(), kBootFileAttributes);
  // From then on it is an existing file whose attributes come back.
  User().Type(*frame_->edDelayMenu, "3");
  EXPECT_EQ(Stored("BootMenuDelay"), "3");
  EXPECT_EQ(Stored("Logo"), "0");
  EXPECT_EQ(Attributes(), kBootFileAttributes);
}

TEST_F(MSDOSFrameTest, AMissingFileStaysMissingWhenTheChangeFails) {
  Remove();
  Start();
  User().AnswerNextMessageBox(ui::idOk);
  User().Type(*frame_->edStartDelay, "x");
  EXPECT_EQ(User().MessageBoxesSeen().size(), 1u);
  EXPECT_FALSE(platform::FileExists(path_));
}

TEST_F(MSDOSFrameTest, LoadingThePreviousSystemIsOfferedOnlyWhereItMayBeLoaded) {
  Write("BootMulti=1\r\nBootWin=0\r\n");
  Start();
  EXPECT_TRUE(frame_->cbEnablePrewOS->Checked());
  EXPECT_TRUE(frame_->cbLoadPrewOS->Enabled());
  EXPECT_TRUE(frame_->cbLoadPrewOS->Checked());

  User().Click(*frame_->cbEnablePrewOS);
  EXPECT_FALSE(frame_->cbLoadPrewOS->Enabled());
  EXPECT_TRUE(frame_->cbLoadPrewOS->Checked());
  EXPECT_EQ(Stored("BootMulti"), "0");
  EXPECT_EQ(Stored("BootWin"), "0") << "its own value is kept";

  User().Click(*frame_->cbEnablePrewOS);
  EXPECT_TRUE(frame_->cbLoadPrewOS->Enabled());
  User().Click(*frame_->cbLoadPrewOS);
  EXPECT_EQ(Stored("BootWin"), "1");
}

TEST_F(MSDOSFrameTest, ControlsStackAndThePanelsShareTheirWidth) {
  Write("");
  Start();
  std::vector<int> tops;
  for (int i = 0; i < frame_->ControlCount(); ++i) tops.push_back(frame_->Controls(i)->Top());
  // A label, a field, seven switches, the two menu fields and the group box.
  EXPECT_EQ(tops, (std::vector<int>{4, 19, 42, 61, 80, 99, 118, 137, 156, 175, 227}));
  EXPECT_EQ(frame_->pDelay->Height(), 50);
  EXPECT_EQ(frame_->pNoLoad->Height(), 63);
  EXPECT_EQ(frame_->edDelayMenu->Top(), 4);
  EXPECT_EQ(frame_->edItemMenu->Top(), 27);
  EXPECT_EQ(frame_->lbDelayMenu->Top(), frame_->edDelayMenu->Top());
  EXPECT_EQ(frame_->lbItemMenu->Top(), frame_->edItemMenu->Top());
  EXPECT_EQ(frame_->cbNoLoadDblSpace->Top(), 23);
  EXPECT_EQ(frame_->cbNoLoadGUI->Top(), 23);
  EXPECT_EQ(frame_->GroupBox1->Caption(), "Не грузить");

  for (const int width : {312, 451}) {
    SCOPED_TRACE(width);
    frame_->pDelay->SetWidth(width);
    frame_->pNoLoad->SetWidth(width);
    EXPECT_EQ(frame_->pDelayLeft->Width(), width * 2 / 3);
    EXPECT_EQ(frame_->lbDelayMenu->Left(), 4);
    EXPECT_EQ(frame_->lbDelayMenu->Width(), width * 2 / 3 - 8);
    EXPECT_EQ(frame_->edItemMenu->Width(), frame_->pDelayRight->Width() - 8);
    EXPECT_EQ(frame_->pDelayRight->Width(), width - width * 2 / 3 - 2);
    EXPECT_EQ(frame_->pNoLoadLeft->Width(), width / 2);
    EXPECT_EQ(frame_->cbNoLoadGUI->Width(), frame_->pNoLoadRight->Width() - 8);
  }
}

}  // namespace
}  // namespace uitest
