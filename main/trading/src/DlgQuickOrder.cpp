#include "DlgQuickOrder.h"

#include <algorithm>
#include <sstream>

#include "DlgTip.h"
#include "DlgTradeQuery.h"
#include "EtcXmlConfig.h"
#include "FloatFormat.h"
#include "TextCoding.h"
#include "TradeOpenRules.h"

namespace {

constexpr COLORREF kQuickFace = RGB(242, 240, 235);
constexpr COLORREF kQuickText = RGB(100, 100, 100);

bool QuickTiny(double v) { return v > -1e-7 && v < 1e-7; }

}  // namespace

CDlgQuickOrder::CDlgQuickOrder(CWnd* pParent) : CTradePanelDialog(IDD_QUICK_ORDER, pParent) {}

CDlgQuickOrder::~CDlgQuickOrder() {
  if (m_pTradeBid) m_pTradeBid->RemoveNotify(this);
  if (::IsWindow(m_hWnd)) DestroyWindow();
}

BOOL CDlgQuickOrder::Create(CWnd* pOwner) { return CTradePanelDialog::Create(IDD_QUICK_ORDER, pOwner); }

void CDlgQuickOrder::AttachTradeBid(iTradeBid* pBid) {
  if (m_pTradeBid) m_pTradeBid->RemoveNotify(this);
  m_pTradeBid = pBid;
  if (m_pTradeBid) m_pTradeBid->AddNotify(this);
}

CString CDlgQuickOrder::GetControlText(UINT nId) {
  if (CNCButton* b = GetButton(nId)) return b->GetCaption();
  CString s;
  if (CWnd* w = GetDlgItem(nId)) w->GetWindowText(s);
  return s;
}

void CDlgQuickOrder::SetControlText(UINT nId, const CString& StrText) {
  if (CWnd* w = GetDlgItem(nId)) w->SetWindowText(StrText);
}

bool CDlgQuickOrder::IsButtonEnabled(UINT nId) {
  CNCButton* b = GetButton(nId);
  return b && b->IsEnable();
}

void CDlgQuickOrder::ClickButton(UINT nId) {
  CNCButton* b = GetButton(nId);
  if (b && b->IsVisiable() && b->IsEnable()) SendMessage(WM_COMMAND, nId, 0);
}

BOOL CDlgQuickOrder::OnInitDialog() {
  CTradePanelDialog::OnInitDialog();
  CreateControls();
  PlaceWindow();
  LayoutControls();
  return TRUE;
}

void CDlgQuickOrder::CreateControls() {
  const CString face = TradeFaceName();
  m_font.CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, PROOF_QUALITY, 0, face);
  m_lotsFont.CreateFont(18, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, PROOF_QUALITY, 0, face);
  const CRect none(0, 0, 0, 0);
  m_editLots.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_CENTER | ES_NUMBER | ES_AUTOHSCROLL, none, this,
                    IDC_QUICK_LOTS);
  m_editLots.SetFont(&m_lotsFont);
  m_bSetting = true;
  m_editLots.SetWindowText(u"1");
  m_bSetting = false;
  m_name.Create(u"", WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP, none, this, IDC_QUICK_NAME);
  m_heldSell.Create(u"卖出0手", WS_CHILD | SS_CENTER, none, this, IDC_QUICK_HELD_SELL);
  m_heldBuy.Create(u"买入0手", WS_CHILD | SS_CENTER, none, this, IDC_QUICK_HELD_BUY);
  for (CStatic* s : {&m_name, &m_heldSell, &m_heldBuy}) s->SetFont(&m_font);
  T_NcFont font;
  font.m_StrName = face;
  font.m_Size = 12;
  struct {
    UINT id;
    const char16_t* caption;
  } const plain[] = {{IDC_QUICK_TITLE_BAND, u""},        {IDC_QUICK_LOGO, u"⚡"},
                     {IDC_QUICK_TITLE, u"闪电交易"},     {IDC_QUICK_LABEL_NAME, u"商品:"},
                     {IDC_QUICK_LABEL_LOTS, u"手数:"},   {IDC_QUICK_LOTS_BOX, u""},
                     {IDC_QUICK_MINUS, u"－"},           {IDC_QUICK_PLUS, u"＋"},
                     {IDC_QUICK_BUY, u"买入"},           {IDC_QUICK_SELL, u"卖出"},
                     {IDC_QUICK_OPEN_MODE, u"建仓"},     {IDC_QUICK_CLOSE_MODE, u"平仓"},
                     {IDC_QUICK_CONFIRM, u"下单前确认"}, {IDC_QUICK_CLOSE, u""}};
  for (const auto& p : plain) {
    CNCButton& b = AddButton(p.id, p.caption, none);
    b.SetFont(font);
    b.SetTextColor(kQuickText, kQuickText, kQuickText);
    SetButtonColours(p.id, kQuickFace, kQuickFace, kQuickFace);
  }
  SetButtonColours(IDC_QUICK_TITLE_BAND, RGB(226, 234, 244), RGB(226, 234, 244), RGB(226, 234, 244));
  SetButtonColours(IDC_QUICK_TITLE, RGB(226, 234, 244), RGB(226, 234, 244), RGB(226, 234, 244));
  SetButtonColours(IDC_QUICK_LOGO, RGB(226, 234, 244), RGB(226, 234, 244), RGB(226, 234, 244));
  SetButtonColours(IDC_QUICK_CLOSE, RGB(226, 234, 244), RGB(246, 212, 212), RGB(246, 212, 212));
  GetButton(IDC_QUICK_LOGO)->SetTextColor(RGB(237, 124, 34), RGB(237, 124, 34), RGB(237, 124, 34));
  SetButtonColours(IDC_QUICK_LOTS_BOX, RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255));
  for (UINT id : {IDC_QUICK_MINUS, IDC_QUICK_PLUS})
    SetButtonColours(id, RGB(255, 255, 255), RGB(236, 242, 250), RGB(226, 234, 244));
  // buy red, sell green; the price under the caption
  const struct {
    UINT id;
    COLORREF face, hot;
  } trade[] = {{IDC_QUICK_BUY, RGB(226, 52, 52), RGB(200, 40, 40)},
               {IDC_QUICK_SELL, RGB(36, 150, 60), RGB(30, 128, 50)}};
  for (const auto& t : trade) {
    CNCButton* b = GetButton(t.id);
    b->SetSubCaption(u"0.0", FALSE);
    b->SetTextColor(RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255));
    SetButtonColours(t.id, t.face, t.hot, t.face);
    b->SetTextOffPos(CPoint(0, 4));
    b->SetSubTextOffPos(CPoint(0, 2));
  }
  GetButton(IDC_QUICK_OPEN_MODE)->SetCheckStatus(TRUE, FALSE);
  GetButton(IDC_QUICK_CONFIRM)->SetTextOffPos(CPoint(8, 0));  // right of its box
  T_NcFont title = font;
  title.m_Size = 10;
  GetButton(IDC_QUICK_TITLE)->SetFont(title);
  EnableTrade(false, false);
}

void CDlgQuickOrder::PlaceWindow() {
  if (!::IsWindow(m_hWnd)) return;
  CRect owner;
  CWnd* o = GetOwner();
  if (o && ::IsWindow(o->m_hWnd))
    o->GetWindowRect(&owner);
  else
    owner = CRect(0, 0, 219, 237);
  SetWindowPos(nullptr, owner.left + (owner.Width() - 219) / 2, owner.top + (owner.Height() - 237) / 2, 219, 237,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDlgQuickOrder::LayoutControls() {
  if (!::IsWindow(m_editLots.m_hWnd)) return;
  CRect c;
  GetClientRect(&c);
  const int W = c.Width();
  auto put = [this](UINT id, int l, int t, int r, int b) {
    CRect rc(l, t, r, b);
    if (CNCButton* n = GetButton(id))
      n->SetRect(&rc);
    else if (CWnd* w = GetDlgItem(id))
      w->MoveWindow(&rc, FALSE);
  };
  put(IDC_QUICK_TITLE_BAND, 0, 0, W, 32);
  put(IDC_QUICK_LOGO, 5, 5, 17, 22);
  put(IDC_QUICK_TITLE, 17, 5, 77, 25);
  put(IDC_QUICK_CLOSE, W - 21, 10, W - 10, 21);
  put(IDC_QUICK_OPEN_MODE, 0, 32, W / 2, 58);
  put(IDC_QUICK_CLOSE_MODE, W / 2, 32, W, 58);
  put(IDC_QUICK_LABEL_NAME, 20, 73, 60, 93);
  put(IDC_QUICK_NAME, 65, 73, 215, 93);
  put(IDC_QUICK_LABEL_LOTS, 20, 103, 60, 123);
  put(IDC_QUICK_MINUS, 65, 98, 88, 124);
  put(IDC_QUICK_LOTS_BOX, 88, 98, 118, 124);
  put(IDC_QUICK_LOTS, 88, 101, 118, 125);
  CRect text(0, 3, 30, 21);
  m_editLots.SendMessage(EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&text));
  put(IDC_QUICK_PLUS, 118, 98, 144, 124);
  put(IDC_QUICK_BUY, 20, 133, 105, 179);
  put(IDC_QUICK_SELL, 110, 133, 195, 179);
  put(IDC_QUICK_HELD_SELL, 20, 184, 105, 204);
  put(IDC_QUICK_HELD_BUY, 110, 184, 197, 204);
  put(IDC_QUICK_CONFIRM, 20, 214, 110, 227);
  Invalidate(FALSE);
}

void CDlgQuickOrder::LoadConfirmSettings() {
  CEtcXmlConfig& cfg = CEtcXmlConfig::Instance();
  CString v;
  const bool open = cfg.ReadEtcConfig(u"TradeOpen", u"quickcheck", u"", v) != 0;
  m_bConfirmOpen = !(open && v == u"0");
  v.Empty();
  const bool close = cfg.ReadEtcConfig(u"TradeClose", u"quickcheck", u"", v) != 0;
  m_bConfirmClose = !(close && v == u"0");
  if (CNCButton* b = GetButton(IDC_QUICK_CONFIRM)) b->SetCheckStatus(IsConfirmChecked(), FALSE);
  Invalidate(FALSE);
}

void CDlgQuickOrder::CloseWindow() {
  CEtcXmlConfig& cfg = CEtcXmlConfig::Instance();
  cfg.WriteEtcConfig(u"TradeOpen", u"quickcheck", m_bConfirmOpen ? u"1" : u"0");
  cfg.WriteEtcConfig(u"TradeClose", u"quickcheck", m_bConfirmClose ? u"1" : u"0");
  if (::IsWindow(m_hWnd)) ShowWindow(SW_HIDE);
}

void CDlgQuickOrder::EnableTrade(bool bBuy, bool bSell) {
  if (CNCButton* b = GetButton(IDC_QUICK_BUY)) b->EnableButton(bBuy, FALSE);
  if (CNCButton* b = GetButton(IDC_QUICK_SELL)) b->EnableButton(bSell, FALSE);
  if (::IsWindow(m_hWnd)) Invalidate(FALSE);
}

bool CDlgQuickOrder::SetCommodity(const CString& StrCode) {
  m_StrCode = StrCode;
  if (StrCode.IsEmpty()) {
    m_iHeldSell = m_iHeldBuy = m_iMaxLots = 0;
    m_StrTradeCode.Empty();
    SetControlText(IDC_QUICK_HELD_SELL, u"卖出0手");
    SetControlText(IDC_QUICK_HELD_BUY, u"买入0手");
    EnableTrade(false, false);
    m_bSetting = true;
    SetControlText(IDC_QUICK_LOTS, u"1");
    m_bSetting = false;
    m_iLots = 1;
    return false;
  }
  const std::string code = _UnicodeToUtf8(StrCode.GetString());
  const T_TradeCommodity* found = nullptr;
  for (const auto& c : m_aCommodities)
    if (_UnicodeToUtf8(c.commodityCode.GetString()) == code) {
      found = &c;
      break;
    }
  if (found) {
    m_StrTradeCode = StrCode;  // a code found in the list is whole, never cut inside a character
    SetControlText(IDC_QUICK_NAME, found->commodityName);
    EnableTrade(true, true);
  } else {
    m_iHeldSell = m_iHeldBuy = m_iMaxLots = m_iMinLots = 0;
    m_StrTradeCode.Empty();
    SetControlText(IDC_QUICK_NAME, u"-");
    SetControlText(IDC_QUICK_HELD_SELL, u"卖出0手");
    SetControlText(IDC_QUICK_HELD_BUY, u"买入0手");
    EnableTrade(false, false);
  }
  m_bFound = found != nullptr;
  ShowHeldLotTexts();
  return m_bFound;
}

int CDlgQuickOrder::PriceDecimals(double fUnit) { return CTradeOpenRules::GetPriceDecimals(fUnit); }

CString CDlgQuickOrder::PriceText(double fPrice) {
  std::ostringstream s;
  s << fPrice;  // six significant digits
  return _Utf8ToUnicode(s.str().c_str()).c_str();
}

void CDlgQuickOrder::RefreshPrices() {
  if (m_StrTradeCode.IsEmpty()) return;
  const std::string code = _UnicodeToUtf8(m_StrTradeCode.GetString());
  const T_TradeCommodity* c = nullptr;
  for (const auto& k : m_aCommodities)
    if (TradeSameCodeNoCase(code, k.commodityCode)) {
      c = &k;
      break;
    }
  static const T_TradeCommodity kNone;
  const T_TradeCommodity& k = c ? *c : kNone;
  if (c) {
    m_iMaxLots = c->maxLotsPerOrder;
    m_iMinLots = c->minLotsPerOrder;
    if (c->defaultSpread > 0) m_iMaxDeviation = static_cast<int>(c->defaultSpread);
    m_fUnit = c->tickSize;
    m_iDecimals = PriceDecimals(m_fUnit);
  }
  const bool single = k.priceMode == u"1";
  double buy = 0, sell = 0;
  for (const auto& q : m_aQuotes) {
    if (!TradeSameCodeNoCase(code, q.commodityCode)) continue;
    buy = k.buySpread * m_fUnit + (single ? q.lastPrice : q.buyPrice);
    sell = k.sellSpread * m_fUnit + (single ? q.lastPrice : q.sellPrice);
    break;
  }
  if (QuickTiny(buy) || QuickTiny(sell)) {
    buy = k.buySpread * m_fUnit + (single ? k.fallbackLast : k.fallbackBuy);
    sell = k.sellSpread * m_fUnit + (single ? k.fallbackLast : k.fallbackSell);
  }
  m_StrBuyPrice = PriceText(buy);
  m_StrSellPrice = PriceText(sell);
  if (CNCButton* b = GetButton(IDC_QUICK_BUY))
    b->SetSubCaption(Float2String(static_cast<float>(buy), m_iDecimals, 0, 1, 0), FALSE);
  if (CNCButton* b = GetButton(IDC_QUICK_SELL))
    b->SetSubCaption(Float2String(static_cast<float>(sell), m_iDecimals, 0, 1, 0), FALSE);
  m_iHeldBuy = m_iHeldSell = 0;
  bool buySeen = false, sellSeen = false;
  for (const auto& s : m_aSummaries) {
    if (buySeen && sellSeen) break;
    if (!TradeSameCodeNoCase(code, s.commodityCode)) continue;
    CString text;
    if (s.direction == u"S") {
      if (sellSeen) continue;
      sellSeen = true;
      m_iHeldSell = s.quantity;
      text.Format(u"卖出%d手", m_iHeldSell);
      SetControlText(IDC_QUICK_HELD_SELL, text);
    } else {
      if (buySeen) continue;
      buySeen = true;
      m_iHeldBuy = s.quantity;
      text.Format(u"买入%d手", m_iHeldBuy);
      SetControlText(IDC_QUICK_HELD_BUY, text);
    }
  }
  ShowHeldLots(buySeen, sellSeen);
  ShowHeldLotTexts();
  Invalidate(FALSE);
}

void CDlgQuickOrder::ShowHeldLots(bool bBuySeen, bool bSellSeen) {
  if (m_iMode != 0) return;
  CString text;
  if (bSellSeen) {
    text.Format(u"卖出%d手", m_iHeldSell);
    SetControlText(IDC_QUICK_HELD_SELL, text);
  } else {
    SetControlText(IDC_QUICK_HELD_SELL, u"卖出0手");
  }
  if (bBuySeen) {
    text.Format(u"买入%d手", m_iHeldBuy);
    SetControlText(IDC_QUICK_HELD_BUY, text);
  } else {
    SetControlText(IDC_QUICK_HELD_BUY, u"买入0手");
  }
  // a close buy buys back a held sell, a close sell sells a held buy
  EnableTrade(bSellSeen, bBuySeen);
}

void CDlgQuickOrder::ShowHeldLotTexts() {
  for (CStatic* s : {&m_heldSell, &m_heldBuy})
    if (::IsWindow(s->m_hWnd)) s->ShowWindow(m_iMode == 0 ? SW_SHOW : SW_HIDE);
}

void CDlgQuickOrder::SetMode(int iMode) {
  if (CNCButton* b = GetButton(IDC_QUICK_OPEN_MODE)) b->SetCheckStatus(iMode == 1, FALSE);
  if (CNCButton* b = GetButton(IDC_QUICK_CLOSE_MODE)) b->SetCheckStatus(iMode == 0, FALSE);
  const int confirm = iMode == 1 ? m_bConfirmOpen : m_bConfirmClose;
  if (CNCButton* b = GetButton(IDC_QUICK_CONFIRM)) b->SetCheckStatus(confirm, FALSE);
  m_bSetting = true;
  if (m_StrCode.IsEmpty() || !m_bFound) {
    EnableTrade(false, false);
    m_iMode = iMode;
    ShowHeldLotTexts();
  } else if (iMode == 1) {
    SetControlText(IDC_QUICK_LOTS, u"1");
    m_iMode = iMode;
    ShowHeldLotTexts();
    EnableTrade(true, true);
  } else {
    SetControlText(IDC_QUICK_LOTS, u"1");
    EnableTrade(m_iHeldSell > 0, m_iHeldBuy > 0);
    m_iMode = iMode;
    ShowHeldLotTexts();
  }
  m_bSetting = false;
  m_iLots = TradeTextToInt(GetControlText(IDC_QUICK_LOTS));
  Invalidate(FALSE);
}

void CDlgQuickOrder::OnLotsChanged() {
  if (m_bSetting) return;
  int n = TradeTextToInt(GetControlText(IDC_QUICK_LOTS));
  CString fixed;
  if (n <= 0) {
    n = 1;
    fixed = u"1";
  } else if (m_iMode == 0 && n > std::max(m_iHeldBuy, m_iHeldSell)) {
    n = std::max(m_iHeldBuy, m_iHeldSell);
    fixed.Format(u"%d", n);
  } else if (m_iMode == 1 && n > 50) {
    n = 50;
    fixed = u"50";
  }
  if (!fixed.IsEmpty()) {
    m_bSetting = true;
    SetControlText(IDC_QUICK_LOTS, fixed);
    m_editLots.SetSel(65535, 65535);
    m_bSetting = false;
  }
  m_iLots = n;
}

int CDlgQuickOrder::CheckLots(int iType, CString& StrMessage) {
  const int n = TradeTextToInt(GetControlText(IDC_QUICK_LOTS));
  auto range = [&](int lo, int hi) {
    if (n >= lo && n <= hi) return 0;
    StrMessage.Format(u"请输入正确的交易手数。 \r\n交易手数最小%d手、最大%d手！", lo, hi);
    return -1;
  };
  switch (iType) {
    case 1:
    case 2: return range(m_iMinLots, m_iMaxLots);
    case 3:
      if (m_iHeldSell < 1) {
        StrMessage = u"当前买入手数为0！";
        return -1;
      }
      return range(1, m_iHeldSell);
    case 4:
      if (m_iHeldBuy < 1) {
        StrMessage = u"当前卖出手数为0！";
        return -1;
      }
      return range(1, m_iHeldBuy);
    default: return -1;
  }
}

CString CDlgQuickOrder::ConfirmText(int iType) {
  static const char16_t* const kWays[4] = {u"建仓买入", u"建仓卖出", u"平仓买入", u"平仓卖出"};
  CString price = (iType == 1 || iType == 3) ? m_StrBuyPrice : m_StrSellPrice;
  price = price.Left(50);
  CString text;
  text.Format(u"\r\n商品: %s \r\n商品价格: %s \r\n商品数量: %s \r\n买卖方式: %s \r\n\r\n确定下单吗?",
              GetControlText(IDC_QUICK_NAME).GetString(), price.GetString(), GetControlText(IDC_QUICK_LOTS).GetString(),
              iType >= 1 && iType <= 4 ? kWays[iType - 1] : u"");
  return text;
}

void CDlgQuickOrder::ShowTip(int iKind, const CString& StrText, CWnd* pOwner, CPoint ptAt) {
  CDlgTip tip;
  tip.SetKind(iKind);
  tip.SetMessage(StrText);
  tip.SetOwner(pOwner);
  if (ptAt.x >= 0 && ptAt.y >= 0) tip.SetPosition(ptAt.x, ptAt.y);
  tip.DoModal();
}

void CDlgQuickOrder::SendOrder(int iType) {
  if (!m_pLoginParam || !m_pTradeBid || !m_pQuery || iType < 1 || iType > 4) return;
  CString message;
  if (CheckLots(iType, message) != 0) {
    ShowTip(4, message, this);
    return;
  }
  const bool buy = iType == 1 || iType == 3;
  T_TradeOpenOrderRequest r;
  r.account = m_pLoginParam->account;
  r.commodityCode = m_StrTradeCode;
  r.price = buy ? m_StrBuyPrice : m_StrSellPrice;
  r.lots = TradeTextToInt(GetControlText(IDC_QUICK_LOTS));
  r.orderCode = buy ? u"B" : u"S";
  r.kindText1 = u"0";
  // "1": a close of the commodity's held lots without a position id
  r.kindText2 = iType <= 2 ? u"0" : u"1";
  r.limitFlag = u"0";
  r.spreadPoints = m_iMaxDeviation;
  if (!m_aCounterparts.empty()) r.counterpartTraderId = m_aCounterparts.front().counterpartId;
  r.sessionText1 = m_pLoginParam->sessionText1;
  r.sessionText2 = m_pLoginParam->sessionText2;
  r.counterpartId = m_account.counterpartId;
  if (IsConfirmChecked()) {
    CRect me;
    GetWindowRect(&me);
    CDlgTip tip;
    tip.SetKind(3);
    tip.SetMessage(ConfirmText(iType));
    tip.SetOwner(this);
    tip.SetPosition(me.left, me.top);
    tip.SetSessionBox(true);
    const auto session = m_pLoginParam->sessionId;
    if (tip.DoModal() != IDOK || m_pTradeBid->GetLoginState() != kTradeLoggedIn ||
        m_pLoginParam->sessionId != session)
      return;
  }
  CString out;
  if (m_pQuery->SubmitOrder(&r, &out) > 0)
    m_pTradeBid->m_bQuickOrder = true;  // its answer is this window's
  else
    ShowTip(2, out, GetParent());
}

void CDlgQuickOrder::OnOrderResult(BOOL bPrompt) {
  if (!m_pTradeBid || !m_pTradeBid->m_bQuickOrder) return;
  m_pTradeBid->m_bQuickOrder = false;
  const T_TradeResult* p = m_pTradeBid->GetOrderResult();
  const T_TradeResult result = p ? *p : T_TradeResult();
  const int kind = result.code == 0 ? 1 : 3;
  if (result.code == 0) CloseWindow();
  if (bPrompt) ShowTip(kind, result.text, this);
  if (m_pQuery) {
    m_pQuery->RefreshAfterOrder(true);
    m_pQuery->RequestPageAsync(kQueryPageSummary);
  }
}

void CDlgQuickOrder::OnPositionSummaryChanged() {
  if (m_pTradeBid && m_pTradeBid->GetPositionSummary()) m_aSummaries = *m_pTradeBid->GetPositionSummary();
}

void CDlgQuickOrder::OnCommodityInfoChanged() {
  if (m_pTradeBid && m_pTradeBid->GetCommodities()) m_aCommodities = *m_pTradeBid->GetCommodities();
}

void CDlgQuickOrder::OnCounterpartTraderChanged() {
  if (m_pTradeBid && m_pTradeBid->GetCounterpartIds()) m_aCounterparts = *m_pTradeBid->GetCounterpartIds();
}

void CDlgQuickOrder::OnAccountInfoChanged() {
  if (m_pTradeBid && m_pTradeBid->GetAccountInfo()) m_account = *m_pTradeBid->GetAccountInfo();
}

void CDlgQuickOrder::OnQuotesChanged() {
  if (!m_pTradeBid || !m_pTradeBid->GetQuotes()) return;
  m_aQuotes = *m_pTradeBid->GetQuotes();
  RefreshPrices();
}

BOOL CDlgQuickOrder::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (lParam != 0) {
    if (id == IDC_QUICK_LOTS && HIWORD(wParam) == EN_CHANGE) OnLotsChanged();
    return CTradePanelDialog::OnCommand(wParam, lParam);
  }
  switch (id) {
    case IDC_QUICK_OPEN_MODE:
    case IDC_QUICK_CLOSE_MODE: SendMessage(kMsgQuickOrderMode, id, 0); return TRUE;
    case IDC_QUICK_MINUS:
      if (m_iLots > 1) {
        CString t;
        t.Format(u"%d", m_iLots - 1);
        SetControlText(IDC_QUICK_LOTS, t);
      }
      return TRUE;
    case IDC_QUICK_PLUS:
      if (m_bFound) {
        int n = m_iLots + 1;
        if (m_iMode == 0) n = std::min(n, std::max(m_iHeldBuy, m_iHeldSell));
        if (m_iMode == 1 && n > 50) return TRUE;
        CString t;
        t.Format(u"%d", n);
        SetControlText(IDC_QUICK_LOTS, t);
      }
      return TRUE;
    case IDC_QUICK_BUY: SendOrder(m_iMode == 1 ? 1 : 3); return TRUE;
    case IDC_QUICK_SELL: SendOrder(m_iMode == 1 ? 2 : 4); return TRUE;
    case IDC_QUICK_CONFIRM: {
      int& flag = m_iMode == 1 ? m_bConfirmOpen : m_bConfirmClose;
      flag = !flag;
      if (CNCButton* b = GetButton(IDC_QUICK_CONFIRM)) b->SetCheckStatus(flag, FALSE);
      Invalidate(FALSE);
      return TRUE;
    }
    case IDC_QUICK_CLOSE: CloseWindow(); return TRUE;
    default: return CTradePanelDialog::OnCommand(wParam, lParam);
  }
}

BOOL CDlgQuickOrder::PreTranslateMessage(MSG* pMsg) {
  if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) && pMsg->wParam == VK_F12) return TRUE;
  return CTradePanelDialog::PreTranslateMessage(pMsg);
}

LRESULT CDlgQuickOrder::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kMsgQuickOrderMode: SetMode(wParam == IDC_QUICK_OPEN_MODE ? 1 : 0); return 0;
    case WM_NCHITTEST: {
      CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      ScreenToClient(&pt);
      CNCButton* close = GetButton(IDC_QUICK_CLOSE);
      if (pt.y >= 0 && pt.y < 32 && !(close && close->PtInButton(pt))) return HTCAPTION;
      return HTCLIENT;
    }
    case WM_SIZE: {
      const LRESULT r = CTradePanelDialog::WindowProc(message, wParam, lParam);
      LayoutControls();
      return r;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT: {
      CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
      if (reinterpret_cast<HWND>(lParam) == m_editLots.m_hWnd) {
        dc->SetBkColor(RGB(255, 255, 255));
        dc->SetTextColor(RGB(77, 77, 77));
        return reinterpret_cast<LRESULT>(TradeSolidBrush(RGB(255, 255, 255)).GetSafeHandle());
      }
      dc->SetBkMode(TRANSPARENT);
      dc->SetTextColor(RGB(77, 77, 77));
      return reinterpret_cast<LRESULT>(TradeSolidBrush(kQuickFace).GetSafeHandle());
    }
    default: break;
  }
  return CTradePanelDialog::WindowProc(message, wParam, lParam);
}

void CDlgQuickOrder::PaintFace(CDC& dc, const CRect& rc) {
  dc.FillSolidRect(&rc, kQuickFace);
  // the chosen mode's half is the lighter one
  for (UINT id : {IDC_QUICK_OPEN_MODE, IDC_QUICK_CLOSE_MODE})
    if (CNCButton* b = GetButton(id)) {
      const COLORREF fill = b->GetCheck() ? kQuickFace : RGB(226, 226, 220);
      SetButtonColours(id, fill, fill, fill);
      const COLORREF text = b->GetCheck() ? RGB(34, 124, 237) : kQuickText;
      b->SetTextColor(text, text, text);
    }
}

void CDlgQuickOrder::PaintOver(CDC& dc, const CRect& rc) {
  if (CNCButton* b = GetButton(IDC_QUICK_CLOSE)) {  // the close cross
    const CRect x = b->GetRect();
    CPen pen(PS_SOLID, 2, b->IsHover() ? RGB(200, 40, 40) : RGB(100, 110, 125));
    CPen* old = dc.SelectObject(&pen);
    dc.MoveTo(x.left + 1, x.top + 1);
    dc.LineTo(x.right - 1, x.bottom - 1);
    dc.MoveTo(x.right - 1, x.top + 1);
    dc.LineTo(x.left + 1, x.bottom - 1);
    dc.SelectObject(old);
  }
  CBrush frame(RGB(217, 211, 194));
  dc.FrameRect(CRect(rc.left, rc.top, rc.right, rc.bottom), &frame);
  if (CNCButton* b = GetButton(IDC_QUICK_CONFIRM)) {
    CRect box = b->GetRect();
    box.right = box.left + box.Height();
    DrawTradeCheckBox(dc, box, b->GetCheck() != FALSE);
  }
}
