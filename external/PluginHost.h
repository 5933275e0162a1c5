#pragma once
// The host side of the plug-in libraries of the "dll" folder: the record they
// exchange, their exports and the calls into them. A frame library describes
// items (GetItemCount, GetItemInfo, SetItemInfo) or builds its own controls
// (CreateFrameFunc); a check box library answers CheckBoxFunc. Every export is
// 32-bit stdcall under its undecorated name, as any Windows compiler makes it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Library.h"
#include "platform/Text.h"

#if defined(_WIN32) && defined(__i386__)
#define LUMBREL_PLUGIN_CALL __attribute__((stdcall))
#else
#define LUMBREL_PLUGIN_CALL
#endif

namespace external {

// The record of one item, little-endian, fields without gaps. Texts are
// Windows-1251, ended by a NUL where they are shorter than their field.
struct TItemInfo {
  // 0 label, 1 check box, 2 edit with a label above, 3 separator.
  std::int32_t ItemKind;
  char ItemTitle[256];
  char ItemHint[2048];
  // Kind 1: a 32-bit number, non-zero = checked; kind 2: the edit's text.
  char ItemValue[2048];
};
static_assert(sizeof(TItemInfo) == 4356);
static_assert(offsetof(TItemInfo, ItemKind) == 0);
static_assert(offsetof(TItemInfo, ItemTitle) == 4);
static_assert(offsetof(TItemInfo, ItemHint) == 260);
static_assert(offsetof(TItemInfo, ItemValue) == 2308);

enum TItemKind : std::int32_t { ikLabel = 0, ikCheckBox = 1, ikEdit = 2, ikSeparator = 3 };

// The longest edit text a record holds; a longer one is cut to it.
inline constexpr size_t kMaxItemValueLength = sizeof(TItemInfo::ItemValue) - 1;

// A text field as UTF-8, up to its NUL or the end of the field, whichever
// comes first: a library that forgets the NUL is not read past its field.
template <size_t N>
std::string FieldText(const char (&field)[N]) {
  size_t length = 0;
  while (length < N && field[length] != '\0') ++length;
  return text::FromCp1251(std::string_view(field, length));
}
// The check box state in ItemValue.
bool ItemChecked(const TItemInfo& info);
void SetItemChecked(TItemInfo& info, bool checked);
// The edit text in ItemValue with its NUL, cut to kMaxItemValueLength characters.
void SetItemText(TItemInfo& info, std::string_view utf8);

using GetItemCountFunc = std::uint32_t(LUMBREL_PLUGIN_CALL*)();
using GetItemInfoFunc = void(LUMBREL_PLUGIN_CALL*)(std::int32_t index, TItemInfo* info);
using SetItemInfoFunc = void(LUMBREL_PLUGIN_CALL*)(std::int32_t index, TItemInfo* info);
using CreateFrameFunc = void(LUMBREL_PLUGIN_CALL*)(void* window, void* frame);
using CheckBoxFunc = std::int32_t(LUMBREL_PLUGIN_CALL*)(std::int32_t action);
using FreeResourceFunc = void(LUMBREL_PLUGIN_CALL*)();

// CheckBoxFunc's actions.
inline constexpr std::int32_t kCheckBoxUnchecked = 0;
inline constexpr std::int32_t kCheckBoxChecked = 1;
inline constexpr std::int32_t kCheckBoxAsk = 2;

// The three exports of a library that describes items; all three or none.
struct ItemFunctions {
  GetItemCountFunc GetItemCount = nullptr;
  GetItemInfoFunc GetItemInfo = nullptr;
  SetItemInfoFunc SetItemInfo = nullptr;

  static ItemFunctions Find(platform::LibraryView library);
  explicit operator bool() const { return GetItemCount && GetItemInfo && SetItemInfo; }
};

// Loads the plug-in at `path` only when it names a plain file in `folder`
// (the program's "dll" folder with its delimiter): a database must not make
// the program load code from anywhere else. Empty when refused or not loaded.
platform::Library LoadPlugin(std::string_view folder, std::string_view path);
// Whether `path` names a plain file in `folder`.
bool IsPluginPath(std::string_view folder, std::string_view path);

// Calls FreeResourceFunc when the library has it: its last call before release.
void CallFreeResource(platform::LibraryView library);

// The messages, "\n" a line break, the path the full library path.
std::string FrameLoadFailedMessage(std::string_view path);
std::string FrameFormatMessage(std::string_view path);
std::string CheckBoxNotFoundMessage(std::string_view path);
std::string CheckBoxLoadFailedMessage(std::string_view path);
std::string CheckBoxFunctionMissingMessage(std::string_view path);
inline constexpr const char* kCheckBoxFunctionMissingMessage = "Function not found : CheckBoxFunc";

}  // namespace external
