#pragma once
// A change of several registry writes is made whole or not at all: before
// each write the keys it touches are kept, and when a later write fails they
// are put back, each key's values with their data and in their order, and
// the keys the change created are removed again.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/RegistryStore.h"

namespace frames {

class RegistrySavePoint {
 public:
  explicit RegistrySavePoint(platform::RegistryRoot root) : root_(root) {}

  // Before the change writes in the key `path`: keeps its values, or, when
  // it is missing, the first key on the path, which the change will create.
  // A key kept already, or below a key the change creates, is kept once.
  void Keep(std::string_view path);

  // Puts back what was kept, the key kept last first, through the registry
  // services (the journal records it). False when some of it could not be.
  [[nodiscard]] bool PutBack();

 private:
  using Values = std::vector<std::pair<std::string, platform::RegistryValue>>;
  struct Kept {
    std::string path;
    // Nothing: the key was missing, and `path` is the key the change creates.
    std::optional<Values> values;
  };
  bool PutBackValues(const std::string& path, const Values& values);

  platform::RegistryRoot root_;
  std::vector<Kept> kept_;
};

}  // namespace frames
