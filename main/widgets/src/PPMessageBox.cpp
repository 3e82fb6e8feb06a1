/*
 * Runs a modal message box drawn from rich text, with optional header, check box, extra text and
 * countdown. RunPPMessageBoxParams fills in a missing parent and caption and may return an answer
 * from the registry; otherwise CPPMessageBoxTemplate opens an empty dialog and creates the
 * controls. WM_INITDIALOG measures the text, builds the buttons and places them, and later paint,
 * timer and command messages rely on the heights, button list and count this leaves behind.
 * CPPHtmlDrawer must prepare text before drawing it, and draw it before its links can be hit.
 * OnCommand can store the answer and ends the dialog.
 */
#include "PPMessageBox.h"

#include "MessageBoxHook.h"
#include "Registry.h"
#include "Shell.h"

#include <algorithm>
#include <cstdlib>

using namespace PPMsgBox;

namespace {

// Built-in label for one key of GetButtonText, used when neither the caller's map nor the string
// table supplies one.
struct DefaultText {
  // A command id for buttons; MB_CHECKBOX and 0x80000000 serve as keys in the same way for the
  // check box label and the countdown caption format.
  int id;
  LPCTSTR text;
  // String table id tried before text, so a resource module can replace the label.
  UINT res;
};
// clang-format off
const DefaultText kDefaults[] = {
    {IDOK, u"OK", 9001},          {IDCANCEL, u"Cancel", 9002},     {IDABORT, u"Abort", 9005},
    {IDRETRY, u"Retry", 9004},    {IDIGNORE, u"Ignore", 9003},     {IDYES, u"Yes", 9007},
    {IDNO, u"No", 9008},          {IDHELP, u"Help", 9006},         {IDTRYAGAIN, u"Try again", 9015},
    {IDCONTINUE, u"Continue", 9009}, {IDSKIP, u"Skip", 9018},      {IDSKIPALL, u"Skip all", 9019},
    {IDIGNOREALL, u"Ignore all", 9017}, {IDYESTOALL, u"Yes to all", 9013}, {IDNOTOALL, u"No to all", 9014},
    {IDREPORT, u"Report", 9016},  {IDMOREOPEN, u"<< More", 9011},  {IDMORECLOSED, u"More >>", 9010},
    {MB_CHECKBOX, u"Do not show again", 9012},
    {static_cast<int>(0x80000000u), u"%s (%d seconds remaining)", 9020},
};
// clang-format on

const DefaultText* FindDefault(int id) {
  for (const DefaultText& d : kDefaults)
    if (d.id == id) return &d;
  // Ids without a row, such as those of the custom buttons, end here and have no built-in text.
  return nullptr;
}

// Follows the MAKEINTRESOURCE convention: a value that fits in 16 bits is a resource id carried in
// a pointer and must not be dereferenced.
bool IsTextPointer(LPCTSTR p) { return reinterpret_cast<uintptr_t>(p) > 0xFFFF; }

CString ProgramFileName() {
  WCHAR path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  CString s(path);
  // ReverseFind gives -1 when the character is absent, so the larger result is the last separator
  // of either kind, and -1 means the whole string is already a file name.
  int cut = std::max(s.ReverseFind(u'\\'), s.ReverseFind(u'/'));
  return cut >= 0 ? s.Mid(cut + 1) : s;
}

// Measures with the font selected in dc at the time, so callers select m_hFont first. The size
// stays 0 by 0 if the call fails.
CSize Extent(HDC dc, const CString& text) {
  SIZE s{0, 0};
  GetTextExtentPoint32W(dc, text, text.GetLength(), &s);
  return CSize(s.cx, s.cy);
}

// The scheme has to stand at the very start, compared without regard to case. ShellExecute would
// otherwise start whatever the text names, for instance a local program given as a link.
bool OpenableLink(const CString& link) {
  CString l = link;
  l.MakeLower();
  return l.Find(u"http://") == 0 || l.Find(u"https://") == 0 || l.Find(u"mailto:") == 0;
}

}  // namespace

// Writing and reading a stored answer both go through this function, so the two sides agree on the
// path. The program name keeps its extension: without a company, app.exe gives
// Software\app.exe\PPMessageBox.
CString PPMsgBoxRegistryKey(LPCTSTR lpszCompany) {
  CString key;
  if (lpszCompany && *lpszCompany)
    key.Format(u"Software\\%s\\%s\\%s", lpszCompany, ProgramFileName().GetString(), u"PPMessageBox");
  else
    key.Format(u"Software\\%s\\%s", ProgramFileName().GetString(), u"PPMessageBox");
  return key;
}

// Joins prefix and number without a separator: "dlg" and 12 give "dlg12", and a null prefix gives
// "12". A caller that passes another number gets another stored answer.
CString PPMsgBoxRegistryValue(LPCTSTR lpszPrefix, int nLine) {
  CString v;
  v.Format(u"%s%d", lpszPrefix ? lpszPrefix : u"", nLine);
  return v;
}

// ---- the HTML drawer ---------------------------------------------------------------------------------------
CString CPPHtmlDrawer::ToRichText(const CString& html) {
  CString s = html;
  // <icon handle=0x..> -> the layer's icon picture
  for (int at = s.Find(u"<icon "); at >= 0; at = s.Find(u"<icon ", at + 1)) {
    // The tag must close and hold its handle before that closing bracket; otherwise the loop stops
    // and the remaining text is left as it was.
    int end = s.Find(u'>', at);
    int h = s.Find(u"handle=", at);
    if (end < 0 || h < 0 || h > end) break;
    // 7 is the length of "handle=". For <icon handle=0x1A2B> the value is 0x1A2B and the tag
    // becomes an img with the source hicon:0x1A2B; the trim also drops quotes and a closing slash.
    CString value = s.Mid(h + 7, end - h - 7);
    value.Trim(u" \"'/");
    CString img;
    img.Format(u"<img src=\"hicon:%s\">", value.GetString());
    s = s.Left(at) + img + s.Mid(end + 1);
  }
  s.Replace(u"<right>", u"<div align=\"right\">");
  s.Replace(u"</right>", u"</div>");
  // CR LF pairs go first. Replacing the lone LF first would leave stray CR characters in the text.
  s.Replace(u"\r\n", u"<br>");
  s.Replace(u"\n", u"<br>");
  return s;
}

// Parses and lays out the text once and keeps the result in m_text for later painting. The
// returned size is what CalcLayout turns into area heights and box width.
CSize CPPHtmlDrawer::PrepareOutput(HDC hDC, LPCTSTR lpszHtml) {
  const CString html = lpszHtml ? lpszHtml : u"";
  // Font and colour are read from the DC now, not at drawing time, so the caller has to select
  // them before this call.
  HFONT font = hDC ? static_cast<HFONT>(GetCurrentObject(hDC, OBJ_FONT)) : nullptr;
  m_text.SetHtml(ToRichText(html), font, hDC ? GetTextColor(hDC) : 0);
  if (html.IsEmpty() || m_text.IsEmpty()) {
    // Clearing the text keeps a previous layout from being drawn or hit when the new text has
    // nothing to show.
    m_text.SetHtml(u"");
    return CSize(0, 0);
  }
  SIZE s = m_text.Layout();
  return CSize(s.cx + 1, s.cy + 1);
}

// The rectangle is remembered because LinkAt needs it to map a mouse position into the text. Paint
// draws at client coordinates, so client mouse points can be compared with it directly.
void CPPHtmlDrawer::DrawPreparedOutput(HDC hDC, const CRect* pRect) {
  if (!pRect) return;
  m_rcDrawn = *pRect;
  m_text.Draw(hDC, *pRect);
}

CString CPPHtmlDrawer::LinkAt(const CPoint& point) const {
  if (m_text.IsEmpty() || !m_rcDrawn.PtInRect(point)) return CString();
  // The layout knows nothing of its place in the window, so the origin is subtracted: with the
  // text drawn at (10, 20), a click at (15, 50) is looked up at (5, 30).
  return m_text.LinkAt(POINT{point.x - m_rcDrawn.left, point.y - m_rcDrawn.top});
}

// TRUE means that a link was hit, even when its scheme is refused and nothing is opened.
BOOL CPPHtmlDrawer::OnLButtonDown(const CPoint& point) {
  const CString link = LinkAt(point);
  if (link.IsEmpty()) return FALSE;
  if (OpenableLink(link))
    ShellExecuteW(m_hRepaintWnd, u"open", link, nullptr, nullptr, SW_SHOWNORMAL);
  else
    TRACE(u"message box: link not opened: %s\n", link.GetString());
  return TRUE;
}

BOOL CPPHtmlDrawer::OnSetCursor(const CPoint& point) {
  if (LinkAt(point).IsEmpty()) return FALSE;
  ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
  return TRUE;
}

// ---- the draw manager --------------------------------------------------------------------------------------
void CPPDrawManager::FillEffect(HDC hDC, int nEffect, const CRect& rect, COLORREF clrBegin, COLORREF clrEnd,
                                COLORREF clrMid) {
  CDC* dc = CDC::FromHandle(hDC);
  // Linear step i of n per colour channel in integers. From 0 to 200 with n = 100, step 50 gives
  // 200 * 50 / 100 = 100.
  auto mix = [](COLORREF a, COLORREF b, int i, int n) {
    // A strip one pixel wide or high makes n zero, which would divide by zero below; it gets the
    // start colour.
    if (n <= 0) return a;
    return RGB(GetRValue(a) + (GetRValue(b) - GetRValue(a)) * i / n,
               GetGValue(a) + (GetGValue(b) - GetGValue(a)) * i / n,
               GetBValue(a) + (GetBValue(b) - GetBValue(a)) * i / n);
  };
  switch (nEffect) {
    case 1:
      // n is the width less one, so the first column is exactly clrBegin and the last exactly
      // clrEnd.
      for (int x = rect.left; x < rect.right; ++x)
        dc->FillSolidRect(x, rect.top, 1, rect.Height(), mix(clrBegin, clrEnd, x - rect.left, rect.Width() - 1));
      break;
    case 2:
      for (int y = rect.top; y < rect.bottom; ++y)
        dc->FillSolidRect(rect.left, y, rect.Width(), 1, mix(clrBegin, clrEnd, y - rect.top, rect.Height() - 1));
      break;
    case 3: {
      // The two halves meet at clrMid: with a height of 101, half is 50, rows 0 to 49 run from
      // clrBegin towards clrMid, and row 50 is step 0 of the second run, exactly clrMid.
      const int half = rect.Height() / 2;
      for (int y = rect.top; y < rect.bottom; ++y) {
        const int i = y - rect.top;
        dc->FillSolidRect(
            rect.left, y, rect.Width(), 1,
            i < half ? mix(clrBegin, clrMid, i, half) : mix(clrMid, clrEnd, i - half, rect.Height() - half));
      }
      break;
    }
    // Effect 0 and unknown values give a plain fill with the start colour. The value -1 is dealt
    // with by the callers and does not reach this point from them.
    default: dc->FillSolidRect(rect, clrBegin);
  }
}

void CPPDrawManager::DrawLine(HDC hDC, int x1, int y1, int x2, int y2, COLORREF clrLine, int nWidth) {
  HPEN pen = CreatePen(PS_SOLID, nWidth, clrLine);
  HGDIOBJ old = SelectObject(hDC, pen);
  MoveToEx(hDC, x1, y1, nullptr);
  LineTo(hDC, x2, y2);
  // The old pen goes back first, because GDI objects must not be deleted while selected into a DC.
  SelectObject(hDC, old);
  DeleteObject(pen);
}

// ---- the box -----------------------------------------------------------------------------------------------
CPPMessageBoxTemplate::CPPMessageBoxTemplate(const T_PPMsgBoxParams& params) : m_params(params) {
  // The instance defaults have to be set before LoadText runs, since it reads them from m_params
  // to resolve a caption given as a resource id.
  if (!m_params.hInstanceStrings) m_params.hInstanceStrings = AfxGetResourceHandle();
  if (!m_params.hInstanceIcon) m_params.hInstanceIcon = AfxGetResourceHandle();
  m_strCaption = LoadText(m_params.lpszCaption);
  NONCLIENTMETRICSW ncm{};
  ncm.cbSize = sizeof(ncm);
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0);
  // Used for measuring, for the controls and for drawing, so it lives until the destructor, after
  // Run has returned and the controls are gone.
  m_hFont = CreateFontIndirectW(&ncm.lfMessageFont);
  switch (m_params.dwStyle & MB_ICONMASK) {
    case MB_ICONHAND: m_hIcon = LoadIconW(nullptr, IDI_HAND); break;
    case MB_ICONQUESTION: m_hIcon = LoadIconW(nullptr, IDI_QUESTION); break;
    case MB_ICONEXCLAMATION: m_hIcon = LoadIconW(nullptr, IDI_EXCLAMATION); break;
    case MB_ICONASTERISK: m_hIcon = LoadIconW(nullptr, IDI_ASTERISK); break;
    case MB_USERICON:
      if (m_params.lpszUserIcon) {
        m_hIcon = static_cast<HICON>(LoadImageW(m_params.hInstanceIcon, m_params.lpszUserIcon, IMAGE_ICON, 0, 0, 0));
        // Only an icon from LoadImageW without LR_SHARED belongs to this object. The system icons
        // above are shared and must not be destroyed.
        m_bOwnIcon = m_hIcon != nullptr;
      }
      break;
  }
}

CPPMessageBoxTemplate::~CPPMessageBoxTemplate() {
  if (m_bOwnIcon && m_hIcon) DestroyIcon(m_hIcon);
  if (m_hFont) DeleteObject(m_hFont);
  if (m_hBkBitmap) DeleteObject(m_hBkBitmap);
}

// Accepts either real text or a resource id in the pointer. Null, id 0, a failed load and an id
// under MB_NORESOURCE give an empty string, which callers take as "not given".
CString CPPMessageBoxTemplate::LoadText(LPCTSTR lpszText) const {
  if (!lpszText) return CString();
  if (IsTextPointer(lpszText)) return CString(lpszText);
  if ((m_params.dwStyle & MB_NORESOURCE) || !m_params.hInstanceStrings) return CString();
  // LoadStringW cuts longer resources to 1023 characters plus the terminator. Text passed by
  // pointer has no such limit.
  WCHAR buf[1024] = {};
  const UINT id = static_cast<UINT>(reinterpret_cast<uintptr_t>(lpszText));
  if (id == 0 || LoadStringW(m_params.hInstanceStrings, id, buf, 1024) <= 0) return CString();
  return CString(buf);
}

// Looks in order at the caller's map, the string table and then the fallback, which is the table
// text when the caller gave none.
CString CPPMessageBoxTemplate::GetButtonText(int nID, LPCTSTR lpszFallback) const {
  CString fallback = lpszFallback ? lpszFallback : u"";
  const DefaultText* d = FindDefault(nID);
  if (fallback.IsEmpty() && d) fallback = d->text;
  if (m_params.pLocalBtnText) {
    auto it = m_params.pLocalBtnText->find(nID);
    // An entry in the map is final: even if it loads as an empty string, the resource and the
    // fallback are not tried.
    if (it != m_params.pLocalBtnText->end()) return LoadText(it->second);
  }
  if (!(m_params.dwStyle & MB_NORESOURCE) && m_params.hInstanceStrings && d) {
    WCHAR buf[512] = {};
    if (LoadStringW(m_params.hInstanceStrings, d->res, buf, 512) > 0) return CString(buf);
  }
  return fallback;
}

// Returns when OnCommand calls EndDialog, with the answer given there. A failed allocation counts
// as a cancel.
int CPPMessageBoxTemplate::Run() {
  // an empty template: no controls, the title left to OnInitDialog
  struct alignas(4) Template {
    DLGTEMPLATE dlg;
    WORD menu, cls, title;
  };
  // Zeroed memory supplies the rest of the template: no controls, and zero words for menu, class
  // and title, which mean no menu, the standard dialog class and an empty title.
  auto* t = static_cast<Template*>(std::calloc(1, 36));
  if (!t) return IDCANCEL;
  t->dlg.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_CENTER | DS_MODALFRAME;
  // Placeholder size only; OnInitDialog replaces it once the contents have been measured.
  t->dlg.cx = 100;
  t->dlg.cy = 100;
  const INT_PTR r = DialogBoxIndirectParamW(AfxGetInstanceHandle(), &t->dlg, m_params.hParentWnd, PPMsgBoxDlgProc,
                                            reinterpret_cast<LPARAM>(this));
  std::free(t);
  return static_cast<int>(r);
}

// 0 stands for "no buttons", and OnCommand ignores that id. The index itself is kept in range by
// BuildButtons.
int CPPMessageBoxTemplate::DefaultId() const {
  return m_nDefButton < static_cast<int>(m_buttons.size()) ? m_buttons[static_cast<size_t>(m_nDefButton)].id : 0;
}
HWND CPPMessageBoxTemplate::DefaultHwnd() const {
  return m_nDefButton < static_cast<int>(m_buttons.size()) ? m_buttons[static_cast<size_t>(m_nDefButton)].hwnd
                                                           : nullptr;
}

void CPPMessageBoxTemplate::EnableCloseBox(BOOL bEnable) {
  if (HMENU menu = GetSystemMenu(m_hWnd, FALSE))
    EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | (bEnable ? MF_ENABLED : MF_GRAYED));
}

// CalcLayout calls this before building anew and WM_DESTROY calls it at the end. Dropping the
// handles together with the windows keeps later code from using dead ones.
void CPPMessageBoxTemplate::DestroyControls() {
  for (Button& b : m_buttons)
    if (b.hwnd && IsWindow(b.hwnd)) DestroyWindow(b.hwnd);
  m_buttons.clear();
  if (m_hCheckBox && IsWindow(m_hCheckBox)) DestroyWindow(m_hCheckBox);
  if (m_hCheckLabel && IsWindow(m_hCheckLabel)) DestroyWindow(m_hCheckLabel);
  m_hCheckBox = m_hCheckLabel = nullptr;
}

// Fills m_buttons with ids only; CalcLayout creates the windows. It also decides m_bCancelAllowed
// and the default button, so m_strMore must already be loaded, or the button for the extra text
// would be missed.
void CPPMessageBoxTemplate::BuildButtons() {
  std::vector<int> ids;
  const DWORD style = m_params.dwStyle;
  const CString custom = LoadText(m_params.lpszCustomButtons);
  std::vector<CString> lines;
  {
    CString c = custom;
    c.Remove(u'\r');
    int start = 0;
    while (start <= c.GetLength()) {
      int nl = c.Find(u'\n', start);
      CString line = nl < 0 ? c.Mid(start) : c.Mid(start, nl - start);
      // Blank lines are skipped and the fifth and later ones dropped, as there are only the ids
      // IDCUSTOM1 to IDCUSTOM4. "Save\n\nDiscard" gives two buttons, IDCUSTOM1 and IDCUSTOM2.
      if (!line.IsEmpty() && lines.size() < 4) lines.push_back(line);
      if (nl < 0) break;
      start = nl + 1;
    }
  }
  // Stays FALSE unless the chosen set accepts a cancel. With custom buttons, or a set such as Yes
  // and No, Esc and the close box then do nothing.
  m_bCancelAllowed = FALSE;
  if (!lines.empty()) {
    // Custom lines replace the standard set completely; the type bits of the style are not looked
    // at.
    for (size_t i = 0; i < lines.size(); ++i) ids.push_back(IDCUSTOM1 + static_cast<int>(i));
  } else {
    switch (style & MB_TYPEMASK) {
      case MB_OK:
        ids = {IDOK};
        // There is no Cancel button here, yet Esc or the close box ends the box with IDCANCEL.
        m_bCancelAllowed = TRUE;
        break;
      case MB_OKCANCEL:
        ids = {IDOK, IDCANCEL};
        m_bCancelAllowed = TRUE;
        break;
      case MB_ABORTRETRYIGNORE: ids = {IDABORT, IDRETRY, IDIGNORE}; break;
      case MB_YESNOCANCEL:
      case MB_YESNO:
        ids.push_back(IDYES);
        // Order matters here: the "to all" buttons sit right after their plain forms, and the
        // default index counts positions in this list.
        if (style & MB_YESTOALL) ids.push_back(IDYESTOALL);
        ids.push_back(IDNO);
        if (style & MB_NOTOALL) ids.push_back(IDNOTOALL);
        if ((style & MB_TYPEMASK) == MB_YESNOCANCEL) {
          ids.push_back(IDCANCEL);
          m_bCancelAllowed = TRUE;
        }
        break;
      case MB_RETRYCANCEL:
        ids = {IDRETRY, IDCANCEL};
        m_bCancelAllowed = TRUE;
        break;
      case MB_CANCELTRYCONTINUE:
        ids = {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
        m_bCancelAllowed = TRUE;
        break;
      case 7: ids = {IDCONTINUE, IDABORT}; break;
      case 8:
        ids = {IDSKIP, IDSKIPALL, IDCANCEL};
        m_bCancelAllowed = TRUE;
        break;
      case 9:
        ids = {IDIGNORE, IDIGNOREALL, IDCANCEL};
        m_bCancelAllowed = TRUE;
        break;
      default: break;
    }
  }
  if (style & MB_HELP) ids.push_back(IDHELP);
  // Without a parent window there is nobody to receive the report message, so the button is left
  // out.
  if (m_params.dwReportMsgID && m_params.hParentWnd) ids.push_back(IDREPORT);
  if (!m_strMore.IsEmpty()) ids.push_back(IDMORECLOSED);
  for (int id : ids) m_buttons.push_back(Button{id, nullptr});
  // Bits 8 to 11 of the style are a zero-based position: MB_DEFBUTTON2 is 0x100, which gives 1,
  // the second button. The optional buttons appended above count too, and a position past the end
  // falls back to the first.
  m_nDefButton = static_cast<int>((style >> 8) & 0xF);
  if (m_nDefButton >= static_cast<int>(m_buttons.size())) m_nDefButton = 0;
}

// Measures each part, creates the controls at provisional places and returns the outer window
// size. The heights it leaves in the members are later used for placing and painting, so both must
// follow the same sums.
CSize CPPMessageBoxTemplate::CalcLayout(HDC hDC) {
  DestroyControls();
  HGDIOBJ oldFont = SelectObject(hDC, m_hFont);
  int width = 0, height = 0;
  m_nHeaderHeight = m_nMessageHeight = m_nMoreInfoHeight = 0;
  // A header exists only if its height is set; text alone does not bring it up. The given height
  // is a minimum that longer text can exceed.
  if (m_params.nHeaderHeight) {
    m_nHeaderHeight = m_params.nHeaderHeight;
    m_strHeader = LoadText(m_params.lpszHeaderText);
    if (!m_strHeader.IsEmpty()) {
      CSize s = m_drawHeader.PrepareOutput(hDC, m_strHeader);
      width = std::max<int>(width, s.cx + 2 * m_nTextMarginX);
      m_nHeaderHeight = std::max<int>(m_nHeaderHeight, s.cy + 2 * m_nTextMarginY);
    }
    if (m_params.pHeaderBk.nSepType) {
      m_strHeaderSep = LoadText(m_params.pHeaderBk.lpszSepText);
      width = std::max<int>(width, Extent(hDC, m_strHeaderSep).cx + 2 * m_nSepMargin);
    }
    height += m_nHeaderHeight;
  }
  if (!m_strMessage.IsEmpty()) {
    CSize s = m_drawMessage.PrepareOutput(hDC, m_strMessage);
    m_nMessageHeight = s.cy + 2 * m_nTextMarginY;
    width = std::max<int>(width, s.cx + 2 * m_nTextMarginX);
    height += m_nMessageHeight;
  }
  // The extra text counts for the width but not for the height, since the box opens with it
  // closed. Opening it later then changes only the height.
  m_strMore = LoadText(m_params.lpszMoreInfo);
  if (!m_strMore.IsEmpty()) {
    CSize s = m_drawMore.PrepareOutput(hDC, m_strMore);
    m_nMoreInfoHeight = s.cy + 2 * m_nTextMarginY;
    width = std::max<int>(width, s.cx + 2 * m_nTextMarginX);
  }
  // The strip's height is summed from the bottom up. With a margin of 12, a check size of 16,
  // buttons 23 high, a separator and a check box, it is 12 + 12 + (12 + 16) + 23 = 75.
  m_nControlHeight = m_nBottomMargin;
  if (m_params.pControlBk.nEffectBk != -1 || m_params.pControlBk.nSepType) {
    m_nControlHeight += m_nBottomMargin;
    m_strControlSep = LoadText(m_params.pControlBk.lpszSepText);
    if (m_params.pControlBk.nSepType) width = std::max<int>(width, Extent(hDC, m_strControlSep).cx + 2 * m_nSepMargin);
  }
  const DWORD style = m_params.dwStyle;
  if (style & MB_CHECKBOX) {
    m_nControlHeight += m_nBottomMargin + m_nCheckSize;
    CString fallback = LoadText(m_params.lpszCheckBoxText);
    // The caller's map and the string table are asked before lpszCheckBoxText, which is only the
    // fallback.
    const CString label = GetButtonText(MB_CHECKBOX, fallback.IsEmpty() ? u"Do not show again" : fallback.GetString());
    const CSize ls = Extent(hDC, label);
    width = std::max<int>(width, ls.cx + 2 * m_nCheckLeft + 20);
    m_hCheckBox = CreateWindowExW(0, u"BUTTON", u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 0,
                                  m_nCheckSize, m_nCheckSize, m_hWnd, nullptr, AfxGetInstanceHandle(), nullptr);
    m_hCheckLabel = CreateWindowExW(0, u"STATIC", label, WS_CHILD | WS_VISIBLE, 0, 0, ls.cx, ls.cy, m_hWnd, nullptr,
                                    AfxGetInstanceHandle(), nullptr);
    SendMessageW(m_hCheckBox, WM_SETFONT, reinterpret_cast<WPARAM>(m_hFont), FALSE);
    SendMessageW(m_hCheckLabel, WM_SETFONT, reinterpret_cast<WPARAM>(m_hFont), FALSE);
    if (style & MB_CHECKBOXCHECKED) SendMessageW(m_hCheckBox, BM_SETCHECK, BST_CHECKED, 0);
  }
  // Has to come after m_strMore is loaded and before the loop below, which creates a window for
  // each id.
  BuildButtons();
  std::vector<CString> lines;
  {
    CString c = LoadText(m_params.lpszCustomButtons);
    c.Remove(u'\r');
    int start = 0;
    while (true) {
      int nl = c.Find(u'\n', start);
      CString line = nl < 0 ? c.Mid(start) : c.Mid(start, nl - start);
      // Skips blank lines just as BuildButtons does, so that id minus IDCUSTOM1 is the right
      // index. If the two filters differed, labels would move to other buttons.
      if (!line.IsEmpty()) lines.push_back(line);
      if (nl < 0) break;
      start = nl + 1;
    }
  }
  m_nButtonWidth = m_nButtonHeight = 0;
  // Two ways of holding the user back: with bDisableAllCtrls the buttons except Help are disabled
  // and the caption shows the count; without it only the default button is disabled and shows the
  // count itself.
  const bool disabledTime = m_params.nDisabledSeconds > 0;
  const bool inCaption = m_params.bDisableAllCtrls != FALSE;
  for (size_t i = 0; i < m_buttons.size(); ++i) {
    Button& b = m_buttons[i];
    CString text, measured;
    if (b.id == IDMORECLOSED) {
      m_strMoreOpen = GetButtonText(IDMOREOPEN);
      m_strMoreClosed = GetButtonText(IDMORECLOSED);
      const CSize a = Extent(hDC, m_strMoreOpen), c = Extent(hDC, m_strMoreClosed);
      // The same button shows both labels in turn, so the wider one sets the size and toggling
      // does not cut the text.
      measured = a.cx > c.cx ? m_strMoreOpen : m_strMoreClosed;
      text = m_strMoreClosed;
    } else if (b.id >= IDCUSTOM1 && b.id <= IDCUSTOM4) {
      text = measured = lines[static_cast<size_t>(b.id - IDCUSTOM1)];
    } else {
      text = measured = GetButtonText(b.id);
    }
    const CSize e = Extent(hDC, measured);
    // Scales the button with its label: text 45 wide gives 80, text 90 wide gives 160. The widest
    // label sets one size for the whole row, with 80 by 23 as the minimum applied after the loop.
    m_nButtonWidth = std::max<int>(m_nButtonWidth, e.cx * 80 / 45);
    m_nButtonHeight = std::max<int>(m_nButtonHeight, e.cy * 23 / 13);
    const bool isDefault = static_cast<int>(i) == m_nDefButton;
    DWORD bs = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
    bool disabled = false;
    // Help stays enabled during a disabled period, even when it is the default button.
    if (b.id == IDHELP) {
      if (isDefault) {
        m_strDefButton = text;
        bs |= BS_DEFPUSHBUTTON;
        if (m_nTimeoutSeconds > 0 && (m_params.nTimeoutSeconds > 0 || (disabledTime && !inCaption)))
          text.Format(u"%s = %d", m_strDefButton.GetString(), m_nTimeoutSeconds);
      }
    } else if (!isDefault) {
      disabled = disabledTime && inCaption;
    } else {
      // The bare label is kept so that SetDefaultButtonText can rebuild "OK = 4" on each tick and
      // restore "OK" at the end.
      m_strDefButton = text;
      // A disabled button does not get the default look yet; OnTimer adds it when the wait is
      // over.
      if (!disabledTime) bs |= BS_DEFPUSHBUTTON;
      if (m_nTimeoutSeconds > 0 && !(disabledTime && inCaption))
        text.Format(u"%s = %d", m_strDefButton.GetString(), m_nTimeoutSeconds);
      disabled = disabledTime;
    }
    b.hwnd = CreateWindowExW(0, u"BUTTON", text, bs, 0, 0, 10, 10, m_hWnd,
                             reinterpret_cast<HMENU>(static_cast<intptr_t>(b.id)), AfxGetInstanceHandle(), nullptr);
    SendMessageW(b.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(m_hFont), FALSE);
    if (disabled) EnableWindow(b.hwnd, FALSE);
  }
  m_nButtonWidth = std::max(m_nButtonWidth, 80);
  m_nButtonHeight = std::max(m_nButtonHeight, 23);
  const int n = static_cast<int>(m_buttons.size());
  // One gap per button and one more at the end: three buttons of 80 with a gap of 10 need 3 * 90 +
  // 10 = 280.
  width = std::max(width, n * (m_nButtonWidth + m_nButtonGap) + m_nButtonGap);
  m_nControlHeight += m_nButtonHeight;
  height += m_nControlHeight;
  SelectObject(hDC, oldFont);
  const int fx = GetSystemMetrics(SM_CXDLGFRAME), fy = GetSystemMetrics(SM_CYDLGFRAME);
  return CSize(width + 2 * fx, height + GetSystemMetrics(SM_CYCAPTION) + 2 * fy);
}

// The order matters: the count and m_strMessage must be ready before CalcLayout, which puts them
// into button labels and sizes, while the close box and placement need the buttons that CalcLayout
// makes.
BOOL CPPMessageBoxTemplate::OnInitDialog() {
  m_nTimeoutSeconds = 0;
  // One counter serves both purposes. If both times are given, the timeout value is the one
  // counted down.
  if (m_params.nDisabledSeconds > 0) m_nTimeoutSeconds = m_params.nDisabledSeconds;
  if (m_params.nTimeoutSeconds > 0) m_nTimeoutSeconds = m_params.nTimeoutSeconds;
  m_drawHeader.SetCallbackRepaint(m_hWnd, PPMSGBOX_REPAINT);
  m_drawMessage.SetCallbackRepaint(m_hWnd, PPMSGBOX_REPAINT);
  m_drawMore.SetCallbackRepaint(m_hWnd, PPMSGBOX_REPAINT);
  CString text = LoadText(m_params.lpszText);
  if (m_params.dwStyle & MB_RIGHT) {
    CString r;
    r.Format(u"<right>%s</right>", text.GetString());
    text = r;
  }
  if (m_hIcon) {
    // The icon becomes part of the text as a table cell beside the message, so one layout measures
    // and draws both. ToRichText reads the hexadecimal handle back out of the icon tag.
    m_strMessage.Format(u"<table cellpadding=%d><tr><td width=%d><icon handle=0x%llX></td><td>%s</td></tr></table>",
                        m_nSepMargin, GetSystemMetrics(SM_CXICON),
                        static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(m_hIcon)), text.GetString());
  } else {
    m_strMessage = text;
  }
  HDC screen = GetDC(nullptr);
  const CSize size = CalcLayout(screen);
  ReleaseDC(nullptr, screen);

  CString caption = m_strCaption;
  // Possible only now, because BuildButtons sets m_bCancelAllowed during CalcLayout.
  EnableCloseBox(m_bCancelAllowed);
  m_strCountdownFormat = GetButtonText(static_cast<int>(0x80000000u));
  if (m_params.nDisabledSeconds > 0) {
    if (m_params.bDisableAllCtrls) {
      caption.Format(m_strCountdownFormat, m_strCaption.GetString(), m_nTimeoutSeconds);
      // While the buttons are held back, the close box must not offer a way around them.
      EnableCloseBox(FALSE);
    } else if (DefaultId() == IDCANCEL) {
      // Closing the window means Cancel, so the close box is held back together with a disabled
      // default Cancel button.
      EnableCloseBox(FALSE);
    }
  }
  SetWindowTextW(m_hWnd, caption);

  CRect parent;
  HWND hParent = GetParent(m_hWnd);
  // For a popup, GetParent returns the owner, so the box is centred over the window it belongs to,
  // or on the primary screen without one.
  if (hParent)
    GetWindowRect(hParent, &parent);
  else
    parent.SetRect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  MoveWindow(m_hWnd, parent.left + (parent.Width() - size.cx) / 2, parent.top + (parent.Height() - size.cy) / 2,
             size.cx, size.cy, FALSE);

  CRect client;
  GetClientRect(m_hWnd, &client);
  const int n = static_cast<int>(m_buttons.size());
  const int total = n * (m_nButtonWidth + m_nButtonGap) - m_nButtonGap;
  const bool checkBelow = (m_params.dwStyle & MB_CHECKBOX) && (m_params.dwStyle & MB_CHECKBOXUNDERBUTTONS);
  // Placement runs up from the client bottom. With a bottom at 200, margin 12, check size 16 and
  // buttons 23 high, buttons span 165 to 188 and the check box 137 to 153; with the check box
  // underneath, buttons span 137 to 160 and the check box 172 to 188.
  int bottom = client.bottom - m_nBottomMargin;
  if (checkBelow) bottom -= m_nBottomMargin + m_nCheckSize;
  const int top = bottom - m_nButtonHeight;
  // 0 aligns left, 1 right, other values centre. Three buttons of 80 with a gap of 10 total 260,
  // so in a client width of 280 each way leaves 10 on either side.
  int x = m_params.nControlsAlign == 0   ? client.left + m_nButtonGap
          : m_params.nControlsAlign == 1 ? client.right - m_nButtonGap - total
                                         : client.left + (client.Width() - total) / 2;
  for (Button& b : m_buttons) {
    MoveWindow(b.hwnd, x, top, m_nButtonWidth, m_nButtonHeight, FALSE);
    x += m_nButtonWidth + m_nButtonGap;
  }
  if (m_hCheckBox) {
    int cb = client.bottom - m_nBottomMargin;
    if (!checkBelow) cb -= m_nBottomMargin + m_nButtonHeight;
    MoveWindow(m_hCheckBox, client.left + m_nCheckLeft, cb - m_nCheckSize, m_nCheckSize, m_nCheckSize, FALSE);
    RECT lr;
    GetWindowRect(m_hCheckLabel, &lr);
    const int lw = lr.right - lr.left, lh = lr.bottom - lr.top;
    MoveWindow(m_hCheckLabel, client.left + m_nCheckLeft + m_nCheckSize / 2 + m_nCheckSize,
               cb - m_nCheckSize + (m_nCheckSize - lh) / 2, lw, lh, FALSE);
  }
  if (m_params.dwStyle & MB_TOPMOST) SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  if (m_params.dwStyle & MB_SETFOREGROUND) SetForegroundWindow(m_hWnd);
  // One tick per second; a count of 3 shows 3, 2, 1 and ends on the third tick.
  if (m_nTimeoutSeconds > 0) SetTimer(m_hWnd, 1, 1000, nullptr);
  if (HWND def = DefaultHwnd()) {
    // A disabled default button is not made the target of Enter until OnTimer enables it.
    if (IsWindowEnabled(def)) SendMessageW(m_hWnd, DM_SETDEFID, static_cast<WPARAM>(DefaultId()), 0);
    SendMessageW(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(def), TRUE);
  }
  return FALSE;  // the focus is set
}

void CPPMessageBoxTemplate::SetDefaultButtonText(int nCount) {
  CString t;
  if (nCount > 0)
    t.Format(u"%s = %d", m_strDefButton.GetString(), nCount);
  else
    t = m_strDefButton;
  if (HWND def = DefaultHwnd()) SetWindowTextW(def, t);
}

void CPPMessageBoxTemplate::OnTimer() {
  const bool inCaption = m_params.nDisabledSeconds > 0 && m_params.bDisableAllCtrls;
  if (m_nTimeoutSeconds <= 0) {  // a tick queued before the timer stopped: the countdown has ended already
    KillTimer(m_hWnd, 1);
    return;
  }
  {
    --m_nTimeoutSeconds;
    if (m_nTimeoutSeconds > 0) {
      if (inCaption) {
        CString c;
        c.Format(m_strCountdownFormat, m_strCaption.GetString(), m_nTimeoutSeconds);
        SetWindowTextW(m_hWnd, c);
      } else {
        SetDefaultButtonText(m_nTimeoutSeconds);
      }
      return;
    }
  }
  // the count reached 0: it ends here, once
  KillTimer(m_hWnd, 1);
  // Without a disabled period the countdown is a plain timeout that presses the default button.
  // When a disabled period is set, the end of the count only releases the controls and nothing is
  // pressed.
  if (m_params.nDisabledSeconds <= 0) {
    if (m_params.nTimeoutSeconds > 0) {
      SetDefaultButtonText(0);
      // Posted instead of called directly, so the tick finishes before OnCommand handles it like a
      // real click. A default button such as Help therefore runs its action and leaves the box
      // open.
      PostMessageW(m_hWnd, WM_COMMAND, MAKEWPARAM(DefaultId(), BN_CLICKED), reinterpret_cast<LPARAM>(DefaultHwnd()));
    }
    return;
  }
  if (m_bCancelAllowed) EnableCloseBox(TRUE);
  if (inCaption) {
    SetWindowTextW(m_hWnd, m_strCaption);
    for (Button& b : m_buttons) EnableWindow(b.hwnd, TRUE);
  } else {
    SetDefaultButtonText(0);
  }
  if (HWND def = DefaultHwnd()) {
    EnableWindow(def, TRUE);
    SendMessageW(m_hWnd, DM_SETDEFID, static_cast<WPARAM>(DefaultId()), 0);
    // The button was created without the default style while it was disabled, so its look is
    // changed along with its role.
    SendMessageW(def, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  }
}

void CPPMessageBoxTemplate::FillArea(HDC hDC, const T_PPMsgBoxArea& area, const CRect& rect) {
  // -1 means transparent: the message background, which was painted over the whole bitmap first,
  // stays visible.
  if (area.nEffectBk == -1) return;
  m_draw.FillEffect(hDC, area.nEffectBk, rect, area.crStartBk, area.crEndBk, area.crMidBk);
}

// Draws a line at the top edge of rect, interrupted by the text if there is one. nAlign 0 puts the
// text left, 1 right and 2 in the middle; only the top, left and right of rect are used.
void CPPMessageBoxTemplate::DrawSeparator(HDC hDC, const CRect& rect, int nStyle, const CString& text, int nAlign) {
  if (!nStyle) return;
  const int y = rect.top;
  int left = rect.left + m_nSepMargin, right = rect.right - m_nSepMargin;
  auto line = [&](int a, int b) {
    // Text that takes up the available width leaves no room for a segment, and this drops it.
    if (b <= a) return;
    switch (nStyle) {
      case 1:
        m_draw.DrawLine(hDC, a, y, b, y, GetSysColor(COLOR_3DSHADOW));
        m_draw.DrawLine(hDC, a, y + 1, b, y + 1, GetSysColor(COLOR_3DHILIGHT));
        break;
      case 2: m_draw.DrawLine(hDC, a, y, b, y, RGB(0, 0, 0)); break;
      default: m_draw.DrawLine(hDC, a, y, b, y, RGB(255, 255, 255)); break;
    }
  };
  if (text.IsEmpty()) {
    line(left, right);
    return;
  }
  HGDIOBJ old = SelectObject(hDC, m_hFont);
  const CSize e = Extent(hDC, text);
  // Centred example: between 10 and 210, text 40 wide starts at 10 + (200 - 40) / 2 = 90. Lines
  // then run on both sides, each keeping m_nSepMargin from the text.
  int tx = nAlign == 1 ? right - e.cx : nAlign == 2 ? left + (right - left - e.cx) / 2 : left;
  SetBkMode(hDC, TRANSPARENT);
  CRect tr(tx, y - e.cy / 2, tx + e.cx, y - e.cy / 2 + e.cy);
  // embossed: light copy one pixel down and right, then the shadow
  SetTextColor(hDC, GetSysColor(COLOR_3DHILIGHT));
  CRect lr = tr;
  lr.OffsetRect(1, 1);
  DrawTextW(hDC, text, -1, &lr, DT_SINGLELINE | DT_NOPREFIX);
  SetTextColor(hDC, GetSysColor(COLOR_3DSHADOW));
  DrawTextW(hDC, text, -1, &tr, DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(hDC, old);
  if (nAlign == 0 || nAlign == 2) line(tr.right + m_nSepMargin, right);
  if (nAlign == 1 || nAlign == 2) line(left, tr.left - m_nSepMargin);
}

// Composes the picture in memory and copies it in one go, which avoids flicker. With a DC from
// BeginPaint the whole client area is copied; with null the window's own DC is used and only the
// text areas are renewed.
void CPPMessageBoxTemplate::Paint(HDC hPaintDC) {
  CRect client;
  GetClientRect(m_hWnd, &client);
  // The background covers the extra text even while it is closed, so its size is the same in both
  // states: 200 + 60 closed and 260 + 0 open. Toggling then reuses the cached bitmap.
  const int bkHeight = client.Height() + (m_bMoreInfoOpen ? 0 : m_nMoreInfoHeight);
  HDC screen = GetDC(m_hWnd);
  if (!m_hBkBitmap || m_szBk != CSize(client.Width(), bkHeight)) {
    if (m_hBkBitmap) DeleteObject(m_hBkBitmap);
    m_szBk = CSize(client.Width(), bkHeight);
    m_hBkBitmap = CreateCompatibleBitmap(screen, m_szBk.cx, m_szBk.cy);
    HDC mem = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(mem, m_hBkBitmap);
    const CRect all(0, 0, m_szBk.cx, m_szBk.cy);
    // This is the bottom layer under the other areas, so it needs a real colour even when no
    // effect is wanted.
    if (m_params.pMsgAreaBk.nEffectBk == -1) {
      CDC::FromHandle(mem)->FillSolidRect(all, GetSysColor(COLOR_3DFACE));
    } else {
      FillArea(mem, m_params.pMsgAreaBk, all);
    }
    if (m_nHeaderHeight) {
      const CRect hr(0, 0, all.right, m_nHeaderHeight);
      FillArea(mem, m_params.pHeaderBk, hr);
      DrawSeparator(mem, CRect(0, m_nHeaderHeight, all.right, m_nHeaderHeight + 2), m_params.pHeaderBk.nSepType,
                    m_strHeaderSep, m_params.pHeaderBk.nSepAlign);
    }
    const int controlTop = m_nHeaderHeight + m_nMessageHeight;
    const CRect cr(0, controlTop, all.right, controlTop + m_nControlHeight);
    FillArea(mem, m_params.pControlBk, cr);
    DrawSeparator(mem, cr, m_params.pControlBk.nSepType, m_strControlSep, m_params.pControlBk.nSepAlign);
    if (m_nMoreInfoHeight) {
      const CRect mr(0, cr.bottom, all.right, all.bottom);
      FillArea(mem, m_params.pMoreInfoBk, mr);
      DrawSeparator(mem, mr, m_params.pMoreInfoBk.nSepType, m_strMoreSep, m_params.pMoreInfoBk.nSepAlign);
    }
    // A bitmap can be selected into only one memory DC at a time, and the one below needs it next.
    SelectObject(mem, old);
    DeleteDC(mem);
  }
  HDC bk = CreateCompatibleDC(screen);
  HGDIOBJ oldBk = SelectObject(bk, m_hBkBitmap);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bm = CreateCompatibleBitmap(screen, client.Width(), client.Height());
  HGDIOBJ oldBm = SelectObject(mem, bm);
  BitBlt(mem, 0, 0, client.Width(), client.Height(), bk, 0, 0, SRCCOPY);
  HGDIOBJ oldFont = SelectObject(mem, m_hFont);
  SetTextColor(mem, GetSysColor(COLOR_WINDOWTEXT));
  if (m_nHeaderHeight) {
    CRect r(client.left + m_nTextMarginX, client.top + m_nTextMarginY, client.right - m_nTextMarginX,
            m_nHeaderHeight - m_nTextMarginY);
    m_drawHeader.DrawPreparedOutput(mem, &r);
  }
  CRect r(client.left + m_nTextMarginX, m_nHeaderHeight + m_nTextMarginY, client.right - m_nTextMarginX,
          m_nHeaderHeight + m_nMessageHeight - m_nTextMarginY);
  m_drawMessage.DrawPreparedOutput(mem, &r);
  // The extra text hangs from the client bottom, because opening it adds exactly m_nMoreInfoHeight
  // there.
  if (m_bMoreInfoOpen && m_nMoreInfoHeight) {
    CRect mr(client.left + m_nTextMarginX, client.bottom - m_nMoreInfoHeight + m_nTextMarginY,
             client.right - m_nTextMarginX, client.bottom);
    m_drawMore.DrawPreparedOutput(mem, &mr);
  }
  SelectObject(mem, oldFont);
  if (hPaintDC) {
    BitBlt(hPaintDC, 0, 0, client.Width(), client.Height(), mem, 0, 0, SRCCOPY);
  } else {
    // The strip between the two copied parts holds the buttons and check box. Skipping it keeps a
    // repaint request from drawing over them.
    const int h = m_nHeaderHeight + m_nMessageHeight;
    BitBlt(screen, 0, 0, client.Width(), h, mem, 0, 0, SRCCOPY);
    if (m_bMoreInfoOpen && m_nMoreInfoHeight)
      BitBlt(screen, 0, client.bottom - m_nMoreInfoHeight, client.Width(), m_nMoreInfoHeight, mem, 0,
             client.bottom - m_nMoreInfoHeight, SRCCOPY);
  }
  SelectObject(mem, oldBm);
  DeleteObject(bm);
  DeleteDC(mem);
  SelectObject(bk, oldBk);
  DeleteDC(bk);
  ReleaseDC(m_hWnd, screen);
}

// Commands that return early leave the box open; those that reach the end stop the timer and close
// it with their id as the answer.
BOOL CPPMessageBoxTemplate::OnCommand(UINT nID) {
  switch (nID) {
    // DefaultId gives 0 when there are no buttons, and such a command must not close the box.
    case 0: return TRUE;
    case IDCANCEL:
      // Esc and the close box arrive as IDCANCEL even when no such button exists, so sets without
      // a cancel are held open here.
      if (!m_bCancelAllowed) return TRUE;
      break;
    case IDHELP: {
      CString help = ProgramFileName();
      const int dot = help.ReverseFind(u'.');
      // app.exe becomes app.hlp. Requiring a position above 0 keeps a name that begins with its
      // only dot from being emptied.
      if (dot > 0) help = help.Left(dot);
      help += u".hlp";
      CString arg;
      if (m_params.dwContextHelpID) arg.Format(u"%u", m_params.dwContextHelpID);
      ShellExecuteW(m_hWnd, u"open", help, arg.IsEmpty() ? nullptr : arg.GetString(), nullptr, SW_SHOWNORMAL);
      return TRUE;
    }
    case IDREPORT:
      // SendMessageW waits for the parent to handle the report, and the box stays open afterwards.
      if (m_params.dwReportMsgID && m_params.hParentWnd)
        SendMessageW(m_params.hParentWnd, m_params.dwReportMsgID, 0, 0);
      return TRUE;
    case IDMOREOPEN:
    case IDMORECLOSED: {
      m_bMoreInfoOpen = !m_bMoreInfoOpen;
      RECT wr;
      GetWindowRect(m_hWnd, &wr);
      // Only the bottom edge moves, so the buttons keep their places and need no new layout.
      const int dh = m_bMoreInfoOpen ? m_nMoreInfoHeight : -m_nMoreInfoHeight;
      SetWindowPos(m_hWnd, nullptr, 0, 0, wr.right - wr.left, wr.bottom - wr.top + dh, SWP_NOMOVE | SWP_NOZORDER);
      // The button keeps the id IDMORECLOSED in both states; only its label changes.
      for (Button& b : m_buttons)
        if (b.id == IDMORECLOSED) SetWindowTextW(b.hwnd, m_bMoreInfoOpen ? m_strMoreOpen : m_strMoreClosed);
      InvalidateRect(m_hWnd, nullptr, FALSE);
      return TRUE;
    }
    default: break;
  }
  KillTimer(m_hWnd, 1);
  int answer = static_cast<int>(nID);
  // The state is read before EndDialog, since destroying the window also drops the check box
  // handle.
  if (m_hCheckBox && SendMessageW(m_hCheckBox, BM_GETCHECK, 0, 0) == BST_CHECKED) {
    // Any MB_CHECKBOXCHECKED bits in the style are added to the id. A caller that sets them has to
    // mask them out before comparing the result with IDYES and the like.
    answer |= static_cast<int>(m_params.dwStyle & MB_CHECKBOXCHECKED);
    if (m_params.lpszModuleName && *m_params.lpszModuleName) {
      HKEY key = nullptr;
      if (RegCreateKeyExW(HKEY_CURRENT_USER, PPMsgBoxRegistryKey(m_params.lpszCompanyName), 0, nullptr, 0, KEY_WRITE,
                          nullptr, &key, nullptr) == ERROR_SUCCESS) {
        // The value stored is the one returned now, added bits included, so a later call that
        // finds it gives the same result without showing the box.
        const DWORD v = static_cast<DWORD>(answer);
        RegSetValueExW(key, PPMsgBoxRegistryValue(m_params.lpszModuleName, m_params.nLine), 0, REG_DWORD,
                       reinterpret_cast<const BYTE*>(&v), sizeof(v));
        RegCloseKey(key);
      }
    }
  }
  EndDialog(m_hWnd, answer);
  return TRUE;
}

// Connects the window to its object: the pointer passed by Run is kept in DWLP_USER and fetched
// for each later message.
INT_PTR CALLBACK CPPMessageBoxTemplate::PPMsgBoxDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<CPPMessageBoxTemplate*>(GetWindowLongPtrW(hwnd, DWLP_USER));
  if (msg == WM_INITDIALOG) {
    self = reinterpret_cast<CPPMessageBoxTemplate*>(lParam);
    SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
    self->m_hWnd = hwnd;
    return self->OnInitDialog();
  }
  // The dialog can receive messages before WM_INITDIALOG, when the pointer is not stored yet.
  if (!self) return FALSE;
  switch (msg) {
    // Paint covers the whole client area, so reporting the background as erased avoids a flash.
    // The result goes through DWLP_MSGRESULT because the return value only says that the message
    // was handled.
    case WM_ERASEBKGND: SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, 1); return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      self->Paint(dc);
      EndPaint(hwnd, &ps);
      return TRUE;
    }
    case WM_DESTROY: self->DestroyControls(); return FALSE;
    case WM_SETCURSOR: {
      POINT p;
      GetCursorPos(&p);
      ScreenToClient(hwnd, &p);
      for (CPPHtmlDrawer* d : {&self->m_drawHeader, &self->m_drawMessage, &self->m_drawMore})
        if (d->HasContent() && d->OnSetCursor(CPoint(p))) {
          // TRUE stops further cursor handling, which would put the arrow back over the link.
          SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, TRUE);
          return TRUE;
        }
      return FALSE;
    }
    case WM_LBUTTONDOWN: {
      const CPoint p(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      for (CPPHtmlDrawer* d : {&self->m_drawHeader, &self->m_drawMessage, &self->m_drawMore})
        if (d->HasContent()) d->OnLButtonDown(p);
      return FALSE;
    }
    case WM_TIMER:
      if (wParam == 1) self->OnTimer();
      return TRUE;
    // The drawers were given this message in OnInitDialog for asking for a repaint. It has no
    // paint DC, hence null.
    case PPMSGBOX_REPAINT: self->Paint(nullptr); return TRUE;
    case WM_CTLCOLORSTATIC:
      SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
      // WM_CTLCOLORSTATIC is one of the messages whose result is returned directly. The empty
      // brush lets the painted strip show behind the check box and its label.
      return reinterpret_cast<INT_PTR>(GetStockObject(NULL_BRUSH));
    case WM_COMMAND: return self->OnCommand(LOWORD(wParam));
  }
  return FALSE;
}

// ---- running -----------------------------------------------------------------------------------------------
int RunPPMessageBox(HWND hwnd, LPCTSTR lpszText, LPCTSTR lpszCaption, DWORD dwStyle, const T_PPMsgBoxParams* pMsgBox) {
  T_PPMsgBoxParams p = pMsgBox ? *pMsgBox : T_PPMsgBoxParams();
  // The explicit arguments override the same fields of the structure, even when they are null.
  p.lpszCaption = lpszCaption;
  p.lpszText = lpszText;
  p.dwStyle = dwStyle;
  p.hParentWnd = hwnd;
  return RunPPMessageBoxParams(&p);
}

// Works on a copy, so the caller's structure keeps its values when parent and caption are filled
// in.
int RunPPMessageBoxParams(const T_PPMsgBoxParams* pMsgBox) {
  T_PPMsgBoxParams p = pMsgBox ? *pMsgBox : T_PPMsgBoxParams();
  if (!p.hParentWnd) {
    if (HWND active = GetActiveWindow()) {
      // Taking the last active popup makes the box belong to an open dialog instead of the main
      // window behind it.
      HWND popup = GetLastActivePopup(active);
      p.hParentWnd = popup ? popup : active;
    }
  }
  // p.lpszCaption may point into this string, so it must stay alive and unchanged until the box
  // has finished.
  CString caption;
  // The pointer test comes before the dereference, because a caption can also be a resource id. An
  // empty caption is treated like a missing one: parent title first, then "Error".
  if (!p.lpszCaption || (IsTextPointer(p.lpszCaption) && !*p.lpszCaption)) {
    WCHAR buf[261] = {};
    if (p.hParentWnd) GetWindowTextW(p.hParentWnd, buf, 261);
    caption = buf;
    if (caption.IsEmpty()) caption = u"Error";
    p.lpszCaption = caption;
  }
  if ((p.dwStyle & MB_CHECKBOX) && p.lpszModuleName && *p.lpszModuleName) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, PPMsgBoxRegistryKey(p.lpszCompanyName), 0, KEY_READ, &key) == ERROR_SUCCESS) {
      DWORD v = 0, type = 0, size = sizeof(v);
      const LSTATUS st = RegQueryValueExW(key, PPMsgBoxRegistryValue(p.lpszModuleName, p.nLine), nullptr, &type,
                                          reinterpret_cast<BYTE*>(&v), &size);
      RegCloseKey(key);
      // Ends the call before any sound or window. Zero counts as no answer, which fits OnCommand,
      // where id 0 does not close the box.
      if (st == ERROR_SUCCESS && type == REG_DWORD && v != 0) return static_cast<int>(v);
    }
  }
  CPPMessageBoxTemplate box(p);
  const CString text = box.LoadText(p.lpszText);
  const CString shownCaption = box.LoadText(p.lpszCaption);
  // The lambda refers to box and p on this stack frame, so it can be run only while this call is
  // in progress. The texts are loaded beforehand, so resource ids are passed on as real strings.
  return QtHookedMessageBox(p.hParentWnd, text, shownCaption, p.dwStyle, [&] {
    // The sound sits inside the lambda, so it is heard only when this box is really run.
    if (!(p.dwStyle & MB_NOSOUND)) MessageBeep(p.dwStyle & MB_ICONMASK);
    return box.Run();
  });
}
