#pragma once
// The disk cache limits of section vcache in system.ini: the minimum and the
// maximum shown in megabytes and stored in kilobytes, and the chunk size as
// stored. Every keystroke writes all three; a zero or empty field removes its
// key, which leaves the system's default.
#include <cstdint>
#include <string>

#include "ui/Forms.h"
#include "ui/StdCtrls.h"

namespace frames {

class TCacheSizeFrame : public ui::TFrame {
 public:
  explicit TCacheSizeFrame(ui::TComponent* owner);

  ui::TLabel* Label1;
  ui::TEdit* edMin;
  ui::TLabel* Label2;
  ui::TEdit* edMax;
  ui::TLabel* lbInfo;
  ui::TLabel* Label3;
  ui::TEdit* edChunk;

  // Keeps the minimum not above the maximum and writes the three keys.
  void edCacheChange(ui::TObject* sender);

  // The system.ini of the Windows folder.
  std::string SystemIniPath;
  // Set while the frame puts numbers into its own fields: their changes
  // write nothing.
  bool Updating = false;

 private:
  ui::TLabel* AddLabel(int tag, const std::string& caption);
  ui::TEdit* AddField(int tag);
  void LoadValues();
  void WriteCache(ui::TObject* sender, std::int32_t min, std::int32_t max, std::int32_t chunk);
  // After a refused write-back: the fields show the file as it stayed.
  void ShowStoredValues() noexcept;
  void LayOut();
};

}  // namespace frames
