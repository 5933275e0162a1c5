#include "database/DatabaseLists.h"

namespace database {
namespace {

// The skipped references named one by one; the rest are counted.
constexpr size_t kSkippedLinesShown = 20;

}  // namespace

int ReadListCount(const TDIniFile& ini, std::string_view section, std::string_view key, bool& cut) {
  const int count = ini.ReadInteger(section, key, 0);
  if (count <= kListLimit) return count;
  cut = true;
  return kListLimit;
}

int ReadListCount(const TDIniFile& ini, std::string_view section, std::string_view key) {
  bool cut = false;
  return ReadListCount(ini, section, key, cut);
}

std::string FrameTreeReport(bool cut, const std::vector<std::string>& skipped) {
  std::string message;
  if (cut) {
    message = "База данных содержит больше фреймов, чем можно показать: показаны первые " +
              std::to_string(kListLimit) + ".";
  }
  if (skipped.empty()) return message;
  if (!message.empty()) message += "\n\n";
  message += "В базах данных настроек найдены ссылки по кругу, они пропущены:";
  for (size_t i = 0; i < skipped.size() && i < kSkippedLinesShown; ++i) {
    message += "\n" + skipped[i];
  }
  if (skipped.size() > kSkippedLinesShown) {
    message += "\n… и ещё " + std::to_string(skipped.size() - kSkippedLinesShown);
  }
  return message;
}

std::string ItemsCutMessage() {
  return "Фрейм содержит больше элементов, чем можно показать: показаны первые " +
         std::to_string(kListLimit) + ".";
}

std::string ZeroByteMessage(std::string_view fileName, size_t position) {
  return "База данных " + std::string(fileName) + " повреждена: байт 0 в позиции " +
         std::to_string(position) + ", дальше текст не прочитан";
}

}  // namespace database
