#include "TicksGridLook.h"

#include "GridViewLook.h"
#include "IoViewBase.h"

namespace ticks {
namespace {

class CViewLook : public IGridViewLook {
 public:
  COLORREF GetIoViewColor(int i) override { return m_pView->GetIoViewColor(i); }
  LOGFONTW* GetIoViewFont(int i) override { return const_cast<LOGFONTW*>(m_pView->GetIoViewFont(i)); }
  CFont* GetIoViewFontObject(int i) override { return m_pView->GetIoViewFontObject(i); }
  CIoViewBase* m_pView = nullptr;
};

GridViewFinder g_pNext = nullptr;

// A grid whose parent is a view of this folder takes that view's look; other
// grids go to the finder installed before.
IGridViewLook* FindTicksLook(CWnd* pWnd) {
  CWnd* w = pWnd ? CWnd::FromHandlePermanent(pWnd->m_hWnd) : nullptr;
  if (w && IsTicksView(w)) {
    static CViewLook s_Look;
    s_Look.m_pView = static_cast<CIoViewBase*>(w);
    return &s_Look;
  }
  return g_pNext ? g_pNext(pWnd) : nullptr;
}

}  // namespace

void InstallGridLook() {
  // once: each finder keeps the one it was put in front of, so the chain has no loop
  static bool s_bInstalled = false;
  if (s_bInstalled) return;
  s_bInstalled = true;
  g_pNext = GetGridViewFinder();
  SetGridViewFinder(&FindTicksLook);
}

}  // namespace ticks
