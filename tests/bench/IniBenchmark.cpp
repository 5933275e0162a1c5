// The INI document against SimpleIni doing the same work: load a file, read
// every key, change one, write it back. Two files: one the size of the
// factory database, one of 5 MB.
// Plain bytes, as our document keeps them; the Debian header compiles its
// templates only where SI_IMPLEMENTATION asks for them.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "database/DIniFile.h"

namespace {

struct Sample {
  std::string path;
  std::vector<std::pair<std::string, std::string>> keys;  // section, key
};

// `sections` sections of `keysPerSection` key lines and one blank line each.
Sample Generate(const std::string& name, int sections, int keysPerSection, int valueLength) {
  static const std::string folder = [] {
    std::string pattern = "/tmp/lumbrel-bench-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
  }();
  Sample sample{folder + "/" + name, {}};
  std::ofstream out(sample.path, std::ios::binary);
  for (int s = 0; s < sections; ++s) {
    char id[8];
    std::snprintf(id, sizeof id, "%04X", s);
    out << "[" << id << "]\r\n";
    for (int k = 0; k < keysPerSection; ++k) {
      const std::string key = k == 0 ? "Title" : "Item" + std::to_string(k);
      out << key << "=" << std::string(static_cast<size_t>(valueLength), 'a' + (k % 26)) << "\r\n";
      sample.keys.emplace_back(id, key);
    }
    out << "\r\n";
  }
  return sample;
}

const Sample& Small() {
  static const Sample sample = Generate("small.ini", 100, 9, 12);  // about 20 KB, 1000 lines
  return sample;
}

const Sample& Large() {
  static const Sample sample = Generate("large.ini", 2500, 100, 12);  // about 5 MB
  return sample;
}

void Lumbrel(benchmark::State& state, const Sample& sample) {
  for (auto _ : state) {
    database::TDIniFile ini(sample.path);
    size_t total = 0;
    for (const auto& [section, key] : sample.keys) total += ini.ReadString(section, key, "").size();
    benchmark::DoNotOptimize(total);
    ini.WriteString(sample.keys[sample.keys.size() / 2].first, "Title", std::to_string(total));
  }
  state.counters["bytes"] = static_cast<double>(std::ifstream(sample.path, std::ios::ate).tellg());
}

void SimpleIni(benchmark::State& state, const Sample& sample) {
  for (auto _ : state) {
    CSimpleIniA ini;
    if (ini.LoadFile(sample.path.c_str()) < 0) state.SkipWithError("load failed");
    size_t total = 0;
    for (const auto& [section, key] : sample.keys) {
      total += std::strlen(ini.GetValue(section.c_str(), key.c_str(), ""));
    }
    benchmark::DoNotOptimize(total);
    ini.SetValue(sample.keys[sample.keys.size() / 2].first.c_str(), "Title",
                 std::to_string(total).c_str());
    if (ini.SaveFile(sample.path.c_str(), false) < 0) state.SkipWithError("save failed");
  }
}

BENCHMARK_CAPTURE(Lumbrel, Small, Small())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SimpleIni, Small, Small())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Lumbrel, Large, Large())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SimpleIni, Large, Large())->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
