// CToolBar: buttons from resources, the layout in each docking mode, and
// the idle update of the buttons.
#include "ToolBar.h"

#include "DockContext.h"
#include "Resources.h"

#include <algorithm>

// Dresses the toolbar control as a dockable bar that holds its buttons' look, order and rows by
// sending it TB_ messages. A resource or an id array fills the bar in a fixed order: sizes, then
// the image list, then the buttons. Layout goes through CalcLayout, which chooses where rows
// break, writes the breaks into the control as wrap states and lets the control measure the
// result. On idle, OnUpdateCmdUI walks the buttons with a CToolCmdUI whose answers come back as
// button styles. Tip notifications drive the frame's message line.
IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_NOTIFY_EX_RANGE(TTN_SHOW, 0, 0xFFFF, OnTipShow)
  ON_NOTIFY_EX_RANGE(TTN_POP, 0, 0xFFFF, OnTipPop)
  END_MESSAGE_MAP()

  namespace {

  // CCmdUI over a button: enabling and checking change its state.
  class CToolCmdUI : public CCmdUI {
   public:
    // Works on the combined style word of GetButtonStyle, where the disabled bit is set for a
    // disabled button. A button going off also loses its pressed bit, so it is not left drawn as
    // held down.
    void Enable(BOOL bOn) override {
      m_bEnableChanged = TRUE;
      auto* bar = static_cast<CToolBar*>(m_pOther);
      UINT style = bar->GetButtonStyle(static_cast<int>(m_nIndex)) & ~static_cast<UINT>(TBBS_DISABLED);
      if (!bOn) style = (style | TBBS_DISABLED) & ~static_cast<UINT>(TBBS_PRESSED);
      bar->SetButtonStyle(static_cast<int>(m_nIndex), style);
    }
    // Both check bits are cleared first, so 0 and any value besides 1 and 2 leave the button
    // unchecked; 1 checks it and 2 makes it indeterminate.
    void SetCheck(int nCheck) override {
      auto* bar = static_cast<CToolBar*>(m_pOther);
      UINT style =
          bar->GetButtonStyle(static_cast<int>(m_nIndex)) & ~static_cast<UINT>(TBBS_CHECKED | TBBS_INDETERMINATE);
      if (nCheck == 1)
        style |= TBBS_CHECKED;
      else if (nCheck == 2)
        style |= TBBS_INDETERMINATE;
      // TBBS_CHECKBOX stays on the button after this, even when it is unchecked. From then on the
      // control flips the check itself on a click, and the next idle update puts the real state
      // back.
      bar->SetButtonStyle(static_cast<int>(m_nIndex), style | TBBS_CHECKBOX);
    }
    void SetRadio(BOOL bOn) override { SetCheck(bOn ? 1 : 0); }
    // A command handler shared with a menu may set a text; the button keeps its own.
    void SetText(LPCTSTR) override {}
  };

// The struct starts zeroed and the control writes nothing for a bad index, so such an index reads
// as command 0 with no style and no state.
TBBUTTON GetButton(const CWnd* bar, int i) {
  TBBUTTON b{};
  bar->SendMessage(TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&b));
  return b;
}

}  // namespace

CToolBar::CToolBar() {
  m_cxLeftBorder = m_cxRightBorder = 2;
  m_cyTopBorder = m_cyBottomBorder = 2;
}

// The window goes while the members still live: the control paints with the handle held in
// m_imageList, which must outlast it.
CToolBar::~CToolBar() { DestroyWindow(); }

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
  return CreateEx(pParentWnd, 0, dwStyle, CRect(m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder), nID);
}

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect rcBorders, UINT nID) {
  if (!pParentWnd || !pParentWnd->m_hWnd) return FALSE;
  SetBorders(rcBorders);
  m_dwStyle = dwStyle & CBRS_ALL;
  // The low word carries the control's own styles. CCS_NORESIZE and its companions keep the
  // control from placing itself in its parent, because the docking layout decides size and place;
  // CCS_NODIVIDER drops the two pixel line at the top.
  DWORD style = WindowStyle(dwStyle) | (dwCtrlStyle & 0xFFFF) | CCS_NOPARENTALIGN | CCS_NOMOVEY | CCS_NODIVIDER |
                CCS_NORESIZE;
  // Has to be in the style at creation, as the control makes its tip window while handling
  // WM_CREATE.
  if (dwStyle & CBRS_TOOLTIPS) style |= TBSTYLE_TOOLTIPS;
  CRect rect(0, 0, 0, 0);
  if (!CWnd::Create(TOOLBARCLASSNAMEW, nullptr, style | WS_CHILD, rect, pParentWnd, nID)) return FALSE;
  SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
  // SetSizes before the window exists merely stores the values; this call hands them to the new
  // control.
  SetSizes(m_sizeButton, m_sizeImage);
  SetOwner(pParentWnd);
  return TRUE;
}

// Keeps two targets in step: the window the control notifies and the owner CWnd knows. With a null
// owner the control falls back to its parent window.
void CToolBar::SetOwner(CWnd* pOwnerWnd) {
  SendMessage(TB_SETPARENT, reinterpret_cast<WPARAM>(pOwnerWnd ? pOwnerWnd->m_hWnd : nullptr));
  CWnd::SetOwner(pOwnerWnd);
}

// A button side below 1 or a negative image side is refused without a word and the old sizes stay.
// The image size also decides how SetBitmap cuts up its bitmap, so it must be right before that
// call.
void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage) {
  if (sizeButton.cx < 1 || sizeButton.cy < 1 || sizeImage.cx < 0 || sizeImage.cy < 0) return;
  m_sizeButton = sizeButton;
  m_sizeImage = sizeImage;
  if (!m_hWnd) return;
  SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(sizeImage.cx, sizeImage.cy));
  SendMessage(TB_SETBUTTONSIZE, 0, MAKELPARAM(sizeButton.cx, sizeButton.cy));
  Invalidate();
}

// All spare height goes below the buttons. With buttons 22 high and a top border of 2, a height of
// 30 gives a bottom border of 6; a height too small gives 0. SWP_FRAMECHANGED makes the window
// work out its frame again without moving.
void CToolBar::SetHeight(int cyHeight) {
  int extra = cyHeight - m_sizeButton.cy - m_cyTopBorder;
  m_cyBottomBorder = std::max(0, extra);
  if (m_hWnd) ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
}

// The resource is four 16 bit words (version, image width, image height, count) followed by one
// word per command id, so three ids need 14 bytes. A bitmap of the same name must exist too, or
// the buttons are left as they were.
BOOL CToolBar::LoadToolBar(LPCTSTR lpszResourceName) {
  if (!lpszResourceName || !m_hWnd) return FALSE;
  HINSTANCE inst = AfxFindResourceHandle(lpszResourceName, RT_TOOLBAR);
  HRSRC rs = ::FindResourceW(inst, lpszResourceName, RT_TOOLBAR);
  if (!rs) return FALSE;
  DWORD size = ::SizeofResource(inst, rs);
  auto* data = static_cast<const BYTE*>(::LockResource(::LoadResource(inst, rs)));
  if (!data || size < 8) return FALSE;
  // Puts each word together from two bytes, low byte first, so neither the alignment of the data
  // nor the byte order of the machine matters.
  auto word = [data](DWORD at) { return static_cast<WORD>(data[at] | (data[at + 1] << 8)); };
  WORD version = word(0), w = word(2), h = word(4), count = word(6);
  // a resource of another layout, or one shorter than it says, is refused
  if (version != 1 || w == 0 || h == 0 || 8u + 2u * count > size) return FALSE;
  std::vector<UINT> ids(count);
  for (WORD i = 0; i < count; ++i) ids[i] = word(8u + 2u * i);
  // A button is 7 larger than its image each way: 16 by 15 gives 23 by 22. This comes before
  // LoadBitmap, which cuts the strip by the image size set here.
  SetSizes(CSize(w + 7, h + 7), CSize(w, h));
  if (!LoadBitmap(lpszResourceName)) return FALSE;
  return SetButtons(ids.data(), count);
}

BOOL CToolBar::LoadBitmap(LPCTSTR lpszResourceName) {
  HINSTANCE inst = AfxFindResourceHandle(lpszResourceName, RT_BITMAP);
  HBITMAP bmp = ::LoadBitmapW(inst, lpszResourceName);
  if (!bmp) return FALSE;
  // The image list copies the pixels, so the bitmap can be deleted right afterwards whether or not
  // this succeeds.
  BOOL ok = SetBitmap(bmp);
  ::DeleteObject(bmp);
  return ok;
}

BOOL CToolBar::SetBitmap(HBITMAP hbmImageWell) {
  if (!hbmImageWell || !m_hWnd) return FALSE;
  CImageList list;
  if (!list.Create(m_sizeImage.cx, m_sizeImage.cy, ILC_COLOR32 | ILC_MASK, 8, 8)) return FALSE;
  // Pixels of the light grey 192, 192, 192 become the transparent part of each image.
  if (ImageList_AddMasked(list.m_hImageList, hbmImageWell, RGB(192, 192, 192)) < 0) return FALSE;
  // The control gets the new list before the old one is deleted; the other way round it would hold
  // a dead handle in between. Detach then moves ownership to m_imageList.
  SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list.m_hImageList));
  m_imageList.DeleteImageList();
  m_imageList.Attach(list.Detach());
  Invalidate();
  return TRUE;
}

// Replaces whatever buttons the bar had. A null array gives nIDCount separators as places to fill
// later with SetButtonInfo.
BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount) {
  if (!m_hWnd || nIDCount < 0) return FALSE;
  // Deletes the first button until the control answers FALSE, which it does once none is left.
  while (SendMessage(TB_DELETEBUTTON, 0)) {
  }
  std::vector<TBBUTTON> buttons(static_cast<size_t>(nIDCount));
  int image = 0;
  for (int i = 0; i < nIDCount; ++i) {
    TBBUTTON& b = buttons[static_cast<size_t>(i)];
    b.fsState = TBSTATE_ENABLED;
    UINT id = lpIDArray ? lpIDArray[i] : ID_SEPARATOR;
    if (id == ID_SEPARATOR) {
      b.fsStyle = TBSTYLE_SEP;
      // For a separator this field is its width in pixels, not an image.
      b.iBitmap = 8;
    } else {
      b.idCommand = static_cast<int>(id);
      b.fsStyle = TBSTYLE_BUTTON;
      // Separators take no image: for the ids 10, separator, 11 the images are 0 and 1, so the
      // bitmap holds pictures for real buttons only.
      b.iBitmap = image++;
    }
  }
  if (nIDCount) SendMessage(TB_ADDBUTTONS, static_cast<WPARAM>(nIDCount), reinterpret_cast<LPARAM>(buttons.data()));
  m_nCount = nIDCount;
  return TRUE;
}

int CToolBar::CommandToIndex(UINT nIDFind) const {
  return m_hWnd ? static_cast<int>(SendMessage(TB_COMMANDTOINDEX, nIDFind)) : -1;
}

UINT CToolBar::GetItemID(int nIndex) const {
  TBBUTTON b = GetButton(this, nIndex);
  return static_cast<UINT>(b.idCommand);
}

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const {
  // The rectangle is emptied first because the control leaves it alone when the index is out of
  // range.
  if (!lpRect) return;
  *lpRect = RECT{};
  SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect));
}

// Packs the control's style into the low word and its state into the high word. The control has an
// enabled bit where this form has a disabled one, so the XOR turns it over: a plain enabled button
// gives 0. An index out of range gives 0 as well.
UINT CToolBar::GetButtonStyle(int nIndex) const {
  if (nIndex < 0 || nIndex >= static_cast<int>(SendMessage(TB_BUTTONCOUNT))) return 0;
  TBBUTTON b = GetButton(this, nIndex);
  return MAKELONG(b.fsStyle, b.fsState) ^ TBBS_DISABLED;
}

// Undoes the packing of GetButtonStyle. The early return matters because idle updates come through
// here for button after button, and TB_SETBUTTONINFO lays out the whole control again.
void CToolBar::SetButtonStyle(int nIndex, UINT nStyle) {
  if (nIndex < 0 || nIndex >= static_cast<int>(SendMessage(TB_BUTTONCOUNT))) return;
  TBBUTTON b = GetButton(this, nIndex);
  nStyle ^= TBBS_DISABLED;
  BYTE style = static_cast<BYTE>(LOWORD(nStyle)), state = static_cast<BYTE>(HIWORD(nStyle));
  if (b.fsStyle == style && b.fsState == state) return;  // unchanged: no repaint
  TBBUTTONINFOW bi{sizeof(bi), TBIF_BYINDEX | TBIF_STYLE | TBIF_STATE};
  bi.fsStyle = style;
  bi.fsState = state;
  SendMessage(TB_SETBUTTONINFO, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&bi));
}

void CToolBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const {
  TBBUTTON b = GetButton(this, nIndex);
  nID = static_cast<UINT>(b.idCommand);
  nStyle = MAKELONG(b.fsStyle, b.fsState) ^ TBBS_DISABLED;
  iImage = b.iBitmap;
}

// Replaces id, style, state and image in one message, so the control lays itself out once. nStyle
// has the form GetButtonInfo returns, and the two can be used as a pair to read, change and write
// back.
void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage) {
  if (nIndex < 0 || nIndex >= static_cast<int>(SendMessage(TB_BUTTONCOUNT))) return;
  nStyle ^= TBBS_DISABLED;
  TBBUTTONINFOW bi{sizeof(bi), TBIF_BYINDEX | TBIF_STYLE | TBIF_STATE | TBIF_COMMAND | TBIF_IMAGE};
  bi.idCommand = static_cast<int>(nID);
  bi.fsStyle = static_cast<BYTE>(LOWORD(nStyle));
  bi.fsState = static_cast<BYTE>(HIWORD(nStyle));
  bi.iImage = iImage;
  // a separator's image is its width
  if (bi.fsStyle & TBSTYLE_SEP) {
    bi.dwMask |= TBIF_SIZE;
    bi.cx = static_cast<WORD>(std::max(0, iImage));
  }
  SendMessage(TB_SETBUTTONINFO, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&bi));
}

BOOL CToolBar::SetButtonText(int nIndex, LPCTSTR lpszText) {
  if (nIndex < 0 || nIndex >= static_cast<int>(SendMessage(TB_BUTTONCOUNT))) return FALSE;
  // This copy lives until the message returns, and the control keeps its own. A null text clears
  // the button's text.
  CString text(lpszText ? lpszText : u"");
  TBBUTTONINFOW bi{sizeof(bi), TBIF_BYINDEX | TBIF_TEXT};
  bi.pszText = const_cast<LPWSTR>(static_cast<LPCWSTR>(text));
  return static_cast<BOOL>(SendMessage(TB_SETBUTTONINFO, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&bi)));
}

CString CToolBar::GetButtonText(int nIndex) const {
  UINT id = GetItemID(nIndex);
  // Asks for the length first, then for the text, since the control is not told the size of the
  // buffer; the extra character is for the terminating zero.
  LRESULT n = SendMessage(TB_GETBUTTONTEXT, id, 0);
  if (n <= 0) return CString();
  std::u16string buf(static_cast<size_t>(n) + 1, u'\0');
  SendMessage(TB_GETBUTTONTEXT, id, reinterpret_cast<LPARAM>(buf.data()));
  return CString(buf.c_str());
}

INT_PTR CToolBar::OnToolHitTest(CPoint point, void*) const {
  POINT p = point;
  int i = static_cast<int>(SendMessage(TB_HITTEST, 0, reinterpret_cast<LPARAM>(&p)));
  // The control answers with a negative number for a separator as well as for a miss.
  if (i < 0) return -1;
  TBBUTTON b = GetButton(this, i);
  return (b.fsStyle & TBSTYLE_SEP) ? -1 : b.idCommand;
}

// ---- layout --------------------------------------------------------------------------------------

CSize CToolBar::SizeWithWraps(const std::vector<bool>& wraps, bool bApply) {
  // Tries out a set of row breaks: writes the wrap bits, reads the size the control then reports
  // and, unless bApply is set, puts the former states back. A missing entry in wraps means no
  // break. The size leaves out the bar's borders.
  int n = static_cast<int>(SendMessage(TB_BUTTONCOUNT));
  std::vector<BYTE> old(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    TBBUTTON b = GetButton(this, i);
    old[static_cast<size_t>(i)] = b.fsState;
    BYTE want = static_cast<BYTE>((b.fsState & ~TBSTATE_WRAP) |
                                  (i < static_cast<int>(wraps.size()) && wraps[static_cast<size_t>(i)] ? TBSTATE_WRAP : 0));
    // Sent for changed states only, because a change of the wrap bit makes the control lay itself
    // out at once. That is also why the size can be read right after the loop.
    if (want != b.fsState) SendMessage(TB_SETSTATE, static_cast<WPARAM>(b.idCommand), MAKELPARAM(want, 0));
  }
  SIZE size{0, 0};
  // the control measures its own rows
  if (n) SendMessage(TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&size));
  if (!bApply)
    for (int i = 0; i < n; ++i) {
      TBBUTTON b = GetButton(this, i);
      if (b.fsState != old[static_cast<size_t>(i)])
        SendMessage(TB_SETSTATE, static_cast<WPARAM>(b.idCommand), MAKELPARAM(old[static_cast<size_t>(i)], 0));
    }
  return CSize(size.cx, size.cy);
}

std::vector<bool> CToolBar::WrapToWidth(int nWidth) {
  // the buttons' widths in one row, then a break where a row gets too wide
  int n = static_cast<int>(SendMessage(TB_BUTTONCOUNT));
  // The breaks are returned, not set; the control is left in one row and the caller applies the
  // result with SizeWithWraps.
  std::vector<bool> none(static_cast<size_t>(n), false), wraps(static_cast<size_t>(n), false);
  SizeWithWraps(none, true);
  int x = 0;
  int lastBreakable = -1;
  for (int i = 0; i < n; ++i) {
    RECT r{};
    SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
    int w = r.right - r.left;
    TBBUTTON b = GetButton(this, i);
    if (b.fsState & TBSTATE_HIDDEN) continue;
    // With x above 0 the row already holds something, so a button wider than nWidth still gets a
    // row instead of breaking for ever. Widths 23, 23, separator 8, 23, 23 at nWidth 80: the last
    // button would reach 100, so the break goes after the separator, giving two rows of two
    // buttons.
    if (x > 0 && x + w > nWidth && i > 0) {
      // break after the separator before it when there is one, else before it
      int at = lastBreakable >= 0 ? lastBreakable : i - 1;
      wraps[static_cast<size_t>(at)] = true;
      x = 0;
      // The buttons after the break have moved to the new row, so its width is summed again from
      // there. In the example that is 23 + 23 = 46.
      for (int k = at + 1; k <= i; ++k) {
        RECT rk{};
        SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(&rk));
        TBBUTTON bk = GetButton(this, k);
        if (!(bk.fsStyle & TBSTYLE_SEP)) x += rk.right - rk.left;
      }
      lastBreakable = -1;
      continue;
    }
    if (b.fsStyle & TBSTYLE_SEP) lastBreakable = i;
    x += w;
  }
  return wraps;
}

CSize CToolBar::CalcLayout(DWORD dwMode, int nLength) {
  if (!m_hWnd) return CSize(0, 0);
  int n = static_cast<int>(SendMessage(TB_BUTTONCOUNT));
  // a drag only measures; every other layout is the bar's from now on
  bool apply = (dwMode & LM_COMMIT) || !(m_pDockContext && m_pDockContext->m_bTracking);
  std::vector<bool> wraps(static_cast<size_t>(n), false);
  // Without LM_HORZ the layout counts as vertical, even when no docking flag is given.
  bool vertical = (dwMode & LM_VERTDOCK) || !(dwMode & LM_HORZ);
  CSize size;
  if (vertical) {
    // one button per row; a separator is a gap between rows
    for (int i = 0; i < n; ++i) {
      TBBUTTON b = GetButton(this, i);
      // A wrapped separator ends the open row itself, so the button before it must not break too.
      // For button, separator, button the breaks are no, yes, yes.
      bool nextSep = i + 1 < n && (GetButton(this, i + 1).fsStyle & TBSTYLE_SEP);
      wraps[static_cast<size_t>(i)] = (b.fsStyle & TBSTYLE_SEP) || !nextSep;
    }
    size = SizeWithWraps(wraps, apply);
  } else if (dwMode & LM_HORZDOCK) {
    size = SizeWithWraps(wraps, apply);
  } else {
    int width;
    if (dwMode & LM_MRUWIDTH) width = static_cast<int>(m_nMRUWidth);
    else if (dwMode & LM_LENGTHY) width = -1;
    else width = nLength >= 0 ? nLength : static_cast<int>(m_nMRUWidth);
    if (width < 0) {
      // the narrowest layout no higher than nLength (one column at worst)
      CSize one = SizeWithWraps(wraps, false);
      std::vector<bool> best = WrapToWidth(1);
      // Starts at the width of a single row and narrows by half a button until the layout gets
      // higher than nLength; best holds the last one that fitted. The step is at least 1, so the
      // loop ends even for tiny buttons.
      for (int w = one.cx; w > 0; w -= std::max(1, m_sizeButton.cx / 2)) {
        std::vector<bool> tryWraps = WrapToWidth(w);
        CSize s = SizeWithWraps(tryWraps, false);
        if (s.cy > std::max(nLength, 0)) break;
        best = tryWraps;
      }
      wraps = best;
    } else {
      CRect inside(0, 0, 0, 0);
      CalcInsideRect(inside, TRUE);
      // An empty rectangle shrunk by the borders has its left side right of its right side, and
      // the difference is what the borders take. If they take 2 on each side, left is 2, right is
      // -2, and 4 is subtracted.
      wraps = WrapToWidth(width - (inside.left - inside.right));
    }
    size = SizeWithWraps(wraps, apply);
  }
  CRect inside(0, 0, 0, 0);
  CalcInsideRect(inside, !vertical);
  size.cx += inside.left - inside.right;
  size.cy += inside.top - inside.bottom;
  // Kept with the borders included, as the width branch above takes them off again when it lays
  // out by m_nMRUWidth.
  if (dwMode & LM_COMMIT) m_nMRUWidth = static_cast<UINT>(size.cx);
  if (dwMode & LM_STRETCH) {
    if (dwMode & LM_HORZ) size.cx = 32767;
    else size.cy = 32767;
  }
  if (apply) Invalidate();
  return size;
}

CSize CToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  // LM_HORZ has to go with LM_HORZDOCK, since CalcLayout reads a mode without it as vertical.
  DWORD mode = (bStretch ? LM_STRETCH : 0) | (bHorz ? LM_HORZ | LM_HORZDOCK : LM_VERTDOCK);
  return CalcLayout(mode);
}

CSize CToolBar::CalcDynamicLayout(int nLength, DWORD nMode) {
  // A plain docked request, with no length and nothing to commit, has the same answer as the fixed
  // layout and is passed there.
  if (nLength == -1 && !(nMode & LM_MRUWIDTH) && !(nMode & LM_COMMIT) && (nMode & (LM_HORZDOCK | LM_VERTDOCK)))
    return CalcFixedLayout((nMode & LM_STRETCH) != 0, (nMode & LM_HORZDOCK) != 0);
  return CalcLayout(nMode, nLength);
}

// ---- updating and painting ---------------------------------------------------------------------------

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
  CToolCmdUI state;
  state.m_pOther = this;
  int n = static_cast<int>(SendMessage(TB_BUTTONCOUNT));
  state.m_nIndexMax = static_cast<UINT>(n);
  // m_hWnd is tested on each round because a command handler run by DoUpdate may destroy the bar.
  for (int i = 0; i < n && m_hWnd; ++i) {
    TBBUTTON b = GetButton(this, i);
    if (b.fsStyle & TBSTYLE_SEP) continue;
    state.m_nIndex = static_cast<UINT>(i);
    state.m_nID = static_cast<UINT>(b.idCommand);
    state.DoUpdate(pTarget, bDisableIfNoHndler);
  }
  if (m_hWnd) UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

// Hands the message to the control's own painting, so the handler of the base class does not paint
// over it.
void CToolBar::OnPaint() { Default(); }

BOOL CToolBar::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }

// ---- fly-by prompts ---------------------------------------------------------------------------------

CFrameWnd* CToolBar::MessageFrame() const {
  // Prefers an owner that is a frame, then the frame above the bar. A frame whose window is gone
  // counts as none, so callers need to test for null.
  CWnd* owner = GetOwner();
  CFrameWnd* frame = owner && owner->IsFrameWnd() ? static_cast<CFrameWnd*>(owner) : GetParentFrame();
  return frame && ::IsWindow(frame->m_hWnd) ? frame : nullptr;
}

// The tip's tools are registered under their command ids, so nID is the command whose prompt is
// shown. FALSE leaves the notification open to further handlers.
BOOL CToolBar::OnTipShow(UINT nID, NMHDR*, LRESULT*) {
  if ((m_dwStyle & CBRS_FLYBY) && nID)
    if (CFrameWnd* frame = MessageFrame()) frame->SetMessageText(nID);
  return FALSE;
}

BOOL CToolBar::OnTipPop(UINT, NMHDR*, LRESULT*) {
  if (m_dwStyle & CBRS_FLYBY)
    if (CFrameWnd* frame = MessageFrame()) frame->SetMessageText(AFX_IDS_IDLEMESSAGE);
  return FALSE;
}
