#include "DlgTradeSetup.h"

#include <algorithm>

#include "AbsCenterManager.h"
#include "DlgTradeSetting.h"
#include "DlgTradeSettingData.h"
#include "FontFactory.h"
#include "MessageBoxFront.h"
#include "QintorDoc.h"
#include "Shell.h"
#include "TradePanelDialog.h"
#include "WebUrl.h"

CDlgTradeSetup::CDlgTradeSetup(CDlgTradeSetting* pOwner) : CDialog(IDD, nullptr), m_pOwner(pOwner) {
  m_pList = std::make_unique<CTradeAppList>(UserName());
}

CDlgTradeSetup::~CDlgTradeSetup() {
  m_Downloads.clear();  // each waits for its thread
  m_pMore.reset();
  SaveTradeConfig();
  DeleteAllCards();
}

CString CDlgTradeSetup::UserName() const {
  CQintorDoc* doc = GetAppDocument();
  CAbsCenterManager* center = doc ? doc->m_pAbsCenterManager : nullptr;
  return center ? center->GetUserName() : CString();
}

BOOL CDlgTradeSetup::OnInitDialog() {
  Gdiplus::Image* strip = Picture(u"./image/BtnNextPrev.png");
  const int w = strip ? (int)strip->GetWidth() : 60, h = strip ? (int)strip->GetHeight() : 88;
  CRect next(CPoint(kWidth - w - 8, kHeight - h / 4 - 16), CSize(w, h / 4));
  CRect prev = next;
  prev.OffsetRect(-(w + 8), 0);
  for (auto [id, rc] : {std::pair<UINT, CRect>{kIdPrev, prev}, {kIdNext, next}}) {
    CNCButton& b = m_PageButtons[id];
    b.CreateButton(u"", &rc, this, strip, 4, id);
    b.SetShowCaption(FALSE, FALSE);
  }
  LoadTradeConfig();
  RefreshCards();
  return TRUE;
}

// ---- the list file ----

BOOL CDlgTradeSetup::LoadTradeConfig() { return m_pList->Load() ? TRUE : FALSE; }

BOOL CDlgTradeSetup::ReadTradeConfig() { return m_pList->Read() ? TRUE : FALSE; }

BOOL CDlgTradeSetup::SaveTradeConfig() {
  if (!GetAppDocument()) return FALSE;
  return m_pList->Save() ? TRUE : FALSE;
}

// ---- cards ----

CRect CDlgTradeSetup::CardRect(int iCard) const {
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
  return CRect(CPoint(slots[slot].x, slots[slot].y),
               CSize(CDlgTradeSettingData::kWidth, CDlgTradeSettingData::kHeight));
}

CDlgTradeSettingData* CDlgTradeSetup::Card(int iCard) const {
  return iCard >= 0 && iCard < (int)m_Cards.size() ? m_Cards[iCard].get() : nullptr;
}

void CDlgTradeSetup::DeleteAllCards() {
  for (auto& c : m_Cards)
    if (c && ::IsWindow(c->m_hWnd)) c->DestroyWindow();
  m_Cards.clear();
}

void CDlgTradeSetup::RefreshCards() {
  m_pList->Sort();
  if (m_hWnd) {
    // one card window for each record of the list
    while (m_Cards.size() > m_pList->Apps().size()) {
      if (::IsWindow(m_Cards.back()->m_hWnd)) m_Cards.back()->DestroyWindow();
      m_Cards.pop_back();
    }
    while (m_Cards.size() < m_pList->Apps().size()) {
      auto card = std::make_unique<CDlgTradeSettingData>(this, false);
      card->SetIndex((int)m_Cards.size());
      if (!card->InitCard()) break;
      m_Cards.push_back(std::move(card));
    }
  }
  LayoutCards();
  UpdatePageButtons();
  for (T_TradeAppInfo& a : m_pList->Apps()) a.needDownload = 0;
}

void CDlgTradeSetup::LayoutCards() {
  if (!m_hWnd) return;
  for (size_t i = 0; i < m_Cards.size(); ++i) {
    CDlgTradeSettingData* c = m_Cards[i].get();
    c->SetIndex((int)i);
    const CRect rc = CardRect((int)i);
    if (rc.IsRectEmpty()) {
      c->ShowWindow(SW_HIDE);
      continue;
    }
    c->MoveWindow(rc, TRUE);
    c->ShowWindow(SW_SHOW);
    c->Invalidate();
  }
  if (!m_pMore) {
    m_pMore = std::make_unique<CDlgTradeSettingData>(this, true);
    if (!m_pMore->InitCard()) m_pMore.reset();
  }
  if (m_pMore) {
    m_pMore->MoveWindow(CardRect(-1), TRUE);
    m_pMore->ShowWindow(SW_SHOW);
  }
  Invalidate();
}

void CDlgTradeSetup::UpdatePageButtons() {
  const int pages = ((int)m_pList->Apps().size() + 4) / 5;
  const bool prev = m_iPage > 0, next = m_iPage < pages - 1;
  CNCButton& p = m_PageButtons[kIdPrev];
  CNCButton& n = m_PageButtons[kIdNext];
  if ((p.IsEnable() != FALSE) != prev) p.EnableButton(prev, FALSE);
  if ((n.IsEnable() != FALSE) != next) n.EnableButton(next, FALSE);
}

CNCButton* CDlgTradeSetup::PageButton(UINT nId) {
  auto it = m_PageButtons.find(nId);
  return it == m_PageButtons.end() ? nullptr : &it->second;
}

Gdiplus::Image* CDlgTradeSetup::Picture(const CString& StrName) {
  auto it = m_Pictures.find(StrName);
  if (it == m_Pictures.end()) it = m_Pictures.emplace(StrName, LoadTradePicture(StrName)).first;
  return it->second.get();
}

Gdiplus::Image* CDlgTradeSetup::Logo(const CString& StrLogo) {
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

LPARAM CDlgTradeSetup::LastResult(const CString& StrShortcut) const {
  auto it = m_Results.find(StrShortcut);
  return it == m_Results.end() ? 0 : it->second;
}

bool CDlgTradeSetup::DownloadProgress(int iCard, int& iPos, int& iRange) const {
  if (iCard != m_iDownloading || m_iProgressRange <= 0) return false;
  iPos = m_iProgress;
  iRange = m_iProgressRange;
  return true;
}

// ---- adding, downloading, removing, the default, starting ----

bool CDlgTradeSetup::OnTradeChoice(const std::string& StrJson, const CString& StrPageUrl) {
  if (!IsTradeSetOrigin(StrPageUrl, CWebUrl(u"alias://tradeSet").GetUrl())) return false;
  if (!IsIdle()) {
    LgPromptBox(u"当前正在下载，请稍候...", 0);
    return false;
  }
  T_TradeAppInfo app;
  return ParseTradeChoice(StrJson, app) && AddTradeProgram(app);
}

bool CDlgTradeSetup::AddTradeApp(const T_TradeAppInfo& App) {
  if (!m_pList->Add(App)) return false;  // unsafe, or its shortcut is listed
  m_iPage = 0;
  m_pList->Sort();
  for (int i = 0; i < (int)m_pList->Apps().size(); ++i)
    if (m_pList->Apps()[i].shortcut == App.shortcut) {
      m_pList->Apps()[i].needDownload = 1;
      StartDownload(i);
    }
  RefreshCards();
  return true;
}

void CDlgTradeSetup::StartDownload(int i) {
  T_TradeAppInfo& a = m_pList->Apps()[i];
  const WPARAM cookie = m_NextCookie++;
  m_Cookies[cookie] = a.shortcut;
  auto& d = m_Downloads[a.shortcut];
  d = std::make_unique<CTradeAppDownload>();
  d->Start(CTradeAppDownload::MakeJob(*m_pList, a, CWebUrl(u"alias://tradeDownload").GetUrl(), m_hWnd, cookie));
  m_iDownloading = i;
}

int CDlgTradeSetup::IndexOf(WPARAM wCard) const {
  for (size_t i = 0; i < m_Cards.size(); ++i)
    if (reinterpret_cast<WPARAM>(m_Cards[i].get()) == wCard) return (int)i;
  return -1;
}

void CDlgTradeSetup::RemoveCard(int i) {
  if (i < 0 || i >= (int)m_pList->Apps().size()) return;
  const CString shortcut = m_pList->Apps()[i].shortcut;
  const bool downloading = m_Downloads.count(shortcut) && m_Downloads[shortcut]->IsRunning();
  const CString ask =
      downloading ? u"正在下载或者解压文件...... \n是否取消?" : u"交易程序已经下载， \n是否删除该交易程序?";
  if (LgPromptBox(ask, 0x31) != IDOK) return;
  m_Downloads.erase(shortcut);  // stops and waits first
  if (downloading) ResetDownloadState();
  m_pList->Remove(i);
  RefreshCards();
}

void CDlgTradeSetup::MakeDefault(int i) {
  if (i < 0 || i >= (int)m_pList->Apps().size()) return;
  m_pList->MakeDefault(i);
  m_pList->Sort();
  SaveTradeConfig();
  for (auto& c : m_Cards) c->Invalidate();
  Invalidate();
}

void CDlgTradeSetup::StartProgram(int i) {
  if (i < 0 || i >= (int)m_pList->Apps().size()) return;
  const T_TradeAppInfo& a = m_pList->Apps()[i];
  if (!a.isDownload) return;
  if (!CheckTradeAppBeforeStart(*m_pList, a)) {
    LgPromptBox(u"交易程序校验失败，未启动。", MB_ICONERROR);
    return;
  }
  const CString file = m_pList->ProgramFile(a);
  ::ShellExecuteW(nullptr, u"open", file, nullptr, nullptr, SW_SHOWNORMAL);
  PostMessage(kMsgProgramStarted, 0, 0);
}

// ---- painting and the page buttons ----

void CDlgTradeSetup::Paint(CDC& dc) {
  CRect rc;
  GetClientRect(&rc);
  PaintTradeBuffered(dc, rc.Width(), rc.Height(), [&](CDC& mem) {
    Gdiplus::Graphics g(mem.GetSafeHdc());
    CFont text;
    text.CreatePointFont(100, gFontFactory.GetExistFontName(u"微软雅黑"));
    CFont* old = mem.SelectObject(&text);
    for (auto [id, caption] : {std::pair<UINT, const char16_t*>{kIdPrev, u"上一页"}, {kIdNext, u"下一页"}}) {
      CNCButton& b = m_PageButtons[id];
      if (b.GetImage()) b.DrawButton(&g);
      mem.SetTextColor(b.IsEnable() ? RGB(0x66, 0x66, 0x66) : RGB(170, 170, 170));
      CRect t = b.GetRect();
      mem.DrawText(caption, &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    mem.SelectObject(old);
  });
}

void CDlgTradeSetup::OnMouseMove(CPoint pt) {
  UINT hit = 0;
  for (auto& [id, b] : m_PageButtons)
    if (b.IsEnable() && b.GetRect().PtInRect(pt)) hit = id;
  if (hit != m_nHover) {
    if (CNCButton* b = PageButton(m_nHover)) {
      b->MouseLeave(FALSE);
      InvalidateRect(b->GetRect(), FALSE);
    }
    if (CNCButton* b = PageButton(hit)) {
      b->MouseHover(FALSE);
      if (hit == m_nPressed) b->SetPressed(TRUE);
      InvalidateRect(b->GetRect(), FALSE);
    }
    m_nHover = hit;
  }
  TrackTradeMouseLeave(m_hWnd, m_bTracking);
}

LRESULT CDlgTradeSetup::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
  switch (message) {
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT: {
      CPaintDC dc(this);
      Paint(dc);
      return 0;
    }
    case WM_MOUSEMOVE: OnMouseMove(pt); return 0;
    case WM_MOUSELEAVE:
      m_bTracking = false;
      if (CNCButton* b = PageButton(m_nHover)) {
        b->MouseLeave(FALSE);
        InvalidateRect(b->GetRect(), FALSE);
      }
      m_nHover = m_nPressed = 0;
      return 0;
    case WM_LBUTTONDOWN:
      OnMouseMove(pt);
      if (CNCButton* b = PageButton(m_nHover)) {
        b->LButtonDown(FALSE);
        m_nPressed = m_nHover;
        InvalidateRect(b->GetRect(), FALSE);
      }
      return 0;
    case WM_LBUTTONUP: {
      CNCButton* b = PageButton(m_nPressed);
      m_nPressed = 0;
      if (!b) return 0;
      if (b->GetRect().PtInRect(pt))
        b->LButtonUp(FALSE);  // posts its command
      else
        b->SetPressed(FALSE);
      InvalidateRect(b->GetRect(), FALSE);
      return 0;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == kIdPrev || LOWORD(wParam) == kIdNext) {
        const int pages = ((int)m_pList->Apps().size() + 4) / 5;
        if (LOWORD(wParam) == kIdPrev && m_iPage > 0) --m_iPage;
        if (LOWORD(wParam) == kIdNext && m_iPage < pages - 1) ++m_iPage;
        UpdatePageButtons();
        LayoutCards();
        return 0;
      }
      break;
    case kMsgShowDownloadPage:
      if (m_pOwner) m_pOwner->ShowPage(1);
      return 0;
    case kMsgRemoveCard: RemoveCard(IndexOf(wParam)); return 0;
    case kMsgMakeDefault: MakeDefault(IndexOf(wParam)); return 0;
    case kMsgProgramStarted:
      if (m_pOwner) m_pOwner->EndDialog(IDOK);
      return 0;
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
      ResetDownloadState();
      m_iProgress = m_iProgressRange = 0;
      for (auto& c : m_Cards) c->Invalidate();
      return 0;
    }
    case kMsgTradeDownloadProgress:
    case kMsgTradeUnpackProgress:
      m_iProgress = (int)wParam + (message == kMsgTradeUnpackProgress ? 1 : 0);
      m_iProgressRange = (int)lParam;
      if (CDlgTradeSettingData* c = Card(m_iDownloading)) c->Invalidate(FALSE);
      return 0;
    case kMsgTradeLogoReady:
      for (auto& c : m_Cards) c->Invalidate();
      return 0;
    default: break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}
