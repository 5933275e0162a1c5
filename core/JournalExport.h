#pragma once
// Journal records as files for other machines: a .reg file for
// "reg import" and logon scripts, the file part of a Group Policy object, an
// Ansible playbook and a WinGet configuration.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Journal.h"

namespace core {

// The state after the chosen records, or with `oldStates` the state before
// them (a file that reverts them), as a "Windows Registry Editor Version
// 5.00" file: UTF-16 LE with its byte order mark, CR LF line ends, keys in the
// order of their first change; a place changed back, or by changes all
// undone, is not written. File changes cannot be expressed there and are
// listed as comments.
std::string RegFileText(const std::vector<const JournalRecord*>& records, bool oldStates);
// RegFileText's text as the file's bytes.
std::string RegFileBytes(const std::string& text);

// The formats that carry the journal's changes to other machines.
enum class ExportFormat { Reg, Pol, Ansible, WinGet };

// One file of an export: its path relative to the target (empty: the target
// file itself, for reg, ansible and winget; "Machine\\Registry.pol",
// "User\\Registry.pol" and "gpt.ini" for pol) and its exact bytes.
struct ExportFile {
  std::string relativePath;
  std::string bytes;
};

struct ExportResult {
  std::vector<ExportFile> files;
  // One line each, without a line break, for what the format cannot carry
  // (file changes, places it has no room for, values it cannot hold
  // exactly); the caller writes them beside the target.
  std::vector<std::string> notCarried;
};

// The live changes of `records` (any order; the state each place was left
// in by the last of them not undone), or with `revert` the states before the
// first of them, in `format`. Reading only: nothing is written here, and
// every value is either carried exactly or listed in notCarried.
ExportResult ExportRecords(ExportFormat format, const std::vector<const JournalRecord*>& records,
                           bool revert);

}  // namespace core
