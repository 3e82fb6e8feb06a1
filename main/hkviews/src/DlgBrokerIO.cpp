/*
 * Runs two dialogs on Hong Kong brokers: a modal frame around a broker in/out view, and a watch
 * window that follows one broker's stocks. The first only creates, sizes and deletes its view,
 * which does the work. In the watch window the edit, the combo box and the seat grid all lead to
 * ShowBroker, which brings the three into line, shows the stocks already held and requests newer
 * ones. Answers arrive through the listener, which refills the stock grid, and a timer repeats the
 * request. Listener and timer last from OnInitDialog to OnDestroy.
 */
#include "DlgBrokerIO.h"

#include "AbsCenterManager.h"
#include "Breed.h"
#include "BrokerQueue.h"
#include "FaceScheme.h"
#include "IoViewBrokerIO.h"
#include "Language.h"
#include "MainFrm.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MmiReqExtend.h"
#include "MmiRespHongKong.h"
#include "QintorDoc.h"
#include "UtilTool.h"

BEGIN_MESSAGE_MAP(CDlgBrokerIO, CDialogEx)
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {
INT_PTR (*s_pBrokerIORunner)(CDlgBrokerIO&) = nullptr;
CAbsCenterManager* DocCenter() {
  CQintorDoc* doc = GetAppDocument();
  return doc ? doc->m_pAbsCenterManager : nullptr;
}
}  // namespace

CDlgBrokerIO::CDlgBrokerIO(CWnd* pParent) : CDialogEx(IDD, pParent) {}

// PostNcDestroy has usually deleted the view already and nulled the pointer, which makes this
// delete a no-op; it counts for a dialog whose window never came into being.
CDlgBrokerIO::~CDlgBrokerIO() {
  delete m_pView;
  m_pView = nullptr;
}

BOOL CDlgBrokerIO::OnInitDialog() {
  CDialogEx::OnInitDialog();
  m_pView = new CIoViewBrokerIO();
  m_pView->SetCenterManager(DocCenter());
  m_pView->SetDialogMode(1);
  CRect none(0, 0, 0, 0);
  // When the view cannot be created the dialog still opens, without content, so later uses of
  // m_pView test it.
  if (!m_pView->Create(0x50010100, this, &none, kViewId)) {
    delete m_pView;
    m_pView = nullptr;
  } else {
    m_pView->SetRightButtonFlag(1);
    if (auto* frame = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd()); frame && m_pMerch)
      frame->OnViewMerchChanged(m_pView, m_pMerch, nullptr);
    // a view outside the link groups takes the merch here
    if (m_pMerch && m_pView->GetCurrentMerch() != m_pMerch)
      m_pView->OnVDataMerchChanged(m_pMerch->m_iMarketId, m_pMerch->m_StrMerchCode, m_pMerch);
    m_pView->SetFocus();
    m_pView->SetKeySpiritOwner(true, 0);
  }
  ModifyStyle(0x30000, 0);
  SetWindowText(CLanguage::GetInistance().TranslateText(u"dlgbrokerio_808_0", u"券商进出-经纪进出次数统计表"));
  SetWindowPos(nullptr, 0, 0, kWidth, kHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  CenterWindow(GetParent());
  CRect rc;
  GetClientRect(&rc);
  // The view was created with an empty rectangle and gets its size only here, once the dialog has
  // its own.
  if (m_pView) m_pView->MoveWindow(&rc);
  return TRUE;
}

void CDlgBrokerIO::PostNcDestroy() {
  delete m_pView;
  m_pView = nullptr;
}

void CDlgBrokerIO::OnSize(UINT nType, int cx, int cy) {
  CDialogEx::OnSize(nType, cx, cy);
  // WM_SIZE can arrive before OnInitDialog has created the view.
  if (m_pView && m_pView->GetSafeHwnd()) {
    CRect rc;
    GetClientRect(&rc);
    m_pView->MoveWindow(&rc);
  }
  Invalidate();
}

void SetBrokerIODialogRunner(INT_PTR (*f)(CDlgBrokerIO& Dialog)) { s_pBrokerIORunner = f; }

// A merch of market 2002 is taken as it is; for another or none, code 00001 of that market is
// looked up. The pointer is nulled first, so without a data centre the dialog opens with no merch.
INT_PTR ShowBrokerIODialog(CMerch* pMerch) {
  if (!pMerch || pMerch->m_iMarketId != 2002) {
    pMerch = nullptr;
    if (CAbsCenterManager* c = DocCenter()) c->GetMerchManager().FindMerch(u"00001", 2002, pMerch);
  }
  CDlgBrokerIO dlg(AfxGetMainWnd());
  dlg.m_pMerch = pMerch;
  return s_pBrokerIORunner ? s_pBrokerIORunner(dlg) : dlg.DoModal();
}

// ---- the broker watch window ----

BEGIN_MESSAGE_MAP(CDlgBrokerWatch, CDialogEx)
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_WM_TIMER()
ON_EN_CHANGE(CDlgBrokerWatch::kNumberEditId, OnNumberChanged)
ON_CBN_SELCHANGE(CDlgBrokerWatch::kBrokerComboId, OnBrokerPicked)
ON_BN_CLICKED(CDlgBrokerWatch::kNamesButtonId, OnShowNames)
ON_BN_CLICKED(CDlgBrokerWatch::kNumbersButtonId, OnShowNumbers)
ON_NOTIFY(NM_CLICK, CDlgBrokerWatch::kBrokerGridId, OnBrokerGridClick)
END_MESSAGE_MAP()

namespace {
constexpr COLORREF kCaptionColour = 0x0064FFFF;
constexpr COLORREF kCellColour = 0x00A0A0A0;
}  // namespace

CDlgBrokerWatch::CDlgBrokerWatch(CWnd* pParent) : CDialogEx(IDD, pParent) {}

// OnDestroy clears m_pCenter, so this acts only on an object that goes without that message.
CDlgBrokerWatch::~CDlgBrokerWatch() {
  if (m_pCenter) m_pCenter->RemoveViewListener(&m_Listener);
}

// Bars and grids come first; data centre, listener and timer follow. A grid that fails to create
// therefore leaves nothing registered and no timer running.
BOOL CDlgBrokerWatch::OnInitDialog() {
  CDialogEx::OnInitDialog();
  CenterWindow();
  CRect box(0, 0, 0, 0);
  if (CWnd* group = GetDlgItem(kGroupId)) {
    group->GetWindowRect(&box);
    ScreenToClient(&box);
    // the grids cover it: its frame would show at their edges by whichever painted last
    group->ShowWindow(SW_HIDE);
  }
  CRect none(0, 0, 0, 0);
  m_XSBVert.Create(0x50000101, this, &none, kVScrollId);
  m_XSBVert.SetScrollRange(0, 10);
  m_XSBSecond.Create(0x50000100, this, &none, kSecondBarId);
  m_XSBSecond.SetScrollRange(0, 0);
  m_XSBVert.ShowWindow(SW_SHOW);
  m_XSBSecond.ShowWindow(SW_SHOW);
  // Row 0 is the taller caption row in both grids.
  auto make = [&](CGridCtrlSys& g, int cols, UINT id) {
    if (!g.GetSafeHwnd() && !g.Create(none, this, id, 0x50010000)) return false;
    // the line of hyphens above reaches two pixels into the grids' top: it stays the line's,
    // whichever of them paints last
    g.ModifyStyle(0, WS_CLIPSIBLINGS);
    CGridDefaultCell* d = g.GetDefaultCell(FALSE, FALSE);
    d->SetBackClr(0);
    d->SetTextClr(kCellColour);
    d->SetFormat(DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    g.SetColumnCount(cols);
    g.SetRowCount(100);
    g.SetRowHeight(0, 40);
    return true;
  };
  if (!make(m_GridBroker, 1, kBrokerGridId) || !make(m_GridQueue, 2, kQueueGridId)) return TRUE;
  m_XSBVert.SetOwner(&m_GridBroker);
  m_GridBroker.SetXScrollBars(nullptr, &m_XSBVert);
  m_XSBSecond.SetOwner(&m_GridQueue);
  m_GridQueue.SetXScrollBars(nullptr, &m_XSBSecond);
  // For a box from x 10 to 400, the seat grid spans 10 to 100 and the stock grid 101 to 400.
  m_GridBroker.MoveWindow(box.left, box.top, 100 - box.left, box.Height());
  m_GridQueue.MoveWindow(101, box.top, box.right - 101, box.Height());
  m_GridBroker.ExpandColumnsToFit(TRUE);
  m_GridQueue.ExpandColumnsToFit(TRUE);
  CFaceScheme* scheme = CFaceScheme::Instance();
  auto caption = [&](CGridCtrlSys& g, int r, int c, const CString& text, E_SysFont font) {
    g.SetItemText(r, c, text);
    g.SetItemFgColour(r, c, kCaptionColour);
    if (scheme) g.SetItemFont(r, c, scheme->GetSysFont(font));
  };
  caption(m_GridBroker, 0, 0, u"经纪", ESFNormal);
  // A placeholder, overwritten by ShowSeatNames as soon as the table has a seat.
  caption(m_GridBroker, 1, 0, u"01", ESFSmall);
  caption(m_GridQueue, 0, 0, u"买盘信息(10)", ESFNormal);
  caption(m_GridQueue, 0, 1, u"卖盘信息(20)", ESFNormal);
  m_pCenter = DocCenter();
  // Registered before ShowBroker sends the first request, so that its answer finds the listener in
  // place.
  if (m_pCenter) m_pCenter->AddViewListener(&m_Listener);
  ListSeats();
  if (!m_aSeats.empty()) ShowBroker(m_aSeats.front());
  SetTimer(kRefreshTimerId, kRefreshMs, nullptr);
  return TRUE;
}

void CDlgBrokerWatch::ListSeats() {
  m_aSeats.clear();
  if (!m_pCenter) return;
  // the seats of the Hong Kong breed's table, in its order
  for (CBreed* breed : m_pCenter->GetMerchManager().m_BreedListPtr) {
    if (!breed) continue;
    bool hongKong = false;
    // One market with the wanted id is enough for the breed's whole broker list to count.
    for (CMarket* market : breed->m_MarketListPtr) hongKong |= market && market->m_MarketInfo.m_iMarketId == kBrokerMarket;
    if (!hongKong) continue;
    for (CBroker* b : breed->m_BrokerListPtr) {
      // A code "0123" is kept as 123; a null broker or a code that does not begin with a number
      // gives 0 and is skipped.
      const int number = b ? _ttoi(b->m_StrBrokerCode) : 0;
      if (number <= 0) continue;
      m_aSeats.push_back(number);
      CString entry;
      entry.Format(u"%d %s", number, b->m_StrBrokerCnName.GetString());
      const int at = static_cast<int>(SendDlgItemMessage(kBrokerComboId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.GetString())));
      // OnBrokerPicked takes the number from this item data and need not parse the entry's text.
      if (at >= 0) SendDlgItemMessage(kBrokerComboId, CB_SETITEMDATA, static_cast<WPARAM>(at), number);
    }
  }
  // Seat k sits in row k + 1, so 120 seats need 121 rows. The grid only grows here; a shorter
  // table keeps the 100 rows made at the start.
  if (static_cast<int>(m_aSeats.size()) + 1 > m_GridBroker.GetRowCount()) m_GridBroker.SetRowCount(static_cast<int>(m_aSeats.size()) + 1);
  ShowSeatNames(m_bNames);
}

// Rewrites each seat's row, with the number standing in where a name is unknown. ShowBroker calls
// it with the mode unchanged to move the highlight to the followed broker.
void CDlgBrokerWatch::ShowSeatNames(bool bNames) {
  m_bNames = bNames;
  if (!m_GridBroker.GetSafeHwnd() || m_aSeats.empty()) return;
  for (size_t k = 0; k < m_aSeats.size(); ++k) {
    const int row = static_cast<int>(k) + 1;
    CString text;
    text.Format(u"%d", m_aSeats[k]);
    if (bNames) {
      const CString name = hkbroker::BrokerName(m_pCenter, m_aSeats[k]);
      if (!name.IsEmpty()) text = name;
    }
    m_GridBroker.SetItemText(row, 0, text);
    m_GridBroker.SetItemFgColour(row, 0, m_aSeats[k] == m_iBroker ? kCaptionColour : kCellColour);
    m_GridBroker.SetItemData(row, 0, m_aSeats[k]);
    // every seat in the small font of row 1's caption
    if (CFaceScheme* scheme = CFaceScheme::Instance()) m_GridBroker.SetItemFont(row, 0, scheme->GetSysFont(ESFSmall));
  }
  m_GridBroker.Refresh();
}

// 0 or below becomes -1, for no one: the edit is emptied, the selection cleared, the stocks
// blanked and no request sent.
void CDlgBrokerWatch::ShowBroker(int iBroker) {
  m_iBroker = iBroker > 0 ? iBroker : -1;
  // the edit and the list name the broker followed
  CString number;
  if (m_iBroker > 0) number.Format(u"%d", m_iBroker);
  CString now;
  GetDlgItemText(kNumberEditId, now);
  if (now != number) {
    // SetDlgItemText sends EN_CHANGE before it returns; the flag keeps OnNumberChanged from
    // treating the dialog's own text as typed.
    m_bSettingNumber = true;
    SetDlgItemText(kNumberEditId, number);
    m_bSettingNumber = false;
  }
  int pick = -1;
  for (size_t k = 0; k < m_aSeats.size(); ++k)
    if (m_aSeats[k] == m_iBroker) pick = static_cast<int>(k);
  // An index of -1 clears the selection. CB_SETCURSEL sends no CBN_SELCHANGE, so no guard is
  // needed here.
  SendDlgItemMessage(kBrokerComboId, CB_SETCURSEL, static_cast<WPARAM>(pick));
  ShowSeatNames(m_bNames);
  FillStocks();  // what the data centre holds already
  RequestStocks();
}

void CDlgBrokerWatch::RequestStocks() {
  if (!m_pCenter || m_iBroker <= 0) return;
  CMmiReqBrokerBuySell req;
  req.m_aFirstIds.Add(m_iBroker);
  req.m_aSecondIds.Add(kBrokerMarket);
  m_pCenter->RequestViewData(&req, -1, 0);
}

// Entry n of a list goes to row n + 1, buys in column 0 and sells in column 1. Rows past the end
// of a list are blanked, and entries beyond the last row are not shown: 100 rows hold 99.
void CDlgBrokerWatch::FillStocks() {
  if (!m_GridQueue.GetSafeHwnd()) return;
  CBrokerInfo b;
  if (m_iBroker <= 0 || !m_pCenter || !m_pCenter->FindBrokerByNumber(m_iBroker, b)) b = CBrokerInfo();
  const int rows = m_GridQueue.GetRowCount();
  for (int side = 0; side < 2; ++side) {
    const CArray<T_BrokerBSItem, const T_BrokerBSItem&>& list = side == 0 ? b.m_aBuyItems : b.m_aSellItems;
    for (int row = 1; row < rows; ++row) {
      CGridCellBase* cell = m_GridQueue.GetCell(row, side);
      if (!cell) continue;
      CString text, tip;
      int data = 0;
      if (row - 1 < list.GetSize()) {
        const T_BrokerBSItem& it = list[row - 1];
        text = it.m_StrMerchCode;
        // Code 00005 with a count of 3 reads "00005-3"; the name of a stock that is found follows
        // after two blanks.
        if (it.m_iCount > 1) text.Format(u"%s-%d", it.m_StrMerchCode.GetString(), it.m_iCount);
        if (it.m_iFlag != 0) {
          // -1 stands for a spread mark and 0 for an empty cell, while a stock carries its market
          // id.
          data = -1;
          text = CString(side == 0 ? u"-" : u"+") + text + u"s";
        } else {
          data = it.m_iMarketId;
          CMerch* m = nullptr;
          if (m_pCenter && m_pCenter->GetMerchManager().FindMerch(it.m_StrMerchCode, it.m_iMarketId, m) && m) {
            const CString name = CUtilTool::GetInistance().GetMerchNameUseLanguage(*m, EGMMDispFirst);
            tip.Format(u"[%s] %s", it.m_StrMerchCode.GetString(), name.GetString());
            text += u"  " + name;
          }
        }
      }
      cell->SetText(text);
      cell->SetTipText(tip);
      cell->SetData(data);
      cell->SetFormat(DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
  }
  m_GridQueue.Refresh();
}

void CDlgBrokerWatch::CListener::OnVDataBrokerBuySellUpdate(int iBrokerNo) {
  // Updates for other brokers are dropped, as is one that comes while the dialog has no window.
  if (iBrokerNo == m_Owner.m_iBroker && m_Owner.m_hWnd) m_Owner.FillStocks();
}

void CDlgBrokerWatch::OnTimer(UINT_PTR nIDEvent) {
  // This only asks; the grid changes when the listener hears the answer.
  if (nIDEvent == kRefreshTimerId) RequestStocks();
}

void CDlgBrokerWatch::OnNumberChanged() {
  if (m_bSettingNumber) return;
  CString text;
  GetDlgItemText(kNumberEditId, text);
  text.Trim();
  const int number = _ttoi(text);
  // a number the table does not hold follows no one
  CBrokerInfo b;
  const bool seat = number > 0 && m_pCenter && m_pCenter->FindBrokerByNumber(number, b);
  // Acting only on a change spares a request when the text still means the same broker, as "12"
  // and "012" do.
  if ((seat ? number : -1) != m_iBroker) ShowBroker(seat ? number : -1);
}

void CDlgBrokerWatch::OnBrokerPicked() {
  const int at = static_cast<int>(SendDlgItemMessage(kBrokerComboId, CB_GETCURSEL));
  if (at < 0) return;
  const int number = static_cast<int>(SendDlgItemMessage(kBrokerComboId, CB_GETITEMDATA, static_cast<WPARAM>(at)));
  if (number > 0 && number != m_iBroker) ShowBroker(number);
}

void CDlgBrokerWatch::OnBrokerGridClick(NMHDR* pNotify, LRESULT* pResult) {
  if (pResult) *pResult = 0;
  const auto* nm = reinterpret_cast<const NM_GRIDVIEW*>(pNotify);
  // Row 0 is the caption and rows after the last seat are blank; row 3 stands for m_aSeats[2].
  if (!nm || nm->iRow < 1 || nm->iRow > static_cast<int>(m_aSeats.size())) return;
  const int number = m_aSeats[static_cast<size_t>(nm->iRow - 1)];
  if (number != m_iBroker) ShowBroker(number);
}

BOOL CDlgBrokerWatch::PreTranslateMessage(MSG* pMsg) {
  // The close is posted, not sent, so the window still exists while the base class handles this
  // same key.
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN))
    PostMessage(WM_CLOSE, 0, 0);
  return CDialogEx::PreTranslateMessage(pMsg);
}

// Timer and listener go before the window does, so neither reaches it afterwards; the nulled
// pointer tells the destructor that nothing is left to remove.
void CDlgBrokerWatch::OnDestroy() {
  KillTimer(kRefreshTimerId);
  if (m_pCenter) m_pCenter->RemoveViewListener(&m_Listener);
  m_pCenter = nullptr;
  CDialogEx::OnDestroy();
}

void CDlgBrokerWatch::OnClose() {
  if (auto* frame = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd())) frame->ForgetBrokerWatchDlg(this);
  // Comes last because the object may be deleted along with its window; no member may be touched
  // after it.
  DestroyWindow();
}
