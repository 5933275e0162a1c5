// The factory database for the native tests: the tree's UTF-8 source, encoded
// as the build encodes the program's resource.
#include <fstream>
#include <iterator>

#include "TestEnvironment.h"
#include "platform/Text.h"

namespace uitest {

std::string FactoryDatabaseBytes() {
  std::ifstream in(LUMBREL_FACTORY_DB_SOURCE, std::ios::binary);
  const std::string source((std::istreambuf_iterator<char>(in)), {});
  std::string crlf;
  for (const char c : source) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  return text::ToCp1251(crlf);
}

}  // namespace uitest
