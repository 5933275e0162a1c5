#include "frames/MenuCreateFrame.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "forms/ProgramImages.h"
#include "frames/EditCreateForm.h"
#include "platform/Registry.h"
#include "platform/SystemPlaces.h"
#include "ui/Exception.h"

namespace frames {
namespace {

constexpr int kButtonWidth = 104;
constexpr int kButtonHeight = 25;
// Keys of the root read between two looks at the clock.
constexpr int kKeysPerSlice = 16;

}  // namespace

TMenuCreateFrame::TMenuCreateFrame(ui::TComponent* owner) : TBuiltInFrame(owner, kSettings) {
  SetName("MenuCreateFrame");
  SetAutoScroll(false);
  SetBounds(0, 0, 320, 240);
  Build(LoadTime::AfterShow);
}

void TMenuCreateFrame::BuildControls() {
  ImageList1 = new ui::TImageList(this);
  ImageList1->SetName("ImageList1");
  forms::AddProgramImages(*ImageList1);

  Bevel1 = new ui::TBevel(this);
  Bevel1->SetName("Bevel1");
  Bevel1->SetParent(this);
  Bevel1->SetShape(ui::bsTopLine);
  Bevel1->SetBounds(0, 0, 320, 2);
  Bevel1->SetAlign(ui::alTop);

  Panel1 = new ui::TPanel(this);
  Panel1->SetName("Panel1");
  Panel1->SetParent(this);
  Panel1->SetBounds(0, 2, 320, kButtonHeight + 4);
  Panel1->SetAlign(ui::alTop);
  const auto button = [this](const char* name, const char* caption, forms::ProgramImage image,
                             const char* hint, int index) {
    auto* speed = new ui::TSpeedButton(this);
    speed->SetName(name);
    speed->SetParent(Panel1);
    speed->SetFlat(true);
    speed->SetImages(ImageList1);
    speed->SetImageIndex(image);
    speed->SetCaption(caption);
    speed->SetHint(hint);
    speed->SetEnabled(false);
    speed->SetBounds(2 + index * (kButtonWidth + 2), 2, kButtonWidth, kButtonHeight);
    return speed;
  };
  sbAdd = button("sbAdd", "Добавить", forms::piAdd, "Добавить тип файла в меню \"Создать\"", 0);
  sbAdd->OnClick = [this](ui::TObject* sender) { sbAddClick(sender); };
  sbDelete = button("sbDelete", "Удалить", forms::piDelete,
                    "Убрать выбранный тип файла из меню \"Создать\"", 1);
  sbDelete->OnClick = [this](ui::TObject* sender) { sbDeleteClick(sender); };
  sbEdit = button("sbEdit", "Редактировать", forms::piEdit,
                  "Изменить, что создаётся для выбранного типа файла", 2);
  sbEdit->OnClick = [this](ui::TObject* sender) { sbEditClick(sender); };

  lstMenuCreate = new ui::TListBox(this);
  lstMenuCreate->SetName("lstMenuCreate");
  lstMenuCreate->SetParent(this);
  lstMenuCreate->SetBorderStyle(ui::bsNone);
  lstMenuCreate->SetBounds(0, 31, 320, 209);
  lstMenuCreate->SetAlign(ui::alClient);
  lstMenuCreate->OnClick = [this](ui::TObject* sender) { lstMenuCreateClick(sender); };
}

void TMenuCreateFrame::Load() {
  const int selected = lstMenuCreate->ItemIndex();
  std::string text = selected >= 0 ? lstMenuCreate->Items()[selected] : std::string();
  // The reader keeps a reference to its registry object: both live as long
  // as the load.
  struct Walk {
    platform::TRegistry registry;
    std::optional<ShellNewReader> reader;
  };
  auto walk = std::make_shared<Walk>();
  walk->reader.emplace(walk->registry);
  LoadInSlices(*lstMenuCreate, [this, walk, selected, text = std::move(text)] {
    ShellNewReader& reader = *walk->reader;
    if (!reader.Step(kKeysPerSlice)) return LoadProgress{reader.Done(), reader.Total()};
    ShowEntries(reader.Take());
    if (selected >= 0) {
      for (int i = lstMenuCreate->Items().Count() - 1; i >= 0; --i) {
        if (lstMenuCreate->Items()[i] == text) {
          lstMenuCreate->SetItemIndex(i);
          break;
        }
      }
      UpdateButtons();
    }
    return LoadProgress{reader.Total(), reader.Total()};
  });
}

void TMenuCreateFrame::BuildList() {
  platform::TRegistry registry;
  ShowEntries(ReadShellNewEntries(registry));
}

void TMenuCreateFrame::ShowEntries(ShellNewEntries entries) {
  // The rows change only with a complete build, so that they stay in step
  // with the entries whatever the walk meets.
  entries_ = std::move(entries);
  lstMenuCreate->Items().Assign(entries_.Descriptions);
  lstMenuCreate->SetItemIndex(-1);
  built_ = true;
  UpdateButtons();
}

void TMenuCreateFrame::UpdateButtons() {
  const bool selected = lstMenuCreate->ItemIndex() >= 0;
  sbDelete->SetEnabled(selected);
  sbEdit->SetEnabled(selected);
  sbAdd->SetEnabled(built_);
}

void TMenuCreateFrame::lstMenuCreateClick(ui::TObject*) { UpdateButtons(); }

void TMenuCreateFrame::sbDeleteClick(ui::TObject*) {
  const int row = lstMenuCreate->ItemIndex();
  if (row < 0 || row >= entries_.Count()) return;
  const auto at = static_cast<std::size_t>(row);
  const std::string key = entries_.ShellNewParents[at] + "\\" + std::string(kShellNew);
  WriteChange([&] {
    platform::TRegistry registry = platform::RegistryAt(platform::RegistryRoot::ClassesRoot);
    const bool denied = !registry.DeleteKey(key) &&
                        platform::LastRegistryRefusal() == platform::RegistryRefusal::AccessDenied;
    // A refused removal leaves the type in the shell's menu: so does its row.
    if (registry.OpenKeyReadOnly(key)) {
      registry.CloseKey();
      throw ui::Exception("Не удалось удалить ключ " +
                          platform::RootKeyName(platform::RegistryRoot::ClassesRoot) + "\\" + key +
                          "\nТип файла остался в меню \"Создать\"." +
                          (denied ? "\nДля этого изменения нужны права администратора." : ""));
    }
    for (auto* list : {&entries_.Extensions, &entries_.Descriptions, &entries_.ShellNewParents}) {
      list->erase(list->begin() + row);
    }
    lstMenuCreate->Items().Delete(row);
    lstMenuCreate->SetItemIndex(-1);
    UpdateButtons();
  });
}

void TMenuCreateFrame::sbEditClick(ui::TObject*) {
  const int row = lstMenuCreate->ItemIndex();
  if (row >= 0 && row < entries_.Count()) RunEditor(row);
}

void TMenuCreateFrame::sbAddClick(ui::TObject*) { RunEditor(-1); }

void TMenuCreateFrame::RunEditor(int row) {
  if (!RunModal([&] {
        ui::Owned<TEditCreateForm> editor(new TEditCreateForm(this));
        if (row >= 0) {
          editor->Prepare(entries_, row);
        } else {
          editor->Prepare(entries_);
        }
        editor->ShowModal();
      })) {
    return;
  }
  // What the editor saved shows; the row it stood on stays selected.
  Reload();
}

}  // namespace frames
