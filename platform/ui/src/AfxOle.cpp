/*
 * Drag and drop and the clipboard for global memory blocks, with drags carried out inside the
 * process by a message loop. A COleDataSource holds one block per format; DoDragDrop lends it to a
 * COleDataObject and calls the COleDropTarget registered for the window under the pointer. Readers
 * get copies, so the source keeps its own blocks. The target map and the current drag source are
 * shared by all objects without a lock, so the calls are expected on one thread.
 */
#include "AfxOle.h"

#include <cstring>

namespace {

// A function-local static is built on first use, so a target may register before this file's
// globals are set up.
std::map<HWND, COleDropTarget*>& Targets() {
  static std::map<HWND, COleDropTarget*> targets;
  return targets;
}

// Set only while DoDragDrop runs; it does not own the source.
COleDataSource* g_pDragSource = nullptr;

// The caller owns the copy. Null input or a failed allocation gives null.
HGLOBAL CopyBlock(HGLOBAL h) {
  if (!h) return nullptr;
  const SIZE_T n = ::GlobalSize(h);
  HGLOBAL copy = ::GlobalAlloc(GMEM_MOVEABLE, n);
  if (!copy) return nullptr;
  void* to = ::GlobalLock(copy);
  const void* from = ::GlobalLock(h);
  if (to && from && n) std::memcpy(to, from, n);
  ::GlobalUnlock(h);
  ::GlobalUnlock(copy);
  return copy;
}

// The registered target of the window under a screen point, or of its
// nearest ancestor that has one.
COleDropTarget* TargetAt(POINT screen, HWND* pWnd) {
  // GetParent also returns the owner of a popup, so the search can pass from a popup to its owner
  // window.
  for (HWND h = ::WindowFromPoint(screen); h; h = ::GetParent(h)) {
    if (COleDropTarget* t = COleDropTarget::FromWindow(h)) {
      *pWnd = h;
      return t;
    }
  }
  *pWnd = nullptr;
  return nullptr;
}

// The high bit means "down"; the low bit is only the toggle state, hence the mask.
DWORD KeyState() {
  DWORD s = 0;
  if (::GetKeyState(VK_LBUTTON) & 0x8000) s |= MK_LBUTTON;
  if (::GetKeyState(VK_RBUTTON) & 0x8000) s |= MK_RBUTTON;
  if (::GetKeyState(VK_SHIFT) & 0x8000) s |= MK_SHIFT;
  if (::GetKeyState(VK_CONTROL) & 0x8000) s |= MK_CONTROL;
  return s;
}

}  // namespace

BOOL AfxOleInit() { return TRUE; }

COleDataSource::~COleDataSource() { Empty(); }

// Takes ownership of hGlobal. An earlier block of the same format is freed first, as overwriting
// the entry would lose its handle.
void COleDataSource::CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal) {
  auto it = m_blocks.find(cfFormat);
  if (it != m_blocks.end()) ::GlobalFree(it->second);
  m_blocks[cfFormat] = hGlobal;
}

void COleDataSource::Empty() {
  for (auto& kv : m_blocks) ::GlobalFree(kv.second);
  m_blocks.clear();
}

HGLOBAL COleDataSource::CopyGlobalData(CLIPFORMAT cfFormat) const {
  auto it = m_blocks.find(cfFormat);
  return it == m_blocks.end() ? nullptr : CopyBlock(it->second);
}

void COleDataSource::SetClipboard() {
  if (!::OpenClipboard(nullptr)) return;
  ::EmptyClipboard();
  // The clipboard takes over each handle it accepts, so it is given copies and m_blocks stays
  // valid for Empty to free.
  for (auto& kv : m_blocks)
    if (HGLOBAL copy = CopyBlock(kv.second)) ::SetClipboardData(kv.first, copy);
  ::CloseClipboard();
}

COleDataSource* COleDataSource::GetDragSource() { return g_pDragSource; }

DROPEFFECT COleDataSource::DoDragDrop(DWORD dwEffects, LPCRECT) {
  // One drag at a time: a drag started from inside a handler of this one is refused.
  if (g_pDragSource) return DROPEFFECT_NONE;
  g_pDragSource = this;
  COleDataObject data;
  data.Attach(this);
  HWND overWnd = nullptr;
  COleDropTarget* over = nullptr;
  DROPEFFECT effect = DROPEFFECT_NONE, result = DROPEFFECT_NONE;
  auto client = [](HWND h, POINT screen) {
    CPoint p(screen);
    ::ScreenToClient(h, &p);
    return p;
  };
  // Leave goes to the old target before enter goes to the new one. The window is compared as well
  // as the target, since one target's answer belongs to one window.
  auto track = [&](POINT screen, DWORD keys) {
    HWND h = nullptr;
    COleDropTarget* t = TargetAt(screen, &h);
    if (t != over || h != overWnd) {
      if (over && ::IsWindow(overWnd)) over->OnDragLeave(CWnd::FromHandle(overWnd));
      over = t;
      overWnd = h;
      effect = over ? over->OnDragEnter(CWnd::FromHandle(h), &data, keys, client(h, screen)) : DROPEFFECT_NONE;
    } else if (over) {
      effect = over->OnDragOver(CWnd::FromHandle(h), &data, keys, client(h, screen));
    }
    // Keeps only what the source allows: a target answering DROPEFFECT_MOVE (2) to a source
    // offering DROPEFFECT_COPY (1) gives 0, and a release there is no drop.
    effect &= dwEffects;
  };
  POINT start;
  ::GetCursorPos(&start);
  // The target under the pointer is entered at once, before the mouse moves.
  track(start, KeyState() | MK_LBUTTON);
  MSG msg;
  for (;;) {
    if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // the button went up where no message of ours saw it
      if (!(::GetKeyState(VK_LBUTTON) & 0x8000) && !::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        if (!QtFeedInput()) break;
      }
      if (!::GetMessageW(&msg, nullptr, 0, 0)) {
        ::PostQuitMessage(0);
        break;
      }
    }
    if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP) {
      // Mouse messages carry client coordinates of their own window, which can be negative under
      // capture; targets are looked up by screen point.
      POINT screen{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
      ::ClientToScreen(msg.hwnd, &screen);
      // On release wParam no longer has the left button, so it is added back for the target to see
      // which button dragged.
      const DWORD keys = static_cast<DWORD>(msg.wParam) | (msg.message == WM_MOUSEMOVE ? 0 : MK_LBUTTON);
      track(screen, keys & ~(msg.message == WM_LBUTTONUP ? 0u : 0u));
      if (msg.message == WM_LBUTTONUP) {
        // The result changes only when OnDrop accepts; a refused drop ends with OnDragLeave so the
        // target can remove its feedback.
        if (over && effect != DROPEFFECT_NONE &&
            over->OnDrop(CWnd::FromHandle(overWnd), &data, effect, client(overWnd, screen)))
          result = effect;
        else if (over && ::IsWindow(overWnd))
          over->OnDragLeave(CWnd::FromHandle(overWnd));
        break;
      }
      // Moves end here without being dispatched, so windows under the pointer do not react to
      // them.
      continue;
    }
    // Escape, the right button or a cancel request ends the drag with DROPEFFECT_NONE.
    if ((msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) || msg.message == WM_RBUTTONDOWN ||
        msg.message == WM_CANCELMODE) {
      if (over && ::IsWindow(overWnd)) over->OnDragLeave(CWnd::FromHandle(overWnd));
      break;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  g_pDragSource = nullptr;
  return result;
}

BOOL COleDataObject::AttachClipboard() {
  Release();
  m_bClipboard = true;
  return TRUE;
}

void COleDataObject::Release() {
  m_pSource = nullptr;
  m_bClipboard = false;
}

// An attached source takes precedence over the clipboard.
BOOL COleDataObject::IsDataAvailable(CLIPFORMAT cfFormat) const {
  if (m_pSource) return m_pSource->HasFormat(cfFormat);
  return m_bClipboard && ::IsClipboardFormatAvailable(cfFormat);
}

HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT cfFormat) const {
  if (m_pSource) return m_pSource->CopyGlobalData(cfFormat);
  if (!m_bClipboard || !::OpenClipboard(nullptr)) return nullptr;
  // The clipboard owns the handle it returns, so the block is copied before the clipboard is
  // closed. The caller frees the copy.
  HGLOBAL copy = CopyBlock(static_cast<HGLOBAL>(::GetClipboardData(cfFormat)));
  ::CloseClipboard();
  return copy;
}

COleDropTarget::~COleDropTarget() { COleDropTarget::Revoke(); }

BOOL COleDropTarget::Register(CWnd* pWnd) {
  // A window has at most one target; registering it a second time fails, even with the same
  // object.
  if (!pWnd || !::IsWindow(pWnd->GetSafeHwnd()) || Targets().count(pWnd->GetSafeHwnd())) return FALSE;
  m_hWnd = pWnd->GetSafeHwnd();
  Targets()[m_hWnd] = this;
  return TRUE;
}

void COleDropTarget::Revoke() {
  if (m_hWnd) {
    auto it = Targets().find(m_hWnd);
    // The entry is erased only if it is still this object's, so another target's registration
    // survives. Calling Revoke again does nothing.
    if (it != Targets().end() && it->second == this) Targets().erase(it);
  }
  m_hWnd = nullptr;
}

COleDropTarget* COleDropTarget::FromWindow(HWND hWnd) {
  auto it = Targets().find(hWnd);
  return it == Targets().end() ? nullptr : it->second;
}
