// Every operation of the data centre answers safely before the parts that
// give it work exist: a table over the whole interface.
#include <gtest/gtest.h>

#include <functional>

#include "AbsDataManager.h"
#include "BlockConfig.h"
#include "BlockManager.h"
#include "CalchubHarness.h"
#include "Merch.h"
#include "MmiReqQuote.h"
#include "OptimizeServer.h"
#include "PluginFuncRight.h"
#include "ReportScheme.h"

using calchubtest::CCalchubHarness;

namespace {

struct T_Op {
  const char* name;
  std::function<bool(CAbsCenterManager&)> call;  // true when the answer is the safe one
};

TEST(Stubs, EveryOperationAnswersSafely) {
  EXPECT_EQ(GetCenterManagerObj(0), nullptr);
  EXPECT_EQ(GetCenterManagerObj(2), nullptr);

  CCalchubHarness h;
  calchubtest::T_LooseMerch loose;
  CMerch& merch = loose.merch;
  CMmiReqMerchKLine req;
  CBrokerInfo broker;
  CString err(u"stale");
  CArray<CHotKey, CHotKey&> keys;
  CArray<CRelativeMerchNode, CRelativeMerchNode&> groups;
  CArray<CMmiCommBase*, CMmiCommBase*> resps;
  CVcmAttendMap vcm;
  T_ServerSettings settings;
  CRealtimePrice price;

  const std::vector<T_Op> ops = {
      {"GetFirstObject", [](auto& c) { return c.GetFirstObject() != nullptr; }},
      {"GetSecondObject", [](auto& c) { return c.GetSecondObject() != nullptr; }},
      {"GetThirdObject", [](auto& c) { return c.GetThirdObject() != nullptr && c.GetThirdObject() == c.GetThirdObject(); }},
      {"NotifyClientReleasing", [](auto& c) { c.NotifyClientReleasing(); return true; }},
      {"SetAdvertImage", [](auto& c) { c.SetAdvertImage(u"LoginLeft", u"/nowhere/a.png"); return true; }},
      {"SetLoginStage", [](auto& c) { c.SetLoginStage(ELSSigningOn); return c.GetLoginStage() == ELSSigningOn; }},
      {"SetGuestLogin", [](auto& c) { c.SetGuestLogin(true); return c.IsGuestLogin(); }},
      {"EndLoginAttempt", [](auto& c) { c.EndLoginAttempt(); return true; }},
      {"NotifyAuthenticated", [](auto& c) { c.NotifyAuthenticated(0); return true; }},
      {"SetConfigRequestCount", [](auto& c) { c.SetConfigRequestCount(7); c.OnConfigAnswer(); return true; }},
      {"SetQuoteLogin", [](auto& c) { c.SetQuoteLogin(u"zhang.wei", u"pw", u"key"); return true; }},
      {"BeginQuoteConnect", [](auto& c) { c.BeginQuoteConnect(); return true; }},
      {"ConnectQuoteServers", [](auto& c) { return !c.ConnectQuoteServers(CProxyInfo()); }},
      {"Connect", [&](auto& c) { return !c.Connect(&settings, nullptr) && !c.Connect(nullptr, nullptr); }},
      {"Disconnect", [](auto& c) { c.Disconnect(); return true; }},
      {"OnLoginMsg", [](auto& c) {
         c.OnLoginMsg60C(1); c.OnLoginMsg60D(1); c.OnLoginMsg60E(1); c.OnLoginMsg60F();
         c.OnLoginMsg610(99); c.OnLoginMsg611(99); c.OnLoginMsg612(1, 2); c.OnLoginMsg645();
         return true; }},
      {"OnServiceMsg", [](auto& c) {
         c.OnServiceMsg60C(1); c.OnServiceMsg60D(1); c.OnServiceMsg60F(); c.OnServiceMsg610(99);
         c.OnServiceMsg611(99); c.OnServiceMsg612(1, 2); c.OnServiceMsg61E(u"text"); c.OnServiceMsg63C();
         return true; }},
      {"SetOfflineMode", [](auto& c) { c.SetOfflineMode(1); bool on = c.IsOfflineMode(); c.SetOfflineMode(0); return on && !c.IsOfflineMode(); }},
      {"OfflineLogin4", [](auto& c) { return c.OfflineLogin(u"guest", u"127.0.0.1", u"p", u"o") == 0; }},
      {"OfflineLogin3", [&](auto& c) { return c.OfflineLogin(u"li.na", u"pw", err) == 0; }},
      {"GetUserName", [](auto& c) { return c.GetUserName().IsEmpty() && c.GetUserPwd().IsEmpty(); }},
      {"GetLoginUserInfo", [](auto& c) { return c.GetLoginUserInfo() == nullptr; }},
      {"GetServiceDispose", [](auto& c) { return c.GetServiceDispose() == nullptr; }},  // no binder yet
      {"GetSignonHelper", [](auto& c) {
         CSignonGateHelper* b = c.GetSignonHelper();
         return b && b == c.GetSignonHelper() && b->GetInterface() &&
                c.GetServiceDispose() == b->GetInterface()->GetServiceDispose(); }},
      {"Session", [](auto& c) { c.SetSessionState(1); c.OnMarketsReady(); c.Logout(); return c.GetLoginStage() == ELSIdle; }},
      {"IsLocalDataComplete", [](auto& c) { return !c.IsLocalDataComplete(1, 1); }},
      {"GetViewTypeMask", [](auto& c) { c.GetViewTypeMask(); return true; }},
      {"BuildMerchHotKeys", [&](auto& c) { c.BuildMerchHotKeys(keys); return keys.IsEmpty(); }},
      {"StatusQueries", [](auto& c) { return !c.IsConnectTextOff() && !c.IsQuoteAuthFailed() && !c.GetStatusEntryObject(); }},
      {"GetMerchManager", [](auto& c) { return c.GetMerchManager().m_BreedListPtr.IsEmpty(); }},
      {"GetServerTime", [](auto& c) { return c.GetServerTime().GetTime() > 0; }},
      {"GetRelativeMerchs", [&](auto& c) { c.GetRelativeMerchs(&merch, groups); c.GetRelativeMerchs(nullptr, groups); return groups.IsEmpty(); }},
      {"GetAHPairMerch", [&](auto& c) { return c.GetAHPairMerch(&merch) == nullptr && c.GetAHPairMerch(nullptr) == nullptr; }},
      {"FindBroker", [&](auto& c) { return !c.FindBrokerByNumber(1234, broker) && !c.FindBrokerByName(u"Broker", broker); }},
      {"GetFundHoldMap", [](auto& c) { return c.GetFundHoldMap().empty(); }},
      {"Vcm", [&](auto& c) {
         c.AddVcmAttendMerch(&merch); c.SetVcmAttendMerchState(&merch, 1); c.RemoveVcmAttendMerch(nullptr);
         c.SaveVcmAttendMerchs(); c.GetVcmAttendMerchs(vcm); return vcm.empty(); }},
      {"NotifyWeightModeChanged", [](auto& c) { c.NotifyWeightModeChanged(); return true; }},
      {"GetSpreadStep", [](auto& c) { return c.GetSpreadStep(2002, u"HK", 10.f, 1) <= 0.f; }},
      {"DispatchOutOfRange", [&](auto& c) { c.DispatchDataNotify(0, &merch, 0); c.DispatchDataNotify(44, &merch, 0); c.DispatchDataNotify(-5, nullptr, 0); return true; }},
      {"RequestData", [&](auto& c) { return !c.RequestData(&req) && !c.RequestViewData(&req, -1, 0) && !c.RequestData(nullptr); }},
      {"CommitRequests", [](auto& c) { c.CommitRequests(); return true; }},
      {"SmartAttend", [&](auto& c) { CSmartAttendMerch e; e.m_pMerch = &merch; c.AddSmartAttendMerch(e, 4); c.RemoveSmartAttendMerchs(4); return true; }},
      {"GetDataManager", [](auto& c) { return c.GetDataManager() == c.GetFirstObject(); }},
      {"UpdateRealtimePrice", [&](auto& c) { c.UpdateRealtimePrice(price, -1, -1, 0); return true; }},
      {"IndexChsStk", [&](auto& c) {
         c.SetIndexChsStkReqCount(3); c.TakeIndexChsStkResps(resps);
         return resps.IsEmpty() && !c.IsIndexChsStkAllRecved() && c.GetIndexChsStkReceiver() == nullptr; }},
      {"NullListeners", [](auto& c) {
         c.AddViewListener(nullptr); c.RemoveViewListener(nullptr); c.AddViewDataListner(nullptr);
         c.RemoveViewDataListner(nullptr); c.AddViewNewsListner(nullptr); c.RemoveViewNewsListner(nullptr);
         return c.GetViewListeners() && c.GetViewListeners()->IsEmpty(); }},
      {"News", [](auto& c) {
         c.SetTextNewsVisible(true);
         return !c.RequestNews(nullptr) && c.GetNewsInfoIndex() == 4 && c.GetNewsKind() == 3 && !c.GetNewsReceiver() &&
                !c.GetNewsReceiverFlag(1); }},
  };
  for (const T_Op& op : ops) EXPECT_TRUE(op.call(h.Center())) << op.name;

  // The data service and the download entry.
  CAbsDataManager* dm = h.Center().GetFirstObject();
  CArray<T_DataReqNode, T_DataReqNode&> nodes;
  CArray<CKLine, CKLine> bars;
  T_OffLineDownloadReq dl;
  EXPECT_LT(dm->RequestData(&req, nodes, 0, -1), 0);
  EXPECT_FALSE(dm->ReadOfflineKLines(1, u"600000", 1, 2, 0, -1, bars));
  EXPECT_FALSE(dm->ReadOfflineRealtimePrice(1, u"600000", price));
  EXPECT_FALSE(dm->DownloadOffLineKLine(&dl));
  EXPECT_FALSE(dm->DownloadOffLineRealtime(nullptr));
  EXPECT_EQ(dm->GetLocalOffLineTime(1).GetTime(), 0);

  // Blocks, schemes, rights and the optimiser before they are built.
  EXPECT_EQ(CBlockConfig::PureInstance(), nullptr);
  CBlockConfig* cfg = CBlockConfig::Instance();
  ASSERT_NE(cfg, nullptr);
  CArray<CBlockLikeMarket*, CBlockLikeMarket*> blocks;
  cfg->GetBlocksByMerch(&merch, blocks);
  EXPECT_TRUE(blocks.IsEmpty());
  EXPECT_EQ(cfg->FindBlock(1), nullptr);
  EXPECT_FALSE(cfg->IsInitialized());
  CBlockConfig::DeleteInstance();
  EXPECT_EQ(CBlockConfig::PureInstance(), nullptr);
  EXPECT_EQ(CUserBlockManager::Instance()->AddMerchToUserBlock(&merch, u"我的自选"), 0);
  EXPECT_EQ(CUserBlockManager::GetDefaultUserOptionsBlockName(), CString(u"我的自选"));
  EXPECT_EQ(CUserBlockManager::Instance()->GetBlock(5), nullptr);
  CHeadInfoArray heads;
  int fixed = -1;
  CReportScheme::Instance()->GetReportHeadInfoList(3, heads, fixed);
  EXPECT_FALSE(heads.IsEmpty());
  EXPECT_EQ(fixed, 3);
  EXPECT_TRUE(CPluginFuncRight::Instance().IsUserHasRight(318));
  CArray<CServerState, CServerState&> sorted;
  COptimizeServer::Instance()->GetSortedServers(sorted);
  EXPECT_TRUE(sorted.IsEmpty());
}

}  // namespace
