#pragma once
// An ordered list of strings that tells its owner about every change: the
// items of list boxes and combo boxes, the lines of memos.
#include <functional>
#include <string>
#include <vector>

namespace ui {

class TStrings {
 public:
  TStrings() = default;
  TStrings(const TStrings&) = delete;
  TStrings& operator=(const TStrings&) = delete;

  int Count() const { return static_cast<int>(strings_.size()); }
  // Throws ui::Exception for an index outside 0 … Count − 1.
  const std::string& Strings(int index) const;
  const std::string& operator[](int index) const { return Strings(index); }
  void SetStrings(int index, const std::string& text);
  int Add(const std::string& text);
  void Insert(int index, const std::string& text);
  void Delete(int index);
  void Exchange(int first, int second);
  void Clear();
  // The first string equal to `text` (exactly), or -1.
  int IndexOf(const std::string& text) const;
  // Every string followed by '\n'; setting splits at '\n' (a "\r\n" counts
  // as one break) and a last empty piece is no line.
  std::string Text() const;
  void SetText(const std::string& text);
  void Assign(const std::vector<std::string>& strings);
  const std::vector<std::string>& Vector() const { return strings_; }

  enum class Change { Inserted, Deleted, Replaced, Reset };
  // The owner's hook: what changed and where (Reset: everything).
  std::function<void(Change, int index)> OnChanged;

 private:
  void CheckIndex(int index) const;
  void Notify(Change change, int index);
  std::vector<std::string> strings_;
};

// Keeps a row index pointing at the same row across a change of the list.
int FollowChange(int selected, TStrings::Change change, int index);

}  // namespace ui
