#include "core/FrameTreeLoader.h"

#include <memory>
#include <vector>

#include "core/FrameTreeWalk.h"
#include "database/DIniFile.h"
#include "database/DatabaseLists.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "ui/Exception.h"

namespace core {
namespace {

// A frame that lists itself or an ancestor, or a file that lists a file being
// loaded, would make the tree endless; such references are skipped and named
// to the user in one message at the end. A damaged database stops at the
// list limit, and the user is told so in the same message, as of a file
// whose text a zero byte ended early.
class TFrameTreeLoader {
 public:
  TFrameTreeLoader(const std::string& exeDir, TFrameList& frames, TFrameTreeSink& sink)
      : exeDir_(exeDir), frames_(frames), sink_(sink) {}

  void LoadDatabase(const std::string& fileName);
  void Report();

 private:
  size_t AddRecord(const database::TDIniFile& ini, const std::string& fileName,
                   const std::string& section);
  bool IsBeingLoaded(const std::string& fileName) const;
  // False, and loading stops, once the limit on loaded files is reached.
  bool RoomForFile();

  const std::string& exeDir_;
  TFrameList& frames_;
  TFrameTreeSink& sink_;
  std::vector<std::string> filesBeingLoaded_;
  TFrameWalk walk_;
  // One line for each file whose text a zero byte ended early.
  std::vector<std::string> damaged_;
  int filesLoaded_ = 0;
};

size_t TFrameTreeLoader::AddRecord(const database::TDIniFile& ini, const std::string& fileName,
                                   const std::string& section) {
  auto record = std::make_unique<TFrameHeader>();
  record->FileName = fileName;
  record->Section = section;
  record->DllPath = exeDir_ + "dll" + platform::kPathDelimiter + ini.ReadString(section, "DLL", "");
  return frames_.Add(std::move(record));
}

bool TFrameTreeLoader::RoomForFile() {
  if (filesLoaded_ < database::kListLimit) return true;
  walk_.cut = walk_.stopped = true;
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
    if (const auto zero = ini.ZeroByteAt()) {
      damaged_.push_back(database::ZeroByteMessage(fileName, *zero));
    }
    const int frameCount = database::ReadListCount(ini, "Main", "Frames", walk_.cut);
    for (int n = 0; n < frameCount && !walk_.stopped && walk_.RoomForNode(); ++n) {
      const std::string section = ini.ReadString("Main", "Frame" + std::to_string(n), "");
      ++walk_.nodes;
      const size_t index = AddRecord(ini, fileName, section);
      sink_.AddRootNode(ini.ReadString(section, "Title", ""), index);
      WalkChildFrames(
          ini, fileName, index, section, walk_, [&](size_t parentIndex, const std::string& child) {
            const size_t childIndex = AddRecord(ini, fileName, child);
            sink_.AddChildNode(parentIndex, ini.ReadString(child, "Title", ""), childIndex);
            return childIndex;
          });
    }
    const int fileCount = database::ReadListCount(ini, "Main", "Files", walk_.cut);
    for (int n = 0; n < fileCount && !walk_.stopped; ++n) {
      additionalNames.push_back(ini.ReadString("Main", "File" + std::to_string(n), ""));
      additionalFiles.push_back(exeDir_ + "ini" + platform::kPathDelimiter +
                                additionalNames.back());
    }
  }
  for (size_t i = 0; i < additionalFiles.size() && !walk_.stopped; ++i) {
    if (IsBeingLoaded(additionalFiles[i])) {
      if (!walk_.RoomForSkip()) break;
      walk_.skipped.push_back("Файл " + fileName + ": ссылка на файл " + additionalNames[i] +
                              ", который уже загружается");
      continue;
    }
    if (!RoomForFile()) break;
    LoadDatabase(additionalFiles[i]);
  }
  filesBeingLoaded_.pop_back();
}

void TFrameTreeLoader::Report() {
  std::string message;
  for (const std::string& line : damaged_) message += (message.empty() ? "" : "\n") + line;
  const std::string walked = walk_.Report();
  if (!walked.empty()) message += (message.empty() ? "" : "\n\n") + walked;
  if (!message.empty()) sink_.ShowMessage(message);
}

}  // namespace

void LoadDatabase(const std::string& fileName, const std::string& exeDir, TFrameList& frames,
                  TFrameTreeSink& sink) {
  TFrameTreeLoader loader(exeDir, frames, sink);
  loader.LoadDatabase(fileName);
  loader.Report();
}

}  // namespace core
