/*
 * Hosts one buy/sell broker view in a dialog and passes requests on to it. OnInitDialog creates
 * the view and RecalcLayout keeps it over the whole client area. ShowMerch switches it to a
 * merch's queue and ShowBroker to one broker's stocks; both do nothing while the view has no
 * window.
 */
#include "DlgBuySellBrokerData.h"

#include "IoViewHKBuySellData.h"
#include "Language.h"
#include "QintorDoc.h"

BEGIN_MESSAGE_MAP(CDlgBuySellBrokerData, CDialogEx)
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_WM_PAINT()
END_MESSAGE_MAP()

CDlgBuySellBrokerData::CDlgBuySellBrokerData(CWnd* pParent) : CDialogEx(IDD, pParent) {}

CDlgBuySellBrokerData::~CDlgBuySellBrokerData() {
  delete m_pView;
  m_pView = nullptr;
}

BOOL CDlgBuySellBrokerData::OnInitDialog() {
  CDialogEx::OnInitDialog();
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"764");
  m_pView = new CIoViewHKBuySellData();
  if (CQintorDoc* doc = GetAppDocument()) m_pView->SetCenterManager(doc->m_pAbsCenterManager);
  m_pView->SetDialogMode(1);
  CRect none(0, 0, 0, 0);
  if (!m_pView->Create(0x50000100, this, &none, kViewId)) {
    delete m_pView;
    m_pView = nullptr;
  } else {
    m_pView->SetFocus();
  }
  ModifyStyle(0x30000, 0);
  SetTitle();
  SetWindowPos(nullptr, 0, 0, kWidth, kHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  CenterWindow(GetParent());
  // Gives the view its first real size, as it was created with an empty rectangle.
  RecalcLayout();
  return TRUE;
}

void CDlgBuySellBrokerData::SetTitle() {
  SetWindowText(CLanguage::GetInistance().TranslateText(u"DlgBuySellBrokerData_800_0", u"买卖经纪"));
}

void CDlgBuySellBrokerData::PostNcDestroy() {
  // the window object stays with the main frame; its view goes with the window
  delete m_pView;
  m_pView = nullptr;
}

void CDlgBuySellBrokerData::RecalcLayout() {
  if (!m_pView || !m_pView->GetSafeHwnd()) return;
  CRect rc;
  GetClientRect(&rc);
  m_pView->MoveWindow(&rc);
}

void CDlgBuySellBrokerData::OnSize(UINT nType, int cx, int cy) {
  CDialogEx::OnSize(nType, cx, cy);
  RecalcLayout();
  Invalidate();
}

// Draws nothing, since the view covers the client area, but must validate it: otherwise Windows
// would keep sending WM_PAINT.
void CDlgBuySellBrokerData::OnPaint() { ValidateRect(nullptr); }

void CDlgBuySellBrokerData::ShowMerch(int iMarketId, const CString& StrCode, int bShowNumbers, int bSecond) {
  if (!m_pView || !m_pView->GetSafeHwnd()) return;
  m_pView->ShowMerchQueue(iMarketId, StrCode, bShowNumbers, bSecond);
  m_pView->Invalidate();
}

void CDlgBuySellBrokerData::ShowBroker(int iBroker) {
  if (!m_pView || !m_pView->GetSafeHwnd()) return;
  m_pView->ShowBrokerStocks(iBroker);
  m_pView->Invalidate();
}

// The title is set again so that it follows a change of language.
bool CDlgBuySellBrokerData::OnUiUpdateMsg() {
  if (GetSafeHwnd()) SetTitle();
  return false;
}

void CDlgBuySellBrokerData::OnSkinUpdateMsg(int iKind) {
  // Kinds other than 2 are ignored, as is a call without a window.
  if (iKind != 2 || !GetSafeHwnd()) return;
  ResetSkin(0);
  SetTitle();
}
