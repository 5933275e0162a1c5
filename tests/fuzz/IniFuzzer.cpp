// Any file loads without a fault, every key reads as a plain scan finds it,
// and a document written back loads again as the same leading lines, sections
// and lines.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "database/DIniFile.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace {

const std::string& Path() {
  static const std::string path = [] {
    std::string folder =
        (access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + std::string("/lumbrel-fuzz-XXXXXX");
    if (!mkdtemp(folder.data())) std::abort();
    return folder + "/test.ini";
  }();
  return path;
}

void Check(bool condition) {
  if (!condition) std::abort();
}

// What ReadString must answer: the first matching line of the first matching section.
std::string Scan(const database::TDIniFile& ini, const std::string& section,
                 const std::string& key) {
  for (size_t i = 0; i < ini.Sections().Count(); ++i) {
    if (!text::SameTextAscii(ini.Sections()[i].Name, section)) continue;
    for (const std::string& line : ini.Sections()[i].Lines) {
      const size_t equals = line.find('=');
      if (equals != std::string::npos && text::SameTextAscii(line.substr(0, equals), key)) {
        return line.substr(equals + 1);
      }
    }
    return "\x01";
  }
  return "\x01";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  platform::WriteFileAtomically(Path(), std::string(reinterpret_cast<const char*>(data), size));
  database::TDIniFile loaded(Path());
  int reads = 0;
  for (size_t i = 0; i < loaded.Sections().Count() && reads < 200; ++i) {
    const database::TDSection& section = loaded.Sections()[i];
    for (const std::string& line : section.Lines) {
      const size_t equals = line.find('=');
      if (equals == std::string::npos) continue;
      const std::string key = line.substr(0, equals);
      Check(loaded.ReadString(section.Name, key, "\x01") == Scan(loaded, section.Name, key));
      (void)loaded.ReadInteger(section.Name, key, 0);
      ++reads;
    }
  }
  loaded.UpdateFile();
  const database::TDIniFile again(Path());
  Check(again.LeadingLines() == loaded.LeadingLines());
  Check(again.Sections().Count() == loaded.Sections().Count());
  for (size_t i = 0; i < loaded.Sections().Count(); ++i) {
    Check(again.Sections()[i].Name == loaded.Sections()[i].Name);
    Check(again.Sections()[i].Lines == loaded.Sections()[i].Lines);
  }
  return 0;
}
