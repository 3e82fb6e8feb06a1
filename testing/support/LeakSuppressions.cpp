// The sanitizer builds (every test program, the fuzz targets and the programs
// of qterm_sanitizer_defaults): the font fallback patterns that Qt's font engines
// keep in fontconfig for the life of the process, and what the web engine's
// own library keeps of a closed page, are not leaks of ours.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libQt6WebEngineCore.so\n";
}

// The web engine's library frees some of its own objects through a pointer
// of another size when a page closes; the sized-delete check cannot be told
// to skip one library, so it is off (ASAN_OPTIONS can still set it).
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }
