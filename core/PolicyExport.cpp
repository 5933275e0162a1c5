#include "core/PolicyExport.h"

#include <cstdint>
#include <optional>

#include "core/ExportText.h"
#include "platform/Registry.h"
#include "platform/Text.h"

namespace core {
namespace {

using platform::RegistryRoot;

void AppendUnits(std::string& out, std::string_view utf8) {
  for (const wchar_t unit : text::Widen(utf8)) {
    out.push_back(static_cast<char>(unit & 0xFF));
    out.push_back(static_cast<char>((unit >> 8) & 0xFF));
  }
}

void AppendNumber(std::string& out, std::uint32_t number) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((number >> (8 * i)) & 0xFF));
}

// [key;value;type;size;data]: the two names NUL-terminated, the rest as they are.
void AppendRecord(std::string& out, std::string_view key, std::string_view name, std::uint32_t type,
                  const std::string& data) {
  AppendUnits(out, "[");
  AppendUnits(out, key);
  AppendUnits(out, std::string_view("\0;", 2));
  AppendUnits(out, name);
  AppendUnits(out, std::string_view("\0;", 2));
  AppendNumber(out, type);
  AppendUnits(out, ";");
  AppendNumber(out, static_cast<std::uint32_t>(data.size()));
  AppendUnits(out, ";");
  out += data;
  AppendUnits(out, "]");
}

std::string TextData(std::string_view utf8) {
  std::string data;
  AppendUnits(data, utf8);
  return data + std::string(2, '\0');
}

struct Side {
  std::string bytes;
  bool used = false;
};

// Where a place goes: the side and the key as the policy names it; nothing
// for a root that a policy does not reach.
std::optional<std::string> PolicyKey(const PlaceChange& change, Side& machine, Side& user,
                                     Side*& side) {
  switch (change.root) {
    case RegistryRoot::LocalMachine:
      side = &machine;
      return change.key;
    case RegistryRoot::ClassesRoot:
      side = &machine;
      return change.key.empty() ? std::string("Software\\Classes")
                                : "Software\\Classes\\" + change.key;
    case RegistryRoot::CurrentUser:
      side = &user;
      return change.key;
    default:
      return std::nullopt;
  }
}

// Why the place cannot be a record of its own; nothing when it can.
std::optional<std::string> Refusal(const PlaceChange& change, const std::string& key) {
  // The policy reads names of this form as its own commands.
  if (change.name.rfind("**", 0) == 0) {
    return "имя, начинающееся с «**», групповая политика читает как команду";
  }
  if (key.empty()) return "параметр в корне куста групповая политика не задаёт";
  switch (change.action) {
    case PlaceAction::SetValue:
      if (change.name.empty() && change.value.type == platform::registry_type::None &&
          change.value.data.empty()) {
        return "пустое значение по умолчанию типа REG_NONE групповая политика не отличает от "
               "создания раздела";
      }
      return std::nullopt;
    case PlaceAction::DeleteValue:
      if (change.name.empty())
        return "удаление значения по умолчанию групповая политика не выражает";
      return std::nullopt;
    case PlaceAction::RemoveKey: {
      const std::size_t cut = key.rfind('\\');
      if (cut == std::string::npos) return "раздел в корне куста групповая политика не удаляет";
      if (key.find(';', cut) != std::string::npos) {
        return "имя раздела с «;» групповая политика в списке удаляемых не выражает";
      }
      return std::nullopt;
    }
    case PlaceAction::CreateKey:
      return std::nullopt;
  }
  return std::nullopt;
}

void AppendChange(std::string& out, const PlaceChange& change, const std::string& key) {
  switch (change.action) {
    case PlaceAction::SetValue:
      AppendRecord(out, key, change.name, change.value.type,
                   std::string(change.value.data.begin(), change.value.data.end()));
      return;
    case PlaceAction::DeleteValue:
      AppendRecord(out, key, "**del." + change.name, platform::registry_type::String,
                   TextData(" "));
      return;
    case PlaceAction::CreateKey:
      AppendRecord(out, key, "", platform::registry_type::None, "");
      return;
    case PlaceAction::RemoveKey: {
      const std::size_t cut = key.rfind('\\');
      AppendRecord(out, key.substr(0, cut), "**DeleteKeys", platform::registry_type::String,
                   TextData(key.substr(cut + 1)));
      return;
    }
  }
}

std::string PolicyFile(const std::string& records) {
  std::string bytes = "PReg";
  AppendNumber(bytes, 1);
  return bytes + records;
}

constexpr const char* kRegistryExtension = "{35378EAC-683F-11D2-A89A-00C04FBBCFA2}";

std::string GptIni(bool machine, bool user) {
  const unsigned version = (user ? 0x10000u : 0u) | (machine ? 1u : 0u);
  std::string out = "[General]\r\nVersion=" + std::to_string(version) + "\r\n";
  if (machine) {
    out += "gPCMachineExtensionNames=[" + std::string(kRegistryExtension) +
           "{D02B1F72-3407-48AE-BA88-E8213C6761F1}]\r\n";
  }
  if (user) {
    out += "gPCUserExtensionNames=[" + std::string(kRegistryExtension) +
           "{D02B1F73-3407-48AE-BA88-E8213C6761F1}]\r\n";
  }
  return out;
}

}  // namespace

ExportResult PolicyFolder(const std::vector<PlaceChange>& changes) {
  ExportResult result;
  Side machine;
  Side user;
  for (const PlaceChange& change : changes) {
    Side* side = nullptr;
    const std::optional<std::string> key = PolicyKey(change, machine, user, side);
    if (!key) {
      result.notCarried.push_back(
          NotCarriedLine(ShownChangePlace(change),
                         platform::RootKeyName(change.root) + " групповая политика не переносит"));
      continue;
    }
    if (const auto refusal = Refusal(change, *key)) {
      result.notCarried.push_back(NotCarriedLine(ShownChangePlace(change), *refusal));
      continue;
    }
    AppendChange(side->bytes, change, *key);
    side->used = true;
  }
  if (machine.used) result.files.push_back({"Machine\\Registry.pol", PolicyFile(machine.bytes)});
  if (user.used) result.files.push_back({"User\\Registry.pol", PolicyFile(user.bytes)});
  result.files.push_back({"gpt.ini", GptIni(machine.used, user.used)});
  return result;
}

}  // namespace core
