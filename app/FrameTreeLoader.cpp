#include "app/FrameTreeLoader.h"

#include <memory>
#include <vector>

#include "database/DIniFile.h"
#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Text.h"

namespace app {
namespace {

// A frame that lists itself or an ancestor, or a file that lists a file being
// loaded, would make the tree endless; such references are skipped and named
// to the user in one message at the end.
class TFrameTreeLoader {
 public:
  TFrameTreeLoader(const std::string& exeDir, TFrameList& frames, TFrameTreeSink& sink)
      : exeDir_(exeDir), frames_(frames), sink_(sink) {}

  void LoadDatabase(const std::string& fileName);
  void ReportSkipped();

 private:
  std::unique_ptr<TFrameHeader> NewRecord(const database::TDIniFile& ini,
                                          const std::string& fileName,
                                          const std::string& section) const;
  void LoadChildFrames(size_t parentIndex, const database::TDIniFile& ini);
  bool IsAncestor(const std::string& section) const;
  bool IsBeingLoaded(const std::string& fileName) const;

  const std::string& exeDir_;
  TFrameList& frames_;
  TFrameTreeSink& sink_;
  std::vector<std::string> filesBeingLoaded_;
  // Sections from the current root down to the node whose children are read.
  std::vector<std::string> ancestors_;
  std::vector<std::string> skipped_;
};

std::unique_ptr<TFrameHeader> TFrameTreeLoader::NewRecord(const database::TDIniFile& ini,
                                                          const std::string& fileName,
                                                          const std::string& section) const {
  auto record = std::make_unique<TFrameHeader>();
  record->FileName = fileName;
  record->Section = section;
  record->DllPath = exeDir_ + "dll" + platform::kPathDelimiter + ini.ReadString(section, "DLL", "");
  return record;
}

bool TFrameTreeLoader::IsAncestor(const std::string& section) const {
  for (const std::string& ancestor : ancestors_) {
    if (text::SameTextAscii(ancestor, section)) return true;
  }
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
  filesBeingLoaded_.push_back(fileName);
  std::vector<std::string> additionalFiles;
  std::vector<std::string> additionalNames;
  {
    const database::TDIniFile ini(fileName);
    const int frameCount = ini.ReadInteger("Main", "Frames", 0);
    for (int n = 0; n < frameCount; ++n) {
      const std::string section = ini.ReadString("Main", "Frame" + std::to_string(n), "");
      const std::string title = ini.ReadString(section, "Title", "");
      const size_t index = frames_.Add(NewRecord(ini, fileName, section));
      sink_.AddRootNode(title, index);
      ancestors_.assign(1, section);
      LoadChildFrames(index, ini);
    }
    ancestors_.clear();
    const int fileCount = ini.ReadInteger("Main", "Files", 0);
    for (int n = 0; n < fileCount; ++n) {
      additionalNames.push_back(ini.ReadString("Main", "File" + std::to_string(n), ""));
      additionalFiles.push_back(exeDir_ + "ini" + platform::kPathDelimiter +
                                additionalNames.back());
    }
  }
  for (size_t i = 0; i < additionalFiles.size(); ++i) {
    if (IsBeingLoaded(additionalFiles[i])) {
      skipped_.push_back("Файл " + fileName + ": ссылка на файл " + additionalNames[i] +
                         ", который уже загружается");
      continue;
    }
    LoadDatabase(additionalFiles[i]);
  }
  filesBeingLoaded_.pop_back();
}

void TFrameTreeLoader::LoadChildFrames(size_t parentIndex, const database::TDIniFile& ini) {
  // Copies: the list may grow while the children are added.
  const std::string fileName = frames_[parentIndex].FileName;
  const std::string parentSection = frames_[parentIndex].Section;
  const int childCount = ini.ReadInteger(parentSection, "Frames", 0);
  for (int n = 0; n < childCount; ++n) {
    const std::string section = ini.ReadString(parentSection, "Frame" + std::to_string(n), "");
    if (IsAncestor(section)) {
      skipped_.push_back("Файл " + fileName + ", раздел [" + parentSection +
                         "]: ссылка на раздел [" + section +
                         "], который уже есть выше в этой ветви дерева");
      continue;
    }
    const std::string title = ini.ReadString(section, "Title", "");
    const size_t index = frames_.Add(NewRecord(ini, fileName, section));
    sink_.AddChildNode(parentIndex, title, index);
    ancestors_.push_back(section);
    LoadChildFrames(index, ini);
    ancestors_.pop_back();
  }
}

void TFrameTreeLoader::ReportSkipped() {
  if (skipped_.empty()) return;
  std::string message = "В базах данных настроек найдены ссылки по кругу, они пропущены:";
  for (const std::string& line : skipped_) message += "\n" + line;
  sink_.ShowMessage(message);
}

}  // namespace

void LoadDatabase(const std::string& fileName, const std::string& exeDir, TFrameList& frames,
                  TFrameTreeSink& sink) {
  TFrameTreeLoader loader(exeDir, frames, sink);
  loader.LoadDatabase(fileName);
  loader.ReportSkipped();
}

}  // namespace app
