#include "WebDialogs.h"

#include <json/json.h>

#include <algorithm>

#include "FontFactory.h"
#include "Language.h"
#include "MessageBoxFront.h"
#include "NativeCallDispatcher.h"
#include "QintorApp.h"
#include "SkinManager.h"
#include "WebLink.h"

CRect GetWebWorkAreaRect() {
  RECT wa{0, 0, 0, 0};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &wa, 0);
  const int w = wa.right - wa.left;
  const int left = 3 * w / 16;
  return CRect(left, 103, left + 5 * w / 8, wa.bottom - 60);
}

bool OpenWebAddress(const CString& StrUrl) { return OpenWebLink(StrUrl.GetString(), SW_SHOWNORMAL) != FALSE; }

CRect WebRectOrDefault(const CRect& rc) { return rc.IsRectEmpty() ? CRect(0, 0, 800, 600) : rc; }

namespace {

// The page function that tells a page the terminal's theme.
void SendUserConfig(CWndCef* pCef) {
  if (!pCef) return;
  Json::Value v;
  Json::CharReaderBuilder b;
  const std::string text = GetWebThemeJson();
  std::string errors;
  std::unique_ptr<Json::CharReader> r(b.newCharReader());
  if (!r->parse(text.data(), text.data() + text.size(), &v, &errors) || v.isNull()) return;
  CNativeCallDispatcher::Instance().CallWebFunction("updateUserConfig", v, pCef->GetBrowserId());
}

void CloseIfOpen(CWnd* pWnd) {
  if (pWnd && ::IsWindow(pWnd->GetSafeHwnd())) pWnd->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
}

void PlaceAt(CWnd& w, const CRect& rc) {
  w.SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

// ---- CDlgWeb ----

CDlgWeb::CDlgWeb() : CDialogEx(IDD, nullptr) {}

BOOL CDlgWeb::OnInitDialog() {
  CDialogEx::OnInitDialog();
  SetWindowPos(nullptr, 0, 0, m_size.cx, m_size.cy, SWP_NOMOVE | SWP_NOZORDER);
  m_wndCef.CreateCefWnd(kBrowserId, this, CRect(0, 0, m_size.cx, m_size.cy), m_StrUrl);
  SetWindowText(LgConvertTS(m_StrTitle));
  return TRUE;
}

INT_PTR ShowWebDlgModal(const CString& StrTitle, const CString& StrUrl, const CSize& size) {
  CDlgWeb dlg;
  dlg.m_StrTitle = StrTitle;
  dlg.m_StrUrl = StrUrl;
  dlg.m_size = size;
  return dlg.DoModal();
}

// ---- CDlgWebContent ----

BEGIN_MESSAGE_MAP(CDlgWebContent, CDialog)
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CDlgWebContent::CDlgWebContent(CWnd* pParent) : CDialog(IDD, pParent), m_pParent(pParent) {}
CDlgWebContent::~CDlgWebContent() = default;

BOOL CDlgWebContent::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowPos(nullptr, 0, 0, 840, 610, SWP_NOMOVE | SWP_NOZORDER);
  CenterWindow();
  return TRUE;
}

void CDlgWebContent::SetTitleAndUrl(const CString& StrTitle, const CString& StrUrl) {
  m_StrTitle = StrTitle;
  m_StrUrl = StrUrl;
  if (m_hWnd) SetWindowText(StrTitle);
}

void CDlgWebContent::MakeBrowser(int cx, int cy) {
  m_pCef = std::make_unique<CWndCef>();
  m_pCef->MakePageUrl(m_StrUrl, CString());
  m_pCef->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, cx, cy), this, kBrowserId);
}

void CDlgWebContent::ShowContent(const CString& StrTitle, const CString& StrUrl, const CRect& rc, int bClose) {
  if (bClose == 1) return CloseIfOpen(this);
  if (!m_hWnd) return;
  SetTitleAndUrl(StrTitle, StrUrl);
  const CRect r = WebRectOrDefault(rc);
  PlaceAt(*this, r);
  m_pCef.reset();
  MakeBrowser(r.Width(), r.Height());
  CenterWindow();
  ShowWindow(SW_SHOW);
}

void CDlgWebContent::ShowInWorkArea(const CString& StrTitle, const CString& StrUrl, int bClose) {
  if (bClose == 1) return CloseIfOpen(this);
  if (!m_hWnd) return;
  SetTitleAndUrl(StrTitle, StrUrl);
  const CRect r = GetWebWorkAreaRect();
  PlaceAt(*this, r);
  ShowWindow(SW_SHOW);
  CenterWindow();
  m_pCef.reset();
  MakeBrowser(r.Width(), r.Height());
}

void CDlgWebContent::OnSize(UINT nType, int cx, int cy) {
  CDialog::OnSize(nType, cx, cy);
  if (m_pCef && m_pCef->m_hWnd) m_pCef->MoveWindow(0, 0, cx, cy);
}

void CDlgWebContent::OnPaint() { ValidateRect(nullptr); }

// ---- CDlgNewCommentIE ----

namespace {
std::vector<CDlgNewCommentIE*>& CommentDialogs() {
  static std::vector<CDlgNewCommentIE*> s;
  return s;
}
}  // namespace

BEGIN_MESSAGE_MAP(CDlgNewCommentIE, CDialogEx)
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CDlgNewCommentIE::CDlgNewCommentIE() : CDialogEx(IDD, nullptr) { CommentDialogs().push_back(this); }

CDlgNewCommentIE::~CDlgNewCommentIE() {
  auto& all = CommentDialogs();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

std::vector<CDlgNewCommentIE*> CDlgNewCommentIE::OpenDialogs() { return CommentDialogs(); }

CDlgNewCommentIE* CDlgNewCommentIE::Open(const CString& StrTitleS, const CString& StrTitleT, const CString& StrUrl,
                                         const CRect& rc) {
  auto* dlg = new CDlgNewCommentIE;
  if (!dlg->Create(IDD, AfxGetMainWnd())) {
    delete dlg;
    return nullptr;
  }
  dlg->ShowPage(StrTitleS, StrTitleT, StrUrl, rc, 0, 0);
  return dlg;
}

BOOL CDlgNewCommentIE::OnInitDialog() {
  CDialogEx::OnInitDialog();
  SetWindowPos(nullptr, 0, 0, 840, 610, SWP_NOMOVE | SWP_NOZORDER);
  CenterWindow();
  return TRUE;
}

void CDlgNewCommentIE::ApplyLanguage() {
  if (m_hWnd) SetWindowText(CLanguage::GetInistance().IsChinese() ? m_StrTitleS : m_StrTitleT);
}

void CDlgNewCommentIE::SetTexts(const CString& StrTitleS, const CString& StrTitleT, const CString& StrUrl) {
  m_StrTitleS = StrTitleS;
  m_StrTitleT = StrTitleT;
  m_StrUrl = StrUrl;
  ApplyLanguage();
}

void CDlgNewCommentIE::MakeOrLoad(int cx, int cy) {
  if (m_pCef) {
    m_pCef->LoadUrl(m_StrUrl);
    return;
  }
  m_pCef = std::make_unique<CWndCef>();
  m_pCef->CreateCefWnd(kBrowserId, this, CRect(0, 0, cx - 2 * m_iBorderWidth, cy), m_StrUrl);
}

void CDlgNewCommentIE::ShowPage(const CString& StrTitleS, const CString& StrTitleT, const CString& StrUrl,
                                const CRect& rc, int bClose, int bReload) {
  if (bClose == 1) return CloseIfOpen(this);
  const CRect r = WebRectOrDefault(rc);
  if (!m_hWnd && !Create(IDD, AfxGetMainWnd())) return;
  SetTexts(StrTitleS, StrTitleT, StrUrl);
  if (bReload && m_pCef) m_pCef->LoadUrl(m_StrUrl);
  MakeOrLoad(r.Width(), r.Height());
  PlaceAt(*this, r);
  CenterWindow();
  ShowWindow(SW_SHOWNORMAL);
}

void CDlgNewCommentIE::ShowPageInWorkArea(const CString& StrTitleS, const CString& StrTitleT, const CString& StrUrl,
                                          int bClose) {
  if (bClose == 1) return CloseIfOpen(this);
  if (!m_hWnd && !Create(IDD, AfxGetMainWnd())) return;
  SetTexts(StrTitleS, StrTitleT, StrUrl);
  const CRect r = GetWebWorkAreaRect();
  PlaceAt(*this, r);
  ShowWindow(SW_SHOWNORMAL);
  MakeOrLoad(r.Width(), r.Height());
}

void CDlgNewCommentIE::PostNcDestroy() {
  CDialogEx::PostNcDestroy();
  delete this;
}

bool CDlgNewCommentIE::UiNotifyUpdate() {
  ApplyLanguage();
  SendUserConfig(m_pCef.get());
  return true;
}

void CDlgNewCommentIE::SkinNotifyUpdate(const E_SkinFaceUpdate& eKind) {
  if (eKind != ESFUSkin) return;
  ResetSkin(m_dwSkin);
  ApplyLanguage();
  SendUserConfig(m_pCef.get());
}

void CDlgNewCommentIE::OnSize(UINT nType, int cx, int cy) {
  CDialogEx::OnSize(nType, cx, cy);
  if (m_pCef && m_pCef->m_hWnd) m_pCef->MoveWindow(0, 0, cx, cy);
}

void CDlgNewCommentIE::OnPaint() { ValidateRect(nullptr); }

// ---- CDlgTodayCommentIE ----

BEGIN_MESSAGE_MAP(CDlgTodayCommentIE, CDialogEx)
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CDlgTodayCommentIE::CDlgTodayCommentIE() : CDialogEx(IDD, nullptr) {}
CDlgTodayCommentIE::~CDlgTodayCommentIE() = default;

BOOL CDlgTodayCommentIE::OnInitDialog() {
  CDialogEx::OnInitDialog();
  SetWindowPos(nullptr, 0, 0, 840, 610, SWP_NOMOVE | SWP_NOZORDER);
  CenterWindow();
  if (!m_StrShownTitle.IsEmpty()) SetWindowText(m_StrShownTitle);
  if (m_bModalBrowser) {
    CRect rc;
    GetClientRect(&rc);
    MakeBrowser(rc.Width() + 2 * m_iBorderWidth, rc.Height() + 31, m_clrModal);
  }
  return TRUE;
}

void CDlgTodayCommentIE::SetTexts(const CString& StrTitle, const CString& StrUrl) {
  m_StrTitle = StrTitle;
  // a title the table does not hold stays as it is (an empty default would blank the caption)
  m_StrShownTitle = CLanguage::GetInistance().TranslateText(StrTitle, StrTitle);
  m_StrUrl = StrUrl;
  if (m_hWnd) SetWindowText(m_StrShownTitle);
}

void CDlgTodayCommentIE::MakeBrowser(int cx, int cy, Gdiplus::Color clrBack) {
  m_pCef.reset();
  m_pCef = std::make_unique<CWndCef>();
  m_pCef->SetBackColor(clrBack);
  m_pCef->CreateCefWnd(kBrowserId, this, CRect(0, 0, cx - 2 * m_iBorderWidth, cy - 31), m_StrUrl);
}

bool CDlgTodayCommentIE::UiNotifyUpdate() {
  SetTexts(m_StrTitle, m_StrUrl);
  return true;
}

void CDlgTodayCommentIE::SkinNotifyUpdate(const E_SkinFaceUpdate& eKind) {
  if (eKind != ESFUSkin) return;
  if (m_hWnd) ResetSkin(m_dwSkin);
  SetTexts(m_StrTitle, m_StrUrl);
  if (m_pCef) {
    m_pCef->SetPendingLoad(true);
    m_pCef->LoadUrl(m_StrUrl);
  }
}

void CDlgTodayCommentIE::OnSize(UINT nType, int cx, int cy) {
  CDialogEx::OnSize(nType, cx, cy);
  if (m_pCef && m_pCef->m_hWnd) m_pCef->MoveWindow(0, 0, cx, cy);
}

void CDlgTodayCommentIE::OnPaint() { ValidateRect(nullptr); }

namespace {
std::unique_ptr<CDlgTodayCommentIE>& TodaySlot(bool bWorkArea) {
  static std::unique_ptr<CDlgTodayCommentIE> s[2];
  return s[bWorkArea ? 1 : 0];
}

CDlgTodayCommentIE* TodayDialog(bool bWorkArea) {
  auto& slot = TodaySlot(bWorkArea);
  if (!slot) slot = std::make_unique<CDlgTodayCommentIE>();
  return slot.get();
}
}  // namespace

CDlgTodayCommentIE* GetTodayCommentIE(bool bWorkArea) { return TodaySlot(bWorkArea).get(); }

void DestroyTodayCommentIE() {
  for (bool b : {false, true}) {
    auto& slot = TodaySlot(b);
    if (slot && slot->m_hWnd) slot->DestroyWindow();
    slot.reset();
  }
}

void ShowTodayCommentIE(const CString& StrTitle, const CString& StrUrl, const CRect& rc, int bClose,
                        DWORD dwBackColor) {
  CDlgTodayCommentIE* dlg = TodayDialog(false);
  if (bClose == 1) return CloseIfOpen(dlg);
  const CRect r = WebRectOrDefault(rc);
  if (!dlg->m_hWnd && !dlg->Create(CDlgTodayCommentIE::IDD, AfxGetMainWnd())) return;
  dlg->SetTexts(StrTitle, StrUrl);
  PlaceAt(*dlg, r);
  dlg->CenterWindow();
  dlg->MakeBrowser(r.Width(), r.Height(), Gdiplus::Color(static_cast<Gdiplus::ARGB>(dwBackColor)));
  dlg->ShowWindow(SW_SHOWNORMAL);
}

void ShowTodayCommentIEInWorkArea(const CString& StrTitle, const CString& StrUrl, int bClose) {
  CDlgTodayCommentIE* dlg = TodayDialog(true);
  if (bClose == 1) return CloseIfOpen(dlg);
  if (!dlg->m_hWnd && !dlg->Create(CDlgTodayCommentIE::IDD, AfxGetMainWnd())) return;
  dlg->SetTexts(StrTitle, StrUrl);
  const CRect r = GetWebWorkAreaRect();
  PlaceAt(*dlg, r);
  dlg->ShowWindow(SW_SHOWNORMAL);
  dlg->MakeBrowser(r.Width(), r.Height(), Gdiplus::Color(static_cast<Gdiplus::ARGB>(0x282223)));
}

// ---- CDlgIE ----

BEGIN_MESSAGE_MAP(CDlgIE, CDialogEx)
ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgIE::CDlgIE() : CDialogEx(IDD, nullptr) {}

BOOL CDlgIE::OnInitDialog() {
  CDialogEx::OnInitDialog();
  m_wndText.SubclassDlgItem(kTextId, this);
  m_wndText.SetEventMask(m_wndText.GetEventMask() | ENM_LINK | ENM_MOUSEEVENTS | ENM_KEYEVENTS | ENM_SCROLLEVENTS);
  m_wndText.SendMessage(EM_AUTOURLDETECT, TRUE, 0);
  SetWindowText(m_StrTitle);
  m_wndCef.CreateCefWnd(kBrowserId, this, CRect(), m_StrUrl);
  Layout();
  return TRUE;
}

void CDlgIE::Layout() {
  if (!m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  if (m_wndCef.m_hWnd) m_wndCef.MoveWindow(&rc);
  if (m_wndText.m_hWnd) m_wndText.MoveWindow(&rc);
  Invalidate();
}

void CDlgIE::OnSize(UINT nType, int cx, int cy) {
  CDialogEx::OnSize(nType, cx, cy);
  Layout();
}

void CDlgIE::SetContent(const CString& StrTitle, const CString& StrUrl, const CString& StrText) {
  m_StrTitle = StrTitle;
  m_StrUrl = StrUrl;
  m_StrText = StrText;
  if (!m_hWnd) return;
  SetWindowText(StrTitle);
  if (!StrUrl.IsEmpty()) {
    m_wndText.ShowWindow(SW_HIDE);
    m_wndCef.ShowWindow(SW_SHOW);
    m_wndCef.SetFocus();
    m_wndCef.LoadUrl(StrUrl);
    return;
  }
  m_wndText.ShowWindow(SW_SHOW);
  m_wndText.SetFocus();
  m_wndCef.ShowWindow(SW_HIDE);
  unsigned long text = 0, back = 0xFFFFFF;
  CSkinManager::Ins().GetOneColor(8, text);
  CSkinManager::Ins().GetOneColor(9, back);
  m_wndText.SetOneFormat(gFontFactory.GetExistFontName(u"Arial"), text, back);
  m_wndText.SetWindowText(StrText);
}

bool CDlgIE::OpenLinkAt(LONG cpMin, LONG cpMax) {
  CHARRANGE old{};
  m_wndText.GetSel(old);
  m_wndText.SetSel(cpMin, cpMax);
  const CString link = m_wndText.GetSelText();
  m_wndText.SetSel(old);
  BeginWaitCursor();
  // only a checked web address goes to the desktop's browser
  const bool opened = OpenWebLink(link.GetString(), SW_SHOWNORMAL) != FALSE;
  EndWaitCursor();
  return opened;
}

BOOL CDlgIE::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (hdr && hdr->idFrom == kTextId && hdr->code == EN_LINK) {
    auto* link = reinterpret_cast<ENLINK*>(lParam);
    if (link->msg == WM_LBUTTONDOWN) {
      OpenLinkAt(link->chrg.cpMin, link->chrg.cpMax);
      *pResult = 1;
      return TRUE;
    }
    *pResult = 0;
    return TRUE;
  }
  return CDialogEx::OnNotify(wParam, lParam, pResult);
}

void CDlgIE::PromptAndSelect(const CString& StrText, CWnd* pControl) {
  LgPromptBox(StrText, MB_ICONEXCLAMATION);
  if (!pControl || !pControl->m_hWnd) return;
  pControl->SetFocus();
  pControl->SendMessage(EM_SETSEL, 0, -1);
}

namespace {
std::unique_ptr<CDlgIE>& DlgIESlot() {
  static std::unique_ptr<CDlgIE> s;
  return s;
}
}  // namespace

CDlgIE* GetDlgIE() { return DlgIESlot().get(); }

void DestroyDlgIE() {
  auto& slot = DlgIESlot();
  if (slot && slot->m_hWnd) slot->DestroyWindow();
  slot.reset();
}

void ShowDlgIE(const CString& StrTitle, const CString& StrUrl, const CString& StrText) {
  auto& slot = DlgIESlot();
  if (!slot) slot = std::make_unique<CDlgIE>();
  CDlgIE* dlg = slot.get();
  if (!dlg->m_hWnd) {
    if (!dlg->Create(CDlgIE::IDD, AfxGetMainWnd())) return;
    dlg->CenterWindow(AfxGetMainWnd());
  }
  dlg->SetContent(StrTitle, StrUrl, StrText);
  dlg->ShowWindow(SW_SHOW);
}
