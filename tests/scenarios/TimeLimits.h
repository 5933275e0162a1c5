#pragma once
// How long work that once hung may take now: damaged databases took from
// tens of seconds to minutes and now load in about a second. The native
// build runs unoptimised under sanitizers, beside other tests, so it gets
// more room; the gap to the fault stays wide either way.
#include <chrono>

namespace uitest {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr std::chrono::seconds kPromptly{6};
#else
inline constexpr std::chrono::seconds kPromptly{2};
#endif

}  // namespace uitest
