#pragma once
// The in-memory INI document through which every INI-style file is read and
// written: settings databases, win.ini, system.ini, msdos.sys. The whole file
// is loaded at construction; reads and writes work on memory; the file is
// written back when a changed document is released.
//
// Texts are UTF-8 in memory and Windows-1251 on disk; an unchanged line comes
// back byte for byte. Section and key names match with ASCII letters folded,
// the first match wins, and duplicates stay in the document.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace database {

// The integer syntax of ReadInteger: leading blanks, an optional sign, then
// decimal digits or hexadecimal digits after "$", "x" or "0x", nothing after
// them. Hexadecimal text is a 32-bit pattern ("$FFFFFFFF" is -1). Nothing when
// the text does not convert or leaves the 32-bit range.
std::optional<std::int32_t> ParseInteger(std::string_view text);

struct FoldedHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const noexcept;
};
struct FoldedEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const noexcept;
};

class TDSection {
 public:
  explicit TDSection(std::string name) : Name(std::move(name)) {}

  // The text between the brackets of the header, not trimmed.
  std::string Name;
  // Every line after the header: key lines, blank lines and any other text.
  std::vector<std::string> Lines;

 private:
  friend class TDIniFile;
  // Key -> its first line, counted back from the section's last line: a new
  // key on top leaves that count alone, so a run of new keys keeps the index.
  // Built for long sections on first lookup.
  std::unordered_map<std::string, size_t, FoldedHash, FoldedEqual> keyIndex_;
  bool keyIndexValid_ = false;
};

class TDSectionList {
 public:
  size_t Count() const { return sections_.size(); }
  const TDSection& operator[](size_t index) const { return *sections_[index]; }
  TDSection& operator[](size_t index) { return *sections_[index]; }
  TDSection& Add(std::string name);
  void Delete(size_t index);
  void Clear() { sections_.clear(); }

 private:
  std::vector<std::unique_ptr<TDSection>> sections_;
};

class TDIniFile {
 public:
  // Loads the file; a missing file gives an empty document. Throws
  // platform::FileOpenError when the file exists but cannot be read.
  explicit TDIniFile(std::string fileName);

  // Writes the document back when Modified; a failure throws
  // platform::FileCreateError out of the destructor, so that
  //   { database::TDIniFile ini(path); ini.WriteString(...); }
  // reports it to the caller. While an exception is already propagating the
  // write-back is still tried, but its failure is dropped: a second exception
  // would end the program. Owners that release a document from a noexcept
  // place (unique_ptr::reset, a destructor) use Release() instead.
  ~TDIniFile() noexcept(false);
  TDIniFile(const TDIniFile&) = delete;
  TDIniFile& operator=(const TDIniFile&) = delete;

  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const;
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  std::int32_t ReadInteger(std::string_view section, std::string_view key,
                           std::int32_t defaultValue) const;
  void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
  bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;
  void WriteBool(std::string_view section, std::string_view key, bool value);

  // Fills `list` with the name of every section in order, duplicates included.
  void ReadSections(std::vector<std::string>& list) const;
  void EraseSection(std::string_view section);
  void DeleteKey(std::string_view section, std::string_view key);

  // Writes the whole document to FileName in one step and clears Modified.
  // Throws platform::FileCreateError; the old file is then left as it was.
  void UpdateFile();

  const std::string& FileName() const { return fileName_; }
  bool Modified() const { return modified_; }
  // Clearing it drops the changes: the document is then not written back.
  void SetModified(bool modified) { modified_ = modified; }
  const std::vector<std::string>& LeadingLines() const { return leadingLines_; }
  // Where the file as read held its first zero byte, which ended its text;
  // nothing for a file without one. Before the first write-back of such a
  // file its bytes as read are kept beside it, in DamagedCopyName(), so that
  // what the zero byte hid is not lost.
  std::optional<size_t> ZeroByteAt() const { return zeroByteAt_; }
  static std::string DamagedCopyName(std::string_view fileName, int attempt = 1);
  const TDSectionList& Sections() const { return sections_; }

 private:
  void Load(std::string_view bytes);
  TDSection* FindSection(std::string_view name) const;
  // Index of the first line of `section` whose key is `key`, or -1.
  std::ptrdiff_t FindKey(TDSection& section, std::string_view key) const;

  void KeepDamagedCopy();

  std::vector<std::string> leadingLines_;
  TDSectionList sections_;
  std::optional<size_t> zeroByteAt_;
  // The bytes as read while a zero byte in them is not kept yet.
  std::string damagedBytes_;
  std::string fileName_;
  bool modified_ = false;
  int uncaughtAtConstruction_;
  // Name -> first section of that name, for long documents.
  mutable std::unordered_map<std::string_view, TDSection*, FoldedHash, FoldedEqual> sectionIndex_;
  mutable bool sectionIndexValid_ = false;
};

// Releases an owned document: writes it back when Modified and lets a failure
// reach the caller, without the throwing destructor that unique_ptr::reset
// cannot afford. The document is gone afterwards either way.
void Release(std::unique_ptr<TDIniFile>& document);

}  // namespace database
