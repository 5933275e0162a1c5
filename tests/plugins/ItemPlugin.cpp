// A frame library that describes items. Its ".txt" file lists them, one line
// each: kind|title|hint|value (kind 1: value 0 or 1). A first line "grow"
// makes GetItemCount report one item more than it has handed out so far, as
// a library that discovers its items while the frame is built. A first line
// "count N" makes it report N items, the last listed one standing for every
// item past the list, and log only how many it handed out, when freed. A title
// "#fill" fills the title and hint fields to the last byte, without a NUL.
// Built a second time with LUMBREL_ALL_SIX, it also exports CreateFrameFunc
// and CheckBoxFunc.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "PluginLog.h"

namespace {

struct Item {
  std::int32_t kind = 0;
  std::string title, hint, value;
};

struct Record {
  std::int32_t ItemKind;
  char ItemTitle[256];
  char ItemHint[2048];
  char ItemValue[2048];
};
static_assert(sizeof(Record) == 4356);

std::vector<Item>& Items() {
  static std::vector<Item> items;
  return items;
}
bool grow = false;
// Set by "count N": the count reported whatever the list holds.
bool fixedCount = false;
std::uint32_t reportedCount = 0;
bool loaded = false;
std::uint32_t handedOut = 0;

std::vector<std::string> Split(const std::string& line, char separator) {
  std::vector<std::string> parts(1);
  for (char c : line) {
    if (c == separator) {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

void Load() {
  if (loaded) return;
  loaded = true;
  for (std::string line : Split(plugin::ReadConfig(), '\n')) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (line == "grow") {
      grow = true;
      continue;
    }
    if (line.rfind("count ", 0) == 0) {
      fixedCount = true;
      reportedCount = static_cast<std::uint32_t>(std::strtoul(line.c_str() + 6, nullptr, 10));
      continue;
    }
    std::vector<std::string> parts = Split(line, '|');
    parts.resize(4);
    Item item;
    item.kind = std::atoi(parts[0].c_str());
    item.title = parts[1];
    item.hint = parts[2];
    item.value = parts[3];
    Items().push_back(item);
  }
}

void CopyText(char* field, size_t size, const std::string& text) {
  const size_t length = text.size() < size - 1 ? text.size() : size - 1;
  std::memcpy(field, text.data(), length);
  field[length] = '\0';
}

}  // namespace

LUMBREL_PLUGIN_DLLMAIN

LUMBREL_PLUGIN_EXPORT std::uint32_t LUMBREL_PLUGIN_STDCALL GetItemCount() {
  Load();
  if (fixedCount) return reportedCount;
  std::uint32_t count = static_cast<std::uint32_t>(Items().size());
  if (grow && handedOut + 1 < count) count = handedOut + 1;
  plugin::Log("GetItemCount=" + std::to_string(count));
  return count;
}

LUMBREL_PLUGIN_EXPORT void LUMBREL_PLUGIN_STDCALL GetItemInfo(std::int32_t index, Record* record) {
  Load();
  ++handedOut;
  if (fixedCount && !Items().empty() && index >= 0) {
    index = std::min<std::int32_t>(index, static_cast<std::int32_t>(Items().size()) - 1);
  } else {
    plugin::Log("GetItemInfo " + std::to_string(index));
  }
  if (index < 0 || static_cast<size_t>(index) >= Items().size()) return;
  const Item& item = Items()[static_cast<size_t>(index)];
  record->ItemKind = item.kind;
  if (item.title == "#fill") {
    std::memset(record->ItemTitle, 'W', sizeof record->ItemTitle);
    std::memset(record->ItemHint, 'H', sizeof record->ItemHint);
  } else {
    CopyText(record->ItemTitle, sizeof record->ItemTitle, item.title);
    CopyText(record->ItemHint, sizeof record->ItemHint, item.hint);
  }
  if (item.kind == 1) {
    const std::int32_t checked = std::atoi(item.value.c_str());
    std::memcpy(record->ItemValue, &checked, sizeof checked);
  } else if (item.kind == 2) {
    CopyText(record->ItemValue, sizeof record->ItemValue, item.value);
  }
}

LUMBREL_PLUGIN_EXPORT void LUMBREL_PLUGIN_STDCALL SetItemInfo(std::int32_t index, Record* record) {
  Load();
  std::string line =
      "SetItemInfo " + std::to_string(index) + " kind=" + std::to_string(record->ItemKind);
  if (record->ItemKind == 1) {
    std::int32_t checked = 0;
    std::memcpy(&checked, record->ItemValue, sizeof checked);
    line += " checked=" + std::to_string(checked);
    if (static_cast<size_t>(index) < Items().size()) {
      Items()[static_cast<size_t>(index)].value = std::to_string(checked);
    }
  } else if (record->ItemKind == 2) {
    // Read only within the field: a host that forgot the NUL shows as 2048.
    const size_t length = strnlen(record->ItemValue, sizeof record->ItemValue);
    const std::string text(record->ItemValue, length);
    line += " text=" + text;
    if (static_cast<size_t>(index) < Items().size()) {
      Items()[static_cast<size_t>(index)].value = text;
    }
  }
  plugin::Log(line);
}

LUMBREL_PLUGIN_EXPORT void LUMBREL_PLUGIN_STDCALL FreeResourceFunc() {
  if (fixedCount) plugin::Log("handed out " + std::to_string(handedOut));
  plugin::Log("FreeResourceFunc");
}

#ifdef LUMBREL_ALL_SIX
LUMBREL_PLUGIN_EXPORT void LUMBREL_PLUGIN_STDCALL CreateFrameFunc(HWND, void*) {
  plugin::Log("CreateFrameFunc");
}

LUMBREL_PLUGIN_EXPORT std::int32_t LUMBREL_PLUGIN_STDCALL CheckBoxFunc(std::int32_t action) {
  plugin::Log("CheckBoxFunc " + std::to_string(action));
  return 0;
}
#endif
