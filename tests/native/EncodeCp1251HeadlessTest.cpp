// Runs the build's encoder the way the build does, on small files: it must
// turn good text into Windows-1251 with CR LF and stop the build on bad text,
// leaving no output that a later build could take as up to date.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

class Encoder : public testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        fs::temp_directory_path() / ("lumbrel-encoder-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  static void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // The encoder's exit code for `input`, written to a file first.
  int Run(const std::string& input) {
    Write(In(), input);
    const std::string command = "'" + std::string(LUMBREL_ENCODER) + "' '" + In().string() + "' '" +
                                Out().string() + "' 2>'" + (folder_ / "stderr").string() + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Errors() const { return Read(folder_ / "stderr"); }

  fs::path In() const { return folder_ / "in.ini"; }
  fs::path Out() const { return folder_ / "out.ini"; }

 private:
  fs::path folder_;
};

TEST_F(Encoder, WritesWindows1251WithCrLfAfterEveryLine) {
  struct Case {
    const char* name;
    std::string input;
    std::string output;
  };
  const Case cases[] = {
      {"LF", "[0001]\nTitle=Меню \"Пуск\"\n\n",
       "[0001]\r\nTitle=\xCC\xE5\xED\xFE \"\xCF\xF3\xF1\xEA\"\r\n\r\n"},
      {"CR LF and lone CR", "a=1\r\nb=2\rc=3\r\n", "a=1\r\nb=2\r\nc=3\r\n"},
      {"no final break", "Ёё№—", "\xA8\xB8\xB9\x97\r\n"},
      {"empty file", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.input), 0) << c.name << ": " << Errors();
    EXPECT_EQ(Read(Out()), c.output) << c.name;
  }
}

TEST_F(Encoder, StopsOnTextThatWindows1251CannotHoldAndLeavesNoOutput) {
  struct Case {
    const char* name;
    std::string input;
    const char* where;  // line and byte column in the message
  };
  const Case cases[] = {
      {"arrow", "[Main]\nTitle=Пути \xE2\x86\x92\n", ":2:16:"},
      {"byte order mark", "\xEF\xBB\xBF[Main]\n", ":1:1:"},
      {"NUL", "[Main]\nVersion=Lumbrel\0 3.05\n"s, ":2:16:"},
      {"malformed UTF-8", "a=\xD0\n", ":1:3:"},
      {"U+0098, which the code page leaves out", "a=\xC2\x98\n", ":1:3:"},
      {"a question mark is fine, the letter after it is not", "a=?é\n", ":1:4:"},
  };
  for (const Case& c : cases) {
    Write(Out(), "an older, good output");
    EXPECT_NE(Run(c.input), 0) << c.name;
    EXPECT_FALSE(fs::exists(Out())) << c.name;
    EXPECT_NE(Errors().find(In().string() + c.where), std::string::npos)
        << c.name << ": " << Errors();
  }
}

}  // namespace
