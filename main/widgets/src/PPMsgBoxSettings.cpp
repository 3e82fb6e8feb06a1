/*
 * Shows message boxes through RunPPMessageBox and RunPPMessageBoxParams in two ways. The free
 * functions fill a fresh parameter block on each call, with button captions taken from a table in
 * simplified or traditional Chinese, and one of them is registered as the message box front while
 * static objects are being constructed. The settings class keeps a lasting parameter block next to
 * the strings that own its texts. The block holds raw pointers into those strings, so BuildParams
 * renews them just before the block is shown or handed out.
 */
#include "PPMsgBoxSettings.h"

#include "MessageBoxFront.h"

namespace {
struct LangRow {
  int id;
  LPCTSTR simplified;
  LPCTSTR traditional;
};
// clang-format off
const LangRow kLang[] = {
    {IDOK, u"确定", u"確定"},           {IDCANCEL, u"取消", u"取消"},         {IDABORT, u"中断", u"中斷"},
    {IDRETRY, u"重试", u"重試"},        {IDIGNORE, u"忽略", u"忽略"},         {IDYES, u"是", u"是"},
    {IDNO, u"否", u"否"},               {IDHELP, u"帮助", u"幫助"},           {IDTRYAGAIN, u"重试", u"重試"},
    {IDCONTINUE, u"继续", u"繼續"},     {IDSKIP, u"跳过", u"跳過"},           {IDSKIPALL, u"跳过所有", u"跳過所有"},
    {IDIGNOREALL, u"忽略所有", u"忽略所有"}, {IDYESTOALL, u"所有是", u"所有是"}, {IDNOTOALL, u"所有否", u"所有否"},
    {IDREPORT, u"记录", u"記錄"},       {IDMOREOPEN, u"<< 信息关闭", u"<< 關閉詳情"},
    {IDMORECLOSED, u"信息打开 >>", u"進入詳情 >>"}, {MB_CHECKBOX, u"核查", u"核查"},
};
// clang-format on

int ShowFor(const CString& text, LPCTSTR caption, UINT type, int language) {
  // 1 picks simplified and 2 traditional; any other value returns 0 without showing a box.
  if (language != 1 && language != 2) return 0;
  T_PPMsgBoxParams p;
  p.lpszModuleName = u"Vanto";
  p.lpszCompanyName = u"Quorvel";
  p.hInstanceStrings = AfxGetInstanceHandle();
  p.pLocalBtnText = &GetPPMsgBoxLangTable(language);
  // Keeps the low byte of the result only: 0x106 would come back as 6, which is IDYES.
  return RunPPMessageBox(nullptr, text, caption, type, &p) & 0xFF;
}

// The constructor runs during static initialization, so the front is in place without an explicit
// call.
struct Installer {
  Installer() { InstallPPMessageBoxFront(); }
} g_installer;
}  // namespace

// Each call empties and refills the same map, so a reference from an earlier call shows the newest
// language. An unknown language leaves the map empty.
std::map<int, LPCTSTR>& GetPPMsgBoxLangTable(int iLanguage) {
  static auto* table = new std::map<int, LPCTSTR>;
  table->clear();
  if (iLanguage == 1 || iLanguage == 2)
    for (const LangRow& r : kLang) (*table)[r.id] = iLanguage == 1 ? r.simplified : r.traditional;
  return *table;
}

int ShowPPMessageBox(const CString& StrText, const CString& StrCaption, UINT uType, int iLanguage) {
  return ShowFor(StrText, StrCaption, uType, iLanguage);
}

int ShowPPPromptBox(const CString& StrText, UINT uType, int iLanguage) {
  return ShowFor(StrText, u"Vanto", uType, iLanguage);
}

void InstallPPMessageBoxFront() { SetMessageBoxFront(ShowPPMessageBox); }

// ---- settings ----------------------------------------------------------------------------------------------
CPPMsgBoxSettings::CPPMsgBoxSettings() = default;

// Accepts a string or a resource id packed into the pointer: values up to 0xFFFF are ids, larger
// ones are addresses. Null gives an empty string.
CString CPPMsgBoxSettings::LoadText(LPCTSTR lpszText) const {
  if (!lpszText) return CString();
  if (reinterpret_cast<uintptr_t>(lpszText) > 0xFFFF) return CString(lpszText);
  WCHAR buf[1024] = {};
  // A resource text longer than 1023 characters is cut to fit the buffer with its terminator.
  if (LoadStringW(AfxGetInstanceHandle(), static_cast<UINT>(reinterpret_cast<uintptr_t>(lpszText)), buf, 1024) <= 0)
    return CString();
  return CString(buf);
}

T_PPMsgBoxArea* CPPMsgBoxSettings::Area(int nArea) {
  switch (nArea) {
    case 0: return &m_Params.pHeaderBk;
    case 1: return &m_Params.pMsgAreaBk;
    case 2: return &m_Params.pControlBk;
    case 3: return &m_Params.pMoreInfoBk;
  }
  return nullptr;
}

// Area 1 has no line text, so SetAreaLine does nothing for it, while SetArea still copies its
// other values.
CString* CPPMsgBoxSettings::LineText(int nArea) {
  switch (nArea) {
    case 0: return &m_StrHeaderLine;
    case 2: return &m_StrControlLine;
    case 3: return &m_StrMoreLine;
  }
  return nullptr;
}

void CPPMsgBoxSettings::BuildParams() {
  // Starting from an empty map drops captions that SetButtonText has erased since the last call.
  m_mapButtonPtr.clear();
  for (const auto& [id, text] : m_mapButtonText) m_mapButtonPtr[id] = text.GetString();
  m_Params.pLocalBtnText = &m_mapButtonPtr;
  m_Params.pHeaderBk.lpszSepText = m_StrHeaderLine;
  m_Params.pControlBk.lpszSepText = m_StrControlLine;
  m_Params.pMoreInfoBk.lpszSepText = m_StrMoreLine;
  m_Params.lpszCustomButtons = m_StrCustomButtons;
}

// The block belongs to this object and its text pointers hold only until a text is next changed;
// call again after a change.
T_PPMsgBoxParams* CPPMsgBoxSettings::GetParams() {
  BuildParams();
  return &m_Params;
}

// A block given by the caller is used as it is, and the settings kept here then play no part.
int CPPMsgBoxSettings::Show(LPCTSTR lpszText, LPCTSTR lpszCaption, DWORD dwStyle, const T_PPMsgBoxParams* pMsgBox) {
  if (!pMsgBox) {
    BuildParams();
    pMsgBox = &m_Params;
  }
  return RunPPMessageBox(nullptr, lpszText, lpszCaption, dwStyle, pMsgBox);
}

int CPPMsgBoxSettings::ShowParams(const T_PPMsgBoxParams* pMsgBox) {
  if (!pMsgBox) {
    BuildParams();
    pMsgBox = &m_Params;
  }
  return RunPPMessageBoxParams(pMsgBox);
}

void CPPMsgBoxSettings::SetCountdown(int nTimeout, int nDisabled, BOOL bGlobalDisable) {
  m_Params.nTimeoutSeconds = nTimeout;
  m_Params.nDisabledSeconds = nDisabled;
  m_Params.bDisableAllCtrls = bGlobalDisable;
}

void CPPMsgBoxSettings::SetHeaderLineText(LPCTSTR lpszText) { m_StrHeaderLine = LoadText(lpszText); }

void CPPMsgBoxSettings::SetArea(int nArea, const T_PPMsgBoxArea& area) {
  T_PPMsgBoxArea* a = Area(nArea);
  if (!a) return;
  *a = area;
  // The copied lpszSepText is still the caller's pointer; the string kept here replaces it at the
  // next BuildParams.
  if (CString* line = LineText(nArea)) *line = LoadText(area.lpszSepText);
}

void CPPMsgBoxSettings::SetAreaColors(int nArea, int nEffect, COLORREF crA, COLORREF crB, COLORREF crC) {
  T_PPMsgBoxArea* a = Area(nArea);
  if (!a) return;
  // Areas 2 and 3 take the colours but keep their effect value.
  if (nArea == 0 || nArea == 1) a->nEffectBk = nEffect;
  a->crStartBk = crA;  // colour 1
  a->crMidBk = crB;    // colour 3
  a->crEndBk = crC;    // colour 2
}

void CPPMsgBoxSettings::SetAreaLine(int nArea, int nSepType, int nSepAlign, LPCTSTR lpszText) {
  CString* line = LineText(nArea);
  T_PPMsgBoxArea* a = Area(nArea);
  if (!line || !a) return;
  a->nSepType = nSepType;
  a->nSepAlign = nSepAlign;
  *line = LoadText(lpszText);
}

// An empty text removes the caption, after which GetButtonText returns null for that id.
void CPPMsgBoxSettings::SetButtonText(int nID, LPCTSTR lpszText) {
  const CString t = LoadText(lpszText);
  if (t.IsEmpty())
    m_mapButtonText.erase(nID);
  else
    m_mapButtonText[nID] = t;
}

LPCTSTR CPPMsgBoxSettings::GetButtonText(int nID) const {
  auto it = m_mapButtonText.find(nID);
  return it == m_mapButtonText.end() ? nullptr : it->second.GetString();
}
