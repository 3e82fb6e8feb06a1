/*
 * Edits a block's name, hot key, colour and report head, for a new block or, with m_bModify, an
 * existing one. The caller fills the members first and reads them back after IDOK; until then the
 * choices live in the controls and in m_clrPicked, so cancelling changes none of the four. Each
 * change of the name proposes a new hot key, and OnOK goes through CheckName before it stores
 * anything.
 */
#include "DlgBlockSet.h"

#include "Breed.h"
#include "Market.h"
#include "MerchManager.h"
#include "BlockManager.h"
#include "CommonDialogs.h"
#include "Language.h"
#include "MessageBoxFront.h"
#include "PinYin.h"
#include "ReportScheme.h"
#include "SelectionCommon.h"

// clang-format off
BEGIN_MESSAGE_MAP(CDlgBlockSet, CDialogEx)
  ON_EN_CHANGE(CDlgBlockSet::kIdName, OnNameChanged)
  ON_BN_CLICKED(CDlgBlockSet::kIdShowColor, OnShowColor)
  ON_BN_CLICKED(CDlgBlockSet::kIdColor, OnPickColor)
  ON_WM_DRAWITEM()
END_MESSAGE_MAP()
// clang-format on

CDlgBlockSet::CDlgBlockSet(CWnd* pParent) : CDialogEx(IDD, pParent) {}

BOOL CDlgBlockSet::OnInitDialog() {
  CDialogEx::OnInitDialog();
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"171");
  m_StrOldName = m_StrName;
  // Filling the name box sends EN_CHANGE; the mark keeps OnNameChanged from treating it as typing.
  m_bSettingHotKey = true;
  SetDlgItemText(kIdName, m_StrName);
  SetDlgItemText(kIdHotKey, m_StrHotKey);
  m_bSettingHotKey = false;
  // m_clrPicked gets a start value even when the block has no colour, so that ticking the box has
  // something to show.
  m_clrPicked = m_clrBlock == kNoColor ? 11755318u : m_clrBlock;
  CheckDlgButton(kIdShowColor, m_clrBlock == kNoColor ? BST_UNCHECKED : BST_CHECKED);
  ShowColorState();
  if (auto* heads = static_cast<CListBox*>(GetDlgItem(kIdHeads))) {
    CReportScheme* scheme = CReportScheme::Instance();
    for (int i = 0; i < scheme->GetValiateReportHeads(); ++i)
      heads->AddString(LgConvertTS(scheme->GetReportTypeCnName(i)));
    // The row number is taken as the head's index, which OnOK reads back. A head outside the list
    // falls to row 0: head 13, for example, needs at least 14 rows.
    heads->SetCurSel(m_iHead >= 0 && m_iHead < heads->GetCount() ? m_iHead : 0);
  }
  return TRUE;
}

void CDlgBlockSet::ShowColorState() {
  if (CWnd* swatch = GetDlgItem(kIdColor)) {
    swatch->EnableWindow(IsDlgButtonChecked(kIdShowColor) == BST_CHECKED);
    swatch->Invalidate();
  }
}

void CDlgBlockSet::OnShowColor() { ShowColorState(); }

void CDlgBlockSet::OnPickColor() {
  CColorDialog dlg(m_clrPicked, CC_FULLOPEN, this);
  if (dlg.DoModal() != IDOK) return;
  m_clrPicked = dlg.GetColor() & 0xFFFFFF;
  ShowColorState();
}

void CDlgBlockSet::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
  if (nIDCtl != static_cast<int>(kIdColor) || !lpDrawItemStruct) {
    CDialogEx::OnDrawItem(nIDCtl, lpDrawItemStruct);
    return;
  }
  CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
  CRect rc(lpDrawItemStruct->rcItem);
  const bool on = IsDlgButtonChecked(kIdShowColor) == BST_CHECKED;
  dc->FillSolidRect(&rc, on ? m_clrPicked : GetSysColor(COLOR_BTNFACE));
  dc->Draw3dRect(&rc, RGB(128, 128, 128), RGB(128, 128, 128));
}

// The initials of the whole name replace the hot key each time, so one typed by hand lasts only
// until the name changes again.
void CDlgBlockSet::OnNameChanged() {
  if (m_bSettingHotKey) return;
  CString name;
  GetDlgItemText(kIdName, name);
  CString initials = ConvertHZToPY(name);
  initials.MakeLower();
  m_bSettingHotKey = true;
  SetDlgItemText(kIdHotKey, initials);
  m_bSettingHotKey = false;
}

// An empty result means accepted; otherwise the text is the reason to show. A name of exactly
// kMaxNameLength characters still passes. Markets are compared with both the typed name and its
// ConvertTS form, user blocks with the converted form alone.
CString CDlgBlockSet::CheckName(const CString& StrName, const CString& StrHotKey) const {
  CLanguage& lang = CLanguage::GetInistance();
  if (StrName.IsEmpty() || StrHotKey.IsEmpty()) return lang.TranslateText(u"DlgBlockSet_0_0", u"名称或快捷键不能为空.");
  if (StrName.GetLength() > kMaxNameLength) return lang.TranslateText(u"DlgBlockSet_0_1", u"名称过长");
  const CString stored = lang.ConvertTS(StrName, true);
  // a market's name, whatever its letter case, is no block name
  if (CMerchManager* merchs = selection::DocumentMerchs())
    for (INT_PTR b = 0; b < merchs->m_BreedListPtr.GetSize(); ++b) {
      CBreed* breed = merchs->m_BreedListPtr[b];
      for (INT_PTR m = 0; breed && m < breed->m_MarketListPtr.GetSize(); ++m) {
        CMarket* market = breed->m_MarketListPtr[m];
        if (market && (market->m_MarketInfo.m_StrCnName.CompareNoCase(stored) == 0 ||
                       market->m_MarketInfo.m_StrCnName.CompareNoCase(StrName) == 0))
          return CString(u"与 [") + LgConvertTS(breed->m_StrBreedCnName) + u"] [" + StrName + u"] 重复,不能添加.";
      }
    }
  // An existing block that keeps its name would clash with itself in the service; this lets the
  // user change just its hot key, colour or head.
  const bool own = m_bModify && stored == lang.ConvertTS(m_StrOldName, true);
  if (!own && CUserBlockManager::Instance()->GetBlock(stored))
    return lang.TranslateText(u"DlgBlockSet_0_2", u"与已有板块名称重复.");
  return CString();
}

void CDlgBlockSet::OnOK() {
  CString name, hotKey;
  GetDlgItemText(kIdName, name);
  GetDlgItemText(kIdHotKey, hotKey);
  const CString refusal = CheckName(name, hotKey);
  // The market clash is told from the other refusals by its first three characters, so this prefix
  // must match the text CheckName builds.
  if (!refusal.IsEmpty()) {
    // the market clash is a plain box without caption
    if (refusal.Left(3) == u"与 [")
      LgMessageBox(refusal, CString(), MB_OK);
    else
      LgMessageBox(refusal, selection::AppName(), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  m_StrName = name;
  m_StrHotKey = hotKey;
  m_clrBlock = IsDlgButtonChecked(kIdShowColor) == BST_CHECKED ? m_clrPicked : kNoColor;
  if (auto* heads = static_cast<CListBox*>(GetDlgItem(kIdHeads))) {
    const int sel = heads->GetCurSel();
    if (sel >= 0) m_iHead = sel;
  }
  CDialogEx::OnOK();
}
