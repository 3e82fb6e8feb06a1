// The keys every view shares: stepping through merchs at a limited rate,
// going back through the merch history, block and mark shortcuts, font
// sizes, Escape out of a maximised pane, Delete to close the content and the
// right-button context menu.
#include "IoViewBase.h"
#include "KeyRepeatLimiter.h"
#include "MPIChildFrame.h"
#include "QintorView.h"
#include "ViewFrameHost.h"

namespace {
// The high bit tells whether the key was down when the current message was queued, not whether it
// is down right now.
bool Held(int vk) { return (::GetKeyState(vk) & 0x8000) != 0; }
}  // namespace

// Keeps the newest merch last and each merch once: pushing A onto A, B, C gives B, C, A. One
// removal is therefore enough, and pushing the last one again changes nothing.
void CIoViewBase::PushMerchHistory(CMerch* pMerch) {
  if (!pMerch) return;
  const INT_PTR n = s_aMerchHistory.GetSize();
  if (n && s_aMerchHistory[n - 1] == pMerch) return;
  for (INT_PTR i = n - 1; i >= 0; --i)
    if (s_aMerchHistory[i] == pMerch) {
      s_aMerchHistory.RemoveAt(i);
      break;
    }
  s_aMerchHistory.Add(pMerch);
}

// The last entry is the present merch, so the one before it is returned, and two entries are
// needed. With bRemove both go: A, B, C returns B and leaves A, and B is listed again only when it
// is pushed.
CMerch* CIoViewBase::PopMerchHistory(bool bRemove) {
  const INT_PTR n = s_aMerchHistory.GetSize();
  if (n < 2) return nullptr;
  CMerch* p = s_aMerchHistory[n - 2];
  if (bRemove) s_aMerchHistory.RemoveAt(n - 2, 2);
  return p;
}

// -1 when the limiter refused the key, 0 when there is no merch to step to.
int CIoViewBase::StepMerch(bool bPrevious) {
  // A view without a limiter is treated like a key that came too soon.
  if (!m_pKeyLimiter || m_pKeyLimiter->IsTooSoon(bPrevious ? VK_PRIOR : VK_NEXT)) return -1;
  CMerch* pStart = GetStepStartMerch();
  // The active report view, if there is one, decides which merch comes next, but the change is
  // still made in the name of this view.
  CIoViewBase* pAsk = s_pActiveReportView ? s_pActiveReportView : this;
  CMerch* pNext = pAsk->FindNextMerch(pStart, bPrevious ? 1 : 0);
  if (!pNext) return 0;
  if (CViewFrameHost* h = CViewFrameHost::Get()) h->ChangeGroupMerch(this, pNext);
  return 1;
}

bool CIoViewBase::DefaultEscapeAction() {
  CViewFrameHost* h = CViewFrameHost::Get();
  CMDIFrameWnd* f = h ? h->GetMDIFrame() : nullptr;
  if (!f) return false;
  f->PostMessage(WM_COMMAND, 34501, 0);
  return true;
}

// True means the key is used up. A chart showing its cross cursor returns false, so the key goes
// on to normal handling; a chart that doesn't allow the action returns true and so swallows the
// key.
bool CIoViewBase::OnEscapeKey(bool bCheckCross) {
  if (!IsChartView()) return DefaultEscapeAction();
  if (bCheckCross && IsCrossCursorShown()) return false;
  if (!AllowEscapeAction()) return true;
  return DefaultEscapeAction();
}

bool CIoViewBase::OnEscape() {
  CQintorView* q = GetParentQintorView();
  if (!q) return false;
  CViewFrameHost* h = CViewFrameHost::Get();
  // Leaving the F9 maximised state uses up the key; the next Escape goes on to OnEscapeKey.
  if (q->IsF9MaxView() && h && h->SetF9MaxView(nullptr)) return true;
  return OnEscapeKey(true);
}

// TRUE swallows the message. A break leads to the base class, so a key that finds no merch or no
// frame is still handled there.
BOOL CIoViewBase::PreTranslateMessage(MSG* pMsg) {
  CViewFrameHost* h = CViewFrameHost::Get();
  const bool bNav = !HandlesNavigationKeys();
  if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) {
    const UINT key = static_cast<UINT>(pMsg->wParam);
    // Alt is read from the message itself, bit 29 of lParam, while Ctrl and Shift come from the
    // key state.
    const bool ctrl = Held(VK_CONTROL), shift = Held(VK_SHIFT), alt = (pMsg->lParam & (1 << 29)) != 0;
    CMerch* pMerch = GetIoViewMerch();
    auto post = [&](UINT cmd) {
      PostMessage(WM_COMMAND, cmd, 0);
      return TRUE;
    };
    switch (key) {
      case VK_UP:
        if (ctrl) return ChangeFontSize(true), TRUE;
        break;
      case VK_DOWN:
        if (ctrl) return ChangeFontSize(false), TRUE;
        break;
      case VK_PRIOR:
      case VK_NEXT:
        if (!bNav) break;
        switch (StepMerch(key == VK_PRIOR)) {
          case -1: return FALSE;  // too soon: normal dispatch, no key tests
          case 1: return TRUE;
          default: break;
        }
        break;
      case VK_ESCAPE:
        if (OnEscape()) return TRUE;
        break;
      case 'Z':
        // Ctrl+Shift+Z has to be tested first, because the Ctrl+Z test below would be true for it
        // as well.
        if (ctrl && shift && pMerch) return post(35148);
        if (ctrl && pMerch) return post(35149);
        if (alt && pMerch) return post(35146);
        break;
      case 'D':
        if (alt && pMerch) return post(35148);
        break;
      case 'R':
        if (ctrl) {
          if (CMDIFrameWnd* f = h ? h->GetMDIFrame() : nullptr) f->PostMessage(WM_COMMAND, 35141, 0);
          return TRUE;
        }
        break;
      case 'Q':
        if (ctrl) return post(46013);
        break;
      case VK_BACK:
        if (!bNav) break;
        if (CMerch* p = PopMerchHistory(true)) {
          // Remembered until the key is released, so that only a Back press that really changed
          // the merch is announced and swallowed on key up.
          s_bBackKey = true;
          if (h) h->ChangeGroupMerch(this, p);
          return TRUE;
        }
        break;
      case VK_DELETE: {
        CMPIChildFrame* f = GetParentChildFrame();
        CMDIFrameWnd* m = h ? h->GetMDIFrame() : nullptr;
        // The frame m is found through h, so h is not null once m is set. In a locked split the
        // key goes on to the base class.
        if (f && !f->IsLockSplit() && m) {
          m->PostMessage(WM_COMMAND, h->IsActivePgfUserOnly() ? 34014 : 34013, 0);
          return TRUE;
        }
        break;
      }
      default: break;
    }
  } else if ((pMsg->message == WM_KEYUP || pMsg->message == WM_SYSKEYUP) && bNav) {
    const UINT key = static_cast<UINT>(pMsg->wParam);
    // Other views are told on release, so holding Page Down through many merchs gives one notice
    // at the end. Unlike Back, this key up still goes on to the base class.
    if (key == VK_PRIOR || key == VK_NEXT) {
      if (h) h->NotifyViewMerchChanged(this, GetIoViewMerch(), 0);
    } else if (key == VK_BACK && s_bBackKey) {
      s_bBackKey = false;
      if (h) h->NotifyViewMerchChanged(this, GetIoViewMerch(), 0);
      return TRUE;
    }
  } else if (pMsg->message == WM_RBUTTONDOWN) {
    // a click on a window inside the view is that window's (a chart within a view holding charts)
    if (pMsg->hwnd == m_hWnd && FilterKeyMessage(pMsg)) {
      ShowContextMenu();
      return TRUE;
    }
  }
  return CControlBase::PreTranslateMessage(pMsg);
}

void CIoViewBase::ShowContextMenu() {
  if (CViewFrameHost* h = CViewFrameHost::Get()) h->ShowViewContextMenu(this);
}

// A view inside another view passes the request to its parent, so the outermost one shows the
// menu, and only when the click was in some other window than itself.
void CIoViewBase::OnChildContextMenu(CWnd* pWnd, CPoint pt) {
  if (CWnd* parent = GetParent(); parent && DYNAMIC_DOWNCAST(CIoViewBase, parent)) {
    parent->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pWnd ? pWnd->m_hWnd : m_hWnd),
                        MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)));
    return;
  }
  if (pWnd != this) ShowContextMenu();
}

void CIoViewBase::AppendLayoutItems(CMenu& Menu) {
  if (IsSplitLocked()) return;
  CMenu insert;
  insert.CreatePopupMenu();
  if (CViewFrameHost* h = CViewFrameHost::Get()) h->AppendViewTypeMenu(&insert, false);
  if (Menu.GetMenuItemCount() > 0) Menu.AppendMenu(MF_SEPARATOR);
  // Detach gives the submenu to Menu; otherwise the destructor of insert would destroy it when
  // this method returns.
  Menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(insert.Detach()), u"插入内容");
  Menu.AppendMenu(MF_STRING, 34013, u"关闭内容");
  Menu.AppendMenu(MF_STRING, 34012, u"关闭窗口");
}

// Returns false for ids it doesn't handle and when there is no frame. The ids 33351 to 33430 are
// the view types offered for inserting.
bool CIoViewBase::PostLayoutCommand(UINT nId) {
  const bool viewType = nId >= 33351 && nId <= 33430;
  if (!viewType && nId != 34012 && nId != 34013) return false;
  CViewFrameHost* h = CViewFrameHost::Get();
  CMDIFrameWnd* m = h ? h->GetMDIFrame() : nullptr;
  if (!m) return false;
  // the content closed or beside is this view's (the outer one, for a view inside another)
  CIoViewBase* outer = this;
  // The walk goes on to the top instead of stopping at the first match, so the last view found is
  // the outermost.
  for (CWnd* p = GetParent(); p; p = p->GetParent())
    if (auto* v = DYNAMIC_DOWNCAST(CIoViewBase, p)) outer = v;
  // Activated before the command is posted, so this view's content is already active when the
  // frame handles it.
  outer->ActivateIoView(CString());
  m->PostMessage(WM_COMMAND, nId, 0);
  return true;
}

void CIoViewBase::ChangeFontSize(bool bBigger) {
  CFaceScheme* s = CFaceScheme::Instance();
  if (!s) return;
  // The present range is saved before it is set to 0, so the earlier value can still be read from
  // the scheme.
  s->m_iFaceEffectRangeSave = s->m_iFaceEffectRange;
  s->m_iFaceEffectRange = 0;
  const LONG oldText = m_aIoViewFont[ESFText].lfHeight;
  for (auto& f : m_aIoViewFont) f.lfHeight = CFaceScheme::GetFontHeight(bBigger ? 1 : 0, f.lfHeight);
  // If the text font kept its height, the new fonts are not handed to the scheme and the frame is
  // not told.
  if (m_aIoViewFont[ESFText].lfHeight == oldText) return;
  CFontNode fonts[ESFCount];
  for (int i = 0; i < ESFCount; ++i) fonts[i].SetFont(&m_aIoViewFont[i]);
  s->SetNowUseFonts(fonts);
  CViewFrameHost* h = CViewFrameHost::Get();
  if (CMDIFrameWnd* m = h ? h->GetMDIFrame() : nullptr) m->PostMessage(0x606, reinterpret_cast<WPARAM>(this), 0);
}

void CIoViewBase::SetBoldFonts(bool bBold) {
  CFaceScheme* s = CFaceScheme::Instance();
  if (!s) return;
  s->m_iFaceEffectRangeSave = s->m_iFaceEffectRange;
  s->m_iFaceEffectRange = 0;
  // Bold sets every font to 800. Turning it off sets fixed weights, 700 for the big font and 400
  // for the rest, and doesn't bring back the weights used before.
  for (int i = 0; i < ESFCount; ++i) m_aIoViewFont[i].lfWeight = bBold ? 800 : (i == ESFBig ? 700 : 400);
  CFontNode fonts[ESFCount];
  for (int i = 0; i < ESFCount; ++i) fonts[i].SetFont(&m_aIoViewFont[i]);
  s->SetNowUseFonts(fonts);
  CViewFrameHost* h = CViewFrameHost::Get();
  if (CMDIFrameWnd* m = h ? h->GetMDIFrame() : nullptr) m->PostMessage(0x606, reinterpret_cast<WPARAM>(this), 0);
}
