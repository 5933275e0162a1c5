#pragma once
// One journal record (or a removal with its tree) per kind of place, with
// what each export must hold for it: the places as rows that the readers
// check, and the exact text of the .reg, the playbook's tasks and the
// configuration's resources. Each case both ways: the live change and its
// revert twin.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/Journal.h"
#include "core/JournalExport.h"
#include "platform/ChangeSink.h"

namespace exportcases {

enum class Act { Set, Delete, Create, Remove };

// A place the export must set, and the formats that cannot carry it, with why.
struct Row {
  platform::RegistryRoot root;
  std::string key;
  std::string name;
  Act act;
  platform::RegistryValue value;
  std::vector<std::pair<core::ExportFormat, std::string>> lost;
};

struct Twin {
  std::vector<Row> rows;
  // The .reg's sections, the playbook's tasks, the configuration's resources.
  std::string reg;
  std::string ansible;
  std::string winget;
  // A file change's line, which every format lists.
  std::string fileLine;
};

struct Case {
  std::string what;
  std::vector<core::JournalRecord> records;
  Twin live;
  Twin revert;
};

// Ids rise from one case to the next, so that all of them export together.
const std::vector<Case>& Cases();

std::vector<std::uint8_t> Utf16(const std::string& text);
// "PReg", version 1 and the records of the rows of one side, written here
// apart from the program's encoder: [key;name;type;size;data] in UTF-16 LE.
std::string PolicyFile(const std::vector<Row>& rows, bool machine);
// The rows a format carries, and the lines of those it does not.
std::vector<Row> Carried(const std::vector<Row>& rows, core::ExportFormat format);
std::vector<std::string> LostLines(const Twin& twin, core::ExportFormat format);
std::string Playbook(const std::string& tasks, bool revert);
std::string Configuration(const std::string& resources);

}  // namespace exportcases
