#pragma once
// How long work that once hung may take now: damaged databases took from
// tens of seconds to minutes and now load in about a second. A loaded
// machine has made that two and a half; the native build runs unoptimised
// under sanitizers, beside other tests, so it gets more room still. The gap
// to the fault stays wide either way.
#include <chrono>

namespace uitest {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr std::chrono::seconds kPromptly{8};
#else
inline constexpr std::chrono::seconds kPromptly{4};
#endif

}  // namespace uitest
