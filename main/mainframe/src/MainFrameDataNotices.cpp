// What the data centre posts the frame besides the data kinds: the news bar's
// feeds (0x61F list, 0x620 content, 0x621 item) and the condition-selection
// results (0xBBD) for the stock-selection views. Every payload is the data
// centre's and goes back through CalchubFree once handled. UI thread.
#include <algorithm>
#include <vector>

#include "AbsCenterManager.h"
#include "ChooseStockState.h"
#include "CowBearState.h"
#include "IoViewBase.h"
#include "IoViewListner.h"
#include "MainFrm.h"
#include "MmiRespPlugIn.h"
#include "NewsInfo.h"
#include "ViewKinds.h"

bool CMainFrame::HandleDataNotice(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& lResult) {
  lResult = 0;
  switch (message) {
    case kMsgNewsList: OnNewsListMsg(wParam, lParam); return true;
    case kMsgNewsContent: OnNewsContentMsg(wParam); return true;
    case kMsgNewsItem: OnNewsItemMsg(wParam, lParam); return true;
    case kMsgSelectResult: OnSelectResultMsg(wParam); return true;
    case kMsgChooseStockStatus: OnChooseStockStatus(wParam); return true;
    case kMsgDapanState: OnDapanState(wParam); return true;
    default: return false;
  }
}

void CMainFrame::OnNewsListMsg(WPARAM, LPARAM lParam) {
  auto* list = reinterpret_cast<CArray<T_NewsInfo, const T_NewsInfo&>*>(lParam);
  if (list && m_wndCommentBar.GetSafeHwnd()) m_wndCommentBar.OnNewsTitleList(*list);
  CalchubFree(list);
}

void CMainFrame::OnNewsContentMsg(WPARAM wParam) {
  auto* content = reinterpret_cast<T_NewsContent*>(wParam);
  if (content && m_wndCommentBar.GetSafeHwnd())
    m_wndCommentBar.OnNewsContent(content->m_iIndexId, content->m_StrContent, content->m_StrTimeUpdate);
  CalchubFree(content);
}

void CMainFrame::OnNewsItemMsg(WPARAM wParam, LPARAM lParam) {
  auto* item = reinterpret_cast<T_NewsInfo*>(lParam);
  if (item && m_wndCommentBar.GetSafeHwnd()) m_wndCommentBar.OnNewsPush(*item);
  CalchubFree(item);
  CAbsCenterManager* center = GetCenterManager();
  if (center && static_cast<int>(wParam) == center->GetNewsKind()) center->SetTextNewsVisible(IsTextNewsViewVisible());
}

bool CMainFrame::IsTextNewsViewVisible() const {
  for (int i = 0; i < m_ioViews.GetSize(); ++i) {
    CIoViewBase* view = m_ioViews[i];
    if (view && IsKindOfName(view, "CIoViewTextNews") && view->GetSafeHwnd() && view->IsWindowVisible()) return true;
  }
  return false;
}

void CMainFrame::OnSelectResultMsg(WPARAM wParam) {
  auto* result = reinterpret_cast<CMmiRespChooseStock*>(wParam);
  CAbsCenterManager* center = GetCenterManager();
  const CArray<CIoViewListner*, CIoViewListner*>* listeners = center ? center->GetViewListeners() : nullptr;
  if (result && listeners) {
    // a view may go while another handles the result: each is looked up again before its call
    std::vector<CIoViewListner*> all(listeners->GetData(), listeners->GetData() + listeners->GetSize());
    for (CIoViewListner* p : all) {
      const CArray<CIoViewListner*, CIoViewListner*>* now = center->GetViewListeners();
      if (!now || std::find(now->GetData(), now->GetData() + now->GetSize(), p) == now->GetData() + now->GetSize())
        continue;
      if (p->WantsSelectResult()) p->ShowSelectResult(result);
    }
  }
  CalchubFree(result);
}

// The stock-pick status and the market state go to their process-wide holders.
void CMainFrame::OnChooseStockStatus(WPARAM wParam) {
  auto* status = reinterpret_cast<CMmiRespChooseStockStatus*>(wParam);
  if (!status) return;
  CChooseStockState::Instance().SetState(status->m_iStatus);
  CalchubFree(status);
}

void CMainFrame::OnDapanState(WPARAM wParam) {
  auto* state = reinterpret_cast<CMmiRespDapanState*>(wParam);
  if (!state) return;
  CCowBearState::Instance().SetState(state->m_iState);
  CalchubFree(state);
}
