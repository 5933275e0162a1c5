// A DLL that a test plug-in imports from; it lies beside the plug-in.
extern "C" __declspec(dllexport) int DependencyValue() { return 42; }
