// The profile views' shared base: the calculation thread, the first price
// step and the header's handlers.
#include "IoViewProfileBase.h"

#include <chrono>

#include "KeySpiritLink.h"
#include "Merch.h"
#include "IoViewMarketProfile.h"

IMPLEMENT_DYNAMIC(CIoViewProfileBase, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewProfileBase, CIoViewBase)
ON_WM_DESTROY()
ON_MESSAGE(CIoViewProfileBase::kMsgPanel, OnMsgPanel)
ON_MESSAGE(CProfileHeader::kSearchButton, OnSearchButton)
ON_MESSAGE(WM_KEYSPIRIT_CHOSEN, OnSpiritChosen)
ON_MESSAGE(WM_KEYSPIRIT_CLOSED, OnSpiritClosed)
END_MESSAGE_MAP()

CIoViewProfileBase::CIoViewProfileBase(int iWaitStepState, int iStepKnownState)
    : m_aLetters(ProfilePeriodLetters()), m_iWaitStepState(iWaitStepState), m_iStepKnownState(iStepKnownState) {}

// ---- the window and the calculation thread ----

void CIoViewProfileBase::StartHeaderAndThread(int iMode, int iEditId) {
  m_Header.Create(this, this, iMode, iEditId);
  // The handle is stored before the thread starts, so Post has a target from the first pass on.
  m_hWndPost.store(m_hWnd);
  StartCalcThread();
}

void CIoViewProfileBase::OnDestroy() {
  m_Header.Detach();
  SetKeySpiritOwner(false, 6);
  // A Post that begins after this line does nothing. The base handler runs last, once the thread
  // has been joined.
  m_hWndPost.store(nullptr);
  StopCalcThread();
  CIoViewBase::OnDestroy();
}


void CIoViewProfileBase::StartCalcThread() {
  // A thread that still runs is joined first, because assigning to a joinable std::thread
  // terminates the process.
  StopCalcThread();
  m_bStop.store(0);
  m_Thread = std::thread([this] { ThreadMain(); });
}

void CIoViewProfileBase::StopCalcThread() {
  if (!m_Thread.joinable()) return;
  {
    // The flags change under the lock the thread holds while it tests its wait condition;
    // otherwise the notify could fall between test and sleep and be missed until the timeout. The
    // lock is released before the join, since the thread needs it to leave the wait.
    std::lock_guard<std::mutex> lk(m_Lock);
    m_bStop.store(1);
    m_bAbort.store(1);
  }
  m_Wake.notify_all();
  m_Thread.join();
}

void CIoViewProfileBase::Post(UINT msg, WPARAM w, LPARAM l) {
  if (HWND h = m_hWndPost.load()) ::PostMessageW(h, msg, w, l);
}

void CIoViewProfileBase::ThreadMain() {
  while (!m_bStop.load()) {
    if (!CalculatePass()) OnPassFailed();
    std::unique_lock<std::mutex> lk(m_Lock);
    // The wait ends on a stop, on a state that WakesPass accepts, or after 100 ms. A timeout also
    // leads to another pass, so CalculatePass has to cope with having nothing new to do.
    m_Wake.wait_for(lk, std::chrono::milliseconds(100), [&] { return m_bStop.load() || WakesPass(m_iCalcState.load()); });
  }
}

float CIoViewProfileBase::GetPriceStep() {
  std::lock_guard<std::mutex> lk(m_Lock);
  return m_fStep;
}

// ---- the price step ----

void CIoViewProfileBase::EnsurePriceStep() {
  CMerch* m = m_pMerchXml;
  if (!m || !m->m_pRealtimePrice) return;
  {
    std::lock_guard<std::mutex> lk(m_Lock);
    if (m_fStep > 0.f) return;
  }
  // The step is worked out without the lock, so m_fStep is tested again before it is stored: a
  // step set in the meantime wins.
  const float step = ProfileFirstStep(this, m);
  if (step <= 0.f) return;
  bool known = false;
  {
    std::lock_guard<std::mutex> lk(m_Lock);
    if (m_fStep > 0.f) return;
    m_fStep = step;
    // Only a calculation that was waiting for the step moves on; in another state the step is
    // stored and the state stays. The header and Wake are called after the lock is released.
    if (m_iCalcState.load() == m_iWaitStepState) {
      m_iCalcState.store(m_iStepKnownState);
      known = true;
    }
  }
  m_Header.ShowStep(step);
  if (known) Wake();
}

float CIoViewProfileBase::GetMinPriceStep() { return ProfileMinPriceStep(this, m_pMerchXml); }

void CIoViewProfileBase::OnVDataRealtimePriceUpdate(CMerch* pMerch) {
  if (pMerch && pMerch == m_pMerchXml && pMerch->m_pRealtimePrice) EnsurePriceStep();
}

void CIoViewProfileBase::OnVDataSpreatTableUpdate(int iMarketId) {
  if (m_pMerchXml && m_pMerchXml->m_iMarketId == iMarketId && m_pMerchXml->m_pRealtimePrice) EnsurePriceStep();
}

// ---- the header ----

LRESULT CIoViewProfileBase::OnMsgPanel(WPARAM w, LPARAM) { return m_Header.OnPanelMessage(w); }

void CIoViewProfileBase::OnSearchChanged() { m_Header.OnSearch(this); }

LRESULT CIoViewProfileBase::OnSearchButton(WPARAM, LPARAM) {
  m_Header.OnSearch(this);
  return 0;
}

LRESULT CIoViewProfileBase::OnSpiritChosen(WPARAM w, LPARAM) { return m_Header.ChooseMerch(this, w); }

LRESULT CIoViewProfileBase::OnSpiritClosed(WPARAM, LPARAM) {
  CProfileHeader::OnSpiritClosed(this);
  return 0;
}

bool CIoViewProfileBase::OnUiUpdateMsg() {
  m_Header.UpdateTexts(m_pMerchXml);
  return true;
}
