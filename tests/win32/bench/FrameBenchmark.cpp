// How long the main window takes to build its largest factory external frame
// on the real registry, beside the registry work that building it needs (the
// same item reads, opens, queries and closes, without any control). Prints
// both medians and their ratio, and for scale the bare creation of twelve
// check box windows; it measures, it never fails.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/MainForm.h"
#include "app/ProgramEnvironment.h"
#include "database/DIniFile.h"
#include "external/RegistryBinding.h"
#include "frames/FrameCatalogue.h"
#include "platform/Process.h"
#include "platform/Resources.h"
#include "ui/win32/Win32Backend.h"

namespace {

using Clock = std::chrono::steady_clock;

double MedianMicroseconds(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

ui::TTreeNode* NodeTitled(ui::TTreeView& tree, const std::string& title) {
  for (ui::TTreeNode* node = tree.Items().GetFirstNode(); node; node = node->GetNext()) {
    if (node->Text() == title) return node;
  }
  return nullptr;
}

}  // namespace

int main() {
  constexpr int kRounds = 200;
  const std::string exeDir = platform::ExecutableFolder();
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("lumbrel-bench-" + std::to_string(GetCurrentProcessId()));
  std::filesystem::create_directories(folder);
  const std::u8string folderText = folder.u8string() + u8"\\";

  ui::ApplicationScope scope(ui::win32::CreateBackend());
  ui::Application->SetTitle("Lumbrel 3.06");
  app::ScopedEnvironment environment(app::ProgramEnvironment{
      std::string(folderText.begin(), folderText.end()),
      [&] { return platform::ResourceBytesOf(exeDir + "Lumbrel.exe", "INIDB", "ORIGINAL_DB"); }});

  // Selecting this frame's node must only tear down what was shown before.
  const frames::ScopedBuiltInFrame unbuilt({"HideDiskFrame", "", nullptr});
  std::vector<double> frame, bare, windows;
  {
    auto* form = new app::TMainForm(ui::Application);
    form->Show();
    ui::Application->ProcessMessages();
    ui::TTreeNode* desktop = NodeTitled(*form->tvList, "Desktop");
    // A frame the program cannot build (see above): selecting it only tears down.
    ui::TTreeNode* empty = NodeTitled(*form->tvList, "Логические диски");
    for (int round = 0; round < kRounds; ++round) {
      form->tvList->SetSelected(empty);
      const auto start = Clock::now();
      form->tvList->SetSelected(desktop);
      frame.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    // The windows alone: a plain child with twelve check boxes, no layer.
    HWND parent = ui::win32::Handle(*form->MainPanel);
    for (int round = 0; round < kRounds / 4; ++round) {
      const auto start = Clock::now();
      HWND face = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 300, 300, parent,
                                  nullptr, nullptr, nullptr);
      for (int i = 0; i < 12; ++i) {
        HWND box = CreateWindowExW(0, L"BUTTON", L"Выключить Active Desktop",
                                   WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 4, 4 + 21 * i, 250, 17,
                                   face, nullptr, nullptr, nullptr);
        SendMessageW(box, BM_SETCHECK, i % 2, 0);
      }
      windows.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
      ui::Application->ProcessMessages();
      DestroyWindow(face);
    }
    const std::string databasePath = form->IniFileName();
    form->Free();

    database::TDIniFile database(databasePath);
    for (int round = 0; round < kRounds; ++round) {
      const auto start = Clock::now();
      const int count = database.ReadInteger("0014", "Items", 0);
      for (int n = 0; n < count; ++n) {
        const std::string item = database.ReadString("0014", "Item" + std::to_string(n), "");
        switch (external::ReadItemKind(database, item)) {
          case external::ItemKind::CheckBox:
            (void)external::ReadCheckBoxState(database, item);
            break;
          case external::ItemKind::EditText:
            (void)external::ReadEditText(database, item);
            break;
          default:
            break;
        }
      }
      bare.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);

  const double frameMedian = MedianMicroseconds(frame);
  const double bareMedian = MedianMicroseconds(bare);
  std::printf(
      "Desktop frame (12 items), %d rounds: frame %.0f us, registry alone %.0f us, "
      "ratio %.2f; twelve bare check box windows %.0f us\n",
      kRounds, frameMedian, bareMedian, frameMedian / bareMedian, MedianMicroseconds(windows));
  return 0;
}
