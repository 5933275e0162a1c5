#include "core/AnsibleExport.h"

#include <optional>

#include "core/ExportText.h"
#include "platform/Registry.h"

namespace core {
namespace {

namespace regtype = platform::registry_type;
using platform::RegistryRoot;

std::optional<std::string> Drive(RegistryRoot root) {
  switch (root) {
    case RegistryRoot::LocalMachine:
      return "HKLM:";
    case RegistryRoot::CurrentUser:
      return "HKCU:";
    case RegistryRoot::ClassesRoot:
      return "HKCR:";
    case RegistryRoot::Users:
      return "HKU:";
    case RegistryRoot::CurrentConfig:
      return "HKCC:";
    default:
      return std::nullopt;
  }
}

// A text the playbook passes on as it is: Ansible would otherwise expand
// what looks like a template in it.
std::string Text(std::string_view utf8) {
  const bool templated = utf8.find("{{") != std::string_view::npos ||
                         utf8.find("{%") != std::string_view::npos ||
                         utf8.find("{#") != std::string_view::npos;
  return (templated ? "!unsafe " : "") + YamlScalar(utf8);
}

std::string TypeName(std::uint32_t type) {
  switch (type) {
    case regtype::None:
      return "none";
    case regtype::String:
      return "string";
    case regtype::ExpandString:
      return "expandstring";
    case regtype::Binary:
      return "binary";
    case regtype::Integer:
      return "dword";
    case regtype::MultiString:
      return "multistring";
    default:
      return "qword";
  }
}

std::string Data(const platform::RegistryValue& value) {
  switch (value.type) {
    case regtype::String:
    case regtype::ExpandString:
      return Text(*CleanText(value));
    case regtype::MultiString: {
      const std::vector<std::string> items = *CleanTexts(value);
      std::string list = "[";
      for (const std::string& item : items) {
        list += (list.size() > 1 ? ", " : "") + Text(item);
      }
      return list + "]";
    }
    case regtype::Integer:
      return std::to_string(*DwordOf(value));
    case regtype::Qword: {
      const std::uint64_t number = *QwordOf(value);
      // Above the signed range the module takes the number only as text.
      const std::string digits = std::to_string(number);
      return number > 0x7FFFFFFFFFFFFFFFull ? "'" + digits + "'" : digits;
    }
    default: {
      std::string list = "[";
      for (const std::uint8_t byte : value.data) {
        list += (list.size() > 1 ? ", " : "") + std::to_string(byte);
      }
      return list + "]";
    }
  }
}

const std::vector<std::uint32_t> kTypes = {regtype::None,   regtype::String,  regtype::ExpandString,
                                           regtype::Binary, regtype::Integer, regtype::MultiString,
                                           regtype::Qword};

std::string Task(const PlaceChange& change, const std::string& drive) {
  std::string task =
      "    - name: " + Text(change.setting.empty() ? ShownChangePlace(change) : change.setting) +
      "\n      ansible.windows.win_regedit:\n        path: " + Text(drive + "\\" + change.key) +
      "\n";
  switch (change.action) {
    case PlaceAction::SetValue:
      // An empty name is the default value, of any type.
      task += "        name: " + Text(change.name) + "\n        data: " + Data(change.value) +
              "\n        type: " + TypeName(change.value.type) + "\n";
      break;
    case PlaceAction::DeleteValue:
      task += "        name: " + Text(change.name) + "\n        state: absent\n";
      // Without it the module takes an empty name for the whole key.
      if (change.name.empty()) task += "        delete_key: false\n";
      break;
    case PlaceAction::CreateKey:
      break;
    case PlaceAction::RemoveKey:
      task += "        state: absent\n";
      break;
  }
  return task;
}

}  // namespace

ExportResult AnsiblePlaybook(const std::vector<PlaceChange>& changes, bool revert) {
  ExportResult result;
  std::string tasks;
  for (const PlaceChange& change : changes) {
    const std::optional<std::string> drive = Drive(change.root);
    if (!drive) {
      result.notCarried.push_back(
          NotCarriedLine(ShownChangePlace(change),
                         platform::RootKeyName(change.root) + " модуль win_regedit не переносит"));
      continue;
    }
    if (change.action == PlaceAction::SetValue) {
      if (const auto refusal = TextFormatRefusal(change.value, kTypes)) {
        result.notCarried.push_back(NotCarriedLine(ShownChangePlace(change), *refusal));
        continue;
      }
    }
    tasks += Task(change, *drive);
  }
  std::string playbook =
      "---\n- name: " +
      YamlScalar(revert ? "Откат изменений из журнала Lumbrel" : "Изменения из журнала Lumbrel") +
      "\n  hosts: all\n  gather_facts: false\n  tasks:";
  playbook += tasks.empty() ? " []\n" : "\n" + tasks;
  result.files.push_back({"", playbook});
  return result;
}

}  // namespace core
