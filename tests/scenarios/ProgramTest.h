#pragma once
// The program in a folder of its own, for the tests of its forms on either
// backend: a fresh program folder that carries the factory database, the
// program's own key put aside (window state, options), a scratch key for
// what the test's items write, and the main form.
#include <chrono>
#include <memory>
#include <string>

#include "TempFolder.h"
#include "TestEnvironment.h"
#include "UiDriver.h"
#include "app/MainForm.h"
#include "app/ProgramEnvironment.h"
#include "platform/Paths.h"
#include "platform/Registry.h"

namespace uitest {

class ProgramTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    environment_ = std::make_unique<app::ScopedEnvironment>(
        app::ProgramEnvironment{folder_.Path(), [] { return FactoryDatabaseBytes(); }});
  }
  void TearDown() override {
    if (form_) form_->Free();
    form_ = nullptr;
    platform::TRegistry registry;
    (void)registry.DeleteKey(scratch_);  // a test that wrote nothing left no key
    environment_.reset();
    UiTest::TearDown();
  }

  std::string IniFolder() const { return folder_.Path() + "ini" + platform::kPathDelimiter; }
  std::string MainDatabase() const { return IniFolder() + "Lumbrel.ini"; }
  // Below HKEY_CURRENT_USER, as a database item names it.
  std::string ScratchKeyName() const { return "HKEY_CURRENT_USER\\" + scratch_; }

  // Closing the window saves its state there; declared first, it comes back last.
  SavedProgramKey savedKey_;
  testsupport::TempFolder folder_;
  std::unique_ptr<app::ScopedEnvironment> environment_;
  // Freed after the test, when it made one.
  app::TMainForm* form_ = nullptr;
  // A key of its own below HKEY_CURRENT_USER, removed afterwards.
  const std::string scratch_ = NewScratchKey();

 private:
  static std::string NewScratchKey() {
    static int counter = 0;
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    return "Software\\LumbrelTests\\program-" + std::to_string(ticks) + "-" +
           std::to_string(++counter);
  }
};

}  // namespace uitest
