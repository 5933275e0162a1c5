#include "frames/CacheSizeFrame.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "database/DIniFile.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/SystemPlaces.h"
#include "platform/Text.h"

namespace frames {
namespace {

constexpr const char* kSection = "vcache";
constexpr const char* kMinKey = "MinFileCache";
constexpr const char* kMaxKey = "MaxFileCache";
constexpr const char* kChunkKey = "ChunkSize";

constexpr const char* kInfo =
    "Рекомендуется ставить  Минимум и Максимум\r\nравными четверти Вашего ОЗУ. Если у Вас "
    "более\r\n128Мб, то оставьте 32Мб под кеш (выделение \r\nбольшего объема скорее всего "
    "результата не даст).";
constexpr const char* kBadCharacter = "Ошибочный символ: вводите только цифры";

constexpr int kInfoTag = 4;
constexpr int kGapAfterInfo = 40;
constexpr int kGap = 4;

// What the user is told of a number that no 32-bit field holds.
std::string OutOfRangeMessage(const std::string& text) {
  if (text.starts_with('-')) {
    return "Число слишком мало: " + text +
           ". Наименьшее допустимое значение: -2147483648. Ничего не записано.";
  }
  return "Число слишком велико: " + text +
         ". Наибольшее допустимое значение: 2147483647. Ничего не записано.";
}

// A number typed into a field; one outside 32 bits is none.
std::optional<std::int32_t> TypedNumber(std::string_view text) {
  const auto value = text::DecimalNumber(text, INT32_MIN, INT32_MAX);
  if (!value) return std::nullopt;
  return static_cast<std::int32_t>(*value);
}

// A stored size in whole megabytes, truncated toward zero. The frame writes
// sizes from 2 GB up as 64-bit numbers, so those read back too.
std::optional<std::int32_t> StoredMegabytes(std::string_view text) {
  if (const auto kilobytes = database::ParseInteger(text)) return *kilobytes / 1024;
  const size_t blanks = std::min(text.find_first_not_of(' '), text.size());
  const auto kilobytes = text::DecimalNumber(text.substr(blanks));
  if (!kilobytes || *kilobytes / 1024 < INT32_MIN || *kilobytes / 1024 > INT32_MAX) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(*kilobytes / 1024);
}

// Megabytes go to the file as kilobytes, in 64 bits: 2 GB and more leave the
// 32-bit range. Zero removes the key.
void WriteSize(database::TDIniFile& document, const char* key, std::int32_t megabytes) {
  if (megabytes == 0) {
    document.DeleteKey(kSection, key);
  } else {
    document.WriteString(kSection, key, std::to_string(std::int64_t{megabytes} * 1024));
  }
}

}  // namespace

TCacheSizeFrame::TCacheSizeFrame(ui::TComponent* owner) : TBuiltInFrame(owner, kSettings) {
  SetName("CacheSizeFrame");
  SetBounds(0, 0, 320, 240);
  systemIniPath_ = platform::WindowsFile(platform::kSystemIni);
  Build(LoadTime::AtOnce);
}

void TCacheSizeFrame::BuildControls() {
  Label1 = AddLabel("Label1", 0, "Минимум, Мб");
  edMin = AddField(kSettings[0], 1);
  Label2 = AddLabel("Label2", 2, "Максимум, Мб");
  edMax = AddField(kSettings[1], 3);
  lbInfo = AddLabel("lbInfo", kInfoTag, kInfo);
  Label3 = AddLabel("Label3", 5, "ChunkSize");
  edChunk = AddField(kSettings[2], 6);
  for (ui::TLabel* label : {Label1, Label2, Label3}) label->SetHint(kHint);
  LayOut();
}

ui::TLabel* TCacheSizeFrame::AddLabel(const char* name, int tag, const std::string& caption) {
  auto* label = new ui::TLabel(this);
  label->SetName(name);
  label->SetParent(this);
  label->SetTag(tag);
  label->SetLeft(16);
  label->SetCaption(caption);
  return label;
}

ui::TEdit* TCacheSizeFrame::AddField(const FrameSetting& setting, int tag) {
  auto* field = new ui::TEdit(this);
  field->SetName(std::string(setting.control));
  field->SetParent(this);
  field->SetTag(tag);
  field->SetBounds(8, 0, 121, ui::metrics::kEditHeight);
  field->SetHint(std::string(setting.hint));
  field->OnChange = [this](ui::TObject* sender) { edCacheChange(sender); };
  return field;
}

void TCacheSizeFrame::Load() {
  {
    const database::TDIniFile document(systemIniPath_);
    edMin->SetText(document.ReadString(kSection, kMinKey, "0"));
    edMax->SetText(document.ReadString(kSection, kMaxKey, "0"));
    edChunk->SetText(document.ReadString(kSection, kChunkKey, "0"));
  }
  const auto min = StoredMegabytes(edMin->Text());
  const auto max = StoredMegabytes(edMax->Text());
  edMin->SetText(std::to_string(min && max ? *min : 0));
  edMax->SetText(std::to_string(min && max ? *max : 0));
}

void TCacheSizeFrame::LayOut() {
  std::vector<ui::TControl*> controls;
  for (int i = 0; i < ControlCount(); ++i) controls.push_back(Controls(i));
  std::stable_sort(
      controls.begin(), controls.end(),
      [](const ui::TControl* a, const ui::TControl* b) { return a->Tag() < b->Tag(); });
  int top = 0;
  for (ui::TControl* control : controls) {
    control->SetTop(top);
    top += control->Height() + (control->Tag() == kInfoTag ? kGapAfterInfo : kGap);
  }
}

void TCacheSizeFrame::edCacheChange(ui::TObject* sender) {
  if (Filling()) return;
  int badFields = 0;
  std::vector<std::string> outOfRange;
  const auto value = [&badFields, &outOfRange](const ui::TEdit& field) -> std::int32_t {
    if (const auto number = TypedNumber(field.Text())) return *number;
    if (text::IsDecimalText(field.Text())) {
      outOfRange.push_back(OutOfRangeMessage(field.Text()));
    } else if (!field.Text().empty()) {
      ++badFields;
    }
    return 0;
  };
  std::int32_t min = value(*edMin);
  std::int32_t max = value(*edMax);
  const std::int32_t chunk = value(*edChunk);
  // Told once the write is done or refused: a message box lets the messages
  // through, and a keystroke it lets in starts from the file as it is, with
  // no write of this change still to come.
  const auto tell = [badFields, &outOfRange] {
    for (const std::string& message : outOfRange) ui::ShowMessage(message);
    for (int i = 0; i < badFields; ++i) ui::ShowMessage(kBadCharacter);
  };
  // A number too large to hold is no reason to delete its key: the change
  // waits until the field holds one that fits.
  if (!outOfRange.empty()) {
    tell();
    return;
  }
  WriteChange(
      [&] {
        const auto filling = FillingScope();
        WriteCache(sender, min, max, chunk);
      },
      tell);
}

void TCacheSizeFrame::WriteCache(ui::TObject* sender, std::int32_t min, std::int32_t max,
                                 std::int32_t chunk) {
  if (min > max && sender == edMin) {
    edMax->SetText(std::to_string(min));
    max = min;
  }
  if (min > max && sender == edMax) {
    edMin->SetText(std::to_string(max));
    min = max;
  }
  database::TDIniFile document(systemIniPath_);
  WriteSize(document, kMinKey, min);
  WriteSize(document, kMaxKey, max);
  if (chunk == 0) {
    document.DeleteKey(kSection, kChunkKey);
  } else {
    document.WriteInteger(kSection, kChunkKey, chunk);
  }
}

}  // namespace frames
