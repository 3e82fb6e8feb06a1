// The sanitizer builds (every test program, the fuzz targets and the programs
// of qterm_sanitizer_defaults): the font fallback patterns that Qt's font engines
// keep in fontconfig for the life of the process, what the web engine's own
// library keeps of a closed page, and the read buffer of the D-Bus connection
// that Qt's D-Bus thread keeps open until the process ends (1,032 bytes
// grown by _dbus_read, on a real display) are not leaks of ours. That buffer's
// stack, as the fast unwinder takes it, holds only libdbus's frame.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libQt6WebEngineCore.so\nleak:libdbus-1.so.3\n";
}

// The web engine's library frees some of its own objects through a pointer
// of another size when a page closes; the sized-delete check cannot be told
// to skip one library, so it is off (ASAN_OPTIONS can still set it).
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }
