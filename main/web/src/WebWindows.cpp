#include "WebWindows.h"

#include <memory>

#include "AbsCenterManager.h"
#include "DlgAdvertise.h"
#include "DlgEconomicTip.h"
#include "DlgJPNews.h"
#include "DlgWebF10.h"
#include "IoViewChart.h"
#include "IoViewListner.h"
#include "Language.h"
#include "PathFactory.h"
#include "QintorDoc.h"
#include "SysConfig.h"
#include "WebDialogs.h"

namespace {

std::unique_ptr<CDlgAdversitingBoard>& Board() {
  static std::unique_ptr<CDlgAdversitingBoard> s;
  return s;
}
std::unique_ptr<CDlgAdvertise>& Analyst() {
  static std::unique_ptr<CDlgAdvertise> s;
  return s;
}

// The data centre's news feeds, for the analyst pop-up.
class CAdvertNewsFeed : public CIoViewListner {
 public:
  void OnVDataNewsTitleUpdate(const CArray<T_NewsInfo, const T_NewsInfo&>& aNews) override {
    if (CDlgAdvertise* a = GetAnalystPopup()) a->OnNewsList(aNews);
  }
  void OnVDataNewsTitlePush(const T_NewsInfo& News) override {
    if (CDlgAdvertise* a = GetAnalystPopup()) a->OnNewsPush(News);
  }
  void OnVDataNewsContentUpdate(int iNewsId, const CString& StrContent, const CString&) override {
    if (CDlgAdvertise* a = GetAnalystPopup()) a->OnNewsContent(iNewsId, StrContent);
  }
  CAbsCenterManager* m_pCenter = nullptr;
};
CAdvertNewsFeed g_feed;

// The charts' road to the analyst pop-up.
class CAdvertPopupSide : public CChartFrameLink::IAdvertisePopup {
 public:
  void SetChart(CIoViewChart* pChart) override {
    if (CDlgAdvertise* a = GetAnalystPopup()) a->SetChart(pChart);
  }
  void SetFont(const LOGFONT& lf) override {
    if (CDlgAdvertise* a = GetAnalystPopup()) a->SetFont(lf);
  }
  void Hide() override {
    CDlgAdvertise* a = GetAnalystPopup();
    if (!a || !a->m_hWnd) return;
    a->MoveWindow(CRect(0, 0, 0, 0));
    a->ShowWindow(SW_HIDE);
  }
  void Show() override {
    CDlgAdvertise* a = GetAnalystPopup();
    if (a && a->m_hWnd && a->Place()) a->ShowWindow(SW_SHOWNOACTIVATE);
  }
};
CAdvertPopupSide g_popupSide;

}  // namespace

CDlgAdversitingBoard* GetAdvertBoard() { return Board().get(); }
CDlgAdvertise* GetAnalystPopup() { return Analyst().get(); }

bool ShowFeaturedNewsTab(const CString& StrTitle, const CString& StrUrl) {
  CDlgJPNews* d = CDlgJPNews::GetShared(true);
  if (!d) return false;
  d->OpenPage(StrTitle, StrUrl);
  return true;
}

bool OpenFrameWebWindow(const CString& StrTitleS, const CString& StrTitleT, const CString& StrUrl, const RECT& rc) {
  return CDlgNewCommentIE::Open(StrTitleS, StrTitleT, StrUrl, CRect(rc)) != nullptr;
}

void OnWebSessionStarted(CWnd* pFrame) {
  if (!pFrame || !pFrame->m_hWnd) return;
  CSysConfig* config = CSysConfig::Instance();
  auto& board = Board();
  if (!board || !board->m_hWnd) {
    board = std::make_unique<CDlgAdversitingBoard>(pFrame);
    if (!board->Create(CDlgAdversitingBoard::IDD, pFrame)) board.reset();
  }
  const CString link = config->GetAdvertText(config->GetHomeBottomAdvs(), 0);
  if (board && !link.IsEmpty())
    board->ShowPicture(CLanguage::GetInistance().IsChinese() ? CPathFactory::GetImageHomeAdvsPathSimple()
                                                             : CPathFactory::GetImageHomeAdvsPathTraditional(),
                       link);
  auto& analyst = Analyst();
  if (config->m_bAdvertVip && (!analyst || !analyst->m_hWnd)) {
    analyst = std::make_unique<CDlgAdvertise>();
    if (analyst->Create(CDlgAdvertise::IDD, pFrame))
      analyst->ShowWindow(SW_HIDE);
    else
      analyst.reset();
  }
  CQintorDoc* doc = GetAppDocument();
  CAbsCenterManager* center = doc ? doc->m_pAbsCenterManager : nullptr;
  if (analyst && center && g_feed.m_pCenter != center) {
    if (g_feed.m_pCenter) g_feed.m_pCenter->RemoveViewListener(&g_feed);
    center->AddViewListener(&g_feed);
    g_feed.m_pCenter = center;
  }
}

void OnFrameMoved() {
  if (CDlgAdversitingBoard* b = GetAdvertBoard()) b->Reposition();
  if (CDlgWebF10* f = CDlgWebF10::GetShared()) f->FitToMainView();
}

void CloseWebWindows() {
  if (g_feed.m_pCenter) g_feed.m_pCenter->RemoveViewListener(&g_feed);
  g_feed.m_pCenter = nullptr;
  for (CDlgNewCommentIE* d : CDlgNewCommentIE::OpenDialogs())
    if (d->m_hWnd) d->DestroyWindow();
  CDlgJPNews::DestroyShared();
  CDlgWebF10::DestroyShared();
  DestroyTodayCommentIE();
  DestroyDlgIE();
  for (auto* w : {static_cast<CWnd*>(Board().get()), static_cast<CWnd*>(Analyst().get())})
    if (w && w->m_hWnd) w->DestroyWindow();
  Board().reset();
  Analyst().reset();
}

void InstallWebWindowOpeners() {
  CChartFrameLink::SetAdvertisePopup(&g_popupSide);
  CDlgEconomicTip::InstallTrendPort();
}
