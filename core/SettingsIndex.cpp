#include "core/SettingsIndex.h"

#include <algorithm>
#include <map>
#include <memory>

#include "database/DIniFile.h"
#include "database/DatabaseLists.h"
#include "platform/Exception.h"
#include "platform/Text.h"

namespace core {
namespace {

// The second byte of a two-byte UTF-8 Cyrillic letter, its first 0xD0 or 0xD1.
void FoldCyrillic(unsigned char first, unsigned char second, std::string& out) {
  const unsigned codePoint = ((first & 0x1Fu) << 6) | (second & 0x3Fu);
  unsigned folded = codePoint;
  if (codePoint == 0x401 || codePoint == 0x451) {
    folded = 0x435;  // "ё" and "Ё" are searched as "е"
  } else if (codePoint >= 0x410 && codePoint <= 0x42F) {
    folded = codePoint + 0x20;
  } else if (codePoint >= 0x400 && codePoint <= 0x40F) {
    folded = codePoint + 0x50;
  }
  out.push_back(static_cast<char>(0xC0 | (folded >> 6)));
  out.push_back(static_cast<char>(0x80 | (folded & 0x3F)));
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && IsSpace(text[at])) ++at;
    const size_t start = at;
    while (at < text.size() && !IsSpace(text[at])) ++at;
    if (at > start) words.push_back(text.substr(start, at - start));
  }
  return words;
}

// Whether `text` holds the words of `joined` (one blank apart), whatever
// blanks stand between and around them.
bool SameWords(std::string_view text, std::string_view joined) {
  size_t t = 0;
  size_t j = 0;
  const auto skipBlanks = [&] {
    while (t < text.size() && IsSpace(text[t])) ++t;
  };
  skipBlanks();
  while (t < text.size()) {
    if (IsSpace(text[t])) {
      skipBlanks();
      if (t == text.size()) break;
      if (j >= joined.size() || joined[j] != ' ') return false;
      ++j;
      continue;
    }
    if (j >= joined.size() || joined[j] != text[t]) return false;
    ++t;
    ++j;
  }
  return j == joined.size();
}

std::string JoinWords(const std::vector<std::string_view>& words) {
  std::string joined;
  for (std::string_view word : words) {
    if (!joined.empty()) joined += ' ';
    joined += word;
  }
  return joined;
}

// A letter or digit of any script ends no word: only ASCII punctuation and
// blanks do, and UTF-8 bytes of other letters are all above 0x7F.
bool StartsWord(std::string_view text, size_t at) {
  if (at == 0) return true;
  const auto before = static_cast<unsigned char>(text[at - 1]);
  if (before >= 0x80) return false;
  return !((before >= '0' && before <= '9') || (before >= 'a' && before <= 'z') ||
           (before >= 'A' && before <= 'Z'));
}

bool HasWordStartingWith(std::string_view text, std::string_view word) {
  for (size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
    if (StartsWord(text, at)) return true;
  }
  return false;
}

// A path part of a query starts at the start of one of the place's parts:
// "Explorer\NoFind" and "Policies\Explorer\NoF" find ...\Policies\Explorer\NoFind.
bool PathMatches(std::string_view path, std::string_view query) {
  for (size_t at = path.find(query); at != std::string_view::npos; at = path.find(query, at + 1)) {
    if (at == 0 || path[at - 1] == '\\') return true;
  }
  return false;
}

std::string_view TrimBackslashes(std::string_view text) {
  while (!text.empty() && text.front() == '\\') text.remove_prefix(1);
  while (!text.empty() && text.back() == '\\') text.remove_suffix(1);
  return text;
}

std::string RegistryPlace(std::string_view keyName, std::string_view valueName) {
  std::string place(TrimBackslashes(keyName));
  if (!valueName.empty()) place += "\\" + std::string(valueName);
  return place;
}

void AddExternalItem(SettingsIndex& index, const database::TDIniFile& ini, const SettingRow& frame,
                     const std::string& item) {
  const std::string type = text::LowerAscii(ini.ReadString(item, "Type", ""));
  if (type != "text" && type != "edittext" && type != "checkbox" && type != "checkboxdll") return;
  SettingRow row{SettingKind::Item, frame.frame, ini.ReadString(item, "Title", ""),
                 frame.frameTitle,  "",          item};
  const std::string hint = ini.ReadString(item, "Hint", "");
  std::string other = hint;
  std::string path;
  if (type == "checkboxdll") {
    row.where = "dll\\" + ini.ReadString(item, "DLL", "");
    other += "\n" + row.where;
  } else if (type != "text") {
    const std::string keyName = ini.ReadString(item, "KeyName", "");
    const std::string valueName = ini.ReadString(item, "KeyValue", "");
    row.where = path = RegistryPlace(keyName, valueName);
    other += "\n" + valueName;
    if (type == "checkbox") {
      other += "\n" + ini.ReadString(item, "ValueOn", "");
      other += "\n" + ini.ReadString(item, "ValueOff", "");
    }
  }
  // A field without a title is known by what its hint says.
  if (row.name.empty()) row.name = hint.empty() ? row.where : hint;
  index.Add(std::move(row), other, path);
}

void AppendFolded(std::string& out, std::string_view utf8) {
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c >= 'A' && c <= 'Z') {
      out.push_back(static_cast<char>(c + ('a' - 'A')));
    } else if ((c == 0xD0 || c == 0xD1) && i + 1 < utf8.size() &&
               (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80) {
      FoldCyrillic(c, static_cast<unsigned char>(utf8[i + 1]), out);
      ++i;
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
}

}  // namespace

std::string FoldForSearch(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  AppendFolded(out, utf8);
  return out;
}

PluginDescriptions& PluginDescriptions::Session() {
  static PluginDescriptions session;
  return session;
}

void PluginDescriptions::Remember(const std::string& dllPath,
                                  std::vector<DescribedPluginItem> items) {
  ++generation_;
  for (auto& [path, known] : libraries_) {
    if (path == dllPath) {
      known = std::move(items);
      return;
    }
  }
  libraries_.emplace_back(dllPath, std::move(items));
}

const std::vector<DescribedPluginItem>* PluginDescriptions::Find(const std::string& dllPath) const {
  for (const auto& [path, known] : libraries_) {
    if (path == dllPath) return &known;
  }
  return nullptr;
}

void PluginDescriptions::Clear() {
  ++generation_;
  libraries_.clear();
}

void SettingsIndex::Add(SettingRow row, std::string_view otherTexts, std::string_view path) {
  Entry entry;
  entry.folded.reserve(row.name.size() + otherTexts.size() + path.size() + 2);
  AppendFolded(entry.folded, row.name);
  entry.nameLength = entry.folded.size();
  entry.folded += '\n';
  AppendFolded(entry.folded, otherTexts);
  entry.folded += '\n';
  entry.pathStart = entry.folded.size();
  AppendFolded(entry.folded, path);
  entry.row = std::move(row);
  rows_.push_back(std::move(entry));
}

SettingsIndex SettingsIndex::Build(const TFrameList& frames, const BuiltInSettingsOf& builtIn,
                                   const PluginDescriptions& plugins) {
  SettingsIndex index;
  index.rows_.reserve(frames.Count() * 4);
  // Frames of one file share its document, read once.
  std::map<std::string, std::unique_ptr<database::TDIniFile>> files;
  for (size_t i = 0; i < frames.Count(); ++i) {
    const TFrameHeader& record = frames[i];
    auto [file, added] = files.try_emplace(record.FileName);
    if (added) {
      try {
        file->second = std::make_unique<database::TDIniFile>(record.FileName);
      } catch (const platform::Exception&) {
        // The tree was read from it a moment ago; a file gone since costs its frames.
      }
    }
    if (!file->second) continue;
    const database::TDIniFile& ini = *file->second;
    const std::string& section = record.Section;
    SettingRow frame{SettingKind::Frame, i, ini.ReadString(section, "Title", ""), "", "", ""};
    frame.frameTitle = frame.name;
    index.Add(frame, "", "");
    const std::string type = text::LowerAscii(ini.ReadString(section, "Type", ""));
    if (type == "external") {
      const int count = database::ReadListCount(ini, section, "Items");
      for (int n = 0; n < count; ++n) {
        AddExternalItem(index, ini, frame, ini.ReadString(section, "Item" + std::to_string(n), ""));
      }
    } else if (type == "internal" && builtIn) {
      for (DescribedSetting& setting : builtIn(ini.ReadString(section, "NameFrame", ""))) {
        SettingRow row{SettingKind::BuiltIn,     i,
                       std::move(setting.name),  frame.frameTitle,
                       std::move(setting.where), std::move(setting.control)};
        index.Add(std::move(row), setting.hint, setting.path);
      }
    } else if (type == "dll") {
      const std::string library = ini.ReadString(section, "DLL", "");
      index.rows_.back().row.library = library;
      const auto* items = plugins.Find(record.DllPath);
      if (!items) continue;
      for (const DescribedPluginItem& item : *items) {
        SettingRow row;
        row.kind = SettingKind::Plugin;
        row.frame = i;
        row.name = item.title;
        row.frameTitle = frame.frameTitle;
        row.where = "dll\\" + library;
        row.target = std::to_string(item.index);
        row.library = library;
        index.Add(std::move(row), item.hint, "");
      }
    }
  }
  for (auto& [name, file] : files) database::Release(file);
  return index;
}

std::vector<size_t> SettingsIndex::Find(std::string_view query) const {
  const std::string folded = FoldForSearch(query);
  std::vector<std::string_view> words;
  std::vector<std::string_view> paths;
  for (std::string_view word : Words(folded)) {
    if (word.find('\\') == std::string_view::npos) {
      words.push_back(word);
    } else if (!TrimBackslashes(word).empty()) {
      paths.push_back(TrimBackslashes(word));
    }
  }
  if (words.empty() && paths.empty()) return {};
  const std::string whole = JoinWords(words);
  std::vector<size_t> ranked[3];
  for (size_t i = 0; i < rows_.size(); ++i) {
    const Entry& entry = rows_[i];
    const bool all = std::all_of(words.begin(), words.end(),
                                 [&](std::string_view w) {
                                   return entry.folded.find(w) != std::string::npos;
                                 }) &&
                     std::all_of(paths.begin(), paths.end(),
                                 [&](std::string_view p) { return PathMatches(entry.Path(), p); });
    if (!all) continue;
    if (paths.empty() && SameWords(entry.Name(), whole)) {
      ranked[0].push_back(i);
    } else if (!words.empty() && std::all_of(words.begin(), words.end(), [&](std::string_view w) {
                 return HasWordStartingWith(entry.Name(), w);
               })) {
      ranked[1].push_back(i);
    } else {
      ranked[2].push_back(i);
    }
  }
  std::vector<size_t> found = std::move(ranked[0]);
  found.insert(found.end(), ranked[1].begin(), ranked[1].end());
  found.insert(found.end(), ranked[2].begin(), ranked[2].end());
  return found;
}

}  // namespace core
