// The indicator stock selection over the real data centre logged in to the
// loopback quote server: the signal test on the last nodes, runs in the
// three modes (a merch of two blocks once, no ex-rights request for a
// futures merch), a stop during the requests, and an answer that never comes
// stopping the run after 120 injected seconds with what was found.
#include <algorithm>
#include <set>

#include "AbsDataManager.h"
#include "BlockManager.h"
#include "Clock.h"
#include "DlgIndexChooseStock.h"
#include "PieChartCtrl.h"
#include "FormulaTestSupport.h"
#include "KLine.h"
#include "Market.h"
#include "MerchManager.h"
#include "MessageBox.h"
#include "Merch.h"
#include "MmiReqQuote.h"
#include "QuoteServer.h"
#include "ReportScheme.h"
#include "SaneIndex.h"

namespace {

using formulatest::FormulaTest;

TEST(IndexChsStk, ASignalCountsWithinTheLastNNodes) {
  auto nodes = [](std::initializer_list<int> states) {
    CArray<T_SaneIndexNode> a;
    for (int s : states) {
      T_SaneIndexNode n;
      n.m_eSaneIndexState = s;
      a.Add(n);
    }
    return a;
  };
  const struct {
    std::initializer_list<int> states;
    int kind;
    unsigned int bars;
    bool passes;
  } cases[] = {
      {{0, 0, 2}, 0, 1, true},   // the last node
      {{0, 2, 0}, 0, 1, false},  // not within the last one
      {{0, 2, 0}, 0, 2, true},   // within the last two, though not exactly two back
      {{9, 0, 0}, 0, 3, true},  {{5, 0}, 1, 2, true},     {{6}, 1, 1, true},  {{2}, 1, 1, false},
      {{4}, 2, 1, true},        {{8, 0}, 2, 2, true},     {{2}, 2, 1, false},
      {{2, 2}, 0, 0, false},     // N of 0
      {{2, 2}, 0, 3, false},     // more bars than nodes
      {{}, 0, 1, false},
  };
  for (const auto& c : cases) {
    const CArray<T_SaneIndexNode> a = nodes(c.states);
    EXPECT_EQ(CIndexChsStkMideCore::CheckSaneNode(c.kind, c.bars, a), c.passes)
        << "kind " << c.kind << " N " << c.bars << " over " << a.GetSize() << " nodes";
  }
  CArray<CKLine> none, out;
  EXPECT_FALSE(CIndexChsStkMideCore::CombinKLine(nullptr, 1, 10, none, out));
  CArray<CKLine> one;
  one.Add(CKLine());
  EXPECT_FALSE(CIndexChsStkMideCore::CombinKLine(nullptr, 12, 10, one, out)) << "180 minutes have no merge";
  EXPECT_TRUE(CIndexChsStkMideCore::CombinKLine(nullptr, 1, 10, one, out));
}

class IndexChooseStock : public FormulaTest {
 protected:
  void SetUp() override {
    FormulaTest::SetUp();
    ASSERT_TRUE(m_Quotes.Start());
    ASSERT_TRUE(CreateLoggedInFrame(m_Quotes));
    CMerchManager& mm = m_pHarness->Center().GetMerchManager();
    for (INT_PTR b = 0; b < mm.m_BreedListPtr.GetSize(); ++b)
      for (INT_PTR m = 0; m < mm.m_BreedListPtr[b]->m_MarketListPtr.GetSize(); ++m) {
        CMarket* market = mm.m_BreedListPtr[b]->m_MarketListPtr[m];
        for (INT_PTR i = 0; i < market->m_MerchsPtr.GetSize(); ++i) {
          CMerch* merch = market->m_MerchsPtr[i];
          if (!m_pStock && market->m_MarketInfo.m_iMarketType == 1) m_pStock = merch;
          if (!m_pOther && market->m_MarketInfo.m_iMarketType == 1 && merch != m_pStock) m_pOther = merch;
          if (!m_pFuture && CReportScheme::IsFuture(merch)) m_pFuture = merch;
        }
      }
    ASSERT_TRUE(m_pStock && m_pOther && m_pFuture);
    // the stock in both blocks: it is requested and listed once
    const std::string body =
        "<?xml version='1.0' encoding='utf-8' ?>\n<XMLDATA version='1.0' app='qintor' data='workspace'>"
        "<block name='短线观察' hotkey='dxgc' color='11755318' head='3' server='0'>" +
        Xml(m_pStock) + Xml(m_pFuture) +
        "</block><block name='长线持有' hotkey='cxcy' color='11755318' head='3' server='0'>" + Xml(m_pStock) +
        Xml(m_pOther) + "</block></XMLDATA>";
    ASSERT_TRUE(CUserBlockManager::Instance()->LoadFromBytes(body, &mm));
    CArray<T_BlockMenuInfo> menu;
    for (auto [name, command] : {std::pair{u"自选股", 0}, {u"短线观察", 1}, {u"长线持有", 2}, {u"上证指数", 3}}) {
      T_BlockMenuInfo info;
      info.m_StrName = name;
      info.m_iCommandId = command;
      menu.Add(info);
    }
    m_pFrame->SetBlockMenuInfos(menu);
  }
  void TearDown() override {
    qtclock::Reset();
    for (CDlgIndexChooseStock* d : Open())
      if (::IsWindow(d->m_hWnd)) d->DestroyWindow();
    mftest::Pump(20);
    FormulaTest::TearDown();
  }
  static std::string Xml(CMerch* m) {
    return "<merch market='" + std::to_string(m->m_iMarketId) + "' code='" + qtstr::ToUtf8(m->m_StrMerchCode) + "'/>";
  }
  static std::vector<CDlgIndexChooseStock*> Open() {
    std::vector<CDlgIndexChooseStock*> out;
    ::EnumWindows(
        [](HWND h, LPARAM p) -> BOOL {
          if (auto* d = dynamic_cast<CDlgIndexChooseStock*>(CWnd::FromHandlePermanent(h)))
            reinterpret_cast<std::vector<CDlgIndexChooseStock*>*>(p)->push_back(d);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&out));
    return out;
  }
  // The dialog of the frame's command, with both blocks ticked.
  CDlgIndexChooseStock* Dialog() {
    m_pFrame->SendMessage(WM_COMMAND, 34811, 0);
    mftest::Pump(10);
    auto all = Open();
    if (all.size() != 1) return nullptr;
    CDlgIndexChooseStock* d = all[0];
    CMutiTreeCtrl& tree = d->GetTree();
    for (HTREEITEM root = tree.GetRootItem(); root; root = tree.GetNextSiblingItem(root))
      tree.SetItemState(root, INDEXTOSTATEIMAGEMASK(CMutiTreeCtrl::kChecked), TVIS_STATEIMAGEMASK, TRUE);
    return d;
  }
  bool WaitIdle(CDlgIndexChooseStock* d) {
    return calchubtest::CCalchubHarness::PumpUntil(
        [&] {
          mftest::Pump(2);
          return !d->IsRunning();
        },
        60000);
  }
  // Day bars of a merch asked from the server until the quote store holds them.
  bool StoredBars(CMerch* m) {
    CAbsCenterManager& c = m_pHarness->Center();
    CMmiReqMerchKLine req;
    req.m_iMarketId = m->m_iMarketId;
    req.m_StrMerchCode = m->m_StrMerchCode;
    req.m_eKLineType = EKTBDay;
    req.m_eReqTimeType = ERTYCountBefore;
    req.m_TimeSpecify = c.GetServerTime();
    req.m_iCount = 120;
    c.RequestData(&req);
    c.CommitRequests();
    return calchubtest::CCalchubHarness::PumpUntil(
        [&] {
          mftest::Pump(2);
          CArray<CKLine, CKLine> bars;
          return c.GetDataManager()->ReadOfflineKLines(m->m_iMarketId, m->m_StrMerchCode, EKTBDay, 2, 0, -1, bars) &&
                 bars.GetSize() >= 20;
        },
        60000);
  }
  static std::set<CMerch*> Listed(CDlgIndexChooseStock* d) {
    std::set<CMerch*> out;
    for (INT_PTR i = 0; i < d->GetResults().GetSize(); ++i) out.insert(d->GetResults()[i].m_pMerch);
    return out;
  }

  peers::QuoteServer m_Quotes{peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Exchange};
  CMerch* m_pStock = nullptr;
  CMerch* m_pOther = nullptr;
  CMerch* m_pFuture = nullptr;
};

TEST_F(IndexChooseStock, TheCommandOpensOneDialogWhoseLabelFollowsTheConditions) {
  CDlgIndexChooseStock* d = Dialog();
  ASSERT_NE(d, nullptr);
  CString label;
  d->GetDlgItemText(CDlgIndexChooseStock::kIdWindow, label);
  EXPECT_EQ(label, CString(u"200")) << "no condition ticked";
  d->CheckDlgButton(CDlgIndexChooseStock::kIdCondB, BST_CHECKED);
  d->SetDlgItemText(CDlgIndexChooseStock::kIdCountB, u"37");
  d->UpdateWindowLabel();
  d->GetDlgItemText(CDlgIndexChooseStock::kIdWindow, label);
  EXPECT_EQ(label, CString(u"37"));
  // the excluded exchange block is not in the tree
  CMutiTreeCtrl& tree = d->GetTree();
  int children = 0;
  for (HTREEITEM c = tree.GetChildItem(tree.GetRootItem()); c; c = tree.GetNextSiblingItem(c)) ++children;
  EXPECT_EQ(children, 2);
  // the validation: counts 1-200, user cycles below 720 minutes and 365 days
  const struct {
    const char16_t* count;
    int cycle;
    const char16_t* custom;
    const char16_t* refusal;
  } cases[] = {{u"200", 1, u"10", u""},
               {u"201", 1, u"10", u"K 线根数应在 1 - 200 之间!|参数错误"},
               {u"0", 1, u"10", u"K 线根数应在 1 - 200 之间!|参数错误"},
               {u"5", 6, u"720", u"请选择正确周期!|周期错误"},
               {u"5", 7, u"365", u"请选择正确周期!|周期错误"},
               {u"5", 7, u"364", u""}};
  auto* cycles = static_cast<CComboBox*>(d->GetDlgItem(CDlgIndexChooseStock::kIdCycle));
  for (const auto& c : cases) {
    d->SetDlgItemText(CDlgIndexChooseStock::kIdCountB, c.count);
    cycles->SetCurSel(c.cycle);
    d->SetDlgItemText(CDlgIndexChooseStock::kIdCustom, c.custom);
    EXPECT_EQ(d->Validate(), CString(c.refusal)) << qtstr::ToUtf8(CString(c.count)) << " cycle " << c.cycle;
  }
  m_pFrame->SendMessage(WM_COMMAND, 34811, 0);
  EXPECT_EQ(Open().size(), 1u) << "the command shows the open dialog";
  SavePicture(d->m_hWnd, "index-choose-stock");
}

TEST_F(IndexChooseStock, RunsListEachMerchOnceAndAskNoExRightsOfFutures) {
  ASSERT_TRUE(StoredBars(m_pStock));
  ASSERT_TRUE(StoredBars(m_pOther));
  ASSERT_TRUE(StoredBars(m_pFuture));
  // full, incremental (made whole: the store gives no span) and local
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    CDlgIndexChooseStock* d = Dialog();
    ASSERT_NE(d, nullptr);
    d->m_iPresetMode = mode;
    const int weightsBefore = m_Quotes.RequestCount(53);
    d->OnStart();
    ASSERT_TRUE(d->IsRunning());
    ASSERT_TRUE(WaitIdle(d));
    EXPECT_EQ(d->GetEngine().GetMode(), CIndexChsStkMideCore::kModeIdle);
    // no condition: every merch calculated is listed, each once
    EXPECT_EQ(static_cast<size_t>(d->GetResults().GetSize()), Listed(d).size());
    EXPECT_EQ(Listed(d), (std::set<CMerch*>{m_pStock, m_pOther, m_pFuture}));
    EXPECT_EQ(m_Quotes.RequestCount(53) - weightsBefore, mode == 2 ? 0 : 2) << "ex-rights of the two stocks only";
    EXPECT_EQ(d->GetGrid().GetRowCount(), 4);
    // the progress bars are cleared, with no count left on them
    for (UINT id : {CDlgIndexChooseStock::kIdBarWeight, CDlgIndexChooseStock::kIdBarKLine,
                    CDlgIndexChooseStock::kIdBarCalc}) {
      auto* bar = dynamic_cast<CTextProgressCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(d->m_hWnd, id)));
      ASSERT_NE(bar, nullptr) << id;
      EXPECT_EQ(bar->GetPos(), 0) << id;
      EXPECT_EQ(bar->GetShownText(), CString()) << id << " " << qtstr::ToUtf8(bar->GetShownText());
    }
    if (mode != 2)  // the bars of a run are kept in the selection's own store for later local runs
      for (CMerch* m : {m_pStock, m_pOther, m_pFuture}) {
        CArray<CKLine, CKLine> kept;
        EXPECT_TRUE(m_pHarness->Center().GetDataManager()->ReadOfflineKLines(
            m->m_iMarketId, m->m_StrMerchCode, EKTBDay, CIndexChsStkMideCore::kStoreKind, 0, -1, kept));
        EXPECT_GE(kept.GetSize(), 20) << qtstr::ToUtf8(m->m_StrMerchCode);
      }
    if (mode == 0) {
      // for a person to look at (no reference: the rows come in the order the merchs finish)
      d->ShowWindow(SW_SHOW);
      mftest::Pump(20);
      ASSERT_TRUE(SavePicture(d->m_hWnd, "index-choose-stock-results"));
    }
    d->SendMessage(WM_CLOSE);
    mftest::Pump(10);
    EXPECT_TRUE(Open().empty());
  }
}

TEST_F(IndexChooseStock, AStopDuringTheRequestsAndAMissingAnswerEndTheRun) {
  // stopped at once: the requests end, nothing is calculated
  CDlgIndexChooseStock* d = Dialog();
  ASSERT_NE(d, nullptr);
  d->m_iPresetMode = 0;
  d->OnStart();
  ASSERT_TRUE(d->IsRunning());
  QtScriptMessageBox(IDYES);
  d->OnStop();
  EXPECT_FALSE(d->IsRunning());
  EXPECT_FALSE(d->GetEngine().IsBusy());
  EXPECT_EQ(d->GetEngine().GetMode(), CIndexChsStkMideCore::kModeIdle);

  // the futures merch's K-line answer never comes: 120 injected seconds stop the run with what was found
  ASSERT_TRUE(StoredBars(m_pStock));
  ASSERT_TRUE(StoredBars(m_pOther));
  std::string ascii = qtstr::ToUtf8(m_pFuture->m_StrMerchCode), wide;
  for (char c : ascii) wide += std::string{c, '\0'};
  m_Quotes.SetResponder([ascii, wide](const peers::QuoteRequest& r, std::vector<std::string>&) {
    return r.command == 152 && (r.body.find(ascii) != std::string::npos || r.body.find(wide) != std::string::npos);
  });
  QtClearMessageBoxLog();
  QtScriptMessageBox(IDOK, u"数据下载超时");
  d->OnStart();
  ASSERT_TRUE(d->IsRunning());
  // the stocks' answers come over the network in real time: the clock moves once they are computed
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        mftest::Pump(2);
        CArray<T_IndexChsStkResult> so_far;
        d->GetEngine().GetResults(so_far);
        return so_far.GetSize() == 2;
      },
      60000));
  bool ended = false;
  for (int s = 0; s < 400 && !ended; ++s) {
    qtclock::Advance(1000);
    mftest::Pump(5);
    ended = !d->IsRunning();
  }
  EXPECT_TRUE(ended);
  bool told = false;
  for (const QtMessageBoxRecord& r : QtMessageBoxLog()) told = told || CString(r.text.c_str()).Find(u"数据下载超时") >= 0;
  EXPECT_TRUE(told);
  EXPECT_EQ(Listed(d), (std::set<CMerch*>{m_pStock, m_pOther})) << "the results found before the time-out";
  EXPECT_FALSE(d->GetEngine().IsBusy());
}

}  // namespace
