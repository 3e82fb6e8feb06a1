/*
 * Lets the user tick stock blocks, a K-line cycle and up to three conditions, has m_Engine pick
 * the matching merchs, and lists them with accuracy and return. OnStart calls Validate, which also
 * refreshes the members the engine is given, then starts the engine. Progress comes back as window
 * messages to OnEngineProgress, and a run is closed in EndRun, either from the done message or
 * from OnIndexChsStkStopped. m_bRunning ties these together: it blocks a second start, drops late
 * messages and decides whether closing asks first. The dialog is modeless, lives on the heap from
 * Open to PostNcDestroy, and is reachable through the caller's slot pointer.
 */
#include "DlgIndexChooseStock.h"

#include <algorithm>
#include <memory>

#include "AbsCenterManager.h"
#include "AxisNode.h"
#include "BlockManager.h"
#include "DlgChooseStockBlock.h"
#include "DlgOffLineData.h"
#include "FloatFormat.h"
#include "GridQuoteCells.h"
#include "IoViewBase.h"
#include "Language.h"
#include "MainFrm.h"
#include "Merch.h"
#include "MessageBoxFront.h"
#include "QintorDoc.h"
#include "ReportBlockDesc.h"

namespace {

// COLORREF is laid out as 0xBBGGRR, so the high byte is blue and the low byte is red.
constexpr COLORREF kIcsBlue = 0xFF0000, kIcsRed = 0x0000FF, kIcsGreen = 0x00FF00, kIcsPale = 0xE080E0;

// The exchange sub-blocks the tree leaves out (the table has "上证基金" and "深证基金" twice).
const char16_t* const kIcsExcluded[12] = {u"上证指数", u"上证基金", u"上证国债", u"上证债券", u"上证其他", u"上证基金",
                                       u"深证指数", u"深证基金", u"深证国债", u"深证债券", u"深证其他", u"深证基金"};

CString IcsTr(const char16_t* pszKey, const char16_t* pszDefault) {
  return LgConvertTS(CLanguage::GetInistance().TranslateText(pszKey, pszDefault));
}

int IcsBox(const CString& StrText, const CString& StrCaption, UINT uType) {
  return LgMessageBox(StrText, LgConvertTS(StrCaption), uType);
}

// The tree's state images (bitmap 446): none, cleared, partly and fully ticked, 13 pixels wide.
void IcsCheckStates(CImageList& Images) {
  // Four images of 13 pixels make the 52 pixel strip below. Image 0 stays blank because a tree
  // view reads state index 0 as "no state image".
  Images.Create(13, 13, ILC_COLOR24 | ILC_MASK, 4, 0);
  CClientDC screen(nullptr);
  CDC dc;
  dc.CreateCompatibleDC(&screen);
  CBitmap strip;
  strip.CreateCompatibleBitmap(&screen, 52, 13);
  CBitmap* old = dc.SelectObject(&strip);
  dc.FillSolidRect(0, 0, 52, 13, RGB(255, 255, 255));
  for (int i = 1; i < 4; ++i) {
    dc.FillSolidRect(i * 13 + 1, 1, 11, 11, RGB(90, 90, 90));
    // One step off pure white on purpose: Add masks out RGB(255, 255, 255), so a pure white box
    // interior would turn transparent.
    dc.FillSolidRect(i * 13 + 2, 2, 9, 9, RGB(255, 255, 254));
    if (i == 2) dc.FillSolidRect(i * 13 + 4, 4, 5, 5, RGB(40, 110, 200));
    if (i == 3) {
      // The top row of each of the seven tick columns, 2 pixels tall. For i = 3 they fall on x =
      // 42 to 48, going down to y = 8 and up again to y = 4.
      const int ys[7] = {6, 7, 8, 7, 6, 5, 4};
      for (int k = 0; k < 7; ++k) dc.FillSolidRect(i * 13 + 3 + k, ys[k], 1, 2, RGB(0, 130, 0));
    }
  }
  // The strip has to leave the DC before Add, as an image list cannot take a bitmap that is still
  // selected.
  dc.SelectObject(old);
  Images.Add(&strip, RGB(255, 255, 255));
}

}  // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CDlgIndexChooseStock, CDialogEx)
  ON_WM_SIZE()
  ON_WM_TIMER()
  ON_WM_CLOSE()
  ON_WM_DESTROY()
  ON_BN_CLICKED(CDlgIndexChooseStock::kIdStart, OnStart)
  ON_BN_CLICKED(CDlgIndexChooseStock::kIdExport, OnExport)
  ON_BN_CLICKED(CDlgIndexChooseStock::kIdStop, OnStop)
  ON_BN_CLICKED(CDlgIndexChooseStock::kIdClear, OnClearTicks)
  ON_BN_CLICKED(CDlgIndexChooseStock::kIdCondA, OnConditionChanged)
  ON_BN_CLICKED(CDlgIndexChooseStock::kIdCondB, OnConditionChanged)
  ON_BN_CLICKED(CDlgIndexChooseStock::kIdCondC, OnConditionChanged)
  ON_EN_CHANGE(CDlgIndexChooseStock::kIdCountA, OnConditionChanged)
  ON_EN_CHANGE(CDlgIndexChooseStock::kIdCountB, OnConditionChanged)
  ON_EN_CHANGE(CDlgIndexChooseStock::kIdCountC, OnConditionChanged)
  ON_CBN_SELCHANGE(CDlgIndexChooseStock::kIdCycle, OnCycleChanged)
  ON_MESSAGE(CIndexChsStkMideCore::kMsgProgress, OnEngineProgress)
END_MESSAGE_MAP()
// clang-format on

CDlgIndexChooseStock::CDlgIndexChooseStock(CWnd* pParent) : CDialogEx(IDD, pParent) {}

// Detaches the engine once more for a dialog that is deleted without having passed through
// PostNcDestroy.
CDlgIndexChooseStock::~CDlgIndexChooseStock() { m_Engine.SetOwner(nullptr, nullptr); }

// Keeps one dialog per slot: a live one is shown and activated again, otherwise a new one is
// created and written to the slot. Returns null without a slot or when the window cannot be
// created. The slot must stay valid as long as the dialog does, because OnClose and PostNcDestroy
// write to it.
CDlgIndexChooseStock* CDlgIndexChooseStock::Open(CWnd* pFrame, CWnd** ppSlot) {
  if (!ppSlot) return nullptr;
  // The slot is a plain CWnd pointer, so both the type and the window handle are checked before it
  // is reused.
  if (auto* open = dynamic_cast<CDlgIndexChooseStock*>(*ppSlot); open && ::IsWindow(open->m_hWnd)) {
    open->ShowWindow(SW_SHOWNORMAL);
    open->SetActiveWindow();
    return open;
  }
  auto* dlg = new CDlgIndexChooseStock(pFrame);
  dlg->m_ppSlot = ppSlot;
  *ppSlot = dlg;
  if (!dlg->Create(IDD, pFrame)) {
    *ppSlot = nullptr;
    delete dlg;
    return nullptr;
  }
  dlg->CenterWindow();
  dlg->ShowWindow(SW_SHOW);
  return dlg;
}

BOOL CDlgIndexChooseStock::OnInitDialog() {
  CDialogEx::OnInitDialog();
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"443");
  // Runs after TranslateDialog so that the translated texts are the ones converted. Children
  // without text are passed over.
  for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
    CWnd* w = CWnd::FromHandle(h);
    CString text;
    w->GetWindowText(text);
    if (!text.IsEmpty()) w->SetWindowText(LgConvertTS(text));
  }
  CreateGrid();
  if (auto* cycles = static_cast<CComboBox*>(GetDlgItem(kIdCycle))) {
    // The map leads from the shown name back to the cycle number, so later lookups go by text and
    // do not depend on the order of the rows in the combo box.
    for (int i = 0; i <= 13; ++i) {
      const CString name = LgConvertTS(TimeInterval2String(static_cast<E_NodeTimeInterval>(i), 10, 10));
      cycles->AddString(name);
      m_mapCycles[name] = i;
    }
    cycles->SetCurSel(1);
  }
  // The tree must be attached before it gets images or items. m_States is a member because a tree
  // view neither copies nor owns its state image list.
  m_Tree.SubclassDlgItem(kIdTree, this);
  IcsCheckStates(m_States);
  m_Tree.SetImageList(&m_States, TVSIL_STATE);
  FillTree();
  m_BarWeight.SubclassDlgItem(kIdBarWeight, this);
  m_BarKLine.SubclassDlgItem(kIdBarKLine, this);
  m_BarCalc.SubclassDlgItem(kIdBarCalc, this);
  // Writing to an edit box can send EN_CHANGE and so run UpdateWindowLabel while the other boxes
  // are still empty. The call at the end of this method sets the label from the finished values.
  for (UINT id : {kIdCountA, kIdCountB, kIdCountC}) SetDlgItemInt(id, 1, FALSE);
  SetDlgItemInt(kIdCustom, m_uiCustom, FALSE);
  ResetProgress();
  // Called by hand, since SetCurSel does not send CBN_SELCHANGE.
  OnCycleChanged();
  UpdateWindowLabel();
  return TRUE;
}

// Puts the grid where the placeholder control sits. The scroll bars are created first with the
// dialog as parent, and are handed to the grid once it exists.
void CDlgIndexChooseStock::CreateGrid() {
  CRect rc(0, 0, 0, 0);
  if (CWnd* place = GetDlgItem(kIdGridPlace)) {
    place->GetWindowRect(&rc);
    ScreenToClient(&rc);
  }
  CRect none(0, 0, 0, 0);
  m_XSBVert.Create(WS_CHILD | WS_VISIBLE | 0x100 | SBS_VERT, this, &none, kIdVScroll);
  m_XSBVert.SetScrollRange(0, 10);
  m_XSBHorz.Create(WS_CHILD | 0x100, this, &none, kIdHScroll);
  // A failed creation leaves m_Grid without a window, which OnSize and FillGrid test before they
  // touch it.
  if (!m_Grid.Create(rc, this, kIdGrid, WS_CHILD | WS_VISIBLE | WS_TABSTOP)) return;
  CGridDefaultCell* cell = m_Grid.GetDefaultCell(FALSE, FALSE);
  cell->SetTextClr(0xC0C0C0);
  cell->SetBackClr(0);
  // Row 0 is the fixed heading row, so an empty grid still has one row and results start at row 1.
  m_Grid.SetColumnCount(3);
  m_Grid.SetRowCount(1);
  m_Grid.SetFixedRowCount(1);
  m_Grid.SetFixedColumnCount(1);
  m_Grid.EnableSelection(FALSE);
  const struct {
    const char16_t* key;
    const char16_t* text;
    UINT format;
  } heads[3] = {{u"DlgIndexChooseStock_name", u"名称", DT_CENTER},
                {u"DlgIndexChooseStock_accuracy", u"准确率", DT_RIGHT},
                {u"DlgIndexChooseStock_return", u"收益率", DT_RIGHT}};
  for (int c = 0; c < 3; ++c) {
    m_Grid.SetItemText(0, c, IcsTr(heads[c].key, heads[c].text));
    m_Grid.SetItemTextFormat(0, c, heads[c].format | DT_VCENTER | DT_SINGLELINE);
  }
  m_XSBVert.SetOwner(&m_Grid);
  m_XSBHorz.SetOwner(&m_Grid);
  m_Grid.SetXScrollBars(&m_XSBHorz, &m_XSBVert);
  m_XSBHorz.ShowWindow(SW_HIDE);
  m_Grid.MoveWindow(&rc);
  m_Grid.ShowWindow(SW_SHOW);
  m_Grid.AutoSizeRows();
}

// WM_SIZE can arrive while the dialog is still being built, before the placeholder or the grid
// exists, hence the check.
void CDlgIndexChooseStock::OnSize(UINT nType, int cx, int cy) {
  CDialogEx::OnSize(nType, cx, cy);
  CWnd* place = GetDlgItem(kIdGridPlace);
  if (!place || !m_Grid.m_hWnd) return;
  CRect rc;
  place->GetWindowRect(&rc);
  ScreenToClient(&rc);
  m_Grid.MoveWindow(&rc);
}

// Turns the flat menu list into a two-level tree. An entry with command id 0 opens a group, and
// the entries after it become its children until the next such entry. Ids 0, 5, 6, 0, 7 give two
// roots, with two children and one child. Entries ahead of the first group are dropped.
void CDlgIndexChooseStock::FillTree() {
  m_Tree.DeleteAllItems();
  CMainFrame* frame = CMainFrame::GetInstance();
  if (!frame) return;
  CArray<T_BlockMenuInfo> infos;
  frame->GetBlockMenuInfos(infos);
  HTREEITEM root = nullptr;
  for (INT_PTR i = 0; i < infos.GetSize(); ++i) {
    const T_BlockMenuInfo& info = infos[i];
    if (info.m_iCommandId == 0) {
      root = m_Tree.InsertItem(LgConvertTS(info.m_StrName));
      m_Tree.SetItemState(root, INDEXTOSTATEIMAGEMASK(CMutiTreeCtrl::kCleared), TVIS_STATEIMAGEMASK);
      continue;
    }
    bool excluded = false;
    // Compares the stored name, not the converted one shown in the tree, and ignores case.
    for (const char16_t* name : kIcsExcluded) excluded = excluded || info.m_StrName.CompareNoCase(name) == 0;
    if (excluded || !root) continue;
    HTREEITEM item = m_Tree.InsertItem(LgConvertTS(info.m_StrName), root);
    // The index into the full list, with group entries and excluded ones counted. In the 0, 5, 6,
    // 0, 7 case the children carry 1, 2 and 4. Validate uses it to get the stored name back.
    m_Tree.SetItemData(item, static_cast<DWORD_PTR>(i));
    m_Tree.SetItemState(item, INDEXTOSTATEIMAGEMASK(CMutiTreeCtrl::kCleared), TVIS_STATEIMAGEMASK, FALSE);
  }
  // the stored names by item: the shown ones are converted
  m_aBlocks.RemoveAll();
  // Takes each entry, groups and excluded ones too, so positions agree with the item data.
  // Validate later refills the same array with just the ticked blocks.
  for (INT_PTR i = 0; i < infos.GetSize(); ++i) m_aBlocks.Add(infos[i].m_StrName);
}

// An id other than the weight or K-line bar's gives the calculation bar, so callers must pass one
// of the three ids.
CTextProgressCtrl& CDlgIndexChooseStock::Bar(UINT nId) {
  return nId == kIdBarWeight ? m_BarWeight : nId == kIdBarKLine ? m_BarKLine : m_BarCalc;
}

// Resets colour, step, position and text but leaves the range alone, which is why OnStart sets the
// range itself.
void CDlgIndexChooseStock::ResetProgress() {
  const struct {
    UINT id;
    COLORREF colour;
  } bars[3] = {{kIdBarWeight, kIcsBlue}, {kIdBarKLine, kIcsRed}, {kIdBarCalc, kIcsGreen}};
  for (const auto& b : bars) {
    CTextProgressCtrl& bar = Bar(b.id);
    if (!bar.m_hWnd) continue;
    bar.SetForeColour(b.colour);
    bar.SetStep(1);
    bar.SetPos(0);
    bar.SetText(u"");
    bar.SetShowText(TRUE);
  }
  RedrawWindow();
}

// Cycles 6 and 7 are the two that take a custom length, in minutes and in days. For the others, or
// with nothing selected (cycle -1), the length box and its labels are disabled.
void CDlgIndexChooseStock::OnCycleChanged() {
  auto* cycles = static_cast<CComboBox*>(GetDlgItem(kIdCycle));
  CString name;
  if (cycles && cycles->GetCurSel() >= 0) cycles->GetLBText(cycles->GetCurSel(), name);
  auto it = m_mapCycles.find(name);
  const int cycle = it == m_mapCycles.end() ? -1 : it->second;
  const bool custom = cycle == 6 || cycle == 7;
  for (UINT id : {kIdCustomLabel, kIdCustomUnit, kIdCustom})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(custom);
  if (custom) SetDlgItemText(kIdCustomUnit, LgConvertTS(cycle == 6 ? u"分" : u"日"));
}

// An empty, non-numeric or too large entry gives 0 and false. The callers here ignore the result
// and rely on that 0, which the range checks in Validate refuse.
bool CDlgIndexChooseStock::TakeCount(UINT nId, unsigned int& uiOut) {
  BOOL ok = FALSE;
  const UINT v = GetDlgItemInt(nId, &ok, FALSE);
  uiOut = ok ? v : 0;
  return ok != FALSE;
}

void CDlgIndexChooseStock::OnConditionChanged() { UpdateWindowLabel(); }

// Shows the largest count among the ticked conditions, or 200 when none is ticked. With A ticked
// at 20, B unticked at 120 and C ticked at 60 the label reads 60. It also reloads m_uiA, m_uiB and
// m_uiC, which Validate and OnStart read afterwards.
void CDlgIndexChooseStock::UpdateWindowLabel() {
  TakeCount(kIdCountA, m_uiA);
  TakeCount(kIdCountB, m_uiB);
  TakeCount(kIdCountC, m_uiC);
  unsigned int n = 0;
  bool any = false;
  const std::pair<UINT, unsigned int> conds[3] = {{kIdCondA, m_uiA}, {kIdCondB, m_uiB}, {kIdCondC, m_uiC}};
  for (const auto& [id, count] : conds)
    if (IsDlgButtonChecked(id) == BST_CHECKED) {
      any = true;
      n = std::max(n, count);
    }
  CString label;
  label.Format(u"%u", any ? n : 200u);
  SetDlgItemText(kIdWindow, label);
}

void CDlgIndexChooseStock::OnClearTicks() {
  for (HTREEITEM root = m_Tree.GetRootItem(); root; root = m_Tree.GetNextSiblingItem(root))
    m_Tree.SetItemState(root, INDEXTOSTATEIMAGEMASK(CMutiTreeCtrl::kCleared), TVIS_STATEIMAGEMASK, TRUE);
}

// Returns an empty string when the input is usable, otherwise "text|caption", which OnStart splits
// at the bar. Cycle, blocks and counts are checked in that order and the first failure is
// reported. On the way it stores m_uiCustom, m_eCycle and m_aBlocks, so OnStart must not use those
// before this call.
CString CDlgIndexChooseStock::Validate() {
  auto* cycles = static_cast<CComboBox*>(GetDlgItem(kIdCycle));
  CString name;
  if (cycles && cycles->GetCurSel() >= 0) cycles->GetLBText(cycles->GetCurSel(), name);
  auto it = m_mapCycles.find(name);
  if (it == m_mapCycles.end()) return u"请选择正确周期!|周期错误";
  TakeCount(kIdCustom, m_uiCustom);
  // The custom length matters for cycles 6 and 7 alone: 719 passes and 720 is refused for cycle 6,
  // 364 passes and 365 is refused for cycle 7.
  if ((it->second == 6 && (m_uiCustom < 1 || m_uiCustom > 719)) ||
      (it->second == 7 && (m_uiCustom < 1 || m_uiCustom > 364)))
    return u"请选择正确周期!|周期错误";
  m_eCycle = it->second;
  m_aBlocks.RemoveAll();
  CMainFrame* frame = CMainFrame::GetInstance();
  CArray<T_BlockMenuInfo> infos;
  if (frame) frame->GetBlockMenuInfos(infos);
  for (HTREEITEM root = m_Tree.GetRootItem(); root; root = m_Tree.GetNextSiblingItem(root))
    for (HTREEITEM child = m_Tree.GetChildItem(root); child; child = m_Tree.GetNextSiblingItem(child))
      if (m_Tree.GetCheckIndex(child) == CMutiTreeCtrl::kChecked) {
        const INT_PTR i = static_cast<INT_PTR>(m_Tree.GetItemData(child));
        // The stored name is preferred because the item text went through LgConvertTS. The shown
        // text serves as a fallback when the index lies outside the list just fetched, for
        // instance when there is no main frame.
        m_aBlocks.Add(i >= 0 && i < infos.GetSize() ? infos[i].m_StrName : m_Tree.GetItemText(child));
      }
  if (m_aBlocks.IsEmpty()) return u"请选择板块!|板块错误";
  UpdateWindowLabel();
  const std::pair<UINT, unsigned int> conds[3] = {{kIdCondA, m_uiA}, {kIdCondB, m_uiB}, {kIdCondC, m_uiC}};
  // Counts of unticked conditions are not checked. A ticked one with an empty box reads as 0 and
  // is refused, as is 201.
  for (const auto& [id, count] : conds)
    if (IsDlgButtonChecked(id) == BST_CHECKED && (count < 1 || count > 200)) return u"K 线根数应在 1 - 200 之间!|参数错误";
  return CString();
}

// Nothing is locked or started until the input, the data choice and the step count have all
// passed, so each early return leaves the dialog ready for another try.
void CDlgIndexChooseStock::OnStart() {
  if (m_bRunning) return;
  const CString refusal = Validate();
  if (!refusal.IsEmpty()) {
    const int bar = refusal.Find(u'|');
    IcsBox(LgConvertTS(refusal.Left(bar)), refusal.Mid(bar + 1), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // A preset mode of 0 or more skips the question. A negative one asks the user, and cancelling
  // there gives up the start.
  int mode = m_iPresetMode;
  if (mode < 0) {
    CDlgOffLineDataTypeChoose choose(this);
    if (choose.DoModal() != IDOK) return;
    mode = choose.GetChoice();
  }
  CArray<T_IndexChsStkCond> conds;
  const std::pair<UINT, unsigned int> ticks[3] = {{kIdCondA, m_uiA}, {kIdCondB, m_uiB}, {kIdCondC, m_uiC}};
  bool any = false;
  for (const auto& [id, count] : ticks) any = any || IsDlgButtonChecked(id) == BST_CHECKED;
  if (any)
    for (const auto& [id, count] : ticks) conds.Add({IsDlgButtonChecked(id) == BST_CHECKED ? 1 : 0, count});
  int count = 0;
  m_Engine.InitChooseStock(count, mode, m_aBlocks, conds, m_eCycle, static_cast<long>(m_uiCustom));
  // The count starts at 0, and if it is still 0 after the engine's setup there is nothing to run.
  // Otherwise it becomes the upper end of all three bars.
  if (count == 0) return;
  for (UINT id : {kIdBarWeight, kIdBarKLine, kIdBarCalc}) Bar(id).SetRange32(0, count);
  ResetProgress();
  // The owner must be known before the start, as progress is reported to this window.
  m_Engine.SetOwner(m_hWnd, this);
  if (m_Engine.StartChooseStock()) {
    // Set before control returns to the message loop, so posted progress messages find the run
    // marked as active.
    m_bRunning = 1;
    EnableControls(false);
  } else {
    m_Engine.StopChooseStock(false);
    IcsBox(IcsTr(u"DlgIndexChooseStock_fail", u"选股失败!"), u"指标选股", MB_OK | MB_ICONEXCLAMATION);
  }
}

// Locks or frees the input during a run. Stop is left out of the list and enabled in both cases,
// so a run can be interrupted.
void CDlgIndexChooseStock::EnableControls(bool bEnable) {
  static const UINT kRunControls[] = {kIdCycle, kIdTree,   kIdCondA, kIdCondB,  kIdCondC, kIdCountA,
                                      kIdCountB, kIdCountC, 1304,     1305,      1306,     kIdClear,
                                      kIdStart,  kIdExport, kIdGrid,  kIdVScroll, kIdHScroll};
  for (UINT id : kRunControls)
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(bEnable);
  if (CWnd* stop = GetDlgItem(kIdStop)) stop->EnableWindow(TRUE);
}

LRESULT CDlgIndexChooseStock::OnEngineProgress(WPARAM wParam, LPARAM lParam) {
  // The message carries a heap string, or null, that belongs to the receiver. It is taken over
  // before the m_bRunning test so that messages dropped there still free their text.
  std::unique_ptr<CString> text(reinterpret_cast<CString*>(wParam));
  if (!m_bRunning) return 0;
  auto step = [&](CTextProgressCtrl& bar) {
    // Stepping comes first so that GetPosText already gives the new position for the label.
    bar.StepIt();
    CString s;
    s.Format(u"%s [%s]", text ? LgConvertTS(*text).GetString() : u"", bar.GetPosText().GetString());
    bar.SetText(s);
    bar.RedrawWindow();
  };
  switch (lParam) {
    case CIndexChsStkMideCore::kKindWeight: step(m_BarWeight); break;
    case CIndexChsStkMideCore::kKindKLine:
      // Each K-line step restarts the count, so the time-out measures the seconds since the last
      // step and not the length of the run.
      m_iTicks = 0;
      step(m_BarKLine);
      break;
    case CIndexChsStkMideCore::kKindCalc: step(m_BarCalc); break;
    case CIndexChsStkMideCore::kKindDone: {
      CArray<T_IndexChsStkResult> results;
      // The results are copied out before the engine is reset, and EndRun works on that local
      // copy.
      m_Engine.GetResults(results);
      m_Engine.ResetChooseStock();
      EndRun(results);
      break;
    }
    case CIndexChsStkMideCore::kKindStartTimer:
      m_iTicks = 0;
      SetTimer(kTimeOutTimer, 1000, nullptr);
      break;
    case 5: StopTimeOut(); break;
    default: break;
  }
  return 0;
}

void CDlgIndexChooseStock::OnIndexChsStkStopped(const CArray<T_IndexChsStkResult>& aResults) { EndRun(aResults); }

// The common end of a run for both paths: stores and shows the results, clears the bars, stops the
// timer and unlocks the controls.
void CDlgIndexChooseStock::EndRun(const CArray<T_IndexChsStkResult>& aResults) {
  TakeResults(aResults);
  FillGrid();
  ResetProgress();
  // the run is over: no "0/N" stays on the empty bars until the next run
  for (UINT id : {kIdBarWeight, kIdBarKLine, kIdBarCalc})
    if (Bar(id).m_hWnd) Bar(id).SetShowText(FALSE);
  StopTimeOut();
  m_bRunning = 0;
  EnableControls(true);
  RedrawWindow();
}

// Drops a result that equals the last one kept, so only neighbours are merged: A, A, B, A becomes
// A, B, A.
void CDlgIndexChooseStock::TakeResults(const CArray<T_IndexChsStkResult>& aResults) {
  m_aResults.RemoveAll();
  for (INT_PTR i = 0; i < aResults.GetSize(); ++i)
    if (m_aResults.IsEmpty() || !(m_aResults[m_aResults.GetSize() - 1] == aResults[i])) m_aResults.Add(aResults[i]);
}

void CDlgIndexChooseStock::FillGrid() {
  if (!m_Grid.m_hWnd) return;
  m_Grid.SetRowCount(static_cast<int>(m_aResults.GetSize()) + 1);
  for (INT_PTR i = 0; i < m_aResults.GetSize(); ++i) {
    const int row = static_cast<int>(i) + 1;
    const T_IndexChsStkResult& r = m_aResults[i];
    m_Grid.SetItemText(row, 0, r.m_pMerch ? LgConvertTS(r.m_pMerch->m_StrMerchName) : CString());
    m_Grid.SetItemTextFormat(row, 0, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    // Stores the bare pointer for OpenRow. The grid does not own the merch.
    m_Grid.SetItemData(row, 0, reinterpret_cast<LPARAM>(r.m_pMerch));
    // Accuracy and return are fractions: 0.5 becomes 50.00%, which is the lowest accuracy drawn in
    // red.
    const float accuracy = r.m_fAccuracy * 100.f;
    m_Grid.SetItemText(row, 1, Float2String(accuracy, 2) + u"%");
    m_Grid.SetItemTextFormat(row, 1, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    m_Grid.SetItemFgColour(row, 1, accuracy >= 50.f ? kIcsRed : kIcsPale);
    // The type comes before the text and the sign flags, because the cast below finds nothing to
    // set on a cell of another class.
    m_Grid.SetCellType(row, 2, RUNTIME_CLASS(CGridCellSymbol));
    m_Grid.SetItemText(row, 2, Float2SymbolString(r.m_fReturn * 100.f, 0.f, 2, 0, 0, 0, 1) + u"%");
    // the sign shows: red with "+", green with "-"
    if (auto* cell = dynamic_cast<CGridCellSymbol*>(m_Grid.GetCell(row, 2))) cell->SetSignFlags(0x1 | 0x4);
    m_Grid.SetItemTextFormat(row, 2, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
  }
  m_Grid.AutoSizeRows();
  m_Grid.Invalidate();
  // Mode "r+" opens an existing file and does not create one, so the summary title appears only
  // when a file of this name is in the working directory. Its content is not read.
  if (FILE* f = std::fopen("woyaotiaozhibiao", "r+")) {
    std::fclose(f);
    int good = 0, gain = 0;
    for (INT_PTR i = 0; i < m_aResults.GetSize(); ++i) {
      good += m_aResults[i].m_fAccuracy * 100.f >= 50.f ? 1 : 0;
      gain += m_aResults[i].m_fReturn >= 0.f ? 1 : 0;
    }
    CString title;
    title.Format(u"准确率 >= 50%% 有 %d 个. 收益率 >= 0 有 %d 个", good, gain);
    SetWindowTextEx(title);
  }
}

void CDlgIndexChooseStock::StopTimeOut() {
  KillTimer(kTimeOutTimer);
  m_iTicks = 0;
}

// Counts one-second ticks up to kTimeOutTicks. The timer is killed before the engine is told, so a
// time-out is reported once.
void CDlgIndexChooseStock::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kTimeOutTimer) {
    CDialogEx::OnTimer(nIDEvent);
    return;
  }
  if (++m_iTicks < kTimeOutTicks) return;
  KillTimer(kTimeOutTimer);
  m_Engine.TimeOutStop();
}

void CDlgIndexChooseStock::OnStop() {
  if (m_bRunning && IcsBox(IcsTr(u"DlgIndexChooseStock_quit", u"是否退出选股?"), u"退出选股", MB_YESNO) == IDYES) {
    // Cleared before the engine is stopped, so progress messages still in the queue are freed and
    // ignored.
    m_bRunning = 0;
    m_Engine.StopChooseStock(false);
  }
  // Reads the flag again after the question: "No" keeps the input locked, while a run that ended
  // by itself behind the box leaves it unlocked.
  EnableControls(!m_bRunning);
}

// Adds the listed merchs to the user block chosen in the dialog and then opens that block in the
// report. Rows without a merch are skipped, and if none is left nothing is added or opened.
void CDlgIndexChooseStock::OnExport() {
  if (m_aResults.IsEmpty()) {
    IcsBox(IcsTr(u"DlgIndexChooseStock_none", u"没有可导出的商品"), u"导出板块", MB_OK);
    return;
  }
  CDlgChooseStockBlock dlg(this);
  if (dlg.DoModal() != IDOK) return;
  CArray<CMerch*, CMerch*> merchs;
  for (INT_PTR i = 0; i < m_aResults.GetSize(); ++i)
    if (m_aResults[i].m_pMerch) merchs.Add(m_aResults[i].m_pMerch);
  if (merchs.IsEmpty()) return;
  CUserBlockManager::Instance()->AddMerchsToUserBlock(merchs, dlg.m_BlockDesc.m_StrBlockName, true, true, true);
  if (CMainFrame* frame = CMainFrame::GetInstance()) frame->OpenBlockInReport(dlg.m_BlockDesc, false);
}

BOOL CDlgIndexChooseStock::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* nm = reinterpret_cast<NM_GRIDVIEW*>(lParam);
  // The header comes first in NM_GRIDVIEW, so it can be read for any notification. iRow is touched
  // only once the sender is known to be the grid.
  if (nm && nm->hdr.idFrom == kIdGrid && nm->hdr.code == NM_DBLCLK) {
    OpenRow(nm->iRow);
    *pResult = 0;
    return TRUE;
  }
  return CDialogEx::OnNotify(wParam, lParam, pResult);
}

// Shows the row's merch in a K-line view, reusing the first visible one and creating one if there
// is none. The heading row and rows out of range are ignored.
void CDlgIndexChooseStock::OpenRow(int iRow) {
  if (iRow < 1 || iRow >= m_Grid.GetRowCount()) return;
  auto* merch = reinterpret_cast<CMerch*>(m_Grid.GetItemData(iRow, 0));
  // The name in the cell must still match the merch behind it, otherwise the double click does
  // nothing.
  if (!merch || LgConvertTS(merch->m_StrMerchName) != m_Grid.GetItemText(iRow, 0)) return;
  CMainFrame* frame = CMainFrame::GetInstance();
  if (!frame) return;
  CIoViewBase* kline = nullptr;
  const CArray<CIoViewBase*>& views = frame->GetIoViews();
  for (INT_PTR i = 0; i < views.GetSize() && !kline; ++i)
    if (views[i] && views[i]->IsWindowVisible() && views[i]->GetRuntimeClass() &&
        CString(views[i]->GetRuntimeClass()->m_lpszClassName) == u"CIoViewKLine")
      kline = views[i];
  if (!kline) kline = frame->CreateIoView(33352, true, nullptr);
  if (!kline) return;
  kline->ActivateIoView(CString());
  frame->OnViewMerchChanged(kline, merch, nullptr);
}

// Sees keys meant for child controls too, so Enter closes the dialog instead of pressing a button.
// The close is posted and therefore runs after this key message is done.
BOOL CDlgIndexChooseStock::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN)) {
    PostMessage(WM_CLOSE);
    return TRUE;
  }
  return CDialogEx::PreTranslateMessage(pMsg);
}

// Answering "No" during a run keeps the dialog open. Otherwise the run is stopped, the merchs
// registered under this dialog's owner key are released, and the slot is cleared before the window
// goes.
void CDlgIndexChooseStock::OnClose() {
  if (m_bRunning) {
    if (IcsBox(IcsTr(u"DlgIndexChooseStock_quit", u"是否退出选股?"), u"退出选股", MB_YESNO) != IDYES) return;
    m_bRunning = 0;
    m_Engine.StopChooseStock(false);
  }
  if (CQintorDoc* doc = GetAppDocument(); doc && doc->m_pAbsCenterManager)
    doc->m_pAbsCenterManager->RemoveSmartAttendMerchs(CIndexChsStkMideCore::kAttendOwner);
  if (m_ppSlot && *m_ppSlot == this) *m_ppSlot = nullptr;
  m_ppSlot = nullptr;
  // Ends in PostNcDestroy, which deletes the object, so no member may be used after this line.
  DestroyWindow();
}

// Both overrides replace the base versions, whose EndDialog would merely hide a modeless dialog
// and leave the object alive.
void CDlgIndexChooseStock::OnOK() { PostMessage(WM_CLOSE); }
void CDlgIndexChooseStock::OnCancel() { PostMessage(WM_CLOSE); }

void CDlgIndexChooseStock::OnDestroy() {
  KillTimer(kTimeOutTimer);
  CDialogEx::OnDestroy();
}

void CDlgIndexChooseStock::PostNcDestroy() {
  // Covers a window destroyed without OnClose, for example together with its parent. After OnClose
  // m_ppSlot is null and this does nothing.
  if (m_ppSlot && *m_ppSlot == this) *m_ppSlot = nullptr;
  // the workers end before the engine goes with the dialog
  m_Engine.SetOwner(nullptr, nullptr);
  // The owner is removed first, so stopping has no dialog to report to while it is being taken
  // down.
  m_Engine.StopChooseStock(false);
  delete this;
}
