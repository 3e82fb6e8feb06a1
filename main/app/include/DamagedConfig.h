// The installation's configuration files that start-up reads before the log-in
// (sys_config.xml, user_info.xml): one that cannot be read as XML (a cut-off
// write, a stray edit) is moved aside under a new name, reported, and start-up
// goes on from the defaults as if it were missing.
#pragma once

#include <string>
#include <vector>

struct T_DamagedConfig {
  std::string m_StrFile;   // the file as it was named (UTF-8)
  std::string m_StrKept;   // where it is kept now ("" when it could not be moved)
  std::string m_StrError;  // why it could not be read
};

// Looks at each file; the damaged ones are moved to "<name>.damaged-<YYYYmmdd-HHMMSS>",
// each is written as one line on standard error and noted as refused.
std::vector<T_DamagedConfig> KeepDamagedConfigFiles(const std::vector<std::string>& aFiles);

// The user's files that did not read, each with the copy kept, told in one
// message box together with every file noted as refused (RefusedFile.h) so
// far; nothing when there is none. Files refused while the box is up are told
// in the next one, after it closes. UI thread.
void TellDamagedUserFiles(const std::vector<T_DamagedConfig>& aDamaged);
// The same from the message loop, once however often it is asked before then
// (a store refusing its file inside a paint or a read). UI thread.
void TellRefusedFilesSoon();
// While held (through each log-in, from its data centre until its box), the
// files refused wait for the log-in's box instead. Before any log-in nothing
// asks for the box but a store read from the message loop.
void HoldRefusedFileTelling(bool bHold);

// Whether the folder can be written; when it cannot, says so on standard error
// (settings changed in this run will not be kept).
bool ReportUnwritableConfigFolder(const std::string& StrFolder);
