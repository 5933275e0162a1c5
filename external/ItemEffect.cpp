#include "external/ItemEffect.h"

#include <string>

#include "external/RegistryBinding.h"

namespace external {

app::ChangeEffect ItemEffect(const database::TDIniFile& database, std::string_view section) {
  const std::string keyName = database.ReadString(section, "KeyName", "");
  const ItemKeyPlace place = ParseKeyName(keyName);
  const app::ChangeEffect rule = app::EffectOfRegistryPlace(
      place.root, place.path, database.ReadString(section, "KeyValue", ""));
  return app::EffectNamedOr(database.ReadString(section, "Effect", ""), rule, place.path);
}

}  // namespace external
