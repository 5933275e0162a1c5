#pragma once
// The counted lists of a settings database (Frames, Items, Files) as readers
// take them. A damaged count, or frames that list each other over and over,
// must not make a reader build millions of entries: no list is read beyond
// kListLimit entries, no tree beyond kListLimit nodes, and the user is told.
#include <string>
#include <string_view>
#include <vector>

#include "database/DIniFile.h"

namespace database {

constexpr int kListLimit = 10000;

// ReadInteger of a count with default 0, held to at most kListLimit. Sets
// `cut` when the stored count is larger, and never clears it.
int ReadListCount(const TDIniFile& ini, std::string_view section, std::string_view key, bool& cut);
int ReadListCount(const TDIniFile& ini, std::string_view section, std::string_view key);

// The one message after a frame tree was filled: that it was cut at the
// limit, and which references were skipped because they would have repeated
// a branch inside itself; empty when there is nothing to tell.
std::string FrameTreeReport(bool cut, const std::vector<std::string>& skipped);

// What the user is told when an item list was cut.
std::string ItemsCutMessage();

// What the user is told of a database whose text a zero byte ended early.
std::string ZeroByteMessage(std::string_view fileName, size_t position);

}  // namespace database
