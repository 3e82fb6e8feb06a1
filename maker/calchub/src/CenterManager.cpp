#include "CenterManager.h"

#include <cstdio>
#include <cstdlib>

#include "AbsNewsManager.h"
#include "CenterDataManager.h"
#include "Library.h"
#include "Breed.h"
#include "Market.h"
#include "MarketIOCTimeInfo.h"
#include "Merch.h"
#include "PinYin.h"
#include "RealtimePrice.h"
#include "UtilTool.h"
#include "Payload.h"

CAbsCenterManager* GetCenterManagerObj(int iVersion) {
  if (iVersion != 1) {
    std::fprintf(stderr, "calchub: request version not match: %d!=%d\r\n", iVersion, 1);
    return nullptr;
  }
  return new CCenterManager();
}

// ---- the hop ------------------------------------------------------------------

bool CCenterManager::PostDataNotify(int iKind, CMerch* pMerch, int iParam) {
  UINT uiMsg = calchub::MessageOfKind(iKind);
  if (!uiMsg) return false;
  return m_Hop.Post(uiMsg, reinterpret_cast<WPARAM>(pMerch), static_cast<LPARAM>(iParam));
}

bool CCenterManager::PostServiceMsg(UINT uiMsg, WPARAM wParam, LPARAM lParam) {
  return m_Hop.Post(uiMsg, wParam, lParam);
}

bool CCenterManager::PostLoginMsg(UINT uiMsg, WPARAM wParam, LPARAM lParam) {
  return m_Hop.PostTo(m_hLogin.load(), uiMsg, wParam, lParam);
}

namespace calchub {
// Frees what a message carries; the same in handling and in dropping.
void FreePayloadOf(UINT uiMsg, WPARAM wParam, LPARAM lParam) {
  switch (uiMsg) {
    case kMsgServiceText:
    case kMsgAuthFailed:
    case kMsgLoginProgress:
      delete reinterpret_cast<CString*>(wParam);
      break;
    case kMsgChooseServer:
      break;  // the list stays the optimiser's
    case kMsgNewsList:
    case kMsgNewsItem: CalchubFree(reinterpret_cast<void*>(lParam)); break;
    case kMsgNewsContent: CalchubFree(reinterpret_cast<void*>(wParam)); break;
    default:
      if (uiMsg == kMsgMissingRight || uiMsg == kMsgUserAction || uiMsg == kMsgIndexRight ||
          (uiMsg >= 0xBBD && uiMsg <= 0xBCC && uiMsg != kMsgMerchKeyArrived))
        CalchubFree(reinterpret_cast<void*>(wParam));
      break;
  }
}
}  // namespace calchub

LRESULT CCenterManager::OnHopMessage(UINT uiMsg, WPARAM wParam, LPARAM lParam) {
  if (int iKind = calchub::KindOfMessage(uiMsg, wParam, lParam)) {
    if (iKind == EDNKRealtimePrice)
      OnOwnPriceNotice(reinterpret_cast<CMerch*>(wParam));
    else
      DispatchDataNotify(iKind, reinterpret_cast<CMerch*>(wParam), static_cast<int>(lParam));
    return 0;
  }
  switch (uiMsg) {
    case kMsgService60C: OnServiceMsg60C(wParam); break;
    case kMsgService60D: OnServiceMsg60D(wParam); break;
    case kMsgService60E: OnLoginMsg60E(wParam); break;
    case kMsgService60F: OnServiceMsg60F(); break;
    case kMsgServerConnected: OnServiceMsg610(wParam); break;
    case kMsgService611: OnServiceMsg611(wParam); break;
    case kMsgService612: OnServiceMsg612(wParam, lParam); break;
    case kMsgService645: OnLoginMsg645(); break;
    case kMsgService63C: OnServiceMsg63C(); break;
    case WM_TIMER:
      if (wParam == kDayTimerId) CheckNewTradingDay();
      if (wParam == kSyncTimerId) OnSyncTimeout();
      return 0;
    case kMsgServiceText:
      if (auto* pText = reinterpret_cast<CString*>(wParam)) OnServiceMsg61E(*pText);
      break;
    default:
      break;
  }
  calchub::FreePayloadOf(uiMsg, wParam, lParam);
  return uiMsg == kMsgIndexRight ? 1 : 0;
}

// ---- objects and windows ---------------------------------------------------------

CAbsDataManager* CCenterManager::GetFirstObject() { return m_pDataManager.get(); }
CCenterPlaceholder* CCenterManager::GetSecondObject() { return m_pSecond.get(); }
// The news engine, loaded on first use; its requests come with the news part.
CAbsNewsManager* CCenterManager::GetThirdObject() {
  if (m_pNews) return m_pNews;
  if (!m_hTidings) m_hTidings = LoadLibraryW(u"tidings.dll");
  if (!m_hTidings) return nullptr;
  if (FARPROC f = GetProcAddress(m_hTidings, "GetTidingsObj")) m_pNews = reinterpret_cast<PFN_GetTidingsObj>(f)();
  return m_pNews;
}
// The message-centre client is the document's; nothing of it is held here.
void CCenterManager::NotifyClientReleasing() {}
void CCenterManager::SetAdvertImage(const CString& StrCode, const CString& StrPath) { m_mapAdvert[StrCode] = StrPath; }
void CCenterManager::SetFrameListener(int iValue, CIoViewListner* pListener) { m_pFrameListener = pListener; }
void CCenterManager::SetMainWnd(HWND hWnd) { m_Hop.SetMainWnd(hWnd); }
HWND CCenterManager::GetMainWnd() { return m_Hop.GetMainWnd(); }
void CCenterManager::SetLoginWindow(HWND hWnd) { m_hLogin.store(hWnd); }

// ---- log-in: the stages are kept here; the steps come with the session part ----

int CCenterManager::GetLoginStage() { return m_iLoginStage.load(); }
void CCenterManager::SetLoginStage(int iStage) { m_iLoginStage.store(iStage); }
void CCenterManager::SetGuestLogin(bool bGuest) { m_bGuest = bGuest; }
void CCenterManager::OnLoginMsg60C(WPARAM wParam) { OnServiceMsg60C(wParam); }
void CCenterManager::OnLoginMsg60D(WPARAM wParam) { OnServiceMsg60D(wParam); }
void CCenterManager::OnLoginMsg60E(WPARAM) {}
void CCenterManager::OnLoginMsg60F() { OnServiceMsg60F(); }
void CCenterManager::OnLoginMsg610(WPARAM wParam) { OnServiceMsg610(wParam); }
void CCenterManager::OnLoginMsg611(WPARAM wParam) { OnServiceMsg611(wParam); }
void CCenterManager::OnLoginMsg612(WPARAM wParam, LPARAM lParam) { OnServiceMsg612(wParam, lParam); }
void CCenterManager::OnLoginMsg645() {}
void CCenterManager::OnServiceMsg61E(const CString&) {}
void CCenterManager::OnServiceMsg63C() {}

// ---- offline: comes with the session part ----
bool CCenterManager::IsOfflineMode() { return m_iOfflineMode != 0; }
void CCenterManager::SetOfflineMode(int iOn) { m_iOfflineMode = iOn ? 1 : 0; }

// ---- the user: no user before the session part signs one on ----
bool CCenterManager::IsGuestLogin() { return m_bGuest; }
// The bars of a period (kind 1: days) kept offline reach the markets' latest trading day.
bool CCenterManager::IsLocalDataComplete(int iKind, int) {
  CheckUiThread("IsLocalDataComplete");
  if (iKind < EKTBMinute || iKind > EKTBMonth) return false;
  CGmtTime local = GetLocalOffLineTime(iKind);
  if (local.GetTime() == 0) return false;
  const CGmtTime now = GetServerTime();
  for (CBreed* breed : m_MerchManager.m_BreedListPtr)
    for (CMarket* market : breed->m_MarketListPtr) {
      if (!market || market->m_MerchsPtr.IsEmpty() || !market->m_MerchsPtr[0]) continue;
      const CMerch& merch = *market->m_MerchsPtr[0];
      CMarketIOCTimeInfo day;
      if (!market->GetRecentTradingDay(now, day, merch)) continue;
      // a day's bars are final once it closed: before that the day before is the last one
      if (now.GetTime() <= day.m_TimeClose.m_time.GetTime() &&
          !market->GetRecentTradingDay(CGmtTime(day.m_TimeInit.m_time.GetTime() - 1), day, merch))
        continue;
      CGmtTime latest = day.m_TimeInit.m_time;
      SaveDay(latest);
      SaveDay(local);
      return local.GetTime() >= latest.GetTime();
    }
  return false;  // no market to judge by
}
// Every view type until rights are known.
DWORD CCenterManager::GetViewTypeMask() { return 0xFFFFFFFFu; }
// One entry per merch of the tree: typed as its code or its name's initials,
// shown under the name the reports show (its short name in the language).
void CCenterManager::BuildMerchHotKeys(CArray<CHotKey, CHotKey&>& aHotKeys) {
  CheckUiThread("BuildMerchHotKeys");
  for (CBreed* breed : m_MerchManager.m_BreedListPtr)
    for (CMarket* market : breed->m_MarketListPtr)
      for (CMerch* m : market->m_MerchsPtr) {
        if (!m) continue;
        CHotKey k;
        k.m_eHotKeyType = EHKTMerch;
        k.m_StrKey = m->m_StrMerchCode;
        k.m_StrName = CUtilTool::GetInistance().GetMerchNameUseLanguage(*m);
        k.m_StrPinyin = ConvertHZToPY(m->m_StrMerchName);
        k.m_iParam1 = m->m_iMarketId;
        aHotKeys.Add(k);
      }
}
bool CCenterManager::IsConnectTextOff() { return false; }
void* CCenterManager::GetStatusEntryObject() { return nullptr; }

// ---- market tree and look-ups ----
CMerchManager& CCenterManager::GetMerchManager() {
  CheckUiThread("GetMerchManager");
  return m_MerchManager;
}
namespace {
// The first broker of any breed that pred accepts, as a broker record.
template <class Pred>
BOOL FindBroker(const CMerchManager& tree, CBrokerInfo& Broker, Pred pred) {
  for (CBreed* breed : tree.m_BreedListPtr)
    for (CBroker* b : breed->m_BrokerListPtr) {
      if (!b || !pred(*b)) continue;
      Broker = CBrokerInfo();
      Broker.m_aBrokerNumbers.Add(_ttoi(b->m_StrBrokerCode));
      Broker.m_StrName1Sc = b->m_StrBrokerCnName;
      Broker.m_StrName1Tc = b->m_StrBrokerCnName;
      Broker.m_StrName1En = b->m_StrBrokerEnName;
      return TRUE;
    }
  return FALSE;
}
}  // namespace

BOOL CCenterManager::FindBrokerByNumber(int iBrokerNo, CBrokerInfo& Broker) {
  CheckUiThread("FindBrokerByNumber");
  if (iBrokerNo <= 0) return FALSE;
  if (!FindBroker(m_MerchManager, Broker, [&](const CBroker& b) { return _ttoi(b.m_StrBrokerCode) == iBrokerNo; }))
    return FALSE;
  auto it = m_mapBrokerStocks.find(iBrokerNo);
  if (it != m_mapBrokerStocks.end()) {
    for (const T_BrokerBSItem& i : it->second.first) Broker.m_aBuyItems.Add(i);
    for (const T_BrokerBSItem& i : it->second.second) Broker.m_aSellItems.Add(i);
  }
  return TRUE;
}

BOOL CCenterManager::FindBrokerByName(const CString& StrName, CBrokerInfo& Broker) {
  CheckUiThread("FindBrokerByName");
  if (StrName.IsEmpty()) return FALSE;
  return FindBroker(m_MerchManager, Broker, [&](const CBroker& b) {
    return b.m_StrBrokerCnName == StrName || b.m_StrBrokerEnName.CompareNoCase(StrName) == 0;
  });
}
const CFundHoldMap& CCenterManager::GetFundHoldMap() { return m_mapFundHold; }
void CCenterManager::NotifyWeightModeChanged() { DispatchDataNotify(EDNKWeightMode, nullptr, 0); }

CAbsDataManager* CCenterManager::GetDataManager() { return m_pDataManager.get(); }

// ---- listeners ----
void CCenterManager::AddViewListener(CIoViewListner* p) {
  CheckUiThread("AddViewListener");
  if (m_ViewListeners.Add(p)) ReadAttends(p);
}
void CCenterManager::RemoveViewListener(CIoViewListner* p) {
  CheckUiThread("RemoveViewListener");
  m_ViewListeners.Remove(p);
}
const CArray<CIoViewListner*, CIoViewListner*>* CCenterManager::GetViewListeners() { return &m_ViewListeners.Array(); }
void CCenterManager::AddViewDataListner(CViewDataListner* p) {
  CheckUiThread("AddViewDataListner");
  m_DataListeners.Add(p);
}
void CCenterManager::RemoveViewDataListner(CViewDataListner* p) {
  CheckUiThread("RemoveViewDataListner");
  m_DataListeners.Remove(p);
}
void CCenterManager::AddViewNewsListner(CViewNewsListner* p) {
  CheckUiThread("AddViewNewsListner");
  m_NewsListeners.Add(p);
}
void CCenterManager::RemoveViewNewsListner(CViewNewsListner* p) {
  CheckUiThread("RemoveViewNewsListner");
  m_NewsListeners.Remove(p);
}
