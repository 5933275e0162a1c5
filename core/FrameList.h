#pragma once
// The records that tie a tree node or an item control to its settings
// database section, and the list that owns them. Nodes and controls carry the
// index of their record.
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Library.h"

namespace core {

// The plug-in library of a record: a load that the record owns, or a copy of
// another record's handle, which releases nothing.
class TModule {
 public:
  void Own(platform::Library library) {
    owned_ = std::move(library);
    view_ = owned_.View();
  }
  void Refer(platform::LibraryView view) {
    owned_.Release();
    view_ = view;
  }
  // Ends an owned load, forgets a copied handle.
  void Release() {
    owned_.Release();
    view_ = platform::LibraryView();
  }
  explicit operator bool() const { return static_cast<bool>(view_); }
  platform::LibraryView View() const { return view_; }
  bool Owns() const { return static_cast<bool>(owned_); }

 private:
  platform::Library owned_;
  platform::LibraryView view_;
};

struct TFrameHeader {
  // Full path of the settings database file that defines the frame or item.
  std::string FileName;
  // Id of the frame's or item's section in that file.
  std::string Section;
  // Plug-in library loaded for this frame or item; destroying the record
  // ends a load it owns.
  TModule Module;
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
