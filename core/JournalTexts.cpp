#include "core/JournalTexts.h"

#include <string_view>

#include "platform/Files.h"
#include "platform/Registry.h"
#include "platform/Text.h"

namespace core {
namespace {

using platform::Change;
using platform::ChangeKind;
using platform::RegistryTree;
using platform::RegistryValue;

std::string TypeName(std::uint32_t type) {
  switch (type) {
    case platform::registry_type::String:
      return "REG_SZ";
    case platform::registry_type::ExpandString:
      return "REG_EXPAND_SZ";
    case platform::registry_type::Binary:
      return "REG_BINARY";
    case platform::registry_type::Integer:
      return "REG_DWORD";
    case platform::registry_type::MultiString:
      return "REG_MULTI_SZ";
    default:
      return "тип " + std::to_string(type);
  }
}

std::string ShownAttributes(platform::FileAttributes attributes) {
  using platform::FileAttributes;
  std::string shown;
  if (attributes.Has(FileAttributes::ReadOnly)) shown += "R";
  if (attributes.Has(FileAttributes::Hidden)) shown += "H";
  if (attributes.Has(FileAttributes::System)) shown += "S";
  if (attributes.Has(FileAttributes::Archive)) shown += "A";
  return shown.empty() ? "нет атрибутов" : shown;
}

void CountTree(const RegistryTree& tree, std::size_t& values, std::size_t& keys) {
  values += tree.values.size();
  keys += tree.keys.size();
  for (const auto& [name, key] : tree.keys) CountTree(key, values, keys);
}

// "1 параметром", "2 параметрами", "21 параметром", "11 параметрами".
std::string Counted(std::size_t count, const char* one, const char* many) {
  const bool singular = count % 10 == 1 && count % 100 != 11;
  return std::to_string(count) + " " + (singular ? one : many);
}

}  // namespace

std::string ShownValue(const std::optional<RegistryValue>& value) {
  if (!value) return "нет значения";
  if (value->type == platform::registry_type::String ||
      value->type == platform::registry_type::ExpandString) {
    if (auto text = CleanText(*value)) return "«" + *text + "»";
  }
  if (value->type == platform::registry_type::Integer && value->data.size() == 4) {
    const std::uint32_t bits = value->data[0] | (value->data[1] << 8) | (value->data[2] << 16) |
                               (static_cast<std::uint32_t>(value->data[3]) << 24);
    return std::to_string(static_cast<std::int32_t>(bits));
  }
  std::string hex =
      UpperHex({reinterpret_cast<const char*>(value->data.data()), value->data.size()});
  if (hex.size() > 64) hex = hex.substr(0, 64) + "…";
  return hex.empty() ? TypeName(value->type) + ", пусто" : hex + " (" + TypeName(value->type) + ")";
}

std::string ShownKey(const RegistryTree& tree) {
  std::size_t values = 0;
  std::size_t keys = 0;
  CountTree(tree, values, keys);
  // A count of none is left out: "раздел с 0 подразделами" reads as a fault.
  if (!values && !keys) return "пустой раздел";
  if (!keys) return "раздел с " + Counted(values, "параметром", "параметрами");
  if (!values) return "раздел с " + Counted(keys, "подразделом", "подразделами");
  return "раздел с " + Counted(values, "параметром", "параметрами") + " и " +
         Counted(keys, "подразделом", "подразделами");
}

std::string ShownTime(const std::string& time) {
  if (time.size() != 19) return time;
  return time.substr(8, 2) + "." + time.substr(5, 2) + "." + time.substr(0, 4) + time.substr(10);
}

std::string ShownState(const JournalRecord& record, bool old) {
  const std::string& shown = old ? record.context.shownOld : record.context.shownNew;
  const Change& change = record.change;
  if (!shown.empty()) return shown;
  switch (change.kind) {
    case ChangeKind::RegistryValue:
      return ShownValue(old ? change.oldValue : change.newValue);
    case ChangeKind::RegistryKeyCreated:
      return old ? "нет раздела" : "раздел создан";
    case ChangeKind::RegistryKeyRemoved:
      if (!old) return "раздел удалён";
      return change.oldTree ? ShownKey(*change.oldTree) : "раздел";
    case ChangeKind::FileContents:
      if (old) {
        if (!change.oldContentsKept) return "прежнее содержимое не сохранено";
        return change.oldContents ? std::to_string(change.oldContents->size()) + " байт"
                                  : "нет файла";
      }
      return std::to_string(change.newSize) + " байт";
    case ChangeKind::FileAttributes:
      return ShownAttributes(old ? change.oldAttributes : change.newAttributes);
    case ChangeKind::FileMoved:
      return old ? change.path : change.target;
    case ChangeKind::FileCopied:
      return old ? "нет копии" : change.target;
    case ChangeKind::FileRemoved:
      if (!old) return "файл удалён";
      return change.oldContentsKept ? "файл" : "файл (больше 1 МБ, не сохранён)";
  }
  return {};
}

std::string ViewKeyPath(const Change& change) {
  constexpr std::string_view kSoftware = "Software\\";
  constexpr std::string_view kRedirected = "WOW6432Node";
  const std::string_view path = change.path;
  if (change.view != platform::RegistryView::Redirected32 ||
      change.root != platform::RegistryRoot::LocalMachine || path.size() <= kSoftware.size() ||
      !text::SameTextAscii(path.substr(0, kSoftware.size()), kSoftware)) {
    return change.path;
  }
  const std::string_view below = path.substr(kSoftware.size());
  const std::string_view top = below.substr(0, below.find('\\'));
  // The classes are shared by both views, and a path may name the redirected key already.
  if (text::SameTextAscii(top, "Classes") || text::SameTextAscii(top, kRedirected)) {
    return change.path;
  }
  return std::string(path.substr(0, kSoftware.size())) + std::string(kRedirected) + "\\" +
         std::string(below);
}

std::string ShownPlace(const Change& change) {
  switch (change.kind) {
    case ChangeKind::RegistryValue:
      return platform::RootKeyName(change.root) + "\\" + ViewKeyPath(change) + " : " +
             (change.name.empty() ? "(по умолчанию)" : change.name);
    case ChangeKind::RegistryKeyCreated:
    case ChangeKind::RegistryKeyRemoved:
      return platform::RootKeyName(change.root) + "\\" + ViewKeyPath(change);
    default:
      return change.path;
  }
}

}  // namespace core
