/*
 * Lets the user choose the cycle of a chart in three dialogs: a one-line input for a number of
 * minutes or days, a picker with a column of buttons, and a set of check boxes for the usable
 * cycles. In the first two, kind 6 stands for minutes and kind 7 for days; ClampCycle limits the
 * number and GiveOwner hands it to the view. The picker remembers its last choice in the static
 * s_iStoredValue, from which InitSelection restores the buttons. The check boxes only turn a bit
 * mask into checks and back.
 */
#include "DlgUserCycle.h"

#include "FormulaDialogCommon.h"
#include "IoViewDetail.h"
#include "IoViewKLine.h"
#include "Language.h"
#include "MessageBoxFront.h"
#include "StringHelper.h"

namespace {

constexpr unsigned kMaxDays = 365;
constexpr unsigned kMaxMinutes = 720;

// Zero becomes 1 for every kind. Above that only kinds 6 and 7 have a limit: 900 minutes become
// 720 and 400 days become 365, while the 10080 of the week row passes unchanged.
unsigned ClampCycle(int iKind, unsigned v) {
  if (v == 0) v = 1;
  if (iKind == 7 && v > kMaxDays) v = kMaxDays;
  if (iKind == 6 && v > kMaxMinutes) v = kMaxMinutes;
  return v;
}

// Hands the value to a view that takes user cycles; false for any other owner.
bool GiveOwner(CWnd* pOwner, int iKind, unsigned v, bool bChangeInterval) {
  // A null owner fails both casts and ends in false. In each branch the cycle is set before
  // ChangeInterval, so the view already has the new number when it switches.
  if (auto* kline = dynamic_cast<CIoViewKLine*>(pOwner)) {
    kline->SetUserCycle(iKind, static_cast<int>(v));
    if (bChangeInterval) kline->ChangeInterval(iKind);
    return true;
  }
  if (auto* detail = dynamic_cast<CIoViewDetail*>(pOwner)) {
    detail->SetUserCycle(iKind, static_cast<int>(v));
    if (bChangeInterval) detail->ChangeInterval(iKind);
    return true;
  }
  return false;
}

// The position in the table is the button id minus kFirstButton. m_uiValue is in minutes for every
// row, and m_bEdit marks the rows whose number can be changed in the edit. InitSelection searches
// just the first ten rows for minute values, so the minute rows must stay in front.
struct T_CycleRow {
  const char16_t* m_pszText;
  unsigned m_uiValue;
  int m_iKind;
  bool m_bEdit;
  const char16_t* m_pszLabel;
};

// clang-format off
const T_CycleRow kCycleRows[CDlgUserCycleSet::kButtonCount] = {
  {u"1分钟", 1, 6, true, u"分钟(1 - 720)"},      {u"3分钟", 3, 6, true, u"分钟(1 - 720)"},
  {u"5分钟", 5, 6, true, u"分钟(1 - 720)"},      {u"10分钟", 10, 6, true, u"分钟(1 - 720)"},
  {u"15分钟", 15, 6, true, u"分钟(1 - 720)"},    {u"30分钟", 30, 6, true, u"分钟(1 - 720)"},
  {u"60分钟", 60, 6, true, u"分钟(1 - 720)"},    {u"120分钟", 120, 6, true, u"分钟(1 - 720)"},
  {u"180分钟", 180, 6, true, u"分钟(1 - 720)"},  {u"240分钟", 240, 6, true, u"分钟(1 - 720)"},
  {u"日线", 1440, 1, false, u"本日"},            {u"周线", 10080, 8, false, u"本周"},
  {u"月线", 43200, 9, false, u"本月"},           {u"年线", 525600, 11, false, u"本年"},
};

// Pairs each mask bit with its check box. The order matters: OnAll and OnNone touch only the first
// kVisibleBoxCount entries.
const CDlgSelectZQ::T_Box kBoxes[CDlgSelectZQ::kBoxCount] = {
  {0x1, 1004}, {0x2, 1012}, {0x4, 1010}, {0x8, 1005}, {0x10, 1006}, {0x20, 1008}, {0x40, 1009},
  {0x80, 1020}, {0x100, 1011}, {0x200, 1013}, {0x400, 1015}, {0x1000, 1019}, {0x2000, 1014}, {0x4000, 1021},
  {0x10000, 1001}, {0x20000, 1002},
};
// clang-format on

}  // namespace

// ---- the one-line dialog ----

BEGIN_MESSAGE_MAP(CDlgMenuUserCycleSet, CDialogEx)
ON_BN_CLICKED(CDlgMenuUserCycleSet::kIdOk, OnBtnOk)
END_MESSAGE_MAP()

CDlgMenuUserCycleSet::CDlgMenuUserCycleSet(CWnd* pParent) : CDialogEx(IDD, pParent) {}

// Must be called before DoModal, because OnInitDialog chooses the caption and range text by the
// kind.
void CDlgMenuUserCycleSet::SetOwner(CWnd* pOwner, int iKind, unsigned int uiValue) {
  m_pOwner = pOwner;
  m_iKind = iKind;
  m_uiValue = uiValue;
}

void CDlgMenuUserCycleSet::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, kIdEdit, m_uiValue);
  DDX_Text(pDX, kIdCaption, m_StrCaption);
  DDX_Text(pDX, kIdRange, m_StrRange);
}

BOOL CDlgMenuUserCycleSet::OnInitDialog() {
  if (m_iKind == 7) {
    m_StrCaption = u"多日线:";
    m_StrRange = u"天    ( 1 - 365)";
  } else {
    m_StrCaption = u"多分钟:";
    m_StrRange = u"分    ( 1 - 720)";
  }
  // The base class copies the members into the controls, so the texts have to be set before this
  // call.
  CDialogEx::OnInitDialog();
  return TRUE;
}

BOOL CDlgMenuUserCycleSet::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
    PostMessage(WM_CLOSE);
    return TRUE;
  }
  return CDialogEx::PreTranslateMessage(pMsg);
}

void CDlgMenuUserCycleSet::OnOK() {
  // Kept because UpdateData overwrites m_uiValue, and the comparison below needs the old value.
  const unsigned previous = m_uiValue;
  if (!UpdateData(TRUE)) return;  // not a number: the class library's message, the dialog stays
  m_uiValue = ClampCycle(m_iKind, m_uiValue);
  UpdateData(FALSE);
  // An unchanged number closes the dialog without a call to the view. Changing 5 to 900 passes on
  // 720, and if the owner is neither kind of view the dialog stays open. The interval itself is
  // not switched here.
  if (m_uiValue != previous && !GiveOwner(m_pOwner, m_iKind, m_uiValue, false)) return;
  EndDialog(IDOK);
}

// Values of zero or less start the dialog at 1. True means that OK was accepted, even if the
// number is the same as before.
bool RunKLineUserCycleDialog(CWnd* pOwner, int iKind, int iValue) {
  CDlgMenuUserCycleSet dlg;
  dlg.SetOwner(pOwner, iKind, iValue > 0 ? static_cast<unsigned>(iValue) : 1u);
  return dlg.DoModal() == IDOK;
}

// ---- the picker ----

BEGIN_MESSAGE_MAP(CDlgUserCycleSet, CDialog)
ON_WM_PAINT()
ON_WM_CTLCOLOR()
ON_WM_ACTIVATE()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_DESTROY()
ON_BN_CLICKED(CDlgUserCycleSet::kIdOk, OnBtnOk)
ON_EN_KILLFOCUS(CDlgUserCycleSet::kIdEdit, OnEditKillFocus)
END_MESSAGE_MAP()

CDlgUserCycleSet::CDlgUserCycleSet(CWnd* pParent) : CDialog(IDD, pParent) {}

CDlgUserCycleSet::~CDlgUserCycleSet() {
  delete m_pBkImage;
  delete m_pBtnImage;
}

void CDlgUserCycleSet::OnDestroy() {
  // The buttons were created with a pointer to m_pBtnImage, so they go before the picture does.
  // The pointers are then set to null because the destructor deletes them again.
  m_mapButtons.clear();
  delete m_pBkImage;
  delete m_pBtnImage;
  m_pBkImage = m_pBtnImage = nullptr;
  CDialog::OnDestroy();
}

BOOL CDlgUserCycleSet::OnInitDialog() {
  CDialog::OnInitDialog();
  for (int i = 0; i < kButtonCount; ++i) m_mapNames[i] = kCycleRows[i].m_pszText;
  LOGFONT lf{};
  lf.lfHeight = 15;
  lf.lfWeight = FW_BOLD;
  lf.lfCharSet = GB2312_CHARSET;
  // Copies the two characters and the terminating zero.
  std::char_traits<char16_t>::copy(lf.lfFaceName, u"宋体", 3);
  m_Font.CreateFontIndirect(&lf);
  CRect rcEdit(5, 9, 45, 33);
  m_Edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_NUMBER | ES_CENTER, rcEdit, this, kIdEdit);
  m_Edit.SetFont(&m_Font);
  m_pBkImage = Gdiplus::Image::FromFile(u"image//checkPeriodBK.png", FALSE);
  m_pBtnImage = Gdiplus::Image::FromFile(u"image//checkPeriod.png", FALSE);
  const bool hasImage = m_pBtnImage && m_pBtnImage->GetLastStatus() == Gdiplus::Ok && m_pBtnImage->GetWidth() > 0;
  // without the picture the buttons keep a row of 20 pixels across the dialog
  CRect client;
  GetClientRect(&client);
  const int w = hasImage ? static_cast<int>(m_pBtnImage->GetWidth()) : client.Width();
  // The picture holds three button states one above the other, so one button is a third of its
  // height.
  const int h = hasImage ? static_cast<int>(m_pBtnImage->GetHeight()) / 3 : 21;
  for (int i = 0; i < kButtonCount; ++i) {
    // Neighbouring buttons overlap by one pixel so that their borders coincide: at a height of 21
    // they start at 43, 63, 83 and so on.
    CRect rc(0, 43 + i * (h - 1), w, 43 + i * (h - 1) + h);
    CNCButton& b = m_mapButtons[kFirstButton + i];
    b.CreateButton(m_mapNames[i].GetString(), &rc, this, hasImage ? m_pBtnImage : nullptr, 3, kFirstButton + i);
    b.SetTextColor(0x1C5974, 0x1C5974, 0x1C5974);
    b.SetFont(u"Arial", 10.f);
  }
  InitSelection();
  m_StrLabel = m_iKind == 7 ? u"天 ( 1 - 365)" : u"分钟(1 - 720)";
  SetDlgItemText(kIdLabel, m_StrLabel);
  return TRUE;
}

// May be called before the window exists. Then only the members are set, and OnInitDialog applies
// the kind later.
void CDlgUserCycleSet::SetCycleKind(int iKind) {
  m_iKind = iKind;
  m_StrLabel = iKind == 7 ? u"天 ( 1 - 365)" : u"分钟(1 - 720)";
  if (!m_hWnd) return;
  SetDlgItemText(kIdLabel, m_StrLabel);
  InitSelection();
  Refresh();
}

// Restores the check marks from the last confirmed choice; a stored 0 means there is none yet. The
// four fixed periods hide the edit, while a minute value that matches a row shows it: 30 selects
// the sixth button.
void CDlgUserCycleSet::InitSelection() {
  const int v = s_iStoredValue;
  if (v == 0) return;
  int selected = 0;
  switch (v) {
    case 10080:
      selected = 5011;
      m_StrLabel = u"本周";
      break;
    case 43200:
      selected = 5012;
      m_StrLabel = u"本月";
      break;
    case 525600:
      selected = 5013;
      m_StrLabel = u"本年";
      break;
    case 1440:
      selected = 5010;
      m_StrLabel = u"本日";
      break;
    default: break;
  }
  if (selected) {
    if (m_Edit.m_hWnd) m_Edit.ShowWindow(SW_HIDE);
  } else {
    for (int i = 0; i < 10; ++i)
      if (static_cast<int>(kCycleRows[i].m_uiValue) == v) {
        selected = kFirstButton + i;
        if (m_Edit.m_hWnd) m_Edit.ShowWindow(SW_SHOW);
        m_uiValue = static_cast<unsigned>(v);
      }
  }
  for (auto& [id, b] : m_mapButtons) b.SetCheck(FALSE, FALSE);
  // The range check comes first because indexing the map with an unknown id would add a new, empty
  // button.
  if (selected >= kFirstButton && selected < kFirstButton + kButtonCount) m_mapButtons[selected].SetCheck(TRUE, FALSE);
  if (v < 1440 && m_Edit.m_hWnd) {
    CString s;
    s.Format(u"%d", static_cast<int>(m_uiValue));
    m_Edit.SetWindowText(s);
  }
  if (m_hWnd) SetDlgItemText(kIdLabel, m_StrLabel);
}

// Takes value, kind and label together from the button's row. Nothing reaches the view until OnOK.
void CDlgUserCycleSet::OnCycleButton(int iId) {
  if (iId < kFirstButton || iId >= kFirstButton + kButtonCount) return;
  const T_CycleRow& row = kCycleRows[iId - kFirstButton];
  for (auto& [id, b] : m_mapButtons) b.SetCheck(id == iId, FALSE);
  m_uiValue = row.m_uiValue;
  m_iKind = row.m_iKind;
  m_StrLabel = row.m_pszLabel;
  SetDlgItemText(kIdLabel, m_StrLabel);
  // OnOK looks at this visibility to decide whether the edit's text or the row's value counts.
  m_Edit.ShowWindow(row.m_bEdit ? SW_SHOW : SW_HIDE);
  if (row.m_bEdit) {
    CString s;
    s.Format(u"%d", static_cast<int>(m_uiValue));
    m_Edit.SetWindowText(s);
  }
  Refresh();
}

void CDlgUserCycleSet::OnEditKillFocus() {
  CString s;
  m_Edit.GetWindowText(s);
  // Text without a number gives 0 and negative numbers are raised to 0; ClampCycle later turns
  // that into 1.
  m_uiValue = static_cast<unsigned>(std::max(0, _ttoi(s)));
}

void CDlgUserCycleSet::OnOK() {
  // Enter can confirm while the edit still has the focus, so its text is fetched here without
  // waiting for the focus to leave.
  if (m_Edit.m_hWnd && m_Edit.IsWindowVisible()) OnEditKillFocus();
  int stored = static_cast<int>(m_uiValue);
  if (m_iKind == 6 || m_iKind == 7) {
    m_uiValue = ClampCycle(m_iKind, m_uiValue);
    // a day count is kept as its minutes, so that it never reads as a minute button
    stored = m_iKind == 7 ? static_cast<int>(m_uiValue) * 1440 : static_cast<int>(m_uiValue);
    // An unchanged minute or day count closes the picker without making the view switch again. The
    // fixed periods skip this test and are passed on each time.
    if (stored == s_iStoredValue) {
      EndDialog(IDOK);
      return;
    }
  }
  s_iStoredValue = stored;
  GiveOwner(m_pOwner, m_iKind, m_uiValue, true);
  EndDialog(IDOK);
}

BOOL CDlgUserCycleSet::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
    PostMessage(WM_CLOSE);
    return TRUE;
  }
  // Enter is caught before it reaches the edit or a default button, so it confirms from anywhere
  // in the picker.
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
    OnOK();
    return TRUE;
  }
  return CDialog::PreTranslateMessage(pMsg);
}

// Callers must test for -1 before they use the result as an index into m_mapButtons.
int CDlgUserCycleSet::ButtonAt(CPoint pt) {
  for (auto& [id, b] : m_mapButtons)
    if (b.PtInButton(pt)) return id;
  return -1;
}

void CDlgUserCycleSet::Refresh() {
  // No background erase is needed, since OnPaint covers the whole client area.
  if (m_hWnd) Invalidate(FALSE);
}

void CDlgUserCycleSet::OnMouseMove(UINT, CPoint point) {
  if (!m_bTracking) {
    // Windows reports the mouse leaving only once per request, so OnMouseLeave clears the flag and
    // the next move asks again.
    TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, m_hWnd, 0};
    m_bTracking = ::TrackMouseEvent(&tme) != FALSE;
  }
  const int id = ButtonAt(point);
  // Only a change of button goes further; moving within one button causes no work.
  if (id == m_iHover) return;
  if (m_iHover != -1) m_mapButtons[m_iHover].MouseLeave();
  m_iHover = id;
  if (id != -1) m_mapButtons[id].MouseHover();
}

void CDlgUserCycleSet::OnMouseLeave() {
  m_bTracking = false;
  if (m_iHover != -1) m_mapButtons[m_iHover].MouseLeave();
  m_iHover = -1;
}

void CDlgUserCycleSet::OnLButtonDown(UINT, CPoint point) {
  const int id = ButtonAt(point);
  if (id == -1) return;
  m_mapButtons[id].LButtonDown();
  // The choice is made on pressing, not on releasing. OnLButtonUp only updates the button's look.
  OnCycleButton(id);
}

void CDlgUserCycleSet::OnLButtonUp(UINT, CPoint point) {
  const int id = ButtonAt(point);
  if (id != -1) m_mapButtons[id].LButtonUp();
}

void CDlgUserCycleSet::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
  CDialog::OnActivate(nState, pWndOther, bMinimized);
  // The picker behaves like a popup and closes when it loses activation. The message is posted so
  // that the activation change can finish first.
  if (nState == WA_INACTIVE) PostMessage(WM_CLOSE);
}

HBRUSH CDlgUserCycleSet::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  if (nCtlColor == CTLCOLOR_STATIC) {
    // Created at first use and kept as a member, because Windows goes on using the brush after
    // this handler has returned.
    if (!m_brStatic.GetSafeHandle()) m_brStatic.CreateSolidBrush(0xEAF7FA);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(0x1C5974);
    return static_cast<HBRUSH>(m_brStatic.GetSafeHandle());
  }
  return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

// Everything is drawn into a bitmap and copied in one step, which avoids flicker. Buttons outside
// the clip box are left out, as the copy would not show them.
void CDlgUserCycleSet::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(&dc, rc.Width(), rc.Height());
  CBitmap* old = mem.SelectObject(&bmp);
  mem.FillSolidRect(&rc, 0xEAF7FA);
  {
    // The inner block ends the Graphics object before the bitmap is copied and taken out of its
    // DC.
    Gdiplus::Graphics g(mem.GetSafeHdc());
    if (m_pBkImage && m_pBkImage->GetLastStatus() == Gdiplus::Ok)
      g.DrawImage(m_pBkImage, 0, 0, rc.Width(), rc.Height());
    CRect clip;
    dc.GetClipBox(&clip);
    for (auto& [id, b] : m_mapButtons) {
      CRect br = b.GetRect(), hit;
      if (hit.IntersectRect(&br, &clip)) b.DrawButton(&g);
    }
  }
  dc.BitBlt(0, 0, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
  mem.SelectObject(old);
}

// ---- the usable cycles ----

BEGIN_MESSAGE_MAP(CDlgSelectZQ, CDialogEx)
ON_BN_CLICKED(CDlgSelectZQ::kIdAll, OnAll)
ON_BN_CLICKED(CDlgSelectZQ::kIdNone, OnNone)
END_MESSAGE_MAP()

CDlgSelectZQ::CDlgSelectZQ(CWnd* pParent) : CDialogEx(IDD, pParent) {}

const CDlgSelectZQ::T_Box* CDlgSelectZQ::Boxes() { return kBoxes; }

BOOL CDlgSelectZQ::OnInitDialog() {
  CDialogEx::OnInitDialog();
  formuladlg::SetSmallIcon(this);
  for (int i = 0; i < kBoxCount; ++i) {
    m_aCheck[i] = CheckFlag(m_dwMask, kBoxes[i].m_dwBit) ? 1 : 0;
    CheckDlgButton(kBoxes[i].m_iId, m_aCheck[i] ? BST_CHECKED : BST_UNCHECKED);
  }
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"131");
  return TRUE;
}

void CDlgSelectZQ::OnAll() {
  for (int i = 0; i < kVisibleBoxCount; ++i) CheckDlgButton(kBoxes[i].m_iId, BST_CHECKED);
}

void CDlgSelectZQ::OnNone() {
  for (int i = 0; i < kVisibleBoxCount; ++i) CheckDlgButton(kBoxes[i].m_iId, BST_UNCHECKED);
}

void CDlgSelectZQ::OnOK() {
  // The mask is built from the boxes alone, so bits of the old mask that have no box are dropped.
  // Checking the boxes for 0x1 and 0x8 gives 0x9.
  DWORD mask = 0;
  for (int i = 0; i < kBoxCount; ++i) {
    m_aCheck[i] = IsDlgButtonChecked(kBoxes[i].m_iId) == BST_CHECKED ? 1 : 0;
    if (m_aCheck[i]) AddFlag(mask, kBoxes[i].m_dwBit);
  }
  // With nothing checked the dialog stays open and m_dwMask keeps its old value.
  if (mask == 0) {
    LgMessageBox(u"您必须至少选择一个周期.", formuladlg::AppName(), MB_ICONEXCLAMATION);
    return;
  }
  m_dwMask = mask;
  EndDialog(IDOK);
}
