#include "app/JournalExportForm.h"

#include <string>

namespace app {
namespace {

constexpr int kClientWidth = 360;
constexpr int kMargin = 8;
constexpr int kRowHeight = 22;

}  // namespace

TJournalExportForm::TJournalExportForm(ui::TComponent* owner, std::size_t changes) : TForm(owner) {
  SetName("JournalExportForm");
  SetBorderStyle(ui::bsDialog);
  SetBorderIcons(ui::biSystemMenu);
  SetPosition(ui::poDesktopCenter);
  SetCaption(ui::Application->Title() + " : Для других компьютеров");
  const int width = kClientWidth - 2 * kMargin;
  int top = kMargin;

  lChosen = new ui::TLabel(this);
  lChosen->SetName("lChosen");
  lChosen->SetParent(this);
  lChosen->SetCaption("Выбрано изменений: " + std::to_string(changes) + ". Сохранить их как:");
  lChosen->SetBounds(kMargin, top, width, 13);
  top += 21;

  const auto addFormat = [&](const char* name, const char* caption, const char* hint) {
    auto* button = new ui::TRadioButton(this);
    button->SetName(name);
    button->SetParent(this);
    button->SetCaption(caption);
    button->SetShowHint(true);
    button->SetHint(hint);
    button->SetBounds(kMargin + 8, top, width - 8, ui::metrics::kCheckBoxHeight);
    top += kRowHeight;
    return button;
  };
  rbReg = addFormat("rbReg", "Файл реестра (.reg)",
                    "Для редактора реестра и reg import: UTF-16, Windows Registry Editor 5.00");
  rbPol = addFormat("rbPol", "Папка групповой политики (Registry.pol и gpt.ini)",
                    "Локальная политика или файлы для объекта групповой политики домена");
  rbAnsible = addFormat("rbAnsible", "Сценарий Ansible (.yml)",
                        "Задачи ansible.windows.win_regedit для ansible-playbook");
  rbWinGet = addFormat("rbWinGet", "Конфигурация WinGet (.winget)",
                       "Ресурсы Registry для winget configure");
  rbReg->SetChecked(true);
  top += 4;

  cbRevert = new ui::TCheckBox(this);
  cbRevert->SetName("cbRevert");
  cbRevert->SetParent(this);
  cbRevert->SetCaption("Прежние значения (откат)");
  cbRevert->SetShowHint(true);
  cbRevert->SetHint(
      "Сохранить то, что было до выбранных изменений: применённое, оно вернёт прежнее");
  cbRevert->SetBounds(kMargin, top, width, ui::metrics::kCheckBoxHeight);
  top += ui::metrics::kCheckBoxHeight + 12;

  bSave = new ui::TButton(this);
  bSave->SetName("bSave");
  bSave->SetParent(this);
  bSave->SetCaption("Сохранить…");
  bSave->SetDefault(true);
  bSave->SetModalResult(ui::mrOk);
  bSave->SetBounds(kClientWidth - kMargin - 2 * 90 - 6, top, 90, ui::metrics::kButtonHeight);
  bCancel = new ui::TButton(this);
  bCancel->SetName("bCancel");
  bCancel->SetParent(this);
  bCancel->SetCaption("Отмена");
  bCancel->SetCancel(true);
  bCancel->SetModalResult(ui::mrCancel);
  bCancel->SetBounds(kClientWidth - kMargin - 90, top, 90, ui::metrics::kButtonHeight);

  SetClientWidth(kClientWidth);
  SetClientHeight(top + ui::metrics::kButtonHeight + kMargin);
  SetActiveControl(rbReg);
}

core::ExportFormat TJournalExportForm::Format() const {
  if (rbPol->Checked()) return core::ExportFormat::Pol;
  if (rbAnsible->Checked()) return core::ExportFormat::Ansible;
  if (rbWinGet->Checked()) return core::ExportFormat::WinGet;
  return core::ExportFormat::Reg;
}

void TJournalExportForm::SetFormat(core::ExportFormat format) {
  switch (format) {
    case core::ExportFormat::Reg:
      rbReg->SetChecked(true);
      break;
    case core::ExportFormat::Pol:
      rbPol->SetChecked(true);
      break;
    case core::ExportFormat::Ansible:
      rbAnsible->SetChecked(true);
      break;
    case core::ExportFormat::WinGet:
      rbWinGet->SetChecked(true);
      break;
  }
}

}  // namespace app
