// A check box library: says checked until told otherwise, and remembers what
// it is told. Loads of one file share the state.
#include <cstdint>

#include "PluginLog.h"

namespace {
std::int32_t state = 1;
}

LUMBREL_PLUGIN_DLLMAIN

LUMBREL_PLUGIN_EXPORT std::int32_t LUMBREL_PLUGIN_STDCALL CheckBoxFunc(std::int32_t action) {
  plugin::Log("CheckBoxFunc " + std::to_string(action));
  if (action == 2) return state;
  state = action;
  return 0;
}
