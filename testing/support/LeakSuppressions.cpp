// The sanitizer builds: the font fallback patterns that Qt's font engines
// keep in fontconfig for the life of the process, and what the web engine's
// own library keeps of a closed page, are not leaks of ours.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libQt6WebEngineCore.so\n";
}
