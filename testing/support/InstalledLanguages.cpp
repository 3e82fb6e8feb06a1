/*
 * Puts the process-wide language state into a known condition for a test's life and takes it back
 * in the destructors. Both classes write to the same CLanguage object and the same language
 * switches, so two overlapping lifetimes overwrite each other's settings.
 */
#include "InstalledLanguages.h"

#include "FloatFormat.h"
#include "GuiTabWnd.h"
#include "IoViewTypes.h"
#include "Language.h"
#include "NCButton.h"

namespace qtest {

InstalledLanguages::InstalledLanguages(Commands commands) {
  CLanguage& l = CLanguage::GetInistance();
  // Set before the list is built, so the command numbers start again at the first language id
  // after an earlier listing in this process.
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

namespace {

void ApplyStartLanguage(bool bChinese) {
  CNCButton::SetLanguageStatus(bChinese);
  SetLanguageType(bChinese);
  CGuiTabWnd::SetLanguageStatus(bChinese);
  ApplyIoViewLanguage(bChinese);
}

}  // namespace

ProgramStartLanguage::ProgramStartLanguage()
    : m_iLanguageId(CLanguage::GetInistance().m_iLanguageId),
      m_bButtons(CNCButton::GetLanguageStatus()),
      m_bTabs(CGuiTabWnd::GetLanguageStatus()) {
  CLanguage::GetInistance().m_iLanguageId = 2052;
  ApplyStartLanguage(true);
}

ProgramStartLanguage::~ProgramStartLanguage() {
  CLanguage& l = CLanguage::GetInistance();
  l.m_iLanguageId = m_iLanguageId;
  // The unit words have no saved value: they go to false whatever was set before.
  SetLanguageType(false);
  ApplyIoViewLanguage(l.IsChinese() != 0);
  CNCButton::SetLanguageStatus(m_bButtons);
  CGuiTabWnd::SetLanguageStatus(m_bTabs);
}

}  // namespace qtest
