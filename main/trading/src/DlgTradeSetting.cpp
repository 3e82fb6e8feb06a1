#include "DlgTradeSetting.h"

#include "AbsCenterManager.h"
#include "Shell.h"
#include "MessageBoxFront.h"
#include "QintorDoc.h"
#include "WebUrl.h"

namespace {

constexpr int kCaption = 60;
constexpr COLORREF kCaptionColor = RGB(0, 109, 255);

}  // namespace

CDlgTradeSetting::CDlgTradeSetting(CWnd* pParent) : CDialog(IDD, pParent) {
  m_pList = std::make_unique<CTradeAppList>(UserName());
}

CDlgTradeSetting::~CDlgTradeSetting() {
  m_Downloads.clear();  // each waits for its thread
  m_pList->Save();
}

CString CDlgTradeSetting::UserName() const {
  CQintorDoc* doc = GetAppDocument();
  CAbsCenterManager* center = doc ? doc->m_pAbsCenterManager : nullptr;
  return center ? center->GetUserName() : CString();
}

BOOL CDlgTradeSetting::OnInitDialog() {
  MoveWindow(0, 0, 570, 400, FALSE);
  m_pList->Load();
  m_pList->Sort();
  CenterWindow();
  return TRUE;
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
  if (CRect(545, 6, 565, 26).PtInRect(pt)) {
    EndDialog(IDCANCEL);
    return;
  }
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
  const int pages = ((int)m_pList->Apps().size() + 4) / 5;
  if (CRect(570 - 8 - 60, 400 - 16 - 22, 570 - 8, 400 - 16).PtInRect(pt) && m_iPage < pages - 1) ++m_iPage;
  if (CRect(570 - 16 - 120, 400 - 16 - 22, 570 - 16 - 60, 400 - 16).PtInRect(pt) && m_iPage > 0) --m_iPage;
  Invalidate();
}

void CDlgTradeSetting::Paint(CDC& dc) {
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(rc, RGB(255, 255, 255));
  dc.FillSolidRect(CRect(0, 0, rc.Width(), kCaption), kCaptionColor);
  CFont title, text;
  title.CreatePointFont(200, u"微软雅黑");
  text.CreatePointFont(100, u"微软雅黑");
  CFont* old = dc.SelectObject(&title);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(255, 255, 255));
  CRect cap(0, 1, rc.Width(), kCaption);
  dc.DrawText(u"交易设置", &cap, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  dc.SelectObject(&text);
  dc.DrawText(u"×", CRect(545, 6, 565, 26), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  auto button = [&](const CRect& r, const CString& s, COLORREF fill, bool enabled) {
    dc.FillSolidRect(r, enabled ? fill : RGB(200, 200, 200));
    dc.SetTextColor(RGB(255, 255, 255));
    CRect t = r;
    dc.DrawText(s, &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  };
  for (int i = 0; i < (int)m_pList->Apps().size(); ++i) {
    const CRect c = CardRect(i);
    if (c.IsRectEmpty()) continue;
    const T_TradeAppInfo& a = m_pList->Apps()[i];
    dc.FillSolidRect(c, a.isDefault ? RGB(255, 244, 214) : RGB(238, 240, 248));
    dc.Draw3dRect(c, RGB(180, 190, 210), RGB(180, 190, 210));
    dc.FillSolidRect(CRect(c.left + 4, c.top + 36, c.left + 49, c.top + 81), RGB(254, 178, 59));
    dc.SetTextColor(RGB(0, 0, 0));
    CRect name(c.left + 56, c.top + 30, c.right - 4, c.top + 52);
    dc.DrawText(a.brokerName, &name, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    CRect app(c.left + 56, c.top + 52, c.right - 4, c.top + 74);
    dc.DrawText(a.appName, &app, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    CRect tag(c.left + 6, c.top + 6, c.left + 40, c.top + 22);
    dc.FillSolidRect(tag, RGB(254, 178, 59));
    dc.SetTextColor(RGB(255, 255, 255));
    dc.DrawText(a.type ? u"股票" : u"期货", &tag, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.SetTextColor(RGB(120, 120, 120));
    CRect x = CardButtonRect(i, ECBRemove);
    dc.DrawText(u"×", &x, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    button(CardButtonRect(i, ECBDefault), u"默认", RGB(254, 178, 59), !a.isDefault);
    button(CardButtonRect(i, ECBStart), u"登录", RGB(0, 109, 255), a.isDownload != 0);
    const LPARAM r = LastResult(a.shortcut);
    if (r < 0) {
      dc.SetTextColor(RGB(200, 0, 0));
      CRect msg(c.left + 4, c.top + 100, c.right - 4, c.bottom - 1);
      dc.DrawText(r == ETDVerifyFailed ? u"校验失败，未安装" : u"下载失败", &msg, DT_LEFT | DT_SINGLELINE);
    }
  }
  const CRect more = CardRect(-1);
  dc.FillSolidRect(more, RGB(245, 247, 250));
  dc.Draw3dRect(more, RGB(180, 190, 210), RGB(180, 190, 210));
  dc.SetTextColor(RGB(0, 109, 255));
  CRect m = more;
  dc.DrawText(u"+ 更多交易程序", &m, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  const int pages = ((int)m_pList->Apps().size() + 4) / 5;
  button(CRect(570 - 16 - 120, 400 - 16 - 22, 570 - 16 - 60, 400 - 16), u"上一页", RGB(102, 102, 102), m_iPage > 0);
  button(CRect(570 - 8 - 60, 400 - 16 - 22, 570 - 8, 400 - 16), u"下一页", RGB(102, 102, 102), m_iPage < pages - 1);
  dc.SelectObject(old);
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
      Invalidate();
      return 0;
    }
    case kMsgTradeChoice: {
      const char* json = reinterpret_cast<const char*>(wParam);
      const WCHAR* page = reinterpret_cast<const WCHAR*>(lParam);
      if (json && page) OnTradeChoice(json, page);
      return 0;
    }
    default: break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}
