#include "TradeOrderPage.h"

#include "DlgTip.h"
#include "DlgTradeQuery.h"

namespace {

constexpr COLORREF kPageText = RGB(77, 77, 77);
constexpr COLORREF kPageBlue = RGB(34, 124, 237);
constexpr COLORREF kPageFrame = RGB(230, 230, 230);

}  // namespace

void CTradeOrderPage::ClosePage() {
  if (m_pTradeBid) m_pTradeBid->RemoveNotify(this);
  if (::IsWindow(m_hWnd)) DestroyWindow();
}

void CTradeOrderPage::SetTradeBid(iTradeBid* pBid) {
  if (m_pTradeBid) m_pTradeBid->RemoveNotify(this);
  m_pTradeBid = pBid;
  if (m_pTradeBid) m_pTradeBid->AddNotify(this);
}

COLORREF CTradeOrderPage::PageColour() const { return Simulated() ? RGB(236, 239, 243) : RGB(242, 240, 235); }

CWnd* CTradeOrderPage::Control(UINT nId) {
  CWnd* w = GetDlgItem(nId);
  return w && ::IsWindow(w->m_hWnd) ? w : nullptr;
}

bool CTradeOrderPage::HasFocus(UINT nId) {
  CWnd* w = Control(nId);
  return w && w->m_hWnd == ::GetFocus();
}

void CTradeOrderPage::CreatePageFont(CFont& font, int iHeight) {
  font.CreateFont(-iHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, PROOF_QUALITY, VARIABLE_PITCH | FF_ROMAN,
                  TradeFaceName());
}

CString CTradeOrderPage::GetControlText(UINT nId) {
  CString s;
  if (CNCButton* b = GetButton(nId)) return b->GetCaption();
  if (CWnd* w = Control(nId)) w->GetWindowText(s);
  return s;
}

void CTradeOrderPage::SetControlText(UINT nId, const CString& StrText) {
  if (CWnd* w = Control(nId)) w->SetWindowText(StrText);
}

void CTradeOrderPage::ClickButton(UINT nId) {
  CNCButton* b = GetButton(nId);
  if (!b || !b->IsVisiable() || !b->IsEnable()) return;
  SendMessage(WM_COMMAND, nId, 0);
}

void CTradeOrderPage::ShowTip(int iKind, const CString& StrText, const CString& StrTitle) {
  CDlgTip tip;
  tip.SetKind(iKind);
  tip.SetTitle(StrTitle);
  tip.SetMessage(StrText);
  tip.SetOwner(GetParent());
  tip.DoModal();
}

bool CTradeOrderPage::ConfirmOrder(const CString& StrQuestion) {
  CDlgTip tip;
  tip.SetKind(3);
  tip.SetTitle(u"订单信息");
  tip.SetMessage(StrQuestion);
  tip.SetOwner(GetParent());
  tip.SetSessionBox(true);  // the order was made for this session: a lost connection takes the box with it
  const long long session = m_pLoginParam ? m_pLoginParam->sessionId : 0;
  if (tip.DoModal() != IDOK) return false;
  return m_pTradeBid && m_pTradeBid->GetLoginState() == kTradeLoggedIn && m_pLoginParam &&
         m_pLoginParam->sessionId == session;
}

bool CTradeOrderPage::IsIgnoredKey(const MSG* pMsg) {
  return (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN)) ||
         ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) && pMsg->wParam == VK_F12);
}

// ---- notifications ----

const std::vector<T_TradeCommodity>* CTradeOrderPage::TakeCommodities(bool& bFilled) {
  bFilled = false;
  if (!m_pTradeBid || !m_pTradeBid->GetCommodities()) return nullptr;
  const std::vector<T_TradeCommodity>& list = *m_pTradeBid->GetCommodities();
  if (!m_bListLoaded && ::IsWindow(m_combo.m_hWnd)) {
    for (size_t i = 0; i < list.size(); ++i) {
      m_mapIndex.Add(static_cast<int>(i), MakeTradeCommodityIndex(static_cast<int>(i), list[i]));
      m_combo.AddItemEx(list[i].commodityName, CString(), CString(), kPageText);  // legible on the white field
    }
    m_combo.SetCurSel(0);
    m_bListLoaded = true;
    bFilled = true;
  }
  return &list;
}

void CTradeOrderPage::OnCounterpartTraderChanged() {
  if (m_pTradeBid && m_pTradeBid->GetCounterpartIds()) m_aCounterparts = *m_pTradeBid->GetCounterpartIds();
}

void CTradeOrderPage::OnAccountInfoChanged() {
  if (m_pTradeBid && m_pTradeBid->GetAccountInfo()) m_account = *m_pTradeBid->GetAccountInfo();
}

void CTradeOrderPage::AnswerOrderResult(BOOL bPrompt, bool bLimits) {
  if (!m_pTradeBid || !::IsWindow(m_hWnd) || !IsWindowVisible() || m_pTradeBid->m_bQuickOrder) return;
  const T_TradeResult* r = m_pTradeBid->GetOrderResult();
  if (!r) return;
  const T_TradeResult result = *r;  // a tip's loop may take the next answer
  if (result.code == 0) {
    if (m_pQuery) {
      m_pQuery->RefreshAfterOrder(true);
      if (bLimits) m_pQuery->RefreshPage(kQueryPageLimits);
      m_pQuery->RequestPageAsync(kQueryPageSummary);
      m_pQuery->RequestPageAsync(kQueryPageAccount);
    }
    SaveOptions();
  }
  if (bPrompt) ShowTip(result.code == 0 ? 1 : 2, result.text);
}

// ---- messages and painting ----

LRESULT CTradeOrderPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE: {
      const LRESULT r = CTradePanelDialog::WindowProc(message, wParam, lParam);
      RecalcLayout(false);
      return r;
    }
    case WM_NOTIFY: {
      const NMHDR* h = reinterpret_cast<const NMHDR*>(lParam);
      if (h && h->code == UDN_DELTAPOS) {
        OnSpin(static_cast<UINT>(h->idFrom), reinterpret_cast<const NMUPDOWN*>(h)->iDelta);
        return 1;  // the page wrote the value itself
      }
      break;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT: return CtlColor(message, wParam, lParam);
    default: break;
  }
  return CTradePanelDialog::WindowProc(message, wParam, lParam);
}

LRESULT CTradeOrderPage::CtlColor(UINT message, WPARAM wParam, LPARAM lParam) {
  CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
  const EPart part = PartOf(static_cast<UINT>(::GetDlgCtrlID(reinterpret_cast<HWND>(lParam))));
  if (part == EPart::Bound) {
    dc->SetTextColor(RGB(0, 0, 255));
    dc->SetBkColor(RGB(174, 202, 239));
    return reinterpret_cast<LRESULT>(TradeSolidBrush(RGB(174, 202, 239)).GetSafeHandle());
  }
  if (message == WM_CTLCOLOREDIT || part == EPart::Field) {
    dc->SetTextColor(kPageText);
    dc->SetBkColor(RGB(255, 255, 255));
    return reinterpret_cast<LRESULT>(TradeSolidBrush(RGB(255, 255, 255)).GetSafeHandle());
  }
  if (part == EPart::Frame) {
    dc->SetBkColor(kPageFrame);
    return reinterpret_cast<LRESULT>(TradeSolidBrush(kPageFrame).GetSafeHandle());
  }
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(part == EPart::Note ? kPageBlue : kPageText);
  return reinterpret_cast<LRESULT>(TradeSolidBrush(PageColour()).GetSafeHandle());
}

void CTradeOrderPage::PaintFace(CDC& dc, const CRect& rc) {
  dc.FillSolidRect(&rc, PageColour());
  CBrush frame(kPageFrame);
  dc.FrameRect(CRect(rc.left, rc.top, rc.right - 1, rc.bottom - 1), &frame);
}
