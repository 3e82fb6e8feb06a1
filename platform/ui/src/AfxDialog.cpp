// CDialog and dialog data exchange.
#include "AfxDialog.h"

#include "DialogInternal.h"
#include "WinApp.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

// Runs dialogs, modal and modeless, and moves data between their controls and variables. DoModal
// creates the window as a modeless one, disables the owner and runs its own message loop until
// EndDialog stops it. UpdateData reaches DoDataExchange through the handler installed here, and
// the DDX and DDV functions called there work in the direction held by CDataExchange. When input
// is bad they show a prompt and throw; ExchangeData catches that and answers FALSE, which keeps
// OnOK from closing the box. A DDV call must come straight after the DDX call for its control,
// because a failure puts the focus on the control prepared last.
IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_COMMAND(IDOK, OnOK)
  ON_COMMAND(IDCANCEL, OnCancel)
  ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
  ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

namespace {

// The dialog procedure of the class library's dialogs: everything goes
// through the message map first, so it only answers WM_INITDIALOG.
INT_PTR CALLBACK AfxDlgProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG ? TRUE : FALSE; }

// A CUserException is the normal sign of rejected input, already reported to the user, so it
// becomes a plain FALSE. Other exceptions, such as the one for a missing control, pass through to
// the caller.
BOOL ExchangeData(CWnd* pWnd, BOOL bSaveAndValidate) {
  CDataExchange dx(pWnd, bSaveAndValidate);
  try {
    pWnd->DoDataExchange(&dx);
  } catch (CUserException* e) {
    e->Delete();
    return FALSE;
  }
  return TRUE;
}

// The initialiser of this constant registers ExchangeData before it is needed by a dialog; the
// value itself carries no information.
const bool g_installed = [] {
  AfxSetUpdateDataHandler(ExchangeData);
  return true;
}();

// Returns null if the template resource is not found. The pointer refers to resource memory of the
// module, so it needs no freeing and is valid while that module stays loaded.
LPCDLGTEMPLATE LoadTemplate(LPCTSTR name) {
  HINSTANCE inst = AfxFindResourceHandle(name, RT_DIALOG);
  HRSRC rs = FindResourceW(inst, name, RT_DIALOG);
  if (!rs) return nullptr;
  return static_cast<LPCDLGTEMPLATE>(LockResource(LoadResource(inst, rs)));
}

}  // namespace

CDialog::CDialog() = default;

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCEW(nIDTemplate)), m_pParentWnd(pParentWnd), m_nIDHelp(nIDTemplate) {}

CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd) : m_pParentWnd(pParentWnd) {
  // A null name passes this test too and is stored as null; DoModal then depends on a template
  // given through InitModalIndirect.
  if (IS_INTRESOURCE(lpszTemplateName)) {
    m_lpszTemplateName = lpszTemplateName;
  } else if (lpszTemplateName) {
    // A textual name is copied, so the caller's buffer may go away. m_lpszTemplateName points into
    // that copy, and has to be set again whenever m_templateName changes.
    m_templateName = lpszTemplateName;
    m_lpszTemplateName = m_templateName.c_str();
  }
}

// Destroys a window that is still open. By now the derived part of the object is gone, so virtual
// calls made during the destruction end at this class's versions.
CDialog::~CDialog() {
  if (m_hWnd) DestroyWindow();
}

BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd) {
  if (!IS_INTRESOURCE(lpszTemplateName) && lpszTemplateName) {
    m_templateName = lpszTemplateName;
    lpszTemplateName = m_templateName.c_str();
  }
  m_lpszTemplateName = lpszTemplateName;
  LPCDLGTEMPLATE t = LoadTemplate(lpszTemplateName);
  if (!t) {
    TRACE(u"CDialog: no dialog template\n");
    return FALSE;
  }
  return CreateIndirect(t, pParentWnd, nullptr);
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
  // A help id set earlier, for example by the constructor, is kept.
  if (!m_nIDHelp) m_nIDHelp = nIDTemplate;
  return Create(MAKEINTRESOURCEW(nIDTemplate), pParentWnd);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, void*) {
  // Without a parent the main window is used, unless this dialog is itself the main window: a
  // window cannot be its own parent.
  if (!pParentWnd) pParentWnd = AfxGetMainWnd();
  if (pParentWnd == this) pParentWnd = nullptr;
  m_pParentWnd = pParentWnd;
  // The hook ties the new window to this object while it is being created, so WM_INITDIALOG
  // already reaches the message map. It must be released straight after the creation call.
  AfxHookWindowCreate(this);
  HWND h = CreateDialogIndirectParamW(AfxGetInstanceHandle(), lpDialogTemplate,
                                      pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr, AfxDlgProc, 0);
  if (!AfxUnhookWindowCreate()) PostNcDestroy();
  if (!h) {
    m_hWnd = nullptr;
    return FALSE;
  }
  return TRUE;
}

// Keeps the pointer and makes no copy, so the template must stay valid until DoModal has used it.
// DoModal prefers it to a template name.
BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, void*) {
  m_lpDialogTemplate = lpDialogTemplate;
  if (pParentWnd) m_pParentWnd = pParentWnd;
  return lpDialogTemplate != nullptr;
}

// Finds the window to own the box and notes the top-level window in m_hWndTop, which PostModal
// clears again.
HWND CDialog::PreModal() {
  HWND top = nullptr;
  CWnd* owner = CWnd::GetSafeOwner(m_pParentWnd, &top);
  m_hWndTop = top;
  return owner ? owner->GetSafeHwnd() : nullptr;
}

void CDialog::PostModal() {
  m_hWndTop = nullptr;
}

// Answers the value given to EndDialog, or -1 if there is no template or the window cannot be
// created. The order matters: disable the owner, create, loop, enable the owner, hide, give back
// the focus, destroy.
INT_PTR CDialog::DoModal() {
  LPCDLGTEMPLATE t = m_lpDialogTemplate;
  if (!t && m_lpszTemplateName) t = LoadTemplate(m_lpszTemplateName);
  if (!t) {
    TRACE(u"CDialog::DoModal: no dialog template\n");
    return -1;
  }
  HWND hWndParent = PreModal();
  const HWND hWndFocus = ::GetFocus();  // the owner's focus, given back when the box goes
  bool enableParent = false;
  // An owner that is already disabled is left alone, and enableParent remembers that. Nested boxes
  // thus do not enable a window that an outer one has disabled.
  if (hWndParent && hWndParent != ::GetDesktopWindow() && ::IsWindowEnabled(hWndParent)) {
    ::EnableWindow(hWndParent, FALSE);
    enableParent = true;
  }
  m_nModalResult = -1;
  // Set before creation so that EndDialog called from OnInitDialog is seen as modal. The test
  // below then finds the flag cleared and skips the loop.
  m_nFlags |= WF_CONTINUEMODAL;
  AfxHookWindowCreate(this);
  HWND h = CreateDialogIndirectParamW(AfxGetInstanceHandle(), t, hWndParent, AfxDlgProc, 0);
  if (!AfxUnhookWindowCreate()) PostNcDestroy();
  if (h && m_hWnd) {
    if (m_nFlags & WF_CONTINUEMODAL) {
      // The loop shows the box once the queue is idle, which lets the initialisation finish before
      // it appears. DS_NOIDLEMSG in the template turns off the idle messages to the owner.
      DWORD flags = MLF_SHOWONIDLE;
      if (GetStyle() & DS_NOIDLEMSG) flags |= MLF_NOIDLEMSG;
      RunModalLoop(flags);
    }
    // the owner is enabled again before the box hides, so the activation passes to it
    if (enableParent) ::EnableWindow(hWndParent, TRUE);
    enableParent = false;
    // Read before hiding, since hiding changes the active window.
    const bool wasActive = m_hWnd && ::GetActiveWindow() == m_hWnd;
    if (m_hWnd)
      ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    // Activation and focus are touched only if the box was active, so a window the user has
    // switched to is not disturbed.
    if (wasActive && hWndParent && ::IsWindow(hWndParent)) {
      if (!::GetActiveWindow()) ::SetActiveWindow(hWndParent);
      const HWND top = ::GetActiveWindow();
      const HWND focus = ::GetFocus();
      // The old focus returns only if its window still exists, belongs to the active window, and
      // no other control there has taken the focus in the meantime.
      if (top && hWndFocus && ::IsWindow(hWndFocus) && (hWndFocus == top || ::IsChild(top, hWndFocus)) &&
          (!focus || focus == top))
        ::SetFocus(hWndFocus);
    }
  } else {
    m_nModalResult = -1;
  }
  m_nFlags &= ~WF_CONTINUEMODAL;
  // Covers the path where creation failed; after a normal run enableParent is already false.
  if (enableParent) ::EnableWindow(hWndParent, TRUE);
  // The window is destroyed only here, after the loop, so handlers that call EndDialog can still
  // use it until they return.
  if (m_hWnd) DestroyWindow();
  PostModal();
  return m_nModalResult;
}

// Asked by the modal loop whether to go on. A direct ::EndDialog marks the window's dialog state
// and not this object's flags, so that state is checked here and its result taken over.
BOOL CDialog::ContinueModal() {
  if (!CWnd::ContinueModal()) return FALSE;
  // ::EndDialog called on the window ends the loop too
  auto info = qtui::DialogOf(m_hWnd);
  if (info && info->ended) {
    m_nModalResult = static_cast<int>(info->result);
    return FALSE;
  }
  return TRUE;
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) {
  RECT before{};
  ::GetWindowRect(m_hWnd, &before);
  // The rectangle is taken before and after this call, so a dialog that moves or resizes itself in
  // OnInitDialog keeps its place. The window may also be gone afterwards, hence the IsWindow test
  // before centring.
  BOOL r = OnInitDialog();
  // a top-level dialog that its initialisation left in place is centred on its owner
  RECT after{};
  ::GetWindowRect(m_hWnd, &after);
  DWORD style = GetStyle();
  if (!(style & (WS_CHILD | DS_ABSALIGN | DS_CENTER | DS_CENTERMOUSE)) && ::EqualRect(&before, &after) && ::IsWindow(m_hWnd))
    CenterWindow();
  return r;
}

BOOL CDialog::OnInitDialog() {
  // A failed load is only traced; the dialog still opens.
  if (!UpdateData(FALSE)) TRACE(u"CDialog: UpdateData failed during dialog init\n");
  return TRUE;
}

void CDialog::OnOK() {
  // Rejected input leaves the box open, with the focus on the control at fault.
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::EndDialog(int nResult) {
  // Both flags are tested because the box may end before its loop has started. They are read
  // first, since EndModalLoop changes them.
  const bool modal = (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL)) != 0;
  if (modal) EndModalLoop(nResult);
  ::EndDialog(m_hWnd, nResult);
  // a modeless one is hidden (it lives on until destroyed); DoModal hides its own
  if (!modal && m_hWnd) ::ShowWindow(m_hWnd, SW_HIDE);
}

// With an lParam of 0, wParam gives the direction: 0 for the next control and 1 for the previous
// one. With an lParam of 1, as in GotoDlgCtrl, wParam is the handle of the control to go to.
void CDialog::NextDlgCtrl() const { ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
void CDialog::PrevDlgCtrl() const { ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, 1, 0); }
void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
  if (pWndCtrl) ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pWndCtrl->GetSafeHwnd()), 1);
}
void CDialog::SetDefID(UINT nID) { ::SendMessageW(m_hWnd, DM_SETDEFID, nID, 0); }
// The raw answer holds the id in the low word and DC_HASDEFID in the high word, or is 0 without a
// default button. Take the low word before comparing it with an id.
DWORD CDialog::GetDefID() const { return static_cast<DWORD>(::SendMessageW(m_hWnd, DM_GETDEFID, 0, 0)); }
void CDialog::MapDialogRect(LPRECT lpRect) const { ::MapDialogRect(m_hWnd, lpRect); }

CWnd* CDialog::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const {
  return CWnd::FromHandle(::GetNextDlgTabItem(m_hWnd, pWndCtl ? pWndCtl->GetSafeHwnd() : nullptr, bPrevious));
}
CWnd* CDialog::GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious) const {
  return CWnd::FromHandle(::GetNextDlgGroupItem(m_hWnd, pWndCtl ? pWndCtl->GetSafeHwnd() : nullptr, bPrevious));
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
  // Only keyboard messages for the dialog or its children are offered to the dialog keys such as
  // Tab, Enter and Esc; the rest goes the ordinary way.
  if (!m_hWnd || pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) return FALSE;
  if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd)) return FALSE;
  // TRUE means the message has already been processed, so the caller must not dispatch it again.
  return ::IsDialogMessageW(m_hWnd, pMsg);
}

// ---- data exchange ---------------------------------------------------------------------------------

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

// Finds the control and records it as the one Fail will return to. It throws if the id is not in
// the dialog, so callers need not test the handle.
HWND CDataExchange::PrepareCtrl(int nIDC) {
  HWND h = ::GetDlgItem(m_pDlgWnd->GetSafeHwnd(), nIDC);
  if (!h) {
    TRACE(u"DDX: no control %d in the dialog\n", nIDC);
    AfxThrowNotSupportedException();
  }
  m_hWndLastControl = h;
  m_bEditLastControl = FALSE;
  return h;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
  HWND h = PrepareCtrl(nIDC);
  // Set after PrepareCtrl, which resets it. It lets Fail select the text and DDV_MaxChars set a
  // length limit.
  m_bEditLastControl = TRUE;
  return h;
}

// Does not return. When saving, it first moves the focus to the last control, and selects the
// whole text if that is an edit, so the user can type over it. When loading it just throws.
void CDataExchange::Fail() {
  if (m_bSaveAndValidate && m_hWndLastControl && ::IsWindow(m_hWndLastControl)) {
    HWND dlg = m_pDlgWnd->GetSafeHwnd();
    if (dlg && ::IsChild(dlg, m_hWndLastControl)) ::SendMessageW(dlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_hWndLastControl), TRUE);
    else ::SetFocus(m_hWndLastControl);
    if (m_bEditLastControl) ::SendMessageW(m_hWndLastControl, EM_SETSEL, 0, -1);
  }
  AfxThrowUserException();
}

namespace {

const char16_t kParseInt[] = u"Please enter an integer.";
const char16_t kParseUInt[] = u"Please enter a positive integer.";
const char16_t kParseReal[] = u"Please enter a number.";
const char16_t kParseIntRange[] = u"Please enter an integer between %1 and %2.";
const char16_t kParseRealRange[] = u"Please enter a number between %1 and %2.";
const char16_t kParseStringSize[] = u"Enter no more than %1 characters.";
const char16_t kParseByte[] = u"Please enter an integer between 0 and 255.";

CString WindowText(HWND h) {
  int n = ::GetWindowTextLengthW(h);
  CString s;
  if (n > 0) {
    // One extra place for the terminator. The count actually copied sets the length, as the
    // reported length can be larger than the text.
    LPTSTR buf = s.GetBuffer(n + 1);
    int got = ::GetWindowTextW(h, buf, n + 1);
    s.ReleaseBuffer(got);
  }
  return s;
}

std::string Narrow(const CString& s) {
  std::string out;
  for (int i = 0; i < s.GetLength(); ++i) {
    char16_t c = s[i];
    // The replacement is neither a digit nor a blank, so the parsers stop at it and refuse the
    // text.
    out.push_back(c < 0x80 ? static_cast<char>(c) : '\x01');  // a non-ASCII character never parses
  }
  return out;
}

bool OnlySpaceAfter(const char* end) {
  while (*end == ' ' || *end == '\t') ++end;
  return *end == 0;
}

// Takes decimal digits with an optional sign and blanks on either side: " 42 " gives 42, while
// "42x", an empty text and a value outside lo to hi are refused. *out is written on success alone.
bool ParseSigned(const CString& text, long long lo, long long hi, long long* out) {
  std::string s = Narrow(text);
  const char* p = s.c_str();
  while (*p == ' ' || *p == '\t') ++p;
  if (!*p) return false;
  // strtoll reports overflow only through errno and does not clear it on success, so an old value
  // must be removed first.
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(p, &end, 10);
  if (end == p || errno == ERANGE || !OnlySpaceAfter(end) || v < lo || v > hi) return false;
  *out = v;
  return true;
}

bool ParseUnsigned(const CString& text, unsigned long long hi, unsigned long long* out) {
  std::string s = Narrow(text);
  const char* p = s.c_str();
  while (*p == ' ' || *p == '\t') ++p;
  // strtoull accepts a minus sign and wraps the value, so "-1" would come out as the largest
  // 64-bit number. The sign is refused here instead.
  if (!*p || *p == '-') return false;
  errno = 0;
  char* end = nullptr;
  unsigned long long v = std::strtoull(p, &end, 10);
  if (end == p || errno == ERANGE || !OnlySpaceAfter(end) || v > hi) return false;
  *out = v;
  return true;
}

bool ParseReal(const CString& text, double* out) {
  std::string s = Narrow(text);
  const char* p = s.c_str();
  while (*p == ' ' || *p == '\t') ++p;
  if (!*p) return false;
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(p, &end);
  // The finite test refuses "inf" and "nan" as well as an overflow such as "1e400", which strtod
  // turns into infinity.
  if (end == p || !OnlySpaceAfter(end) || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

// Puts a and b in place of %1 and %2: the integer range text with "1" and "10" becomes "Please
// enter an integer between 1 and 10." Inserted text is not scanned again, and a % before another
// character is copied as it is.
CString Subst(const char16_t* fmt, const CString& a, const CString& b = CString()) {
  CString out;
  for (const char16_t* p = fmt; *p; ++p) {
    if (p[0] == u'%' && (p[1] == u'1' || p[1] == u'2')) {
      out += p[1] == u'1' ? a : b;
      ++p;
    } else {
      out.AppendChar(*p);
    }
  }
  return out;
}

CString Decimal(long long v) {
  CString s;
  s.Format(u"%I64d", v);
  return s;
}
CString UDecimal(unsigned long long v) {
  CString s;
  s.Format(u"%I64u", v);
  return s;
}
// Uses the shortest form within the given number of significant digits. With FLT_DIG, 0.1f shows
// as 0.1 and not with the digits of its binary rounding.
CString Real(double v, int digits) {
  CString s;
  s.Format(u"%.*g", digits, v);
  return s;
}

// Shows the message before Fail moves the focus. As Fail throws, code after a Prompt call can rely
// on the value having been parsed.
[[noreturn]] void Prompt(CDataExchange* pDX, const CString& text) {
  AfxMessageBox(text, MB_ICONEXCLAMATION);
  pDX->Fail();
}

template <typename T>
void TextSigned(CDataExchange* pDX, int nIDC, T& value, const char16_t* prompt) {
  HWND h = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    long long v;
    // The limits of T bound the parse, so the cast below loses nothing. For a short, "40000" is
    // above 32767 and brings up the prompt.
    if (!ParseSigned(WindowText(h), std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), &v))
      Prompt(pDX, prompt);
    value = static_cast<T>(v);
  } else {
    ::SetWindowTextW(h, Decimal(value));
  }
}

template <typename T>
void TextUnsigned(CDataExchange* pDX, int nIDC, T& value, const char16_t* prompt) {
  HWND h = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    unsigned long long v;
    // For a BYTE, "256" is refused here. For a 64-bit type the bound cannot be exceeded, and
    // overflow is caught through errno in the parser.
    if (!ParseUnsigned(WindowText(h), std::numeric_limits<T>::max(), &v)) Prompt(pDX, prompt);
    value = static_cast<T>(v);
  } else {
    ::SetWindowTextW(h, UDecimal(value));
  }
}

// Checks when saving only, so a variable that is out of range when the dialog opens is shown
// without a prompt.
void Range(CDataExchange* pDX, bool bad, const CString& lo, const CString& hi, const char16_t* fmt) {
  if (!pDX->m_bSaveAndValidate || !bad) return;
  Prompt(pDX, Subst(fmt, lo, hi));
}

}  // namespace

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
  HWND h = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) value = WindowText(h);
  else ::SetWindowTextW(h, value);
}

// nMaxLen counts the terminator, so 10 stores at most 9 characters and cuts longer text without a
// message. The control is looked up before the arguments are tested, so a wrong id throws even
// then.
void DDX_Text(CDataExchange* pDX, int nIDC, LPTSTR value, int nMaxLen) {
  HWND h = pDX->PrepareEditCtrl(nIDC);
  if (nMaxLen <= 0 || !value) return;
  if (pDX->m_bSaveAndValidate) ::GetWindowTextW(h, value, nMaxLen);
  else ::SetWindowTextW(h, value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) { TextSigned(pDX, nIDC, value, kParseInt); }
void DDX_Text(CDataExchange* pDX, int nIDC, long& value) { TextSigned(pDX, nIDC, value, kParseInt); }
void DDX_Text(CDataExchange* pDX, int nIDC, short& value) { TextSigned(pDX, nIDC, value, kParseInt); }
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) { TextUnsigned(pDX, nIDC, value, kParseUInt); }
void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value) { TextUnsigned(pDX, nIDC, value, kParseByte); }
void DDX_Text(CDataExchange* pDX, int nIDC, ULONGLONG& value) { TextUnsigned(pDX, nIDC, value, kParseUInt); }

void DDX_Text(CDataExchange* pDX, int nIDC, double& value) {
  HWND h = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    double v;
    if (!ParseReal(WindowText(h), &v)) Prompt(pDX, kParseReal);
    value = v;
  } else {
    ::SetWindowTextW(h, Real(value, DBL_DIG));
  }
}

void DDX_Text(CDataExchange* pDX, int nIDC, float& value) {
  HWND h = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    double v;
    // The text is parsed as a double, and a value such as 1e39, too large for a float, is refused
    // before the cast.
    if (!ParseReal(WindowText(h), &v) || std::fabs(v) > FLT_MAX) Prompt(pDX, kParseReal);
    value = static_cast<float>(v);
  } else {
    ::SetWindowTextW(h, Real(value, FLT_DIG));
  }
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
  HWND h = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    value = static_cast<int>(::SendMessageW(h, BM_GETCHECK, 0, 0));
  } else {
    // The correction is written back to the caller's variable. The valid states are 0 unchecked, 1
    // checked and 2 indeterminate.
    if (value < 0 || value > 2) value = 0;  // a bad state shows unchecked
    ::SendMessageW(h, BM_SETCHECK, static_cast<WPARAM>(value), 0);
  }
}

// nIDC is the first button of the group, and value the position of the checked one, counted from
// 0. Saving gives -1 if none is checked; loading -1 clears the whole group.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
  HWND h = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) value = -1;
  int index = 0;
  for (HWND c = h; c; c = ::GetWindow(c, GW_HWNDNEXT)) {
    // The next control with WS_GROUP begins another group. The first one is exempt, as it normally
    // carries that style itself.
    if (c != h && (::GetWindowLongW(c, GWL_STYLE) & WS_GROUP)) break;
    // Controls that are not radio buttons are passed over without using up an index, so a label
    // between two buttons does not shift the numbering.
    if (!(::SendMessageW(c, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)) continue;
    if (pDX->m_bSaveAndValidate) {
      if (::SendMessageW(c, BM_GETCHECK, 0, 0) == BST_CHECKED) value = index;
    } else {
      ::SendMessageW(c, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    ++index;
  }
}

namespace {

// No selection is -1 in both directions: it is the controls' error answer when reading, and clears
// the selection when setting.
void SelIndex(CDataExchange* pDX, int nIDC, int& index, UINT get, UINT set) {
  HWND h = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) index = static_cast<int>(::SendMessageW(h, get, 0, 0));
  else ::SendMessageW(h, set, static_cast<WPARAM>(index), 0);
}

CString ItemText(HWND h, UINT lenMsg, UINT textMsg, int i) {
  LRESULT n = ::SendMessageW(h, lenMsg, static_cast<WPARAM>(i), 0);
  CString s;
  if (n > 0) {
    LPTSTR buf = s.GetBuffer(static_cast<int>(n) + 1);
    // Leaves a valid empty string in case the message writes nothing.
    buf[0] = 0;
    LRESULT got = ::SendMessageW(h, textMsg, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
    s.ReleaseBuffer(got > 0 ? static_cast<int>(got) : 0);
  }
  return s;
}

}  // namespace

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) { SelIndex(pDX, nIDC, index, CB_GETCURSEL, CB_SETCURSEL); }
void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index) { SelIndex(pDX, nIDC, index, LB_GETCURSEL, LB_SETCURSEL); }

// Loading selects the first item that begins with value, so "Al" picks "Alpha". Use
// DDX_CBStringExact where a prefix must not match.
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value) {
  HWND h = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    value = WindowText(h);
  } else if (::SendMessageW(h, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString())) ==
             CB_ERR) {
    ::SetWindowTextW(h, value);  // an editable combo box shows the text itself
  }
}

void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value) {
  HWND h = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    value = WindowText(h);
    return;
  }
  // A start index of -1 searches the list from its first item. The match covers the whole text but
  // ignores case.
  LRESULT i = ::SendMessageW(h, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString()));
  if (i == CB_ERR) ::SetWindowTextW(h, value);
  else ::SendMessageW(h, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
}

void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value) {
  HWND h = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    LRESULT i = ::SendMessageW(h, LB_GETCURSEL, 0, 0);
    // Without a selection the variable becomes empty.
    value = i == LB_ERR ? CString() : ItemText(h, LB_GETTEXTLEN, LB_GETTEXT, static_cast<int>(i));
  } else if (::SendMessageW(h, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString())) ==
             LB_ERR) {
    ::SendMessageW(h, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  }
}

void DDX_LBStringExact(CDataExchange* pDX, int nIDC, CString& value) {
  HWND h = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    // Reading the selected item needs no matching, so the work is shared with DDX_LBString.
    DDX_LBString(pDX, nIDC, value);
    return;
  }
  LRESULT i = ::SendMessageW(h, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString()));
  ::SendMessageW(h, LB_SETCURSEL, static_cast<WPARAM>(i == LB_ERR ? -1 : i), 0);
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
  // An attached control is left alone, so the binding happens in the first exchange and later
  // UpdateData calls pass through. The last prepared control does not change in that case.
  if (rControl.GetSafeHwnd()) return;
  HWND h = pDX->PrepareCtrl(nIDC);
  if (!rControl.SubclassWindow(h)) AfxThrowNotSupportedException();
}

// Saving checks the length; loading makes the edit control itself limit typing to nChars. The
// limit goes to the control prepared last, so this must follow the DDX_Text call it belongs to.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) {
  if (pDX->m_bSaveAndValidate) {
    if (value.GetLength() > nChars) Prompt(pDX, Subst(kParseStringSize, Decimal(nChars)));
  } else if (pDX->m_hWndLastControl && pDX->m_bEditLastControl) {
    ::SendMessageW(pDX->m_hWndLastControl, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
  }
}

// Both bounds are allowed values. The bounds are turned into text for the prompt, and the other
// range checks differ just in type and number format.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
  Range(pDX, value < minVal || value > maxVal, Decimal(minVal), Decimal(maxVal), kParseIntRange);
}
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal) {
  Range(pDX, value < minVal || value > maxVal, Decimal(minVal), Decimal(maxVal), kParseIntRange);
}
void DDV_MinMaxShort(CDataExchange* pDX, short value, short minVal, short maxVal) {
  Range(pDX, value < minVal || value > maxVal, Decimal(minVal), Decimal(maxVal), kParseIntRange);
}
void DDV_MinMaxLongLong(CDataExchange* pDX, LONGLONG value, LONGLONG minVal, LONGLONG maxVal) {
  Range(pDX, value < minVal || value > maxVal, Decimal(minVal), Decimal(maxVal), kParseIntRange);
}
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) {
  Range(pDX, value < minVal || value > maxVal, UDecimal(minVal), UDecimal(maxVal), kParseIntRange);
}
void DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal) {
  Range(pDX, value < minVal || value > maxVal, UDecimal(minVal), UDecimal(maxVal), kParseIntRange);
}
void DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal) {
  Range(pDX, value < minVal || value > maxVal, UDecimal(minVal), UDecimal(maxVal), kParseIntRange);
}
void DDV_MinMaxULongLong(CDataExchange* pDX, ULONGLONG value, ULONGLONG minVal, ULONGLONG maxVal) {
  Range(pDX, value < minVal || value > maxVal, UDecimal(minVal), UDecimal(maxVal), kParseIntRange);
}
// The bounds in the prompt use the same number of digits as DDX_Text, so they read like the values
// shown in the control.
void DDV_MinMaxFloat(CDataExchange* pDX, float const& value, float minVal, float maxVal) {
  Range(pDX, value < minVal || value > maxVal, Real(minVal, FLT_DIG), Real(maxVal, FLT_DIG), kParseRealRange);
}
void DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal, double maxVal) {
  Range(pDX, value < minVal || value > maxVal, Real(minVal, DBL_DIG), Real(maxVal, DBL_DIG), kParseRealRange);
}
