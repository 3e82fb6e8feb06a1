/*
 * A sheet with two pages edits a copy of the radar's parameters: one page for conditions,
 * thresholds and sound, the other for the range of watched merchs. SetParameter gives each page
 * its own copy before the page windows are created, since they fill their controls from it. On OK
 * the sheet has both pages read their controls, merges the two copies into m_Param and commits the
 * merch list. Cancelling drops the copies, and the caller passes m_Param to the radar only after
 * IDOK.
 */
#include "DlgMarketRadarSetting.h"

#include <cstdlib>

#include "CommonDialogs.h"
#include "DlgDownLoad.h"
#include "FloatFormat.h"
#include "Language.h"
#include "Merch.h"
#include "MessageBoxFront.h"
#include "SelectionCommon.h"
#include "Sound.h"
#include "TextCoding.h"

namespace {

constexpr UINT kIdBigVol = 1213, kIdRise = 1209, kIdFall = 1210, kIdSingle = 1211, kIdHuge = 1212;
constexpr UINT kIdMinutes = 1435, kIdCount = 1436, kIdSoundFile = 1437, kIdPopup = 1439;
// The three sound buttons must keep consecutive ids in this order: they form one radio group, and
// the offset from kIdNoSound is m_iVoiceType, so 1262 means 2.
constexpr UINT kIdNoSound = 1260, kIdBeep = 1261, kIdFile = 1262, kIdBrowse = 1129, kIdTest = 1130, kIdDefaults = 1312;

// Six significant digits without trailing zeros, which hides float rounding: 0.07f * 100 shows as
// 7. A million shows as 1e+06, a form ReadNumber accepts.
CString Number(float fValue) {
  CString s;
  s.Format(u"%g", static_cast<double>(fValue));
  return s;
}

// The whole text has to be a number: "5%", "5 " with a blank behind it and an empty edit are all
// refused. On failure fOut stays as it was.
bool ReadNumber(CWnd* pDlg, UINT nId, float& fOut) {
  CString text;
  pDlg->GetDlgItemText(nId, text);
  const std::string s = qtstr::ToUtf8(text);
  char* end = nullptr;
  const float v = std::strtof(s.c_str(), &end);
  if (s.empty() || !end || *end) return false;
  fOut = v;
  return true;
}

}  // namespace

// ---- conditions, thresholds, sound ----

const CDlgMarketRadarOption::T_Bit CDlgMarketRadarOption::kBits[12] = {
    {1114, 1},   {1115, 2},   {1116, 4},   {1117, 8},   {1118, 16},   {1119, 32},
    {1120, 64},  {1121, 128}, {1122, 256}, {1123, 512}, {1124, 1024}, {1128, 4096},
};

CDlgMarketRadarOption::CDlgMarketRadarOption(CWnd* pParent) : CDialog(IDD, pParent) {}

void CDlgMarketRadarOption::SetParameter(const T_MarketRadarParameter& Param) { m_Param = Param; }

// ShowControls runs before the page's texts are translated and converted; it depends only on
// m_Param, which must be set by then.
BOOL CDlgMarketRadarOption::OnInitDialog() {
  CDialog::OnInitDialog();
  ShowControls();
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"531");
  selection::ConvertChildTexts(this);
  return TRUE;
}

// The inverse of TakeControls, so a change of unit has to be made in both. A stored 0.03 shows as
// 3, and a huge amount of 500000 shows as 50.
void CDlgMarketRadarOption::ShowControls() {
  // fractions in percent, the huge amount in ten thousands
  SetDlgItemText(kIdBigVol, Number(m_Param.m_fBigVolRatio * 100.f));
  SetDlgItemText(kIdRise, Number(m_Param.m_fRiseOverValue * 100.f));
  SetDlgItemText(kIdFall, Number(m_Param.m_fFallBelowValue * 100.f));
  SetDlgItemText(kIdSingle, Number(m_Param.m_fSingleTradeRiseFallValue * 100.f));
  SetDlgItemText(kIdHuge, Number(m_Param.m_fHugeAmountValue / 10000.f));
  SetDlgItemInt(kIdMinutes, static_cast<UINT>(m_Param.m_iBigVolTimeRange), FALSE);
  SetDlgItemInt(kIdCount, static_cast<UINT>(m_Param.m_iBigVolOverCount), FALSE);
  SetDlgItemText(kIdSoundFile, m_Param.m_StrVoiceFilePath);
  CheckDlgButton(kIdPopup, m_Param.m_bShowDlgListAlarm ? BST_CHECKED : BST_UNCHECKED);
  for (const T_Bit& b : kBits) CheckDlgButton(b.nId, (m_Param.m_uiConditions & b.uiBit) ? BST_CHECKED : BST_UNCHECKED);
  // A stored voice type outside 0 to 2 is clamped first, as the sum would otherwise name a control
  // outside the radio group.
  CheckRadioButton(kIdNoSound, kIdFile, kIdNoSound + static_cast<UINT>(std::clamp(m_Param.m_iVoiceType, 0, 2)));
  // Comes last because it reads the check states set just above.
  EnableDependents();
}

// Reads the five decimal numbers into locals before it writes anything, so one bad entry leaves
// the whole of m_Param unchanged and returns false after a prompt.
bool CDlgMarketRadarOption::TakeControls() {
  float bigVol = 0, rise = 0, fall = 0, single = 0, huge = 0;
  if (!ReadNumber(this, kIdBigVol, bigVol) || !ReadNumber(this, kIdRise, rise) || !ReadNumber(this, kIdFall, fall) ||
      !ReadNumber(this, kIdSingle, single) || !ReadNumber(this, kIdHuge, huge)) {
    LgPromptBox(LgConvertTS(u"请输入一个数字."), MB_ICONEXCLAMATION);
    return false;
  }
  m_Param.m_fBigVolRatio = bigVol / 100.f;
  m_Param.m_fRiseOverValue = rise / 100.f;
  m_Param.m_fFallBelowValue = fall / 100.f;
  m_Param.m_fSingleTradeRiseFallValue = single / 100.f;
  m_Param.m_fHugeAmountValue = huge * 10000.f;
  // GetDlgItemInt gives 0 for an empty or unreadable edit, so these two fields never cause a
  // refusal.
  m_Param.m_iBigVolTimeRange = static_cast<int32_t>(GetDlgItemInt(kIdMinutes, nullptr, FALSE));
  m_Param.m_iBigVolOverCount = static_cast<int32_t>(GetDlgItemInt(kIdCount, nullptr, FALSE));
  GetDlgItemText(kIdSoundFile, m_Param.m_StrVoiceFilePath);
  m_Param.m_bShowDlgListAlarm = IsDlgButtonChecked(kIdPopup) == BST_CHECKED;
  // Rebuilt from zero, so that unticked boxes clear their bits. Boxes 1114 and 1116 alone give 1 |
  // 4 = 5.
  m_Param.m_uiConditions = 0;
  for (const T_Bit& b : kBits)
    if (IsDlgButtonChecked(b.nId) == BST_CHECKED) m_Param.m_uiConditions |= b.uiBit;
  m_Param.m_iVoiceType = IsDlgButtonChecked(kIdFile) == BST_CHECKED ? 2 : IsDlgButtonChecked(kIdBeep) == BST_CHECKED ? 1 : 0;
  return true;
}

// Thresholds can be edited only while their condition is ticked; box 1128 governs two edits, the
// others one each. The path and its two buttons follow the sound file choice. The state is taken
// from the buttons, not from m_Param.
void CDlgMarketRadarOption::EnableDependents() {
  const std::pair<UINT, std::vector<UINT>> deps[] = {
      {1120u, {kIdRise}}, {1121u, {kIdFall}}, {1122u, {kIdSingle}}, {1123u, {kIdHuge}}, {1128u, {kIdMinutes, kIdCount}}};
  for (const auto& [master, slaves] : deps)
    for (UINT id : slaves)
      if (CWnd* w = GetDlgItem(id)) w->EnableWindow(IsDlgButtonChecked(master) == BST_CHECKED);
  const bool file = IsDlgButtonChecked(kIdFile) == BST_CHECKED;
  for (UINT id : {kIdBrowse, kIdTest, kIdSoundFile})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(file);
}

// Everything but the sound choice and its file returns to the values of a fresh
// T_MarketRadarParameter. Only this page's copy changes, so the sheet can still be cancelled.
void CDlgMarketRadarOption::ResetDefaults() {
  const int32_t voice = m_Param.m_iVoiceType;
  const CString file = m_Param.m_StrVoiceFilePath;
  m_Param = T_MarketRadarParameter();
  m_Param.m_iVoiceType = voice;
  m_Param.m_StrVoiceFilePath = file;
  ShowControls();
}

BOOL CDlgMarketRadarOption::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED) {
    bool condition = id >= kIdNoSound && id <= kIdFile;
    for (const T_Bit& b : kBits) condition = condition || b.nId == id;
    if (condition) {
      // The result is ignored here: a bad number prompts and leaves m_Param alone, yet the
      // dependent controls are still brought into line with the click. The sheet's OnOK reads the
      // page again and stops on a failure.
      TakeControls();
      EnableDependents();
      return TRUE;
    }
    if (id == kIdDefaults) {
      ResetDefaults();
      return TRUE;
    }
    if (id == kIdBrowse) {
      // OFN_NOCHANGEDIR keeps browsing from changing the working directory of the process.
      CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
                      LgConvertTS(u"声音文件 (*.wav)|*.wav|所有文件 (*.*)|*.*||"), this);
      if (dlg.DoModal() == IDOK) {
        m_Param.m_StrVoiceFilePath = dlg.GetPathName();
        SetDlgItemText(kIdSoundFile, m_Param.m_StrVoiceFilePath);
      }
      return TRUE;
    }
    if (id == kIdTest) {
      // With no file chosen the user is sent to the path edit. Otherwise the sound plays in the
      // background, and SND_NOSTOP lets one that is already playing finish.
      if (m_Param.m_StrVoiceFilePath.IsEmpty()) {
        LgPromptBox(LgConvertTS(u"请选择声音文件！"), MB_ICONEXCLAMATION);
        if (auto* e = static_cast<CEdit*>(GetDlgItem(kIdSoundFile))) {
          e->SetFocus();
          e->SetSel(0, -1);
        }
      } else {
        ::PlaySound(m_Param.m_StrVoiceFilePath, nullptr, SND_FILENAME | SND_ASYNC | SND_NOSTOP);
      }
      return TRUE;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

// ---- the watched merchs ----

CArray<CMerch*, CMerch*>& CDlgMarketRadarEtc::Shared() {
  // Lives as long as the program, so the list survives from one opening of the sheet to the next.
  // It is filled from LoadMerchRange while empty and otherwise replaced only by Commit.
  static CArray<CMerch*, CMerch*> s_merchs;
  return s_merchs;
}

CDlgMarketRadarEtc::CDlgMarketRadarEtc(CWnd* pParent) : CDialog(IDD, pParent) {}

void CDlgMarketRadarEtc::SetParameter(const T_MarketRadarCalcParam& Param) { m_Param = Param; }

// The page works on m_aMerchs, a copy of the shared list, so additions and deletions vanish if the
// sheet is cancelled.
BOOL CDlgMarketRadarEtc::OnInitDialog() {
  CDialog::OnInitDialog();
  CArray<CMerch*, CMerch*>& shared = Shared();
  if (shared.IsEmpty()) {
    CArray<CMerch*, CMerch*> read;
    CMarketRadarCalc::Instance().LoadMerchRange(read);
    // the last of a merch stays
    std::set<CMerch*> seen;
    CArray<CMerch*, CMerch*> kept;
    // Walking backwards and inserting at the front keeps the order while dropping nulls and
    // earlier duplicates: [A, B, A] becomes [B, A].
    for (INT_PTR i = read.GetSize() - 1; i >= 0; --i)
      if (read[i] && seen.insert(read[i]).second) kept.InsertAt(0, read[i]);
    shared.Copy(kept);
  }
  m_aMerchs.Copy(shared);
  m_List.SubclassDlgItem(kIdList, this);
  if (selection::MakeBlockImages(m_Images)) m_List.SetImageList(&m_Images, LVSIL_SMALL);
  CheckRadioButton(1260, 1262, 1260 + static_cast<UINT>(std::clamp(m_Param.m_iMerchRange, 0, 2)));
  EnableList();
  ShowList();
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"532");
  selection::ConvertChildTexts(this);
  return TRUE;
}

void CDlgMarketRadarEtc::ShowList() {
  if (!m_List.m_hWnd) return;
  m_List.SetItemCount(static_cast<int>(m_aMerchs.GetSize()));
  m_List.Invalidate();
}

// The list and its three buttons are usable only with the third range, button 1262.
void CDlgMarketRadarEtc::EnableList() {
  const bool custom = IsDlgButtonChecked(1262) == BST_CHECKED;
  for (UINT id : {UINT{kIdList}, UINT{kIdAdd}, UINT{kIdDelete}, UINT{kIdClear}})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(custom);
}

// The merchs are copied to m_Param only for range 2; with the other ranges the parameter keeps the
// list it came with. Always returns true, so this page never holds up OK.
bool CDlgMarketRadarEtc::TakeControls() {
  m_Param.m_iMerchRange = IsDlgButtonChecked(1262) == BST_CHECKED ? 2 : IsDlgButtonChecked(1261) == BST_CHECKED ? 1 : 0;
  if (m_Param.m_iMerchRange == 2) m_Param.m_aMerchs.Copy(m_aMerchs);
  EnableList();
  return true;
}

void CDlgMarketRadarEtc::AddMerchs(const std::vector<CMerch*>& aMerchs) {
  bool added = false;
  for (CMerch* m : aMerchs) {
    // A null counts as already present and is skipped. As m_aMerchs grows during the loop, a merch
    // given twice in aMerchs is also added once.
    bool there = !m;
    for (INT_PTR i = 0; i < m_aMerchs.GetSize() && !there; ++i) there = m_aMerchs[i] == m;
    if (!there) {
      m_aMerchs.Add(m);
      added = true;
    }
  }
  if (added) ShowList();
}

void CDlgMarketRadarEtc::DeleteSelected() {
  // Rows are turned into merchs before anything is removed, because the row numbers stop matching
  // m_aMerchs after the first removal.
  std::set<CMerch*> selected;
  for (int r = m_List.GetNextItem(-1, LVNI_SELECTED); r >= 0; r = m_List.GetNextItem(r, LVNI_SELECTED))
    if (r < m_aMerchs.GetSize()) selected.insert(m_aMerchs[r]);
  if (selected.empty()) return;
  // Backwards, so that a removal does not shift the elements still to be checked.
  for (INT_PTR i = m_aMerchs.GetSize() - 1; i >= 0; --i)
    if (selected.count(m_aMerchs[i])) m_aMerchs.RemoveAt(i);
  // The control keeps its selection by row number; left alone, it would now mark whichever merchs
  // have moved into those rows.
  for (int r = m_List.GetNextItem(-1, LVNI_SELECTED); r >= 0; r = m_List.GetNextItem(r, LVNI_SELECTED))
    m_List.SetItemState(r, 0, LVIS_SELECTED);
  ShowList();
}

void CDlgMarketRadarEtc::Clear() {
  m_aMerchs.RemoveAll();
  // Noted for Commit, which saves only if the list is still empty by then; merchs added after the
  // clearing prevent that.
  m_bCleared = true;
  ShowList();
}

// Called from the sheet's OnOK alone, after both pages have been read. The shared list is updated
// whatever range is chosen, so a custom list is still there when the user returns to it later.
void CDlgMarketRadarEtc::Commit() {
  Shared().Copy(m_aMerchs);
  // an emptied list reaches the file only now, not at the click
  if (m_bCleared && m_aMerchs.IsEmpty()) CMarketRadarCalc::Instance().SaveMerchRange(m_aMerchs);
}

BOOL CDlgMarketRadarEtc::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED) {
    if (id >= 1260 && id <= 1262) {
      TakeControls();
      return TRUE;
    }
    if (id == kIdAdd) {
      std::vector<CMerch*> picked;
      // Merchs are added only if the chooser reports success; AddMerchs sorts out those already
      // listed.
      if (ChooseMerchsByDialog(picked, 1, nullptr, this)) AddMerchs(picked);
      return TRUE;
    }
    if (id == kIdDelete) {
      DeleteSelected();
      return TRUE;
    }
    if (id == kIdClear) {
      Clear();
      return TRUE;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

BOOL CDlgMarketRadarEtc::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (hdr && hdr->idFrom == kIdList && hdr->code == LVN_GETDISPINFO) {
    LVITEM& item = reinterpret_cast<NMLVDISPINFO*>(lParam)->item;
    if (item.iItem >= 0 && item.iItem < m_aMerchs.GetSize()) {
      CMerch* m = m_aMerchs[item.iItem];
      if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
        const CString name = m ? m->m_StrMerchName : CString();
        // Cut to the buffer with one place left for the terminating zero.
        const int n = std::min(name.GetLength(), item.cchTextMax - 1);
        std::copy(name.GetString(), name.GetString() + n, item.pszText);
        item.pszText[n] = 0;
      }
      if (item.mask & LVIF_IMAGE) item.iImage = selection::kMerchImage;
      if (item.mask & LVIF_PARAM) item.lParam = reinterpret_cast<LPARAM>(m);
    }
    *pResult = 0;
    return TRUE;
  }
  return CDialog::OnNotify(wParam, lParam, pResult);
}

// ---- the sheet ----

CDlgMarketRadarSetting::CDlgMarketRadarSetting(CWnd* pParent) : CDialogEx(IDD, pParent), m_Option(this), m_Etc(this) {}

// The pages must get their copies before they are created; values passed later would not show
// until ShowControls or a new window.
void CDlgMarketRadarSetting::SetParameter(const T_MarketRadarCalcParam& Param) {
  m_Param = Param;
  m_Option.SetParameter(Param);
  m_Etc.SetParameter(Param);
  m_bParamSet = true;
}

BOOL CDlgMarketRadarSetting::OnInitDialog() {
  CDialogEx::OnInitDialog();
  // Covers callers that assign m_Param directly, as CDlgMarketRadarList::OnSettings does; without
  // it the pages would show their own defaults.
  if (!m_bParamSet) SetParameter(m_Param);
  m_Option.Create(CDlgMarketRadarOption::IDD, this);
  m_Etc.Create(CDlgMarketRadarEtc::IDD, this);
  m_Tabs.SubclassDlgItem(kIdTabs, this);
  m_Tabs.InsertItem(0, LgConvertTS(CLanguage::GetInistance().TranslateText(u"DlgMarketRadarSetting_628_0", u"雷达选项")));
  m_Tabs.InsertItem(1, LgConvertTS(CLanguage::GetInistance().TranslateText(u"DlgMarketRadarSetting_629_0", u"其它选项")));
  m_Tabs.SetCurSel(0);
  CRect rc, tab;
  m_Tabs.GetWindowRect(&rc);
  ScreenToClient(&rc);
  m_Tabs.GetItemRect(0, &tab);
  // The page area starts one pixel below the row of tabs. A tab control at (10, 10)-(310, 210)
  // with tabs 20 high gives (11, 31)-(307, 207).
  const CRect page(rc.left + 1, rc.top + tab.Height() + 1, rc.right - 3, rc.bottom - 3);
  for (CWnd* p : {static_cast<CWnd*>(&m_Option), static_cast<CWnd*>(&m_Etc)}) {
    p->MoveWindow(&page);
    p->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  }
  // the pages above the tab control's body
  m_Tabs.ModifyStyle(0, WS_CLIPSIBLINGS);
  m_Tabs.SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  m_Option.ShowWindow(SW_SHOW);
  m_Etc.ShowWindow(SW_HIDE);
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"533");
  selection::ConvertChildTexts(this);
  CString title;
  GetWindowText(title);
  SetWindowTextEx(LgConvertTS(title));
  return TRUE;
}

// Switching tabs only shows one page and hides the other. Both windows keep their contents, so
// OnOK can read the page that is not in view.
BOOL CDlgMarketRadarSetting::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (hdr && hdr->idFrom == kIdTabs && hdr->code == TCN_SELCHANGE) {
    const int sel = m_Tabs.GetCurSel();
    m_Option.ShowWindow(sel == 0 ? SW_SHOW : SW_HIDE);
    m_Etc.ShowWindow(sel == 1 ? SW_SHOW : SW_HIDE);
    *pResult = 0;
    return TRUE;
  }
  return CDialogEx::OnNotify(wParam, lParam, pResult);
}

void CDlgMarketRadarSetting::OnOK() {
  // If the option page refuses a number, the sheet stays open, the second page is not read and
  // neither m_Param nor the shared list changes.
  if (!m_Option.TakeControls() || !m_Etc.TakeControls()) return;
  // The cast limits the assignment to the base part that the option page edits; range and merchs
  // come from the other page below.
  static_cast<T_MarketRadarParameter&>(m_Param) = m_Option.m_Param;
  m_Param.m_iMerchRange = m_Etc.m_Param.m_iMerchRange;
  m_Param.m_aMerchs.Copy(m_Etc.m_Param.m_aMerchs);
  // Placed after both pages were accepted, because it changes the shared list and may save, which
  // a later Cancel could not undo.
  m_Etc.Commit();
  CDialogEx::OnOK();
}
