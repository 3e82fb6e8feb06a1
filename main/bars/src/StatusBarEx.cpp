/*
 * Runs the status bar: rotating groups of four price tickers or a notice in their place, icons for
 * network, alarm and recent merchs, and an entry field for the keyboard spirit. The ticker list
 * comes from StatusBarMerch.xml into m_tickers, and m_cells holds the text and place of the entry
 * with the same index. OnStart subscribes the merchs and starts two timers, one refreshing values
 * and repainting, the other changing the group. RecalcLayout sets the rectangles that painting and
 * the mouse handlers share.
 */
#include "StatusBarEx.h"

#include <algorithm>

#include "AbsCenterManager.h"
#include "AlarmWindowHooks.h"
#include "BalloonMsg.h"
#include "CenterConnections.h"
#include "EtcXmlConfig.h"
#include "FaceScheme.h"
#include "FloatFormat.h"
#include "FontFactory.h"
#include "ImageHelper.h"
#include "KeyBoardDlg.h"
#include "Language.h"
#include "Merch.h"
#include "IoViewListner.h"
#include "MerchManager.h"
#include "MmiReqQuote.h"
#include "PathFactory.h"
#include "QintorDoc.h"
#include "RealtimePrice.h"
#include "ReportScheme.h"
#include "SelectionHooks.h"
#include "SkinManager.h"
#include "SmartAttendMerch.h"
#include "StatusBarPictures.h"
#include "StringHelper.h"
#include "SysConfig.h"
#include "TextCoding.h"
#include "UtilTool.h"

namespace {

constexpr int kSbOwner = 1;  // the status bar's attention list

// A static inside a function is built at first use, so a source can be installed before this
// file's globals are initialised. While the slot is empty, ReadConnections takes
// SbDefaultConnections.
CStatusBarEx::ConnectionSource& SbConnectionSlot() {
  static CStatusBarEx::ConnectionSource source;
  return source;
}
CStatusBarEx::BalloonSink& SbBalloonSlot() {
  static CStatusBarEx::BalloonSink sink;
  return sink;
}

// The data centre's connections, each as its engine holds it (bytes once moved
// do not keep a lost connection up, and a new one is up before its first byte).
bool SbDefaultConnections(CAbsCenterManager* pCenter, CArray<CServerState, CServerState&>& aQuotes,
                          std::vector<T_NewsConnState>& aNews) {
  // False means there is no centre and both lists are untouched. True with nothing added means the
  // centre has no connections.
  if (!pCenter) return false;
  std::vector<T_ConnectionCounters> all;
  GetCenterConnectionCounters(pCenter, all);
  for (const T_ConnectionCounters& c : all) {
    // Kind 1 goes to the quote list with its login state; every other kind goes to the news list,
    // which keeps only connection state, address, port and seconds.
    if (c.iKind == 1) {
      // the engine's own state: a connection that only moved bytes (a server
      // talking nonsense) is not an authenticated one
      CServerState s;
      s.m_bConnected = c.iConnected;
      s.m_iAuthState = c.iAuthState;
      s.m_iFailedSessions = c.iFailedSessions;
      s.m_uiSecondsConnected = c.uiSeconds;
      s.m_StrAddr = c.StrAddress;
      s.m_iPort = c.iPort;
      s.m_StrName = c.StrName;
      aQuotes.Add(s);
    } else {
      T_NewsConnState n;
      n.m_bConnected = c.iConnected ? 1 : 0;
      n.m_StrAddr = c.StrAddress;
      n.m_iPort = c.iPort;
      n.m_uiSeconds = c.uiSeconds;
      aNews.push_back(n);
    }
  }
  return true;
}

CString SbText(const char16_t* key, const char16_t* def) { return CLanguage::GetInistance().TranslateText(key, def); }

COLORREF SbSkinColor(int iColor, COLORREF clrDefault) {
  unsigned long clr = clrDefault;
  // The default is put back on failure, in case the call changed the value before it failed.
  if (!CSkinManager::Ins().GetOneColor(static_cast<E_SkinOneColor>(iColor), clr)) clr = clrDefault;
  return clr;
}

COLORREF SbSchemeColor(E_SysColor eColor, COLORREF clrDefault) {
  CFaceScheme* f = CFaceScheme::Instance();
  // Before a face scheme exists the caller's default colour is used.
  return f ? f->GetSysColor(eColor) : clrDefault;
}

CString SbUtf8(const char* psz) { return psz ? CString(_Utf8ToUnicode(psz).c_str()) : CString(); }

}  // namespace

IMPLEMENT_DYNAMIC(CStatusBarEx, CStatusBar)

BEGIN_MESSAGE_MAP(CStatusBarEx, CStatusBar)
ON_WM_CREATE()
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_WM_RBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_TIMER()
ON_WM_MOUSEMOVE()
ON_MESSAGE(WM_MOUSEHOVER, OnMouseHover)
ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
ON_WM_DESTROY()
ON_WM_SETCURSOR()
ON_MESSAGE(WM_KEYSPIRIT_CHOSEN, OnSpiritResult)
ON_MESSAGE(WM_KEYSPIRIT_CLOSED, OnSpiritClosed)
ON_MESSAGE(UM_STATUS_OPEN_SPIRIT, OnOpenSpirit)
ON_EN_CHANGE(CStatusBarEx::kEditId, OnEntryChange)
END_MESSAGE_MAP()

void CStatusBarEx::SetConnectionSource(ConnectionSource source) { SbConnectionSlot() = std::move(source); }
void CStatusBarEx::SetBalloonSink(BalloonSink sink) { SbBalloonSlot() = std::move(sink); }

// An installed sink replaces the pop-up altogether; the balloon is not shown twice.
void CStatusBarEx::DeliverBalloon(const CString& StrTitle, const CString& StrText, int iKind, POINT pt) {
  if (SbBalloonSlot())
    SbBalloonSlot()(StrTitle, StrText, iKind, pt);
  else
    ShowBalloonMsg(StrTitle, StrText, iKind, &pt);
}

bool CStatusBarEx::ReadConnections(CAbsCenterManager* pCenter, CArray<CServerState, CServerState&>& aQuotes,
                                   std::vector<T_NewsConnState>& aNews) {
  if (SbConnectionSlot()) return SbConnectionSlot()(pCenter, aQuotes, aNews);
  return SbDefaultConnections(pCenter, aQuotes, aNews);
}

CStatusBarEx::T_TickerMerch::T_TickerMerch() : m_StrName(SbText(u"StatusBarEx_2728_0", u"上证指数")) {}

CStatusBarEx::CStatusBarEx() {
  m_fontEdit.CreateFont(16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, SbText(u"StatusBarEx_101_0", u"Arial"));
  // Gives the cells their default names, so there is text to draw even if no list is ever loaded.
  for (int i = 0; i < kTickerCount; ++i) m_cells[i].m_StrName = m_tickers[i].m_StrName;
  LoadImages();
}

CStatusBarEx::~CStatusBarEx() {
  // Both registrations hold this pointer, so they are withdrawn before the object goes.
  UnregisterAlarm();
  CUiNotifyCenter::GetInistance().UnRegister(this);
  FreeImages();
}

CAbsCenterManager* CStatusBarEx::Center() const {
  CQintorDoc* doc = GetAppDocument();
  // Null while there is no document or it has no centre, so callers must test the result.
  return doc ? doc->m_pAbsCenterManager : nullptr;
}

void CStatusBarEx::FreeImages() {
  // Goes through the addresses of the members so that they are nulled as well as deleted. That
  // lets this run again from LoadImages and the destructor without a double delete.
  for (Gdiplus::Image** pp : {&m_pAlarmOn, &m_pAlarmOff, &m_pNetLevel[0], &m_pNetLevel[1], &m_pNetLevel[2],
                              &m_pNetLevel[3], &m_pNetDown, &m_pRecent, &m_pEntryPicture}) {
    delete *pp;
    *pp = nullptr;
  }
}

void CStatusBarEx::LoadImages() {
  FreeImages();
  RegisterStatusBarPictures();
  // Skin type 0 takes the first id of each pair and any other type the second.
  const bool black = CSkinManager::Ins().GetSkinType() == 0;
  // clang-format off
  struct { Gdiplus::Image** pp; UINT black, white; } const kPictures[] = {
    {&m_pAlarmOn, 355, 741}, {&m_pAlarmOff, 356, 740}, {&m_pNetLevel[0], 357, 747}, {&m_pNetLevel[1], 402, 748},
    {&m_pNetLevel[2], 470, 749}, {&m_pNetLevel[3], 471, 750}, {&m_pNetDown, 358, 746}, {&m_pRecent, 420, 751},
  };
  // clang-format on
  for (const auto& p : kPictures) {
    const UINT id = black ? p.black : p.white;
    // The module is searched for per picture, since the resource may lie in a library and not in
    // the program file.
    ImageFromIDResource(AfxFindResourceHandle(MAKEINTRESOURCEW(id), u"PNG"), id, u"PNG", *p.pp);
  }
  CString path;
  // The entry picture comes from a skin file. If it is missing or unreadable the member stays
  // null, and RecalcLayout uses 222 by 25 instead of its size.
  if (CSkinManager::Ins().GetImagePath(static_cast<E_SkinImgPath>(79), path, CString()) && !path.IsEmpty()) {
    auto* image = new Gdiplus::Image(path.GetString());
    if (image->GetLastStatus() == Gdiplus::Ok && image->GetWidth() > 0)
      m_pEntryPicture = image;
    else
      delete image;
  }
}

int CStatusBarEx::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CStatusBar::OnCreate(lpCreateStruct) == -1) return -1;
  if (!m_Tip.Create(this)) return -1;
  m_nMinHeight = kMinHeight;
  SendMessage(SB_SETMINHEIGHT, kMinHeight, 0);
  // The owner also marks a cell as ready: painting skips the tickers and icons whose owner is
  // null.
  for (T_BarCell* c : {&m_cellRecent, &m_cellAlarm, &m_cellNetwork, &m_cellChat}) c->m_pOwner = this;
  for (T_BarCell& c : m_cells) c.m_pOwner = this;
  LoadTickerConfig();
  // Value 4 stands for no visible group. The hide flag of a group's first entry, at index 0, 4, 8
  // or 12, decides for the whole group, and the first group not hidden is shown.
  m_iGroup = 4;
  for (int g = 0; g < 4; ++g)
    if (!m_tickers[g * 4].m_iHide) {
      m_iGroup = g;
      break;
    }
  CUiNotifyCenter::GetInistance().Register(this);
  // Without a centre the bar is still created but has no entry field, which is why other methods
  // test m_Edit for a window.
  if (!Center()) return 0;
  if (!m_Edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_MULTILINE, m_rcEdit, this, kEditId)) return 0;
  m_Edit.SetImage(m_pEntryPicture);
  // The field's button sends this message back to the bar, where OnOpenSpirit opens the dialog.
  m_Edit.SetButtonClickedMessageId(UM_STATUS_OPEN_SPIRIT);
  m_Edit.SetOwner(this);
  m_Edit.SetTipText(SbText(u"StatusBarEx_102_0", u"股票代码/首字母/板块"));
  m_Edit.SetTipColor(RGB(137, 142, 148));
  m_Edit.SetBkColorref(SbSkinColor(58, RGB(25, 24, 30)));
  m_Edit.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_fontEdit.GetSafeHandle()), 0);
  return 0;
}

void CStatusBarEx::OnDestroy() {
  KillTimer(kRepaintTimer);
  KillTimer(kRotateTimer);
  if (m_Tip.GetSafeHwnd()) m_Tip.DestroyWindow();
  CStatusBar::OnDestroy();
}

// Nothing is erased, because OnPaint covers the whole client area from a back buffer; erasing
// first would flicker.
BOOL CStatusBarEx::OnEraseBkgnd(CDC*) { return TRUE; }

void CStatusBarEx::OnSize(UINT nType, int cx, int cy) {
  // A minimised or empty bar keeps its last layout.
  if (cx > 0 && cy > 0) {
    // Has to precede the edit field's move, which uses the m_rcEdit computed here.
    RecalcLayout();
    if (m_Edit.GetSafeHwnd()) {
      m_Edit.SetEditArea(30, 0, 15, 2, m_rcEdit.Width() - 2, m_rcEdit.Height() - 2);
      m_Edit.MoveWindow(&m_rcEdit, TRUE);
    }
  }
  CStatusBar::OnSize(nType, cx, cy);
}

void CStatusBarEx::RecalcLayout() {
  CRect r;
  GetClientRect(&r);
  r.top += 1;
  const int h = r.Height();
  CRect& net = m_cellNetwork.m_rect;
  // The right side is laid out from the edge inwards. With a client width of 1000, network takes
  // 971 to 995, alarm 939 to 955, recent 904 to 923, and an entry field 222 wide takes 666 to 888.
  net.top = r.top + (h - 18) / 2;
  net.bottom = net.top + 18;
  net.right = r.right - 5;
  net.left = net.right - 24;
  CRect& alarm = m_cellAlarm.m_rect;
  alarm.SetRect(net.left - 16 - 16, net.top, net.left - 16, net.bottom);
  CRect& recent = m_cellRecent.m_rect;
  recent.SetRect(alarm.left - 16 - 19, net.top, alarm.left - 16, net.bottom);
  const int w = m_pEntryPicture ? static_cast<int>(m_pEntryPicture->GetWidth()) : 222;
  const int eh = m_pEntryPicture ? static_cast<int>(m_pEntryPicture->GetHeight()) : 25;
  m_rcEdit.SetRect(recent.left - 16 - w, r.top, recent.left - 16, r.bottom);
  // A field lower than the bar is centred at its picture's height; otherwise it fills the bar from
  // top to bottom.
  if (eh < h) {
    m_rcEdit.top = r.top + 1 + (h - eh) / 2;
    m_rcEdit.bottom = m_rcEdit.top + eh;
  }
  // The chat cell takes 25 pixels left of the entry field. Otherwise it gets an empty rectangle,
  // which no click can hit.
  CSysConfig* config = CSysConfig::Instance();
  if (config && config->m_bImVersion)
    m_cellChat.m_rect.SetRect(m_rcEdit.left - 25, r.top, m_rcEdit.left, r.bottom);
  else
    m_cellChat.m_rect.SetRect(-1, -1, -1, -1);
  int gap = 15;
  if (CMainFrame* frame = CMainFrame::GetInstance(); frame && frame->m_hWndMDIClient) {
    CRect mdi;
    ::GetClientRect(frame->m_hWndMDIClient, &mdi);
    if (mdi.Height() >= 800) gap = 80;
  }
  m_cells[0].m_rect.SetRect(r.left + 10, r.top, r.left + 10 + kCellWidth, r.bottom);
  for (int k = 1; k < 4; ++k) {
    const int prev = m_cells[k - 1].m_rect.right;
    const int right = prev + gap + kCellWidth;
    // A cell that would end less than 10 pixels before the entry field gets zero width at its
    // neighbour's right edge. The next one starts from the same edge, so it collapses too, and
    // DrawTicker skips them.
    if (right > m_rcEdit.left - 10)
      m_cells[k].m_rect.SetRect(prev, r.top, prev, r.bottom);
    else
      m_cells[k].m_rect.SetRect(prev + gap, r.top, right, r.bottom);
  }
  // All groups lie on the same four places, so a hit test on cells 0 to 3 holds for whichever
  // group is shown.
  for (int i = 4; i < kTickerCount; ++i) m_cells[i].m_rect = m_cells[i % 4].m_rect;
}

// ---- painting ----

void CStatusBarEx::OnPaint() {
  CPaintDC paint(this);
  CRect rc;
  GetClientRect(&rc);
  CDC dc;
  dc.CreateCompatibleDC(&paint);
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(&paint, std::max(1, rc.Width()), std::max(1, rc.Height()));
  CBitmap* oldBmp = dc.SelectObject(&bmp);
  dc.SetBkMode(TRANSPARENT);
  dc.FillSolidRect(rc, SbSkinColor(35, RGB(28, 28, 32)));
  dc.SetTextColor(SbSkinColor(56, RGB(170, 170, 170)));
  LOGFONTW lf{};
  // A negative height asks for the height of the characters, not of the line cell.
  lf.lfHeight = -12;
  lf.lfWeight = 400;
  lf.lfCharSet = 0;
  lf.lfOutPrecision = 3;
  const CString face = gFontFactory.GetExistFontName(SbText(u"StatusBarEx_1712_0", u"Arial").GetString());
  // Cut to leave room for the terminator, since a longer face name would not fit the fixed array.
  wcsncpy_s(lf.lfFaceName, face.GetString(), LF_FACESIZE - 1);
  CFont font;
  if (font.CreateFontIndirect(&lf)) {
    CFont* old = dc.SelectObject(&font);
    // A notice replaces the tickers and may run from the first cell up to the entry field. Without
    // one the current group is drawn, and group 4 draws nothing.
    if (!m_StrNotice.IsEmpty()) {
      CRect line(m_cells[0].m_rect.left, m_cells[0].m_rect.top, m_rcEdit.left - 10, m_cells[0].m_rect.bottom);
      dc.SetTextColor(SbSkinColor(36, RGB(200, 200, 200)));
      dc.DrawText(m_StrNotice, line, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
      dc.SetTextColor(SbSkinColor(56, RGB(170, 170, 170)));
    } else if (m_iGroup >= 0 && m_iGroup < 4) {
      for (int i = m_iGroup * 4; i < m_iGroup * 4 + 4; ++i) DrawTicker(dc, m_cells[i]);
    }
    if (m_cellNetwork.m_pOwner && !m_cellNetwork.m_rect.IsRectEmpty()) {
      // The level is clamped because it indexes four pictures. A lost quote connection shows its
      // own picture whatever the level is.
      Gdiplus::Image* pic = m_bQuoteConnected ? m_pNetLevel[std::clamp(m_iSignalLevel, 0, 3)] : m_pNetDown;
      // The first level's picture sets the size for all states, so the icon keeps its size when
      // the state changes.
      DrawIcon(dc, m_cellNetwork, m_pNetLevel[0], pic);
    }
    // The icon needs both the data centre and an alarm centre, so it is absent until both exist.
    if (m_cellAlarm.m_pOwner && Center() && GetBarAlarmCenter())
      DrawIcon(dc, m_cellAlarm, m_pAlarmOn, GetBarAlarmCenter()->GetAlarmFlag() ? m_pAlarmOn : m_pAlarmOff);
    if (m_cellRecent.m_pOwner && !m_cellRecent.m_rect.IsRectEmpty())
      DrawIcon(dc, m_cellRecent, m_pNetLevel[0], m_pRecent);
    CPen top(PS_SOLID, 1, SbSkinColor(37, RGB(60, 60, 66)));
    CPen below(PS_SOLID, 1, SbSkinColor(38, RGB(16, 16, 18)));
    CPen* oldPen = dc.SelectObject(&top);
    dc.MoveTo(rc.left, rc.top);
    dc.LineTo(rc.right, rc.top);
    dc.SelectObject(&below);
    dc.MoveTo(rc.left, rc.top + 1);
    dc.LineTo(rc.right, rc.top + 1);
    // The pens and the font are local, and GDI cannot delete an object still selected into a DC.
    dc.SelectObject(oldPen);
    dc.SelectObject(old);
  }
  paint.BitBlt(0, 0, rc.Width(), rc.Height(), &dc, 0, 0, SRCCOPY);
  // bmp is destroyed before dc, so the old bitmap must be back in place first.
  dc.SelectObject(oldBmp);
}

void CStatusBarEx::DrawTicker(CDC& dc, const T_BarCell& c) {
  if (c.m_rect.Width() < 1 || c.m_rect.Height() < 1 || !c.m_pOwner) return;
  const CRect& r = c.m_rect;
  // Measured while the normal font is selected. The bold font chosen below would give a different
  // width.
  CRect name(r.left, r.top, r.left + dc.GetTextExtent(c.m_StrName).cx + 5, r.bottom);
  dc.SetTextColor(SbSkinColor(36, RGB(200, 200, 200)));
  dc.DrawText(c.m_StrName, name, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  LOGFONTW lf{};
  lf.lfHeight = -13;
  lf.lfWeight = 700;
  lf.lfOutPrecision = 3;
  const CString face = SbText(u"StatusBarEx_1712_0", u"Arial");
  wcsncpy_s(lf.lfFaceName, face.GetString(), LF_FACESIZE - 1);
  CFont bold;
  bold.CreateFontIndirect(&lf);
  CFont* old = dc.SelectObject(&bold);
  COLORREF state = SbSchemeColor(ESCKeep, RGB(220, 220, 220));
  bool fall = false, rise = false;
  // judged without blanks: a zero change is " -", which is flat, not a fall
  CString changeText = c.m_StrChange;
  changeText.Trim();
  // The length test separates a fall from the placeholder: "-1.25" is a fall, while "-" alone
  // keeps the flat colour.
  if (changeText.Find(u'-') >= 0 && changeText.GetLength() >= 2) {
    state = SbSchemeColor(ESCFall, RGB(0, 200, 0));
    fall = true;
  } else if (changeText.Find(u'+') >= 0) {
    state = SbSchemeColor(ESCRise, RGB(255, 60, 60));
    rise = true;
  }
  dc.SetTextColor(state);
  CRect price(name.right + 5, r.top + 2, name.right + 5 + dc.GetTextExtent(c.m_StrPrice).cx, r.bottom);
  dc.DrawText(c.m_StrPrice, price, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  const int percentWidth = dc.GetTextExtent(c.m_StrPercent).cx;
  // The price is always drawn, and the percent and then the change only if they fit. In a cell 200
  // wide with a name of 60 and a price of 50, 90 remain: a percent of 40 needs 53 and takes 42,
  // which leaves 48 for a change up to 42 wide.
  if (r.Width() - name.Width() - price.Width() >= percentWidth + 13) {
    CRect percent(r.right - 5 - percentWidth - 2, r.top + 2, r.right - 5, r.bottom);
    dc.DrawText(c.m_StrPercent, percent, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // The text without its sign. A rise is drawn this way, with its colour standing for the plus,
    // while a fall keeps its minus.
    const CString bare = c.m_StrChange.Mid(1);
    if (r.Width() - name.Width() - price.Width() - percent.Width() >= dc.GetTextExtent(bare).cx + 6) {
      CRect change(price.right, r.top + 2, percent.left, r.bottom);
      dc.DrawText(rise ? bare : c.m_StrChange, change, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
  }
  (void)fall;
  dc.SelectObject(old);
  dc.SetTextColor(SbSkinColor(56, RGB(170, 170, 170)));
}

void CStatusBarEx::DrawIcon(CDC& dc, const T_BarCell& c, Gdiplus::Image* pReference, Gdiplus::Image* pPicture) {
  if (!pPicture) return;
  // The reference gives only the size; pPicture is what gets drawn. Pictures of different sizes
  // thus appear equally large in one cell.
  Gdiplus::Image* ref = pReference ? pReference : pPicture;
  const int s = static_cast<int>(std::min(ref->GetWidth(), ref->GetHeight()));
  CRect sq = c.m_rect;
  // A smaller picture is centred and a larger one squeezed into the cell. In a cell 24 by 18, a
  // side of 18 starts 3 from the left, while a side of 30 fills the full 24 by 18.
  if (s < sq.Height()) {
    sq.top += (sq.Height() - s) / 2;
    sq.bottom = sq.top + s;
  }
  if (s < sq.Width()) {
    sq.left += (sq.Width() - s) / 2;
    sq.right = sq.left + s;
  }
  Gdiplus::Graphics g(dc.GetSafeHdc());
  DrawImage(g, pPicture, Gdiplus::Rect(sq.left, sq.top, sq.Width(), sq.Height()), 1, 0, 1);
}

void CStatusBarEx::InvalidateBesideEntry() {
  if (!GetSafeHwnd()) return;
  CRect rc;
  GetClientRect(&rc);
  // Two strips leave out the entry field and 10 pixels on either side, so the regular repaint does
  // not disturb typing. The tickers end at that same margin.
  CRect left = rc, right = rc;
  left.right = m_rcEdit.left - 10;
  right.left = m_rcEdit.right + 10;
  InvalidateRect(&left, FALSE);
  InvalidateRect(&right, FALSE);
}

// ---- start, stop, timers ----

void CStatusBarEx::RegisterAlarm() {
  IBarAlarmCenter* center = GetBarAlarmCenter();
  // Registering again with the same centre does nothing, so repeated starts do not add the bar
  // twice. A null centre just drops the old registration.
  if (center == m_pAlarmCenter) return;
  UnregisterAlarm();
  if (center) center->AddNotify(this);
  m_pAlarmCenter = center;
}

void CStatusBarEx::UnregisterAlarm() {
  // only the centre registered with, and only while it is still the one installed
  if (m_pAlarmCenter && m_pAlarmCenter == GetBarAlarmCenter()) m_pAlarmCenter->DelNotify(this);
  m_pAlarmCenter = nullptr;
}

void CStatusBarEx::OnStart() {
  // The list read at creation is read again, since its file depends on the user name. It must come
  // before the rotation timer, whose interval the file may set.
  LoadTickerConfig();
  m_bStarted = 1;
  // Collecting also refreshes the merch pointer in each entry; attending then subscribes the ones
  // found.
  AttendTickerMerchs(CollectTickerMerchs());
  RegisterAlarm();
  if (GetSafeHwnd()) {
    SetTimer(kRepaintTimer, kRepaintMs, nullptr);
    // The interval is taken when the timer is set, so a later SetRotateInterval does not change a
    // timer that is already running.
    SetTimer(kRotateTimer, static_cast<UINT>(m_iRotateSeconds) * 1000u, nullptr);
  }
}

void CStatusBarEx::OnStop() {
  m_bStarted = 0;
  // Gives up the subscriptions only; the timers run on until OnDestroy.
  if (CAbsCenterManager* c = Center()) c->RemoveSmartAttendMerchs(kSbOwner);
}

void CStatusBarEx::SetRotateInterval(int iSeconds) {
  // a zero would make a busy timer, a negative one wraps
  m_iRotateSeconds = std::clamp(iSeconds, 1, kMaxRotateSeconds);
}

void CStatusBarEx::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kRepaintTimer)
    OnRepaintTick();
  else if (nIDEvent == kRotateTimer)
    Rotate();
  else
    CStatusBar::OnTimer(nIDEvent);
}

void CStatusBarEx::OnRepaintTick() {
  CAbsCenterManager* c = Center();
  if (!c || !c->IsOfflineMode()) {
    // Ticks 0, 11, 22 and so on refresh the prices, and 0, 31, 62 the connection text. The counter
    // stands still in offline mode.
    if (m_uiTicks % 11 == 0) {
      m_iSignalLevel = 3;
      // nothing posts the frame its ticker notice: the bar takes the new prices itself
      UpdateTickerValues();
    }
    if (m_uiTicks % 31 == 0) BuildConnectionText();
    ++m_uiTicks;
  }
  PrepareSpiritIndex();
  // Repaints on each tick, offline too, so values changed elsewhere also become visible.
  InvalidateBesideEntry();
}

void CStatusBarEx::PrepareSpiritIndex() {
  // a new list of the frame's hot keys gets its spirits' index now, not at the first keystroke
  CMainFrame* frame = DYNAMIC_DOWNCAST(CMainFrame, GetParentFrame());
  if (!frame) frame = CMainFrame::GetInstance();
  if (!frame || !frame->GetSafeHwnd()) return;
  uint64_t revision = 0;
  const CArray<CHotKey, CHotKey&>& keys = frame->GetHotKeys(revision);
  // Revision 0 is treated as no list, and a revision already handled is not indexed again.
  if (revision == 0 || revision == m_uSpiritRevision) return;
  // Remembered even when the list is empty, so an empty one is not tried again until its revision
  // changes.
  m_uSpiritRevision = revision;
  if (keys.GetSize() > 0) CKeyBoardDlg::PrepareSharedIndex(keys, 6, revision);
}

void CStatusBarEx::ShowNotice(const CString& StrText) {
  m_StrNotice = StrText;
  // Counted in rotation ticks. The first takes 2 to 1 and the second clears the notice, so with a
  // 5 second interval it stays between 5 and 10 seconds.
  m_iNoticeTicks = StrText.IsEmpty() ? 0 : 2;
  if (GetSafeHwnd()) Invalidate(TRUE);
}

void CStatusBarEx::Rotate() {
  if (m_iNoticeTicks > 0) {
    // the tickers wait under the notice
    if (--m_iNoticeTicks == 0) ShowNotice(CString());
    return;
  }
  // The group holds still while the pointer is on a ticker, so a double click meets the entry the
  // user sees.
  if (m_bOverTicker) return;
  const int previous = m_iGroup;
  int g = m_iGroup + 1;
  int wraps = 0;
  // Looks for the next group not hidden, going round once. From group 1 with only group 1 visible
  // it tries 2, 3, 0 and ends at 1 again, with no repaint. If all are hidden, the second wrap
  // gives 4, and a later call starts again from 0.
  for (;;) {
    if (g >= 4) {
      if (++wraps == 2) {
        g = 4;
        break;
      }
      g = 0;
    }
    if (!m_tickers[g * 4].m_iHide) break;
    ++g;
  }
  m_iGroup = g;
  if (m_iGroup != previous && GetSafeHwnd()) Invalidate(TRUE);
}

// ---- the ticker list ----

std::vector<CMerch*> CStatusBarEx::CollectTickerMerchs() {
  std::vector<CMerch*> out;
  CAbsCenterManager* c = Center();
  if (!c) return out;
  for (T_TickerMerch& t : m_tickers) {
    CMerch* m = nullptr;
    // The pointer is nulled when the search fails, so a stale or half-set value is never stored.
    if (!c->GetMerchManager().FindMerch(t.m_StrCode, t.m_iMarket, m)) m = nullptr;
    t.m_pMerch = m;
    if (m) out.push_back(m);
  }
  return out;
}

void CStatusBarEx::AttendTickerMerchs(const std::vector<CMerch*>& aMerchs) {
  CAbsCenterManager* c = Center();
  if (!c) return;
  // The old list is dropped first, so merchs no longer shown lose their subscription.
  c->RemoveSmartAttendMerchs(kSbOwner);
  CMmiReqRealtimePrice req;
  // One request serves the whole list: with three merchs, the first fills the request's own fields
  // and the other two are attached. With no merch, no request is made.
  bool first = true;
  for (CMerch* m : aMerchs) {
    if (!m) continue;
    CSmartAttendMerch a;
    a.m_pMerch = m;
    a.m_uiDataKinds = EDKFRealtimePrice;
    c->AddSmartAttendMerch(a, kSbOwner);
    // the first prices; the pushes follow
    if (first) {
      req.m_iMarketId = m->m_iMarketId;
      req.m_StrMerchCode = m->m_StrMerchCode;
      first = false;
    } else {
      req.m_aAttachMerchs.Add(CMerchKey(m->m_iMarketId, m->m_StrMerchCode));
    }
  }
  if (!first) c->RequestData(&req);
  c->CommitRequests();
}

void CStatusBarEx::UpdateTickerValues() {
  // Looked up anew each time, so the pointers used below come from the merch manager's present
  // list and not from an earlier one.
  const std::vector<CMerch*> found = CollectTickerMerchs();
  for (int i = 0; i < kTickerCount; ++i) {
    T_BarCell& cell = m_cells[i];
    CMerch* m = m_tickers[i].m_pMerch;
    const bool listed = m && std::find(found.begin(), found.end(), m) != found.end();
    if (!listed || !m->m_pRealtimePrice) {
      // An unknown merch or one without prices shows dashes, so old figures do not linger.
      cell.m_StrPrice = cell.m_StrChange = cell.m_StrPercent = u"-";
      continue;
    }
    const float p = m->m_pRealtimePrice->m_fPriceNew;
    const float c = m->m_pRealtimePrice->m_fPricePrevClose;
    const LONG d = m->m_iSaveDec;
    cell.m_StrPrice = Float2SymbolString(p, p, d, 0, 1, 0, 0);
    cell.m_StrChange = u"-";
    if (p != 0 && c != 0) {
      cell.m_StrChange = Float2SymbolString(p - c, 0, d, 0, 1, 0, 0);
      // With a new price of 10.50 and a previous close of 10.00, the change is 0.50 and the
      // percent 5. The test above keeps the division away from zero.
      cell.m_StrPercent = Float2SymbolString((p - c) / c * 100.f, 0, 2, 0, 1, 1, 0);
    } else if (p == 0 && c != 0) {
      cell.m_StrChange = cell.m_StrPercent = u"-";
      // With no new price yet, the previous close is shown as the price, with dashes beside it.
      cell.m_StrPrice = Float2SymbolString(c, c, d, 0, 1, 0, 0);
    } else {
      // no previous close: no percent to show, not an older one
      cell.m_StrPercent = u"-";
    }
  }
}

// The ticker list of one file into aOut (slots it does not name are left as
// they are); false when the file has no list. *pSeconds: the interval it
// names (none when absent); *pReadOnly: its read-only flag (left when absent).
bool CStatusBarEx::ReadTickerFile(const CString& StrPath, T_TickerMerch* aOut, std::optional<int>* pSeconds,
                                  int* pReadOnly) {
  TiXmlDocument doc;
  TiXmlElement* root = nullptr;
  if (LoadTiXmlDoc(doc, StrPath.GetString())) {
    root = doc.RootElement();
    // The expected element may be the root or a direct child of another root.
    if (root && std::string(root->Value()) != GetXmlRootElement()) root = doc.FirstChildElement(GetXmlRootElement());
  }
  // Returns before the outputs are written, so the caller's earlier values stand when the file is
  // missing or has no list.
  if (!root) return false;
  int readOnly = 0;
  if (pReadOnly && root->QueryIntAttribute(GetXmlRootElementAttrReadOnly(), &readOnly) == TIXML_SUCCESS)
    *pReadOnly = readOnly;
  if (pSeconds) pSeconds->reset();
  TiXmlElement* e = root->FirstChildElement();
  bool first = true;
  // The first child may have any name, but later steps go to merch elements only. The timer is
  // therefore read only when it comes first, which is where SaveTickerConfig puts it.
  for (; e; e = e->NextSiblingElement("merch"), first = false) {
    const std::string name = e->Value();
    if (name == "timer") {
      int seconds = 0;
      if (first && pSeconds && e->QueryIntAttribute("timer", &seconds) == TIXML_SUCCESS) *pSeconds = seconds;
      continue;
    }
    if (name != "merch") continue;
    int order = -1;
    e->QueryIntAttribute("order", &order);
    // A missing order stays -1 and is skipped like one out of range. If two entries share an
    // order, the later one wins.
    if (order < 0 || order >= kTickerCount) continue;
    const char* code = e->Attribute("code");
    const char* merchName = e->Attribute("name");
    const char* market = e->Attribute("market");
    // Code, name and market are required, and an entry lacking one leaves its slot alone. The hide
    // flag is optional and defaults to shown.
    if (!code || !merchName || !market) continue;
    int hide = 0;
    e->QueryIntAttribute("hide", &hide);
    T_TickerMerch t;
    t.m_StrName = SbUtf8(merchName);
    t.m_StrCode = SbUtf8(code);
    t.m_iMarket = atoi(market);
    t.m_iHide = hide > 0 ? 1 : 0;
    aOut[order] = t;
  }
  return true;
}

// Each entry's merch looked up again; a found merch names its entry.
void CStatusBarEx::FindTickerMerchs(T_TickerMerch* aEntries) const {
  CAbsCenterManager* c = Center();
  // Without a centre the loop does not run, and the entries keep their names and pointers.
  for (int i = 0; c && i < kTickerCount; ++i) {
    T_TickerMerch& t = aEntries[i];
    CMerch* m = nullptr;
    if (!c->GetMerchManager().FindMerch(t.m_StrCode, t.m_iMarket, m)) m = nullptr;
    t.m_pMerch = m;
    if (m) t.m_StrName = CUtilTool::GetInistance().GetMerchNameUseLanguage(*m, EGMMDispFirst);
  }
}

void CStatusBarEx::LoadTickerConfig() {
  CAbsCenterManager* c = Center();
  if (!c) return;
  CString path;
  if (CPathFactory::GetExistConfigFileName(path, u"StatusBarMerch.xml", c->GetUserName())) {
    std::optional<int> seconds;
    // Starts from the current flag, because a file without the attribute leaves the value as
    // passed in.
    int readOnly = m_bReadOnly;
    if (ReadTickerFile(path, m_tickers, &seconds, &readOnly)) {
      m_bReadOnly = readOnly;
      if (seconds) SetRotateInterval(*seconds);
    }
  }
  FindTickerMerchs(m_tickers);
  // Copied after the search, which may have replaced the file's names with names in the current
  // language.
  for (int i = 0; i < kTickerCount; ++i) m_cells[i].m_StrName = m_tickers[i].m_StrName;
}

void CStatusBarEx::GetDefaultTickers(T_TickerMerch* aOut) const {
  // Reset first, since the file fills only the slots it names. The null arguments keep the bar's
  // own interval and read-only flag out of this.
  for (int i = 0; i < kTickerCount; ++i) aOut[i] = T_TickerMerch();
  ReadTickerFile(CPathFactory::GetPublicConfigPath() + u"StatusBarMerch.xml", aOut, nullptr, nullptr);
  FindTickerMerchs(aOut);
}

void CStatusBarEx::SaveTickerConfig() {
  CAbsCenterManager* c = Center();
  if (m_bReadOnly || !c) return;
  const CString path = CPathFactory::GetSaveConfigFileName(u"StatusBarMerch.xml", c->GetUserName());
  if (path.IsEmpty()) return;
  TiXmlDocument doc;
  // the frame says readonly="0", so the list written is read back as writable
  TiXmlElement* root = ConstructQintorAppXmlDocHeader(doc, "StatusBarMerch");
  TiXmlElement timer("timer");
  timer.SetAttribute("timer", m_iRotateSeconds);
  // Must stay the first child, or ReadTickerFile will not find the interval.
  root->InsertEndChild(timer);
  for (int i = 0; i < kTickerCount; ++i) {
    const T_TickerMerch& t = m_tickers[i];
    TiXmlElement e("merch");
    // The slot number is written out, so hidden and default entries return to the same place when
    // read.
    e.SetAttribute("order", i);
    e.SetAttribute("name", _UnicodeToUtf8(t.m_StrName.GetString()).c_str());
    e.SetAttribute("market", t.m_iMarket);
    e.SetAttribute("code", _UnicodeToUtf8(t.m_StrCode.GetString()).c_str());
    e.SetAttribute("hide", t.m_iHide);
    root->InsertEndChild(e);
  }
  SaveTiXmlDoc(doc, path.GetString());
}

void CStatusBarEx::SetTickerEntry(int iIndex, const T_TickerMerch& Entry) {
  if (iIndex < 0 || iIndex >= kTickerCount) return;
  // The entry is taken over with whatever pointer it carries, which the search below then
  // replaces.
  m_tickers[iIndex] = Entry;
  m_cells[iIndex].m_StrName = LgConvertTS(Entry.m_StrName);
  CMerch* m = nullptr;
  if (CAbsCenterManager* c = Center(); c && c->GetMerchManager().FindMerch(Entry.m_StrCode, Entry.m_iMarket, m))
    m_tickers[iIndex].m_pMerch = m;
  else
    m_tickers[iIndex].m_pMerch = nullptr;
  // The whole list is subscribed again, which also drops the merch replaced here. Values follow
  // after that, then the repaint and the saved file.
  AttendTickerMerchs(CollectTickerMerchs());
  UpdateTickerValues();
  InvalidateBesideEntry();
  SaveTickerConfig();
}

// ---- mouse ----

void CStatusBarEx::OnLButtonDown(UINT nFlags, CPoint point) {
  m_Tip.Hide();
  if (CMainFrame* frame = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd())) {
    (void)frame;
    // The empty branches for network and chat are needed: they keep a click there from reaching
    // SetFocus.
    if (m_cellNetwork.m_rect.PtInRect(point)) {
    } else if (m_cellRecent.m_rect.PtInRect(point)) {
      frame->PostMessage(WM_COMMAND, kCmdShowRecentMerch, 0);
    } else if (m_cellAlarm.m_rect.PtInRect(point)) {
      ShowAlarmDialog(true);
    } else if (m_cellChat.m_rect.PtInRect(point)) {
    } else {
      SetFocus();
    }
  }
  CStatusBar::OnLButtonDown(nFlags, point);
}

void CStatusBarEx::OnRButtonDown(UINT nFlags, CPoint point) {
  m_Tip.Hide();
  CStatusBar::OnRButtonDown(nFlags, point);
  // a right click on the tickers opens their settings
  for (int k = 0; k < 4; ++k)
    if (m_cells[k].m_rect.PtInRect(point) ||
        (m_iGroup >= 0 && m_iGroup <= 3 && m_cells[m_iGroup * 4 + k].m_rect.PtInRect(point))) {
      // The settings window is reached through a hook; if none is installed, the click has no
      // effect.
      if (auto settings = GetSelectionHooks().pfnStatusSettings) settings(this);
      return;
    }
}

void CStatusBarEx::OnLButtonDblClk(UINT nFlags, CPoint point) {
  m_Tip.Hide();
  CStatusBar::OnLButtonDblClk(nFlags, point);
  // Group 4 means nothing is shown, and its index would lie past the cells.
  if (m_iGroup < 0 || m_iGroup > 3) return;
  for (int k = 0; k < 4; ++k)
    if (m_cells[m_iGroup * 4 + k].m_rect.PtInRect(point)) {
      OpenTickerMerch(m_iGroup * 4 + k);
      return;
    }
}

void CStatusBarEx::OpenTickerMerch(int iIndex) {
  if (iIndex < 0 || iIndex >= kTickerCount) return;
  CMainFrame* frame = CMainFrame::GetInstance();
  CAbsCenterManager* c = frame ? frame->GetCenterManager() : nullptr;
  if (!c) return;
  const T_TickerMerch& t = m_tickers[iIndex];
  CMerch* m = nullptr;
  if (!c->GetMerchManager().FindMerch(t.m_StrCode, t.m_iMarket, m) || !m) return;
  // The entry's own market and code are passed on; the merch found serves to choose the view
  // command.
  frame->ShowMerchByCode(t.m_iMarket, t.m_StrCode, CReportScheme::IsHKMerch(m) ? 33389 : 33351);
}

int CStatusBarEx::ShowAlarmDialog(bool bCheckRight) {
  CMainFrame* frame = CMainFrame::GetInstance();
  if (!frame) return 0;
  // The right is tested only when the caller asks for it. The result 1 means this test was passed,
  // even if no alarm window hook is installed.
  if (bCheckRight && !frame->HasFuncRight(u"TJXGQ", true)) return 0;
  // the alarm pop-up belongs to the alarm library
  if (auto toggle = GetAlarmWindowHooks().pfnToggleAlarmWindow) toggle();
  return 1;
}

void CStatusBarEx::OnMouseMove(UINT nFlags, CPoint point) {
  // Tracking is armed once, and the hover and leave handlers clear the flag so that the next move
  // arms it again. Resting for 400 ms counts as hovering.
  if (!m_bTracking) {
    TRACKMOUSEEVENT t{};
    t.cbSize = sizeof(t);
    t.dwFlags = TME_HOVER | TME_LEAVE;
    t.hwndTrack = m_hWnd;
    t.dwHoverTime = 400;
    m_bTracking = TrackMouseEvent(&t) ? 1 : 0;
  }
  m_ptLast = point;
  ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
  CStatusBar::OnMouseMove(nFlags, point);
  // Worked out anew on each move; Rotate reads it to hold the group.
  m_bOverTicker = 0;
  for (int k = 0; k < 4; ++k)
    if (m_cells[k].m_rect.PtInRect(point)) m_bOverTicker = 1;
}

LRESULT CStatusBarEx::OnMouseHover(WPARAM, LPARAM lParam) {
  m_bTracking = 0;
  // The cast to short keeps the sign, since the coordinates are packed as 16-bit values.
  const CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
  if (m_cellNetwork.m_rect.PtInRect(pt) && !IsMainMinimized()) {
    // The earlier balloon is closed first, so a repeated hover does not leave two.
    CloseBalloon();
    ShowBalloon(SbText(u"StatusBarEx_1379_0", u"网络连接"), m_StrConnect, 1, m_cellNetwork.m_rect);
  }
  return Default();
}

LRESULT CStatusBarEx::OnMouseLeave(WPARAM, LPARAM) {
  m_bTracking = 0;
  m_bOverTicker = 0;
  m_Tip.Hide();
  m_ptLast = CPoint(-1, -1);
  return Default();
}

BOOL CStatusBarEx::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  // OnMouseMove sets the arrow itself, and returning TRUE stops the default handling from changing
  // it.
  if (message == WM_MOUSEMOVE) return TRUE;
  return CStatusBar::OnSetCursor(pWnd, nHitTest, message);
}

// ---- entry field and keyboard spirit ----

void CStatusBarEx::SetEditText(const CString& StrText) {
  if (!m_Edit.GetSafeHwnd()) return;
  // While this is set OnEntryChange ignores changes, so text set by the program is not passed to
  // the dialog as typing.
  m_bSettingEntry = true;
  m_Edit.SetWindowText(StrText);
  m_bSettingEntry = false;
}

LRESULT CStatusBarEx::OnSpiritResult(WPARAM wParam, LPARAM) {
  // The message hands over ownership of the key. It is not used here but still has to be freed.
  delete reinterpret_cast<CHotKey*>(wParam);
  return 1;
}

LRESULT CStatusBarEx::OnSpiritClosed(WPARAM, LPARAM) {
  // The dialog is gone, so the frame should no longer direct its results to a window.
  if (CMainFrame* frame = CMainFrame::GetInstance()) frame->SetKeySpiritTarget(static_cast<CWnd*>(nullptr), 6);
  return 1;
}

LRESULT CStatusBarEx::OnOpenSpirit(WPARAM, LPARAM) {
  OpenKeySpirit();
  return 1;
}

void CStatusBarEx::OpenKeySpirit() {
  CMainFrame* frame = DYNAMIC_DOWNCAST(CMainFrame, GetParentFrame());
  if (!frame) frame = CMainFrame::GetInstance();
  if (!frame || !frame->GetSafeHwnd()) return;
  frame->CloseKeySpirit();
  // If the old dialog is still there after the close, no second one is made.
  if (frame->GetKeySpiritDlg()) return;
  frame->SetKeySpiritTarget(static_cast<CWnd*>(nullptr), 6);
  uint64_t revision = 0;
  const CArray<CHotKey, CHotKey&>& keys = frame->GetHotKeys(revision);
  auto* dlg = new CKeyBoardDlg(keys, frame, 6, revision);
  frame->AdoptKeySpiritDlg(dlg);
  if (!dlg->Create(CKeyBoardDlg::kTemplateId, frame)) {
    // The frame took the pointer before Create, so after a failure it must forget it before the
    // dialog is deleted.
    frame->ForgetKeySpiritDlg(dlg);
    delete dlg;
    return;
  }
  CRect w;
  dlg->GetWindowRect(&w);
  CRect field = m_rcEdit;
  ClientToScreen(&field);
  // The lower edges are aligned, so the dialog opens upwards: a field ending at 1000 and a height
  // of 300 give a top of 700.
  dlg->MoveWindow(field.left, field.bottom - w.Height(), w.Width(), w.Height(), TRUE);
  dlg->ShowWindow(SW_SHOW);
}

void CStatusBarEx::OnEntryChange() {
  if (m_bSettingEntry || !m_Edit.GetSafeHwnd()) return;
  m_Edit.SetFocus();
  CMainFrame* frame = CMainFrame::GetInstance();
  if (!frame) return;
  // Typing is passed on only to a dialog that is already open; this method opens none.
  if (auto* dlg = dynamic_cast<CKeyBoardDlg*>(frame->GetKeySpiritDlg()); dlg && dlg->GetSafeHwnd()) {
    CString text;
    m_Edit.GetWindowText(text);
    dlg->SetEditText(text);
    dlg->SetSearchText(text);
  }
}

// ---- language and skin ----

bool CStatusBarEx::UiNotifyUpdate() {
  CAbsCenterManager* c = Center();
  // Without a centre the names cannot be looked up, so nothing is changed and false is returned.
  if (!c) return false;
  m_Edit.SetTipText(SbText(u"StatusBarEx_102_0", u"股票代码/首字母/板块"));
  if (m_Edit.GetSafeHwnd()) m_Edit.Invalidate();
  for (int i = 0; i < kTickerCount; ++i) {
    T_TickerMerch& t = m_tickers[i];
    CMerch* m = nullptr;
    // An entry whose merch is not found keeps its old name, which is still copied to the cell.
    if (c->GetMerchManager().FindMerch(t.m_StrCode, t.m_iMarket, m) && m)
      t.m_StrName = CUtilTool::GetInistance().GetMerchNameUseLanguage(*m, EGMMDispFirst);
    m_cells[i].m_StrName = t.m_StrName;
  }
  if (GetSafeHwnd()) Invalidate();
  return true;
}

void CStatusBarEx::SkinNotifyUpdate(const E_SkinFaceUpdate&) {
  // Deletes the picture the entry field was given, so the new one must be set before the field is
  // redrawn.
  LoadImages();
  m_Edit.SetBkColorref(SbSkinColor(58, RGB(25, 24, 30)));
  if (m_Edit.GetSafeHwnd()) {
    m_Edit.SetImage(m_pEntryPicture);
    m_Edit.RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
  }
  if (GetSafeHwnd()) Invalidate();
}
