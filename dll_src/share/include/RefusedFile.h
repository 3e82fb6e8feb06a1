// A file a store refuses to read is kept for the user under a name of its
// own: "<file><suffix>-<YYYYmmdd-HHMMSS>" (local time), "-2", "-3" ... after
// it when that name is taken, so a file refused again never replaces the
// copy kept the first time.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

enum class KeepRefused { Copy, Move };

// The free stamped name beside the file (empty when a hundred are taken).
// The local time as a copy's stamp ("20261231-093512").
std::string LocalStamp();
std::filesystem::path FreeStampedName(const std::filesystem::path& file, const std::string& suffix);
// The file copied or moved there; the copy's path, empty when it could not be kept.
// A copy asked for a file whose bytes a kept copy already holds is that copy.
std::filesystem::path KeepRefusedFile(const std::filesystem::path& file, const std::string& suffix, KeepRefused how);

// Every file refused in this run, with the copy kept (empty: none could be
// kept), waits here until the terminal names it to the user. KeepRefusedFile
// notes its file itself; a store that keeps its copy another way notes it.
// Any thread.
struct T_RefusedNote {
  std::filesystem::path m_File;
  std::filesystem::path m_Kept;
};
void NoteRefusedFile(const std::filesystem::path& file, const std::filesystem::path& kept);
// The notes so far, oldest first; the list is empty afterwards.
std::vector<T_RefusedNote> TakeRefusedFiles();
// Called (on the noting thread) after each note: the terminal arms its telling.
void SetRefusedFileListener(void (*pfnNoted)());
