// The starry view: attributes and their values, the saved element, creation
// and destruction, activation and the frame's roads.
#include "IoViewStarry.h"

#include <cmath>

#include "AbsCenterManager.h"
#include "BlockManager.h"
#include "FinanceData.h"
#include "IoViewObject.h"
#include "IoViewTypeLookup.h"
#include "IoViewTypes.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MPIChildFrame.h"
#include "MainFrm.h"
#include "ReportBlockDesc.h"
#include "ViewFrameHost.h"

IMPLEMENT_DYNCREATE(CIoViewStarry, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewStarry, CIoViewBase)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_TIMER()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_SETCURSOR()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_CONTEXTMENU()
ON_WM_SETTINGCHANGE()
ON_MESSAGE(CIoViewStarry::kMsgDataReady, OnDataReady)
ON_MESSAGE(CIoViewStarry::kMsgRecalcBounds, OnRecalcMsg)
ON_MESSAGE(CIoViewStarry::kMsgKeySpirit, OnKeySpiritMsg)
ON_COMMAND_RANGE(33600, 33650, OnCommandRange)
ON_NOTIFY(kGuiTabSelChange, CIoViewStarry::kPairTabId, OnPairTabChange)
ON_NOTIFY(LVN_ITEMCHANGED, CIoViewStarry::kListGridId, OnListItemChanged)
ON_NOTIFY(NM_DBLCLK, CIoViewStarry::kListGridId, OnListDblClk)
END_MESSAGE_MAP()

namespace {
// Initialising this constant registers the class: type number 33368 is bound to CIoViewStarry
// while the program's static objects are set up, so no function has to be called for it.
const bool s_bStarryRegistered = SetIoViewTypeClass(33368, RUNTIME_CLASS(CIoViewStarry));

std::string U8(const CString& s) { return qtstr::ToUtf8(s); }

// Returns false and leaves v untouched when the attribute is absent, empty or does not start with
// a number, so callers load v with their default first. Text after the number is ignored: "12px"
// gives 12. The limit of half the int range leaves room for later sums and differences such as id
// - 68.
bool ReadInt(TiXmlElement* e, const char* name, int& v) {
  const char* a = e->Attribute(name);
  if (!a || !*a) return false;
  char* end = nullptr;
  const long n = std::strtol(a, &end, 10);
  if (end == a) return false;
  v = static_cast<int>(std::clamp<long>(n, INT_MIN / 2, INT_MAX / 2));
  return true;
}
}  // namespace

// These are the numbers that GetAxisValue switches on and AxisLabel casts to E_ReportHeader, so a
// new id needs both a value and a header name.
const int CIoViewStarry::kAxisIds[23] = {6,  11, 12, 15, 16, 24, 17, 89, 26, 27, 76, 77,
                                         78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88};

// The order must match the pair tabs added in OnCreate, because FromXml uses the index found here
// as the tab number. The last entry only keeps the place of the user's own pair: FromXml leaves it
// out of its search and takes that tab's name from m_UserAxis.
const std::vector<T_XYAxisType>& CIoViewStarry::GetPresets() {
  static const std::vector<T_XYAxisType> kPresets = {
      {77, 6, u"价盘"}, {84, 6, u"价资"}, {17, 15, u"涨量比"}, {77, 15, u"涨盘"}, {26, 15, u"涨换"}, {77, 6, u"价盘"}};
  return kPresets;
}

CIoViewStarry::CIoViewStarry() {
  m_Axis = GetPresets()[0];
  m_UserAxis = m_Axis;
  m_UserAxis.m_StrName = u"自定义";
}

CIoViewStarry::~CIoViewStarry() { FreeMemoryDCs(); }

// ---- attributes ----

double CIoViewStarry::GetAxisValue(CMerch* pMerch, int iAxis) {
  // Prices come from the view's own table, filled by OnVDataRealtimePriceUpdate, while the finance
  // figures below are copied from the merch itself.
  CRealtimePrice q;
  if (auto it = m_mapPrices.find(pMerch); it != m_mapPrices.end()) q = it->second;
  CFinanceDataNew f;
  if (pMerch && pMerch->m_pFinanceDataNew) f = *pMerch->m_pFinanceDataNew;
  auto slot = [&](int id) { return static_cast<double>(f.GetSlotFloat(id - 68)); };  // 76 is slot 8
  switch (iAxis) {
    case 6: return q.m_fPriceNew;
    case 11: return q.m_fVolumeTotal;
    case 12: return q.m_fAmountTotal;
    // Change against the previous close in percent: a price of 11 after a close of 10 gives 10.0.
    // A zero price or close gives 0.0 instead of a division by zero or a false fall of 100
    // percent.
    case 15:
      return q.m_fPriceNew != 0 && q.m_fPricePrevClose != 0
                 ? (q.m_fPriceNew - q.m_fPricePrevClose) / q.m_fPricePrevClose * 100.0
                 : 0.0;
    // Span of the day in percent of the previous close: high 10.5, low 9.5 and close 10 give 10.0.
    case 16:
      return q.m_fPriceHigh != 0 && q.m_fPriceLow != 0 && q.m_fPricePrevClose != 0
                 ? (q.m_fPriceHigh - q.m_fPriceLow) * 100.0 / q.m_fPricePrevClose
                 : 0.0;
    case 17: return q.m_afExtValues[0];
    // Balance of the five buy levels against the five sell levels: 300 bought and 100 sold give
    // (300 - 100) * 100 / 400 = 50. An empty book gives 0.
    case 24: {
      double b = 0, a = 0;
      for (int i = 0; i < 5; ++i) {
        b += static_cast<int64_t>(q.m_astBuyLevels[i].m_fVolume);
        a += static_cast<int64_t>(q.m_astSellLevels[i].m_fVolume);
      }
      return b + a != 0 ? (b - a) * 100.0 / (b + a) : 0.0;
    }
    case 26: return q.GetTurnoverRate();
    case 27: return q.GetPeRatio();
    case 75: return q.m_afExtValues[1];
    // The price is multiplied by a finance slot here: slot(77) reads slot 77 - 68 = 9, and
    // slot(76) below reads slot 8.
    case 87: return q.m_fPriceNew * slot(77);
    case 88: return q.m_fPriceNew * slot(76);
    case 89: return q.m_fVolumeExtra2 != 0 ? q.m_fVolumeExtra1 / static_cast<double>(q.m_fVolumeExtra2) : 0.0;
    default: break;
  }
  // Ids without a case of their own end here. One that IsFinanceAxis also refuses gives 0, so its
  // stars all share one place on that axis.
  if (IsFinanceAxis(iAxis)) return slot(iAxis);
  return 0.0;
}

// Either pointer may be null when only one value is wanted. The outputs are written even when the
// result is false, so callers must test the result before using them. A merch without an entry in
// m_mapPrices has no position.
bool CIoViewStarry::GetMerchXY(CMerch* pMerch, double* pX, double* pY) {
  if (!pMerch || !m_bReady || !pMerch->m_pRealtimePrice || !m_mapPrices.count(pMerch)) return false;
  bool ok = true;
  // The value is tested for being finite because NaN makes every comparison in ValueToPoint false
  // and would pass its range check into a cast to int.
  if (pX) ok = std::isfinite(*pX = GetAxisValue(pMerch, m_Axis.m_iXAxis)) && ok;
  if (pY) ok = std::isfinite(*pY = GetAxisValue(pMerch, m_Axis.m_iYAxis)) && ok;
  return ok;
}

// Price is written only when the merch is in the view's table; on false the caller's value stays
// as it was.
bool CIoViewStarry::GetMerchPrice(CMerch* pMerch, CRealtimePrice& Price) {
  auto it = m_mapPrices.find(pMerch);
  if (it == m_mapPrices.end()) return false;
  Price = it->second;
  return true;
}

bool CIoViewStarry::GetMerchFinance(CMerch* pMerch, CFinanceDataNew& Finance) {
  if (!pMerch || !pMerch->m_pFinanceDataNew) return false;
  Finance = *pMerch->m_pFinanceDataNew;
  return true;
}

// Only the two ids change here, so the caller has to keep m_Axis.m_StrName in step. RecalcBounds
// then measures the block on the new axes and redraws.
void CIoViewStarry::SetAxes(int iX, int iY) {
  if (iX == m_Axis.m_iXAxis && iY == m_Axis.m_iYAxis) return;
  m_Axis.m_iXAxis = iX;
  m_Axis.m_iYAxis = iY;
  RecalcBounds();
}

void CIoViewStarry::SetCoordinate(int iMode, bool bRedraw) {
  // only the two modes exist; a stored mode that places no star helps nobody
  if (iMode < 0 || iMode > 1 || iMode == m_iCoordinate) return;
  m_iCoordinate = iMode;
  // Without bRedraw the stored star rectangles keep the old mapping until something places the
  // stars again.
  if (!bRedraw) return;
  m_mapStarRects.clear();
  // The bounds need no new calculation: they are kept as plain values, and ValueToPoint sends them
  // through MapT with the new mode.
  UpdateStarRects(std::vector<CMerch*>(m_Block.m_aMerchs.GetData(), m_Block.m_aMerchs.GetData() + m_Block.m_aMerchs.GetSize()));
  RedrawAll();
}

void CIoViewStarry::ChangeStarSize(bool bGrow) {
  // The radius stays within 2 to 5, the same range FromXml enforces. At either end the clamped
  // value equals the old one and nothing is redrawn.
  const int r = std::clamp(m_iRadius + (bGrow ? 1 : -1), 2, 5);
  if (r == m_iRadius) return;
  m_iRadius = r;
  UpdateStarRects(std::vector<CMerch*>(m_Block.m_aMerchs.GetData(), m_Block.m_aMerchs.GetData() + m_Block.m_aMerchs.GetSize()));
  // The whole block has just been placed with the new radius, so the stars queued for kTimerPlace
  // need no second pass.
  m_aPendingRedraw.clear();
  if (m_hWnd) Invalidate();
}

// ---- the saved element ----

CString CIoViewStarry::ToXml() {
  // through TinyXML: a quote or '<' in a tab or block name stays text
  TiXmlElement e(GetXmlElementValue());
  e.SetAttribute(GetXmlElmAttrIoViewType(), U8(GetXmlTypeName()).c_str());
  e.SetAttribute(GetXmlElmAttrTabName(), U8(m_StrTabShowName).c_str());
  e.SetAttribute(GetXmlElmAttrTabTradName(), U8(m_StrTabShowTradName).c_str());
  e.SetAttribute(GetXmlElmAttrMerchCode(), "");
  e.SetAttribute(GetXmlElmAttrMarketId(), "-1");
  // Both the id and the name are saved because FromXml looks for the block by id first and falls
  // back to the name.
  e.SetAttribute("BLOCKID", m_iBlockId);
  e.SetAttribute("BLOCKNAME", U8(m_Block.m_StrName).c_str());
  e.SetAttribute("XAXIS", m_Axis.m_iXAxis);
  e.SetAttribute("YAXIS", m_Axis.m_iYAxis);
  // The user's own pair is saved apart from the shown one, so it survives while a preset is
  // selected.
  e.SetAttribute("XAXIS_USER", m_UserAxis.m_iXAxis);
  e.SetAttribute("YAXIS_USER", m_UserAxis.m_iYAxis);
  e.SetAttribute("RADIUS", m_iRadius);
  e.SetAttribute("COORDINATE", m_iCoordinate);
  return FinishXml(e) + u"\n";
}

CString CIoViewStarry::GetDefaultXml() {
  TiXmlElement e(GetXmlElementValue());
  e.SetAttribute(GetXmlElmAttrIoViewType(), U8(GetXmlTypeName()).c_str());
  e.SetAttribute(GetXmlElmAttrMerchCode(), "");
  e.SetAttribute(GetXmlElmAttrMarketId(), "-1");
  e.SetAttribute("BLOCKID", 0);
  e.SetAttribute("BLOCKNAME", "");
  e.SetAttribute("XAXIS", 77);
  e.SetAttribute("YAXIS", 6);
  e.SetAttribute("XAXIS_USER", 77);
  e.SetAttribute("YAXIS_USER", 6);
  e.SetAttribute("RADIUS", 5);
  e.SetAttribute("COORDINATE", 0);
  TiXmlPrinter p;
  p.SetIndent("");
  e.Accept(&p);
  return qtstr::FromUtf8(p.CStr());
}

bool CIoViewStarry::FromXml(TiXmlElement* pElement) {
  // A foreign element or another view type is refused before anything in the view has changed.
  if (!pElement || std::strcmp(pElement->Value(), GetXmlElementValue()) != 0) return false;
  const char* type = pElement->Attribute(GetXmlElmAttrIoViewType());
  if (!type || qtstr::FromUtf8(type) != GetXmlTypeName()) return false;
  FontsFromXml(pElement);
  ColorsFromXml(pElement);
  int id = 0;
  // A missing or unreadable attribute leaves the variable at its present value, here 0; the axes
  // and the mode below keep their current settings in the same way.
  ReadInt(pElement, "BLOCKID", id);
  CString name;
  if (const char* n = pElement->Attribute("BLOCKNAME")) name = qtstr::FromUtf8(n).Left(1000);
  CBlockLikeMarket* block = nullptr;
  if (CBlockConfig* c = CBlockConfig::PureInstance()) {
    block = c->FindBlock(id);
    // The id is unknown, so the name decides; when several blocks share it, the first one found is
    // taken.
    if (!block && !name.IsEmpty()) {
      CArray<CBlockLikeMarket*, CBlockLikeMarket*> found;
      c->GetBlocksByName(name, found);
      if (found.GetSize() > 0) block = found[0];
    }
  }
  T_Block shown;
  // The stored id is kept when no block is found, and shown stays empty. A block found by name
  // replaces it with its present id.
  m_iBlockId = id;
  if (block) {
    m_iBlockId = block->m_blockInfo.m_iBlockId;
    block->m_blockInfo.FillBlock(shown);
  }
  ReadInt(pElement, "XAXIS", m_Axis.m_iXAxis);
  ReadInt(pElement, "YAXIS", m_Axis.m_iYAxis);
  ReadInt(pElement, "XAXIS_USER", m_UserAxis.m_iXAxis);
  ReadInt(pElement, "YAXIS_USER", m_UserAxis.m_iYAxis);
  if (int r = 0; ReadInt(pElement, "RADIUS", r)) m_iRadius = std::clamp(r, 2, 5);
  int mode = m_iCoordinate;
  ReadInt(pElement, "COORDINATE", mode);
  if (block && m_TabBlocks.m_hWnd)
    for (INT_PTR i = 0; i < m_aCollectionIds.GetSize(); ++i)
      if (m_aCollectionIds[i] == block->m_blockInfo.m_iCollectionId) m_TabBlocks.SetCurtab(static_cast<int>(i), true);
  const std::vector<T_XYAxisType>& presets = GetPresets();
  // With six presets tab starts at 5, the user's own pair, and stays there unless one of the first
  // five equals the loaded axes.
  int tab = static_cast<int>(presets.size()) - 1;
  for (int i = 0; i + 1 < static_cast<int>(presets.size()); ++i)
    if (presets[size_t(i)] == m_Axis) {
      tab = i;
      break;
    }
  if (m_TabPairs.m_hWnd) m_TabPairs.SetCurtab(tab, true);
  // The name has to be settled before SetCoordinate, whose redraw writes it into the info grid.
  m_Axis.m_StrName = tab + 1 == static_cast<int>(presets.size()) ? m_UserAxis.m_StrName : presets[size_t(tab)].m_StrName;
  SetCoordinate(mode, true);
  ShowBlock(shown, true);
  ApplyTabBackgrounds();
  return true;
}

// ---- title, activation, redraw lock ----

void CIoViewStarry::UpdateFrameTitle() {
  // the child frame keeps its own title; the registry's menu text is what a title would show
  const T_IoViewObject* row = GetIoViewTypeInfo(this);
  (void)row;
}

void CIoViewStarry::OnIoViewActive() {
  if (m_hWnd) SetFocus();
  // DrawChart reads this flag for the small mark in the corner, hence the Invalidate below.
  m_bActive = 1;
  if (CViewFrameHost* h = CViewFrameHost::Get()) h->SetKeySpiritTarget(this, 6);
  if (m_hWnd) Invalidate();
}

void CIoViewStarry::OnIoViewDeactive() {
  m_bActive = 0;
  // Another view may already have made itself the target, so the entry is cleared only while it
  // still points here.
  if (CViewFrameHost* h = CViewFrameHost::Get(); h && h->GetKeySpiritTarget() == this) h->SetKeySpiritTarget(nullptr, 6);
  if (m_hWnd) Invalidate();
}

void CIoViewStarry::LockRedraw() {
  // The flag makes repeated calls harmless: OnPaint calls this for each paint during sizing or
  // freezing, yet the messages go out once.
  if (m_bRedrawLocked || !m_hWnd) return;
  m_bRedrawLocked = true;
  for (CWnd* w : {static_cast<CWnd*>(this), static_cast<CWnd*>(&m_GridInfo), static_cast<CWnd*>(&m_TabBlocks),
                  static_cast<CWnd*>(&m_TabPairs)})
    if (w->m_hWnd) w->SendMessage(WM_SETREDRAW, FALSE, 0);
}

void CIoViewStarry::UnlockRedraw() {
  // OnPaint calls this on every normal paint. Without the flag test the Invalidate at the end
  // would ask for another paint each time, and painting would never stop.
  if (!m_bRedrawLocked || !m_hWnd) return;
  m_bRedrawLocked = false;
  for (CWnd* w : {static_cast<CWnd*>(this), static_cast<CWnd*>(&m_GridInfo), static_cast<CWnd*>(&m_TabBlocks),
                  static_cast<CWnd*>(&m_TabPairs)})
    if (w->m_hWnd) w->SendMessage(WM_SETREDRAW, TRUE, 0);
  Invalidate();
}

// ---- creation ----

int CIoViewStarry::OnCreate(LPCREATESTRUCT lpcs) {
  // The manager is needed before a block is shown, since BuildRequestQueue queues nothing without
  // one.
  if (!m_pCenterManager)
    if (CViewFrameHost* h = CViewFrameHost::Get()) SetCenterManager(h->GetDocCenterManager());
  if (CIoViewBase::OnCreate(lpcs) == -1) return -1;
  LoadFaceFromScheme(this);
  const CRect empty(0, 0, 0, 0);
  for (CGuiTabWnd* t : {&m_TabBlocks, &m_TabPairs}) {
    // The tabs start with an empty rectangle; LayoutChildren gives them their place when the view
    // is sized.
    if (!t->Create(WS_CHILD | WS_VISIBLE, empty, this, t == &m_TabBlocks ? kBlockTabId : kPairTabId)) return -1;
    t->SetUserCB(this);
    t->SetALingTabs(CGuiTabWnd::ALN_BOTTOM);
  }
  ApplyTabBackgrounds();
  FillBlockTabs(true);
  // One row for each entry of GetPresets, in the same order.
  static const struct {
    const char16_t *caption, *trad, *tip;
  } kPairTabs[] = {{u"价盘", u"價盤", u"价格/流通股本"}, {u"价资", u"價資", u"价格/每股净资产"},
                   {u"涨量比", u"漲量比", u"涨幅/量比"},  {u"涨盘", u"漲盤", u"涨幅/流通股本"},
                   {u"涨换", u"漲換", u"涨幅/换手率"},    {u"自定义▲", u"自定義▲", u"自定义"}};
  for (const auto& p : kPairTabs) m_TabPairs.Addtab(p.caption, p.trad, p.caption, p.tip, p.caption);
  m_TabPairs.SetCurtab(0, true);
  m_Axis = GetPresets()[0];
  m_UserAxis = m_Axis;
  m_UserAxis.m_StrName = u"自定义";
  CreateGrids();
  // Without a usable report block the view starts on an empty one.
  if (!StartOnReportBlock()) ShowBlock(T_Block(), true);
  if (CBlockConfig* c = CBlockConfig::Instance()) {
    c->AddListener(this);
    // OnDestroy removes the listener only if this was set.
    m_bListenerAdded = true;
  }
  // The message is posted, so creation is finished before OnDataReady sets m_bReady and sends the
  // first requests.
  PostMessage(kMsgDataReady, 0, 0);
  return 0;
}

// Inserted beside a report, the view starts on the report's block (or its merchs).
bool CIoViewStarry::StartOnReportBlock() {
  CMainFrame* frame = CMainFrame::GetInstance();
  CReportPort* port = CReportPort::Get();
  CIoViewBase* active = frame ? frame->GetActiveIoView() : nullptr;
  T_BlockDesc desc;
  // The active view must be a different one that the report port knows; this view cannot take its
  // block from itself.
  if (!port || !active || active == this || !port->GetShownBlock(active, desc)) return false;
  // For this block type m_iMarketId carries the block's id. If the id is still configured,
  // SelectBlock alone decides the result and the list of merchs below is not tried.
  if (desc.m_eType == T_BlockDesc::EBTBlockLogic && CBlockConfig::Instance()->FindBlock(desc.m_iMarketId))
    return SelectBlock(desc.m_iMarketId);
  if (desc.m_aMerchs.GetSize() == 0) return false;
  // Any other source is copied as a plain list of merchs with a name, without a configured block
  // behind it.
  T_Block block;
  block.m_StrName = desc.m_StrBlockName;
  block.m_aMerchs.Copy(desc.m_aMerchs);
  ShowBlock(block, true);
  return true;
}

void CIoViewStarry::OnDestroy() {
  FreeMemoryDCs();
  // The block configuration and the frame host may outlive this view, so both have to forget it
  // before the base class finishes the destruction.
  if (m_bListenerAdded)
    if (CBlockConfig* c = CBlockConfig::PureInstance()) c->RemoveListener(this);
  m_bListenerAdded = false;
  if (CViewFrameHost* h = CViewFrameHost::Get(); h && h->GetKeySpiritTarget() == this) h->SetKeySpiritTarget(nullptr, 6);
  CIoViewBase::OnDestroy();
}

void CIoViewStarry::ApplyTabBackgrounds() {
  for (CGuiTabWnd* t : {&m_TabBlocks, &m_TabPairs})
    if (t->m_hWnd) {
      t->SetBkGround(FALSE, GetIoViewColor(ESCBackground), 0, 0, 0, 0);
      t->Invalidate();
    }
}

void CIoViewStarry::OnSkinUpdateMsg(int iKind) {
  CIoViewBase::OnSkinUpdateMsg(iKind);
  if (iKind == 1 || iKind == 2) ApplyTabBackgrounds();
  if (iKind == 2 && m_ScrollList.m_hWnd) m_ScrollList.Invalidate();
  // The next paint builds the bitmaps again.
  FreeMemoryDCs();
  RedrawAll();
}

// ---- the keyboard spirit and opening a merch ----

LRESULT CIoViewStarry::OnKeySpiritMsg(WPARAM wParam, LPARAM lParam) { return OnKeySpiritResult(wParam, lParam); }

LRESULT CIoViewStarry::OnKeySpiritResult(WPARAM wParam, LPARAM lParam) {
  // 0x600 is a private message of this process: the entry is the spirit's heap copy
  auto* entry = reinterpret_cast<CHotKey*>(wParam);
  // From here on this method owns the entry: each path below either deletes it or hands it on by
  // message.
  if (!entry) return 0;
  CViewFrameHost* h = CViewFrameHost::Get();
  if (entry->m_eHotKeyType != EHKTMerch) {
    CWnd* frame = h ? h->GetMDIFrame() : nullptr;
    // An entry that is no merch goes to the frame, and ownership goes with it. If there is no
    // frame or the post fails, it is deleted here so that it does not leak.
    if (!frame || !frame->m_hWnd || !frame->PostMessage(kMsgKeySpirit, wParam, lParam)) delete entry;
    return 0;
  }
  // The copy lets the heap entry go at once, so nothing below has to care about freeing it.
  const CHotKey key = *entry;
  delete entry;
  CMerch* merch = nullptr;
  if (m_pCenterManager && m_pCenterManager->GetMerchManager().FindMerch(key.m_StrKey, key.m_iParam1, merch) && merch)
    if (LocateMerchInList(merch) >= 0) SetCurrentStar(merch, true);
  if (CMPIChildFrame* f = GetParentChildFrame())
    if (CQintorView* q = GetParentQintorView()) f->ReactivateView(q);
  if (h) h->SetKeySpiritTarget(this, 6);
  return 1;
}
