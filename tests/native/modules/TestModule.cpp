// A shared object that the library tests load by its full path.
extern "C" int LumbrelTestModuleValue() { return 42; }
