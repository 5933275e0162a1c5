#pragma once
// When a change made through an external frame's item takes effect: what
// its Effect= key names, or else the rule of the place its KeyName and
// KeyValue point to.
#include <string_view>

#include "core/ChangeEffects.h"
#include "database/DIniFile.h"

namespace external {

core::ChangeEffect ItemEffect(const database::TDIniFile& database, std::string_view section);

}  // namespace external
