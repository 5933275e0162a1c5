#pragma once
// Pages: the page control with its tabs and tab sheets, and the notebook,
// whose pages have names and no tabs. Only the active page shows; it fills
// the display area.
#include <memory>
#include <string>
#include <vector>

#include "ui/Controls.h"

namespace ui {

class TPageControl;

class TTabSheet : public TWinControl {
 public:
  explicit TTabSheet(TComponent* owner);
  ~TTabSheet() override;
  // Puts the sheet (and its tab) last in the page control; null takes it out.
  TPageControl* PageControl() const { return pageControl_; }
  void SetPageControl(TPageControl* pageControl);
  int PageIndex() const;

 protected:
  std::unique_ptr<ControlPeer> CreatePeer(Backend& backend) override;
  // The caption is the tab's text.
  void TextChanged() override;

 private:
  TPageControl* pageControl_ = nullptr;
};

class TPageControl : public TWinControl {
 public:
  explicit TPageControl(TComponent* owner);
  ~TPageControl() override;

  int PageCount() const { return static_cast<int>(sheets_.size()); }
  TTabSheet* Pages(int index) const { return sheets_.at(static_cast<std::size_t>(index)); }
  // The first sheet added becomes active. Setting it from code raises nothing.
  TTabSheet* ActivePage() const { return activePage_; }
  void SetActivePage(TTabSheet* sheet);
  int ActivePageIndex() const;
  void SetActivePageIndex(int index);

  // Below the tabs, inside the border.
  TRect AlignRect() const override;

  // Raised when the user picks a tab, after the page has changed.
  TNotifyEvent OnChange;
  // The user clicked the tab of this page.
  void NativeTabSelected(int index);

  // Tab strip metrics at 96 DPI with the 8-point dialog font.
  static constexpr int kTabHeight = 20;
  static constexpr int kBorder = 4;

 protected:
  std::unique_ptr<ControlPeer> CreatePeer(Backend& backend) override;

 private:
  friend class TTabSheet;
  void InsertSheet(TTabSheet* sheet);
  void RemoveSheet(TTabSheet* sheet);
  void TabsChanged();
  void ShowActive();

  std::vector<TTabSheet*> sheets_;
  TTabSheet* activePage_ = nullptr;
};

class TNotebook;

// A page of a notebook; its Name is the page's name.
class TPage : public TWinControl {
 public:
  TPage(TNotebook* notebook, const std::string& name);
  ~TPage() override;

 protected:
  std::unique_ptr<ControlPeer> CreatePeer(Backend& backend) override;

 private:
  friend class TNotebook;
  TNotebook* notebook_;
};

class TNotebook : public TWinControl {
 public:
  explicit TNotebook(TComponent* owner);
  ~TNotebook() override;

  // Replaces the pages by one per name, in order; the first is active.
  void SetPages(const std::vector<std::string>& names);
  TPage* AddPage(const std::string& name);
  int PageCount() const { return static_cast<int>(pages_.size()); }
  // By index, or by name (ASCII letters folded); null when none.
  TPage* Page(int index) const { return pages_.at(static_cast<std::size_t>(index)); }
  TPage* Page(const std::string& name) const;

  // Setting from code raises nothing; an unknown name or index is ignored.
  int PageIndex() const { return pageIndex_; }
  void SetPageIndex(int index);
  std::string ActivePage() const;
  void SetActivePage(const std::string& name);

 protected:
  std::unique_ptr<ControlPeer> CreatePeer(Backend& backend) override;

 private:
  friend class TPage;
  void PageDestroyed(TPage* page);
  void ShowActive();
  std::vector<TPage*> pages_;
  int pageIndex_ = -1;
};

}  // namespace ui
