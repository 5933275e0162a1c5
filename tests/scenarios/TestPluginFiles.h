#pragma once
// The files a test plug-in talks through, beside its library in `folder`
// (with its delimiter): what it is to answer, its ".txt", and every call it
// received, its ".log", one line each in the record's code page.
#include <sstream>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/Text.h"

namespace uitest {

inline void ConfigurePlugin(const std::string& folder, const std::string& library,
                            const std::vector<std::string>& lines) {
  std::string content;
  for (const std::string& line : lines) content += line + "\r\n";
  platform::WriteFileAtomically(folder + library + ".txt", text::ToCp1251(content));
}

inline std::vector<std::string> PluginCalls(const std::string& folder, const std::string& library) {
  const std::string log = folder + library + ".log";
  std::vector<std::string> calls;
  if (!platform::FileExists(log)) return calls;
  std::istringstream lines(platform::ReadWholeFile(log));
  for (std::string line; std::getline(lines, line);) calls.push_back(text::FromCp1251(line));
  return calls;
}

}  // namespace uitest
