// The disk cache frame over section vcache of system.ini: sizes shown in
// megabytes and stored in kilobytes, the minimum kept below the maximum, and
// what every keystroke writes. Headless the Windows folder is a temporary
// one; under Wine it is the test prefix's own, its system.ini put back.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SavedFile.h"
#include "TempFolder.h"
#include "UiDriver.h"
#include "database/DIniFile.h"
#include "frames/CacheSizeFrame.h"
#include "platform/Files.h"
#include "platform/Paths.h"

namespace uitest {
namespace {

constexpr const char* kBadCharacter = "Ошибочный символ: вводите только цифры";

class CacheSizeFrameTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
#ifndef _WIN32
    // As the system reports it: no delimiter at the end.
    const std::string folder = folder_.Path();
    windows_ =
        std::make_unique<platform::ScopedWindowsDirectory>(folder.substr(0, folder.size() - 1));
#endif
    path_ = platform::WindowsDirectory() + platform::kPathDelimiter + "system.ini";
    saved_ = std::make_unique<testsupport::SavedFile>(path_);
  }
  void TearDown() override {
    if (form_) form_->Free();
    saved_.reset();
    windows_.reset();
    UiTest::TearDown();
  }

  // system.ini with these lines in section vcache.
  void Write(const std::string& vcache) {
    if (platform::AttributesOf(path_)) {
      ASSERT_TRUE(platform::SetAttributes(path_, {}));
    }
    testsupport::WriteBytes(path_, "[boot]\r\nshell=Explorer.exe\r\n\r\n[vcache]\r\n" + vcache +
                                       "\r\n[386Enh]\r\nwoafont=dosapp.fon\r\n");
  }
  void Start() {
    form_ = NewForm(320, 240);
    frame_ = new frames::TCacheSizeFrame(form_);
    frame_->SetParent(form_);
    frame_->SetAlign(ui::alClient);
    form_->Show();
    User().Pump();
  }
  void Restart() {
    form_->Free();
    form_ = nullptr;
    Start();
  }
  // The key's text, or nothing when the file does not hold it.
  std::optional<std::string> Stored(const std::string& key) const {
    const database::TDIniFile document(path_);
    constexpr const char* kAbsent = "\x01";
    const std::string value = document.ReadString("vcache", key, kAbsent);
    if (value == kAbsent) return std::nullopt;
    return value;
  }
  std::vector<std::string> Shown() const {
    return {frame_->edMin->Text(), frame_->edMax->Text(), frame_->edChunk->Text()};
  }

  testsupport::TempFolder folder_;
  std::unique_ptr<platform::ScopedWindowsDirectory> windows_;
  std::string path_;
  std::unique_ptr<testsupport::SavedFile> saved_;
  ui::TForm* form_ = nullptr;
  frames::TCacheSizeFrame* frame_ = nullptr;
};

TEST_F(CacheSizeFrameTest, TheFileIsSystemIniOfTheWindowsFolder) {
  Write("");
  Start();
  EXPECT_EQ(frame_->SystemIniPath(), path_);
}

TEST_F(CacheSizeFrameTest, SizesShowInMegabytesAndTheChunkAsStored) {
  struct Case {
    const char* lines;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"MinFileCache=8192\r\nMaxFileCache=16384\r\nChunkSize=512\r\n", {"8", "16", "512"}},
      {"MinFileCache=1500\r\n", {"1", "0", "0"}},
      {"MinFileCache=-1500\r\nMaxFileCache=1023\r\n", {"-1", "0", "0"}},
      {"", {"0", "0", "0"}},
      {"minfilecache=$2000\r\nMAXFILECACHE=16384\r\n", {"8", "16", "0"}},
      {"MinFileCache=abc\r\nMaxFileCache=16384\r\nChunkSize=5x\r\n", {"0", "0", "5x"}},
      {"MinFileCache=8192\r\nMaxFileCache=\r\n", {"0", "0", "0"}},
      // What the frame writes for 3000000 megabytes reads back.
      {"MinFileCache=8192\r\nMaxFileCache=3072000000\r\n", {"8", "3000000", "0"}},
      {"MaxFileCache=9999999999999\r\n", {"0", "0", "0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    Write(c.lines);
    const std::string before = testsupport::ReadBytes(path_);
    Start();
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(testsupport::ReadBytes(path_), before) << "showing writes nothing";
    form_->Free();
    form_ = nullptr;
  }
}

TEST_F(CacheSizeFrameTest, WithoutAFileTheFieldsShowZeroAndNothingIsCreated) {
  if (platform::AttributesOf(path_)) {
    ASSERT_TRUE(platform::SetAttributes(path_, {}));
  }
  (void)platform::RemoveFile(path_);
  Start();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"0", "0", "0"}));
  EXPECT_FALSE(platform::FileExists(path_));
  User().Type(*frame_->edChunk, "1");
  EXPECT_EQ(Stored("ChunkSize"), "1");
}

// One change by the user: what the fields show then and what the three keys hold.
struct Change {
  const char* name;
  const char* lines;
  ui::TEdit* frames::TCacheSizeFrame::*field;
  bool replace;  // else typed at the end
  const char* text;
  std::vector<std::string> shown;
  std::optional<std::string> min, max, chunk;
  int messages;
};

TEST_F(CacheSizeFrameTest, EveryChangeWritesTheThreeKeys) {
  const std::string sizes = "MinFileCache=8192\r\nMaxFileCache=16384\r\nChunkSize=512\r\n";
  using F = frames::TCacheSizeFrame;
  const std::vector<Change> cases = {
      {"a change elsewhere rewrites a size as whole megabytes",
       "MinFileCache=1500\r\n",
       &F::edChunk,
       true,
       "64",
       {"1", "0", "64"},
       "1024",
       std::nullopt,
       "64",
       0},
      {"a minimum above the maximum raises the maximum",
       sizes.c_str(),
       &F::edMin,
       true,
       "32",
       {"32", "32", "512"},
       "32768",
       "32768",
       "512",
       0},
      {"a maximum below the minimum lowers the minimum",
       sizes.c_str(),
       &F::edMax,
       true,
       "4",
       {"4", "4", "512"},
       "4096",
       "4096",
       "512",
       0},
      {"a cleared maximum clears the minimum",
       sizes.c_str(),
       &F::edMax,
       true,
       "",
       {"0", "", "512"},
       std::nullopt,
       std::nullopt,
       "512",
       0},
      {"the chunk size changes nothing else, whatever the order",
       "MinFileCache=16384\r\nMaxFileCache=8192\r\n",
       &F::edChunk,
       true,
       "8",
       {"16", "8", "8"},
       "16384",
       "8192",
       "8",
       0},
      {"a letter is told and removes its key",
       sizes.c_str(),
       &F::edMin,
       false,
       "x",
       {"8x", "16", "512"},
       std::nullopt,
       "16384",
       "512",
       1},
      {"an empty chunk size removes its key untold",
       sizes.c_str(),
       &F::edChunk,
       true,
       "",
       {"8", "16", ""},
       "8192",
       "16384",
       std::nullopt,
       0},
      {"a zero removes its key",
       sizes.c_str(),
       &F::edChunk,
       true,
       "0",
       {"8", "16", "0"},
       "8192",
       "16384",
       std::nullopt,
       0},
      {"2 GB and more are written whole",
       sizes.c_str(),
       &F::edMax,
       true,
       "3000000",
       {"8", "3000000", "512"},
       "8192",
       "3072000000",
       "512",
       0},
      {"a negative number is written as it is",
       sizes.c_str(),
       &F::edChunk,
       true,
       "-5",
       {"8", "16", "-5"},
       "8192",
       "16384",
       "-5",
       0},
      {"hexadecimal is not typed decimal",
       sizes.c_str(),
       &F::edChunk,
       true,
       "$10",
       {"8", "16", "$10"},
       "8192",
       "16384",
       std::nullopt,
       1},
  };
  for (const Change& c : cases) {
    SCOPED_TRACE(c.name);
    Write(c.lines);
    Start();
    const size_t before = User().MessageBoxesSeen().size();
    for (int i = 0; i < c.messages; ++i) User().AnswerNextMessageBox(ui::idOk);
    ui::TEdit& field = *(frame_->*c.field);
    if (c.replace) {
      User().Replace(field, c.text);
    } else {
      User().Type(field, c.text);
    }
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(Stored("MinFileCache"), c.min);
    EXPECT_EQ(Stored("MaxFileCache"), c.max);
    EXPECT_EQ(Stored("ChunkSize"), c.chunk);
    const auto seen = User().MessageBoxesSeen();
    ASSERT_EQ(seen.size(), before + c.messages);
    for (size_t i = before; i < seen.size(); ++i) EXPECT_EQ(seen[i].text, kBadCharacter);
    EXPECT_NE(testsupport::ReadBytes(path_).find("[386Enh]\r\nwoafont=dosapp.fon\r\n"),
              std::string::npos)
        << "the rest of the file stays";
    form_->Free();
    form_ = nullptr;
  }
}

TEST_F(CacheSizeFrameTest, ANumberBeyond32BitsIsToldAsTooLargeAndWritesNothing) {
  struct Case {
    ui::TEdit* frames::TCacheSizeFrame::*field;
    const char* text;
    const char* message;
  };
  using F = frames::TCacheSizeFrame;
  const Case cases[] = {
      {&F::edMax, "3000000000",
       "Число слишком велико: 3000000000. Наибольшее допустимое значение: 2147483647. Ничего "
       "не записано."},
      {&F::edMin, "2147483648",
       "Число слишком велико: 2147483648. Наибольшее допустимое значение: 2147483647. Ничего "
       "не записано."},
      {&F::edChunk, "123456789012345678901234567890",
       "Число слишком велико: 123456789012345678901234567890. Наибольшее допустимое значение: "
       "2147483647. Ничего не записано."},
      {&F::edMin, "-3000000000",
       "Число слишком мало: -3000000000. Наименьшее допустимое значение: -2147483648. Ничего "
       "не записано."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Write("MinFileCache=8192\r\nMaxFileCache=16384\r\nChunkSize=512\r\n");
    const std::string before = testsupport::ReadBytes(path_);
    Start();
    const size_t told = User().MessageBoxesSeen().size();
    User().AnswerNextMessageBox(ui::idOk);
    ui::TEdit& field = *(frame_->*c.field);
    User().Replace(field, c.text);

    EXPECT_EQ(testsupport::ReadBytes(path_), before);
    EXPECT_EQ(field.Text(), c.text) << "the field keeps what was typed, to be put right";
    const auto seen = User().MessageBoxesSeen();
    ASSERT_EQ(seen.size(), told + 1);
    EXPECT_EQ(seen.back().text, c.message);

    // Put right, the change is written.
    User().Replace(field, "32");
    EXPECT_NE(testsupport::ReadBytes(path_), before);
    EXPECT_EQ(User().MessageBoxesSeen().size(), told + 1);
    form_->Free();
    form_ = nullptr;
  }
}

TEST_F(CacheSizeFrameTest, ABadFieldIsToldAtEveryChangeWhileItStaysSo) {
  Write("ChunkSize=1x\r\nMaxFileCache=16384\r\n");
  Start();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"0", "16", "1x"}));
  // "02": the chunk size is told; "02x": the chunk size and the minimum.
  for (int i = 0; i < 3; ++i) User().AnswerNextMessageBox(ui::idOk);
  User().Type(*frame_->edMin, "2");
  EXPECT_EQ(Stored("MinFileCache"), "2048");
  User().Type(*frame_->edMin, "x");
  const auto seen = User().MessageBoxesSeen();
  ASSERT_EQ(seen.size(), 3u);
  for (const MessageBoxSeen& box : seen) EXPECT_EQ(box.text, kBadCharacter);
  EXPECT_EQ(Stored("ChunkSize"), std::nullopt);
  EXPECT_EQ(Stored("MinFileCache"), std::nullopt);
  EXPECT_EQ(Stored("MaxFileCache"), "16384");
}

TEST_F(CacheSizeFrameTest, ControlsStackInTheOrderOfTheirTags) {
  Write("");
  Start();
  const std::vector<ui::TControl*> controls = {frame_->Label1, frame_->edMin,  frame_->Label2,
                                               frame_->edMax,  frame_->lbInfo, frame_->Label3,
                                               frame_->edChunk};
  std::vector<int> tops;
  for (const ui::TControl* control : controls) tops.push_back(control->Top());
  EXPECT_EQ(tops, (std::vector<int>{0, 17, 42, 59, 84, 176, 193}));
  EXPECT_EQ(frame_->lbInfo->Height(), 52);
  for (const ui::TLabel* label : {frame_->Label1, frame_->Label2, frame_->lbInfo, frame_->Label3}) {
    EXPECT_EQ(label->Left(), 16);
  }
  for (const ui::TEdit* field : {frame_->edMin, frame_->edMax, frame_->edChunk}) {
    EXPECT_EQ(field->Left(), 8);
    EXPECT_EQ(field->Width(), 121);
  }
  EXPECT_EQ(frame_->Label1->Caption(), "Минимум, Мб");
  EXPECT_EQ(frame_->Label2->Caption(), "Максимум, Мб");
  EXPECT_EQ(frame_->Label3->Caption(), "ChunkSize");
  const std::string hint =
      "Установка параметра в ноль соответствует \r\nзначению по умолчанию (и не рекомендуется:).";
  for (const ui::TControl* control :
       {static_cast<ui::TControl*>(frame_->Label1), static_cast<ui::TControl*>(frame_->edMax),
        static_cast<ui::TControl*>(frame_->edChunk)}) {
    EXPECT_EQ(control->Hint(), hint);
    EXPECT_TRUE(control->ShowHint());
  }
}

}  // namespace
}  // namespace uitest
