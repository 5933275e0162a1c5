#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "DatabaseFiles.h"
#include "TempFolder.h"
#include "TimeLimits.h"
#include "core/FrameTreeLoader.h"
#include "ui/Exception.h"

namespace {

namespace fs = std::filesystem;
using testsupport::WriteDatabase;

// Draws the tree as the sink was told to build it: one line per node, two
// spaces of indent per level, the record's section and the node's title.
class RecordingTree : public core::TFrameTreeSink {
 public:
  explicit RecordingTree(const core::TFrameList& frames) : frames_(frames) {}

  void AddRootNode(const std::string& title, size_t recordIndex) override {
    Add(-1, title, recordIndex);
  }
  void AddChildNode(size_t parentIndex, const std::string& title, size_t recordIndex) override {
    Add(static_cast<long>(parentIndex), title, recordIndex);
  }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }

  std::string Outline() const {
    std::string outline;
    for (const Node& node : nodes_) {
      outline += std::string(2 * Depth(node), ' ') + frames_[node.record].Section + " " +
                 node.title + "\n";
    }
    return outline;
  }

  std::vector<std::string> messages;

 private:
  struct Node {
    long parent;
    std::string title;
    size_t record;
  };

  void Add(long parent, const std::string& title, size_t recordIndex) {
    // One record per node in node order, in the list before its node is added.
    EXPECT_EQ(recordIndex, nodes_.size()) << title;
    EXPECT_EQ(frames_.Count(), recordIndex + 1) << title;
    if (parent >= 0) {
      EXPECT_LT(static_cast<size_t>(parent), nodes_.size()) << "unknown parent of " << title;
    }
    nodes_.push_back({parent, title, recordIndex});
  }
  size_t Depth(const Node& node) const {
    return node.parent < 0 ? 0 : 1 + Depth(nodes_[static_cast<size_t>(node.parent)]);
  }

  const core::TFrameList& frames_;
  std::vector<Node> nodes_;
};

class FrameTree : public testing::Test {
 protected:
  FrameTree() { fs::create_directory(exeDir_ + "ini"); }

  std::string Ini(const std::string& name) const { return exeDir_ + "ini/" + name; }
  void Load(const std::string& fileName) { core::LoadDatabase(fileName, exeDir_, frames_, tree_); }

  testsupport::TempFolder folder_;
  const std::string exeDir_ = folder_.Path();
  core::TFrameList frames_;
  RecordingTree tree_{frames_};
};

TEST_F(FrameTree, TheFactoryDatabaseGivesItsTwentyOneFramesInOrder) {
  testsupport::WriteBytes(Ini("Lumbrel.ini"),
                          testsupport::WithCrLf(testsupport::FactoryBytesWithLf()));
  Load(Ini("Lumbrel.ini"));

  EXPECT_EQ(tree_.Outline(),
            "0000 О программе\n"
            "0020 Автозапуск\n"
            "001F Удаление программ\n"
            "001C Проводник\n"
            "  0001 Меню \"Пуск\"\n"
            "  0014 Desktop\n"
            "    0044 Active Desktop\n"
            "    0067 WinAMP\n"
            "  001E Логические диски\n"
            "  0027 Свойства экрана\n"
            "0040 Система\n"
            "  0021 Вход в систему\n"
            "  004C Пути\n"
            "0049 Windows 95/98\n"
            "  005B Параметры загрузки\n"
            "  0025 Кеш-память\n"
            "  0035 Доступ к настройкам\n"
            "  0022 Сеть\n"
            "  005A Меню \"Создать\"\n"
            "  0024 Модемы\n"
            "  0002 Интернет\n");
  ASSERT_EQ(frames_.Count(), 21u);
  for (size_t i = 0; i < frames_.Count(); ++i) {
    EXPECT_EQ(frames_[i].FileName, Ini("Lumbrel.ini"));
    EXPECT_EQ(frames_[i].DllPath, exeDir_ + "dll/");
  }
  EXPECT_TRUE(tree_.messages.empty());
}

TEST_F(FrameTree, CountsDecideAndLeftoversBeyondThemAreIgnored) {
  WriteDatabase(Ini("Lumbrel.ini"),
                "[Main]\n"
                "Frame5=C\nFile0=gone.ini\nFiles=0\nFrame1=B\nFrames=2\nFrame0=A\n\n"
                "[A]\nFrame2=B\nFrames=3\nFrame0=C\nTitle=Первый\n\n"  // Frame1 missing: empty id
                "[B]\nTitle=Второй\nFrames=x\nFrame0=C\n\n"            // a count that is no number
                "[C]\nTitle=Третий\n\n");
  Load(Ini("Lumbrel.ini"));
  EXPECT_EQ(tree_.Outline(),
            "A Первый\n"
            "  C Третий\n"
            "   \n"
            "  B Второй\n"
            "B Второй\n");
}

TEST_F(FrameTree, IdsAndKeysFoldAsciiCaseAndTitlesAreShownAsWritten) {
  WriteDatabase(Ini("Lumbrel.ini"),
                "[MAIN]\nFRAMES=3\nframe0=aa\nFrame1=Sep\nFrame2=dl\n\n"
                "[AA]\ntitle=ВкЛаДкА Mixed\ntype=EXTERNAL\nframes=1\nFRAME0=Sep\n\n"
                "[SEP]\nType=Separator\n\n"
                "[DL]\nType=DLL\nTitle=Модуль\ndll=Plug.dll\n\n");
  Load(Ini("Lumbrel.ini"));
  EXPECT_EQ(tree_.Outline(),
            "aa ВкЛаДкА Mixed\n"
            "  Sep \n"
            "Sep \n"
            "dl Модуль\n");
  ASSERT_EQ(frames_.Count(), 4u);
  EXPECT_EQ(frames_[3].DllPath, exeDir_ + "dll/Plug.dll");
  EXPECT_EQ(frames_[2].DllPath, exeDir_ + "dll/");
}

TEST_F(FrameTree, AdditionalFilesFollowAtRootLevelDepthFirst) {
  WriteDatabase(
      Ini("Lumbrel.ini"),
      "[Main]\nFrames=1\nFrame0=M\nFiles=2\nFile0=a.ini\nFile1=b.ini\n\n[M]\nTitle=main\n\n");
  WriteDatabase(Ini("a.ini"),
                "[Main]\nFiles=1\nFile0=c.ini\nFrames=1\nFrame0=M\n\n"
                "[M]\nTitle=a\nFrames=1\nFrame0=K\n\n[K]\nTitle=a-child\n\n");
  WriteDatabase(Ini("b.ini"), "[Main]\nFrames=1\nFrame0=M\n\n[M]\nTitle=b\n\n");
  WriteDatabase(Ini("c.ini"), "[Main]\nFrames=1\nFrame0=M\n\n[M]\nTitle=c\n\n");
  Load(Ini("Lumbrel.ini"));

  EXPECT_EQ(tree_.Outline(), "M main\nM a\n  K a-child\nM c\nM b\n");
  const std::vector<std::string> files = {Ini("Lumbrel.ini"), Ini("a.ini"), Ini("a.ini"),
                                          Ini("c.ini"), Ini("b.ini")};
  ASSERT_EQ(frames_.Count(), files.size());
  for (size_t i = 0; i < files.size(); ++i) EXPECT_EQ(frames_[i].FileName, files[i]) << i;
}

TEST_F(FrameTree, AMissingFileStopsTheLoadingWithItsPath) {
  struct Case {
    std::string load;
    std::string missing;
  };
  WriteDatabase(Ini("Lumbrel.ini"),
                "[Main]\nFrames=1\nFrame0=M\nFiles=2\nFile0=a.ini\nFile1=gone.ini\n\n");
  WriteDatabase(Ini("a.ini"), "[Main]\nFrames=0\n\n");
  for (const Case& c :
       {Case{Ini("Lumbrel.ini"), Ini("gone.ini")}, Case{Ini("absent.ini"), Ini("absent.ini")}}) {
    core::TFrameList frames;
    RecordingTree tree(frames);
    try {
      core::LoadDatabase(c.load, exeDir_, frames, tree);
      ADD_FAILURE() << "no error for " << c.missing;
    } catch (const ui::Exception& error) {
      EXPECT_EQ(error.Message(), "File :" + c.missing + "\n not found!");
    }
  }
}

TEST_F(FrameTree, CyclesAreSkippedAndNamedInOneMessage) {
  WriteDatabase(
      Ini("Lumbrel.ini"),
      "[Main]\nFrames=2\nFrame0=A\nFrame1=C\nFiles=1\nFile0=1.ini\n\n"
      "[A]\nTitle=a\nFrames=2\nFrame0=B\nFrame1=A\n\n"  // itself
      "[B]\nTitle=b\nFrames=2\nFrame0=a\nFrame1=C\n\n"  // its parent, in other letter case
      "[C]\nTitle=c\nFrames=0\n\n");
  WriteDatabase(
      Ini("1.ini"),
      "[Main]\nFrames=1\nFrame0=X\nFiles=2\nFile0=LUMBREL.INI\nFile1=2.ini\n\n[X]\nTitle=x\n\n");
  WriteDatabase(
      Ini("2.ini"),
      "[Main]\nFrames=1\nFrame0=Y\nFiles=2\nFile0=2.ini\nFile1=1.ini\n\n[Y]\nTitle=y\n\n");
  Load(Ini("Lumbrel.ini"));

  // C under B and at the root is shared, not a cycle: it shows twice.
  EXPECT_EQ(tree_.Outline(),
            "A a\n"
            "  B b\n"
            "    C c\n"
            "C c\n"
            "X x\n"
            "Y y\n");
  EXPECT_EQ(tree_.messages,
            std::vector<std::string>{
                "В базах данных настроек найдены ссылки по кругу, они пропущены:\n"
                "Файл " +
                Ini("Lumbrel.ini") +
                ", раздел [B]: ссылка на раздел [a], который уже есть выше в этой ветви дерева\n"
                "Файл " +
                Ini("Lumbrel.ini") +
                ", раздел [A]: ссылка на раздел [A], который уже есть выше в этой ветви дерева\n"
                "Файл " +
                Ini("1.ini") +
                ": ссылка на файл LUMBREL.INI, который уже загружается\n"
                "Файл " +
                Ini("2.ini") +
                ": ссылка на файл 2.ini, который уже загружается\n"
                "Файл " +
                Ini("2.ini") + ": ссылка на файл 1.ini, который уже загружается"});
}

TEST_F(FrameTree, AFileListedTwiceFromDifferentPlacesLoadsTwice) {
  WriteDatabase(Ini("Lumbrel.ini"), "[Main]\nFiles=2\nFile0=1.ini\nFile1=2.ini\n\n");
  WriteDatabase(Ini("1.ini"), "[Main]\nFrames=1\nFrame0=X\n\n[X]\nTitle=x\n\n");
  WriteDatabase(Ini("2.ini"), "[Main]\nFiles=1\nFile0=1.ini\n\n");
  Load(Ini("Lumbrel.ini"));
  EXPECT_EQ(tree_.Outline(), "X x\nX x\n");
  EXPECT_TRUE(tree_.messages.empty());
}

// Frames F0 .. F<levels-1>, each listing the next one twice: 2^levels - 1 nodes.
std::string DoublingTree(int levels) {
  std::string text = "[Main]\nFrames=1\nFrame0=F0\n\n";
  for (int n = 0; n + 1 < levels; ++n) {
    const std::string next = "F" + std::to_string(n + 1);
    text += "[F" + std::to_string(n) + "]\nTitle=t\nFrames=2\nFrame0=" + next + "\nFrame1=" + next +
            "\n\n";
  }
  return text + "[F" + std::to_string(levels - 1) + "]\nTitle=t\n\n";
}

// Frames C0 .. C<length-1>, each the only child of the one before.
std::string Chain(int length) {
  std::string text = "[Main]\nFrames=1\nFrame0=C0\n\n";
  for (int n = 0; n < length; ++n) {
    text.append("[C").append(std::to_string(n)).append("]\nTitle=c\nFrames=1\nFrame0=C");
    text.append(std::to_string(n + 1)).append("\n\n");
  }
  return text;
}

// A [Main] that lists `count` times the same entry under `key` ("Frame", "File").
std::string Repeated(const std::string& key, const std::string& entry, int count) {
  std::string text = "[Main]\n" + key + "s=" + std::to_string(count) + "\n";
  for (int n = 0; n < count; ++n) text += key + std::to_string(n) + "=" + entry + "\n";
  return text + "\n";
}

TEST_F(FrameTree, ADamagedDatabaseStopsAtTheLimitAndSaysSoOnce) {
  const std::string cut =
      "База данных содержит больше фреймов, чем можно показать: показаны первые 10000.";
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;  // the main one first
    size_t nodes;
    bool cut;
  };
  const std::vector<Case> cases = {
      {"a huge Frames count",
       {{"Lumbrel.ini", "[Main]\nFrames=2000000000\nFrame0=A\n\n[A]\nTitle=a\n\n"}},
       10000,
       true},
      {"a huge Frames count below a frame",
       {{"Lumbrel.ini", "[Main]\nFrames=1\nFrame0=A\n\n[A]\nTitle=a\nFrames=2000000000\n\n"}},
       10000,
       true},
      {"frames that each list the next twice", {{"Lumbrel.ini", DoublingTree(17)}}, 10000, true},
      {"a doubling tree that fits", {{"Lumbrel.ini", DoublingTree(13)}}, 8191, false},
      // The last frame lists one that has no section: one more node.
      {"a chain as long as the limit", {{"Lumbrel.ini", Chain(9999)}}, 10000, false},
      {"a longer chain", {{"Lumbrel.ini", Chain(20000)}}, 10000, true},
      {"exactly the limit",
       {{"Lumbrel.ini", Repeated("Frame", "A", 10000) + "[A]\nTitle=a\n\n"}},
       10000,
       false},
      // Every child is the frame itself: nothing to show, but no end either.
      {"a frame listing itself without end",
       {{"Lumbrel.ini", "[Main]\nFrames=2000000000\n\n[]\nFrames=2000000000\n\n"}},
       2,
       true},
      {"files that each list the next ten thousand times",
       {{"Lumbrel.ini", Repeated("File", "a.ini", 10000)},
        {"a.ini", Repeated("File", "b.ini", 10000)},
        {"b.ini", "[Main]\nFrames=0\n\n"}},
       0,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [name, text] : c.files) WriteDatabase(Ini(name), text);
    core::TFrameList frames;
    RecordingTree tree(frames);
    const auto start = std::chrono::steady_clock::now();
    core::LoadDatabase(Ini(c.files.front().first), exeDir_, frames, tree);
    EXPECT_LT(std::chrono::steady_clock::now() - start, uitest::kPromptly);
    EXPECT_EQ(frames.Count(), c.nodes);
    if (c.cut) {
      ASSERT_EQ(tree.messages.size(), 1u);
      EXPECT_EQ(tree.messages[0].substr(0, cut.size()), cut);
    } else {
      EXPECT_TRUE(tree.messages.empty());
    }
  }
}

TEST_F(FrameTree, AFrameListingItselfOftenIsNamedTwentyTimesAndCounted) {
  std::string text = "[Main]\nFrames=1\nFrame0=A\n\n[A]\nTitle=a\nFrames=30\n";
  for (int n = 0; n < 30; ++n) text += "Frame" + std::to_string(n) + "=A\n";
  WriteDatabase(Ini("Lumbrel.ini"), text + "\n");
  Load(Ini("Lumbrel.ini"));

  EXPECT_EQ(tree_.Outline(), "A a\n");
  std::string expected = "В базах данных настроек найдены ссылки по кругу, они пропущены:";
  for (int n = 0; n < 20; ++n) {
    expected += "\nФайл " + Ini("Lumbrel.ini") +
                ", раздел [A]: ссылка на раздел [A], который уже есть выше в этой ветви дерева";
  }
  EXPECT_EQ(tree_.messages, std::vector<std::string>{expected + "\n… и ещё 10"});
}

}  // namespace
