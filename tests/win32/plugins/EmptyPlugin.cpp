// A library with none of the plug-in functions.
extern "C" __declspec(dllexport) int __stdcall Unrelated() { return 7; }
