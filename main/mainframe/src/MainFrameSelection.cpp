// The frame's hand-over of pushed condition-selection results to the
// stock-selection views. UI thread only.
#include <vector>

#include "AbsCenterManager.h"
#include "IoViewBase.h"
#include "MainFrm.h"

void CMainFrame::OnChooseStockResultMsg(CMmiRespChooseStock* pResp) {
  if (!pResp) return;
  if (CAbsCenterManager* center = GetCenterManager()) {
    // a copy: a view may leave the data centre's list while it handles the result
    std::vector<CIoViewListner*> views;
    if (const auto* list = center->GetViewListeners())
      for (INT_PTR i = 0; i < list->GetSize(); ++i) views.push_back(list->GetAt(i));
    for (CIoViewListner* p : views) {
      const auto* now = center->GetViewListeners();
      bool still = false;
      for (INT_PTR i = 0; now && !still && i < now->GetSize(); ++i) still = now->GetAt(i) == p;
      if (!still || !p->IsStockSelectView()) continue;
      if (auto* view = dynamic_cast<CIoViewBase*>(p)) view->OnChooseStockResult(pResp);
    }
  }
  CalchubFree(pResp);
}
