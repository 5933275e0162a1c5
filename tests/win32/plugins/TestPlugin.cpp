// A plug-in with a dependency of its own, exported as plug-ins export: 32-bit
// stdcall with the undecorated name.
extern "C" __declspec(dllimport) int DependencyValue();

extern "C" __declspec(dllexport) int __stdcall PluginValue() { return DependencyValue() + 1; }
