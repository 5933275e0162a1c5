#pragma once
// The shared scenarios' user on the Win32 backend: real messages to real
// windows. What the program waits on the user for (modal forms, message
// boxes, the file and folder dialogs, popup menus) is found by one thread
// timer, which every modal loop of the thread dispatches, and answered from
// the script; one that nobody answers fails the test and is closed, never
// left hanging. The control actions are in Win32Driver.cpp, the list and
// tree kinds in Win32ListDriver.cpp, pages, menus and dialogs in
// Win32CommandDriver.cpp.
#include <windows.h>

#include <set>

#include "UiDriver.h"

namespace ui {
class TSpeedButton;
}

namespace uitest {

class Win32Driver : public UiDriver {
 public:
  Win32Driver();
  ~Win32Driver() override;

  void Click(ui::TControl& control) override;
  void Type(ui::TEdit& edit, std::string_view text) override;
  void Replace(ui::TEdit& edit, const std::string& text) override;
  void PressKey(ui::TForm& form, ui::TKey key, ui::TShiftState shift) override;
  void RightClick(ui::TControl& control) override;
  void Scroll(ui::TFrame& frame, ui::TScrollCode code) override;
  void TurnWheel(int delta) override;
  void CloseByUser(ui::TForm& form) override;
  void ResizeByUser(ui::TForm& form, int clientWidth, int clientHeight) override;

  void ClickItem(ui::TListBox& listBox, int index) override;
  void DoubleClickItem(ui::TListBox& listBox, int index) override;
  void SelectItem(ui::TListBox& listBox, int index) override;
  void PickItem(ui::TComboBox& comboBox, int index) override;
  void Type(ui::TComboBox& comboBox, std::string_view text) override;
  void Replace(ui::TComboBox& comboBox, const std::string& text) override;
  void ClickItem(ui::TListView& listView, int index) override;
  void DoubleClickItem(ui::TListView& listView, int index) override;
  void ToggleCheck(ui::TListView& listView, int index) override;
  void ClickNode(ui::TTreeView& treeView, ui::TTreeNode& node) override;
  void EditNodeText(ui::TTreeView& treeView, ui::TTreeNode& node, const std::string& text,
                    bool cancel) override;
  void StartNodeEdit(ui::TTreeView& treeView, ui::TTreeNode& node) override;
  void TypeInNodeEdit(ui::TTreeView& treeView, const std::string& text) override;
  bool NodeEditOpen(ui::TTreeView& treeView) override;
  bool ListDropped(ui::TComboBox& comboBox) override;

  void SelectTab(ui::TPageControl& pageControl, int index) override;
  void DragSplitter(ui::TSplitter& splitter, int offset) override;
  void ChooseMenuItem(ui::TMenuItem& item) override;

  std::vector<MessageBoxSeen> MessageBoxesSeen() const override { return seen_; }
  // Where each message box of MessageBoxesSeen stood on the screen.
  const std::vector<RECT>& MessageBoxRects() const { return boxRects_; }
  void Wait(int milliseconds) override;
  void Pump() override;
  ui::TControl* FocusedControl() const override;

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) noexcept;
  // Answers what shows, the topmost first.
  void AnswerWhatShows();
  void AnswerMessageBox(HWND box);
  // False when no modal form waits for an answer.
  bool AnswerModalForm();
  // In Win32CommandDriver.cpp; false when no such window shows.
  bool AnswerCommandWindow();
  void AnswerPopup(HWND menu);
  void AnswerFileDialog(HWND dialog);
  void AnswerFolderDialog(HWND dialog);
  // Something has waited for an answer longer than any test would.
  bool Overdue(const void* what);

  // A speed button is no system button: it takes the mouse itself.
  void ClickSpeedButton(ui::TSpeedButton& button);
  void MouseOnRow(ui::TListBox& listBox, int index, bool twice);
  void ClickRow(ui::TListView& listView, int index, bool twice);

  UINT_PTR timer_ = 0;
  std::vector<MessageBoxSeen> seen_;
  std::vector<RECT> boxRects_;
  // Windows answered once, by handle: a new form may take the place of a
  // freed one in memory.
  std::set<HWND> answeredForms_;
  std::set<HWND> answeredBoxes_;
  std::set<HWND> answeredCommands_;
  // Folder dialogs typed in, and those cancelled after that.
  std::set<HWND> typed_;
  std::set<HWND> cancelled_;
  const void* waiting_ = nullptr;
  ULONGLONG since_ = 0;
};

}  // namespace uitest
