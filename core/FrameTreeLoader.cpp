#include "core/FrameTreeLoader.h"

#include <memory>
#include <unordered_set>
#include <vector>

#include "database/DIniFile.h"
#include "database/DatabaseLists.h"
#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Text.h"

namespace app {
namespace {

// A frame that lists itself or an ancestor, or a file that lists a file being
// loaded, would make the tree endless; such references are skipped and named
// to the user in one message at the end. A damaged database stops at the
// list limit, and the user is told so in the same message.
class TFrameTreeLoader {
 public:
  TFrameTreeLoader(const std::string& exeDir, TFrameList& frames, TFrameTreeSink& sink)
      : exeDir_(exeDir), frames_(frames), sink_(sink) {}

  void LoadDatabase(const std::string& fileName);
  void Report();

 private:
  // A frame whose children are being read; the open levels run from the
  // current root down, so their sections are the ancestors of the next child.
  struct Level {
    size_t recordIndex;
    std::string section;
    int count;
    int next = 0;
  };

  Level Open(size_t recordIndex, const database::TDIniFile& ini);
  size_t AddRecord(const database::TDIniFile& ini, const std::string& fileName,
                   const std::string& section);
  void LoadChildFrames(size_t rootIndex, const database::TDIniFile& ini);
  bool IsBeingLoaded(const std::string& fileName) const;
  // False, and loading stops, once the limit on one of them is reached.
  bool RoomForNode();
  bool RoomForSkip();
  bool RoomForFile();

  const std::string& exeDir_;
  TFrameList& frames_;
  TFrameTreeSink& sink_;
  std::vector<std::string> filesBeingLoaded_;
  std::vector<std::string> skipped_;
  int nodes_ = 0;
  int filesLoaded_ = 0;
  bool cut_ = false;
  bool stopped_ = false;
};

size_t TFrameTreeLoader::AddRecord(const database::TDIniFile& ini, const std::string& fileName,
                                   const std::string& section) {
  auto record = std::make_unique<TFrameHeader>();
  record->FileName = fileName;
  record->Section = section;
  record->DllPath = exeDir_ + "dll" + platform::kPathDelimiter + ini.ReadString(section, "DLL", "");
  ++nodes_;
  return frames_.Add(std::move(record));
}

bool TFrameTreeLoader::RoomForNode() {
  if (nodes_ < database::kListLimit) return true;
  cut_ = stopped_ = true;
  return false;
}

bool TFrameTreeLoader::RoomForSkip() {
  if (skipped_.size() < static_cast<size_t>(database::kListLimit)) return true;
  cut_ = stopped_ = true;
  return false;
}

bool TFrameTreeLoader::RoomForFile() {
  if (filesLoaded_ < database::kListLimit) return true;
  cut_ = stopped_ = true;
  return false;
}

bool TFrameTreeLoader::IsBeingLoaded(const std::string& fileName) const {
  for (const std::string& loading : filesBeingLoaded_) {
    if (platform::SameFileName(loading, fileName)) return true;
  }
  return false;
}

void TFrameTreeLoader::LoadDatabase(const std::string& fileName) {
  if (!platform::FileExists(fileName)) throw ui::Exception("File :" + fileName + "\n not found!");
  ++filesLoaded_;
  filesBeingLoaded_.push_back(fileName);
  std::vector<std::string> additionalFiles;
  std::vector<std::string> additionalNames;
  {
    const database::TDIniFile ini(fileName);
    const int frameCount = database::ReadListCount(ini, "Main", "Frames", cut_);
    for (int n = 0; n < frameCount && !stopped_ && RoomForNode(); ++n) {
      const std::string section = ini.ReadString("Main", "Frame" + std::to_string(n), "");
      const std::string title = ini.ReadString(section, "Title", "");
      const size_t index = AddRecord(ini, fileName, section);
      sink_.AddRootNode(title, index);
      LoadChildFrames(index, ini);
    }
    const int fileCount = database::ReadListCount(ini, "Main", "Files", cut_);
    for (int n = 0; n < fileCount && !stopped_; ++n) {
      additionalNames.push_back(ini.ReadString("Main", "File" + std::to_string(n), ""));
      additionalFiles.push_back(exeDir_ + "ini" + platform::kPathDelimiter +
                                additionalNames.back());
    }
  }
  for (size_t i = 0; i < additionalFiles.size() && !stopped_; ++i) {
    if (IsBeingLoaded(additionalFiles[i])) {
      if (!RoomForSkip()) break;
      skipped_.push_back("Файл " + fileName + ": ссылка на файл " + additionalNames[i] +
                         ", который уже загружается");
      continue;
    }
    if (!RoomForFile()) break;
    LoadDatabase(additionalFiles[i]);
  }
  filesBeingLoaded_.pop_back();
}

TFrameTreeLoader::Level TFrameTreeLoader::Open(size_t recordIndex, const database::TDIniFile& ini) {
  const std::string section = frames_[recordIndex].Section;
  return Level{recordIndex, section, database::ReadListCount(ini, section, "Frames", cut_)};
}

// Depth first without recursion: a long chain of frames must not run out of stack.
void TFrameTreeLoader::LoadChildFrames(size_t rootIndex, const database::TDIniFile& ini) {
  const std::string fileName = frames_[rootIndex].FileName;
  std::vector<Level> levels;
  // The sections of the open levels, for a quick look-up in a deep branch.
  std::unordered_set<std::string, database::FoldedHash, database::FoldedEqual> ancestors;
  const auto open = [&](size_t index) {
    levels.push_back(Open(index, ini));
    ancestors.insert(levels.back().section);
  };
  open(rootIndex);
  while (!levels.empty() && !stopped_) {
    Level& level = levels.back();
    if (level.next >= level.count) {
      ancestors.erase(level.section);
      levels.pop_back();
      continue;
    }
    const std::string section =
        ini.ReadString(level.section, "Frame" + std::to_string(level.next++), "");
    if (ancestors.count(section)) {
      if (!RoomForSkip()) break;
      skipped_.push_back("Файл " + fileName + ", раздел [" + level.section +
                         "]: ссылка на раздел [" + section +
                         "], который уже есть выше в этой ветви дерева");
      continue;
    }
    if (!RoomForNode()) break;
    const std::string title = ini.ReadString(section, "Title", "");
    const size_t parentIndex = level.recordIndex;
    const size_t index = AddRecord(ini, fileName, section);
    sink_.AddChildNode(parentIndex, title, index);
    open(index);
  }
}

void TFrameTreeLoader::Report() {
  const std::string message = database::FrameTreeReport(cut_, skipped_);
  if (!message.empty()) sink_.ShowMessage(message);
}

}  // namespace

void LoadDatabase(const std::string& fileName, const std::string& exeDir, TFrameList& frames,
                  TFrameTreeSink& sink) {
  TFrameTreeLoader loader(exeDir, frames, sink);
  loader.LoadDatabase(fileName);
  loader.Report();
}

}  // namespace app
