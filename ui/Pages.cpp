#include "ui/Pages.h"

#include <algorithm>

#include "platform/Text.h"
#include "ui/Backend.h"
#include "ui/Dispatch.h"

namespace ui {

TTabSheet::TTabSheet(TComponent* owner) : TWinControl(owner) {
  SetAlign(alClient);
  InitHidden();
}

TTabSheet::~TTabSheet() { SetPageControl(nullptr); }

std::unique_ptr<ControlPeer> TTabSheet::CreatePeer(Backend& backend) {
  return backend.CreatePagePeer(*this);
}

void TTabSheet::SetPageControl(TPageControl* pageControl) {
  if (pageControl_ == pageControl) return;
  if (TPageControl* old = pageControl_) {
    pageControl_ = nullptr;
    old->RemoveSheet(this);
  }
  pageControl_ = pageControl;
  SetParent(pageControl);
  if (pageControl_) pageControl_->InsertSheet(this);
}

int TTabSheet::PageIndex() const {
  if (!pageControl_) return -1;
  const auto& sheets = pageControl_->sheets_;
  return static_cast<int>(std::find(sheets.begin(), sheets.end(), this) - sheets.begin());
}

void TTabSheet::TextChanged() {
  if (pageControl_) pageControl_->TabsChanged();
}

TPageControl::TPageControl(TComponent* owner) : TWinControl(owner) {
  SetTabStop(true);
  SetBounds(0, 0, 289, 193);
}

TPageControl::~TPageControl() {
  // The sheets leave this object while it is still whole.
  DestroyControls();
}

std::unique_ptr<ControlPeer> TPageControl::CreatePeer(Backend& backend) {
  return backend.CreatePageControlPeer(*this);
}

TRect TPageControl::AlignRect() const {
  TRect rect{kBorder, kTabHeight + kBorder, ClientWidth() - kBorder, ClientHeight() - kBorder};
  rect.Right = std::max(rect.Right, rect.Left);
  rect.Bottom = std::max(rect.Bottom, rect.Top);
  return rect;
}

void TPageControl::InsertSheet(TTabSheet* sheet) {
  sheets_.push_back(sheet);
  if (!activePage_) activePage_ = sheet;
  TabsChanged();
  ShowActive();
}

void TPageControl::RemoveSheet(TTabSheet* sheet) {
  const auto found = std::find(sheets_.begin(), sheets_.end(), sheet);
  if (found == sheets_.end()) return;
  const std::size_t at = static_cast<std::size_t>(found - sheets_.begin());
  sheets_.erase(found);
  if (activePage_ == sheet) {
    // The neighbour takes the place, as when a tab is closed.
    activePage_ = sheets_.empty() ? nullptr : sheets_[std::min(at, sheets_.size() - 1)];
  }
  if (Destroying()) return;
  TabsChanged();
  ShowActive();
}

void TPageControl::TabsChanged() {
  if (auto* peer = PeerAs<PageControlPeer>()) peer->TabsChanged();
}

void TPageControl::ShowActive() {
  DisableAlign();
  for (TTabSheet* sheet : sheets_) {
    if (sheet != activePage_) sheet->SetVisible(false);
  }
  if (activePage_) activePage_->SetVisible(true);
  EnableAlign();
  if (auto* peer = PeerAs<PageControlPeer>()) peer->ActivePageChanged();
}

void TPageControl::SetActivePage(TTabSheet* sheet) {
  if (sheet && sheet->PageControl() != this) return;
  if (activePage_ == sheet) return;
  activePage_ = sheet;
  ShowActive();
}

int TPageControl::ActivePageIndex() const { return activePage_ ? activePage_->PageIndex() : -1; }

void TPageControl::SetActivePageIndex(int index) {
  if (index < 0 || index >= PageCount()) {
    SetActivePage(nullptr);
  } else {
    SetActivePage(sheets_[static_cast<std::size_t>(index)]);
  }
}

void TPageControl::NativeTabSelected(int index) {
  Dispatch([&] {
    if (index < 0 || index >= PageCount() ||
        sheets_[static_cast<std::size_t>(index)] == activePage_) {
      return;
    }
    SetActivePageIndex(index);
    RaiseEvent(OnChange, this);
  });
}

TPage::TPage(TNotebook* notebook, const std::string& name)
    : TWinControl(notebook), notebook_(notebook) {
  SetName(name);
  SetAlign(alClient);
  InitHidden();
  SetParent(notebook);
}

TPage::~TPage() {
  if (notebook_) notebook_->PageDestroyed(this);
}

std::unique_ptr<ControlPeer> TPage::CreatePeer(Backend& backend) {
  return backend.CreatePagePeer(*this);
}

TNotebook::TNotebook(TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 150, 150); }

TNotebook::~TNotebook() {
  for (TPage* page : pages_) page->notebook_ = nullptr;
  pages_.clear();
  DestroyControls();
}

void TNotebook::PageDestroyed(TPage* page) {
  const auto found = std::find(pages_.begin(), pages_.end(), page);
  if (found == pages_.end()) return;
  const int at = static_cast<int>(found - pages_.begin());
  pages_.erase(found);
  if (pageIndex_ > at || pageIndex_ >= PageCount()) --pageIndex_;
  if (pageIndex_ < 0 && PageCount() > 0) pageIndex_ = 0;
  ShowActive();
}

std::unique_ptr<ControlPeer> TNotebook::CreatePeer(Backend& backend) {
  return backend.CreatePagePeer(*this);
}

void TNotebook::SetPages(const std::vector<std::string>& names) {
  DisableAlign();
  const auto old = pages_;
  for (TPage* page : old) page->Free();
  pageIndex_ = -1;
  for (const std::string& name : names) AddPage(name);
  EnableAlign();
}

TPage* TNotebook::AddPage(const std::string& name) {
  auto* page = new TPage(this, name);
  pages_.push_back(page);
  if (pageIndex_ < 0) {
    pageIndex_ = 0;
    ShowActive();
  }
  return page;
}

TPage* TNotebook::Page(const std::string& name) const {
  for (TPage* page : pages_) {
    if (text::SameTextAscii(page->Name(), name)) return page;
  }
  return nullptr;
}

void TNotebook::SetPageIndex(int index) {
  if (index == pageIndex_ || index < 0 || index >= PageCount()) return;
  pageIndex_ = index;
  ShowActive();
}

std::string TNotebook::ActivePage() const {
  return pageIndex_ < 0 ? std::string() : pages_[static_cast<std::size_t>(pageIndex_)]->Name();
}

void TNotebook::SetActivePage(const std::string& name) {
  if (TPage* page = Page(name)) {
    SetPageIndex(static_cast<int>(std::find(pages_.begin(), pages_.end(), page) - pages_.begin()));
  }
}

void TNotebook::ShowActive() {
  DisableAlign();
  for (int i = 0; i < PageCount(); ++i) {
    if (i != pageIndex_) pages_[static_cast<std::size_t>(i)]->SetVisible(false);
  }
  if (pageIndex_ >= 0) pages_[static_cast<std::size_t>(pageIndex_)]->SetVisible(true);
  EnableAlign();
}

}  // namespace ui
