#pragma once
// Journal records as a registry file for other machines: the text that
// "reg import", logon scripts and configuration tools apply.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Journal.h"

namespace app {

// The state after the chosen records, or with `oldStates` the state before
// them (a file that reverts them), as a "Windows Registry Editor Version
// 5.00" file: UTF-16 LE with its byte order mark, CR LF line ends, keys in the
// order of their first change. File changes cannot be expressed there and
// are listed as comments.
std::string RegFileText(const std::vector<const JournalRecord*>& records, bool oldStates);
// RegFileText's text as the file's bytes.
std::string RegFileBytes(const std::string& text);

}  // namespace app
