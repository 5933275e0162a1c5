#pragma once
// The records that tie a tree node to its settings database section, and the
// list that owns them. Nodes carry the index of their record.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace core {

struct TFrameHeader {
  // Full path of the settings database file that defines the frame.
  std::string FileName;
  // Id of the frame's section in that file.
  std::string Section;
  // Executable folder + "dll" + delimiter + the section's DLL key.
  std::string DllPath;
};

class TFrameList {
 public:
  TFrameList() = default;
  ~TFrameList() { Clear(); }
  TFrameList(const TFrameList&) = delete;
  TFrameList& operator=(const TFrameList&) = delete;

  size_t Count() const { return records_.size(); }
  TFrameHeader& operator[](size_t index) { return *records_[index]; }
  const TFrameHeader& operator[](size_t index) const { return *records_[index]; }

  // Appends the record and returns its index.
  size_t Add(std::unique_ptr<TFrameHeader> record);
  // Deletes the records one by one from the front.
  void Clear();

 private:
  std::vector<std::unique_ptr<TFrameHeader>> records_;
};

}  // namespace core
