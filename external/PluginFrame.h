#pragma once
// The frame of a DLL section: its plug-in library describes items that
// become controls stacked from the top, or builds its own controls inside
// the frame's window. The frame owns the library and frees it with itself.
#include <cstddef>
#include <string>

#include "external/ItemStack.h"
#include "external/PluginHost.h"
#include "platform/Library.h"
#include "ui/Forms.h"
#include "ui/Guards.h"

namespace external {

class TPluginFrame : public ui::TFrame {
 public:
  // Loads the library at `path`, which must be a plain file of
  // `pluginFolder` (with its delimiter), and stacks the items it describes;
  // sized to `panel`'s area, in which it is made but not yet shown.
  TPluginFrame(ui::TWinControl& panel, const std::string& pluginFolder, std::string path);
  // Frees the library first, while the frame's window still stands.
  ~TPluginFrame() override;
  TPluginFrame(const TPluginFrame&) = delete;
  TPluginFrame& operator=(const TPluginFrame&) = delete;

  // What comes once the frame stands in its panel: a library that failed is
  // told, a list cut at the limit is told, and a library of its own controls
  // builds them in the frame's window, shown and sized.
  void Shown();
  // Calls the library's FreeResourceFunc and releases it: the frame's
  // controls reach no library from here on.
  void FreeLibrary();

  // The change handler of the controls the library described; a sender that
  // is not one of them sends nothing.
  void ItemChanged(ui::TObject* sender);

  platform::LibraryView Library() const { return library_.View(); }
  // How many items the library described; each control's Tag is its item's index.
  size_t ItemCount() const { return itemCount_; }

 private:
  // What the library turned out to be.
  enum class Mode { LoadFailed, WrongFormat, Items, OwnWindow };
  // Stacks the items; true when the count passed the limit and the list was cut there.
  bool CreateDescribedItems(const ItemFunctions& items);
  void CreateDescribedItem(const TItemInfo& info, int tag, ItemStack& stack);
  void BuildInWindow();

  std::string path_;
  platform::Library library_;
  size_t itemCount_ = 0;
  Mode mode_ = Mode::LoadFailed;
  bool itemsCut_ = false;
  // While the frame waits for its window to show, a message may free it.
  ui::ReentryFlag showing_;
};

}  // namespace external
