// Checks the factory database as it stands in the tree (UTF-8, LF) for the
// faults that a hand-edited file invites: a broken list, a misspelt key, an
// item with the keys of another type, a value that the reader cannot parse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Text.h"

namespace {

// A tiny reader that stands in for the program's INI document store until that
// is on this branch: sections in file order with their raw lines, the first
// match of a name wins, names compare without regard to ASCII case.
struct Section {
  std::string name;
  std::vector<std::string> lines;

  std::optional<std::string> Value(std::string_view key) const {
    for (const std::string& line : lines) {
      const size_t eq = line.find('=');
      if (eq != std::string::npos && text::SameTextAscii(line.substr(0, eq), key)) {
        return line.substr(eq + 1);
      }
    }
    return std::nullopt;
  }
  std::string Read(std::string_view key) const { return Value(key).value_or(""); }
  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    for (const std::string& line : lines) {
      const size_t eq = line.find('=');
      if (eq != std::string::npos) keys.push_back(line.substr(0, eq));
    }
    return keys;
  }
};

struct Document {
  std::vector<std::string> leadingLines;
  std::vector<Section> sections;

  const Section* Find(std::string_view name) const {
    for (const Section& section : sections) {
      if (text::SameTextAscii(section.name, name)) return &section;
    }
    return nullptr;
  }
};

std::vector<std::string> SplitLf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t lf; (lf = text.find('\n', start)) != std::string::npos; start = lf + 1) {
    lines.push_back(text.substr(start, lf - start));
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

bool IsHeader(const std::string& line) {
  return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

Document Parse(const std::string& text) {
  Document document;
  for (const std::string& line : SplitLf(text)) {
    if (IsHeader(line)) {
      document.sections.push_back({line.substr(1, line.size() - 2), {}});
    } else if (document.sections.empty()) {
      document.leadingLines.push_back(line);
    } else {
      document.sections.back().lines.push_back(line);
    }
  }
  return document;
}

std::string ReadSourceFile() {
  std::ifstream in(LUMBREL_FACTORY_DB_SOURCE, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FactoryDatabase : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    source_ = new std::string(ReadSourceFile());
    document_ = new Document(Parse(*source_));
  }
  static void TearDownTestSuite() {
    delete document_;
    delete source_;
  }
  void SetUp() override { ASSERT_GT(source_->size(), 1000u) << LUMBREL_FACTORY_DB_SOURCE; }

  static const std::string& Source() { return *source_; }
  static const Document& Db() { return *document_; }

 private:
  static inline std::string* source_ = nullptr;
  static inline Document* document_ = nullptr;
};

bool IsDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Reads a count the way every reader does: decimal, 0 when absent. A count that
// is present must be a plain number, or the readers would see 0.
int ReadCount(const Section& section, std::string_view key) {
  const std::optional<std::string> value = section.Value(key);
  if (!value) return 0;
  EXPECT_TRUE(IsDigits(*value)) << "[" << section.name << "] " << key << "=" << *value;
  return std::atoi(value->c_str());
}

std::vector<std::string> ReadList(const Section& section, const std::string& countKey,
                                  const std::string& itemKey) {
  std::vector<std::string> ids;
  const int count = ReadCount(section, countKey);
  for (int n = 0; n < count; ++n) {
    const std::optional<std::string> id = section.Value(itemKey + std::to_string(n));
    EXPECT_TRUE(id && !id->empty()) << "[" << section.name << "] lacks " << itemKey << n;
    ids.push_back(id.value_or(""));
  }
  return ids;
}

struct TreeNode {
  int level;
  std::string id;
  std::string type;
  std::string nameFrame;
  std::string title;
  int items;

  bool operator==(const TreeNode&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TreeNode& node) {
  return out << node.level << " " << node.id << " " << node.type << " " << node.nameFrame << " \""
             << node.title << "\" " << node.items;
}

// Walks the tree as the main window loads it: depth first, children after
// their parent. A frame that is its own ancestor is reported and not entered.
void CollectFrames(const Document& db, const std::vector<std::string>& ids, int level,
                   std::vector<std::string>& path, std::vector<TreeNode>& out) {
  for (const std::string& id : ids) {
    const Section* frame = db.Find(id);
    if (!frame) {
      ADD_FAILURE() << "frame [" << id << "] is listed but missing";
      continue;
    }
    if (std::find(path.begin(), path.end(), id) != path.end()) {
      ADD_FAILURE() << "frame [" << id << "] lists itself or an ancestor";
      continue;
    }
    out.push_back({level, id, frame->Read("Type"), frame->Read("NameFrame"), frame->Read("Title"),
                   ReadCount(*frame, "Items")});
    path.push_back(id);
    CollectFrames(db, ReadList(*frame, "Frames", "Frame"), level + 1, path, out);
    path.pop_back();
  }
}

std::vector<TreeNode> Tree(const Document& db) {
  std::vector<TreeNode> nodes;
  const Section* main = db.Find("Main");
  if (!main) return nodes;
  std::vector<std::string> path;
  CollectFrames(db, ReadList(*main, "Frames", "Frame"), 0, path, nodes);
  return nodes;
}

// The items that the frames list within their counts, with the listing frame.
std::vector<std::pair<std::string, std::string>> ListedItems(const Document& db) {
  std::vector<std::pair<std::string, std::string>> listed;
  for (const TreeNode& node : Tree(db)) {
    for (const std::string& item : ReadList(*db.Find(node.id), "Items", "Item")) {
      listed.emplace_back(node.id, item);
    }
  }
  return listed;
}

// The keys of each item type in the order the item editor writes them; since
// every new key goes to the top of its section, the file shows them reversed.
const std::map<std::string, std::vector<std::string>> kItemKeys = {
    {"Separator", {"Type"}},
    {"Text", {"Type", "Title", "Hint", "Bold", "Mail", "HyperLink"}},
    {"EditText",
     {"Type", "Title", "Hint", "KeyName", "KeyValue", "DeleteValue", "PathName", "DWORD"}},
    {"CheckBox",
     {"Type", "Title", "Hint", "KeyName", "KeyValue", "ValueType", "IfNoValue", "ValueOn",
      "ValueOff", "DefineStatus", "DeleteValue"}},
    {"CheckBoxDll", {"Type", "Title", "Hint", "DLL"}},
};

bool IsDecimal(std::string_view s) {
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) s.remove_prefix(1);
  return IsDigits(s);
}

bool IsHexBytes(std::string_view s) {
  return !s.empty() && s.size() % 2 == 0 && std::all_of(s.begin(), s.end(), [](char c) {
    return std::isxdigit(static_cast<unsigned char>(c));
  });
}

TEST_F(FactoryDatabase, IsTextThatWindows1251HoldsWithOneLfPerLine) {
  const std::string& source = Source();
  EXPECT_EQ(source.find('\r'), std::string::npos) << "CR in the tree copy";
  EXPECT_EQ(source.find('\0'), std::string::npos) << "NUL";
  EXPECT_FALSE(source.starts_with("\xEF\xBB\xBF")) << "byte order mark";
  EXPECT_TRUE(source.ends_with("\n"));
  EXPECT_EQ(source.find("\xC2\x98"), std::string::npos) << "U+0098 has no place in the code page";

  const std::vector<std::string> lines = SplitLf(source);
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::string& line = lines[n];
    EXPECT_EQ(text::FromCp1251(text::ToCp1251(line)), line)
        << "line " << n + 1 << " holds a character outside Windows-1251: " << line;
    // The store trims every line it loads; a blank at either end would be lost
    // at the first write-back and would make the value differ from the file.
    if (!line.empty()) {
      EXPECT_TRUE(line.front() != ' ' && line.front() != '\t' && line.back() != ' ' &&
                  line.back() != '\t')
          << "line " << n + 1 << " has blanks at its ends: [" << line << "]";
    }
    EXPECT_TRUE(line.empty() || IsHeader(line) || line.find('=') != std::string::npos)
        << "line " << n + 1 << " is neither a header, a key nor empty: " << line;
  }
}

TEST_F(FactoryDatabase, EverySectionEndsWithOneEmptyLineAndNoNameRepeats) {
  const Document& db = Db();
  EXPECT_TRUE(db.leadingLines.empty()) << "text before [Main]";
  ASSERT_FALSE(db.sections.empty());
  EXPECT_EQ(db.sections.front().name, "Main");

  std::set<std::string> names;
  for (const Section& section : db.sections) {
    EXPECT_TRUE(names.insert(text::UpperAscii(section.name)).second)
        << "[" << section.name << "] appears twice; only the first would be read";
    ASSERT_FALSE(section.lines.empty()) << "[" << section.name << "]";
    EXPECT_EQ(section.lines.back(), "")
        << "[" << section.name << "] does not end with an empty line";
    for (size_t n = 0; n + 1 < section.lines.size(); ++n) {
      EXPECT_NE(section.lines[n], "") << "[" << section.name << "] has an empty line inside";
    }
    std::set<std::string> keys;
    for (const std::string& key : section.Keys()) {
      EXPECT_TRUE(keys.insert(text::UpperAscii(key)).second)
          << "[" << section.name << "] has " << key << " twice; only the first would be read";
    }
  }
}

TEST_F(FactoryDatabase, MainIsStampedWithTheFactoryVersionFirstAndFrame0Last) {
  const Section* main = Db().Find("Main");
  ASSERT_NE(main, nullptr);
  const std::vector<std::string> keys = main->Keys();
  ASSERT_FALSE(keys.empty());
  EXPECT_EQ(main->lines.front(), "Version=Lumbrel 3.05");
  EXPECT_EQ(keys.back(), "Frame0");
}

TEST_F(FactoryDatabase, TreeShowsTheFactoryFramesInOrderAndNesting) {
  const std::vector<TreeNode> expected = {
      {0, "0000", "Internal", "AboutFrame", "О программе", 0},
      {0, "0020", "Internal", "AutoStartFrame", "Автозапуск", 0},
      {0, "001F", "Internal", "DeleteProgramFrame", "Удаление программ", 0},
      {0, "001C", "External", "", "Проводник", 9},
      {1, "0001", "External", "", "Меню \"Пуск\"", 9},
      {1, "0014", "External", "", "Desktop", 12},
      {2, "0044", "External", "", "Active Desktop", 11},
      {2, "0067", "External", "", "WinAMP", 1},
      {1, "001E", "Internal", "HideDiskFrame", "Логические диски", 0},
      {1, "0027", "External", "", "Свойства экрана", 10},
      {0, "0040", "External", "", "Система", 11},
      {1, "0021", "Internal", "LogOnMessageFrame", "Вход в систему", 0},
      {1, "004C", "Internal", "EditPathsFrame", "Пути", 0},
      {0, "0049", "External", "", "Windows 95/98", 4},
      {1, "005B", "Internal", "MSDOSFrame", "Параметры загрузки", 0},
      {1, "0025", "Internal", "CacheSizeFrame", "Кеш-память", 0},
      {1, "0035", "External", "", "Доступ к настройкам", 8},
      {1, "0022", "External", "", "Сеть", 6},
      {1, "005A", "Internal", "MenuCreateFrame", "Меню \"Создать\"", 0},
      {1, "0024", "Internal", "ModemsFrame", "Модемы", 0},
      {1, "0002", "Internal", "InternetFrame", "Интернет", 0},
  };
  const std::vector<TreeNode> tree = Tree(Db());
  ASSERT_EQ(tree.size(), expected.size());
  for (size_t n = 0; n < tree.size(); ++n) {
    EXPECT_EQ(tree[n], expected[n]) << "node " << n;
  }
}

TEST_F(FactoryDatabase, FramesHoldOnlyFrameKeysAndEveryFrameHasItsCount) {
  const std::set<std::string> kinds = {"External", "Internal", "DLL"};
  const std::set<std::string> catalogue = {
      "AboutFrame",      "AutoStartFrame", "CacheSizeFrame", "DeleteProgramFrame",
      "EditPathsFrame",  "HideDiskFrame",  "InternetFrame",  "LogOnMessageFrame",
      "MenuCreateFrame", "ModemsFrame",    "MSDOSFrame"};
  const auto isNumbered = [](const std::string& key, std::string_view stem) {
    return key.starts_with(stem) && IsDigits(std::string_view(key).substr(stem.size()));
  };
  for (const TreeNode& node : Tree(Db())) {
    const Section& frame = *Db().Find(node.id);
    EXPECT_TRUE(frame.Value("Frames")) << "[" << node.id << "] lacks Frames";
    EXPECT_FALSE(node.title.empty()) << "[" << node.id << "]";
    EXPECT_TRUE(kinds.count(node.type)) << "[" << node.id << "] Type=" << node.type;
    if (node.type == "Internal") {
      EXPECT_TRUE(catalogue.count(node.nameFrame))
          << "[" << node.id << "] NameFrame=" << node.nameFrame;
    }
    if (node.type == "External") {
      EXPECT_TRUE(frame.Value("Items")) << "[" << node.id << "] lacks Items";
    }
    for (const std::string& key : frame.Keys()) {
      const bool known = key == "Type" || key == "Title" || key == "Frames" || key == "Items" ||
                         key == "NameFrame" || key == "DLL" || isNumbered(key, "Frame") ||
                         isNumbered(key, "Item");
      EXPECT_TRUE(known) << "[" << node.id << "] has the unknown key " << key;
    }
  }
}

TEST_F(FactoryDatabase, KeysBeyondTheCountsAreExactlyTheKnownLeftovers) {
  // Left over from earlier, longer lists; every reader stops at the count.
  const std::set<std::string> expected = {
      "Main File0=1.ini", "Main Frame6=0049", "Main Frame7=001B",
      "0000 Frame0=0067", "0049 Frame7=0067",
  };
  const std::vector<std::pair<std::string, std::string>> lists = {
      {"Frames", "Frame"}, {"Items", "Item"}, {"Files", "File"}};
  std::set<std::string> found;
  for (const Section& section : Db().sections) {
    for (const auto& [countKey, stem] : lists) {
      const int count = ReadCount(section, countKey);
      for (const std::string& key : section.Keys()) {
        const std::string number = key.substr(std::min(key.size(), stem.size()));
        if (!key.starts_with(stem) || !IsDigits(number)) continue;
        if (std::atoi(number.c_str()) >= count) {
          found.insert(section.name + " " + key + "=" + section.Read(key));
        }
      }
    }
  }
  EXPECT_EQ(found, expected);
  EXPECT_EQ(Db().Find("Main")->Read("Files"), "0");
}

TEST_F(FactoryDatabase, EveryItemIsListedOnceAndOnlyTwoSeparatorsAreLeftUnreferenced) {
  std::map<std::string, std::vector<std::string>> listedBy;
  for (const auto& [frame, item] : ListedItems(Db()))
    listedBy[text::UpperAscii(item)].push_back(frame);
  std::set<std::string> frames;
  for (const TreeNode& node : Tree(Db())) frames.insert(text::UpperAscii(node.id));

  std::set<std::string> unreferenced;
  for (const Section& section : Db().sections) {
    const std::string name = text::UpperAscii(section.name);
    if (name == "MAIN" || frames.count(name)) continue;
    const auto listed = listedBy.find(name);
    if (listed == listedBy.end()) {
      unreferenced.insert(section.name);
      EXPECT_EQ(section.Read("Type"), "Separator") << "[" << section.name << "]";
    } else {
      EXPECT_EQ(listed->second.size(), 1u) << "[" << section.name << "] is listed more than once";
    }
  }
  for (const auto& [item, byFrames] : listedBy) {
    EXPECT_NE(Db().Find(item), nullptr)
        << "item [" << item << "] of [" << byFrames.front() << "] is missing";
    EXPECT_FALSE(frames.count(item)) << "[" << item << "] is both a frame and an item";
  }
  EXPECT_EQ(unreferenced, (std::set<std::string>{"0006", "0008"}));
  EXPECT_NE(Db().Find("OSR"), nullptr);
}

TEST_F(FactoryDatabase, EveryItemHoldsExactlyTheKeysOfItsTypeInReverseWrittenOrder) {
  std::vector<std::string> items = {"0006", "0008"};
  for (const auto& listed : ListedItems(Db())) items.push_back(listed.second);
  ASSERT_GT(items.size(), 2u);
  for (const std::string& id : items) {
    const Section* item = Db().Find(id);
    if (!item) continue;  // reported by the test of the references
    const auto keys = kItemKeys.find(item->Read("Type"));
    if (keys == kItemKeys.end()) {
      ADD_FAILURE() << "[" << id << "] has the unknown item type " << item->Read("Type");
      continue;
    }
    std::vector<std::string> written = keys->second;
    std::reverse(written.begin(), written.end());
    EXPECT_EQ(item->Keys(), written) << "[" << id << "] " << keys->first;
  }
}

TEST_F(FactoryDatabase, ItemValuesAreWhatTheReadersAccept) {
  const std::set<std::string> flags = {"Bold",     "Mail",  "HyperLink", "DeleteValue",
                                       "PathName", "DWORD", "IfNoValue", "DefineStatus"};
  const std::set<std::string> valueTypes = {"DWORD", "String", "CaseString", "BinData"};
  const std::vector<std::string> hives = {"HKEY_CURRENT_USER",   "HKEY_CLASSES_ROOT",
                                          "HKEY_LOCAL_MACHINE",  "HKEY_USERS",
                                          "HKEY_CURRENT_CONFIG", "HKEY_DYN_DATA"};
  for (const auto& [frame, id] : ListedItems(Db())) {
    const Section* item = Db().Find(id);
    if (!item) continue;
    const std::string where = "[" + id + "] of [" + frame + "]: ";
    const std::string type = item->Read("Type");
    if (type == "Separator") continue;

    EXPECT_FALSE(item->Read("Title").empty()) << where << "empty Title";
    for (const std::string& key : item->Keys()) {
      if (flags.count(key)) {
        const std::string value = item->Read(key);
        EXPECT_TRUE(value == "0" || value == "1") << where << key << "=" << value;
      }
    }
    if (item->Value("KeyName")) {
      const std::string keyName = item->Read("KeyName");
      const size_t slash = keyName.find('\\');
      const std::string hive = keyName.substr(0, slash);
      EXPECT_TRUE(std::find(hives.begin(), hives.end(), hive) != hives.end()) << where << keyName;
      EXPECT_TRUE(slash != std::string::npos && slash + 1 < keyName.size()) << where << keyName;
      EXPECT_EQ(keyName.find("\\\\"), std::string::npos) << where << keyName;
    }
    if (type == "EditText") {
      EXPECT_FALSE(item->Read("PathName") == "1" && item->Read("DWORD") == "1")
          << where << "PathName and DWORD";
    }
    if (type == "CheckBox") {
      const std::string valueType = item->Read("ValueType");
      EXPECT_TRUE(valueTypes.count(valueType)) << where << "ValueType=" << valueType;
      for (const char* key : {"ValueOn", "ValueOff"}) {
        const std::string value = item->Read(key);
        if (valueType == "DWORD") {
          EXPECT_TRUE(IsDecimal(value)) << where << key << "=" << value;
        } else if (valueType == "BinData") {
          EXPECT_TRUE(IsHexBytes(value)) << where << key << "=" << value;
        }
      }
    }
    if (type == "Text" && item->Read("HyperLink") == "1") {
      // The shell opens a link's text as it stands: it must be an address, not a program.
      const std::string title = item->Read("Title");
      if (item->Read("Mail") == "1") {
        EXPECT_NE(title.find('@'), std::string::npos) << where << title;
      } else {
        EXPECT_TRUE(title.starts_with("http://") || title.starts_with("https://"))
            << where << title;
      }
    }
  }
}

TEST_F(FactoryDatabase, IsAbout20000BytesInWindows1251WithCrLf) {
  const std::string& source = Source();
  const size_t lines = static_cast<size_t>(std::count(source.begin(), source.end(), '\n'));
  const size_t bytes = text::ToCp1251(source).size() + lines;  // one CR added per line
  EXPECT_GE(bytes, 18000u);
  EXPECT_LE(bytes, 22000u);
  RecordProperty("Windows1251Bytes", static_cast<int>(bytes));
}

}  // namespace
