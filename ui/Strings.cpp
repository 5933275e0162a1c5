#include "ui/Strings.h"

#include "ui/Exception.h"

namespace ui {

int FollowChange(int selected, TStrings::Change change, int index) {
  if (selected < 0) return selected;
  switch (change) {
    case TStrings::Change::Inserted:
      return index <= selected ? selected + 1 : selected;
    case TStrings::Change::Deleted:
      if (index == selected) return -1;
      return index < selected ? selected - 1 : selected;
    case TStrings::Change::Replaced:
      return selected;
    case TStrings::Change::Reset:
      return -1;
  }
  return selected;
}

void TStrings::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) {
    throw Exception("List index out of bounds (" + std::to_string(index) + ")");
  }
}

void TStrings::Notify(Change change, int index) {
  if (OnChanged) OnChanged(change, index);
}

const std::string& TStrings::Strings(int index) const {
  CheckIndex(index);
  return strings_[static_cast<std::size_t>(index)];
}

void TStrings::SetStrings(int index, const std::string& text) {
  CheckIndex(index);
  if (strings_[static_cast<std::size_t>(index)] == text) return;
  strings_[static_cast<std::size_t>(index)] = text;
  Notify(Change::Replaced, index);
}

int TStrings::Add(const std::string& text) {
  Insert(Count(), text);
  return Count() - 1;
}

void TStrings::Insert(int index, const std::string& text) {
  if (index < 0 || index > Count()) {
    throw Exception("List index out of bounds (" + std::to_string(index) + ")");
  }
  strings_.insert(strings_.begin() + index, text);
  Notify(Change::Inserted, index);
}

void TStrings::Delete(int index) {
  CheckIndex(index);
  strings_.erase(strings_.begin() + index);
  Notify(Change::Deleted, index);
}

void TStrings::Exchange(int first, int second) {
  CheckIndex(first);
  CheckIndex(second);
  if (first == second) return;
  std::swap(strings_[static_cast<std::size_t>(first)], strings_[static_cast<std::size_t>(second)]);
  Notify(Change::Replaced, first);
  Notify(Change::Replaced, second);
}

void TStrings::Clear() {
  if (strings_.empty()) return;
  strings_.clear();
  Notify(Change::Reset, -1);
}

int TStrings::IndexOf(const std::string& text) const {
  auto found = std::find(strings_.begin(), strings_.end(), text);
  return found == strings_.end() ? -1 : static_cast<int>(found - strings_.begin());
}

std::string TStrings::Text() const {
  std::string text;
  for (const std::string& line : strings_) text += line + "\n";
  return text;
}

void TStrings::SetText(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  Assign(lines);
}

void TStrings::Assign(const std::vector<std::string>& strings) {
  if (strings_ == strings) return;
  strings_ = strings;
  Notify(Change::Reset, -1);
}

}  // namespace ui
