// GL test programs run under AddressSanitizer in the asan preset. Mesa keeps a few bytes of
// every GL context for good (in a driver module it unloads, so no suppression can name it);
// leak reports are off in these programs only, every other test keeps them.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
