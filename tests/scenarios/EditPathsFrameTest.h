#pragma once
// The system folder paths frame over the registry of either backend: the
// Shell Folders and User Shell Folders keys of both profiles and the Setup
// key, each put back afterwards.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SavedKeyTree.h"
#include "UiDriver.h"
#include "frames/EditPathsFrame.h"
#include "platform/Registry.h"

namespace uitest {

// The places, their reading and writing in the tests' own words.
namespace editpaths {

using platform::RegistryRoot;

inline constexpr const char* kExplorer = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\";
inline constexpr const char* kSetup = "Software\\Microsoft\\Windows\\CurrentVersion\\Setup";

struct Place {
  RegistryRoot root;
  std::string key;
};

inline Place ShellFolders(bool allUsers) {
  if (allUsers)
    return {RegistryRoot::Users, std::string(".Default\\") + kExplorer + "Shell Folders"};
  return {RegistryRoot::CurrentUser, std::string(kExplorer) + "Shell Folders"};
}

inline Place UserShellFolders(bool allUsers) {
  if (allUsers) {
    return {RegistryRoot::Users, std::string(".Default\\") + kExplorer + "User Shell Folders"};
  }
  return {RegistryRoot::CurrentUser, std::string(kExplorer) + "User Shell Folders"};
}

inline const Place kSetupPlace{RegistryRoot::LocalMachine, kSetup};

inline std::optional<std::string> Read(const Place& place, const std::string& name) {
  platform::TRegistry registry;
  registry.SetRootKey(place.root);
  if (!registry.OpenKeyReadOnly(place.key) || !registry.ValueExists(name)) return std::nullopt;
  return registry.ReadString(name);
}

inline void Write(const Place& place, const std::string& name, const std::string& value) {
  platform::TRegistry registry;
  registry.SetRootKey(place.root);
  registry.OpenKeyForWriting(place.key);
  registry.WriteString(name, value);
}

inline void Remove(const Place& place, const std::string& name) {
  platform::TRegistry registry;
  registry.SetRootKey(place.root);
  if (registry.OpenKeyReadOnly(place.key)) {
    registry.CloseKey();
    registry.OpenKeyForWriting(place.key);
    (void)registry.DeleteValue(name);
  }
}

// The values that differ between two snapshots, by key and name, for a
// message a person can read.
inline std::string Differences(const std::vector<testsupport::KeyTree>& before,
                               const std::vector<testsupport::KeyTree>& after) {
  std::string differences;
  for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) {
    for (const auto& [key, values] : after[i]) {
      const auto old = before[i].find(key);
      for (const auto& [name, value] : values) {
        if (old == before[i].end() || !old->second.count(name) || old->second.at(name) != value) {
          differences += key + " : " + name + "\n";
        }
      }
    }
    for (const auto& [key, values] : before[i]) {
      const auto now = after[i].find(key);
      for (const auto& [name, value] : values) {
        if (now == after[i].end() || !now->second.count(name)) {
          differences += key + " : " + name + " (removed)\n";
        }
      }
    }
  }
  return differences;
}

}  // namespace editpaths

class EditPathsFrameTest : public UiTest {
 protected:
  using Place = editpaths::Place;

  EditPathsFrameTest() {
    for (bool allUsers : {true, false}) {
      for (const Place& place :
           {editpaths::ShellFolders(allUsers), editpaths::UserShellFolders(allUsers)}) {
        places_.push_back(place);
      }
    }
    places_.push_back(editpaths::kSetupPlace);
    for (const Place& place : places_) {
      saved_.push_back(std::make_unique<testsupport::SavedKeyTree>(place.root, place.key));
    }
  }
  std::vector<testsupport::KeyTree> Snapshot() const {
    std::vector<testsupport::KeyTree> trees;
    for (const Place& place : places_) {
      trees.push_back(testsupport::SnapshotKeyTree(place.root, place.key));
    }
    return trees;
  }
  frames::TEditPathsFrame& Show() {
    form_ = NewForm(320, 351);
    frame_ = new frames::TEditPathsFrame(form_);
    // Nothing shows, and nothing is read, before the timer's first tick.
    EXPECT_FALSE(frame_->MainPanel->Visible());
    EXPECT_EQ(frame_->lstFolders->Items().Count(), 0);
    EXPECT_EQ(frame_->edFolder->Text(), "");
    frame_->SetParent(form_);
    frame_->SetAlign(ui::alClient);
    form_->Show();
    User().Wait(150);
    EXPECT_TRUE(frame_->MainPanel->Visible());
    return *frame_;
  }
  int RowOf(const std::string& valueName) const {
    for (int i = 0; i < static_cast<int>(frame_->FolderValueNames().size()); ++i) {
      if (frame_->FolderValueNames()[static_cast<std::size_t>(i)] == valueName) return i;
    }
    return -1;
  }

  std::vector<Place> places_;
  std::vector<std::unique_ptr<testsupport::SavedKeyTree>> saved_;
  ui::TForm* form_ = nullptr;
  frames::TEditPathsFrame* frame_ = nullptr;
};

}  // namespace uitest
