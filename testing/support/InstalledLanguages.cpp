#include "InstalledLanguages.h"

#include "FloatFormat.h"
#include "IoViewTypes.h"
#include "Language.h"

namespace qtest {

InstalledLanguages::InstalledLanguages(Commands commands) {
  CLanguage& l = CLanguage::GetInistance();
  l.m_uiLastMenuId = CLanguage::KFirstLanguageMenuId;
  l.Initialize(nullptr);
  l.InitLanguageList();
  if (commands == Commands::Listed) l.List(nullptr);
}

InstalledLanguages::~InstalledLanguages() {
  Forget();
  SetLanguageType(true);
  ApplyIoViewLanguage(true);
}

void InstalledLanguages::Forget() {
  CLanguage& l = CLanguage::GetInistance();
  l.Clear();
  l.m_xmlSetup.Clear();
  l.m_iLanguageId = -1;
  l.m_StrLanguageFile.Empty();
  l.m_aMenuEntry.clear();
  l.m_aLanguageList.clear();
  l.m_uiLastMenuId = CLanguage::KFirstLanguageMenuId;
}

}  // namespace qtest
