/*
 * A single modeless window shows the radar's hits, newest on top, and can export them or add them
 * to a block. Radar callbacks change only m_aShared and m_mapWithdrawn, both under m_lock, and
 * post kMsgAdded; a short timer then runs RefreshList, which copies m_aShared to m_aShown.
 * Painting, selection and export read m_aShown alone and need no lock. Both arrays hold the newest
 * hit last, so row r is element GetRowCount() - 1 - r. The listeners added in OnInitDialog are
 * taken off again in OnDestroy.
 */
#include "DlgMarketRadarList.h"

#include <algorithm>
#include <fstream>

#include "BlockManager.h"
#include "CommonDialogs.h"
#include "DlgAddToBlock.h"
#include "DlgMarketRadarSetting.h"
#include "FaceScheme.h"
#include "FloatFormat.h"
#include "Language.h"
#include "MainFrm.h"
#include "Merch.h"
#include "MessageBoxFront.h"
#include "NewMenu.h"
#include "RealtimePrice.h"
#include "ReportBlockDesc.h"
#include "ReportScheme.h"
#include "SelectionCommon.h"
#include "SelectionInstall.h"
#include "TextCoding.h"
#include "Shell.h"
#include "UtilTool.h"

namespace {

CString RadarTr(const char16_t* pszKey, const char16_t* pszText) {
  return LgConvertTS(CLanguage::GetInistance().TranslateText(pszKey, pszText));
}

// Milliseconds since system start, so changing the clock does not shift the withdrawal delay, and
// 64 bits do not wrap after 49 days as the 32-bit counter does.
int64_t NowTicks() { return static_cast<int64_t>(::GetTickCount64()); }

}  // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CDlgMarketRadarList, CDialogEx)
  ON_BN_CLICKED(CDlgMarketRadarList::kIdToggle, OnToggle)
  ON_BN_CLICKED(CDlgMarketRadarList::kIdSave, OnSave)
  ON_BN_CLICKED(CDlgMarketRadarList::kIdAnalyse, OnAnalyse)
  ON_BN_CLICKED(CDlgMarketRadarList::kIdSettings, OnSettings)
  ON_BN_CLICKED(CDlgMarketRadarList::kIdClear, OnClear)
  ON_WM_TIMER()
  ON_WM_DESTROY()
  ON_MESSAGE(CDlgMarketRadarList::kMsgAdded, OnAdded)
END_MESSAGE_MAP()
// clang-format on

CDlgMarketRadarList::CDlgMarketRadarList() : CDialogEx(IDD, nullptr) {}

// The one object outlives its window: after the window is destroyed, ShowRadarList can create it
// again on the same object.
CDlgMarketRadarList& CDlgMarketRadarList::Object() {
  static CDlgMarketRadarList s_list;
  return s_list;
}

// Creates the window on first use or after it was destroyed, and otherwise only shows it if
// hidden. A new window also restores a minimised main window, while an existing hidden one stays
// hidden as long as the main window is minimised. SW_SHOWNOACTIVATE leaves the focus where the
// user is working.
void CDlgMarketRadarList::ShowRadarList() {
  CDlgMarketRadarList& d = Object();
  CWnd* main = AfxGetMainWnd();
  if (!d.m_hWnd || !::IsWindow(d.m_hWnd)) {
    if (!d.Create(IDD, main)) return;
    d.CenterWindow();
    if (main && main->IsIconic()) main->ShowWindow(SW_RESTORE);
    d.ShowWindow(SW_SHOWNOACTIVATE);
  } else if (!d.IsWindowVisible() && !(main && main->IsIconic())) {
    d.ShowWindow(SW_SHOWNOACTIVATE);
  }
  // Has to follow ShowWindow, since the caption is written only while the window is visible; the
  // call in OnInitDialog comes too early for that.
  d.UpdateRunStateTexts();
}

BOOL CDlgMarketRadarList::OnInitDialog() {
  CDialogEx::OnInitDialog();
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"530");
  // Kept without the run state, so UpdateRunStateTexts can add its suffix afresh each time instead
  // of piling suffixes up. A window created again reuses the first caption.
  if (m_StrBaseCaption.IsEmpty()) GetWindowText(m_StrBaseCaption);
  selection::ConvertChildTexts(this);
  m_List.SubclassDlgItem(kIdList, this);
  m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  const struct {
    const char16_t* key;
    const char16_t* text;
    int width;
  } columns[5] = {{u"DlgMarketRadarList_90_0", u"商品名称", 80},
                  {u"DlgMarketRadarList_90_1", u"时间", 50},
                  {u"DlgMarketRadarList_90_2", u"价格", 70},
                  {u"DlgMarketRadarList_90_3", u"最后成交量", 80},
                  {u"DlgMarketRadarList_90_4", u"条件", 85}};
  for (int c = 0; c < 5; ++c) m_List.InsertColumn(c, RadarTr(columns[c].key, columns[c].text), LVCFMT_LEFT, columns[c].width);
  if (CFaceScheme* scheme = CFaceScheme::Instance()) {
    m_List.SetBkColor(scheme->GetSysColor(ESCBackground));
    m_List.SetTextBkColor(scheme->GetSysColor(ESCBackground));
    m_List.SetTextColor(scheme->GetSysColor(ESCText));
  }
  CMRadarResultMap now;
  CMarketRadarCalc::Instance().GetResults(now, this);
  CArray<T_MarketRadarResult> sorted;
  CMarketRadarCalc::SortResultsByTime(now, sorted);
  {
    std::lock_guard<std::mutex> g(m_lock);
    // Replaces whatever an earlier window left in m_aShared with the radar's present results.
    m_aShared.Copy(sorted);
  }
  RefreshList();
  SetTimer(kTimerPurge, 60000, nullptr);
  SetTimer(kTimerWithdraw, 30000, nullptr);
  UpdateRunStateTexts();
  // Both listeners are added last, when the list control and m_aShared are ready for callbacks.
  CBlockConfig::Instance()->AddListener(this);
  CMarketRadarCalc::Instance().AddListener(this);
  return TRUE;
}

// The listeners go first, so that no new callback is aimed at a window being torn down.
// CBlockConfig is reached through PureInstance and checked for null, as it may not exist at this
// point.
void CDlgMarketRadarList::OnDestroy() {
  CMarketRadarCalc::Instance().RemoveListener(this);
  if (CBlockConfig* config = CBlockConfig::PureInstance()) config->RemoveListener(this);
  KillTimer(kTimerPurge);
  KillTimer(kTimerWithdraw);
  KillTimer(kTimerRefresh);
  CDialogEx::OnDestroy();
}

void CDlgMarketRadarList::UpdateRunStateTexts() {
  if (!m_hWnd) return;
  const bool running = CMarketRadarCalc::Instance().IsRunning();
  SetDlgItemText(kIdToggle, running ? RadarTr(u"DlgMarketRadarList_570_0", u"关闭雷达")
                                    : RadarTr(u"DlgMarketRadarList_576_0", u"运行雷达"));
  if (IsWindowVisible())
    SetWindowTextEx(LgConvertTS(m_StrBaseCaption) +
                    (running ? RadarTr(u"DlgMarketRadarList_572_0", u" - [正在运行]")
                             : RadarTr(u"DlgMarketRadarList_578_0", u" - [已关闭]")));
}

// Merges a batch into m_aShared without touching a control; the post hands the rest to the
// window's own thread. A merch hit again with the same type and direction keeps its old entry,
// time and place. With another type or direction the old entry goes and the new one is added at
// the end. From [A, B], a repeated B changes nothing, while A with a new type gives [B, A] and so
// stands in the top row.
void CDlgMarketRadarList::OnRadarResults(const CMRadarResultMap& mapResults, int) {
  CArray<T_MarketRadarResult> sorted;
  CMarketRadarCalc::SortResultsByTime(mapResults, sorted);
  bool appended = false;
  {
    std::lock_guard<std::mutex> g(m_lock);
    for (INT_PTR i = 0; i < sorted.GetSize(); ++i) {
      const T_MarketRadarResult& r = sorted[i];
      INT_PTR found = -1;
      for (INT_PTR k = 0; k < m_aShared.GetSize() && found < 0; ++k)
        if (m_aShared[k].m_pMerch == r.m_pMerch) found = k;
      // Done before the test for a repeated hit, so that even an unchanged hit cancels a pending
      // withdrawal.
      m_mapWithdrawn.erase(r.m_pMerch);
      if (found >= 0 && m_aShared[found].m_uiType == r.m_uiType && m_aShared[found].m_iDirection == r.m_iDirection)
        continue;
      if (found >= 0) m_aShared.RemoveAt(found);
      m_aShared.Add(r);
      appended = true;
    }
  }
  // Posted after the lock is released, and only if something was added; repeated hits cause no
  // refresh.
  HWND h = m_hWnd;
  if (appended && h && ::IsWindow(h)) ::PostMessage(h, kMsgAdded, 0, 0);
}

// Only notes the time. The row stays visible until RemoveWithdrawn finds the note older than
// kWithdrawMs, and a new hit for the merch in the meantime deletes the note.
void CDlgMarketRadarList::OnRadarResultRemoved(CMerch* pMerch, int) {
  std::lock_guard<std::mutex> g(m_lock);
  m_mapWithdrawn[pMerch] = NowTicks();
}

LRESULT CDlgMarketRadarList::OnAdded(WPARAM, LPARAM) {
  // a burst gives one refresh, 200 ms after its last post
  MSG msg;
  while (::PeekMessage(&msg, m_hWnd, kMsgAdded, kMsgAdded, PM_REMOVE)) {
  }
  // Setting a timer that is already running starts its 200 ms again, and RefreshList kills it, so
  // it fires once per burst.
  SetTimer(kTimerRefresh, 200, nullptr);
  return 0;
}

// Drops entries whose withdrawal is more than kWithdrawMs old. As the timer calls this every 30
// seconds, a row can outstay that limit by up to about one period.
bool CDlgMarketRadarList::RemoveWithdrawn() {
  bool removed = false;
  {
    std::lock_guard<std::mutex> g(m_lock);
    const int64_t now = NowTicks();
    for (const auto& [merch, since] : m_mapWithdrawn) {
      if (now - since <= kWithdrawMs) continue;
      for (INT_PTR k = 0; k < m_aShared.GetSize(); ++k)
        if (m_aShared[k].m_pMerch == merch) {
          m_aShared.RemoveAt(k);
          removed = true;
          break;
        }
    }
  }
  // Must stay outside the block above: RefreshList takes m_lock itself, and std::mutex cannot be
  // locked twice by one thread.
  if (removed) RefreshList();
  return removed;
}

void CDlgMarketRadarList::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kTimerPurge) {
    CMarketRadarCalc::Instance().PurgeStaleResults(nullptr);
  } else if (nIDEvent == kTimerWithdraw) {
    RemoveWithdrawn();
  } else if (nIDEvent == kTimerRefresh) {
    RefreshList();
  } else {
    CDialogEx::OnTimer(nIDEvent);
  }
}

// Brings the shown copy up to date and keeps the user's selection on its merch. With m_aShown [A,
// B] and A selected in row 1, a new hit C gives [A, B, C] and the selection moves to row 2. If the
// merch is gone or nothing was selected, the top row is selected.
void CDlgMarketRadarList::RefreshList() {
  KillTimer(kTimerRefresh);
  ++m_iRefreshes;
  // Has to be read before m_aShown is replaced, because the selected row number only fits the old
  // contents.
  CMerch* selected = SelectedMerch();
  {
    std::lock_guard<std::mutex> g(m_lock);
    m_aShown.Copy(m_aShared);
  }
  if (!m_List.m_hWnd) return;
  // The list holds no texts itself; it learns the row count here and asks for the cells through
  // LVN_GETDISPINFO when it repaints.
  m_List.SetItemCount(static_cast<int>(m_aShown.GetSize()));
  m_List.Invalidate();
  // the selection follows its merch, not its row number, as new hits come on top
  int row = -1;
  for (int r = 0; r < GetRowCount() && selected; ++r)
    if (m_aShown[GetRowCount() - 1 - r].m_pMerch == selected) row = r;
  if (row < 0 && GetRowCount() > 0) row = 0;
  if (row >= 0) selection::SelectOnlyRow(m_List, row);
}

CMerch* CDlgMarketRadarList::SelectedMerch() const {
  const int row = m_List.m_hWnd ? m_List.GetNextItem(-1, LVNI_SELECTED) : -1;
  if (row < 0 || row >= GetRowCount()) return nullptr;
  return m_aShown[GetRowCount() - 1 - row].m_pMerch;
}

// Serves both the painting and the export, so a change here alters the saved text as well. Rows or
// columns out of range give an empty string, and a hit without a merch shows its price with 2
// decimals.
CString CDlgMarketRadarList::CellText(int iRow, int iColumn) const {
  if (iRow < 0 || iRow >= GetRowCount() || iColumn < 0 || iColumn > 4) return CString();
  const T_MarketRadarResult& r = m_aShown[GetRowCount() - 1 - iRow];
  CMerch* m = r.m_pMerch;
  switch (iColumn) {
    case 0: return m ? CUtilTool::GetInistance().GetMerchNameUseLanguage(*m) : CString();
    case 1: {
      const CTime local(r.m_TimeDetect.GetTime());
      CString s;
      s.Format(u"%02d:%02d", local.GetHour(), local.GetMinute());
      return s;
    }
    case 2: return Float2String(r.m_Tick.m_fPriceNew, m ? m->m_iSaveDec : 2, 0);
    case 3: return Float2String(r.m_Tick.m_fVolume, 0, 0, 1);
    default: {
      CString name = LgConvertTS(CMarketRadarCalc::GetAlarmTypeName(r));
      // Merchs found in a user block get a suffix. This is looked up at each call, which is why
      // OnBlockConfigChanged needs nothing but a repaint.
      if (m && CUserBlockManager::Instance()->GetBlock(m)) name += RadarTr(u"DlgMarketRadarList_249_0", u"-自");
      return name;
    }
  }
}

BOOL CDlgMarketRadarList::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (hdr && hdr->idFrom == kIdList) {
    if (hdr->code == LVN_GETDISPINFO) {
      auto* info = reinterpret_cast<NMLVDISPINFO*>(lParam);
      LVITEM& item = info->item;
      if (item.iItem >= 0 && item.iItem < GetRowCount()) {
        if (item.mask & LVIF_TEXT && item.pszText && item.cchTextMax > 0) {
          const CString text = CellText(item.iItem, item.iSubItem);
          // One place is held back for the terminating zero: a buffer of 10 takes at most 9
          // characters, and longer texts are cut.
          const int n = std::min(text.GetLength(), item.cchTextMax - 1);
          std::copy(text.GetString(), text.GetString() + n, item.pszText);
          item.pszText[n] = 0;
        }
        if (item.mask & LVIF_PARAM) item.lParam = reinterpret_cast<LPARAM>(m_aShown[GetRowCount() - 1 - item.iItem].m_pMerch);
      }
      *pResult = 0;
      return TRUE;
    }
    if (hdr->code == NM_DBLCLK) {
      if (CMerch* m = SelectedMerch(); m && selection::Frame()) selection::Frame()->ShowMerch(m, nullptr);
      *pResult = 0;
      return TRUE;
    }
  }
  return CDialogEx::OnNotify(wParam, lParam, pResult);
}

void CDlgMarketRadarList::OnAnalyse() {
  CMerch* m = SelectedMerch();
  CMainFrame* frame = selection::Frame();
  if (!m || !frame) return;
  frame->ShowMerchPage(CReportScheme::IsHKMerch(m) ? 33389 : 33351, m->m_StrMerchCode, m->m_iMarketId);
}

// The flag is saved after the switch, once the radar is in its new state.
void CDlgMarketRadarList::OnToggle() {
  CMarketRadarCalc& radar = CMarketRadarCalc::Instance();
  if (radar.IsRunning())
    radar.StopCalc();
  else
    radar.StartCalc();
  UpdateRunStateTexts();
  radar.SaveStartFlag();
}

// Rows go out in the order shown, newest first, as UTF-8. A tab follows every cell, the fifth
// included, before the line end.
std::string CDlgMarketRadarList::ExportText() const {
  std::string out;
  for (int r = 0; r < GetRowCount(); ++r) {
    for (int c = 0; c < 5; ++c) out += qtstr::ToUtf8(CellText(r, c)) + "\t";
    out += "\r\n";
  }
  return out;
}

bool CDlgMarketRadarList::ExportTo(const CString& StrPath) const {
  // Binary mode keeps the line ends as written; in text mode Windows would turn the line feed of
  // each pair into another pair.
  std::ofstream f(qtstr::ToUtf8(StrPath), std::ios::binary | std::ios::trunc);
  if (!f) return false;
  const std::string text = ExportText();
  f.write(text.data(), static_cast<std::streamsize>(text.size()));
  return static_cast<bool>(f);
}

// The refresh timer can fire while the menu or a dialog is open, and the rows are read only after
// the user has chosen. What is saved is therefore the list at that moment, not at the click.
void CDlgMarketRadarList::OnSave() {
  if (GetRowCount() == 0) return;
  CWnd* button = GetDlgItem(kIdSave);
  CNewMenu menu;
  if (!button || !menu.CreatePopupMenu()) return;
  menu.AppendODMenu(RadarTr(u"DlgMarketRadarList_749_0", u"将结果添加到板块"), MF_STRING, 1);
  menu.AppendODMenu(RadarTr(u"DlgMarketRadarList_750_0", u"将结果另存为文本"), MF_STRING, 2);
  CRect rc;
  button->GetWindowRect(&rc);
  const int chosen = static_cast<int>(menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD | TPM_NONOTIFY, rc.left, rc.bottom, this));
  menu.DestroyMenu();
  if (chosen == 1) {
    T_Block block;
    if (!CDlgAddToBlock::ChooseBlock(block)) return;
    CArray<CMerch*, CMerch*> merchs;
    for (INT_PTR i = 0; i < m_aShown.GetSize(); ++i)
      if (m_aShown[i].m_pMerch) merchs.Add(m_aShown[i].m_pMerch);
    // Catches a list that holds no merch by the time the block is chosen, so the block is neither
    // changed nor opened in the report.
    if (merchs.IsEmpty()) return;
    CUserBlockManager::Instance()->AddMerchsToUserBlock(merchs, block.m_StrName, true, true, true);
    if (CMainFrame* frame = selection::Frame()) {
      T_BlockDesc desc;
      desc.m_eType = T_BlockDesc::EBTUser;
      desc.m_StrBlockName = block.m_StrName;
      frame->OpenBlockInReport(desc, true);
    }
  } else if (chosen == 2) {
    CFileDialog dlg(FALSE, u"txt", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR,
                    RadarTr(u"DlgMarketRadarList_785_0", u"文本文件 (*.txt)|*.txt|所有文件 (*.*)|*.*||"), this);
    if (dlg.DoModal() != IDOK) return;
    if (!ExportTo(dlg.GetPathName())) {
      LgMessageBox(LgConvertTS(u"无法创建文件: ") + dlg.GetPathName(), CString(), MB_OK | MB_ICONEXCLAMATION);
      return;
    }
    if (LgMessageBox(RadarTr(u"DlgMarketRadarList_808_0", u"导出成功，是否打开此文件？"),
                     RadarTr(u"DlgMarketRadarList_808_1", u"提示"), 36) == IDYES)
      ::ShellExecuteW(m_hWnd, u"open", dlg.GetPathName().GetString(), nullptr, nullptr, SW_SHOWNORMAL);
  }
}

void CDlgMarketRadarList::OnSettings() {
  CDlgMarketRadarSetting dlg(this);
  // Assigned straight to the member; the sheet's OnInitDialog passes it on to its pages. The radar
  // gets the edited copy only on IDOK.
  dlg.m_Param = CMarketRadarCalc::Instance().GetParameter();
  if (RunSelectionDialog(dlg) == IDOK) CMarketRadarCalc::Instance().SetParameter(dlg.m_Param);
}

// Both copies have to go: with m_aShared left filled, the next refresh would bring the rows back.
// The radar's own results are not touched, and a merch that is hit again is listed anew.
void CDlgMarketRadarList::OnClear() {
  {
    std::lock_guard<std::mutex> g(m_lock);
    m_aShared.RemoveAll();
  }
  m_aShown.RemoveAll();
  if (m_List.m_hWnd) m_List.SetItemCount(0);
}

void CDlgMarketRadarList::OnBlockConfigChanged(int, int) {
  if (m_List.m_hWnd) m_List.Invalidate();
}

// The run state is written after the translation, so that the button and caption end up with it
// whatever TranslateDialog has put there.
bool CDlgMarketRadarList::UiNotifyUpdate() {
  if (!m_hWnd) return true;
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"530");
  UpdateRunStateTexts();
  return true;
}

void CDlgMarketRadarList::SkinNotifyUpdate(const E_SkinFaceUpdate& eKind) {
  if (!m_hWnd || eKind != ESFUSkin) return;
  ResetSkin(0);
  RedrawWindow();
}
