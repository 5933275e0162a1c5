#pragma once
// The frame lists of one settings database, walked depth first without
// recursion (a long chain of frames must not run out of stack). Both the
// main window's tree and the editor's are filled by this walk, so both skip
// the same references and stop at the same limit.
#include <string>
#include <unordered_set>
#include <vector>

#include "database/DIniFile.h"
#include "database/DatabaseLists.h"

namespace core {

// What a walk counts across its roots and files: a frame that lists itself or
// an ancestor would make the tree endless, so such references are skipped and
// named; a damaged database stops at the list limit.
struct TFrameWalk {
  size_t nodes = 0;
  std::vector<std::string> skipped;
  bool cut = false;
  bool stopped = false;

  // False, and the walk stops, once the limit on nodes or skips is reached.
  bool RoomForNode() { return Room(nodes); }
  bool RoomForSkip() { return Room(skipped.size()); }
  // The one message for the user at the end; empty when all was shown.
  std::string Report() const { return database::FrameTreeReport(cut, skipped); }

 private:
  bool Room(size_t used) {
    if (used < static_cast<size_t>(database::kListLimit)) return true;
    cut = stopped = true;
    return false;
  }
};

// Adds the frames below `root` (of section `rootSection`) in list order.
// `addChild(parent, section)` makes the node of one frame and returns it; the
// walk has counted it already.
template <typename Node, typename AddChild>
void WalkChildFrames(const database::TDIniFile& ini, const std::string& fileName, Node root,
                     const std::string& rootSection, TFrameWalk& walk, AddChild addChild) {
  // The open levels run from the root down, so their sections are the
  // ancestors of the next child.
  struct Level {
    Node node;
    std::string section;
    int count;
    int next = 0;
  };
  std::vector<Level> levels;
  std::unordered_set<std::string, database::FoldedHash, database::FoldedEqual> ancestors;
  const auto open = [&](Node node, const std::string& section) {
    levels.push_back(
        Level{node, section, database::ReadListCount(ini, section, "Frames", walk.cut)});
    ancestors.insert(section);
  };
  open(root, rootSection);
  while (!levels.empty() && !walk.stopped) {
    Level& level = levels.back();
    if (level.next >= level.count) {
      ancestors.erase(level.section);
      levels.pop_back();
      continue;
    }
    const std::string section =
        ini.ReadString(level.section, "Frame" + std::to_string(level.next++), "");
    if (ancestors.count(section)) {
      if (!walk.RoomForSkip()) break;
      walk.skipped.push_back("Файл " + fileName + ", раздел [" + level.section +
                             "]: ссылка на раздел [" + section +
                             "], который уже есть выше в этой ветви дерева");
      continue;
    }
    if (!walk.RoomForNode()) break;
    ++walk.nodes;
    const Node parent = level.node;
    open(addChild(parent, section), section);
  }
}

}  // namespace core
