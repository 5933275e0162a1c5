#pragma once
// The disk cache limits of section vcache in system.ini: the minimum and the
// maximum shown in megabytes and stored in kilobytes, and the chunk size as
// stored. Every keystroke writes all three; a zero or empty field removes its
// key, which leaves the system's default.
#include <cstdint>
#include <string>

#include "frames/BuiltInFrame.h"
#include "platform/SystemPlaces.h"
#include "ui/StdCtrls.h"

namespace frames {

class TCacheSizeFrame : public TBuiltInFrame {
 public:
  explicit TCacheSizeFrame(ui::TComponent* owner);

  static constexpr const char* kHint =
      "Установка параметра в ноль соответствует \r\nзначению по умолчанию (и не рекомендуется:).";
  static constexpr FrameSetting kSettings[] = {
      {"edMin",
       "Минимум, Мб",
       kHint,
       {SettingPlace::Kind::File, {}, platform::kSystemIni, "vcache\\MinFileCache"}},
      {"edMax",
       "Максимум, Мб",
       kHint,
       {SettingPlace::Kind::File, {}, platform::kSystemIni, "vcache\\MaxFileCache"}},
      {"edChunk",
       "ChunkSize",
       kHint,
       {SettingPlace::Kind::File, {}, platform::kSystemIni, "vcache\\ChunkSize"}},
  };

  ui::TLabel* Label1 = nullptr;
  ui::TEdit* edMin = nullptr;
  ui::TLabel* Label2 = nullptr;
  ui::TEdit* edMax = nullptr;
  ui::TLabel* lbInfo = nullptr;
  ui::TLabel* Label3 = nullptr;
  ui::TEdit* edChunk = nullptr;

  // Keeps the minimum not above the maximum and writes the three keys.
  void edCacheChange(ui::TObject* sender);

  // The system.ini of the Windows folder.
  const std::string& SystemIniPath() const { return systemIniPath_; }

 protected:
  void BuildControls() override;
  void Load() override;

 private:
  ui::TLabel* AddLabel(const char* name, int tag, const std::string& caption);
  ui::TEdit* AddField(const FrameSetting& setting, int tag);
  void WriteCache(ui::TObject* sender, std::int32_t min, std::int32_t max, std::int32_t chunk);
  void LayOut();

  std::string systemIniPath_;
};

}  // namespace frames
