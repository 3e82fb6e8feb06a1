/*
 * Hosts a browser window in a view, with an optional title strip above it, and shows news and
 * other web pages. FromXml reads the settings, ApplyPageKind turns the page kind into an address
 * in m_PageUrl, and the first Layout with a positive size creates the browser on it. After that
 * NavigateTo loads pages, and a change of merch reloads the page for kind 6 alone. The strip's
 * more button opens a second address in a news view, in a window of its own or outside the
 * terminal. ToXml writes the settings back for the next FromXml.
 */
#include "IoViewNews.h"

#include <json/json.h>
#include <tinyxml.h>

#include <cstring>
#include <memory>

#include "AbsCenterManager.h"
#include "Digests.h"
#include "FontFactory.h"
#include "IoViewTypeLookup.h"
#include "IoViewTypes.h"
#include "MPIChildFrame.h"
#include "MainFrm.h"
#include "Merch.h"
#include "MerchManager.h"
#include "NativeCallDispatcher.h"
#include "QintorApp.h"
#include "QintorDoc.h"
#include "ServiceDispose.h"
#include "SignonGate.h"
#include "SignonGateHelper.h"
#include "StringHelper.h"
#include "SysConfig.h"
#include "WebDialogs.h"
#include "WebLink.h"

IMPLEMENT_DYNCREATE(CIoViewNews, CIoViewBase)

namespace {
// Both type numbers create the same class. Because of the &&, the second registration runs only if
// the first one returns true.
const bool s_bNewsRegistered =
    SetIoViewTypeClass(33356, RUNTIME_CLASS(CIoViewNews)) && SetIoViewTypeClass(33413, RUNTIME_CLASS(CIoViewNews));

// The start page of a new view.
constexpr char16_t kDefaultStartPage[] = u"alias://newsInfo";
constexpr COLORREF kStripColor = RGB(44, 50, 55);

// Gives null if the document, its sign-on helper or the gate is missing, so callers need a
// fallback.
auth::iServiceDispose* SignonAnswers() {
  CQintorDoc* doc = GetAppDocument();
  auth::iSignonGate* gate = doc && doc->m_pSignonHelper ? doc->m_pSignonHelper->GetInterface() : nullptr;
  return gate ? gate->GetServiceDispose() : nullptr;
}

CString SignedOnUserName() {
  CQintorDoc* doc = GetAppDocument();
  CAbsCenterManager* c = doc ? doc->m_pAbsCenterManager : nullptr;
  return c ? c->GetUserName() : CString();
}

// pFound tells a missing attribute from an empty one, as both return an empty string. FromXml thus
// keeps a setting that is absent but clears one written as "".
CString Utf8Attr(const TiXmlElement* e, const char* name, bool* pFound = nullptr) {
  const char* v = e->Attribute(name);
  if (pFound) *pFound = v != nullptr;
  return v ? qtstr::FromUtf8(v) : CString();
}

// Leaves out untouched when the attribute is missing or empty, so the caller's default stands.
// Text that doesn't start with a number becomes 0 through atoi.
bool IntAttr(const TiXmlElement* e, const char* name, int& out) {
  const char* v = e->Attribute(name);
  if (!v || !*v) return false;
  out = std::atoi(v);
  return true;
}


void KeySpiritCaptureOn() {
  if (CQintorApp* app = GetQintorApp()) app->m_bKeySpiritAllowed = 1;
}
}  // namespace

BEGIN_MESSAGE_MAP(CIoViewNews, CIoViewBase)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_TIMER()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

CIoViewNews::CIoViewNews() : m_StrOwnUrl(kDefaultStartPage) { m_PageUrl.Parse(m_StrOwnUrl); }

CIoViewNews::~CIoViewNews() {
  KeySpiritCaptureOn();
  if (m_wndCef.m_hWnd) m_wndCef.DestroyWindow();
}

// ---- addresses ----

CString CIoViewNews::AddOrgParams(const CString& StrQuery, bool bHash) {
  CWebUrl url(u"http://localhost/");
  url.SetQuery(StrQuery, FALSE);
  const bool doc = GetAppDocument() != nullptr;
  auth::iServiceDispose* answers = SignonAnswers();
  CString org = url.GetParam(u"orgcode");
  // An organisation code already in the query wins; otherwise the sign-on answers are asked,
  // provided a document exists. Without answers the parameter is still added, but empty.
  if (org.IsEmpty() && doc) {
    org = answers ? CString(answers->GetOrgCode().c_str()) : CString();
    url.SetParam(u"orgcode", org);
  }
  // Hashes whatever code is in place, including one from the caller. Running a result through here
  // again with bHash would hash the hash, so a query must pass only once.
  if (!org.IsEmpty() && bHash) url.SetParam(u"orgcode", qtstr::FromUtf8(Sha1HexDigest(qtstr::ToUtf8(org).c_str())));
  if (url.GetParam(u"webcode").IsEmpty() && doc)
    url.SetParam(u"webcode", answers ? CString(answers->GetPlatformCode().c_str()) : CString());
  return url.GetQuery();
}

namespace {
CWebUrl AliasWithOrg(const char16_t* pszAlias, bool bHash) {
  CWebUrl url{CString(pszAlias)};
  url.SetQuery(CIoViewNews::AddOrgParams(url.GetQuery(), bHash), FALSE);
  return url;
}
}  // namespace

// StrExtra goes in after the organisation step, so what it contains is not hashed.
CString CIoViewNews::BuildNewsInfoUrl(const CString& StrExtra) {
  CWebUrl url = AliasWithOrg(u"alias://newsInfo", true);
  if (!StrExtra.IsEmpty()) url.SetQuery(StrExtra, TRUE);
  return url.GetUrl();
}

CString CIoViewNews::BuildQuantifyTraderUrl() { return AliasWithOrg(u"alias://quantifytrader", false).GetUrl(); }

CString CIoViewNews::BuildWebNewsBranchUrl(const CString& StrTreeId) {
  CWebUrl url = AliasWithOrg(u"alias://webnewsbranch", true);
  url.SetParam(u"treeID", StrTreeId);
  return url.GetUrl();
}

// Starts from the finished news address and changes only the path, which keeps the parameters and
// avoids hashing the organisation code a second time.
CString CIoViewNews::BuildNewsListUrl() {
  CWebUrl url(BuildNewsInfoUrl());
  url.SetPath(u"/PCtgweb/newslist/index.html");
  return url.GetUrl();
}

// Without a merch the page opens on market 1, code 600000, so the address still names a stock.
CString CIoViewNews::BuildStockNewsUrl() const {
  CWebUrl url = AliasWithOrg(u"alias://stocknews", true);
  if (m_pMerchXml) {
    CString market;
    market.Format(u"%d", m_pMerchXml->m_iMarketId);
    url.SetParam(u"market", market);
    url.SetParam(u"stockCode", m_pMerchXml->m_StrMerchCode);
    url.SetParam(u"stockName", m_pMerchXml->m_StrMerchName);
  } else {
    url.SetParam(u"market", u"1");
    url.SetParam(u"stockCode", u"600000");
    url.SetParam(u"stockName", u"浦发银行");
  }
  return url.GetUrl();
}

// Kinds 1 to 10 replace the address parsed from the custom one; 0 and unknown kinds keep it. Kind
// 6 reads m_pMerchXml and kind 10 m_StrTreeId, so FromXml must set both before it calls this.
void CIoViewNews::ApplyPageKind() {
  CString built;
  switch (m_iPageKind) {
    case 1:
    case 9: built = BuildNewsInfoUrl(); break;
    case 2: {
      CWebUrl url(u"alias://videoLive");
      const CString user = SignedOnUserName();
      // The page gets uname only for a user other than the guest.
      if (user != CSysConfig::Instance()->m_StrGuestUser) url.SetParam(u"uname", user);
      built = url.GetUrl();
      break;
    }
    case 3: {
      CSysConfig* c = CSysConfig::Instance();
      built = c->GetAdvertText(c->GetTopRightAdvs(), 1);
      break;
    }
    case 4: built = CWebUrl(u"alias://textLive").GetUrl(); break;
    case 5: {
      CWebUrl url(u"alias://textLive");
      url.SetParam(u"room", u"1");
      url.SetParam(u"type", u"big");
      built = url.GetUrl();
      break;
    }
    case 6: built = BuildStockNewsUrl(); break;
    case 7: built = BuildNewsListUrl(); break;
    case 8: built = BuildQuantifyTraderUrl(); break;
    case 10: built = BuildWebNewsBranchUrl(m_StrTreeId); break;
    default: break;
  }
  if (m_iPageKind >= 1 && m_iPageKind <= 10) m_PageUrl.Parse(built);
  // the user's name, never the password, goes into the address
  if (!m_PageUrl.GetParam(u"username").IsEmpty()) m_PageUrl.SetParam(u"username", SignedOnUserName());
}

// An empty argument loads m_PageUrl as it stands, which FromXml relies on after ApplyPageKind. A
// given address also replaces m_StrOwnUrl, which ToXml saves for kind 0, so such a view reopens on
// the last page it was sent to.
void CIoViewNews::NavigateTo(const CString& StrUrl) {
  if (!StrUrl.IsEmpty()) {
    m_StrOwnUrl = StrUrl;
    m_PageUrl.Parse(StrUrl);
  }
  m_wndCef.SetPendingLoad(true);
  m_wndCef.LoadUrl(m_PageUrl.GetUrl());
}

// ---- the element ----

bool CIoViewNews::FromXml(TiXmlElement* e) {
  // Both checks come before any member is set, so a foreign element leaves the view unchanged.
  if (!e || std::strcmp(e->Value(), GetXmlElementValue()) != 0) return false;
  const char* type = e->Attribute(GetXmlElmAttrIoViewType());
  if (!type || std::strcmp(type, "IoViewNews") != 0) return false;
  bool found = false;
  CString v = Utf8Attr(e, "ShowBtnName", &found);
  if (found) m_StrName = v;
  IntAttr(e, "IsWebNews", m_iPageKind);
  if (const char* c = e->Attribute("NameBkClr"); c && *c) m_clrNameBk = StrToColorRef(c);
  if (const char* c = e->Attribute("NameTextClr"); c && *c) m_clrNameText = StrToColorRef(c);
  v = Utf8Attr(e, "CustomUrl", &found);
  if (found) m_StrOwnUrl = v;
  m_PageUrl.Parse(m_StrOwnUrl);  // an alias names this run's address
  v = Utf8Attr(e, "MoreUrl", &found);
  if (found) m_StrMoreUrl = v;
  v = Utf8Attr(e, "TreeId", &found);
  if (found) m_StrTreeId = v;
  IntAttr(e, "MoreShowType", m_iMoreMode);
  // A mode outside 0 to 2 falls back to 0, the info page.
  if (m_iMoreMode < 0 || m_iMoreMode > 2) m_iMoreMode = 0;
  IntAttr(e, "AutoRefresh", m_iAutoRefresh);
  int market = -1;
  IntAttr(e, GetXmlElmAttrMarketId(), market);
  const CString code = Utf8Attr(e, GetXmlElmAttrMerchCode());
  if (const char* t = e->Attribute(GetXmlElmAttrTabName())) m_StrTabShowName = qtstr::FromUtf8(t);
  if (const char* t = e->Attribute(GetXmlElmAttrTabTradName())) m_StrTabShowTradName = qtstr::FromUtf8(t);
  FontsFromXml(e);
  ColorsFromXml(e);
  CMerch* merch = nullptr;
  // Only a saved code starts the search: first the exact key, then the group's current merch, then
  // the first merch of the first market of the first breed. An empty code leaves the view without
  // a merch, and kind 6 then uses its built-in stock.
  if (!code.IsEmpty()) {
    merch = FindMerchByKey(market, code);
    CMainFrame* frame = CMainFrame::GetInstance();
    if (!merch && frame) merch = frame->GetGroupMerch(GetGroupId());
    CAbsCenterManager* c = m_pCenterManager;
    if (!merch && c) {
      CBreed* breed = c->GetMerchManager().m_BreedListPtr.GetSize() ? c->GetMerchManager().m_BreedListPtr[0] : nullptr;
      CMarket* first = breed && breed->m_MarketListPtr.GetSize() ? breed->m_MarketListPtr[0] : nullptr;
      if (first && first->m_MerchsPtr.GetSize()) merch = first->m_MerchsPtr[0];
    }
  }
  m_pMerchXml = merch;
  m_iMarketIdXml = merch ? merch->m_iMarketId : -1;
  m_StrMerchCodeXml = merch ? merch->m_StrMerchCode : CString();
  m_bPageSet = true;
  // The setting is in seconds: 30 becomes a 30000 ms timer. If the window doesn't exist yet,
  // OnCreate starts the timer instead.
  if (m_iAutoRefresh > 0 && m_hWnd) SetTimer(kRefreshTimerId, static_cast<UINT>(m_iAutoRefresh) * 1000u, nullptr);
  // Comes before Layout, because it sets the strip height that Layout leaves free above the
  // browser.
  CreateTitleButtons();
  ApplyPageKind();
  if (m_wndCef.m_hWnd) {
    CRect rc;
    GetClientRect(&rc);
    Layout(rc.Width(), rc.Height());
    NavigateTo(CString());
    Invalidate(FALSE);
  }
  return true;
}

// For kinds other than 0 the custom address is written empty, since ApplyPageKind builds or looks
// up theirs again on loading. A view without a merch is saved as market -1 with an empty code,
// which FromXml reads back as none.
CString CIoViewNews::ToXml() {
  // written through the XML library: every attribute escaped, all in UTF-8
  TiXmlElement e(GetXmlElementValue());
  auto set = [&e](const char* name, const CString& v) { e.SetAttribute(name, qtstr::ToUtf8(v).c_str()); };
  set(GetXmlElmAttrIoViewType(), u"IoViewNews");
  set("LocationUrl", CString());
  set("CustomUrl", m_iPageKind == 0 ? m_StrOwnUrl : CString());
  set("MoreUrl", m_StrMoreUrl);
  set("TreeId", m_StrTreeId);
  set("ShowBtnName", m_StrName);
  set("NameBkClr", ColorRefToStr(m_clrNameBk));
  set("NameTextClr", ColorRefToStr(m_clrNameText));
  set(GetXmlElmAttrTabName(), m_StrTabShowName);
  set(GetXmlElmAttrTabTradName(), m_StrTabShowTradName);
  e.SetAttribute("MoreShowType", m_iMoreMode);
  e.SetAttribute("IsWebNews", m_iPageKind);
  e.SetAttribute("AutoRefresh", m_iAutoRefresh);
  e.SetAttribute(GetXmlElmAttrMarketId(), m_pMerchXml ? m_pMerchXml->m_iMarketId : -1);
  set(GetXmlElmAttrMerchCode(), m_pMerchXml ? m_pMerchXml->m_StrMerchCode : CString());
  return FinishXml(e) + u"\n";
}

CString CIoViewNews::GetDefaultXml() {
  TiXmlElement e(GetXmlElementValue());
  e.SetAttribute(GetXmlElmAttrIoViewType(), "IoViewNews");
  e.SetAttribute(GetXmlElmAttrMerchCode(), "");
  e.SetAttribute(GetXmlElmAttrMarketId(), "-1");
  TiXmlPrinter printer;
  printer.SetIndent("");
  e.Accept(&printer);
  return qtstr::FromUtf8(printer.CStr());
}

// ---- title strip ----

void CIoViewNews::CreateTitleButtons() {
  // Without a name there is no strip: the buttons aren't created, and OnPaint and the mouse
  // handlers skip them by the same test.
  if (m_StrName.IsEmpty()) return;
  m_iTitleHeight = kTitleHeight;
  const CString face = gFontFactory.GetExistFontName(u"Arial");
  CRect rc(0, 0, 100, kTitleHeight);
  m_btnName.CreateButton(m_StrName, &rc, this, nullptr, 0, kNameButtonId);
  m_btnName.SetFont(face, 10.5f, Gdiplus::FontStyleRegular);
  m_btnName.SetTextColor(m_clrNameText, m_clrNameText, m_clrNameText);
  m_btnName.SetTextBkgColor(m_clrNameBk, m_clrNameBk, m_clrNameBk);
  m_btnName.SetTextFrameColor(m_clrNameBk, m_clrNameBk, m_clrNameBk);
  m_btnName.SetTextOffPos(CPoint(0, 2));
  m_btnMore.CreateButton(u"更多>>", &rc, this, nullptr, 0, kMoreButtonId);
  m_btnMore.SetFont(face, 9.0f, Gdiplus::FontStyleRegular);
  const COLORREF n = RGB(44, 50, 55), h = RGB(75, 81, 85);
  m_btnMore.SetTextFrameColor(n, h, h);
  m_btnMore.SetTextBkgColor(n, h, h);
  m_btnMore.SetTextColor(RGB(201, 208, 214), RGB(255, 255, 255), RGB(255, 255, 255));
}

// ---- window ----

int CIoViewNews::OnCreate(LPCREATESTRUCT lpcs) {
  if (CIoViewBase::OnCreate(lpcs) == -1) return -1;
  LoadFaceFromScheme(this);
  if (m_iAutoRefresh > 0) SetTimer(kRefreshTimerId, static_cast<UINT>(m_iAutoRefresh) * 1000u, nullptr);
  return 0;
}

// The first call with a positive size creates the browser and later ones move it; empty sizes are
// ignored.
void CIoViewNews::Layout(int cx, int cy) {
  if (cx <= 0 || cy <= 0) return;
  if (!m_wndCef.m_hWnd) {
    CMainFrame* frame = CMainFrame::GetInstance();
    CRect fc;
    if (frame && frame->m_hWnd) frame->GetClientRect(&fc);
    // A kind 1 view as wide as the main frame's client area gets another news page. The path must
    // change before the browser is created, as the address is passed on creation.
    if (m_iPageKind == 1 && frame && fc.Width() == cx) m_PageUrl.SetPath(u"/news/newsMain.html");
    m_wndCef.CreateCefWnd(kBrowserId, this, CRect(0, m_iTitleHeight, cx, cy), m_PageUrl.GetUrl());
    return;
  }
  // Kind 3 is made 18 pixels larger than the view both ways, so its right and bottom edges are
  // clipped: an 800 by 600 view gets an 818 by 618 browser.
  if (m_iPageKind == 3)
    m_wndCef.MoveWindow(0, 0, cx + 18, cy + 18);
  else
    m_wndCef.MoveWindow(0, m_iTitleHeight, cx, cy - m_iTitleHeight);
}

void CIoViewNews::OnSize(UINT nType, int cx, int cy) {
  CIoViewBase::OnSize(nType, cx, cy);
  Layout(cx, cy);
}

void CIoViewNews::OnPaint() {
  // Constructed before the visibility test, since it validates the update region even if nothing
  // is drawn.
  CPaintDC dc(this);
  if (!IsWindowVisible()) return;
  CRect rc;
  GetClientRect(&rc);
  if (!m_StrName.IsEmpty() && rc.Width() > 0) {
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&dc, rc.Width(), kTitleHeight);
    CBitmap* old = mem.SelectObject(&bmp);
    mem.FillSolidRect(0, 0, rc.Width(), kTitleHeight, kStripColor);
    // The more button keeps to the right edge: in a strip 300 pixels wide it spans 248 to 298.
    CRect name(0, 0, 70, 24), more(rc.Width() - 52, 3, rc.Width() - 2, 21);
    m_btnName.SetRect(&name);
    m_btnMore.SetRect(&more);
    {
      Gdiplus::Graphics g(mem.GetSafeHdc());
      g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
      m_btnName.DrawButton(&g);
      m_btnMore.DrawButton(&g);
    }
    dc.BitBlt(0, 0, rc.Width(), kTitleHeight, &mem, 0, 0, SRCCOPY);
    // A bitmap can't be deleted while it is selected in a DC, so the old one goes back before bmp
    // is destroyed.
    mem.SelectObject(old);
  }
  if (!IsInViewSizing())
    UnlockRedraw();
  else
    LockRedraw();
}

// The flag makes repeated calls do nothing, so WM_SETREDRAW is sent only when the state changes.
void CIoViewNews::LockRedraw() {
  if (m_bLockRedraw) return;
  m_bLockRedraw = 1;
  if (m_hWnd) SendMessage(WM_SETREDRAW, FALSE, 0);
}

void CIoViewNews::UnlockRedraw() {
  if (!m_bLockRedraw) return;
  m_bLockRedraw = 0;
  if (m_hWnd) SendMessage(WM_SETREDRAW, TRUE, 0);
}

void CIoViewNews::OnTimer(UINT_PTR nIDEvent) {
  // A refresh that falls due while the view is being sized is skipped until the next tick.
  if (nIDEvent == kRefreshTimerId && !IsInViewSizing()) m_wndCef.Refresh();
  CIoViewBase::OnTimer(nIDEvent);
}

void CIoViewNews::OnLButtonDown(UINT nFlags, CPoint pt) {
  if (!m_StrName.IsEmpty() && m_btnMore.GetCreate() && m_btnMore.PtInButton(pt)) m_btnMore.LButtonDown(TRUE);
  CIoViewBase::OnLButtonDown(nFlags, pt);
}

void CIoViewNews::OnLButtonUp(UINT nFlags, CPoint pt) {
  if (!m_StrName.IsEmpty() && m_btnMore.GetCreate() && m_btnMore.PtInButton(pt)) m_btnMore.LButtonUp(TRUE);
  CIoViewBase::OnLButtonUp(nFlags, pt);
}

void CIoViewNews::OnMouseMove(UINT nFlags, CPoint pt) {
  if (!m_StrName.IsEmpty()) {
    if (m_btnMore.PtInButton(pt)) {
      m_btnMore.MouseHover(TRUE);
      m_iHoverId = kMoreButtonId;
    } else {
      m_btnMore.MouseLeave(TRUE);
    }
    // TrackMouseEvent reports one leave and then stops, so the request is repeated on each move.
    TRACKMOUSEEVENT t{sizeof(t), TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&t);
  }
  CIoViewBase::OnMouseMove(nFlags, pt);
}

void CIoViewNews::OnMouseLeave() {
  if (!m_StrName.IsEmpty() && m_iHoverId == kMoreButtonId) m_btnMore.MouseLeave(TRUE);
  m_iHoverId = -1;
  CIoViewBase::OnMouseLeave();
}

BOOL CIoViewNews::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Compares the whole wParam, so the notification code in its high word must be 0, as for a plain
  // click. Without a more address the click is consumed with no effect.
  if (wParam == kMoreButtonId) {
    if (m_StrMoreUrl.IsEmpty()) return TRUE;
    if (m_iMoreMode == 1)
      OpenMoreInWindow();
    else if (m_iMoreMode == 2)
      OpenMoreInBrowser();
    else
      OpenMoreInInfoPage();
  }
  return CIoViewBase::OnCommand(wParam, lParam);
}

// Sends the more address to a news view found by the frame. If the active page isn't 网页资讯 and its
// split is locked, that page is opened first and the view looked up again; if opening fails, the
// view found before is used, if there is one.
void CIoViewNews::OpenMoreInInfoPage() {
  CMainFrame* frame = CMainFrame::GetInstance();
  if (!frame) return;
  auto* news = dynamic_cast<CIoViewNews*>(frame->FindNewsView(true));
  CMPIChildFrame* active = frame->GetActiveChildFrame();
  if (active && active->GetPgfName() != u"网页资讯" && active->IsLockSplit()) {
    if (frame->OpenPgfPageByName(u"网页资讯", u"", 0, 0, 0))
      news = dynamic_cast<CIoViewNews*>(frame->FindNewsView(true));
  }
  if (news) news->NavigateTo(m_StrMoreUrl);
}

// A size entry configured for the name overrides the default title and the 1024 by 700 size; an
// entry with zero width or height sends the address to OpenMoreInBrowser instead.
void CIoViewNews::OpenMoreInWindow() {
  CString title = m_StrName;
  int w = 1024, h = 700;
  if (const CWndSize* e = CSysConfig::Instance()->FindWndSize(m_StrName)) {
    title = e->m_StrTitle;
    w = e->m_iWidth;
    h = e->m_iHeight;
    if (w == 0 || h == 0) {
      OpenMoreInBrowser();
      return;
    }
  }
  ShowTodayCommentIE(title, m_StrMoreUrl, CRect(0, 0, w, h), 0, RGB(30, 36, 40));
}

void CIoViewNews::OpenMoreInBrowser() {
  // only a checked web address leaves the terminal
  (s_pfnOpen ? s_pfnOpen : &OpenWebAddress)(m_StrMoreUrl);
}

// ---- merch, keys, activation, language ----

void CIoViewNews::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) {
  if (pMerch == m_pMerchXml) return;
  if (!GetQintorApp() || !GetAppDocument() || !CMainFrame::GetInstance()) return;
  m_pMerchXml = pMerch;
  // For a null merch the ids that came with the call are kept, and the return below leaves the
  // page as it was.
  m_iMarketIdXml = pMerch ? pMerch->m_iMarketId : iMarketId;
  m_StrMerchCodeXml = pMerch ? pMerch->m_StrMerchCode : StrMerchCode;
  if (!pMerch) return;
  ClearAttendMerchs();
  if (m_bPageSet && m_iPageKind == 6) {
    m_PageUrl.Parse(BuildStockNewsUrl());
    NavigateTo(m_PageUrl.GetUrl());
  }
}

// F7 alone is handled, by passing a null view to SetF9MaxView; the cast makes the pointer type
// explicit. Other keys return FALSE.
BOOL CIoViewNews::TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar != VK_F7) return FALSE;
  if (CMainFrame* frame = CMainFrame::GetInstance()) frame->SetF9MaxView(static_cast<CWnd*>(nullptr));
  return TRUE;
}

void CIoViewNews::OnIoViewActive() {
  KeySpiritCaptureOn();
  UpdateFrameTitle();
}

void CIoViewNews::UpdateFrameTitle() {
  CString title = GetIoViewMenuText(this);
  if (m_pMerchXml) title += u" " + m_pMerchXml->m_StrMerchName;
  (void)title;  // the page's child frame keeps no title of its own
}

// Parses the theme text and hands it to updateUserConfig in this view's own page, addressed by
// browser id. Text that fails to parse or is JSON null is not sent.
void CIoViewNews::SendUserConfigToPage() {
  Json::Value v;
  Json::CharReaderBuilder b;
  const std::string text = GetWebThemeJson();
  std::unique_ptr<Json::CharReader> r(b.newCharReader());
  std::string errors;
  if (!r->parse(text.data(), text.data() + text.size(), &v, &errors) || v.isNull()) return;
  CNativeCallDispatcher::Instance().CallWebFunction("updateUserConfig", v, m_wndCef.GetBrowserId());
}

bool CIoViewNews::OnUiUpdateMsg() {
  SendUserConfigToPage();
  return true;
}

void CIoViewNews::OnSkinUpdateMsg(int iKind) {
  CIoViewBase::OnSkinUpdateMsg(iKind);
  if (iKind == 2) SendUserConfigToPage();
}
