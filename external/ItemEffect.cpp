#include "external/ItemEffect.h"

#include <string>

#include "external/RegistryBinding.h"

namespace external {

core::ChangeEffect ItemEffect(const database::TDIniFile& database, std::string_view section) {
  const std::string keyName = database.ReadString(section, "KeyName", "");
  const ItemKeyPlace place = ParseKeyName(keyName);
  const core::ChangeEffect rule = core::EffectOfRegistryPlace(
      place.root, place.path, database.ReadString(section, "KeyValue", ""));
  return core::EffectNamedOr(database.ReadString(section, "Effect", ""), rule, place.path);
}

}  // namespace external
