#pragma once
// The program's own pictures for its actions, menus and tool buttons.
#include "ui/ImgList.h"

namespace forms {

// The program's own pictures, in the order of their indexes.
enum ProgramImage {
  piOptions,
  piInterfaceOptions,
  piPassword,
  piExit,
  piAbout,
  piHelp,
  piRestart,
  piLogOnAgain,
  piQuickRestart,
  piRegistryEditor,
  piControlPanel,
  piOpenFolder,
  piAdd,
  piDelete,
  piMoveUp,
  piMoveDown,
  piMoveLeft,
  piMoveRight,
  piEdit,
  piOk,
  piUninstall,
  piRemoveEntry,
  piProgramImageCount
};

// Appends the program's pictures to `images`, piOptions first.
void AddProgramImages(ui::TImageList& images);
// One of them, for a button's glyph.
ui::TImage ProgramPicture(ProgramImage image);

}  // namespace forms
