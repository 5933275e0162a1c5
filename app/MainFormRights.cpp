// The main window and the rights it runs with: a change refused for lack of
// an administrator's rights on the machine's keys offers to start the program
// again with them, on the same frame; the caption says when it has them; and
// the command line's /frame shows the named frame once the window is up.
#include "app/CommandLine.h"
#include "app/MainForm.h"
#include "app/ProgramEnvironment.h"
#include "platform/Registry.h"
#include "platform/Shell.h"

namespace app {
namespace {

// What the machine's keys refuse a user without an administrator's rights.
bool NeedsAdministrator(const platform::WriteRefusal& refusal) {
  return refusal.AccessDenied() && (refusal.Root() == platform::RegistryRoot::LocalMachine ||
                                    refusal.Root() == platform::RegistryRoot::ClassesRoot);
}

}  // namespace

std::string TMainForm::CaptionTitle() const {
  return ui::Application->Title() + (Environment().Elevated ? " (администратор)" : "");
}

void TMainForm::ShowStartFrame() {
  const std::string& title = Environment().StartFrame;
  if (title.empty()) return;
  for (ui::TTreeNode* node = tvList->Items().GetFirstNode(); node; node = node->GetNext()) {
    if (node->Text() == title) {
      tvList->SetSelected(node);
      return;
    }
  }
  ui::ShowMessage("Фрейм «" + title + "» не найден в дереве настроек.");
}

bool TMainForm::OfferAdministratorRights(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const platform::WriteRefusal& refusal) {
    if (!NeedsAdministrator(refusal) || Environment().Elevated) return false;
    const int answer = ui::Application->MessageBox(
        refusal.Message() + "\n\nПерезапустить с правами администратора?", ui::Application->Title(),
        ui::mb::kYesNo | ui::mb::kIconStop);
    if (answer == ui::idYes) RestartElevated();
    return true;
  } catch (...) {
    return false;
  }
}

void TMainForm::RestartElevated() {
  switch (platform::CurrentShell().StartElevated("/frame " + QuotedArgument(FFrameTitle))) {
    case platform::Shell::Elevation::Started:
      // The new one waits for this one to end before it shows.
      Close();
      break;
    case platform::Shell::Elevation::Cancelled:
      break;
    case platform::Shell::Elevation::Failed:
      ui::ShowMessage("Не удалось запустить программу с правами администратора.");
      break;
  }
}

}  // namespace app
