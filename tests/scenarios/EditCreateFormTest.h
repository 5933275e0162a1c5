#pragma once
// The "New" entry editor over the classes root of either backend, with the
// tests' own file types (ShellNewKeys), put back afterwards, and its window
// state under the program's key.
#include <cstdint>
#include <string>

#include "ProgramTest.h"
#include "SavedKeyTree.h"
#include "ShellNewKeys.h"
#include "UiDriver.h"
#include "frames/EditCreateForm.h"
#include "platform/Registry.h"

namespace uitest {

class EditCreateFormTest : public UiTest {
 protected:
  void TearDown() override {
    if (dialog_) dialog_->Free();
    UiTest::TearDown();
  }
  // The dialog shown (not modally) on entry `index` of `entries_`, or on a new one.
  frames::TEditCreateForm& Open(int index = -1) {
    if (dialog_) dialog_->Free();
    dialog_ = new frames::TEditCreateForm(ui::Application);
    if (index >= 0) {
      dialog_->Prepare(entries_, index);
    } else {
      dialog_->Prepare(entries_);
    }
    dialog_->Show();
    User().Pump();
    return *dialog_;
  }
  // An entry of the test's own, ShellNew directly under its extension key.
  int AddEntry(const std::string& type, const std::string& description,
               const std::string& below = "") {
    const std::string extension = "." + type;
    keys_.MakeType(extension, type + "file", description, below);
    entries_.Extensions.push_back(extension);
    entries_.Descriptions.push_back(description);
    entries_.ShellNewParents.push_back(extension + below);
    return entries_.Count() - 1;
  }
  testsupport::KeyTree Snapshot(const std::string& type) const {
    testsupport::KeyTree tree =
        testsupport::SnapshotKeyTree(platform::RegistryRoot::ClassesRoot, "." + type);
    tree.merge(testsupport::SnapshotKeyTree(platform::RegistryRoot::ClassesRoot, type + "file"));
    return tree;
  }

  // The window state the dialog saves at close goes back afterwards.
  SavedProgramKey savedProgramKey_;
  testsupport::ShellNewKeys keys_;
  frames::ShellNewEntries entries_;
  frames::TEditCreateForm* dialog_ = nullptr;
};

}  // namespace uitest
