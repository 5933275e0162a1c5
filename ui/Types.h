#pragma once
// The vocabulary of the component layer: enumerations, event signatures and
// the fixed metrics that forms are laid out with.
#include <cstdint>
#include <functional>
#include <string>

namespace ui {

// The root of everything that can send an event.
class TObject {
 public:
  TObject() = default;
  virtual ~TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
};

struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  friend bool operator==(const TRect&, const TRect&) = default;
};

struct TSize {
  int Width = 0;
  int Height = 0;
  friend bool operator==(const TSize&, const TSize&) = default;
};

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

using TAnchors = unsigned;
inline constexpr TAnchors akLeft = 1;
inline constexpr TAnchors akTop = 2;
inline constexpr TAnchors akRight = 4;
inline constexpr TAnchors akBottom = 8;

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
// A form takes any of them; a list box only bsNone or bsSingle.
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };
using TBorderStyle = TFormBorderStyle;
enum TCursor { crDefault, crHandPoint, crHourGlass };
enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TMouseButton { mbLeft, mbRight, mbMiddle };
// What the user did on a scroll bar; scTrack drags the thumb to a position.
enum TScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scTrack, scTop, scBottom };

using TShiftState = unsigned;
inline constexpr TShiftState ssShift = 1;
inline constexpr TShiftState ssAlt = 2;
inline constexpr TShiftState ssCtrl = 4;

// Colours are 0x00BBGGRR; clDefault stands for the system's colour of the kind.
using TColor = std::uint32_t;
inline constexpr TColor clDefault = 0x20000000;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clGray = 0x808080;

using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;

// Virtual key codes, with the values Windows gives them.
using TKey = std::uint16_t;
inline constexpr TKey vkBack = 0x08;
inline constexpr TKey vkTab = 0x09;
inline constexpr TKey vkReturn = 0x0D;
inline constexpr TKey vkEscape = 0x1B;
inline constexpr TKey vkSpace = 0x20;
inline constexpr TKey vkPrior = 0x21;  // Page Up
inline constexpr TKey vkNext = 0x22;   // Page Down
inline constexpr TKey vkEnd = 0x23;
inline constexpr TKey vkHome = 0x24;
inline constexpr TKey vkUp = 0x26;
inline constexpr TKey vkDown = 0x28;
inline constexpr TKey vkDelete = 0x2E;
inline constexpr TKey vkApps = 0x5D;  // the menu key
inline constexpr TKey vkF1 = 0x70;
inline constexpr TKey vkF4 = 0x73;
inline constexpr TKey vkF5 = 0x74;
inline constexpr TKey vkF10 = 0x79;
inline constexpr TKey vkF12 = 0x7B;

// A key with its modifiers, as menus and actions store it: the key code in the
// low byte, scShift / scCtrl / scAlt above.
using TShortCut = std::uint16_t;
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;
TShortCut ShortCut(TKey key, TShiftState shift);

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TKeyEvent = std::function<void(TObject* Sender, TKey& Key, TShiftState Shift)>;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TIdleEvent = std::function<void(TObject* Sender, bool& Done)>;

// Heights at 96 DPI with the 8-point dialog font; the Win32 backend scales
// them with the monitor's DPI. Every coordinate of the portable layer is in
// these 96-DPI pixels.
namespace metrics {
inline constexpr int kLabelHeight = 13;
inline constexpr int kCheckBoxHeight = 17;
inline constexpr int kEditHeight = 21;
inline constexpr int kButtonHeight = 25;
inline constexpr int kDesignDpi = 96;

// `value` * `numerator` / `denominator`, rounded half away from zero as the
// system rounds when it scales by DPI.
inline int MulDiv(int value, int numerator, int denominator) {
  const long long product = static_cast<long long>(value) * numerator;
  const long long half = denominator / 2;
  return static_cast<int>(product >= 0 ? (product + half) / denominator
                                       : -((-product + half) / denominator));
}
}  // namespace metrics

}  // namespace ui
