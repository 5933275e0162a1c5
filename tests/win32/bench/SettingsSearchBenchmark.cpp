// How long the search of settings takes: the index built over the factory
// database and over a database of 10 000 items, and the results of every
// keystroke of a few queries over those 10 000, the matcher alone and with
// the window's list filled, each beside a bare substring scan of the same
// texts. Prints medians and the slowest keystroke; it measures, it never fails.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/AppInfo.h"
#include "app/BuiltInSettings.h"
#include "app/SettingsSearchForm.h"
#include "core/FrameTreeLoader.h"
#include "core/SettingsIndex.h"
#include "database/DIniFile.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/Resources.h"
#include "platform/Text.h"
#include "ui/win32/Win32Backend.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFrames = 100;
constexpr int kItemsPerFrame = 100;
constexpr int kRounds = 7;

double Milliseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

double Median(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

double Time(const std::function<void()>& step) {
  const auto start = Clock::now();
  step();
  return Milliseconds(Clock::now() - start);
}

class NoTree : public core::TFrameTreeSink {
 public:
  void AddRootNode(const std::string&, size_t) override {}
  void AddChildNode(size_t, const std::string&, size_t) override {}
  void ShowMessage(const std::string&) override {}
};

std::string TempFolder() {
  wchar_t path[MAX_PATH];
  GetTempPathW(MAX_PATH, path);
  std::string folder =
      text::Narrow(path) + "LumbrelSearchBench" + std::to_string(GetCurrentProcessId()) + "\\";
  (void)platform::MakeDirectory(folder);
  (void)platform::MakeDirectory(folder + "ini");
  return folder;
}

// Items as a user's database has them: a caption of a few words, a hint, a
// key and a value name, two states' data.
std::string ManyItems() {
  std::string db = "[Main]\r\nFrames=" + std::to_string(kFrames) + "\r\n";
  for (int f = 0; f < kFrames; ++f)
    db += "Frame" + std::to_string(f) + "=F" + std::to_string(f) + "\r\n";
  db += "\r\n";
  for (int f = 0; f < kFrames; ++f) {
    db += "[F" + std::to_string(f) + "]\r\nTitle=Раздел настроек " + std::to_string(f) +
          "\r\nType=External\r\nItems=" + std::to_string(kItemsPerFrame) + "\r\n";
    for (int i = 0; i < kItemsPerFrame; ++i) {
      db += "Item" + std::to_string(i) + "=I" + std::to_string(f * kItemsPerFrame + i) + "\r\n";
    }
    db += "\r\n";
  }
  const char* words[] = {"Отключить", "Скрыть", "Показывать", "Разрешить", "Запретить"};
  const char* things[] = {"значок", "пункт меню", "подсказку", "окно", "анимацию", "ёлку"};
  for (int n = 0; n < kFrames * kItemsPerFrame; ++n) {
    const std::string id = std::to_string(n);
    db += "[I" + id + "]\r\nType=CheckBox\r\nTitle=" + words[n % 5] + " " + things[n % 6] +
          " номер " + id + "\r\nHint=Действует после перезапуска Проводника, вариант " + id +
          "\r\nKeyName=HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\"
          "Bench" +
          std::to_string(n % 97) + "\r\nKeyValue=NoThing" + id +
          "\r\nValueType=DWORD\r\nValueOn=1\r\nValueOff=0\r\n\r\n";
  }
  return db;
}

struct Loaded {
  core::TFrameList frames;
  void Load(const std::string& path, const std::string& exeDir) {
    NoTree tree;
    core::LoadDatabase(path, exeDir, frames, tree);
  }
};

core::SettingsIndex Build(const core::TFrameList& frames) {
  return core::SettingsIndex::Build(frames, app::BuiltInSettings,
                                    core::PluginDescriptions::Session());
}

// Every row's texts as they are shown, one string each, for the bare scan.
std::vector<std::string> RowTexts(const core::SettingsIndex& index) {
  std::vector<std::string> texts;
  for (size_t i = 0; i < index.Count(); ++i) {
    const core::SettingRow& row = index.Row(i);
    texts.push_back(row.name + "\n" + row.frameTitle + "\n" + row.where);
  }
  return texts;
}

size_t BareScan(const std::vector<std::string>& texts, const std::string& query) {
  size_t found = 0;
  for (const std::string& text : texts) found += text.find(query) != std::string::npos;
  return found;
}

// Each query as it is typed, one prefix per keystroke.
std::vector<std::string> Keystrokes() {
  std::vector<std::string> prefixes;
  for (const std::string query :
       {"скрыть пункт", "перезапуска 4711", "Policies\\Bench42\\NoThing4", "елку"}) {
    const std::u32string points = text::CodePoints(query);
    for (size_t n = 1; n <= points.size(); ++n) {
      std::string prefix;
      for (size_t i = 0; i < n; ++i) prefix += text::Narrow(std::wstring(1, points[i]));
      prefixes.push_back(prefix);
    }
  }
  return prefixes;
}

}  // namespace

int main() {
  ui::ApplicationScope scope(ui::win32::CreateBackend());
  ui::Application->SetTitle(app::kApplicationTitle);
  const std::string folder = TempFolder();

  const std::string factoryPath = folder + "ini\\Lumbrel.ini";
  platform::WriteFileAtomically(
      factoryPath, platform::ResourceBytesOf(platform::ExecutableFolder() + "Lumbrel.exe", "INIDB",
                                             "ORIGINAL_DB"));
  Loaded factory;
  factory.Load(factoryPath, folder);
  std::vector<double> factoryBuild;
  size_t factoryRows = 0;
  for (int round = 0; round < kRounds; ++round) {
    factoryBuild.push_back(Time([&] { factoryRows = Build(factory.frames).Count(); }));
  }

  const std::string manyPath = folder + "ini\\Many.ini";
  platform::WriteFileAtomically(manyPath, text::ToCp1251(ManyItems()));
  Loaded many;
  many.Load(manyPath, folder);
  std::vector<double> manyBuild;
  core::SettingsIndex index;
  for (int round = 0; round < kRounds; ++round) {
    manyBuild.push_back(Time([&] { index = Build(many.frames); }));
  }
  const std::vector<std::string> texts = RowTexts(index);
  std::vector<double> parse;
  for (int round = 0; round < kRounds; ++round) {
    parse.push_back(Time([&] { database::TDIniFile ini(manyPath); }));
  }

  std::vector<double> find, bare, window;
  size_t found = 0;
  auto* form = new app::TSettingsSearchForm(ui::Application);
  form->BuildIndex = [&] { return Build(many.frames); };
  form->Open();
  form->Index();
  ui::Application->ProcessMessages();
  for (const std::string& query : Keystrokes()) {
    std::vector<double> f, b, w;
    for (int round = 0; round < kRounds; ++round) {
      f.push_back(Time([&] { found += index.Find(query).size(); }));
      b.push_back(Time([&] { found += BareScan(texts, query); }));
    }
    find.push_back(Median(f));
    bare.push_back(Median(b));
    // The window's own keystroke: the text changed, the list filled and painted.
    window.push_back(Time([&] {
      form->edQuery->SetText(query);
      UpdateWindow(ui::win32::Handle(*form->lvResults));
    }));
  }
  form->Free();
  ui::Application->ProcessMessages();
  (void)platform::RemoveFile(factoryPath);
  (void)platform::RemoveFile(manyPath);
  RemoveDirectoryW(text::Widen(folder + "ini").c_str());
  RemoveDirectoryW(text::Widen(folder).c_str());

  const auto slowest = [](const std::vector<double>& samples) {
    return *std::max_element(samples.begin(), samples.end());
  };
  std::printf("index, factory database (%zu rows): %.2f ms (median of %d)\n", factoryRows,
              Median(factoryBuild), kRounds);
  std::printf("index, %d items (%zu rows): %.2f ms (median of %d)\n", kFrames * kItemsPerFrame,
              index.Count(), Median(manyBuild), kRounds);
  std::printf("  of which the file read: %.2f ms (median of %d)\n", Median(parse), kRounds);
  std::printf("keystroke over %zu rows, %zu keystrokes:\n", index.Count(), find.size());
  std::printf("  search:            median %.2f ms, slowest %.2f ms\n", Median(find),
              slowest(find));
  std::printf("  bare substring:    median %.2f ms, slowest %.2f ms\n", Median(bare),
              slowest(bare));
  std::printf("  ratio of medians:  %.2f\n", Median(find) / Median(bare));
  std::printf("  window, list shown: median %.2f ms, slowest %.2f ms\n", Median(window),
              slowest(window));
  std::printf("(%zu rows found in all)\n", found);
  return 0;
}
