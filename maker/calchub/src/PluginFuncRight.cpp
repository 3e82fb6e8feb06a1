// Feature rights from the sign-on rights table.
#include "PluginFuncRight.h"

#include "AbsCenterManager.h"
#include "Payload.h"
#include "RightsTable.h"

namespace {

struct T_RightName {
  int code;
  const char16_t* name;
};
const T_RightName kNames[] = {
    {EFRPlugIn, u"插件数据"}, {EFRLevel2, u"Level-2行情"}, {EFRArbitrage, u"套利"}, {EFRIndexSelect, u"指标选股"}};

}  // namespace

CPluginFuncRight& CPluginFuncRight::Instance() {
  static CPluginFuncRight* p = new CPluginFuncRight();
  return *p;
}

// Only states 1 and 2 refuse a right. With no table set, or for an empty code, the right counts as
// held.
bool CPluginFuncRight::Held(const CString& StrCode) const {
  if (!m_pTable || StrCode.IsEmpty()) return true;
  const int32_t state = m_pTable->GetCodeRightState(std::u16string(StrCode.GetString()));
  return state != 1 && state != 2;
}

bool CPluginFuncRight::IsUserHasRight(int iRight, bool bPrompt, bool) {
  CString code;
  // The table is asked by text, so code 12 is looked up as "12".
  code.Format(u"%d", iRight);
  const bool held = Held(code);
  if (!held && bPrompt) ShowPromptDialog(iRight);
  return held;
}

bool CPluginFuncRight::IsUserHasRight(const CString& StrRight, bool bPrompt, bool bFlag) {
  // A name from kNames is checked by its number; 0 means the name is not there, and the text
  // itself is then used as the table's code.
  if (int code = GetUserRightCode(StrRight)) return IsUserHasRight(code, bPrompt, bFlag);
  const bool held = Held(StrRight);
  if (!held && bPrompt && m_hTipWnd) {
    auto* p = calchub::NewPayload<T_MissingRight>();
    p->m_StrName = StrRight;
    // A posted payload belongs to the receiver; if posting fails nobody will get it, so it is
    // freed here.
    if (!PostMessageW(m_hTipWnd, kMsgMissingRight, reinterpret_cast<WPARAM>(p), 0)) CalchubFree(p);
  }
  return held;
}

CString CPluginFuncRight::GetUserRightName(int iRight) {
  for (const T_RightName& r : kNames)
    if (r.code == iRight) return CString(r.name);
  return CString();
}

int CPluginFuncRight::GetUserRightCode(const CString& StrName) {
  for (const T_RightName& r : kNames)
    if (StrName == r.name) return r.code;
  return 0;
}

void CPluginFuncRight::ShowPromptDialog(int iRight) {
  // Without a window the right is still refused, just without a prompt.
  if (!m_hTipWnd) return;
  auto* p = calchub::NewPayload<T_MissingRight>();
  p->m_iRight = iRight;
  p->m_StrName = GetUserRightName(iRight);
  if (!PostMessageW(m_hTipWnd, kMsgMissingRight, reinterpret_cast<WPARAM>(p), 0)) CalchubFree(p);
}

void CPluginFuncRight::SetShowTipWnd(HWND hWnd, int) { m_hTipWnd = hWnd; }

void CPluginFuncRight::Clear() {
  // The table is only let go, not deleted. From here on rights count as held again until a new
  // table is set.
  m_pTable = nullptr;
  m_hTipWnd = nullptr;
}

// Waits for the window's answer, where nonzero means yes; without a window the answer is yes. The
// payload goes to the handler and is not freed here.
bool CPluginFuncRight::AskIndexRight(const CString& StrIndexName) {
  if (!m_hTipWnd) return true;
  auto* p = calchub::NewPayload<CString>(StrIndexName);
  return SendMessageW(m_hTipWnd, kMsgIndexRight, reinterpret_cast<WPARAM>(p), 0) != 0;
}

bool CPluginFuncRight::IsUserHasSaneIndexRight(int) { return IsUserHasRight(EFRIndexSelect); }

CString CPluginFuncRight::GetSaneIndexShowName() { return GetUserRightName(EFRIndexSelect); }
