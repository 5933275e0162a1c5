// The exports read back by readers that share nothing with the program:
// Samba's PReg parser, ansible-core's syntax check and the module's own
// description of its arguments, and a YAML parser, each checking that the places
// of every case come back with their keys, names, types and bytes. The
// checkers are the scripts of tests/tools, run with the system's Python,
// which has the Debian packages they read with.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "JournalExportCases.h"
#include "TempFolder.h"
#include "core/JournalExport.h"

namespace {

using core::ExportFormat;
using core::JournalRecord;
using exportcases::Act;
using exportcases::Row;
using platform::RegistryRoot;

std::string Hex(const std::string& bytes) {
  std::string digits;
  char pair[3];
  for (const char c : bytes) {
    std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned>(static_cast<unsigned char>(c)));
    digits += pair;
  }
  return digits;
}

std::string RootName(RegistryRoot root) {
  switch (root) {
    case RegistryRoot::LocalMachine:
      return "HKLM";
    case RegistryRoot::ClassesRoot:
      return "HKCR";
    case RegistryRoot::Users:
      return "HKU";
    default:
      return "HKCU";
  }
}

std::string ActName(Act act) {
  switch (act) {
    case Act::Set:
      return "set";
    case Act::Delete:
      return "delete";
    case Act::Create:
      return "create";
    default:
      return "remove";
  }
}

class JournalExportReaders : public ::testing::Test {
 protected:
  JournalExportReaders() {
    for (const exportcases::Case& one : exportcases::Cases()) {
      for (const JournalRecord& record : one.records) records_.push_back(&record);
    }
  }

  // Every case's export in `format`, written below the folder, and the file
  // of the places it must hold: the target and that file, for the checker.
  std::string Export(ExportFormat format, bool revert, const std::string& name) {
    const auto result = core::ExportRecords(format, records_, revert);
    const std::string target = folder_.File(name);
    for (const core::ExportFile& file : result.files) {
      std::string relative = file.relativePath;
      for (char& c : relative) c = c == '\\' ? '/' : c;
      const std::filesystem::path path = relative.empty()
                                             ? std::filesystem::path(target)
                                             : std::filesystem::path(target) / relative;
      std::filesystem::create_directories(path.parent_path());
      testsupport::WriteBytes(path.string(), file.bytes);
    }
    std::string rows;
    for (const exportcases::Case& one : exportcases::Cases()) {
      for (const Row& row : exportcases::Carried((revert ? one.revert : one.live).rows, format)) {
        const bool set = row.act == Act::Set;
        rows += RootName(row.root) + "\t" + Hex(row.key) + "\t" + Hex(row.name) + "\t" +
                ActName(row.act) + "\t" + std::to_string(set ? row.value.type : 0) + "\t" +
                (set ? Hex(std::string(row.value.data.begin(), row.value.data.end())) : "") + "\n";
      }
    }
    testsupport::WriteBytes(target + ".rows", rows);
    return "\"" + target + "\" \"" + target + ".rows\"";
  }

  // The checker's output when it finds a fault; empty when it finds none.
  std::string Check(const std::string& script, const std::string& arguments) {
    const std::string output = folder_.File(script + ".out");
    const std::string command = "/usr/bin/python3 -B \"" LUMBREL_TEST_TOOLS "/" + script + "\" " +
                                arguments + " >\"" + output + "\" 2>&1";
    const int status = std::system(command.c_str());
    return status == 0 ? ""
                       : "exit " + std::to_string(status) + ":\n" + testsupport::ReadBytes(output);
  }

  testsupport::TempFolder folder_;
  std::vector<const JournalRecord*> records_;
};

TEST_F(JournalExportReaders, SambaReadsBackEveryPlaceOfTheRegistryPolBothWays) {
  EXPECT_EQ(Check("check_registry_pol.py", Export(ExportFormat::Pol, false, "live") + " " +
                                               Export(ExportFormat::Pol, true, "revert")),
            "");
}

TEST_F(JournalExportReaders, AnsibleTakesThePlaybookAndEveryTaskSetsItsPlaceBothWays) {
  EXPECT_EQ(
      Check("check_ansible_playbook.py", Export(ExportFormat::Ansible, false, "live.yml") + " " +
                                             Export(ExportFormat::Ansible, true, "revert.yml")),
      "");
}

TEST_F(JournalExportReaders, TheWinGetConfigurationHoldsTheFieldsOfEveryPlaceBothWays) {
  EXPECT_EQ(Check("check_winget_configuration.py",
                  Export(ExportFormat::WinGet, false, "live.winget") + " " +
                      Export(ExportFormat::WinGet, true, "revert.winget")),
            "");
}

}  // namespace
