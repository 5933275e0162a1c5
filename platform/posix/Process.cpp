#include "platform/Process.h"

// Linux runs only the native tests, one process at a time: there is no other
// instance to meet and no speaker to sound.
namespace platform {

SingleInstance::SingleInstance(std::string_view) {}
SingleInstance::~SingleInstance() = default;
void Beep(unsigned, unsigned) {}

}  // namespace platform
