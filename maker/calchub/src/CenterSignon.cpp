// The sign-on side of a log-in: the binder of the sign-on client, whose
// answers the data centre hears (on the client's worker thread) and turns
// into the log-in window's messages on the UI thread: 0x628 authenticated or
// 0x629 failed, 0x62C after the window took the authentication, 0x62D once
// the configuration answers are in, and 0x63D when the private-data address
// came.
#include <vector>

#include "CenterManager.h"
#include "Payload.h"
#include "CodePage.h"
#include "PluginFuncRight.h"
#include "SignonGateHelper.h"

class CCenterManager::CSignonNotify final : public auth::iSignonGateNotify {
 public:
  explicit CSignonNotify(CCenterManager& owner) : m_owner(owner) {}

  void OnLogin(bool ok, const WCHAR* message) override {
    const CString text(message ? message : u"");
    m_owner.m_Hop.RunOnUi([this, ok, text] { m_owner.OnSignonLogin(ok, text); });
  }
  void OnQueryServerInfo(bool, const WCHAR*) override { Answered(); }
  void OnQuerySubscribe(bool, const WCHAR*) override { Answered(); }
  void OnQueryTip(bool, const WCHAR*) override { Answered(); }
  void OnQueryAdvert(bool, const WCHAR*) override { Answered(); }
  void OnQueryBanner(bool, const WCHAR*) override { Answered(); }
  void OnQueryBottom(bool, const WCHAR*) override { Answered(); }
  void OnQueryToolbar(bool, const WCHAR*) override { Answered(); }
  void OnUploadFile(bool ok, bool isData, const WCHAR*) override {
    if (isData) return;
    m_owner.m_Hop.RunOnUi([this, ok] {
      m_owner.OnConfigAnswer();
      if (ok) m_owner.OnPrivateDataAddress();
    });
  }
  void OnQueryCustInfo(bool, const WCHAR*) override {}
  void OnLogout(bool, const WCHAR*) override {}
  void OnQueryPermission(bool, const WCHAR*) override {}
  void OnQueryTimingMsg(bool, const WCHAR*) override {}
  void OnSaveUserRecord(bool, const WCHAR*) override {}
  void OnUpdateUserStock(bool, const WCHAR*) override {}
  void OnSessionInvalid(const WCHAR* message) override {
    const CString text(message ? message : u"");
    m_owner.m_Hop.RunOnUi([this, text] { m_owner.OnSignonSessionInvalid(text); });
  }
  void OnQueryUserStock(bool, const WCHAR*) override {}
  // The economic calendar's answer (GBK): every view hears its text.
  void OnRequestUrl(const char* gbkAnswer) override {
    if (!gbkAnswer) return;
    const int n = MultiByteToWideChar(936, 0, gbkAnswer, -1, nullptr, 0);
    if (n <= 0) return;
    std::vector<WCHAR> wide(static_cast<size_t>(n));
    MultiByteToWideChar(936, 0, gbkAnswer, -1, wide.data(), n);
    const CString text(wide.data());
    m_owner.m_Hop.RunOnUi([this, text] { m_owner.OnEconomicCalendar(text); });
  }
  void OnStrategyRoute(const char*) override {}
  // The platform's stock-selection answers go to the frame as they came (UTF-8 JSON).
  void OnQueryChooseModes(const char* answer) override { PostChoose(0xBC7, answer, nullptr); }
  void OnQueryChooseResult(const char*, const char*) override {}
  void OnQueryChooseConfig(const char* answer, const char* code) override { PostChoose(0xBCA, answer, code); }
  void OnQueryAllChooseTypes(const char* answer) override { PostChoose(0xBC9, answer, nullptr); }
  // A new-share list (UTF-8 JSON) goes to the frame as 0xBCC, lParam the list flag.
  void OnQueryStockList(const char* answer, bool within30Days) override {
    if (!answer) return;
    auto* text = calchub::NewPayload<CStringA>(answer);
    if (!m_owner.PostServiceMsg(0xBCC, reinterpret_cast<WPARAM>(text), within30Days ? 1 : 0)) CalchubFree(text);
  }
  void OnCheckSession(const char*) override {}

 private:
  void PostChoose(UINT uiMsg, const char* answer, const char* second) {
    if (!answer) return;
    auto* text = calchub::NewPayload<CStringA>(answer);
    CStringA* extra = second ? calchub::NewPayload<CStringA>(second) : nullptr;
    if (!m_owner.PostServiceMsg(uiMsg, reinterpret_cast<WPARAM>(text), reinterpret_cast<LPARAM>(extra))) {
      CalchubFree(text);
      CalchubFree(extra);
    }
  }
  void Answered() {
    m_owner.m_Hop.RunOnUi([this] { m_owner.OnConfigAnswer(); });
  }
  CCenterManager& m_owner;
};

void CCenterManager::CSignonNotifyDeleter::operator()(CSignonNotify* p) const { delete p; }

// ---- the binder ----------------------------------------------------------------------

CSignonGateHelper* CCenterManager::GetSignonHelper() {
  if (!m_pSignonHelper) {
    // bound once; without the library the binder stays, empty, with its reason
    m_pOwnSignon = std::make_unique<CSignonGateHelper>();
    m_pOwnSignon->Load();
    m_pSignonHelper = m_pOwnSignon.get();
    ListenToSignon(true);
  }
  return m_pSignonHelper;
}

void CCenterManager::SetSignonHelper(CSignonGateHelper* pHelper) {
  if (pHelper == m_pSignonHelper) return;
  ForgetSignonRights();
  ListenToSignon(false);
  m_pSignonHelper = pHelper;
  if (pHelper != m_pOwnSignon.get()) m_pOwnSignon.reset();
  ListenToSignon(true);
}

void CCenterManager::ListenToSignon(bool bOn) {
  if (!m_pSignonHelper) return;
  if (auth::iSignonGate* gate = m_pSignonHelper->GetInterface()) {
    if (bOn && !m_pSignonNotify) m_pSignonNotify.reset(new CSignonNotify(*this));
    gate->SetNotify(bOn ? m_pSignonNotify.get() : nullptr);
  }
}

void CCenterManager::ForgetSignonRights() {
  // the rights table lives in the sign-on module: nothing may keep it past the release
  if (auth::iServiceDispose* store = GetServiceDispose())
    if (CPluginFuncRight::Instance().GetRightsTable() == store->GetRightsTable())
      CPluginFuncRight::Instance().SetRightsTable(nullptr);
}

void CCenterManager::ReleaseSignon() {
  ForgetSignonRights();
  ListenToSignon(false);
  m_pSignonHelper = nullptr;
  m_pOwnSignon.reset();  // releases the client: its worker ends
}

auth::iServiceDispose* CCenterManager::GetServiceDispose() {
  auth::iSignonGate* gate = m_pSignonHelper ? m_pSignonHelper->GetInterface() : nullptr;
  return gate ? gate->GetServiceDispose() : nullptr;
}

// ---- the answers, on the UI thread ---------------------------------------------------

void CCenterManager::OnSignonLogin(bool bOk, const CString& StrText) {
  if (!bOk) {
    // an unreachable service: the next server may answer; a refusal stays one
    const bool unreachable = IsSignonExchangeFailure(StrText.GetString());
    const CString reason = StrText.IsEmpty() ? CString(u"认证失败") : StrText;
    PostLoginMsg(kMsgAuthFailed, reinterpret_cast<WPARAM>(new CString(reason)), unreachable ? 1 : 0);
    return;
  }
  m_bSignedOn = true;
  const int32_t kind = m_UserInfo.m_iServiceType;  // the quote server's word, should it have come first
  m_UserInfo.Reset();
  m_UserInfo.m_iServiceType = kind;
  if (auth::iServiceDispose* store = GetServiceDispose()) {
    store->CopyUserInfo(m_UserInfo.m_Info);
    CPluginFuncRight::Instance().SetRightsTable(store->GetRightsTable());  // the answers keep it current
  }
  m_bHaveUser = true;
  PostLoginMsg(kMsgAuthenticated, 1, kLoginSteps);
}

void CCenterManager::OnSignonSessionInvalid(const CString& StrText) {
  // during a sign-on (its answer or a configuration answer) the attempt ends
  // with the service's message; later the session's own check handles it
  if (GetLoginStage() != ELSSigningOn) return;
  m_iConfigExpected = 0;  // the answers still coming finish nothing
  m_bSignedOn = false;
  m_bHaveUser = false;
  const CString reason = StrText.IsEmpty() ? CString(u"认证失败") : StrText;
  PostLoginMsg(kMsgAuthFailed, reinterpret_cast<WPARAM>(new CString(reason)), 0);
}

void CCenterManager::NotifyAuthenticated(int) {
  // the window took the sign-on: it asks for the configuration next, once
  if (!m_bSignedOn || m_bConfigAsked) return;
  m_bConfigAsked = true;
  PostLoginMsg(kMsgRequestConfig, 0, 0);
}

void CCenterManager::SetConfigRequestCount(int iCount) {
  m_iConfigExpected = iCount;
  m_iConfigAnswered = 0;
}

void CCenterManager::OnConfigAnswer() {
  if (m_iConfigExpected > 0 && ++m_iConfigAnswered == m_iConfigExpected) PostLoginMsg(kMsgSignonAnswersReady, 0, 0);
}

void CCenterManager::OnPrivateDataAddress() {
  // only the log-in window fetches the private data
  const HWND login = m_hLogin.load();
  if (login && IsWindow(login)) PostMessageW(login, kMsgPrivateDataReady, 0, 0);
}

void CCenterManager::OnEconomicCalendar(const CString& StrText) {
  CheckUiThread("OnEconomicCalendar");
  m_ViewListeners.ForEach([&](CIoViewListner* p) { p->OnVDataEconomicCalendarUpdate(StrText); });
}
