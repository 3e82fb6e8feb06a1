/*
 * Runs a trading page that either closes a held position at the current price (mode 0) or sets its
 * stop-loss and take-profit prices (mode 1). A position list notification picks m_hold,
 * SetCloseMode fills the page from it, and RefreshRecord turns the latest quote into the two
 * closing prices, from which RefreshStopLimits derives the bounds for stop prices. SubmitOrder
 * reads the fields back, has CheckOrder test them, optionally asks the user, and sends one of two
 * request types. The selection of the hidden combo says which commodity is current, so it has to
 * be set before prices are refreshed. Buttons and tick boxes are drawn objects that RecalcLayout
 * builds anew on each pass, so their captions, colours and ticks are restored from member fields.
 */
#include "DlgTradeClose.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>

#include "DlgTradeQuery.h"
#include "EtcXmlConfig.h"
#include "FloatFormat.h"
#include "TextCoding.h"
#include "TradeOpenRules.h"

namespace {

constexpr COLORREF kCloseBlue = RGB(34, 124, 237);

struct CloseStatic {
  UINT id;
  const char16_t* text;
};
// Entry i becomes m_statics[i] in CreateControls, whose loop has the same 21 written out, so both
// change together. Ids 1354 to 1361 have no text because they are the frames drawn around edit
// fields.
const CloseStatic kCloseStatics[21] = {
    {1325, u"商品:"},    {1337, u"方向:"},    {1326, u"手数:"},
    {1338, u"明细:"},    {1254, u""},         {1354, u""},
    {1355, u""},         {1356, u""},         {1358, u""},
    {1359, u""},         {1360, u""},         {1361, u""},
    {1332, u"<"},        {1333, u">"},        {1374, u"止损"},
    {1375, u"止盈"},     {1376, u"允许点差"}, {1377, u"下单前确认"},
    {1378, u"反手建仓"}, {1334, u""},         {1336, u"正在处理，请稍后......"},
};
// Parallel to m_spins: entry i is the control id of m_spins[i], and OnSpin chooses the field to
// step by this id.
const UINT kCloseSpinIds[5] = {IDC_CLOSE_LOTS_SPIN, IDC_CLOSE_SPREAD_SPIN, IDC_CLOSE_REVERSE_SPIN, IDC_CLOSE_STOP_SPIN,
                               IDC_CLOSE_PROFIT_SPIN};
// Shown in mode 0 and hidden in mode 1. An id may belong to a child window or to a drawn button,
// as ShowGroup tries both. Controls used by both modes, such as the lots field 1227, are in
// neither group.
const UINT kCloseMarketGroup[] = {1249, 1250, 1252, 1253, 1355, 1356, 1229, 1228, 1247, 1251, 1378, 1376, 1334};
const UINT kCloseLimitGroup[] = {1238, 1239, 1240, 1241, 1244, 1242, 1243, 1245,
                                 1332, 1333, 1358, 1359, 1360, 1361, 1374, 1375};
// The drawn tick boxes. RecalcLayout and PaintOver walk this list and ask IsBoxChecked for each
// state, so a new box needs an entry here and a case there.
const UINT kCloseBoxes[] = {IDC_CLOSE_STOP_BOX, IDC_CLOSE_PROFIT_BOX, IDC_CLOSE_SPREAD_BOX, IDC_CLOSE_REVERSE_BOX,
                            IDC_CLOSE_CONFIRM_BOX};

// Open interval around zero, used to treat a price as not set without comparing a double for
// equality. Callers pass 1e-7 or 1e-6 as e.
bool CloseTiny(double v, double e) { return v > -e && v < e; }

// Compares a UTF-8 code with a UTF-16 one, ignoring case, so "au01" equals "AU01". A null a counts
// as an empty string and therefore equals an empty b.
bool CloseSameCode(const char* a, const CString& b) {
  const std::string y = _UnicodeToUtf8(b.GetString());
  const std::string x = a ? a : "";
  if (x.size() != y.size()) return false;
  // The sizes are equal here, so one index serves both strings. The cast to unsigned char is
  // needed because std::tolower is undefined for negative values, which bytes of non-ASCII UTF-8
  // text would give where char is signed.
  for (size_t i = 0; i < x.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(x[i])) != std::tolower(static_cast<unsigned char>(y[i]))) return false;
  return true;
}

}  // namespace

CDlgTradeClose::CDlgTradeClose(CWnd* pParent) : CTradeOrderPage(IDD_TRADE_CLOSE, pParent) {}

CDlgTradeClose::~CDlgTradeClose() { ClosePage(); }

BOOL CDlgTradeClose::Create(CWnd* pParent) { return CTradePanelDialog::Create(IDD_TRADE_CLOSE, pParent); }

// Single mapping from a tick box id to its flag. Ids that are not boxes give FALSE.
BOOL CDlgTradeClose::IsBoxChecked(UINT nId) {
  switch (nId) {
    case IDC_CLOSE_STOP_BOX: return m_bStopLoss;
    case IDC_CLOSE_PROFIT_BOX: return m_bTakeProfit;
    case IDC_CLOSE_SPREAD_BOX: return m_bAllowSpread;
    case IDC_CLOSE_REVERSE_BOX: return m_bReverse;
    case IDC_CLOSE_CONFIRM_BOX: return m_bConfirm;
    default: return FALSE;
  }
}

// A button that the current layout did not create, such as the maximum button in mode 1, counts as
// disabled.
bool CDlgTradeClose::IsButtonEnabled(UINT nId) {
  CNCButton* b = GetButton(nId);
  return b && b->IsEnable();
}

// ---- creation and layout ----

BOOL CDlgTradeClose::OnInitDialog() {
  CTradePanelDialog::OnInitDialog();
  // The child windows have to exist before the texts and enabled states below can be applied to
  // them.
  CreateControls();
  SetWindowText(u"平仓单");
  EnableControls({1249, 1250}, m_bAllowSpread);
  EnableControls({1252, 1253}, m_bReverse);
  EnableControls({1240, 1241, 1244}, m_bStopLoss);
  EnableControls({1242, 1243, 1245}, m_bTakeProfit);
  ShowLimitGroup(false);
  ShowMarketGroup(true);
  m_iCloseMode = 0;
  m_iCloseDirection = 1;
  SetControlText(IDC_CLOSE_LOTS, u"0");
  SetControlText(IDC_CLOSE_SPREAD, u"50");
  SetControlText(IDC_CLOSE_REVERSE, u"1");
  RefreshRecord();
  SetCloseLimits();
  RecalcLayout(false);
  // Runs after RecalcLayout because it pushes the stored ticks into the drawn buttons, which exist
  // only once a layout has been made.
  LoadSettings();
  return TRUE;
}

void CDlgTradeClose::CreateControls() {
  // the layout's 20-pixel rows hold the face's 15-pixel characters
  CreatePageFont(m_font, 15);
  CreatePageFont(m_lineFont, 13);
  const CRect none(0, 0, 0, 0);
  const DWORD edit = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_CENTER | ES_AUTOHSCROLL;
  m_editName.Create(WS_CHILD | WS_VISIBLE | WS_DISABLED | ES_LEFT | ES_AUTOHSCROLL, none, this, IDC_CLOSE_NAME);
  // Though not shown, the combo holds the page's current commodity: its selected position is the
  // index that CurrentCommodity and RefreshRecord look up in m_mapIndex.
  m_combo.Create(0x40000013, CRect(0, 0, 0, 200), this, IDC_CLOSE_COMMODITY);  // hidden
  m_editLots.Create(edit | ES_NUMBER, none, this, IDC_CLOSE_LOTS);
  m_editSpread.Create(edit | ES_NUMBER, none, this, IDC_CLOSE_SPREAD);
  m_editReverse.Create(edit | ES_NUMBER, none, this, IDC_CLOSE_REVERSE);
  m_editStop.Create(edit, none, this, IDC_CLOSE_STOP);
  // Both limit fields start hidden, disabled and read-only. The program writes them in
  // RefreshStopLimits and reads them back in CheckOrder, and ShowLimitGroup reveals them in mode
  // 1.
  m_editStopLimit.Create((edit & ~WS_VISIBLE) | WS_DISABLED | ES_READONLY, none, this, IDC_CLOSE_STOP_LIMIT);
  m_editProfit.Create(edit, none, this, IDC_CLOSE_PROFIT);
  m_editProfitLimit.Create((edit & ~WS_VISIBLE) | WS_DISABLED | ES_READONLY, none, this, IDC_CLOSE_PROFIT_LIMIT);
  for (CEdit* e : {&m_editName, &m_editLots, &m_editSpread, &m_editReverse, static_cast<CEdit*>(&m_editStop),
                   &m_editStopLimit, static_cast<CEdit*>(&m_editProfit), &m_editProfitLimit})
    e->SetFont(&m_font);
  m_combo.SetFont(&m_font);
  for (int i = 0; i < 5; ++i) m_spins[i].Create(WS_CHILD | WS_VISIBLE, none, this, kCloseSpinIds[i]);
  // statics after the fields: a frame lies under its field
  for (int i = 0; i < 21; ++i) {
    const UINT id = kCloseStatics[i].id;
    const bool centred = id == 1325 || id == 1337 || id == 1326 || id == 1338 || id == 1332 || id == 1333;
    // 1336 is the "please wait" line. It is created without WS_VISIBLE because SubmitOrder shows
    // it just for the time of a request.
    const DWORD style = WS_CHILD | (id == 1336 ? 0 : WS_VISIBLE) | (centred ? SS_CENTER : SS_LEFTNOWORDWRAP);
    m_statics[i].Create(kCloseStatics[i].text, style, none, this, id);
    if (id < 1354 || id > 1361) m_statics[i].SetFont(id == 1334 || id == 1254 ? &m_lineFont : &m_font);
  }
}

void CDlgTradeClose::EnableControls(std::initializer_list<UINT> ids, bool bEnable) {
  for (UINT id : ids)
    if (CWnd* w = Control(id)) w->EnableWindow(bEnable);
}

// Treats each id as a possible button and a possible child window and skips whichever does not
// exist, so a group can mix both kinds and name buttons that the present layout lacks.
void CDlgTradeClose::ShowGroup(const UINT* pIds, size_t n, bool bShow) {
  for (size_t i = 0; i < n; ++i) {
    if (CNCButton* b = GetButton(pIds[i])) b->SetVisiable(bShow);
    if (CWnd* w = Control(pIds[i])) w->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
  }
}

void CDlgTradeClose::ShowMarketGroup(bool bShow) { ShowGroup(kCloseMarketGroup, std::size(kCloseMarketGroup), bShow); }
void CDlgTradeClose::ShowLimitGroup(bool bShow) { ShowGroup(kCloseLimitGroup, std::size(kCloseLimitGroup), bShow); }

void CDlgTradeClose::AddNcButton(UINT nId, const CString& StrCaption, const CRect& rc) {
  CNCButton& b = AddButton(nId, StrCaption, rc);
  T_NcFont font;
  font.m_StrName = TradeFaceName();
  font.m_Size = 15;
  b.SetFont(font);
}

// Copies caption, colour and enabled state from the members to the drawn buttons. Buttons missing
// from the current layout are skipped, so it can be called in both modes.
void CDlgTradeClose::UpdateButtons() {
  if (CNCButton* b = GetButton(IDC_CLOSE_DIRECTION)) {
    b->SetCaption(m_StrDirectionCaption, FALSE);
    // Direction 2, a closing sale, is written in green and the other direction in red.
    const COLORREF text = m_iCloseDirection == 2 ? RGB(46, 153, 46) : RGB(255, 0, 0);
    b->SetTextColor(text, text, text);
    SetButtonColours(IDC_CLOSE_DIRECTION, RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255));
  }
  if (CNCButton* b = GetButton(IDC_CLOSE_SUBMIT)) {
    // Mode 1 has a fixed caption. m_StrSubmitCaption carries the price in mode 0, while in mode 1
    // the price stands in the direction caption instead.
    b->SetCaption(m_iCloseMode == 1 ? CString(u"下单") : m_StrSubmitCaption, FALSE);
    b->EnableButton(m_bSubmitEnabled, FALSE);
  }
  // Filling in the maximum makes sense only with a held position and a lots field that may be
  // edited.
  if (CNCButton* b = GetButton(IDC_CLOSE_MAX)) b->EnableButton(m_hold.has_value() && m_bLotsEnabled, FALSE);
  if (::IsWindow(m_hWnd)) Invalidate(FALSE);
}

void CDlgTradeClose::Place(UINT nId, int l, int t, int r, int b) {
  // Right and bottom are kept from falling below left and top. In a client area 55 wide, a field
  // from L + 50 to R - 10 would run from 50 to 45; it gets width 0 at 50 instead.
  CRect rc(l, t, std::max(l, r), std::max(t, b));
  if (CWnd* w = Control(nId)) {
    w->MoveWindow(&rc, FALSE);
    if (nId >= 1223 && nId <= 1252) {  // an edit: its text centred in its height
      CRect text(0, 3, rc.Width(), std::max(3, rc.Height() - 3));
      w->SendMessage(EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&text));
    }
  }
}

// Places an edit and its frame one pixel further out on each side: an edit at 50, 69, 110, 99 gets
// a frame at 49, 68, 111, 100. A non-zero iFrameRight replaces the frame's right edge; 0 means the
// usual r + 1.
void CDlgTradeClose::PlaceFramed(UINT nFrame, UINT nEdit, int l, int t, int r, int b, int iFrameRight) {
  Place(nEdit, l, t, r, b);
  Place(nFrame, l - 1, t - 1, iFrameRight ? iFrameRight : r + 1, b + 1);
}

void CDlgTradeClose::RecalcLayout(bool bRedraw) {
  // A layout may be asked for before CreateControls has run; there is nothing to place then.
  if (!::IsWindow(m_editName.m_hWnd)) return;
  CRect c;
  GetClientRect(&c);
  const int L = c.left, T = c.top, R = c.right;
  // Every AddNcButton call below builds a new button, so those of the other mode disappear here.
  // m_pHover has to be cleared too, as it would go on pointing at a button that is gone.
  m_mapButtons.clear();
  m_pHover = nullptr;
  Place(1325, L + 10, T + 5, L + 45, T + 35);
  Place(1223, L + 50, T + 3, R - 10, T + 33);
  Place(1225, L + 50, T + 3, R - 10, T + 33);
  Place(1337, L + 10, T + 37, L + 45, T + 67);
  AddNcButton(IDC_CLOSE_DIRECTION, m_StrDirectionCaption, CRect(L + 50, T + 35, L + 175, T + 65));
  if (m_iCloseMode == 0) {
    Place(1326, L + 10, T + 74, L + 45, T + 104);
    PlaceFramed(1354, 1227, L + 50, T + 69, L + 110, T + 99);
    Place(1229, L + 110, T + 70, L + 125, T + 98);
    AddNcButton(IDC_CLOSE_MAX, u"最大", CRect(L + 130, T + 69, L + 180, T + 99));
    Place(1338, L + 10, T + 106, L + 45, T + 136);
    Place(1254, L + 50, T + 106, R - 10, T + 136);
    AddNcButton(IDC_CLOSE_SUBMIT, m_StrSubmitCaption, CRect(L + 10, T + 137, R - 10, T + 167));
    AddNcButton(IDC_CLOSE_SPREAD_BOX, u"", CRect(L + 10, T + 179, L + 28, T + 197));
    Place(1376, L + 30, T + 179, L + 90, T + 209);
    PlaceFramed(1355, 1249, L + 91, T + 175, L + 116, T + 205);
    Place(1250, L + 116, T + 176, L + 131, T + 204);
    PlaceFramed(1356, 1252, R - 60, T + 177, R - 25, T + 205);
    Place(1253, R - 25, T + 177, R - 10, T + 205);
    AddNcButton(IDC_CLOSE_REVERSE_BOX, u"", CRect(R - 148, T + 181, R - 130, T + 199));
    Place(1378, R - 128, T + 181, R - 68, T + 211);
    AddNcButton(IDC_CLOSE_CONFIRM_BOX, u"", CRect(L + 10, T + 209, L + 28, T + 227));
    Place(1377, L + 30, T + 209, L + 130, T + 239);
    Place(1334, L + 10, T + 239, R - 10, T + 269);
    // Shares its rectangle with 1334, which belongs to the market group. SubmitOrder hides that
    // group before it shows the busy line, so the two are not seen on top of each other.
    Place(1336, L + 10, T + 239, R - 10, T + 269);
  } else {
    Place(1326, R - 115, T + 37, R - 80, T + 67);
    PlaceFramed(1354, 1227, R - 70, T + 35, R - 10, T + 65);
    Place(1338, L + 10, T + 69, L + 45, T + 99);
    Place(1254, L + 50, T + 69, R - 10, T + 99);
    // Row 0 is the stop-loss and row 1 the take-profit, 36 pixels lower: their edits start at T +
    // 99 and T + 135.
    for (int row = 0; row < 2; ++row) {
      const int d = row * 36;
      AddNcButton(row ? IDC_CLOSE_PROFIT_BOX : IDC_CLOSE_STOP_BOX, u"",
                  CRect(L + 10, T + 104 + d, L + 28, T + 122 + d));
      Place(row ? 1375 : 1374, L + 30, T + 104 + d, L + 65, T + 134 + d);
      PlaceFramed(row ? 1360 : 1358, row ? 1242 : 1240, L + 70, T + 99 + d, L + 143, T + 129 + d);
      Place(row ? 1245 : 1244, L + 143, T + 100 + d, L + 158, T + 128 + d);
      Place(row ? 1333 : 1332, L + 173, T + 104 + d, L + 183, T + 134 + d);
      PlaceFramed(row ? 1361 : 1359, row ? 1243 : 1241, L + 198, T + 99 + d, R - 10, T + 129 + d, R - 8);
    }
    AddNcButton(IDC_CLOSE_SUBMIT, u"下单", CRect(L + 10, T + 178, R - 10, T + 208));
    AddNcButton(IDC_CLOSE_CONFIRM_BOX, u"", CRect(L + 10, T + 212, L + 28, T + 230));
    Place(1377, L + 30, T + 212, L + 130, T + 242);
    Place(1334, L + 10, T + 235, R - 10, T + 265);
    Place(1336, L + 10, T + 235, R - 10, T + 265);
  }
  // The buttons are new, so colours, ticks and captions have to be applied again after each
  // layout. GetButton gives null for the maximum button in mode 1.
  if (CNCButton* b = GetButton(IDC_CLOSE_SUBMIT)) {
    b->SetTextColor(RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255));
    SetButtonColours(IDC_CLOSE_SUBMIT, kCloseBlue, RGB(50, 124, 200), kCloseBlue);
  }
  if (CNCButton* b = GetButton(IDC_CLOSE_MAX)) {
    b->SetTextColor(kCloseBlue, kCloseBlue, kCloseBlue);
    SetButtonColours(IDC_CLOSE_MAX, RGB(255, 255, 255), RGB(240, 246, 255), RGB(240, 246, 255));
  }
  for (UINT id : kCloseBoxes)
    if (CNCButton* b = GetButton(id)) b->SetCheckStatus(IsBoxChecked(id), FALSE);
  UpdateButtons();
  if (bRedraw) Invalidate();
}

// ---- the position, its prices and limits ----

int CDlgTradeClose::PriceDecimals(double fUnit) { return CTradeOpenRules::GetPriceDecimals(fUnit); }

// Returns the index stored in the entry, not the loop position. A null code and a code without a
// match both give 0.
int CDlgTradeClose::FindCommodityIndex(const char* pszCode) const {
  if (!pszCode) return 0;
  const int n = m_mapIndex.Size();
  for (int i = 0; i < n; ++i) {
    T_TradeCommodityIndex e;
    if (!m_mapIndex.FindByIndex(i, e)) continue;
    if (CloseSameCode(pszCode, _Utf8ToUnicode(e.code).c_str())) return e.index;
  }
  return 0;
}

bool CDlgTradeClose::GetCommodityEntry(int iIndex, T_TradeCommodityIndex& entry) const {
  return m_mapIndex.FindByIndex(iIndex, entry);
}

// Goes from the combo selection to the index entry and from its code to the full record. pEntry is
// filled as soon as the entry is found, even when no record matches and the result is null;
// SubmitOrder relies on that for the code. The pointer leads into m_aCommodities and lasts until
// that list is replaced.
const T_TradeCommodity* CDlgTradeClose::CurrentCommodity(T_TradeCommodityIndex* pEntry) const {
  T_TradeCommodityIndex e;
  if (!::IsWindow(m_combo.m_hWnd) || !GetCommodityEntry(m_combo.GetCurSel(), e)) return nullptr;
  if (pEntry) *pEntry = e;
  for (const auto& c : m_aCommodities)
    if (CloseSameCode(e.code, c.commodityCode)) return &c;
  return nullptr;
}

CString CDlgTradeClose::PriceText(double fPrice) const {
  return Float2String(static_cast<float>(fPrice), m_iDecimals, 0, 1, 0);
}

// Keeps its own copy, so pHold need not outlive the call; null drops the position. The fields on
// screen stay as they are until SetCloseMode runs.
void CDlgTradeClose::SetHoldOrder(const T_TradePositionDetail* pHold) {
  if (pHold)
    m_hold = *pHold;
  else
    m_hold.reset();
}

// Refills the whole page from m_hold, dropping what the user typed. iMode chooses the visible
// group and whether lots can be edited, but captions and geometry follow m_iCloseMode, which is
// not changed here, so the two should agree, as they do in OnPositionDetailChanged.
void CDlgTradeClose::SetCloseMode(int iMode) {
  if (!::IsWindow(m_hWnd)) return;
  // Without a position the page is emptied, its number fields go to 0 and submitting is disabled.
  if (!m_hold) {
    m_StrSubmitCaption = m_iCloseMode == 0 ? u"平仓" : u"下单";
    m_bSubmitEnabled = false;
    m_combo.SetCurSel(-1);
    SetControlText(IDC_CLOSE_NAME, CString());
    m_StrDirectionCaption = u"买入";
    SetControlText(IDC_CLOSE_DETAIL, CString());
    for (UINT id : {1227u, 1249u, 1252u, 1240u, 1241u, 1242u, 1243u}) SetControlText(id, u"0");
    UpdateButtons();
    return;
  }
  const T_TradePositionDetail& h = *m_hold;
  m_bSubmitEnabled = true;
  // Selecting the commodity comes first because the name below and the prices in RefreshRecord are
  // both looked up through this selection.
  m_combo.SetCurSel(FindCommodityIndex(_UnicodeToUtf8(h.commodityCode.GetString()).c_str()));
  CString name;
  const int sel = m_combo.GetCurSel();
  if (sel >= 0) name = m_combo.GetString(sel);
  m_combo.EnableWindow(FALSE);
  SetControlText(IDC_CLOSE_NAME, name);
  CString closeText;
  // m_iCloseDirection is the side of the closing trade, not of the position: a bought position
  // ("B") is closed by selling, 2, and any other by buying, 1. A sale closes at a loss when the
  // price falls, hence the "<" beside the stop. RefreshStopLimits may turn both signs round.
  if (h.direction == u"B") {
    closeText = u"卖出";
    m_iCloseDirection = 2;
    SetControlText(IDC_CLOSE_STOP_SIGN, u"<");
    SetControlText(IDC_CLOSE_PROFIT_SIGN, u">");
  } else {
    closeText = u"买入";
    m_iCloseDirection = 1;
    SetControlText(IDC_CLOSE_STOP_SIGN, u">");
    SetControlText(IDC_CLOSE_PROFIT_SIGN, u"<");
  }
  m_StrDirectionCaption = closeText;
  CString text;
  text.Format(u"%ld", static_cast<long>(h.quantity));
  SetControlText(IDC_CLOSE_LOTS, text);
  SetControlText(IDC_CLOSE_DETAIL, h.positionId + u" " + closeText + u" " + name);
  SetControlText(IDC_CLOSE_LOTS, u"1");
  SetControlText(IDC_CLOSE_SPREAD, u"50");
  SetControlText(IDC_CLOSE_REVERSE, u"1");
  // All boxes start unticked for a new position. LoadSettings further down then restores the
  // spread and confirm boxes from the configuration, while reverse, stop-loss and take-profit stay
  // off.
  m_bAllowSpread = m_bReverse = m_bConfirm = m_bTakeProfit = m_bStopLoss = 0;
  EnableControls({1249, 1250, 1252, 1253, 1242, 1243, 1245, 1240, 1241, 1244}, false);
  m_fTakeProfit = h.takeProfitPrice;
  m_fStopLoss = h.stopLossPrice;
  // Has to run before the stop prices are written, since it sets m_iDecimals from the commodity's
  // tick. It also needs the direction chosen above to pick the price and the limits.
  RefreshRecord();
  // the position's stop prices at the tick's decimals (a fixed two would change them)
  SetControlText(IDC_CLOSE_STOP, Float2String(static_cast<float>(m_fStopLoss), m_iDecimals, 0, 0, 0));
  SetControlText(IDC_CLOSE_PROFIT, Float2String(static_cast<float>(m_fTakeProfit), m_iDecimals, 0, 0, 0));
  m_bLotsEnabled = iMode != 1;
  ShowLimitGroup(iMode == 1);
  ShowMarketGroup(iMode != 1);
  EnableControls({1227, 1229}, m_bLotsEnabled);
  // Replaces the "1" written above with the full quantity, so a position of 3 lots is offered with
  // 3.
  SetCloseLimits();
  RecalcLayout(false);
  LoadSettings();
  m_bReverse = 0;
  EnableControls({1252, 1253}, false);
  if (iMode == 1) ShowMarketGroup(false);
  UpdateButtons();
}

// Switches between closing (0) and stop prices (1); other values are ignored. In mode 1 the lots
// field is locked, but its number still goes through CheckOrder.
void CDlgTradeClose::OnTabChange(int iMode) {
  if (iMode != 0 && iMode != 1) return;
  m_iCloseMode = iMode;
  m_bLotsEnabled = iMode == 0;
  ShowLimitGroup(iMode == 1);
  ShowMarketGroup(iMode == 0);
  EnableControls({1227}, m_bLotsEnabled);
  RecalcLayout(true);
  // Repeated because RecalcLayout replaced the button objects that the first pass had shown or
  // hidden.
  ShowLimitGroup(iMode == 1);
  ShowMarketGroup(iMode == 0);
  RefreshRecord();
}

// Recomputes the two closing prices from quote and commodity record, then passes them on to the
// captions, the buttons and the stop limits. Without a valid selection it leaves everything as it
// was.
void CDlgTradeClose::RefreshRecord() {
  T_TradeCommodityIndex entry;
  if (!::IsWindow(m_combo.m_hWnd) || !GetCommodityEntry(m_combo.GetCurSel(), entry)) return;
  const T_TradeCommodity* c = CurrentCommodity();
  static const T_TradeCommodity kNone;
  // With no matching record an empty one stands in, so its spreads and fallback prices count as
  // defaults, while m_fUnit and m_iDecimals keep their earlier values.
  const T_TradeCommodity& k = c ? *c : kNone;
  if (c) {
    m_iReverseMax = c->maxLotsPerOrder;
    m_iReverseMin = c->minLotsPerOrder;
    if (c->defaultSpread > 0) m_iSpreadDefault = static_cast<int>(c->defaultSpread);
    m_fUnit = c->tickSize;
    m_iDecimals = PriceDecimals(m_fUnit);
  }
  double b = 0, s = 0;
  // Price mode "1" has one quoted price, and both sides are made from it by adding spreads counted
  // in ticks. With a last price of 100, a tick of 0.5, buySpread 2 and sellSpread -1, b is 101 and
  // s is 99.5. In other modes each side starts from its own quote.
  const bool single = k.priceMode == u"1";
  for (const auto& q : m_aQuotes) {
    if (!CloseSameCode(entry.code, q.commodityCode)) continue;
    // In simulation the quoted prices are taken as they are, without spreads.
    if (Simulated()) {
      b = q.buyPrice;
      s = q.sellPrice;
    } else if (single) {
      b = k.buySpread * m_fUnit + q.lastPrice;
      s = k.sellSpread * m_fUnit + q.lastPrice;
    } else {
      b = k.buySpread * m_fUnit + q.buyPrice;
      s = k.sellSpread * m_fUnit + q.sellPrice;
    }
    break;
  }
  // No matching quote leaves both sides at 0. If either is about zero, both are taken from the
  // record's fallback prices, so the pair comes from one source. Simulation has no fallback: the
  // prices stay 0 and CheckOrder refuses the order.
  if (!Simulated() && (CloseTiny(b, 1e-7) || CloseTiny(s, 1e-7))) {
    b = k.buySpread * m_fUnit + (single ? k.fallbackLast : k.fallbackBuy);
    s = k.sellSpread * m_fUnit + (single ? k.fallbackLast : k.fallbackSell);
  }
  m_fBuyToClose = b;
  m_fSellToClose = s;
  // Direction 1 closes by buying and so uses b; direction 2 uses s. SubmitOrder makes the same
  // choice.
  const CString price = PriceText(m_iCloseDirection == 1 ? b : s);
  if (m_iCloseMode == 0) {
    m_StrSubmitCaption = m_hold ? CString(u"平仓 ") + price : CString(u"平仓");
    if (m_hold) m_StrDirectionCaption = m_iCloseDirection == 2 ? u"卖出" : u"买入";
  } else if (m_hold) {
    m_StrDirectionCaption = CString(m_iCloseDirection == 1 ? u"买 " : u"卖 ") + price;
  }
  UpdateButtons();
  RefreshStopLimits();
}

// Computes the bounds that a stop-loss and a take-profit must lie beyond, each a number of ticks
// away from a closing price, and writes bounds and signs into the controls where CheckOrder reads
// them.
void CDlgTradeClose::RefreshStopLimits() {
  T_TradeCommodityIndex entry;
  const T_TradeCommodity* c = CurrentCommodity(&entry);
  if (!::IsWindow(m_combo.m_hWnd) || !GetCommodityEntry(m_combo.GetCurSel(), entry)) return;
  static const T_TradeCommodity kNone;
  const T_TradeCommodity& k = c ? *c : kNone;
  const double u = m_fUnit, sd = k.stopDistance1, td = k.stopDistance2;
  const double B = m_fBuyToClose, S = m_fSellToClose;
  const CString& rule = k.stopRule;
  const bool plain = rule.IsEmpty() || rule == u"0" || rule == u"2" || rule == u"3";
  const bool reversed = rule == u"1";
  double sl = 0, tp = 0;
  if (plain || reversed) {
    // True when exactly one of the two holds: a closing sale, or the reversed rule. A sale under a
    // plain rule gives "<" for the stop and ">" for the profit; rule "1" swaps the signs, and so
    // does a closing purchase.
    const bool lowerStop = (m_iCloseDirection == 2) != reversed;  // the stop-loss lies below its limit
    // For a sale with S 100, B 101, both distances 10 and a tick of 0.5, the plain rule gives 100
    // - 5 = 95 for the stop and 101 + 5 = 106 for the profit. The reversed rule gives 105 and 96.
    if (m_iCloseDirection == 2) {
      sl = reversed ? S + sd * u : S - sd * u;
      tp = reversed ? B - td * u : B + td * u;
    } else {
      sl = reversed ? B - sd * u : B + sd * u;
      tp = reversed ? S + td * u : S - td * u;
    }
    SetControlText(IDC_CLOSE_STOP_SIGN, lowerStop ? u"<" : u">");
    SetControlText(IDC_CLOSE_PROFIT_SIGN, lowerStop ? u">" : u"<");
    m_bInverted = reversed ? 1 : 0;
  }
  // For a rule not handled above both bounds are written as 0, and the signs and m_bInverted keep
  // their last values.
  SetControlText(IDC_CLOSE_STOP_LIMIT, Float2String(static_cast<float>(sl), m_iDecimals, 0, 0, 0));
  SetControlText(IDC_CLOSE_PROFIT_LIMIT, Float2String(static_cast<float>(tp), m_iDecimals, 0, 0, 0));
}

// Allowed lots run from 1 to the held quantity, or from 0 to 0 when nothing is left. The field is
// set to the maximum, so closing the whole position is what the page proposes.
void CDlgTradeClose::SetCloseLimits() {
  if (!m_hold) return;
  m_iMaxLots = m_hold->quantity;
  m_iMinLots = m_iMaxLots > 0 ? 1 : 0;
  CString text;
  text.Format(u"%d", m_iMaxLots);
  SetControlText(IDC_CLOSE_LOTS, text);
}

// ---- settings ----

void CDlgTradeClose::LoadSettings() {
  CEtcXmlConfig& cfg = CEtcXmlConfig::Instance();
  CString v;
  // Both boxes are on unless the configuration holds a value. _ttoi gives 0 for text that does not
  // start with a number, so such a value switches the box off.
  m_bAllowSpread = 1;
  if (cfg.ReadEtcConfig(u"TradeClose", u"point", u"", v) && !v.IsEmpty()) m_bAllowSpread = _ttoi(v) != 0;
  v.Empty();
  m_bConfirm = 1;
  if (cfg.ReadEtcConfig(u"TradeClose", u"check", u"", v) && !v.IsEmpty()) m_bConfirm = _ttoi(v) != 0;
  for (UINT id : {IDC_CLOSE_SPREAD_BOX, IDC_CLOSE_CONFIRM_BOX})
    if (CNCButton* b = GetButton(id)) b->SetCheckStatus(IsBoxChecked(id), FALSE);
  EnableControls({1249, 1250}, m_bAllowSpread);
  if (::IsWindow(m_hWnd)) Invalidate(FALSE);
}

// Writes the two flags that LoadSettings reads. A tick changed by the user but not yet saved is
// lost when SetCloseMode next fills the page, because that reads the configuration again.
void CDlgTradeClose::SaveSettings() {
  CEtcXmlConfig& cfg = CEtcXmlConfig::Instance();
  cfg.WriteEtcConfig(u"TradeClose", u"point", m_bAllowSpread ? u"1" : u"0");
  cfg.WriteEtcConfig(u"TradeClose", u"check", m_bConfirm ? u"1" : u"0");
}

// ---- input ----

void CDlgTradeClose::Spin(UINT nId, bool bUp) { OnSpin(nId, bUp ? -1 : 1); }

// A negative iDelta means up, as Spin passes it; only the sign counts, so each call moves by one
// step.
void CDlgTradeClose::OnSpin(UINT nId, int iDelta) {
  if (iDelta == 0) return;
  const bool up = iDelta < 0;
  auto step = [&](UINT edit, int lo, int hi) {
    int v = TradeTextToInt(GetControlText(edit)) + (up ? 1 : -1);
    // std::clamp is undefined when the upper bound is below the lower one, so the upper bound is
    // raised to at least lo. With 5 in the field and a maximum of 5, a step up gives 6 and comes
    // back as 5.
    v = std::clamp(v, lo, std::max(lo, hi));
    CString t;
    t.Format(u"%d", v);
    SetControlText(edit, t);
    return v;
  };
  CString hint;
  switch (nId) {
    case IDC_CLOSE_LOTS_SPIN:
      m_iLots = step(IDC_CLOSE_LOTS, m_iMinLots, m_iMaxLots);
      m_editLots.SetFocus();
      m_editLots.SetSel(65535, 65535);
      hint.Format(u"提示：可平仓数量最小%d手、最大%d手 ！", m_iMinLots, m_iMaxLots);
      break;
    case IDC_CLOSE_SPREAD_SPIN:
      m_iSpread = step(IDC_CLOSE_SPREAD, m_iSpreadMin, m_iSpreadMax);
      hint.Format(u"提示：可设置点差范围最小%d、最大%d ！", m_iSpreadMin, m_iSpreadMax);
      break;
    case IDC_CLOSE_REVERSE_SPIN:
      m_iReverseLots = step(IDC_CLOSE_REVERSE, m_iReverseMin, m_iReverseMax);
      hint.Format(u"提示：反手建仓量最小%d、最大%d ！", m_iReverseMin, m_iReverseMax);
      break;
    case IDC_CLOSE_STOP_SPIN:
    case IDC_CLOSE_PROFIT_SPIN: {
      const bool stop = nId == IDC_CLOSE_STOP_SPIN;
      double& price = stop ? m_fStopLoss : m_fTakeProfit;
      // An unset price starts from its limit: with a limit of 95 and a tick of 0.5, the first step
      // up gives 95.5. A price stepped down to 0 counts as unset again, so the next step starts
      // from the limit too.
      double v = CloseTiny(price, 1e-6)
                     ? TradeTextToDouble(GetControlText(stop ? IDC_CLOSE_STOP_LIMIT : IDC_CLOSE_PROFIT_LIMIT))
                     : price;
      v = up ? v + m_fUnit : v - m_fUnit;
      if (v <= 0) v = 0;
      // price refers to the member, so the full value is kept there and only the text is cut to
      // the tick's decimals.
      price = v;
      SetControlText(stop ? IDC_CLOSE_STOP : IDC_CLOSE_PROFIT,
                     Float2String(static_cast<float>(v), m_iDecimals, 0, 0, 0));
      CEdit& e = stop ? static_cast<CEdit&>(m_editStop) : static_cast<CEdit&>(m_editProfit);
      e.SetFocus();
      // A position past the end puts the caret behind the last character without selecting
      // anything.
      e.SetSel(65535, 65535);
      return;
    }
    default: return;
  }
  SetControlText(IDC_CLOSE_HINT, hint);
}

// Keeps m_fStopLoss and m_fTakeProfit in step with what is typed, so that the spin buttons and
// OnEditFocus start from the user's value. The text is not reformatted here, as that would disturb
// the typing.
void CDlgTradeClose::OnEditChange(UINT nId) {
  switch (nId) {
    case IDC_CLOSE_SPREAD:
      // ES_NUMBER stops letters and signs from being typed but not from being pasted, so a
      // negative number can still turn up.
      if (TradeTextToInt(GetControlText(nId)) < 0) SetControlText(nId, u"0");
      break;
    case IDC_CLOSE_STOP:
    case IDC_CLOSE_PROFIT: {
      double& price = nId == IDC_CLOSE_STOP ? m_fStopLoss : m_fTakeProfit;
      price = TradeTextToDouble(GetControlText(nId));
      if (price < 0) SetControlText(nId, u"0");
      break;
    }
    default: break;
  }
}

// Shows the allowed range while a field is in use. Leaving the lots field clears the hint; leaving
// the spread or reverse field does not, and there a later mouse click clears it in
// PreTranslateMessage.
void CDlgTradeClose::OnEditFocus(UINT nId, bool bGained) {
  CString hint;
  switch (nId) {
    case IDC_CLOSE_LOTS:
      if (bGained) hint.Format(u"提示：可平仓数量最小%d手、最大%d手 ！", m_iMinLots, m_iMaxLots);
      SetControlText(IDC_CLOSE_HINT, hint);
      break;
    case IDC_CLOSE_SPREAD:
      if (bGained) {
        hint.Format(u"提示：可设置点差范围最小%d、最大%d ！", m_iSpreadMin, m_iSpreadMax);
        SetControlText(IDC_CLOSE_HINT, hint);
      }
      break;
    case IDC_CLOSE_REVERSE:
      if (bGained) {
        hint.Format(u"提示：反手建仓量最小%d、最大%d ！", m_iReverseMin, m_iReverseMax);
        SetControlText(IDC_CLOSE_HINT, hint);
      }
      break;
    case IDC_CLOSE_STOP:
    case IDC_CLOSE_PROFIT:
      // Once typing is over, the stored price is written back at the tick's decimals.
      if (!bGained)
        SetControlText(nId, Float2String(static_cast<float>(nId == IDC_CLOSE_STOP ? m_fStopLoss : m_fTakeProfit),
                                         m_iDecimals, 0, 0, 0));
      break;
    default: break;
  }
}

BOOL CDlgTradeClose::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam), code = HIWORD(wParam);
  // A non-zero lParam is the handle of the sending child window, so these are notifications from
  // edits and the combo. The commands for the drawn buttons are handled below, where lParam is 0.
  if (lParam != 0) {  // from a child window
    if (id == IDC_CLOSE_COMMODITY && code == CBN_SELCHANGE) RefreshRecord();
    if (code == EN_CHANGE) OnEditChange(id);
    if (code == EN_SETFOCUS) OnEditFocus(id, true);
    if (code == EN_KILLFOCUS) OnEditFocus(id, false);
    return CTradePanelDialog::OnCommand(wParam, lParam);
  }
  // Flips one flag, enables or disables the fields that depend on it, and rebuilds the layout so
  // that the new button takes its tick from the flag.
  auto toggle = [this](int& flag, std::initializer_list<UINT> ids) {
    flag = !flag;
    EnableControls(ids, flag != 0);
    RecalcLayout(true);
  };
  switch (id) {
    case IDC_CLOSE_SUBMIT:
      if (GetButton(id)) SubmitOrder();
      break;
    case IDC_CLOSE_SPREAD_BOX: toggle(m_bAllowSpread, {1249, 1250}); break;
    case IDC_CLOSE_REVERSE_BOX: toggle(m_bReverse, {1252, 1253}); break;
    case IDC_CLOSE_CONFIRM_BOX: toggle(m_bConfirm, {}); break;
    case IDC_CLOSE_STOP_BOX: toggle(m_bStopLoss, {1240, 1241, 1244}); break;
    case IDC_CLOSE_PROFIT_BOX: toggle(m_bTakeProfit, {1242, 1243, 1245}); break;
    case IDC_CLOSE_MAX: {
      CString t;
      t.Format(u"%d", m_iMaxLots);
      SetControlText(IDC_CLOSE_LOTS, t);
      break;
    }
    default: break;
  }
  return CTradePanelDialog::OnCommand(wParam, lParam);
}

// ---- submission ----

int CDlgTradeClose::CheckOrder(CString& StrMessage) {
  // Returns 0 when the fields may be sent, or -1 with the text for the user. The first failing
  // test decides the message. A live quote connection is demanded only when the login has
  // quotePush "1".
  if (m_pLoginParam && m_pLoginParam->quotePush == u"1" && !m_bQuoteConnected) {
    StrMessage = u"没有连接行情服务器！";
    return -1;
  }
  // Both prices must be known, even though the order uses just one of them.
  if (CloseTiny(m_fBuyToClose, 1e-6) || CloseTiny(m_fSellToClose, 1e-6)) {
    StrMessage = u"价格不符合条件！";
    return -1;
  }
  const int lots = TradeTextToInt(GetControlText(IDC_CLOSE_LOTS));
  if (lots > m_iMaxLots || lots < m_iMinLots) {
    StrMessage.Format(u"请输入正确的平仓手数。 \r\n可平仓数量最小%d手、最大%d手！", m_iMinLots, m_iMaxLots);
    return -1;
  }
  if (m_iCloseMode == 0) {
    const int spread = TradeTextToInt(GetControlText(IDC_CLOSE_SPREAD));
    // Spread and reverse lots are tested only while their boxes are ticked, so a leftover number
    // in a disabled field does not block the order.
    if (m_bAllowSpread && (spread < m_iSpreadMin || spread > m_iSpreadMax)) {
      StrMessage.Format(u"请填写正确点差。\r\n点差范围最小%d、最大%d！", m_iSpreadMin, m_iSpreadMax);
      return -1;
    }
    const int reverse = TradeTextToInt(GetControlText(IDC_CLOSE_REVERSE));
    if (m_bReverse && (reverse < m_iReverseMin || reverse > m_iReverseMax)) {
      StrMessage.Format(u"请填写正确反手建仓手数。\r\n可设置反手建仓范围最小%d、最大%d！", m_iReverseMin,
                        m_iReverseMax);
      return -1;
    }
    return 0;
  }
  // In mode 1 at least one of the two prices must be ticked. The wording of the question in
  // SubmitOrder depends on this.
  if (!m_bStopLoss && !m_bTakeProfit) {
    StrMessage = u"请设置止盈止损条件！";
    return -1;
  }
  const double sl = TradeTextToDouble(GetControlText(IDC_CLOSE_STOP));
  const double sll = TradeTextToDouble(GetControlText(IDC_CLOSE_STOP_LIMIT));
  const double tp = TradeTextToDouble(GetControlText(IDC_CLOSE_PROFIT));
  const double tpl = TradeTextToDouble(GetControlText(IDC_CLOSE_PROFIT_LIMIT));
  const bool stopBelow = GetControlText(IDC_CLOSE_STOP_SIGN) == u"<";
  const bool profitBelow = GetControlText(IDC_CLOSE_PROFIT_SIGN) == u"<";
  // The side comes from the sign on screen, and the comparison is strict: with "<" and a limit of
  // 95, 94.5 passes and 95 itself is refused. Bounds are compared as shown, already at the tick's
  // decimals.
  if (m_bStopLoss && !(stopBelow ? sl < sll : sl > sll)) {
    StrMessage = u"止损价格不符合条件！";
    return -1;
  }
  if (m_bTakeProfit && !(profitBelow ? tp < tpl : tp > tpl)) {
    StrMessage = u"止盈价格不符合条件！";
    return -1;
  }
  return 0;
}

// Margin needed is ratio times contract size times lots times price: 0.1 * (10 * 2) * 100 = 200,
// which availableBase must reach. An unknown commodity, or a zero ratio or size, leaves the need
// at 0.
bool CDlgTradeClose::HasFundsForReverse(const CString& StrCode, double fPrice, int iLots) const {
  const std::string code = _UnicodeToUtf8(StrCode.GetString());
  double needed = 0;
  for (const auto& c : m_aCommodities) {
    if (!CloseSameCode(code.c_str(), c.commodityCode)) continue;
    const double unit = TradeTextToDouble(c.unitText);
    if (unit != 0 && c.marginRatio != 0) needed = c.marginRatio * (unit * iLots) * fPrice;
    break;
  }
  return m_account.availableBase >= needed;
}

// Checks the fields, builds the request for the current mode, asks if wanted, and sends it. It
// returns without a message when there is no login, connection or held position.
void CDlgTradeClose::SubmitOrder() {
  if (!m_pLoginParam || !m_pTradeBid || !m_pQuery || !m_hold) return;
  CString message;
  if (CheckOrder(message) != 0) {
    ShowTip(4, message);
    return;
  }
  const CString lotsText = GetControlText(IDC_CLOSE_LOTS);
  if (m_iCloseDirection != 1 && m_iCloseDirection != 2) return;
  if (m_iCloseMode != 0 && m_iCloseMode != 1) return;
  T_TradeCommodityIndex entry;
  CurrentCommodity(&entry);
  const CString code = _Utf8ToUnicode(entry.code).c_str();
  const CString name = m_combo.GetCurSel() >= 0 ? m_combo.GetString(m_combo.GetCurSel()) : CString();
  // The price is taken into locals before the question is asked, so a quote that arrives meanwhile
  // changes the page but not the price the user is confirming.
  const double closePrice = m_iCloseDirection == 1 ? m_fBuyToClose : m_fSellToClose;
  const CString side = m_iCloseMode == 0 ? (m_iCloseDirection == 1 ? u"平仓买入" : u"平仓卖出")
                                         : (m_iCloseDirection == 1 ? u"买入" : u"卖出");
  // the price goes out at the tick's decimals, as it is shown
  const CString priceText = Float2String(static_cast<float>(closePrice), m_iDecimals, 0, 0, 0);
  T_TradeOpenOrderRequest order;
  T_TradeStopOrderRequest stop;
  // Takes a field's number through the tick's decimals, so the stop prices sent have no more
  // places than the page shows after formatting.
  auto rounded = [this](UINT id) {
    return TradeTextToDouble(
        Float2String(static_cast<float>(TradeTextToDouble(GetControlText(id))), m_iDecimals, 0, 0, 0));
  };
  if (m_iCloseMode == 0) {
    order.account = m_pLoginParam->account;
    order.commodityCode = code;
    order.price = priceText;
    order.lots = TradeTextToInt(lotsText);
    order.orderCode = m_iCloseDirection == 1 ? u"B" : u"S";
    order.kindText1 = u"0";
    order.kindText2 = u"2";
    order.limitFlag = u"0";
    // With the box unticked the commodity's default spread is sent, not the number left in the
    // disabled field.
    order.spreadPoints = m_bAllowSpread ? TradeTextToInt(GetControlText(IDC_CLOSE_SPREAD)) : m_iSpreadDefault;
    // Parsed back from the text so that the two price members of the request agree.
    order.priceValue = TradeTextToDouble(priceText);
    order.closePositionId = m_hold->positionId;
    if (!m_aCounterparts.empty()) order.counterpartTraderId = m_aCounterparts.front().counterpartId;
    order.sessionText1 = m_pLoginParam->sessionText1;
    order.sessionText2 = m_pLoginParam->sessionText2;
    order.counterpartId = m_account.counterpartId;
  } else {
    stop.account = m_pLoginParam->account;
    stop.positionId = m_hold->positionId;
    // A price whose box is not ticked is sent as 0, whatever its field holds.
    stop.stopLossPrice = m_bStopLoss ? rounded(IDC_CLOSE_STOP) : 0;
    stop.takeProfitPrice = m_bTakeProfit ? rounded(IDC_CLOSE_PROFIT) : 0;
    stop.direction = m_iCloseDirection == 1 ? u"B" : u"S";
    stop.commodityCode = code;
    stop.price = closePrice;
    stop.orderKind = u"2";
    stop.sessionText1 = m_pLoginParam->sessionText1;
    stop.sessionText2 = m_pLoginParam->sessionText2;
    stop.counterpartId = m_account.counterpartId;
  }
  // Five wordings: closing with or without reverse lots, and stop orders with both prices, profit
  // only or stop only. The last branch needs no test of its own because CheckOrder has refused a
  // stop order with neither box ticked.
  if (m_bConfirm) {
    CString ask;
    const CString reverseText = GetControlText(IDC_CLOSE_REVERSE);
    const CString stopText = GetControlText(IDC_CLOSE_STOP), profitText = GetControlText(IDC_CLOSE_PROFIT);
    if (m_iCloseMode == 0 && m_bReverse)
      ask.Format(u"商品: %s \r\n商品价格:%s \r\n商品数量: %s \r\n买卖方式: %s \r\n反手建仓数量: %s \r\n\r\n确定下单吗?",
                 name.GetString(), priceText.GetString(), lotsText.GetString(), side.GetString(),
                 reverseText.GetString());
    else if (m_iCloseMode == 0)
      ask.Format(u"商品: %s \r\n商品价格: %s \r\n商品数量: %s \r\n买卖方式: %s \r\n\r\n确定下单吗?", name.GetString(),
                 priceText.GetString(), lotsText.GetString(), side.GetString());
    else if (m_bStopLoss && m_bTakeProfit)
      ask.Format(
          u"商品: %s \r\n单号: %s \r\n商品数量: %s \r\n买卖方式: %s \r\n止损价: %s \r\n止盈价: %s \r\n\r\n确定下单吗?",
          name.GetString(), m_hold->positionId.GetString(), lotsText.GetString(), side.GetString(),
          stopText.GetString(), profitText.GetString());
    else if (m_bTakeProfit)
      ask.Format(u"商品: %s \r\n单号: %s \r\n商品数量: %s \r\n买卖方式: %s \r\n止盈价: %s \r\n\r\n确定下单吗?",
                 name.GetString(), m_hold->positionId.GetString(), lotsText.GetString(), side.GetString(),
                 profitText.GetString());
    else
      ask.Format(u"商品: %s \r\n单号: %s \r\n商品数量: %s \r\n买卖方式: %s \r\n止损价: %s \r\n\r\n确定下单吗?",
                 name.GetString(), m_hold->positionId.GetString(), lotsText.GetString(), side.GetString(),
                 stopText.GetString());
    if (!ConfirmOrder(ask)) return;
  }
  // Both groups are hidden and the busy line shown while the request runs. The group of the
  // current mode is put back afterwards, whether or not sending succeeded.
  ShowMarketGroup(false);
  ShowLimitGroup(false);
  if (CWnd* busy = Control(IDC_CLOSE_BUSY)) busy->ShowWindow(SW_SHOW);
  CString out;
  bool sent = false;
  if (m_iCloseMode == 0 && Simulated()) {
    sent = m_pQuery->SubmitOrder(&order, &out) != 0;
    // In simulation reversing takes a second order. It keeps orderCode from the first: after a
    // bought position is closed by a sale, another sale opens the opposite one. It names no
    // position to close and carries price 0.
    if (m_bReverse) {
      T_TradeOpenOrderRequest reverse = order;
      reverse.kindText2 = u"0";
      reverse.price = u"0";
      reverse.priceValue = 0;
      reverse.closePositionId.Empty();
      reverse.lots = static_cast<int32_t>(TradeTextToDouble(GetControlText(IDC_CLOSE_REVERSE)));
      // Uses the price text of the closing order, because the reverse request itself has its price
      // set to 0.
      if (!HasFundsForReverse(reverse.commodityCode, TradeTextToDouble(priceText), reverse.lots)) {
        ShowTip(4, u"资金不足，不能反手建仓！");
      } else {
        CString reverseOut;
        if (m_pQuery->SubmitOrder(&reverse, &reverseOut) == 0)
          ShowTip(2, reverseOut);
        else
          m_pQuery->AddSilentOrder();  // of the two answers only one is told
      }
    }
  } else if (m_iCloseMode == 0) {
    // Outside simulation one request does both jobs, with the lots to open on the other side
    // carried in reverseLots.
    if (m_bReverse) order.reverseLots = static_cast<int32_t>(TradeTextToDouble(GetControlText(IDC_CLOSE_REVERSE)));
    sent = m_pQuery->SubmitOrder(&order, &out) != 0;
  } else {
    sent = m_pQuery->ModifyStopLevels(&stop, &out) != 0;
  }
  if (CWnd* busy = Control(IDC_CLOSE_BUSY)) busy->ShowWindow(SW_HIDE);
  ShowMarketGroup(m_iCloseMode == 0);
  ShowLimitGroup(m_iCloseMode == 1);
  if (sent) {
    // Forgetting the position lets OnPositionDetailChanged choose a new one. After a change of
    // stop prices the position is still open, so it is kept.
    if (m_iCloseMode == 0) m_hold.reset();  // the next position list chooses the next one
  } else {
    ShowTip(2, out);
  }
}

// ---- notifications ----

void CDlgTradeClose::OnPositionDetailChanged() {
  if (!m_pTradeBid || !m_pTradeBid->GetPositionDetails() || !::IsWindow(m_hWnd)) return;
  const std::vector<T_TradePositionDetail>& list = *m_pTradeBid->GetPositionDetails();
  const bool visible = IsWindowVisible() != FALSE;
  // Takes the last entry in simulation and the first otherwise. The list must not be empty, which
  // both callers make sure of first.
  auto choose = [&] { m_hold = Simulated() ? list.back() : list.front(); };
  if (m_hold) {
    // A hidden page keeps its position and fields untouched, even if the list has changed.
    if (!visible) return;
    const auto held = std::find_if(list.begin(), list.end(),
                                   [&](const T_TradePositionDetail& d) { return d.positionId == m_hold->positionId; });
    // a list answered before a close may have been taken: the lots are the newest list's
    if (held != list.end() && held->quantity == m_hold->quantity) return;
    // A changed quantity takes over the new entry, so a position cut from 3 lots to 2 refills the
    // page with a maximum of 2. If the position is gone, another is chosen; an empty list leaves
    // the old one in place.
    if (held != list.end())
      m_hold = *held;
    else if (list.empty())
      return;
    else
      choose();
  } else if (!list.empty()) {
    choose();
  } else {
    // Neither a position nor a list to choose from: this call empties the page.
    SetCloseMode(m_iCloseMode);
    return;
  }
  SetCloseMode(m_iCloseMode);
  RefreshRecord();
}

void CDlgTradeClose::OnCommodityInfoChanged() {
  bool filled = false;
  const std::vector<T_TradeCommodity>* list = TakeCommodities(filled);
  if (!list) return;
  if (filled && m_combo.GetCount() > 0) SetControlText(IDC_CLOSE_NAME, m_combo.GetString(0));
  // The assignment ends the life of pointers that CurrentCommodity returned earlier, so they must
  // not be kept across notifications.
  m_aCommodities = *list;
}

// Keeps a copy of the quotes, then recomputes closing prices, captions and stop limits. Prices
// typed by the user are not touched.
void CDlgTradeClose::OnQuotesChanged() {
  if (!m_pTradeBid || !m_pTradeBid->GetQuotes()) return;
  m_aQuotes = *m_pTradeBid->GetQuotes();
  RefreshRecord();
}

void CDlgTradeClose::OnOrderResult(BOOL bPrompt) { AnswerOrderResult(bPrompt, false); }

void CDlgTradeClose::OnModifyStopResult() {
  if (!m_pTradeBid || !m_pTradeBid->GetModifyStopResult()) return;
  // Copied, so the result used after the tip is the same one the tip reported. Only code 0 counts
  // as success; then the data is refreshed and the two ticks are saved.
  const T_TradeResult result = *m_pTradeBid->GetModifyStopResult();
  ShowTip(result.code == 0 ? 1 : 2, result.text);
  if (result.code == 0) {
    if (m_pQuery) m_pQuery->RefreshAfterOrder(true);
    SaveSettings();
  }
}

// ---- keyboard, mouse and painting ----

BOOL CDlgTradeClose::PreTranslateMessage(MSG* pMsg) {
  const HWND focus = ::GetFocus();
  bool onChild = false;
  // Climbs from the focused window until one is found whose parent is this page. This also covers
  // focus in a window nested inside one of the page's controls. Focus on the page itself does not
  // count.
  for (HWND h = focus; h; h = ::GetParent(h))
    if (::GetParent(h) == m_hWnd) {
      onChild = true;
      break;
    }
  // Key presses are swallowed while a limit field has the focus or while the focus is outside the
  // page's children. Turning the message into WM_NULL leaves nothing for later handlers to act on.
  if (pMsg->message == WM_KEYDOWN && (HasFocus(IDC_CLOSE_STOP_LIMIT) || HasFocus(IDC_CLOSE_PROFIT_LIMIT) || !onChild)) {
    pMsg->message = WM_NULL;
    pMsg->wParam = pMsg->lParam = 0;
    return TRUE;
  }
  if (pMsg->message == WM_LBUTTONDOWN) {
    bool keep = false;
    // The click has not been dispatched yet, so this looks at the control that had the focus
    // before it. The hint stays if that was one of the lots, spread or reverse controls.
    for (UINT id : {1229u, 1250u, 1253u, 1227u, 1249u, 1252u}) keep = keep || HasFocus(id);
    if (!keep) SetControlText(IDC_CLOSE_HINT, CString());
  }
  if (IsIgnoredKey(pMsg)) return TRUE;
  return CTradePanelDialog::PreTranslateMessage(pMsg);
}

CTradeOrderPage::EPart CDlgTradeClose::PartOf(UINT nId) const {
  // Tested before the number range below, which would otherwise report an id between 1223 and 1252
  // as an ordinary field.
  if (nId == IDC_CLOSE_STOP_LIMIT || nId == IDC_CLOSE_PROFIT_LIMIT) return EPart::Bound;
  if (nId >= 1223 && nId <= 1252 && nId != IDC_CLOSE_COMMODITY) return EPart::Field;
  if (nId >= 1354 && nId <= 1361) return EPart::Frame;
  if (nId == IDC_CLOSE_HINT || nId == 1338 || nId == IDC_CLOSE_DETAIL) return EPart::Note;
  return EPart::Label;
}

void CDlgTradeClose::PaintOver(CDC& dc, const CRect&) {
  // The boxes are painted from the page's flags and not from a state kept in the buttons, so they
  // stay right across a new layout.
  PaintBoxes(dc, kCloseBoxes, false, [this](CNCButton&, UINT id) { return IsBoxChecked(id) != FALSE; });
}
