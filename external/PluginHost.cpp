#include "external/PluginHost.h"

#include <cstring>

namespace external {

bool ItemChecked(const TItemInfo& info) {
  std::int32_t value = 0;
  std::memcpy(&value, info.ItemValue, sizeof value);
  return value != 0;
}

void SetItemChecked(TItemInfo& info, bool checked) {
  const std::int32_t value = checked ? 1 : 0;
  std::memcpy(info.ItemValue, &value, sizeof value);
}

void SetItemText(TItemInfo& info, std::string_view utf8) {
  // One byte per character in the code page, so the cut counts characters.
  std::string bytes = text::ToCp1251(utf8);
  if (bytes.size() > kMaxItemValueLength) bytes.resize(kMaxItemValueLength);
  std::memcpy(info.ItemValue, bytes.data(), bytes.size());
  info.ItemValue[bytes.size()] = '\0';
}

ItemFunctions ItemFunctions::Find(platform::LibraryView library) {
  ItemFunctions functions;
  functions.GetItemCount = library.ExportAs<GetItemCountFunc>("GetItemCount");
  functions.GetItemInfo = library.ExportAs<GetItemInfoFunc>("GetItemInfo");
  functions.SetItemInfo = library.ExportAs<SetItemInfoFunc>("SetItemInfo");
  return functions;
}

bool IsPluginPath(std::string_view folder, std::string_view path) {
  return !folder.empty() && path.starts_with(folder) &&
         platform::IsPlainFileName(path.substr(folder.size()));
}

platform::Library LoadPlugin(std::string_view folder, std::string_view path) {
  if (!IsPluginPath(folder, path)) return platform::Library();
  return platform::Library::Load(path);
}

void CallFreeResource(platform::LibraryView library) {
  if (const auto freeResource = library.ExportAs<FreeResourceFunc>("FreeResourceFunc")) {
    freeResource();
  }
}

std::string FrameLoadFailedMessage(std::string_view path) {
  return "Error load dll :\n" + std::string(path);
}
std::string FrameFormatMessage(std::string_view path) {
  return "Error in format DLL :\n" + std::string(path);
}
std::string CheckBoxNotFoundMessage(std::string_view path) {
  return "Dll not found !\n" + std::string(path);
}
std::string CheckBoxLoadFailedMessage(std::string_view path) {
  return "Error Load dll !\n" + std::string(path);
}
std::string CheckBoxFunctionMissingMessage(std::string_view path) {
  return "Function not found : CheckBoxFunc\nin dll :\n" + std::string(path);
}

}  // namespace external
