#pragma once
// A multi-line edit field.
#include <string>
#include <string_view>

#include "ui/StdCtrls.h"
#include "ui/Strings.h"

namespace ui {

// A memo keeps '\n' between its lines; the system's texts and files keep
// CR LF. Each CR LF becomes '\n'; a lone CR stays.
std::string MemoText(std::string_view crLfText);
// Each '\n' becomes CR LF, also in text that holds CR LF already.
std::string CrLfText(std::string_view memoText);

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// A multi-line edit. Text and Lines are two views of one content: lines end
// with '\n' inside the program whatever the window uses.
class TMemo : public TEdit {
 public:
  explicit TMemo(TComponent* owner);
  // Changing a line changes Text and so raises OnChange once per change.
  TStrings& Lines() { return lines_; }
  const TStrings& Lines() const { return lines_; }
  TScrollStyle ScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle scrollBars);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool wordWrap);
  // With WantTabs, Tab types a tab character instead of moving the focus.
  bool WantTabs() const { return wantTabs_; }
  void SetWantTabs(bool wantTabs) { wantTabs_ = wantTabs; }
  bool WantsKey(TKey key, TShiftState shift) const override;

  // The text the window shows, line breaks as "\r\n" or "\n".
  void NativeMemoChanged(const std::string& text);

 protected:
  std::unique_ptr<ControlPeer> CreatePeer(Backend& backend) override;
  void TextChanged() override;

 private:
  void LinesChanged();
  void RecreateWindow();
  TStrings lines_;
  TScrollStyle scrollBars_ = ssNone;
  bool wordWrap_ = true;
  bool wantTabs_ = false;
  bool loadingLines_ = false;
};

}  // namespace ui
