#pragma once
// What the installer's tests on either backend share: the user's answers
// scripted, and the factory copy as an installation leaves it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgramTitle.h"
#include "database/DatabaseInstaller.h"

namespace testsupport {

inline constexpr char kUpdateQuestion[] = "Базы даных настроек устарели, выполнить обновление ?";

// The stamp the factory database carries as data; the installation replaces
// it by the program's title.
inline constexpr char kFactoryStamp[] = "Lumbrel 3.05";

// Answers the question as the test says and keeps what the user was shown.
class ScriptedDialogs : public database::TDatabaseDialogs {
 public:
  explicit ScriptedDialogs(bool answer = false) : answer_(answer) {}

  bool AskYesNo(const std::string& text, const std::string& caption) override {
    questions.push_back(caption + " | " + text);
    return answer_;
  }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }

  std::vector<std::string> questions;
  std::vector<std::string> messages;

 private:
  bool answer_;
};

// The factory bytes, CR LF already, as an installation leaves them:
// restamped in place.
inline std::string Restamped(std::string factory) {
  const std::string old = std::string("\r\nVersion=") + kFactoryStamp + "\r\n";
  const size_t at = factory.find(old);
  EXPECT_NE(at, std::string::npos) << "the factory copy is not stamped " << kFactoryStamp;
  if (at == std::string::npos) return factory;
  return factory.replace(at, old.size(), "\r\n" + VersionLine() + "\r\n");
}

}  // namespace testsupport
