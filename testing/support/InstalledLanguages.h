// The installation's languages in a test, as the program's start reads them.
#pragma once

namespace qtest {

// For a test's life: the installation's language setup read as the program's
// start reads it (the setup file and the shipped languages' list, their menu
// commands numbered from the first language id). At the end the process-wide
// language object is as before any start and the start-up's simplified texts
// (unit words, view-type names) are in force again.
class InstalledLanguages {
 public:
  // Listed: the language commands (2520 ...) are made now, for a frame made
  // before; ListedByTheFrame: a frame made after lists them in its menu.
  enum class Commands { Listed, ListedByTheFrame };
  explicit InstalledLanguages(Commands commands = Commands::Listed);
  ~InstalledLanguages();
  InstalledLanguages(const InstalledLanguages&) = delete;
  InstalledLanguages& operator=(const InstalledLanguages&) = delete;

  // The process-wide language object as before any start: nothing read, no
  // list, no menu commands.
  static void Forget();
};

// For a test's life: the language a new installation's program starts in
// (simplified Chinese) set as the program's start sets it: the language id,
// the unit words (万, 亿), the buttons' and tabs' captions and the view
// types' names. At the end the id and the captions are as before and the
// unit words the library's default (萬, 億).
class ProgramStartLanguage {
 public:
  ProgramStartLanguage();
  ~ProgramStartLanguage();
  ProgramStartLanguage(const ProgramStartLanguage&) = delete;
  ProgramStartLanguage& operator=(const ProgramStartLanguage&) = delete;

 private:
  int m_iLanguageId;
  bool m_bButtons, m_bTabs;
};

}  // namespace qtest
