#include "FrameOnShow.h"

#include <optional>

#include "external/RegistryBinding.h"
#include "platform/RegistryStore.h"

namespace uitest {
namespace {

// One item's value, where its KeyName and KeyValue put it.
class ItemValue {
 public:
  ItemValue(const database::TDIniFile& database, const std::string& item)
      : name_(database.ReadString(item, "KeyValue", "")) {
    auto key = external::OpenItemKey(database.ReadString(item, "KeyName", ""), true);
    if (!key) return;
    root_ = key->RootKey();
    path_ = key->CurrentPath();
    opened_ = true;
  }
  bool Opened() const { return opened_; }
  std::optional<platform::RegistryValue> Read() const {
    auto key = platform::CurrentRegistryStore().OpenKey(root_, path_, false, true);
    return key ? key->QueryValue(name_) : std::nullopt;
  }
  void Put(const std::optional<platform::RegistryValue>& value) const {
    auto key = platform::CurrentRegistryStore().OpenKey(root_, path_, true, false);
    if (!key) return;
    if (value) {
      (void)key->SetValue(name_, value->type, value->data);
    } else {
      (void)key->DeleteValue(name_);
    }
  }

 private:
  std::string name_;
  platform::RegistryRoot root_ = platform::RegistryRoot::CurrentUser;
  std::string path_;
  bool opened_ = false;
};

bool Same(const std::optional<platform::RegistryValue>& a,
          const std::optional<platform::RegistryValue>& b) {
  if (!a || !b) return !a && !b;
  return a->type == b->type && a->data == b->data;
}

}  // namespace

std::vector<ui::TCheckBox*> CheckBoxesWithin(ui::TWinControl& container) {
  std::vector<ui::TCheckBox*> boxes;
  for (int i = 0; i < container.ControlCount(); ++i) {
    ui::TControl* control = container.Controls(i);
    if (auto* box = dynamic_cast<ui::TCheckBox*>(control)) boxes.push_back(box);
    if (auto* inner = dynamic_cast<ui::TWinControl*>(control)) {
      for (ui::TCheckBox* box : CheckBoxesWithin(*inner)) boxes.push_back(box);
    }
  }
  return boxes;
}

void ExpectEachBoxWritesItsOwnValue(UiDriver& user, const database::TDIniFile& database,
                                    const std::string& frameSection,
                                    const std::vector<ui::TCheckBox*>& boxes) {
  std::vector<std::string> items;
  const int count = database.ReadInteger(frameSection, "Items", 0);
  for (int n = 0; n < count; ++n) {
    const std::string item = database.ReadString(frameSection, "Item" + std::to_string(n), "");
    if (external::ReadItemKind(database, item) == external::ItemKind::CheckBox) {
      items.push_back(item);
    }
  }
  ASSERT_FALSE(items.empty()) << "the frame " << frameSection << " has no check box";
  EXPECT_EQ(boxes.size(), items.size()) << "check boxes on show";
  for (ui::TCheckBox* box : boxes) {
    SCOPED_TRACE(box->Caption());
    std::string own;
    for (auto it = items.begin(); it != items.end(); ++it) {
      if (database.ReadString(*it, "Title", "") == box->Caption()) {
        own = *it;
        items.erase(it);
        break;
      }
    }
    if (own.empty()) {
      ADD_FAILURE() << "a check box on show that no item of the frame has";
      continue;
    }
    const ItemValue value(database, own);
    ASSERT_TRUE(value.Opened());
    const auto before = value.Read();
    user.Click(*box);
    EXPECT_FALSE(Same(value.Read(), before)) << "the click did not write " << own;
    value.Put(before);
  }
}

}  // namespace uitest
