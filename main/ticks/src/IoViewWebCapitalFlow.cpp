// The capital-flow view: creation, the page, requests, the figures and the
// page data, the period buttons, the title band and the saved element.
#include "IoViewWebCapitalFlow.h"

#include <json/json.h>
#include <tinyxml.h>

#include <cstring>
#include <utility>

#include "AbsCenterManager.h"
#include "FontFactory.h"
#include "IoViewTypeLookup.h"
#include "IoViewTypes.h"
#include "Language.h"
#include "MemDCEx.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MmiReqPlugIn.h"
#include "MmiRespPlugIn.h"
#include "NativeCallDispatcher.h"
#include "PluginFuncRight.h"
#include "QintorApp.h"
#include "SkinManager.h"
#include "SysConfig.h"
#include "TextCoding.h"
#include "TickViewParts.h"
#include "UtilTool.h"
#include "WebUrl.h"
#include "WndCef.h"

// Dynamic creation builds the view through its runtime class with no arguments, so the class has
// to keep a default constructor.
IMPLEMENT_DYNCREATE(CIoViewWebCapitalFlow, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewWebCapitalFlow, CIoViewBase)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

// Initialising this constant is what ties type 33411 to the class. The call's side effect matters
// rather than the stored value, so the constant can't be dropped as unused.
const bool s_bCapitalFlowRegistered = SetIoViewTypeClass(33411, RUNTIME_CLASS(CIoViewWebCapitalFlow));

// A bounded JSON reader: the theme text is the program's own, but a broken one sends nothing.
bool ParseJson(const std::string& text, Json::Value& out) {
  // The limit is 1,048,576 bytes, and a text of exactly that length still passes.
  if (text.empty() || text.size() > (1u << 20)) return false;
  Json::CharReaderBuilder b;
  b["collectComments"] = false;
  b["stackLimit"] = 64;
  std::unique_ptr<Json::CharReader> r(b.newCharReader());
  std::string errors;
  // A text that is just null parses but still counts as a failure, so a true result means that
  // `out` holds a real value.
  return r->parse(text.data(), text.data() + text.size(), &out, &errors) && !out.isNull();
}

}  // namespace

CIoViewWebCapitalFlow::CIoViewWebCapitalFlow() { (void)s_bCapitalFlowRegistered; }

CIoViewWebCapitalFlow::~CIoViewWebCapitalFlow() {
  // The view owns the page object. Its window may already have gone down with the parent, so the
  // handle is tested before it is destroyed, and the object is deleted in either case.
  if (m_pWebWnd) {
    if (::IsWindow(m_pWebWnd->m_hWnd)) m_pWebWnd->DestroyWindow();
    delete m_pWebWnd;
  }
}

bool CIoViewWebCapitalFlow::HasRight() { return CPluginFuncRight::Instance().IsUserHasRight(kRight, false); }

// ---- creation and the page ----

int CIoViewWebCapitalFlow::OnCreate(LPCREATESTRUCT lpcs) {
  // Returning -1 makes MFC abandon the creation of the window, so no timer or button is set up on
  // a failed base.
  if (CIoViewBase::OnCreate(lpcs) == -1) return -1;
  LoadFaceFromScheme(this);
  SetTimer(kRequestTimerId, kRequestPeriod, nullptr);
  const CString face = gFontFactory.GetExistFontName(u"Arial");
  const COLORREF back = GetIoViewColor(0);
  // The buttons start with an empty rectangle because their place depends on the width of the
  // title, which is first measured in OnPaint.
  CRect none(0, 0, 0, 0);
  m_BtnOneDay.CreateButton(u"一日", &none, this, nullptr, 1, kOneDayId);
  m_BtnOneDay.SetFont(face, 10.0f, Gdiplus::FontStyleRegular);
  m_BtnOneDay.SetBtnBkgColor(back);
  // One day starts out checked; it is the button that stands for period 0.
  m_BtnOneDay.SetCheckStatus(TRUE, FALSE);
  m_BtnFiveDay.CreateButton(u"五日", &none, this, nullptr, 1, kFiveDayId);
  m_BtnFiveDay.SetFont(face, 10.0f, Gdiplus::FontStyleRegular);
  m_BtnFiveDay.SetBtnBkgColor(back);
  ApplyButtonColors();
  return 0;
}

void CIoViewWebCapitalFlow::ApplyButtonColors() {
  unsigned long text[3] = {};
  CSkinManager::Ins().GetThreeColor(static_cast<E_SkinThreeColor>(3), text[0], text[1], text[2]);
  // Text background, frame and button background all take the view's own background, so only the
  // caption stands out from the title band.
  const COLORREF back = GetIoViewColor(0);
  for (CNCButton* b : {&m_BtnOneDay, &m_BtnFiveDay}) {
    b->SetTextColor(text[0], text[1], text[2]);
    b->SetTextBkgColor(back, back, back);
    b->SetTextFrameColor(back, back, back);
    b->SetBtnBkgColor(back);
  }
}

void CIoViewWebCapitalFlow::CreateWebPage() {
  // An existing page window is kept and reloaded; otherwise one is made, provided the view itself
  // has a window. A call that comes too early just returns, and OnSize tries again.
  if (m_pWebWnd && ::IsWindow(m_pWebWnd->m_hWnd)) {
    m_pWebWnd->MoveWindow(&m_RectWeb);
    // The flag is cleared before the load starts, so that figures arriving meanwhile are marked as
    // owed instead of being sent to a page that can't take them.
    m_bPageLoaded = false;
    m_bPageOwed = m_pMerchXml != nullptr;  // the new page is handed the figures again
    m_pWebWnd->LoadUrl(m_StrUrl);
    return;
  }
  if (!m_hWnd) return;
  m_StrUrl = CWebUrl(CString(u"alias://webCapitalflow")).GetUrl();
  // The object can outlive its window, so it is reused here and only its window is created anew.
  if (!m_pWebWnd) m_pWebWnd = new CWndCef();
  // figures taken before the page could hear them reach it once it is loaded
  m_pWebWnd->SetPageLoadedHandler([this] {
    // This has to come first, since UpdatePageData tests the flag and would otherwise only mark
    // the figures as owed again. The exchange below clears the debt before paying it, so each load
    // pays it once.
    m_bPageLoaded = true;
    SendUserConfig();
    if (std::exchange(m_bPageOwed, false)) UpdatePageData();
  });
  // The handler is installed before the window exists, so the end of the first load can't be
  // missed.
  m_pWebWnd->CreateCefWnd(kWebId, this, m_RectWeb, m_StrUrl);
}

void CIoViewWebCapitalFlow::OnSize(UINT nType, int cx, int cy) {
  CIoViewBase::OnSize(nType, cx, cy);
  GetClientRect(&m_RectWeb);
  // The page begins below the title band. In a client area shorter than the band, top equals
  // bottom, which gives a page of no height rather than an inverted rectangle.
  m_RectWeb.top = std::min<LONG>(m_RectWeb.bottom, kTitleHeight);
  if (m_pWebWnd && ::IsWindow(m_pWebWnd->m_hWnd))
    m_pWebWnd->MoveWindow(&m_RectWeb);
  else if (cx > 0 && cy > 0)
    CreateWebPage();  // a view made by a command reads no element: its page comes with its first size
}

int CIoViewWebCapitalFlow::GetPageBrowserId() {
  // CallPage refuses a negative id, so -1 stands for having no page to call.
  return m_pWebWnd && ::IsWindow(m_pWebWnd->m_hWnd) ? m_pWebWnd->GetBrowserId() : -1;
}

void CIoViewWebCapitalFlow::CallPage(const std::string& strName, const std::string& strJson) {
  if (!m_pWebWnd || !::IsWindow(m_pWebWnd->m_hWnd)) return;
  const int id = GetPageBrowserId();
  if (id < 0) return;
  // The text is parsed first because the dispatcher is handed a JSON value, not a string. A text
  // that fails to parse ends the call silently.
  Json::Value value;
  if (!ParseJson(strJson, value)) return;
  CNativeCallDispatcher::Instance().CallWebFunction(strName, value, id);
}

void CIoViewWebCapitalFlow::UpdatePageData() {
  if (!m_pWebWnd || m_StrUrl.IsEmpty()) return;
  // a page still loading could not hear them: they go when it is loaded
  if (!m_bPageLoaded) {
    // Several updates during one load collapse into a single call, because the JSON is built from
    // the current figures only when it is sent.
    m_bPageOwed = true;
    return;
  }
  CallPage("getCapitalInflowData",
           BuildCapitalFlowJson(m_Figures.GetCurrent(), m_iPeriod, CLanguage::GetInistance().IsChinese()));
}

// This doesn't wait for the loaded flag. The loaded handler sends the theme again, so a call made
// during a load loses nothing.
void CIoViewWebCapitalFlow::SendUserConfig() { CallPage("updateUserConfig", GetWebThemeJson()); }

// ---- the merch and requests ----

void CIoViewWebCapitalFlow::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) {
  // The same merch again changes nothing, and neither a request nor a redraw follows.
  if (pMerch && pMerch == m_pMerchXml) return;
  if (pMerch) {
    // a new merch starts from nothing: the old merch's figures are not shown under its title
    if (pMerch != m_pMerchXml) m_Figures.Clear();
    m_pMerchXml = pMerch;
    m_iMarketIdXml = iMarketId;
    m_StrMerchCodeXml = StrMerchCode;
    // The old entry goes first, so the view attends only the new merch.
    ClearAttendMerchs();
    CSmartAttendMerch a;
    a.m_pMerch = pMerch;
    a.m_uiDataKinds = 1;
    AddAttendMerch(a);
  } else if (m_pMerchXml) {
    // no merch: nothing is asked for the old one, and the page shows empty figures
    m_pMerchXml = nullptr;
    m_iMarketIdXml = iMarketId;
    m_StrMerchCodeXml = StrMerchCode;
    ClearAttendMerchs();
    m_Figures.Clear();
    UpdatePageData();
  }
  RequestViewData();
  InvalidateTitle();
}

void CIoViewWebCapitalFlow::RequestViewData() {
  CMerch* m = m_pMerchXml;
  // The timer comes through here as well, so a hidden view sends nothing and resumes with the
  // first tick after it is visible again.
  if (!m || !m_pCenterManager || !HasRight() || !m_hWnd || !IsWindowVisible()) return;
  CMmiReqPushPlugInMerchData push;
  push.m_iMarketId = m->m_iMarketId;
  push.m_StrMerchCode = m->m_StrMerchCode;
  push.m_wPushKind = 4;
  // Period 0 asks for the current day's record and any other period for the history; the push
  // request follows in both cases.
  if (m_iPeriod == 0) {
    CMmiReqTickEx req;
    req.m_iMarketId = m->m_iMarketId;
    req.m_StrMerchCode = m->m_StrMerchCode;
    DoRequestViewData(&req, false, true);
  } else {
    CMmiReqHistoryTickEx req;
    req.m_iMarketId = m->m_iMarketId;
    req.m_StrMerchCode = m->m_StrMerchCode;
    DoRequestViewData(&req, false, true);
  }
  DoRequestViewData(&push, false, true);
}

void CIoViewWebCapitalFlow::SetPeriod(int iPeriod) {
  // Pressing the button of the current period again costs no request. After a real change, the
  // page is updated when the answer is taken, not here.
  if (iPeriod == m_iPeriod) return;
  m_iPeriod = iPeriod;
  RequestViewData();
}

void CIoViewWebCapitalFlow::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kRequestTimerId) RequestViewData();
  CIoViewBase::OnTimer(nIDEvent);
}

// ---- figures ----

bool CIoViewWebCapitalFlow::IsCurrentMerch(const T_TickEx& Record) {
  if (!m_pCenterManager || !m_pMerchXml) return false;
  CMerch* m = nullptr;
  // Market and code are looked up, and the merch found must be the very object on show. This drops
  // late answers that belong to an earlier merch.
  return m_pCenterManager->GetMerchManager().FindMerch(Record.m_StrMerchCode, Record.m_iMarketId, m) &&
         m == m_pMerchXml;
}

void CIoViewWebCapitalFlow::TakeDay(const CArray<T_TickEx, const T_TickEx&>& aRecords) {
  if (!m_pCenterManager || !m_pMerchXml || aRecords.GetSize() == 0) return;
  for (const T_TickEx& r : aRecords)
    if (IsCurrentMerch(r)) {
      // Only the first record of the current merch is taken, and the page is called only if the
      // figures accept it.
      if (m_Figures.TakeDay(r, m_iPeriod)) UpdatePageData();
      return;
    }
}

void CIoViewWebCapitalFlow::TakeDays(const CArray<T_TickEx, const T_TickEx&>& aRecords) {
  if (!m_pCenterManager || !m_pMerchXml || aRecords.GetSize() == 0) return;
  std::vector<T_TickEx> days;
  for (const T_TickEx& r : aRecords)
    if (IsCurrentMerch(r)) days.push_back(r);
  // The last record decides for the whole answer. With A on show, the records B, A, A give two
  // days, while A, A, B are dropped altogether.
  if (!IsCurrentMerch(aRecords[aRecords.GetSize() - 1])) return;
  if (m_Figures.TakeDays(days, m_iPeriod)) UpdatePageData();
}

void CIoViewWebCapitalFlow::OnVDataPlugInResp(const CMmiCommBase* pMsg) {
  if (!pMsg || pMsg->m_eCommType != ECTRespPlugIn || !HasRight()) return;
  const auto* p = dynamic_cast<const CMmiCommBasePlugIn*>(pMsg);
  if (!p) return;
  // The number picks the case, and the cast then confirms the real type, so a message whose number
  // and class disagree is ignored.
  switch (static_cast<int>(p->m_eCommTypePlugIn)) {
    case 1011:
      if (const auto* r = dynamic_cast<const CMmiRespTickEx*>(p)) TakeDay(r->m_aTickEx);
      break;
    case 1031:
      if (const auto* r = dynamic_cast<const CMmiRespTickEx*>(p)) {
        CMmiRespPeriodTickEx local;
        local.m_aTickEx.Copy(r->m_aTickEx);
        TakeDay(local.m_aTickEx);
      }
      break;
    case 1013:
      if (const auto* r = dynamic_cast<const CMmiRespHistoryTickEx*>(p)) TakeDays(r->m_aTickEx);
      break;
    default: break;
  }
}

// ---- the title band ----

void CIoViewWebCapitalFlow::InvalidateTitle() {
  if (!m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  // With the right, the page covers everything below the band, so only the band is redrawn.
  // Without it, the message needs the whole client area.
  if (HasRight()) rc.bottom = std::min<LONG>(rc.bottom, kTitleHeight);
  InvalidateRect(&rc, FALSE);
}

void CIoViewWebCapitalFlow::OnPaint() {
  CPaintDC dc(this);
  // The paint DC is made before this test because it validates the update region; returning
  // without it would bring WM_PAINT straight back.
  if (ticks::RedrawHeld(*this, m_bLockRedraw)) return;
  // the page gives way to the rights message
  const bool right = HasRight();
  // ShowWindow is called only when visibility and right disagree, so an ordinary paint doesn't
  // touch the page.
  if (m_pWebWnd && ::IsWindow(m_pWebWnd->m_hWnd) && (m_pWebWnd->IsWindowVisible() != FALSE) != right)
    m_pWebWnd->ShowWindow(right ? SW_SHOW : SW_HIDE);
  CRect rc;
  GetClientRect(&rc);
  if (rc.Width() <= 0 || rc.Height() <= 0) return;
  // Everything is drawn off screen and reaches the window with Swap at the end, which avoids
  // flicker.
  CMemDCEx mem(&dc, rc, 1);
  mem.FillSolidRect(&rc, GetIoViewColor(ESCBackground));
  CFont* oldFont = mem.SelectObject(GetIoViewFontObject(0));
  mem.SetBkMode(TRANSPARENT);
  mem.SetTextColor(GetIoViewColor(ESCText));
  const UINT line = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
  if (right) {
    CRect band(rc.left, rc.top, rc.right, std::min<LONG>(rc.bottom, kTitleHeight));
    band.DeflateRect(1, 1);
    CString title = LgConvertTS(u"资金流向");
    if (m_pMerchXml) title += u" " + CUtilTool::GetInistance().GetMerchNameUseLanguage(*m_pMerchXml, EGMMDispFirst);
    CRect t = band;
    // DT_CALCRECT draws nothing; it only sets `t` to the size of the text.
    mem.DrawText(title, &t, line | DT_CALCRECT);
    CRect titleRect(band.left, band.top, t.right + 20, band.bottom);
    CRect drawn = titleRect;
    mem.DrawText(title, &drawn, line);
    CRect buy(rc.right - 100, band.top, rc.right - 50, band.bottom), sell(rc.right - 50, band.top, rc.right, band.bottom);
    mem.SetTextColor(GetIoViewColor(ESCRise));
    mem.DrawText(LgConvertTS(u"买(A)"), &buy, line);
    mem.SetTextColor(GetIoViewColor(ESCFall));
    mem.DrawText(LgConvertTS(u"卖(B)"), &sell, line);
    // The buttons follow the title. With band.left 1 and a title 100 wide, t.right is 101 and the
    // title ends at 121, so one day spans 121 to 171 and five days 171 to 221. OnLButtonDown hits
    // these same rectangles.
    CRect one(titleRect.right, band.top, titleRect.right + 50, band.bottom);
    CRect five(one.right, band.top, one.right + 50, band.bottom);
    m_BtnOneDay.SetRect(&one);
    m_BtnFiveDay.SetRect(&five);
    Gdiplus::Graphics g(mem.GetSafeHdc());
    m_BtnOneDay.DrawButton(&g);
    m_BtnFiveDay.DrawButton(&g);
  } else {
    CString text = u"不具备[" + CPluginFuncRight::Instance().GetUserRightName(kRight) + u"]权限, " +
                   CSysConfig::Instance()->GetRightPromptText();
    CRect r(rc.left + 2, rc.CenterPoint().y - 15, rc.right - 2, rc.bottom);
    mem.DrawText(text, &r, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
  }
  // The old font goes back in before the memory DC is destroyed, as GDI requires.
  if (oldFont) mem.SelectObject(oldFont);
  mem.Swap();
}

void CIoViewWebCapitalFlow::OnLButtonDown(UINT nFlags, CPoint pt) {
  if (m_BtnOneDay.PtInButton(pt)) {
    m_BtnFiveDay.SetCheckStatus(FALSE, FALSE);
    m_BtnOneDay.SetCheckStatus(TRUE, FALSE);
    SetPeriod(0);
    InvalidateTitle();
  } else if (m_BtnFiveDay.PtInButton(pt)) {
    SetPeriod(1);
    m_BtnFiveDay.SetCheckStatus(TRUE, FALSE);
    m_BtnOneDay.SetCheckStatus(FALSE, FALSE);
    InvalidateTitle();
  }
  // The base class gets the click whether or not a button was hit.
  CIoViewBase::OnLButtonDown(nFlags, pt);
}

// ---- active state, title, language, skin ----

void CIoViewWebCapitalFlow::UpdateFrameTitle() {
  CString title = GetIoViewMenuText(this);
  if (m_pMerchXml) title += u" " + m_pMerchXml->m_StrMerchName;
  (void)title;  // the page's child frame keeps no title of its own
}

void CIoViewWebCapitalFlow::OnIoViewActive() {
  m_bActive = IsActiveIoView() ? 1 : 0;
  UpdateFrameTitle();
}

bool CIoViewWebCapitalFlow::OnUiUpdateMsg() {
  SendUserConfig();
  InvalidateTitle();
  return true;
}

void CIoViewWebCapitalFlow::OnSkinUpdateMsg(int iKind) {
  CIoViewBase::OnSkinUpdateMsg(iKind);
  // Kind 0 renews the page theme and the title, kind 1 the title alone, and kind 2 the buttons as
  // well as both. Other kinds stop at the base class.
  if (iKind < 0 || iKind > 2) return;
  if (iKind == 2) ApplyButtonColors();
  if (iKind == 0 || iKind == 2) SendUserConfig();
  InvalidateTitle();
}

// ---- the saved element ----

bool CIoViewWebCapitalFlow::FromXml(TiXmlElement* pElement) {
  ticks::T_ViewXml x;
  // False here means that an element without a type is accepted, while one naming another type is
  // refused.
  if (!ticks::ReadViewXml(*this, pElement, false, x)) return false;
  CMerch* merch = m_pCenterManager ? FindMerchByKey(x.iMarketId, x.StrMerchCode) : nullptr;
  // The page is created before the merch is set, so the figures have a page to be sent to or owed
  // to.
  CreateWebPage();
  OnVDataMerchChanged(x.iMarketId, x.StrMerchCode, merch);
  OnVDataForceUpdate();
  return true;
}

CString CIoViewWebCapitalFlow::ToXml() {
  TiXmlElement e = StartXml();
  e.SetAttribute("CustomUrl", qtstr::ToUtf8(m_StrUrl).c_str());
  return FinishXml(e);
}

CString CIoViewWebCapitalFlow::GetDefaultXml() { return ticks::DefaultViewXml(*this); }
