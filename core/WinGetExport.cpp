#include "core/WinGetExport.h"

#include <cstdio>
#include <optional>

#include "core/ExportText.h"
#include "platform/Registry.h"

namespace core {
namespace {

namespace regtype = platform::registry_type;
using platform::RegistryRoot;

std::string TypeName(std::uint32_t type) {
  switch (type) {
    case regtype::String:
      return "String";
    case regtype::ExpandString:
      return "ExpandString";
    case regtype::Binary:
      return "Binary";
    case regtype::Integer:
      return "DWord";
    case regtype::MultiString:
      return "MultiString";
    default:
      return "QWord";
  }
}

// The resource reads its numbers as signed ones.
std::string Data(const platform::RegistryValue& value) {
  switch (value.type) {
    case regtype::String:
    case regtype::ExpandString:
      return YamlScalar(*CleanText(value));
    case regtype::MultiString: {
      const std::vector<std::string> items = *CleanTexts(value);
      std::string list = "[";
      for (const std::string& item : items) {
        list += (list.size() > 1 ? ", " : "") + YamlScalar(item);
      }
      return list + "]";
    }
    case regtype::Integer:
      return YamlScalar(std::to_string(static_cast<std::int32_t>(*DwordOf(value))));
    case regtype::Qword:
      return YamlScalar(std::to_string(static_cast<std::int64_t>(*QwordOf(value))));
    default: {
      std::string digits;
      char pair[3];
      for (const std::uint8_t byte : value.data) {
        std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned>(byte));
        digits += pair;
      }
      return YamlScalar(digits);
    }
  }
}

const std::vector<std::uint32_t> kTypes = {regtype::String,  regtype::ExpandString, regtype::Binary,
                                           regtype::Integer, regtype::MultiString,  regtype::Qword};

// Why the resource cannot make the change exactly; nothing when it can.
std::optional<std::string> Refusal(const PlaceChange& change) {
  if (change.root == RegistryRoot::DynData) {
    return platform::RootKeyName(change.root) + " ресурс Registry не переносит";
  }
  switch (change.action) {
    case PlaceAction::SetValue:
      return TextFormatRefusal(change.value, kTypes);
    case PlaceAction::DeleteValue:
    case PlaceAction::RemoveKey:
      // It removes by a PowerShell path, which takes these for a pattern.
      if (change.key.find_first_of("*?[]`") != std::string::npos ||
          change.name.find_first_of("*?[]`") != std::string::npos) {
        return "символы * ? [ ] ` в удаляемом PowerShell читает как шаблон";
      }
      return std::nullopt;
    case PlaceAction::CreateKey:
      return std::nullopt;
  }
  return std::nullopt;
}

std::string Resource(const PlaceChange& change, std::size_t number) {
  std::string entry =
      "    - resource: PSDscResources/Registry\n      id: registry" + std::to_string(number) +
      "\n      directives:\n        description: " +
      YamlScalar(change.setting.empty() ? ShownChangePlace(change) : change.setting) + "\n";
  // Every root but the user's own is the machine's to change.
  if (change.root != RegistryRoot::CurrentUser) entry += "        securityContext: elevated\n";
  entry += "      settings:\n        Key: " +
           YamlScalar(platform::RootKeyName(change.root) + "\\" + change.key) +
           "\n        ValueName: " + YamlScalar(change.name) + "\n";
  switch (change.action) {
    case PlaceAction::SetValue:
      entry += "        ValueType: " + TypeName(change.value.type) +
               "\n        ValueData: " + Data(change.value) + "\n        Ensure: Present\n";
      break;
    case PlaceAction::DeleteValue:
      // A type tells the default value from the key itself.
      if (change.name.empty()) entry += "        ValueType: String\n";
      entry += "        Ensure: Absent\n";
      break;
    case PlaceAction::CreateKey:
      entry += "        Ensure: Present\n";
      break;
    case PlaceAction::RemoveKey:
      entry += "        Ensure: Absent\n";
      break;
  }
  return entry + "        Force: true\n";
}

}  // namespace

ExportResult WinGetConfiguration(const std::vector<PlaceChange>& changes) {
  ExportResult result;
  std::string resources;
  std::size_t number = 0;
  for (const PlaceChange& change : changes) {
    if (const auto refusal = Refusal(change)) {
      result.notCarried.push_back(NotCarriedLine(ShownChangePlace(change), *refusal));
      continue;
    }
    resources += Resource(change, ++number);
  }
  std::string document =
      "# yaml-language-server: $schema=https://aka.ms/configuration-dsc-schema/0.2\n"
      "properties:\n  configurationVersion: 0.2.0\n  resources:";
  document += resources.empty() ? " []\n" : "\n" + resources;
  result.files.push_back({"", document});
  return result;
}

}  // namespace core
