/*
 * Provides the control panel of a market profile and the modal window that hosts the matching
 * view. The panel fills its combos, reads user input and passes accepted choices to the
 * CDlgMarketProfileNotify given in SetNotify, while its setters push values into the controls
 * without notifying. Minute mode, which has to be chosen before the window is created, decides
 * whether the day and merge controls are used. The container picks a merch in ShowForMerch, builds
 * the view from the registry in OnInitDialog and owns it until OnDestroy.
 */
#include "DlgMarketProfile.h"

#include <cstdlib>

#include "AbsCenterManager.h"
#include "FaceScheme.h"
#include "IoViewTypeLookup.h"
#include "Language.h"
#include "MainFrm.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MessageBoxFront.h"
#include "QintorDoc.h"
#include "SkinManager.h"

BEGIN_MESSAGE_MAP(CDlgMarketProfile, CDialog)
ON_CBN_SELCHANGE(CDlgMarketProfile::kIdPeriod, OnPeriodChanged)
ON_CBN_SELCHANGE(CDlgMarketProfile::kIdDays, OnDaysChanged)
ON_CBN_SELCHANGE(CDlgMarketProfile::kIdMerge, OnMergeChanged)
ON_BN_CLICKED(CDlgMarketProfile::kIdSetInterval, OnSetInterval)
ON_BN_CLICKED(CDlgMarketProfile::kIdSetVolume, OnSetVolume)
ON_BN_CLICKED(CDlgMarketProfile::kIdHelp, OnHelp)
ON_WM_PAINT()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

IMPLEMENT_DYNCREATE(CDlgMarketProfileContainer, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgMarketProfileContainer, CDialogEx)
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

const int kPeriods[] = {15, 30, 60, 120};
const int kDays[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 20, 30, 60, 90};
const int kMerges[] = {1, 2, 3, 4, 5, 10, 20};
const int kSeparators[] = {1879, 1880, 1881, 1882};

COLORREF SkinColour(int i) {
  CFaceScheme* scheme = CFaceScheme::Instance();
  return scheme ? scheme->GetSysColor(static_cast<E_SysColor>(i)) : RGB(255, 255, 255);
}

// The value is stored as item data, which SelectedData and the Select methods read instead of the
// text. iSelect is an index, not a value: in kDays index 4 selects 5 days. SetCurSel sends no
// CBN_SELCHANGE, so filling notifies nobody.
void FillCombo(CWnd* pCombo, const int* pValues, size_t n, int iSelect) {
  auto* c = static_cast<CComboBox*>(pCombo);
  if (!c) return;
  c->ResetContent();
  for (size_t i = 0; i < n; ++i) {
    CString s;
    s.Format(u"%d", pValues[i]);
    const int at = c->AddString(s);
    c->SetItemData(at, static_cast<DWORD_PTR>(pValues[i]));
  }
  c->SetCurSel(iSelect);
}

}  // namespace

CDlgMarketProfile::CDlgMarketProfile(CWnd* pParent) : CDialog(IDD, pParent) { m_clrBack = SkinColour(9); }

// Call it before the window is created, as OnInitDialog fills or hides controls by the mode. The
// pointer is kept, not owned, and PostNcDestroy still calls it, so it must live at least as long
// as this dialog.
void CDlgMarketProfile::SetNotify(CDlgMarketProfileNotify* pNotify, int bMinuteMode) {
  m_pNotify = pNotify;
  m_bMinuteMode = bMinuteMode ? 1 : 0;
}

BOOL CDlgMarketProfile::OnInitDialog() {
  CDialog::OnInitDialog();
  m_clrTitleBack = SkinColour(11);
  m_clrText = SkinColour(12);
  // OnCtlColor hands this brush to static controls, so it has to last as long as the window.
  m_Brush.CreateSolidBrush(m_clrBack);
  FillCombo(GetDlgItem(kIdPeriod), kPeriods, 4, 0);
  if (m_bMinuteMode) {
    FillCombo(GetDlgItem(kIdDays), kDays, 15, 4);
    FillCombo(GetDlgItem(kIdMerge), kMerges, 7, 0);
  } else {
    // Without minute mode the controls 1874 to 1877 have no use, so they are hidden and the help
    // button moves 215 pixels left. Its rectangle comes in screen coordinates and must be
    // converted first, because MoveWindow takes client coordinates for a child.
    for (int id = 1874; id <= 1877; ++id)
      if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
    if (CWnd* help = GetDlgItem(kIdHelp)) {
      CRect r;
      help->GetWindowRect(&r);
      ScreenToClient(&r);
      r.OffsetRect(-215, 0);
      help->MoveWindow(&r);
    }
  }
  UpdateTexts();
  UpdateData(FALSE);
  return TRUE;
}

void CDlgMarketProfile::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, kIdTitle, m_StrMerchName);
  DDX_Text(pDX, kIdInterval, m_fPriceInterval);
  DDX_Text(pDX, kIdVolume, m_iVolumeRange);
  // Has to come right after the exchange of the same field. When reading, a value such as 101
  // shows a message and makes UpdateData return FALSE, so ReadControls fails.
  DDV_MinMaxInt(pDX, m_iVolumeRange, 0, 100);
}

bool CDlgMarketProfile::ReadControls() { return m_hWnd && UpdateData(TRUE); }

void CDlgMarketProfile::UpdateTexts() {
  if (!m_hWnd) return;
  CLanguage& lg = CLanguage::GetInistance();
  SetDlgItemText(1294, lg.TranslateText(u"dlgmarketprofile_0_0", u"周期"));
  SetDlgItemText(1295, lg.TranslateText(u"dlgmarketprofile_0_1", u"间隔"));
  SetDlgItemText(kIdSetInterval, lg.TranslateText(u"dlgmarketprofile_0_2", u"设置"));
  SetDlgItemText(kIdSetVolume, lg.TranslateText(u"dlgmarketprofile_0_2", u"设置"));
  SetDlgItemText(1404, m_bMinuteMode ? lg.TranslateText(u"dlgmarketprofile_0_3_1", u"成交区间")
                                     : lg.TranslateText(u"dlgmarketprofile_0_3", u"成交量区间"));
  SetDlgItemText(kIdHelp, lg.TranslateText(u"dlgmarketprofile_0_6", u"帮助"));
  SetDlgItemText(1875, lg.TranslateText(u"dlgmarketprofile_0_8", u"日数据"));
  SetDlgItemText(1877, lg.TranslateText(u"dlgmarketprofile_0_9", u"日合并"));
}

// UpdateData(FALSE) rewrites title, interval and volume together, so text typed into the other
// fields but not yet read is replaced by the members.
void CDlgMarketProfile::SetPriceInterval(float fInterval) {
  m_fPriceInterval = fInterval;
  if (m_hWnd) UpdateData(FALSE);
}

void CDlgMarketProfile::SelectPeriod(int iPeriod) {
  m_iPeriod = iPeriod;
  auto* c = static_cast<CComboBox*>(m_hWnd ? GetDlgItem(kIdPeriod) : nullptr);
  if (!c) return;
  for (int i = 0; i < c->GetCount(); ++i)
    if (static_cast<int>(c->GetItemData(i)) == iPeriod) {
      c->SetCurSel(i);
      UpdateData(FALSE);
      return;
    }
}

void CDlgMarketProfile::SetVolumeRangePercent(int iPercent) {
  // Keeps the bounds of the DDV check; a larger value would be shown and then fail the next
  // ReadControls.
  if (iPercent < 0 || iPercent > 100) return;
  m_iVolumeRange = iPercent;
  if (m_hWnd) UpdateData(FALSE);
}

void CDlgMarketProfile::SelectMergeDays(int iDays) {
  auto* c = static_cast<CComboBox*>(m_hWnd ? GetDlgItem(kIdMerge) : nullptr);
  if (!c) return;
  for (int i = 0; i < c->GetCount() && i < 7; ++i)
    if (static_cast<int>(c->GetItemData(i)) == iDays) {
      c->SetCurSel(i);
      return;
    }
}

void CDlgMarketProfile::SetMerchName(const CString& StrName) {
  m_StrMerchName = StrName;
  if (m_hWnd) UpdateData(FALSE);
}

int CDlgMarketProfile::SelectedData(int iCombo) const {
  auto* c = static_cast<CComboBox*>(GetDlgItem(iCombo));
  const int sel = c ? c->GetCurSel() : -1;
  return sel >= 0 ? static_cast<int>(c->GetItemData(sel)) : 0;
}

// Skips ReadControls, unlike the day and merge handlers, so an invalid volume range does not stop
// a change of period.
void CDlgMarketProfile::OnPeriodChanged() {
  m_iPeriod = SelectedData(kIdPeriod);
  if (m_pNotify) m_pNotify->OnPeriodChanged(m_iPeriod);
}

void CDlgMarketProfile::OnDaysChanged() {
  if (!m_pNotify || !ReadControls()) return;
  m_pNotify->OnDaysChanged(SelectedData(kIdDays));
}

void CDlgMarketProfile::OnMergeChanged() {
  if (!m_pNotify || !ReadControls()) return;
  m_pNotify->OnMergeDaysChanged(SelectedData(kIdMerge));
}

void CDlgMarketProfile::OnSetInterval() {
  if (!m_pNotify) return;
  // the interval alone: a volume range out of bounds does not hold it back
  CString text;
  GetDlgItemText(kIdInterval, text);
  // strtod reads the leading number: "0.5x" gives 0.5, and text without a number gives 0. A zero
  // or negative result is stored but not passed on.
  const float v = static_cast<float>(std::strtod(qtstr::ToUtf8(text).c_str(), nullptr));
  m_fPriceInterval = v;
  if (v > 0.f) m_pNotify->OnPriceStepChanged(v);
}

void CDlgMarketProfile::OnSetVolume() {
  if (!m_pNotify || !ReadControls()) return;
  m_pNotify->OnVolumeRangeChanged(m_iVolumeRange);
}

CString CDlgMarketProfile::HelpText() const {
  CString first = m_bMinuteMode ? CString(u"统计历史分钟数据, 可以设置时间周期, 价格间隔, 成交量区间.\r\n 并且可以合并几天数据")
                                : CString(u"统计整天分笔数据, 可以设置时间周期, 价格间隔, 成交量区间.");
  return first +
         u"\r\n按照每个价格出现的时间段整理出数据列表。\r\n★ 表示开盘价 ☆ 表示最新价\r\n时间周期规则:\r\n"
         u"英文大写字母 ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n英文小写字母 abcdefghijklmnopqrstuvwxyz\r\n"
         u"希腊小写字母 αβγδεζηθικλμνξοπρστυφχψω\r\n希腊大写字母 ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩ";
}

void CDlgMarketProfile::OnHelp() {
  const CString text = CLanguage::GetInistance().TranslateText(
      m_bMinuteMode ? u"dlgmarketprofile_0_10" : u"dlgmarketprofile_0_7", HelpText());
  LgMessageBox(text, AfxGetAppName(), MB_ICONINFORMATION);
}

// Enter applies the interval and Escape is swallowed. CDialog would turn them into IDOK and
// IDCANCEL, whose default handlers end the dialog.
BOOL CDlgMarketProfile::PreTranslateMessage(MSG* pMsg) {
  if (pMsg && pMsg->message == WM_KEYDOWN && (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd))) {
    if (pMsg->wParam == VK_RETURN) {
      OnSetInterval();
      return TRUE;
    }
    if (pMsg->wParam == VK_ESCAPE) return TRUE;
  }
  return CDialog::PreTranslateMessage(pMsg);
}

void CDlgMarketProfile::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(&rc, m_clrBack);
  if (!m_bMinuteMode) return;
  CPen pen(PS_SOLID, 1, CSkinManager::Ins().GetSkinType() == ESTWhite ? RGB(215, 215, 215) : RGB(0, 0, 0));
  CPen* old = dc.SelectObject(&pen);
  // These controls serve as position marks: a vertical line is drawn along the left edge of each
  // one that exists.
  for (int id : kSeparators)
    if (CWnd* w = GetDlgItem(id)) {
      CRect r;
      w->GetWindowRect(&r);
      ScreenToClient(&r);
      dc.MoveTo(r.left, r.top);
      dc.LineTo(r.left, r.bottom);
    }
  // The pen must be out of the device context before its destructor deletes it.
  dc.SelectObject(old);
}

HBRUSH CDlgMarketProfile::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  HBRUSH brush = CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
  if (nCtlColor == CTLCOLOR_STATIC && pDC) {
    pDC->SetTextColor(m_clrText);
    pDC->SetBkMode(TRANSPARENT);
    if (pWnd && pWnd->GetDlgCtrlID() == kIdTitle) pDC->SetBkColor(m_clrTitleBack);
    return static_cast<HBRUSH>(m_Brush.GetSafeHandle());
  }
  return brush;
}

// Tells the listener before the object goes, so it can drop its pointer. The final delete requires
// that the dialog was made with new.
void CDlgMarketProfile::PostNcDestroy() {
  if (m_pNotify) m_pNotify->OnDlgMarketProfileDestroyed();
  CDialog::PostNcDestroy();
  delete this;
}

// ---- the window of one profile ----

CDlgMarketProfileContainer::CDlgMarketProfileContainer(CWnd* pParent) : CDialogEx(IDD, pParent) {}

CDlgMarketProfileContainer::~CDlgMarketProfileContainer() {
  delete m_pView;
  m_pView = nullptr;
}

// Anything but a merch of market 2002 is replaced by code 00001 of that market. The pointer is
// cleared first, so with no document or center manager the result is 2, the value of IDCANCEL,
// rather than a window for the wrong merch.
INT_PTR CDlgMarketProfileContainer::ShowForMerch(CMerch* pMerch) {
  if (!pMerch || pMerch->m_iMarketId != 2002) {
    pMerch = nullptr;
    CQintorDoc* doc = GetAppDocument();
    if (CAbsCenterManager* c = doc ? doc->m_pAbsCenterManager : nullptr) c->GetMerchManager().FindMerch(u"00001", 2002, pMerch);
  }
  if (!pMerch) return 2;
  CDlgMarketProfileContainer dlg(AfxGetMainWnd());
  dlg.m_pMerch = pMerch;
  return dlg.DoModal();
}

BOOL CDlgMarketProfileContainer::OnInitDialog() {
  CDialogEx::OnInitDialog();
  // the registry's market-profile view, whichever class it holds
  const T_IoViewObject* row = FindIoViewTypeInfoById(33384);
  CObject* made = row && row->m_pRuntimeClass ? row->m_pRuntimeClass->CreateObject() : nullptr;
  m_pView = dynamic_cast<CIoViewBase*>(made);
  if (!m_pView) {
    delete made;
    return TRUE;
  }
  CQintorDoc* doc = GetAppDocument();
  if (doc) m_pView->SetCenterManager(doc->m_pAbsCenterManager);
  const CRect empty(0, 0, 0, 0);
  if (!m_pView->Create(WS_CHILD | WS_VISIBLE, this, &empty, kIdView)) {
    delete m_pView;
    m_pView = nullptr;
  }
  if (m_pView && m_pMerch) {
    if (auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd())) frame->OnViewMerchChanged(m_pView, m_pMerch, nullptr);
    // Hands the merch over directly if the frame did not set one on the view, or if the main
    // window is no CMainFrame.
    if (!m_pView->GetIoViewMerch())
      m_pView->OnVDataMerchChanged(m_pMerch->m_iMarketId, m_pMerch->m_StrMerchCode, m_pMerch);
    m_pView->SetFocus();
    m_pView->SetKeySpiritOwner(true, 1);
    m_pView->OnVDataForceUpdate();
  }
  SetWindowText(CLanguage::GetInistance().TranslateText(u"dlgmarketprofilecontainer_809_0", u"四度空间"));
  SetWindowPos(nullptr, 0, 0, 900, 688, SWP_NOMOVE | SWP_NOZORDER);
  CenterWindow();
  CRect rc;
  GetClientRect(&rc);
  if (m_pView) m_pView->MoveWindow(&rc);
  // FALSE keeps the focus given to the view above; TRUE would let the dialog manager move it to
  // the first control.
  return FALSE;
}

void CDlgMarketProfileContainer::OnSize(UINT nType, int cx, int cy) {
  CDialogEx::OnSize(nType, cx, cy);
  if (m_pView && m_pView->m_hWnd) {
    CRect rc;
    GetClientRect(&rc);
    m_pView->MoveWindow(&rc);
  }
  Invalidate();
}

void CDlgMarketProfileContainer::OnDestroy() {
  if (m_pView) {
    // Undone while the view still exists, matching the SetKeySpiritOwner(true, 1) of OnInitDialog.
    m_pView->SetKeySpiritOwner(false, 1);
    if (m_pView->m_hWnd) m_pView->DestroyWindow();
    delete m_pView;
    m_pView = nullptr;
  }
  CDialogEx::OnDestroy();
}
