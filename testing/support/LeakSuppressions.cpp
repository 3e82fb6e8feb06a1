// The sanitizer builds: the font fallback patterns that Qt's font engines
// keep in fontconfig for the life of the process are not leaks of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
