/*
 * Edits the parameters of a phase sort: a time span, a sort type, a pre-weight flag and a block.
 * EditPhaseSortParam copies the input, or the shared defaults when none is given, into a modal
 * dialog; OnInitDialog shows that copy and OnOK checks the controls and writes back. The defaults
 * are process-wide statics, read from the settings once by LoadDefaults and saved when an edit of
 * them is confirmed.
 */
#include "DlgPhaseSort.h"

#include <cstdlib>

#include "BlockConfig.h"
#include "DateTimeCtrl.h"
#include "EtcXmlConfig.h"
#include "Language.h"
#include "MessageBoxFront.h"

BEGIN_MESSAGE_MAP(CDlgPhaseSort, CDialogEx)
ON_BN_CLICKED(CDlgPhaseSort::kIdClasses, OnClasses)
ON_BN_CLICKED(CDlgPhaseSort::kIdNormal, OnNormal)
END_MESSAGE_MAP()

namespace {

constexpr const char16_t* kSection = u"DlgPhaseSortSetting";
// The position is the sort type: with 1428 checked, OnOK stores 2.
const int kTypeRadios[4] = {1426, 1427, 1428, 1265};

// A saved number; false when missing or not a number.
bool ReadNumber(const char16_t* pszKey, long long& llOut) {
  CString value;
  if (!CEtcXmlConfig::Instance().ReadEtcConfig(kSection, pszKey, u"", value) || value.IsEmpty()) return false;
  const std::string text = qtstr::ToUtf8(value);
  char* end = nullptr;
  llOut = std::strtoll(text.c_str(), &end, 10);
  // The whole text must be a number: "12" passes, "12x" fails. llOut may be changed even on
  // failure, so test the result first.
  return end != text.c_str() && *end == '\0';
}

void WriteNumber(const char16_t* pszKey, long long llValue) {
  CString value;
  value.Format(u"%lld", llValue);
  CEtcXmlConfig::Instance().WriteEtcConfig(kSection, pszKey, value.GetString());
}

}  // namespace

CDlgPhaseSort::CDlgPhaseSort(CWnd* pParent) : CDialogEx(IDD, pParent) {}

T_PhaseSortParam& CDlgPhaseSort::Defaults() {
  static T_PhaseSortParam s_param;
  return s_param;
}

int& CDlgPhaseSort::DefaultsLoaded() {
  static int s_loaded = 0;
  return s_loaded;
}

void CDlgPhaseSort::LoadDefaults() {
  if (DefaultsLoaded()) return;
  // Set before reading, so a missing or bad entry is not tried again; the built-in value stays for
  // that field.
  DefaultsLoaded() = 1;
  T_PhaseSortParam& d = Defaults();
  // A start below 0 or after the default end is skipped, as is a sort type outside 0 to 3.
  long long v = 0;
  // the times as 64-bit seconds (older files hold them in 32 bits; both read)
  if (ReadNumber(u"TimeStart", v) && v >= 0 && v <= d.m_TimeEnd.GetTime()) d.m_TimeStart = CGmtTime(v);
  if (ReadNumber(u"SortType", v) && v >= 0 && v < 4) d.m_eSortType = static_cast<int>(v);
  if (ReadNumber(u"PreWeight", v)) d.m_bDoPreWeight = v != 0 ? 1 : 0;
  if (ReadNumber(u"BlockId", v)) d.m_iBlockId = static_cast<long>(v);
}

void CDlgPhaseSort::SaveDefaults() {
  const T_PhaseSortParam& d = Defaults();
  WriteNumber(u"TimeStart", d.m_TimeStart.GetTime());
  WriteNumber(u"TimeEnd", d.m_TimeEnd.GetTime());
  WriteNumber(u"SortType", d.m_eSortType);
  WriteNumber(u"PreWeight", d.m_bDoPreWeight);
  WriteNumber(u"BlockId", d.m_iBlockId);
}

T_PhaseSortParam& CDlgPhaseSort::GetDefaultPhaseSortParam(T_PhaseSortParam& Out) {
  LoadDefaults();
  Out = Defaults();
  return Out;
}

// Returns 1 on OK and 0 otherwise, leaving Out untouched. Out and pIn may be the same object,
// since the input is copied before the dialog opens. The defaults change just when pIn is null.
int CDlgPhaseSort::EditPhaseSortParam(T_PhaseSortParam& Out, const T_PhaseSortParam* pIn) {
  CDlgPhaseSort dlg(AfxGetMainWnd());
  if (pIn) {
    dlg.m_Param = *pIn;
  } else {
    LoadDefaults();
    dlg.m_Param = Defaults();
    dlg.m_bEditDefaults = 1;
  }
  if (dlg.DoModal() != IDOK) return 0;
  Out = dlg.m_Param;
  return 1;
}

BOOL CDlgPhaseSort::OnInitDialog() {
  CDialogEx::OnInitDialog();
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"521");
  CTime start(m_Param.m_TimeStart.GetTime()), end(m_Param.m_TimeEnd.GetTime());
  if (auto* p = static_cast<CDateTimeCtrl*>(GetDlgItem(kIdStart))) p->SetTime(&start);
  if (auto* p = static_cast<CDateTimeCtrl*>(GetDlgItem(kIdEnd))) p->SetTime(&end);
  const int type = m_Param.m_eSortType >= 0 && m_Param.m_eSortType < 4 ? m_Param.m_eSortType : 0;
  for (int i = 0; i < 4; ++i) CheckDlgButton(kTypeRadios[i], i == type ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kIdPreWeight, m_Param.m_bDoPreWeight ? BST_CHECKED : BST_UNCHECKED);
  // An unknown block, or one from a class or user collection, opens the market-class list.
  CBlockLikeMarket* block = CBlockConfig::Instance()->FindBlock(static_cast<int>(m_Param.m_iBlockId));
  const bool normal = block && block->m_pCollection && !block->m_pCollection->IsMarketClassBlockCollection() &&
                      !block->m_pCollection->IsUserBlockCollection();
  FillBlocks(normal);
  return TRUE;
}

void CDlgPhaseSort::FillBlocks(bool bNormal) {
  CheckRadioButton(kIdClasses, kIdNormal, bNormal ? kIdNormal : kIdClasses);
  auto* combo = static_cast<CComboBox*>(GetDlgItem(kIdBlocks));
  if (!combo) return;
  combo->ResetContent();
  CArray<CBlockLikeMarket*, CBlockLikeMarket*> blocks;
  if (bNormal)
    CBlockConfig::Instance()->GetNormalBlocks(blocks);
  else
    CBlockConfig::Instance()->GetMarketClassBlocks(blocks);
  int select = 0;
  for (INT_PTR i = 0; i < blocks.GetSize(); ++i) {
    if (!blocks[i]) continue;
    const int at = combo->AddString(LgConvertTS(blocks[i]->m_blockInfo.m_StrBlockName));
    combo->SetItemData(at, static_cast<DWORD_PTR>(blocks[i]->m_blockInfo.m_iBlockId));
    // Looks for the block in m_Param, not the last one picked in the combo; if the new list lacks
    // it, entry 0 is selected.
    if (blocks[i]->m_blockInfo.m_iBlockId == m_Param.m_iBlockId) select = at;
  }
  if (combo->GetCount() > 0) combo->SetCurSel(select);
}

void CDlgPhaseSort::OnOK() {
  CTime start, end;
  if (auto* p = static_cast<CDateTimeCtrl*>(GetDlgItem(kIdStart))) p->GetTime(start);
  if (auto* p = static_cast<CDateTimeCtrl*>(GetDlgItem(kIdEnd))) p->GetTime(end);
  // Equal times are accepted. Returning before m_Param is touched keeps the dialog open and the
  // old values intact.
  if (end.GetTime() < start.GetTime()) {
    LgPromptBox(LgConvertTS(u"开始时间必须小于等于结束时间！！"), 48);
    if (CWnd* w = GetDlgItem(kIdStart)) w->SetFocus();
    return;
  }
  m_Param.m_TimeStart = CGmtTime(start.GetTime());
  m_Param.m_TimeEnd = CGmtTime(end.GetTime());
  for (int i = 0; i < 4; ++i)
    if (IsDlgButtonChecked(kTypeRadios[i]) == BST_CHECKED) m_Param.m_eSortType = i;
  m_Param.m_bDoPreWeight = IsDlgButtonChecked(kIdPreWeight) == BST_CHECKED ? 1 : 0;
  if (auto* combo = static_cast<CComboBox*>(GetDlgItem(kIdBlocks)); combo && combo->GetCurSel() >= 0) {
    const int id = static_cast<int>(combo->GetItemData(combo->GetCurSel()));
    // An id the block configuration does not know leaves the earlier block in place.
    if (CBlockConfig::Instance()->FindBlock(id)) m_Param.m_iBlockId = id;
  }
  if (m_bEditDefaults) {
    Defaults() = m_Param;
    SaveDefaults();
  }
  CDialogEx::OnOK();
}
