#pragma once
// Fills the frame tree from a settings database file and the additional files
// it lists: one TFrameHeader per node, nodes in database order, never sorted.
#include <cstddef>
#include <string>

#include "core/FrameList.h"

namespace core {

// Where the nodes go: the main window's tree view, or a test's record.
class TFrameTreeSink {
 public:
  virtual ~TFrameTreeSink() = default;
  // Appends a top-level node at the end of the tree.
  virtual void AddRootNode(const std::string& title, size_t recordIndex) = 0;
  // Appends a node as the last child of the node whose record is `parentIndex`.
  virtual void AddChildNode(size_t parentIndex, const std::string& title, size_t recordIndex) = 0;
  // Tells the user, once loading ends, of the references that were skipped
  // because they would have made the tree endless, that the tree was cut
  // at the list limit of a damaged database, and of each file whose text a
  // zero byte ended early.
  virtual void ShowMessage(const std::string& text) = 0;
};

// LoadDatabase of the main window: adds the frames of `fileName` and, after
// them at root level and depth first, those of its additional files (looked
// for in exeDir + "ini"). exeDir ends in its delimiter. A missing file throws
// ui::Exception "File :" + path + "\n not found!"; a file that cannot be read
// throws platform::FileOpenError. Records go to the end of `frames`.
void LoadDatabase(const std::string& fileName, const std::string& exeDir, TFrameList& frames,
                  TFrameTreeSink& sink);

}  // namespace core
