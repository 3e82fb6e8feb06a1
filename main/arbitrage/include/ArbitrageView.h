// What the arbitrage K-line and trend views share over their chart bases: the
// model they draw, its notices, its element in the page file, the legs they
// watch, the 10 ms update timer, and the frame's report (Esc) and other view
// (F5) of the model. TView is the view itself, TChart its chart base.
// UI thread only, like the views.
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include "Arbitrage.h"
#include "IoViewBase.h"
#include "Language.h"
#include "MerchNodeUserData.h"
#include "SmartAttendMerch.h"

// The model's merchs in order (legs A, B and, for a butterfly, C, then the
// formula merchs); false, with the list empty, when a needed leg is missing.
bool GetArbitrageLegMerchs(const CArbitrage& Arbitrage, std::vector<CMerch*>& aMerchs);
// The frame's report selects the model (true: it did).
bool ShowArbitrageReportFor(const CArbitrage& Arbitrage, CIoViewBase* pView);
// The frame shows the model in its other view.
void SwitchArbitrageViewFor(const CArbitrage& Arbitrage, CIoViewBase* pView);
// The first merch of the data centre that is not pNot.
CMerch* AnyOtherMerch(CAbsCenterManager* pCenter, CMerch* pNot);
// An item of the views' menus in the user's script (id 0: a separator),
// through the menu's own class (a drawn menu keeps its items).
template <class TMenu>
void AppendArbitrageMenuItem(TMenu& Menu, UINT nId, const char16_t* pszText) {
  if (nId == 0)
    Menu.AppendMenu(MF_SEPARATOR);
  else
    Menu.AppendMenu(MF_STRING, nId, LgConvertTS(pszText));
}
// A popup menu of such items; the caller owns the handle.
HMENU MakeArbitragePopup(std::initializer_list<std::pair<UINT, const char16_t*>> items);

template <class TView, class TChart>
class CArbitrageView : public TChart, public CArbitrageNotify {
 public:
  static constexpr UINT_PTR kTimerUpdate = 10086;
  static constexpr UINT kTimerUpdatePeriod = 10;

  ~CArbitrageView() override {
    if (CArbitrageManage* m = CArbitrageManage::Existing()) m->DelNotify(this);
  }

  // The model, when all its legs are known.
  bool GetCurrentArbitrage(CArbitrage& Out) {
    std::vector<CMerch*> legs;
    if (!GetArbitrageLegMerchs(m_Arbitrage, legs)) return false;
    Out = m_Arbitrage;
    return true;
  }
  const CArbitrage& GetArbitrage() const { return m_Arbitrage; }
  bool IsUpdatePending() const { return m_bUpdatePending; }

  // ---- CArbitrageNotify ----
  void OnArbitrageAdd(const CArbitrage&) override {}
  void OnArbitrageDel(const CArbitrage&) override {}
  void OnArbitrageModify(const CArbitrage& Before, const CArbitrage& After) override {
    if (Before == m_Arbitrage) static_cast<TView*>(this)->SetArbitrage(After);
  }

  // ---- view base ----
  CString GetXmlExtraElements() override { return m_Arbitrage.IsEmpty() ? CString() : m_Arbitrage.ToXml(); }
  // Escape: the shown drawing-line bar closes first, as in the other charts; then the model's report
  bool AllowEscapeAction() override {
    return !this->HideShownDrawLineBar() && !ShowArbitrageReportFor(m_Arbitrage, this);
  }
  BOOL PreTranslateMessage(MSG* pMsg) override {
    if (pMsg && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F5) {
      SwitchArbitrageViewFor(m_Arbitrage, this);
      return TRUE;
    }
    return TChart::PreTranslateMessage(pMsg);
  }
  void OnIoViewDeactive() override {
    TChart::OnIoViewDeactive();
    if (::IsWindow(this->m_TipWnd.m_hWnd)) this->m_TipWnd.Hide();
  }

  // ---- listener ----
  // A leg's bars: its nodes (from index 1, never the spread's) are rebuilt.
  void OnVDataMerchKLineUpdate(CMerch* pMerch, int) override {
    if (!pMerch) return;
    for (INT_PTR i = 1; i < this->m_MerchParamArray.GetSize(); ++i) {
      T_MerchNodeUserData* p = this->m_MerchParamArray[i];
      if (p && p->m_pMerchNode == pMerch && !p->IsMainNode()) static_cast<TView*>(this)->UpdateSubMerchKLine(p, false);
    }
  }

 protected:
  void StartUpdateTimer() {
    m_bUpdatePending = true;
    if (this->m_hWnd) this->SetTimer(kTimerUpdate, kTimerUpdatePeriod, nullptr);
  }
  // Takes the model and watches its legs: the nodes from 1 and the watched
  // merchs are dropped, then each leg gets its node (makeNode) and is watched.
  template <class MakeNode>
  std::vector<CMerch*> WatchLegs(const CArbitrage& Arbitrage, MakeNode makeNode) {
    std::vector<CMerch*> legs;
    GetArbitrageLegMerchs(Arbitrage, legs);
    for (INT_PTR i = this->m_MerchParamArray.GetSize() - 1; i >= 1; --i) this->RemoveMerchNode(static_cast<int>(i));
    this->ClearAttendMerchs();
    m_Arbitrage = Arbitrage;
    for (CMerch* m : legs) {
      makeNode(m);
      CSmartAttendMerch a;
      a.m_pMerch = m;
      a.m_uiDataKinds = static_cast<DWORD>(this->m_iAttendKinds);
      this->AddAttendMerch(a);
    }
    return legs;
  }

  // The leg node of a merch (from index 1), null when it has none.
  T_MerchNodeUserData* FindLegNode(CMerch* pMerch) {
    for (INT_PTR i = 1; i < this->m_MerchParamArray.GetSize(); ++i)
      if (this->m_MerchParamArray[i] && this->m_MerchParamArray[i]->m_pMerchNode == pMerch)
        return this->m_MerchParamArray[i];
    return nullptr;
  }
  // Node 0 keeps a merch of its own (the nodes are found by merch): when it
  // holds the leg's, it takes the next one (iDirection as FindNextMerch) or any
  // other; false when there is none.
  bool MoveMainNodeOff(T_MerchNodeUserData& Main, CMerch* pMerch, int iDirection) {
    if (Main.m_pMerchNode != pMerch) return true;
    CMerch* next = this->FindNextMerch(pMerch, iDirection);
    if (!next || next == pMerch) next = AnyOtherMerch(this->m_pCenterManager, pMerch);
    if (!next) return false;
    Main.m_pMerchNode = next;
    return true;
  }

  CArbitrage m_Arbitrage;
  bool m_bUpdatePending = false;
};
