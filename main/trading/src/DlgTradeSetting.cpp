#include "DlgTradeSetting.h"

#include <algorithm>

#include "AbsCenterManager.h"
#include "DlgTradeDownload.h"
#include "FontFactory.h"
#include "MessageBoxFront.h"
#include "PathFactory.h"
#include "QintorDoc.h"
#include "Shell.h"
#include "WebUrl.h"

namespace {

constexpr int kCaption = 60;
constexpr COLORREF kCaptionColor = RGB(0, 109, 255);
const CRect kCloseRect(545, 6, 565, 26);

}  // namespace

Gdiplus::Image* LoadTradePicture(const CString& StrPath) {
  Gdiplus::Image* img = Gdiplus::Image::FromFile(StrPath.GetString());
  if (img && (img->GetLastStatus() != Gdiplus::Ok || img->GetWidth() == 0)) {
    delete img;
    img = nullptr;
  }
  return img;
}

CDlgTradeSetting::CDlgTradeSetting(CWnd* pParent) : CDialog(IDD, pParent) {
  m_pList = std::make_unique<CTradeAppList>(UserName());
}

CDlgTradeSetting::~CDlgTradeSetting() {
  m_Downloads.clear();  // each waits for its thread
  m_pList->Save();
  if (m_pDownloadPage && ::IsWindow(m_pDownloadPage->m_hWnd)) m_pDownloadPage->DestroyWindow();
}

CString CDlgTradeSetting::UserName() const {
  CQintorDoc* doc = GetAppDocument();
  CAbsCenterManager* center = doc ? doc->m_pAbsCenterManager : nullptr;
  return center ? center->GetUserName() : CString();
}

BOOL CDlgTradeSetting::OnInitDialog() {
  MoveWindow(0, 0, 570, 400, FALSE);
  for (const char16_t* name :
       {u"./image/CapitonTrade.png", u"./image/BtnNextPrev.png", u"./image/Broker/Bkg.png",
        u"./image/Broker/DefaultBkg.png", u"./image/Broker/MoreBK.png", u"./image/Broker/brokerLogo.bmp",
        u"./image/Broker/tradeExit.png", u"./image/Broker/btnDefault.png", u"./image/Broker/btnLogin.png"})
    m_Pictures[name].reset(LoadTradePicture(name));
  m_Pictures[u"close"].reset(LoadTradePicture(CPathFactory::GetImageLoginClosePath()));
  m_pList->Load();
  m_pList->Sort();
  m_pDownloadPage = std::make_unique<CDlgTradeDownload>(this);
  if (m_pDownloadPage->Create(CDlgTradeDownload::IDD, this))
    m_pDownloadPage->MoveWindow(0, kCaption, 570, 400 - kCaption, TRUE);
  ShowPage(0);
  CenterWindow();
  return TRUE;
}

void CDlgTradeSetting::ShowPage(int iPage) {
  m_iShownPage = iPage == 1 ? 1 : 0;
  if (m_pDownloadPage && ::IsWindow(m_pDownloadPage->m_hWnd))
    m_pDownloadPage->ShowWindow(m_iShownPage == 1 ? SW_SHOW : SW_HIDE);
  if (m_iShownPage == 0) m_pList->Sort();
  Invalidate();
}

Gdiplus::Image* CDlgTradeSetting::Logo(const CString& StrLogo) {
  if (StrLogo.IsEmpty()) return nullptr;
  auto it = m_Logos.find(StrLogo);
  if (it != m_Logos.end() && it->second) return it->second.get();
  std::unique_ptr<Gdiplus::Image> img(LoadTradePicture(TradeLogoPath(StrLogo)));
  if (!img) {
    // fetched once per opening, never on this thread
    if (m_LogosAsked.insert(StrLogo).second)
      FetchTradeLogoAsync(CWebUrl(u"alias://tradeDownload").GetUrl(), StrLogo, m_hWnd);
    return nullptr;
  }
  return (m_Logos[StrLogo] = std::move(img)).get();
}

CRect CDlgTradeSetting::CardRect(int iCard) const {
  const int count = (int)m_pList->Apps().size();
  const int first = m_iPage * 5;
  const int onPage = std::max(0, std::min(5, count - first));
  const std::vector<POINT> slots = TradeCardSlots(onPage, count == 0);
  int slot = -1;
  if (iCard < 0)
    slot = onPage;
  else if (iCard >= first && iCard < first + onPage)
    slot = iCard - first;
  if (slot < 0) return CRect();
  return CRect(CPoint(slots[slot].x, slots[slot].y + kCaption), CSize(180, 116));
}

CRect CDlgTradeSetting::CardButtonRect(int iCard, E_CardButton e) const {
  const CRect c = CardRect(iCard);
  if (c.IsRectEmpty()) return CRect();
  switch (e) {
    case ECBRemove: return CRect(c.left + 159, c.top + 6, c.left + 175, c.top + 22);
    case ECBDefault: return CRect(c.left + 64, c.top + 81, c.left + 112, c.top + 101);
    default: return CRect(c.left + 118, c.top + 81, c.left + 166, c.top + 101);
  }
}

LPARAM CDlgTradeSetting::LastResult(const CString& StrShortcut) const {
  auto it = m_Results.find(StrShortcut);
  return it == m_Results.end() ? 0 : it->second;
}

bool CDlgTradeSetting::OnTradeChoice(const std::string& StrJson, const CString& StrPageUrl) {
  if (!IsTradeSetOrigin(StrPageUrl, CWebUrl(u"alias://tradeSet").GetUrl())) return false;
  if (!IsDownloadIdle()) {
    LgPromptBox(u"当前正在下载，请稍候...", 0);
    return false;
  }
  T_TradeAppInfo app;
  if (!ParseTradeChoice(StrJson, app) || !m_pList->Add(app)) return false;
  m_iPage = 0;
  m_pList->Sort();
  for (int i = 0; i < (int)m_pList->Apps().size(); ++i)
    if (m_pList->Apps()[i].shortcut == app.shortcut) StartDownload(i);
  Invalidate();
  return true;
}

void CDlgTradeSetting::StartDownload(int i) {
  T_TradeAppInfo& a = m_pList->Apps()[i];
  const WPARAM cookie = m_NextCookie++;
  m_Cookies[cookie] = a.shortcut;
  auto& d = m_Downloads[a.shortcut];
  d = std::make_unique<CTradeAppDownload>();
  d->Start(CTradeAppDownload::MakeJob(*m_pList, a, CWebUrl(u"alias://tradeDownload").GetUrl(), m_hWnd, cookie));
  m_iDownloading = i;
}

void CDlgTradeSetting::Remove(int i) {
  const CString shortcut = m_pList->Apps()[i].shortcut;
  const bool downloading = m_Downloads.count(shortcut) && m_Downloads[shortcut]->IsRunning();
  const CString ask =
      downloading ? u"正在下载或者解压文件...... \n是否取消?" : u"交易程序已经下载， \n是否删除该交易程序?";
  if (LgPromptBox(ask, 0x31) != IDOK) return;
  m_Downloads.erase(shortcut);  // stops and waits first
  if (downloading) m_iDownloading = -1;
  m_pList->Remove(i);
  Invalidate();
}

void CDlgTradeSetting::StartProgram(int i) {
  const T_TradeAppInfo& a = m_pList->Apps()[i];
  if (!CheckTradeAppBeforeStart(*m_pList, a)) {
    LgPromptBox(u"交易程序校验失败，未启动。", MB_ICONERROR);
    return;
  }
  const CString file = m_pList->ProgramFile(a);
  ::ShellExecuteW(nullptr, u"open", file, nullptr, nullptr, SW_SHOWNORMAL);
  EndDialog(IDOK);
}

void CDlgTradeSetting::OnClick(CPoint pt) {
  if (kCloseRect.PtInRect(pt)) {
    EndDialog(IDCANCEL);
    return;
  }
  if (m_iShownPage != 0) return;
  for (int i = 0; i < (int)m_pList->Apps().size(); ++i) {
    T_TradeAppInfo& a = m_pList->Apps()[i];
    if (CardButtonRect(i, ECBRemove).PtInRect(pt)) return Remove(i);
    if (!a.isDefault && CardButtonRect(i, ECBDefault).PtInRect(pt)) {
      m_pList->MakeDefault(i);
      Invalidate();
      return;
    }
    if (a.isDownload && CardButtonRect(i, ECBStart).PtInRect(pt)) return StartProgram(i);
  }
  // the "more" card leads to the brokers' offer
  if (CardRect(-1).PtInRect(pt)) return ShowPage(1);
  const int pages = ((int)m_pList->Apps().size() + 4) / 5;
  if (CRect(570 - 8 - 60, 400 - 16 - 22, 570 - 8, 400 - 16).PtInRect(pt) && m_iPage < pages - 1) ++m_iPage;
  if (CRect(570 - 16 - 120, 400 - 16 - 22, 570 - 16 - 60, 400 - 16).PtInRect(pt) && m_iPage > 0) --m_iPage;
  Invalidate();
}

void CDlgTradeSetting::DrawState(Gdiplus::Graphics& g, Gdiplus::Image* img, int n, int state, const CRect& rc) {
  if (!img) return;
  const int each = (int)img->GetHeight() / n;
  g.DrawImage(img, Gdiplus::Rect(rc.left, rc.top, rc.Width(), rc.Height()), 0, each * state, (int)img->GetWidth(), each,
              Gdiplus::UnitPixel);
}

void CDlgTradeSetting::PaintCard(Gdiplus::Graphics& g, CDC& dc, int i) {
  const CRect c = CardRect(i);
  const T_TradeAppInfo& a = m_pList->Apps()[i];
  Gdiplus::Image* back = m_Pictures[a.isDefault ? u"./image/Broker/DefaultBkg.png" : u"./image/Broker/Bkg.png"].get();
  if (back)
    g.DrawImage(back, Gdiplus::Rect(c.left, c.top, 180, 116));
  else
    dc.FillSolidRect(c, a.isDefault ? RGB(255, 244, 214) : RGB(238, 240, 248));
  Gdiplus::Image* logo = Logo(a.logo);
  if (!logo) logo = m_Pictures[u"./image/Broker/brokerLogo.bmp"].get();
  if (logo) g.DrawImage(logo, Gdiplus::Rect(c.left + 4, c.top + 36, 45, 45));
  // the kind tag and the program's name
  CFont small, bold;
  small.CreatePointFont(90, gFontFactory.GetExistFontName(u"微软雅黑"));
  bold.CreateFont(-15, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                  gFontFactory.GetExistFontName(u"微软雅黑"));
  CFont* old = dc.SelectObject(&small);
  CRect tag(c.left + 6, c.top + 6, c.left + 40, c.top + 22);
  dc.FillSolidRect(tag, RGB(254, 178, 59));
  dc.SetTextColor(RGB(255, 255, 255));
  dc.DrawText(a.type ? u"股票" : u"期货", &tag, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  dc.SetTextColor(RGB(0, 0, 0));
  CRect app(c.left + 56, c.top + 58, c.right - 4, c.top + 78);
  dc.DrawText(a.appName, &app, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  if (!a.brokerName.IsEmpty()) {
    dc.SelectObject(&bold);
    CRect name(c.left + 56, c.top + 30, c.right - 4, c.top + 56);
    dc.DrawText(a.brokerName, &name, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  }
  dc.SelectObject(&small);
  // the buttons: remove, "默认" (only for a card that is not the default), "登录" (only once installed)
  DrawState(g, m_Pictures[u"./image/Broker/tradeExit.png"].get(), 1, 0, CardButtonRect(i, ECBRemove));
  const CRect def = CardButtonRect(i, ECBDefault), start = CardButtonRect(i, ECBStart);
  DrawState(g, m_Pictures[u"./image/Broker/btnDefault.png"].get(), 4, a.isDefault ? 3 : 0, def);
  DrawState(g, m_Pictures[u"./image/Broker/btnLogin.png"].get(), 3, 0, start);
  CRect t = def;
  dc.SetTextColor(RGB(255, 255, 255));
  dc.DrawText(u"默认", &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  t = start;
  dc.SetTextColor(a.isDownload ? RGB(0, 109, 255) : RGB(170, 176, 186));
  dc.DrawText(u"登录", &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  // the download's progress under the buttons, or what became of it
  if (i == m_iDownloading && m_iProgressRange > 0) {
    const CRect bar(c.left, c.top + 101 + 4, c.right, c.top + 101 + 9);
    dc.FillSolidRect(bar, RGB(220, 226, 236));
    const int done = (int)std::min<long long>(180, 180LL * m_iProgress / m_iProgressRange);
    dc.FillSolidRect(CRect(bar.left, bar.top, bar.left + done, bar.bottom), RGB(0, 109, 255));
  }
  const LPARAM r = LastResult(a.shortcut);
  if (r < 0) {
    dc.SetTextColor(RGB(200, 0, 0));
    CRect msg(c.left + 4, c.top + 102, c.right - 4, c.bottom - 1);
    dc.DrawText(r == ETDVerifyFailed || r == ETDNoTrustedDigest ? u"校验失败，未安装" : u"下载失败", &msg,
                DT_LEFT | DT_SINGLELINE);
  }
  dc.SelectObject(old);
}

void CDlgTradeSetting::Paint(CDC& dc) {
  CRect rc;
  GetClientRect(&rc);
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(&dc, rc.Width(), rc.Height());
  CBitmap* oldBmp = mem.SelectObject(&bmp);
  mem.FillSolidRect(rc, RGB(255, 255, 255));
  mem.SetBkMode(TRANSPARENT);
  {
    Gdiplus::Graphics g(mem.GetSafeHdc());
    if (Gdiplus::Image* cap = m_Pictures[u"./image/CapitonTrade.png"].get())
      g.DrawImage(cap, Gdiplus::Rect(0, 0, rc.Width(), kCaption), 0, 0, rc.Width(), kCaption, Gdiplus::UnitPixel);
    else
      mem.FillSolidRect(CRect(0, 0, rc.Width(), kCaption), kCaptionColor);
    DrawState(g, m_Pictures[u"close"].get(), 3, 0, kCloseRect);
    CFont title;
    title.CreateFont(-27, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                     gFontFactory.GetExistFontName(u"微软雅黑"));
    CFont* old = mem.SelectObject(&title);
    mem.SetTextColor(RGB(255, 255, 255));
    CRect cap(0, 1, rc.Width(), kCaption);
    mem.DrawText(u"交易设置", &cap, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    mem.SelectObject(old);
    if (m_iShownPage == 0) {
      for (int i = 0; i < (int)m_pList->Apps().size(); ++i)
        if (!CardRect(i).IsRectEmpty()) PaintCard(g, mem, i);
      const CRect more = CardRect(-1);
      if (Gdiplus::Image* m = m_Pictures[u"./image/Broker/MoreBK.png"].get())
        g.DrawImage(m, Gdiplus::Rect(more.left, more.top, 180, 116));
      const int pages = ((int)m_pList->Apps().size() + 4) / 5;
      CFont text;
      text.CreatePointFont(100, gFontFactory.GetExistFontName(u"微软雅黑"));
      old = mem.SelectObject(&text);
      auto pageButton = [&](const CRect& r, const char16_t* caption, bool enabled) {
        DrawState(g, m_Pictures[u"./image/BtnNextPrev.png"].get(), 4, enabled ? 0 : 3, r);
        mem.SetTextColor(enabled ? RGB(0x66, 0x66, 0x66) : RGB(170, 170, 170));
        CRect t = r;
        mem.DrawText(caption, &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      };
      pageButton(CRect(570 - 16 - 120, 400 - 16 - 22, 570 - 16 - 60, 400 - 16), u"上一页", m_iPage > 0);
      pageButton(CRect(570 - 8 - 60, 400 - 16 - 22, 570 - 8, 400 - 16), u"下一页", m_iPage < pages - 1);
      mem.SelectObject(old);
    }
  }
  dc.BitBlt(0, 0, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
  mem.SelectObject(oldBmp);
}

LRESULT CDlgTradeSetting::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT: {
      CPaintDC dc(this);
      Paint(dc);
      return 0;
    }
    case WM_LBUTTONUP: OnClick(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))); return 0;
    case WM_NCHITTEST: {
      CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      ScreenToClient(&pt);
      return pt.y < kCaption && !CRect(545, 6, 565, 26).PtInRect(pt) ? HTCAPTION : HTCLIENT;
    }
    case kMsgTradeDownloadDone: {
      auto it = m_Cookies.find(wParam);
      if (it == m_Cookies.end()) return 0;
      m_Results[it->second] = lParam;
      for (T_TradeAppInfo& a : m_pList->Apps())
        if (a.shortcut == it->second && lParam == ETDInstalled) {
          a.isDownload = 1;
          a.needDownload = 0;
        }
      // a failed download no longer keeps the page busy
      m_iDownloading = -1;
      m_iProgress = m_iProgressRange = 0;
      Invalidate();
      return 0;
    }
    case kMsgTradeDownloadProgress:
    case kMsgTradeUnpackProgress:
      m_iProgress = (int)wParam + (message == kMsgTradeUnpackProgress ? 1 : 0);
      m_iProgressRange = (int)lParam;
      if (m_iDownloading >= 0) InvalidateRect(CardRect(m_iDownloading), FALSE);
      return 0;
    case kMsgTradeLogoReady: Invalidate(); return 0;
    default: break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}
