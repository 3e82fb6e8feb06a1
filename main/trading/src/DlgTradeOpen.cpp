/*
 * Builds and runs the page that opens a trade, either as a market order (orderKind 0) or as a
 * limit order (orderKind 1). The controls hold the text the user sees and m_rules holds the
 * working copy and the calculations. Handlers follow one path: PullFields copies the inputs into
 * m_rules, a rule method works on them, and PushFields writes the results back. Quotes, account
 * data and commodities arrive through the notification methods and feed the same m_rules.
 * PlaceOrder validates the fields, asks for confirmation if wanted and submits the request.
 */
#include "DlgTradeOpen.h"

#include <algorithm>

#include "DlgTradeQuery.h"
#include "EtcXmlConfig.h"
#include "TextCoding.h"

namespace {

// One static control to create: its window id and its first text. Frames and note lines start with
// an empty text.
struct OpenStatic {
  UINT id;
  const char16_t* text;
};
// labels, frames, signs and lines, in the order of m_statics
const OpenStatic kOpenStatics[20] = {
    {1325, u"商 品:"}, {1326, u"手 数:"},   {1337, u"方 向:"},     {1330, u"价 格:"}, {1374, u"止损"},
    {1375, u"止盈"},   {1376, u"允许点差"}, {1377, u"下单前确认"}, {1354, u""},       {1355, u""},
    {1356, u""},       {1357, u""},         {1358, u""},           {1359, u""},       {1360, u""},
    {1332, u"<"},      {1333, u">"},        {1331, u""},           {1335, u""},       {1334, u""},
};
// Same order as m_spins: the index in this table is the index of the spin control.
const UINT kOpenSpinIds[5] = {IDC_OPEN_LOTS_SPIN, IDC_OPEN_PRICE_SPIN, IDC_OPEN_STOP_SPIN, IDC_OPEN_PROFIT_SPIN,
                              IDC_OPEN_SPREAD_SPIN};
// Child windows that belong to the limit order alone; ShowLimitControls shows or hides them
// together.
const UINT kOpenLimitWindows[] = {1330, 1360, 1236, 1237, 1331, 1374, 1240, 1241, 1244, 1332,
                                  1375, 1242, 1243, 1245, 1333, 1356, 1357, 1358, 1359, 1337};
// Kept apart from the windows above because drawn buttons are found with GetButton and switched
// with SetVisiable, not ShowWindow.
const UINT kOpenLimitButtons[] = {IDC_OPEN_BUY_TOGGLE, IDC_OPEN_SELL_TOGGLE, IDC_OPEN_LIMIT_ORDER, IDC_OPEN_STOP_BOX,
                                  IDC_OPEN_PROFIT_BOX};
const UINT kOpenBoxes[] = {IDC_OPEN_STOP_BOX, IDC_OPEN_PROFIT_BOX, IDC_OPEN_SPREAD_BOX, IDC_OPEN_CONFIRM_BOX};

// Both ends count: 1354 and 1360 are frames, 1361 is not.
bool OpenIsFrame(UINT id) { return id >= 1354 && id <= 1360; }

}  // namespace

CDlgTradeOpen::CDlgTradeOpen(CWnd* pParent) : CTradeOrderPage(IDD_TRADE_OPEN, pParent) {}

CDlgTradeOpen::~CDlgTradeOpen() { ClosePage(); }

BOOL CDlgTradeOpen::Create(CWnd* pParent) { return CTradePanelDialog::Create(IDD_TRADE_OPEN, pParent); }

// The controls must exist before the base class initialises and before any field is pushed. The
// rules get their defaults first, then the page is filled and laid out as a market order, and
// ReadOptions comes last so that saved options replace the defaults.
BOOL CDlgTradeOpen::OnInitDialog() {
  CreateControls();
  CTradePanelDialog::OnInitDialog();
  // Without login parameters the page works in real mode.
  m_rules.m_iMode = m_pLoginParam ? m_pLoginParam->mode : kTradeModeReal;
  if (m_pLoginParam) m_rules.m_StrQuotePush = m_pLoginParam->quotePush;
  SetWindowText(u"建仓单");
  m_rules.allowSpread = 1;
  m_rules.direction = 1;
  m_rules.m_fields.lots = u"1";
  m_rules.m_fields.spread = u"50";
  m_rules.m_fields.price = m_rules.m_fields.stopLoss = m_rules.m_fields.takeProfit = u"0";
  EnableStopRows();
  m_rules.orderKind = 0;
  PushFields();
  RefreshPrices(false);
  ResetLots();
  ShowLimitControls(false);
  ShowMarketControls(true);
  RecalcLayout(false);
  ReadOptions();
  return TRUE;
}

// Creates all controls with an empty rectangle, apart from the commodity box; RecalcLayout gives
// them their places. Creation order sets the stacking of the windows, so fields and frames must
// not be swapped.
void CDlgTradeOpen::CreateControls() {
  const CString face = TradeFaceName();
  // the layout's cells of 20 pixels hold the face's 15-pixel characters
  CreatePageFont(m_font, 15);
  CreatePageFont(m_fieldFont, 15);
  CreatePageFont(m_lineFont, 13);
  const CRect none(0, 0, 0, 0);
  m_combo.Create(0x50000013, CRect(0, 0, 0, 200), this, IDC_OPEN_COMMODITY);
  m_combo.SetFont(&m_font);
  const DWORD edit = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_CENTER | ES_AUTOHSCROLL;
  // Lots and spread accept digits only; the price fields below lack ES_NUMBER because they need a
  // decimal point.
  m_editLots.Create(edit | ES_NUMBER, none, this, IDC_OPEN_LOTS);
  m_editSpread.Create(edit | ES_NUMBER, none, this, IDC_OPEN_SPREAD);
  m_editPrice.Create(edit, none, this, IDC_OPEN_PRICE);
  m_editStop.Create(edit, none, this, IDC_OPEN_STOP);
  m_editProfit.Create(edit, none, this, IDC_OPEN_PROFIT);
  m_editStopBound.Create(edit | ES_READONLY, none, this, IDC_OPEN_STOP_BOUND);
  m_editProfitBound.Create(edit | ES_READONLY, none, this, IDC_OPEN_PROFIT_BOUND);
  m_editLots.SetFont(&m_fieldFont);
  m_editSpread.SetFont(&m_fieldFont);
  for (CEdit* e : {static_cast<CEdit*>(&m_editPrice), static_cast<CEdit*>(&m_editStop),
                   static_cast<CEdit*>(&m_editProfit), &m_editStopBound, &m_editProfitBound})
    e->SetFont(&m_font);
  for (int i = 0; i < 5; ++i) m_spins[i].Create(WS_CHILD | WS_VISIBLE, none, this, kOpenSpinIds[i]);
  // the statics after the fields: a frame lies under its field
  for (int i = 0; i < 20; ++i) {
    const UINT id = kOpenStatics[i].id;
    // The two comparison signs are centred between their fields; the other statics are
    // left-aligned and do not wrap.
    const DWORD align = id == 1332 || id == 1333 ? SS_CENTER : SS_LEFTNOWORDWRAP;
    m_statics[i].Create(kOpenStatics[i].text, WS_CHILD | WS_VISIBLE | align, none, this, id);
    m_statics[i].SetFont(id == 1331 || id == 1334 || id == 1335 ? &m_lineFont : &m_font);
  }
  // These indexes are positions in kOpenStatics, so they must be changed together with the table.
  // The three lines belong to states other than the first market view.
  m_statics[17].ShowWindow(SW_HIDE);  // 1331
  m_statics[18].ShowWindow(SW_HIDE);  // 1335
  m_statics[2].ShowWindow(SW_HIDE);   // 1337

  T_NcFont font;
  font.m_StrName = face;
  font.m_Size = 15;
  CNCButton& max = AddButton(IDC_OPEN_MAX, u"最大", none);
  max.SetTextColor(RGB(237, 124, 34), RGB(237, 124, 34), RGB(237, 124, 34));
  SetButtonColours(IDC_OPEN_MAX, RGB(255, 255, 255), RGB(255, 246, 236), RGB(255, 240, 226));
  struct {
    UINT id;
    COLORREF face;
    const char16_t* sub;
  } const big[] = {{IDC_OPEN_BUY, RGB(226, 52, 52), u"买入"}, {IDC_OPEN_SELL, RGB(36, 150, 60), u"卖出"}};
  for (const auto& b : big) {
    // The dash stands until PushFields has a caption for the button.
    CNCButton& btn = AddButton(b.id, u"-", none);
    btn.SetSubCaption(b.sub, FALSE);
    btn.SetTextOffPos(CPoint(0, 4));
    btn.SetSubTextOffPos(CPoint(0, 2));
    btn.SetTextColor(RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255));
    SetButtonColours(b.id, b.face, b.face, b.face);
    btn.SetFont(font);
  }
  CNCButton& buy = AddButton(IDC_OPEN_BUY_TOGGLE, u"买 0", none);
  buy.SetTextColor(RGB(51, 50, 254), RGB(51, 50, 254), RGB(51, 50, 254));
  CNCButton& sell = AddButton(IDC_OPEN_SELL_TOGGLE, u"卖 0", none);
  sell.SetTextColor(RGB(46, 153, 46), RGB(46, 153, 46), RGB(46, 153, 46));
  for (UINT id : {IDC_OPEN_BUY_TOGGLE, IDC_OPEN_SELL_TOGGLE}) {
    SetButtonColours(id, RGB(255, 255, 255), RGB(246, 248, 252), RGB(246, 248, 252));
    GetButton(id)->SetFont(font);
  }
  CNCButton& order = AddButton(IDC_OPEN_LIMIT_ORDER, u"下 单", none);
  order.SetTextColor(RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255));
  SetButtonColours(IDC_OPEN_LIMIT_ORDER, RGB(237, 124, 34), RGB(200, 124, 50), RGB(237, 124, 34));
  order.SetFont(font);
  for (UINT id : kOpenBoxes) AddButton(id, u"", none);
  max.SetFont(font);
}

// The box is drawn by PaintOver from the check state, so the page is invalidated after the change.
void CDlgTradeOpen::SetBox(UINT nId, int iOn) {
  if (CNCButton* b = GetButton(nId)) b->SetCheckStatus(iOn != 0, FALSE);
  if (::IsWindow(m_hWnd)) Invalidate(FALSE);
}

// Brings the fields and boxes in line with the four option flags. It must run after a flag
// changes: with stopLossOn at 0, for example, windows 1240, 1241 and 1244 are disabled and the box
// loses its tick.
void CDlgTradeOpen::EnableStopRows() {
  for (UINT id : {1240u, 1241u, 1244u})
    if (CWnd* w = Control(id)) w->EnableWindow(m_rules.stopLossOn != 0);
  for (UINT id : {1242u, 1243u, 1245u})
    if (CWnd* w = Control(id)) w->EnableWindow(m_rules.takeProfitOn != 0);
  for (UINT id : {1249u, 1250u})
    if (CWnd* w = Control(id)) w->EnableWindow(m_rules.allowSpread != 0);
  SetBox(IDC_OPEN_STOP_BOX, m_rules.stopLossOn);
  SetBox(IDC_OPEN_PROFIT_BOX, m_rules.takeProfitOn);
  SetBox(IDC_OPEN_SPREAD_BOX, m_rules.allowSpread);
  SetBox(IDC_OPEN_CONFIRM_BOX, m_bConfirm);
}

// Both options are on unless the configuration says otherwise. A missing or empty value keeps 1,
// while "0" or a text without a leading number switches the option off.
void CDlgTradeOpen::ReadOptions() {
  CEtcXmlConfig& cfg = CEtcXmlConfig::Instance();
  CString value;
  m_rules.allowSpread = 1;
  m_bConfirm = 1;
  if (cfg.ReadEtcConfig(u"TradeOpen", u"point", u"", value) && !value.IsEmpty())
    m_rules.allowSpread = _ttoi(value) != 0;
  value.Empty();
  if (cfg.ReadEtcConfig(u"TradeOpen", u"check", u"", value) && !value.IsEmpty()) m_bConfirm = _ttoi(value) != 0;
  EnableStopRows();
}

// Writes both options as "1" or "0", the form ReadOptions understands.
void CDlgTradeOpen::SaveOptions() {
  CEtcXmlConfig& cfg = CEtcXmlConfig::Instance();
  cfg.WriteEtcConfig(u"TradeOpen", u"point", m_rules.allowSpread ? u"1" : u"0");
  cfg.WriteEtcConfig(u"TradeOpen", u"check", m_bConfirm ? u"1" : u"0");
}

// Copies just the five fields the user can edit. Bounds, signs, margin lines and captions are
// results of the rules and are never read back. Without a window the fields keep their values.
void CDlgTradeOpen::PullFields() {
  if (!::IsWindow(m_hWnd)) return;
  T_TradeOpenFields& f = m_rules.m_fields;
  f.lots = GetControlText(IDC_OPEN_LOTS);
  f.spread = GetControlText(IDC_OPEN_SPREAD);
  f.price = GetControlText(IDC_OPEN_PRICE);
  f.stopLoss = GetControlText(IDC_OPEN_STOP);
  f.takeProfit = GetControlText(IDC_OPEN_PROFIT);
}

void CDlgTradeOpen::PushFields() {
  if (!::IsWindow(m_hWnd)) return;
  // Setting an edit's text sends EN_CHANGE at once. The flag makes OnEditChange ignore it;
  // otherwise it would pull a half-written page back into the rules.
  m_bPushing = true;
  const T_TradeOpenFields& f = m_rules.m_fields;
  auto put = [this](UINT id, const CString& text) {
    // Only a differing text is written, since setting the same text again would move the caret of
    // someone typing.
    if (GetControlText(id) != text) SetControlText(id, text);
  };
  put(IDC_OPEN_LOTS, f.lots);
  put(IDC_OPEN_SPREAD, f.spread);
  put(IDC_OPEN_PRICE, f.price);
  put(IDC_OPEN_STOP, f.stopLoss);
  put(IDC_OPEN_PROFIT, f.takeProfit);
  // An empty bound is shown as 0.
  put(IDC_OPEN_STOP_BOUND, f.stopLossBound.IsEmpty() ? CString(u"0") : f.stopLossBound);
  put(IDC_OPEN_PROFIT_BOUND, f.takeProfitBound.IsEmpty() ? CString(u"0") : f.takeProfitBound);
  // An empty sign leaves the one on screen, and the button captions below follow the same rule.
  if (!f.stopLossSign.IsEmpty()) put(IDC_OPEN_STOP_SIGN, f.stopLossSign);
  if (!f.takeProfitSign.IsEmpty()) put(IDC_OPEN_PROFIT_SIGN, f.takeProfitSign);
  put(IDC_OPEN_MARKET_MARGIN, f.marketMarginLine);
  put(IDC_OPEN_LIMIT_MARGIN, f.limitMarginLine);
  put(IDC_OPEN_TIP, f.tipLine);
  auto caption = [this](UINT id, const CString& text) {
    if (CNCButton* b = GetButton(id))
      if (!text.IsEmpty()) b->SetCaption(text, FALSE);
  };
  caption(IDC_OPEN_BUY, f.buyButton);
  caption(IDC_OPEN_SELL, f.sellButton);
  caption(IDC_OPEN_BUY_TOGGLE, f.buyToggle);
  caption(IDC_OPEN_SELL_TOGGLE, f.sellToggle);
  m_bPushing = false;
  Invalidate(FALSE);
}

// The row in the combo box is the key into m_mapIndex, so both must be filled in the same order.
// False means that there is no window or no entry for the row.
bool CDlgTradeOpen::SelectedEntry(T_TradeCommodityIndex& entry) const {
  if (!::IsWindow(m_combo.m_hWnd)) return false;
  return m_mapIndex.FindByIndex(m_combo.GetCurSel(), entry);
}

// Recalculates the page for the selected commodity. The inputs are pulled first so that text typed
// since the last update survives the push at the end. Code that sets fields in m_rules must
// therefore push them before calling this, or the old control text overwrites them. Without a
// selection nothing happens.
void CDlgTradeOpen::RefreshPrices(bool bForce) {
  T_TradeCommodityIndex entry;
  if (!SelectedEntry(entry)) return;
  PullFields();
  m_rules.m_StrCode = entry.code;
  if (m_pLoginParam) m_rules.m_StrQuotePush = m_pLoginParam->quotePush;
  m_rules.RefreshPrices(bForce);
  PushFields();
}

void CDlgTradeOpen::ResetLots() {
  PullFields();
  m_rules.ResetLots();
  PushFields();
}

// Selects a commodity from code. An empty code means the first row; an unknown code or a row the
// box does not have leaves the page unchanged.
void CDlgTradeOpen::SelectCommodity(const CString& StrCode, bool bBuy) {
  int index = 0;
  if (!StrCode.IsEmpty()) {
    index = m_mapIndex.FindByCode(_UnicodeToUtf8(StrCode.GetString()).c_str());
    if (index < 0) return;
  }
  if (!::IsWindow(m_combo.m_hWnd) || index >= m_combo.GetCount()) return;
  // Setting the selection this way sends no CBN_SELCHANGE, so OnCommoditySelected does not run and
  // the fields are reset here.
  m_combo.SetCurSel(index);
  if (m_rules.orderKind == 1)
    if (CNCButton* b = GetButton(bBuy ? IDC_OPEN_BUY_TOGGLE : IDC_OPEN_SELL_TOGGLE)) b->SetCheck(TRUE);
  m_rules.m_fields.price = m_rules.m_fields.stopLoss = m_rules.m_fields.takeProfit = u"0";
  m_rules.m_fields.lots = u"1";
  // Pushed now because RefreshPrices begins by reading the controls and would bring back the old
  // prices and lots.
  PushFields();
  RefreshPrices(false);
  PullFields();
  // The stop bounds depend on the refreshed price, so they are worked out after it and pushed
  // separately.
  m_rules.UpdateStopBounds();
  PushFields();
}

void CDlgTradeOpen::ShowLimitControls(bool bShow) {
  for (UINT id : kOpenLimitWindows)
    if (CWnd* w = Control(id)) w->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
  for (UINT id : kOpenLimitButtons)
    if (CNCButton* b = GetButton(id)) b->SetVisiable(bShow);
}

void CDlgTradeOpen::ShowMarketControls(bool bShow) {
  if (CWnd* w = Control(IDC_OPEN_MARKET_MARGIN)) w->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
  for (UINT id : {IDC_OPEN_BUY, IDC_OPEN_SELL})
    if (CNCButton* b = GetButton(id)) b->SetVisiable(bShow);
}

// Switches between market and limit order. Visibility, values and layout change together here,
// because RecalcLayout picks its coordinates by orderKind.
void CDlgTradeOpen::SetOrderKind(int iKind) {
  m_rules.orderKind = iKind;
  if (iKind == 0) {
    ShowMarketControls(true);
    ShowLimitControls(false);
    RefreshPrices(false);
  } else if (iKind == 1) {
    ShowMarketControls(false);
    ShowLimitControls(true);
    m_rules.m_fields.price = m_rules.m_fields.stopLoss = m_rules.m_fields.takeProfit = u"0";
    if (CNCButton* b = GetButton(IDC_OPEN_BUY_TOGGLE)) b->SetCheckStatus(m_rules.direction == 1, FALSE);
    if (CNCButton* b = GetButton(IDC_OPEN_SELL_TOGGLE)) b->SetCheckStatus(m_rules.direction == 2, FALSE);
    // The numeric prices are cleared along with their texts, so that leaving a stop field does not
    // format a price from the earlier view.
    m_rules.orderPrice = m_rules.stopLossPrice = m_rules.takeProfitPrice = 0;
    PushFields();
    RefreshPrices(false);
    PullFields();
    m_rules.UpdateStopBounds();
    PushFields();
  } else {
    return;
  }
  RecalcLayout(true);
  // the controls moved and shown or hidden: the whole page and its children drawn anew
  if (::IsWindow(m_hWnd)) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

// Places a control by id, whether drawn button or window. Right and bottom are clamped to left and
// top: on a page 60 pixels wide, a field from 80 to R - 10 = 50 gets width 0 instead of a negative
// one. Windows are moved without repainting, which is left to the caller.
void CDlgTradeOpen::SetRect(UINT nId, int l, int t, int r, int b) {
  CRect rc(l, t, std::max(l, r), std::max(t, b));
  if (CNCButton* btn = GetButton(nId)) {
    btn->SetRect(&rc);
    return;
  }
  if (CWnd* w = Control(nId)) w->MoveWindow(&rc, FALSE);
}

// Places a frame and its edit field one pixel inside it, so the border stays visible. A frame from
// 80,50 to 160,80 holds a field from 81,51 to 159,79.
void CDlgTradeOpen::SetFramed(UINT nFrame, UINT nEdit, int l, int t, int r, int b) {
  SetRect(nFrame, l, t, r, b);
  CRect rc(l, t, std::max(l, r), std::max(t, b));
  rc.DeflateRect(1, 1);
  if (CWnd* w = Control(nEdit)) {
    w->MoveWindow(&rc, FALSE);
    CRect text(0, 3, rc.Width(), std::max(3, rc.Height() - 3));
    w->SendMessage(EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&text));
  }
}

// Holds two fixed layouts measured from the top left of the client area; only items ending at R -
// 10 stretch with the page. Controls used by both kinds have a place in each: the label 1326 moves
// from 10,55 in the market view to 156,74 in the limit view. A new shared control needs both
// entries.
void CDlgTradeOpen::RecalcLayout(bool bRedraw) {
  // The combo box is the first control created, so an earlier call has nothing to place.
  if (!::IsWindow(m_combo.m_hWnd)) return;
  CRect c;
  GetClientRect(&c);
  const int L = c.left, T = c.top, R = c.right;
  if (m_rules.orderKind == 0) {
    SetRect(1325, L + 10, T + 15, L + 70, T + 40);
    SetRect(1225, L + 80, T + 10, R - 10, T + 40);
    SetRect(1326, L + 10, T + 55, L + 70, T + 80);
    SetFramed(1354, 1227, L + 80, T + 50, L + 160, T + 80);
    SetRect(1229, L + 162, T + 51, L + 177, T + 79);
    SetRect(1228, L + 179, T + 51, L + 229, T + 81);
    SetRect(1251, L + 10, T + 90, L + 160, T + 145);
    SetRect(1252, L + 180, T + 90, L + 330, T + 145);
    SetRect(1247, L + 10, T + 161, L + 28, T + 179);
    SetRect(1376, L + 30, T + 160, L + 90, T + 185);
    SetFramed(1355, 1249, L + 90, T + 155, L + 150, T + 185);
    SetRect(1250, L + 151, T + 156, L + 166, T + 184);
    SetRect(1246, L + 196, T + 161, L + 214, T + 179);
    SetRect(1377, L + 216, T + 160, L + 316, T + 185);
    SetRect(1335, L + 10, T + 195, R - 10, T + 220);
    SetRect(1334, L + 10, T + 225, R - 10, T + 250);
  } else {
    SetRect(1325, L + 10, T + 10, L + 60, T + 35);
    SetRect(1225, L + 70, T + 5, R - 10, T + 35);
    SetRect(1337, L + 10, T + 41, L + 60, T + 66);
    SetRect(1231, L + 70, T + 36, L + 195, T + 66);
    SetRect(1232, L + 205, T + 36, L + 330, T + 66);
    SetRect(1330, L + 10, T + 74, L + 60, T + 99);
    SetFramed(1360, 1236, L + 70, T + 69, L + 140, T + 99);
    SetRect(1237, L + 141, T + 70, L + 156, T + 98);
    SetRect(1326, L + 156, T + 74, L + 206, T + 99);
    SetFramed(1354, 1227, L + 206, T + 69, L + 266, T + 99);
    SetRect(1229, L + 267, T + 69, L + 282, T + 99);
    SetRect(1228, L + 283, T + 69, R - 10, T + 99);
    SetRect(1238, L + 10, T + 108, L + 28, T + 126);
    SetRect(1374, L + 30, T + 107, L + 70, T + 132);
    SetFramed(1356, 1240, L + 70, T + 102, L + 140, T + 132);
    SetRect(1244, L + 141, T + 103, L + 156, T + 131);
    SetRect(1332, L + 156, T + 105, L + 206, T + 135);
    SetFramed(1357, 1241, L + 206, T + 102, R - 10, T + 132);
    SetRect(1239, L + 10, T + 140, L + 28, T + 158);
    SetRect(1375, L + 30, T + 139, L + 70, T + 164);
    SetFramed(1358, 1242, L + 70, T + 135, L + 140, T + 165);
    SetRect(1245, L + 141, T + 135, L + 156, T + 163);
    SetRect(1333, L + 156, T + 141, L + 206, T + 171);
    SetFramed(1359, 1243, L + 206, T + 135, R - 10, T + 165);
    SetRect(1253, L + 10, T + 170, R - 10, T + 200);
    SetRect(1247, L + 10, T + 209, L + 28, T + 227);
    SetRect(1376, L + 30, T + 208, L + 90, T + 233);
    SetFramed(1355, 1249, L + 92, T + 203, L + 152, T + 233);
    SetRect(1250, L + 153, T + 203, L + 168, T + 233);
    SetRect(1246, L + 188, T + 209, L + 206, T + 227);
    SetRect(1377, L + 208, T + 208, L + 308, T + 233);
    SetRect(1331, L + 10, T + 234, R - 10, T + 253);
    SetRect(1334, L + 10, T + 254, R - 10, T + 273);
  }
  if (bRedraw) Invalidate();
}

// Chooses buy (1) or sell (2) for a limit order. For a buy the stop loss shows < and the take
// profit >; a sell reverses both.
void CDlgTradeOpen::OnDirection(int iDirection) {
  m_rules.direction = iDirection;
  PullFields();
  m_rules.m_fields.stopLossSign = iDirection == 1 ? u"<" : u">";
  m_rules.m_fields.takeProfitSign = iDirection == 1 ? u">" : u"<";
  if (CNCButton* b = GetButton(IDC_OPEN_BUY_TOGGLE)) b->SetCheckStatus(iDirection == 1, FALSE);
  if (CNCButton* b = GetButton(IDC_OPEN_SELL_TOGGLE)) b->SetCheckStatus(iDirection == 2, FALSE);
  // Pushed before the refresh, which returns early without a selected commodity; the signs are
  // then still right.
  PushFields();
  RefreshPrices(true);
}

// A negative delta steps up and a positive one down. Typed text is pulled first, so the step
// starts from what the field shows, and an unknown id leaves without a push.
void CDlgTradeOpen::OnSpin(UINT nId, int iDelta) {
  if (iDelta == 0) return;
  const bool up = iDelta < 0;
  PullFields();
  CEdit* focus = nullptr;
  switch (nId) {
    case IDC_OPEN_LOTS_SPIN:
      m_rules.StepLots(up);
      focus = &m_editLots;
      break;
    case IDC_OPEN_SPREAD_SPIN: m_rules.StepSpread(up); break;
    case IDC_OPEN_PRICE_SPIN:
      m_rules.StepPrice(up);
      focus = &m_editPrice;
      break;
    case IDC_OPEN_STOP_SPIN:
      m_rules.StepStopLoss(up);
      focus = &m_editStop;
      break;
    case IDC_OPEN_PROFIT_SPIN:
      m_rules.StepTakeProfit(up);
      focus = &m_editProfit;
      break;
    default: return;
  }
  PushFields();
  if (focus && ::IsWindow(focus->m_hWnd)) {
    focus->SetFocus();
    // A position beyond the end of the text puts the caret after the last character.
    focus->SetSel(65535, 65535);
  }
}

// Reacts to typing, but not to changes PushFields makes itself.
void CDlgTradeOpen::OnEditChange(UINT nId) {
  if (m_bPushing) return;
  PullFields();
  T_TradeOpenFields& f = m_rules.m_fields;
  switch (nId) {
    case IDC_OPEN_PRICE:
      // A negative price such as -5 becomes 0 before the bounds and the margin are worked out from
      // it.
      if (TradeTextToDouble(f.price) < 0) f.price = u"0";
      m_rules.UpdateStopBounds();
      m_rules.UpdateMargin();
      break;
    case IDC_OPEN_SPREAD:
      if (TradeTextToInt(f.spread) < 0) f.spread = u"0";
      break;
    case IDC_OPEN_STOP:
      m_rules.stopLossPrice = TradeTextToDouble(f.stopLoss);
      if (m_rules.stopLossPrice < 0) f.stopLoss = u"0";
      break;
    case IDC_OPEN_PROFIT:
      m_rules.takeProfitPrice = TradeTextToDouble(f.takeProfit);
      if (m_rules.takeProfitPrice < 0) f.takeProfit = u"0";
      break;
    case IDC_OPEN_LOTS: m_rules.UpdateMargin(); break;
    default: return;
  }
  PushFields();
}

// Shows the allowed range when a field gains the focus and tidies stop prices when one loses it.
// Formatting waits until then because rewriting the text during typing would disturb the input.
void CDlgTradeOpen::OnEditFocus(UINT nId, bool bGained) {
  T_TradeOpenFields& f = m_rules.m_fields;
  PullFields();
  switch (nId) {
    case IDC_OPEN_LOTS:
      if (!bGained) {
        f.tipLine.Empty();
        break;
      }
      // In simulated mode the maximum is worked out again just before it is quoted; IDC_OPEN_MAX
      // does the same before using it.
      if (m_rules.IsSimulated()) m_rules.RecalcMaxLots();
      f.tipLine.Format(u"提示：交易手数%d至%d ！", m_rules.minLots, m_rules.maxLots);
      break;
    case IDC_OPEN_SPREAD:
      if (bGained) f.tipLine.Format(u"提示：可设置点差范围最小%d、最大%d ！", m_rules.spreadMin, m_rules.spreadMax);
      break;
    case IDC_OPEN_STOP:
      if (!bGained) f.stopLoss = CTradeOpenRules::FormatPrice(m_rules.stopLossPrice, m_rules.priceDecimals, false);
      break;
    case IDC_OPEN_PROFIT:
      if (!bGained) f.takeProfit = CTradeOpenRules::FormatPrice(m_rules.takeProfitPrice, m_rules.priceDecimals, false);
      break;
    default: return;
  }
  PushFields();
}

void CDlgTradeOpen::OnCommoditySelected() {
  m_rules.m_fields.lots = u"1";
  m_rules.m_fields.stopLoss = m_rules.m_fields.takeProfit = u"0";
  // RefreshPrices reads the controls first, so the reset values must be on the page before it
  // runs.
  PushFields();
  RefreshPrices(true);
  ResetLots();
}

BOOL CDlgTradeOpen::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam), code = HIWORD(wParam);
  // Drawn buttons are told apart from child windows by GetButton. Windows send notification codes
  // and are finished here; buttons and commands without a window go on to the switch.
  if (lParam != 0 && !GetButton(id)) {  // from a child window
    if (id == IDC_OPEN_COMMODITY && code == CBN_SELCHANGE) OnCommoditySelected();
    if (code == EN_CHANGE) OnEditChange(id);
    if (code == EN_SETFOCUS) OnEditFocus(id, true);
    if (code == EN_KILLFOCUS) OnEditFocus(id, false);
    return CTradePanelDialog::OnCommand(wParam, lParam);
  }
  switch (id) {
    case IDC_OPEN_BUY:
      // The market buttons choose the direction and order in one click, whereas the limit button
      // below uses the direction set earlier by the toggles.
      m_rules.direction = 1;
      PlaceOrder();
      break;
    case IDC_OPEN_SELL:
      m_rules.direction = 2;
      PlaceOrder();
      break;
    case IDC_OPEN_LIMIT_ORDER: PlaceOrder(); break;
    case IDC_OPEN_BUY_TOGGLE: OnDirection(1); break;
    case IDC_OPEN_SELL_TOGGLE: OnDirection(2); break;
    case IDC_OPEN_MAX:
      PullFields();
      if (m_rules.IsSimulated()) m_rules.RecalcMaxLots();
      m_rules.m_fields.lots.Format(u"%d", m_rules.maxLots);
      // The lots are changed in the rules, so the margin line has to be recalculated before the
      // push.
      m_rules.UpdateMargin();
      PushFields();
      break;
    case IDC_OPEN_SPREAD_BOX:
      m_rules.allowSpread = !m_rules.allowSpread;
      EnableStopRows();
      break;
    case IDC_OPEN_CONFIRM_BOX:
      m_bConfirm = !m_bConfirm;
      EnableStopRows();
      break;
    case IDC_OPEN_STOP_BOX:
      m_rules.stopLossOn = !m_rules.stopLossOn;
      EnableStopRows();
      break;
    case IDC_OPEN_PROFIT_BOX:
      m_rules.takeProfitOn = !m_rules.takeProfitOn;
      EnableStopRows();
      break;
    default: break;
  }
  return CTradePanelDialog::OnCommand(wParam, lParam);
}

// Sends the order shown on the page. The fields are pulled first so that the checks and the
// request work on the current text. A failed check ends the method before anything is sent, with a
// tip where the rules give a message. Without login parameters or a trade connection it returns
// silently.
void CDlgTradeOpen::PlaceOrder() {
  if (!m_pLoginParam || !m_pTradeBid) return;
  PullFields();
  CString message;
  if (!m_rules.ValidateOrder(message)) {
    ShowTip(4, message);
    return;
  }
  T_TradeCommodityIndex entry;
  if (!SelectedEntry(entry)) return;
  const CString name = _Utf8ToUnicode(entry.name).c_str();
  const CString code = _Utf8ToUnicode(entry.code).c_str();
  const CString lots = m_rules.m_fields.lots;
  if ((m_rules.direction != 1 && m_rules.direction != 2) || (m_rules.orderKind != 0 && m_rules.orderKind != 1)) return;
  const CString side = m_rules.direction == 1 ? u"建仓买入" : u"建仓卖出";
  CString orderCode;
  if (!m_rules.GetOrderCode(orderCode, message)) {
    ShowTip(4, message);
    return;
  }
  // The price text is fetched once, so the request and the confirmation question show the same
  // price even if quotes change while the question is open.
  const CString price = m_rules.GetOrderPriceText();
  T_TradeOpenOrderRequest req;
  req.account = m_pLoginParam->account;
  req.commodityCode = code;
  req.price = price;
  req.lots = TradeTextToInt(lots);
  req.orderCode = orderCode;
  req.kindText1 = u"0";
  req.kindText2 = u"0";
  // The flag follows the order kind: "0" for market, "1" for limit.
  req.limitFlag = m_rules.orderKind == 0 ? u"0" : u"1";
  if (m_rules.orderKind == 1) {
    // Passes the typed price through FormatPrice and back, so the number sent has no more decimals
    // than the commodity uses. A row that is switched off sends 0, whatever its field holds.
    auto rounded = [this](const CString& text) {
      return TradeTextToDouble(CTradeOpenRules::FormatPrice(TradeTextToDouble(text), m_rules.priceDecimals, false));
    };
    req.stopLossPrice = m_rules.stopLossOn ? rounded(m_rules.m_fields.stopLoss) : 0;
    req.takeProfitPrice = m_rules.takeProfitOn ? rounded(m_rules.m_fields.takeProfit) : 0;
  } else {
    CString spread = m_rules.m_fields.spread;
    // With the spread box off, the preset spread is sent and the typed one is ignored.
    if (!m_rules.allowSpread) spread.Format(u"%d", m_rules.presetSpread);
    req.spreadPoints = TradeTextToDouble(spread);
  }
  // The first counterpart in the list is used; with an empty list the request keeps its default.
  if (!m_aCounterparts.empty()) req.counterpartTraderId = m_aCounterparts.front().counterpartId;
  req.sessionText1 = m_pLoginParam->sessionText1;
  req.sessionText2 = m_pLoginParam->sessionText2;
  req.counterpartId = m_account.counterpartId;
  if (m_bConfirm) {
    CString ask;
    ask.Format(u"商品: %s \r\n商品价格: %s \r\n商品数量: %s \r\n买卖方式: %s \r\n\r\n确定下单吗?", name.GetString(),
               price.GetString(), lots.GetString(), side.GetString());
    // A declined question sends nothing and leaves the fields as they are.
    if (!ConfirmOrder(ask)) return;
  }
  CString out;
  // The query page submits the order if there is one, otherwise the trade connection does so
  // directly. A result of 0 or less is a failure, and its text is shown as a tip.
  const int sent = m_pQuery ? m_pQuery->SubmitOrder(&req, &out) : m_pTradeBid->SubmitOrder(&req, &out);
  if (sent <= 0) ShowTip(2, out);
}

// ---- notifications ----

void CDlgTradeOpen::OnCommodityInfoChanged() {
  bool filled = false;
  // A null list leaves the commodities the rules already have.
  if (const std::vector<T_TradeCommodity>* list = TakeCommodities(filled)) m_rules.m_aCommodities = *list;
}

void CDlgTradeOpen::OnAccountInfoChanged() {
  if (!m_pTradeBid || !m_pTradeBid->GetAccountInfo()) return;
  // The base class goes first because m_account is read right after it. The available margin adds
  // the floating result of open trades: a base of 1000 and a floating loss of 200 give 800.
  CTradeOrderPage::OnAccountInfoChanged();
  m_rules.availableMargin = m_account.availableBase + (m_pQuery ? m_pQuery->GetFloatingProfitTotal() : 0);
}

void CDlgTradeOpen::OnQuotesChanged() {
  if (!m_pTradeBid || !m_pTradeBid->GetQuotes()) return;
  // The rules get their own copy of the quotes. The refresh pulls and pushes the fields, so an
  // update arriving while the user types keeps the typed text.
  m_rules.m_aQuotes = *m_pTradeBid->GetQuotes();
  RefreshPrices(false);
}

void CDlgTradeOpen::OnOrderResult(BOOL bPrompt) { AnswerOrderResult(bPrompt, true); }

// ---- keyboard, mouse and painting ----

BOOL CDlgTradeOpen::PreTranslateMessage(MSG* pMsg) {
  // The two bound fields only display results, so key messages are dropped while one has the
  // focus, Tab included.
  if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_CHAR) &&
      (HasFocus(IDC_OPEN_STOP_BOUND) || HasFocus(IDC_OPEN_PROFIT_BOUND)))
    return TRUE;
  if (pMsg->message == WM_LBUTTONDOWN && !HasFocus(IDC_OPEN_LOTS) && !HasFocus(IDC_OPEN_LOTS_SPIN) &&
      !HasFocus(IDC_OPEN_SPREAD) && !HasFocus(IDC_OPEN_SPREAD_SPIN)) {
    // The tip is cleared in the rules as well as on the page; otherwise the next PushFields would
    // bring it back.
    m_rules.m_fields.tipLine.Empty();
    SetControlText(IDC_OPEN_TIP, CString());
  }
  if (IsIgnoredKey(pMsg)) return TRUE;
  return CTradePanelDialog::PreTranslateMessage(pMsg);
}

// Sorts a control id into the part the base class asks for. The specific groups are tested first,
// and an id in none of them counts as a label.
CTradeOrderPage::EPart CDlgTradeOpen::PartOf(UINT nId) const {
  if (nId == IDC_OPEN_STOP_BOUND || nId == IDC_OPEN_PROFIT_BOUND) return EPart::Bound;
  if (nId == IDC_OPEN_PRICE || nId == IDC_OPEN_STOP || nId == IDC_OPEN_PROFIT || nId == IDC_OPEN_LOTS ||
      nId == IDC_OPEN_SPREAD)
    return EPart::Field;
  if (OpenIsFrame(nId)) return EPart::Frame;
  if (nId == IDC_OPEN_LIMIT_MARGIN || nId == IDC_OPEN_MARKET_MARGIN || nId == IDC_OPEN_TIP) return EPart::Note;
  return EPart::Label;
}

void CDlgTradeOpen::PaintFace(CDC& dc, const CRect& rc) {
  CTradeOrderPage::PaintFace(dc, rc);
  // the chosen direction's toggle is filled
  for (UINT id : {IDC_OPEN_BUY_TOGGLE, IDC_OPEN_SELL_TOGGLE})
    if (CNCButton* b = GetButton(id)) {
      // The fill is derived from the check state at each painting, so code that changes the
      // direction has only to set the check.
      const COLORREF fill =
          b->GetCheck() ? (id == IDC_OPEN_BUY_TOGGLE ? RGB(226, 232, 252) : RGB(226, 245, 228)) : RGB(255, 255, 255);
      SetButtonColours(id, fill, fill, fill);
    }
}

void CDlgTradeOpen::PaintOver(CDC& dc, const CRect&) {
  // The tick comes from the check state that SetBox maintains, not directly from the option flags.
  PaintBoxes(dc, kOpenBoxes, true, [](CNCButton& b, UINT) { return b.GetCheck() != FALSE; });
}
