#pragma once
// The text of a message box as it is laid out. A box grows to its widest run
// of text without a blank, so one long registry path once made it wider than
// the screen.
#include <functional>
#include <string>
#include <string_view>

namespace ui {

// `text` with every run between blanks and line ends that is wider than
// `maxWidth` broken into lines that are not: after a path delimiter ('\\' or
// '/') where one lets the line fill, else between two characters. What fits
// stays as it is. `widthOf` measures a piece of text (UTF-8).
std::string BreakLongRuns(std::string_view text, int maxWidth,
                          const std::function<int(std::string_view)>& widthOf);

}  // namespace ui
