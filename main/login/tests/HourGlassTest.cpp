// The market-profile window: the merch it shows and the view that fills it.
#include <gtest/gtest.h>

#include "Breed.h"
#include "CalchubHarness.h"
#include "DlgHourGlass.h"
#include "IoViewTypeLookup.h"
#include "IoViewTypes.h"
#include "LoginFrameLink.h"
#include "LoginTestView.h"
#include "Market.h"
#include "Merch.h"
#include "MerchManager.h"
#include "TempInstall.h"
#include "WindowPaint.h"

namespace {

// A tree with the market the view works for (2002, holding "00001" and
// "00005") and one other market.
class CProfileTree {
 public:
  CProfileTree() {
    auto* breed = new CBreed();
    breed->m_iBreedId = 9;
    // Both markets get the same two codes, so a code alone does not identify a merch: "00005" in
    // 2002 and "00005" in 1000 are two different objects.
    for (int id : {static_cast<int>(kHourGlassMarket), 1000}) {
      auto* market = new CMarket(*breed);
      market->m_MarketInfo.m_iMarketId = id;
      for (const char16_t* code : {u"00001", u"00005"}) {
        CMerchInfo info;
        info.m_iMarketId = id;
        info.m_StrMerchCode = code;
        info.m_StrMerchName = u"Harrow Shipping";
        market->AddMerch(info);
      }
      breed->AddMarket(market);
    }
    tree.AddBreed(breed);
  }
  // A failed lookup gives null, whatever FindMerch left in m.
  CMerch* Find(const char16_t* code, int market) {
    CMerch* m = nullptr;
    return tree.FindMerch(code, market, m) ? m : nullptr;
  }
  CMerchManager tree;
};

class CFrameStandIn : public CLoginFrameLink {
 public:
  // The link is registered for as long as this object lives. The destructor sets it to null
  // instead of restoring an earlier one, so two of these must not overlap.
  CFrameStandIn() { SetLoginFrameLink(this); }
  ~CFrameStandIn() override { SetLoginFrameLink(nullptr); }
  bool GetLoginUserInfo(T_LoginUserInfo&) override { return false; }
  void ListKLineFiles(KLineFileMap&) override {}
  bool OpenKLineFile(const CString&) override { return false; }
  bool DeleteKLineFile(const CString&) override { return false; }
  void OnViewMerchChanged(CWnd* pView, CMerch* pMerch) override {
    m_pView = pView;
    m_pMerch = pMerch;
  }
  // Borrowed pointers from the latest notification; the view's is good for comparison only while
  // the dialog's window exists.
  CWnd* m_pView = nullptr;
  CMerch* m_pMerch = nullptr;
};

class CDrivenHourGlass : public CDlgHourGlass {
 public:
  using CDlgHourGlass::CDlgHourGlass;
  std::function<void(CDlgHourGlass&)> m_OnOpen;

 protected:
  // The hook runs after the base has set up the dialog, so it can already reach the view, but
  // still inside DoModal and before its message loop.
  BOOL OnInitDialog() override {
    const BOOL r = CDlgHourGlass::OnInitDialog();
    if (m_OnOpen) m_OnOpen(*this);
    return r;
  }
};

TEST(HourGlass, OnlyMerchsOfItsMarketAreShownOthersGiveWayToTheFirst) {
  CProfileTree t;
  CMerch* first = t.Find(u"00001", kHourGlassMarket);
  CMerch* fifth = t.Find(u"00005", kHourGlassMarket);
  CMerch* other = t.Find(u"00005", 1000);
  ASSERT_TRUE(first && fifth && other);
  EXPECT_EQ(CDlgHourGlass::ResolveMerch(fifth, &t.tree), fifth);
  // The replacement is the market's "00001", not the merch there with the same code: 1000's
  // "00005" does not become 2002's "00005".
  EXPECT_EQ(CDlgHourGlass::ResolveMerch(other, &t.tree), first);
  EXPECT_EQ(CDlgHourGlass::ResolveMerch(nullptr, &t.tree), first);
  EXPECT_EQ(CDlgHourGlass::ResolveMerch(other, nullptr), other);  // no tree: as passed
  // without market 2002 the merch passed in stays; without "00001" nothing is shown
  CMerchManager empty;
  EXPECT_EQ(CDlgHourGlass::ResolveMerch(other, &empty), other);
  EXPECT_EQ(CDlgHourGlass::ResolveMerch(nullptr, &empty), nullptr);
  EXPECT_EQ(ShowHourGlassDlg(nullptr), 2);  // no document, no merch: nothing opens
}

TEST(HourGlass, TheViewFillsTheWindowAndFollowsItsSize) {
  const auto pictures = std::filesystem::current_path();
  CProfileTree t;
  CFrameStandIn frame;
  CDrivenHourGlass dlg;
  // Set before DoModal, because the hook runs within that call and compares the merch the frame
  // was told of with the dialog's own.
  dlg.SetMerch(t.Find(u"00005", kHourGlassMarket));
  dlg.m_OnOpen = [&](CDlgHourGlass& d) {
    CWnd* view = d.GetView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDlgCtrlID(), static_cast<int>(kHourGlassViewId));
    EXPECT_EQ(frame.m_pView, view);
    EXPECT_EQ(frame.m_pMerch, d.GetMerch());
    CRect win, client, rc;
    d.GetWindowRect(&win);
    // 900 x 688, as far as the screen lets a window grow
    EXPECT_EQ(win.Width(), std::min(900, ::GetSystemMetrics(SM_CXMAXTRACK)));
    EXPECT_EQ(win.Height(), std::min(688, ::GetSystemMetrics(SM_CYMAXTRACK)));
    // Measures afresh on each call, mapping the view's screen rectangle into the dialog's client
    // coordinates. Both results stay in client and rc for later checks.
    auto fills = [&] {
      d.GetClientRect(&client);
      view->GetWindowRect(&rc);
      d.ScreenToClient(&rc);
      return rc == client;
    };
    EXPECT_TRUE(fills());
    d.ShowWindow(SW_SHOW);
    // RDW_UPDATENOW paints at once, child windows included, so the picture does not depend on a
    // later paint message.
    d.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    calchubtest::CCalchubHarness::PumpPending();
    const auto png = pictures / "market_profile.png";
    EXPECT_TRUE(QtSaveWindowImage(d.m_hWnd, png.u16string().c_str()));
    // 640 x 480 is the outer size, frame included, so the view is compared with the client area
    // rather than with these numbers.
    d.SetWindowPos(nullptr, 0, 0, 640, 480, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_TRUE(fills());
    EXPECT_EQ(client.Width(), rc.Width());
    // Posted, so that the modal loop takes it once OnInitDialog has returned.
    d.PostMessage(WM_COMMAND, IDCANCEL, 0);
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.GetView(), nullptr);  // went with its window
}

TEST(HourGlass, ItsViewKnowsItLivesInADialog) {
  constexpr int kRow = 33359;
  // The type table outlives this test, so the row's class is kept here and put back after the
  // dialog closes.
  CRuntimeClass* before = FindIoViewTypeInfoById(kRow)->m_pRuntimeClass;
  ASSERT_TRUE(SetIoViewTypeClass(kRow, RUNTIME_CLASS(CLoginTestView)));
  CProfileTree t;
  CDrivenHourGlass dlg;
  dlg.SetMerch(t.Find(u"00001", kHourGlassMarket));
  // Neither real answer: if the hook never gets a view, the final comparison with 1 fails.
  int mode = -1;
  dlg.m_OnOpen = [&](CDlgHourGlass& d) {
    auto* view = dynamic_cast<CLoginTestView*>(d.GetView());
    ASSERT_NE(view, nullptr);
    mode = view->IsDialogMode();
    d.PostMessage(WM_COMMAND, IDCANCEL, 0);
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  SetIoViewTypeClass(kRow, before);
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(CLoginTestView().IsDialogMode(), 0);  // a view on a page
}

}  // namespace
