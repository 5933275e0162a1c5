#pragma once
// The settings of every frame of the tree as rows to search: the items of the
// databases' external frames, what each built-in frame says it writes, the
// items a plug-in described when its frame was built this session, and every
// frame's title as a row of its own. Rows stand in tree order; a query gives
// the best matches first.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/FrameList.h"

namespace core {

// Text folded for search: Latin and Cyrillic letters in lower case, "ё" as
// "е"; the rest as it is.
std::string FoldForSearch(std::string_view utf8);

enum class SettingKind {
  // The frame itself, found by its title.
  Frame,
  // An item of an external frame; `target` is its section.
  Item,
  // A setting of a built-in frame; `target` is its control's name.
  BuiltIn,
  // An item a plug-in described; `target` is its index, in decimal.
  Plugin,
};

struct SettingRow {
  SettingKind kind = SettingKind::Frame;
  // The frame's record in the tree's list, which is also its node's.
  size_t frame = 0;
  // The columns: the setting, its frame's title, its registry place or file.
  std::string name;
  std::string frameTitle;
  std::string where;
  // The control in the frame, as SettingKind says; empty for a frame's row.
  std::string target;
  // The plug-in library's file of a DLL frame's rows; empty for the others.
  std::string library;
};

// What a built-in frame says of one of its settings, as the index takes it.
struct DescribedSetting {
  std::string control;
  std::string name;
  std::string hint;
  // Shown as it is; a registry place as root\key\value.
  std::string where;
  // The place as a backslash path that a query with a backslash matches.
  std::string path;
};
// The settings of the built-in frame a database names by NameFrame.
using BuiltInSettingsOf = std::function<std::vector<DescribedSetting>(const std::string& name)>;

// An item a plug-in library described while its frame was built.
struct DescribedPluginItem {
  int index = 0;
  std::string title;
  std::string hint;
};

// What plug-in frames described in this session, by library path: a
// library is asked only when its frame is built, so the search knows those.
class PluginDescriptions {
 public:
  // The one memory of the session, which plug-in frames fill.
  static PluginDescriptions& Session();
  void Remember(const std::string& dllPath, std::vector<DescribedPluginItem> items);
  // Null when the library's frame has not been built.
  const std::vector<DescribedPluginItem>* Find(const std::string& dllPath) const;
  // Grows at every Remember: an index built before is out of date.
  unsigned Generation() const { return generation_; }
  void Clear();

 private:
  std::vector<std::pair<std::string, std::vector<DescribedPluginItem>>> libraries_;
  unsigned generation_ = 0;
};

class SettingsIndex {
 public:
  SettingsIndex() = default;
  // One row per frame of `frames` and per setting of it, read from the
  // frames' database files; a file that cannot be read adds its frames'
  // titles only.
  static SettingsIndex Build(const TFrameList& frames, const BuiltInSettingsOf& builtIn,
                             const PluginDescriptions& plugins);
  void Add(SettingRow row, std::string_view otherTexts, std::string_view path);

  size_t Count() const { return rows_.size(); }
  const SettingRow& Row(size_t index) const { return rows_[index].row; }

  // The rows every word of the query matches, best first: the name itself,
  // then names whose words start with the query's words, then the rest; ties
  // in tree order. A word matches a part of any text of the row; a word with
  // a backslash matches the place, from the start of one of its parts on.
  std::vector<size_t> Find(std::string_view query) const;

 private:
  struct Entry {
    SettingRow row;
    // The name, the other texts and the place, folded, a line break between.
    std::string folded;
    size_t nameLength = 0;
    size_t pathStart = 0;
    std::string_view Name() const { return std::string_view(folded).substr(0, nameLength); }
    std::string_view Path() const { return std::string_view(folded).substr(pathStart); }
  };
  std::vector<Entry> rows_;
};

}  // namespace core
