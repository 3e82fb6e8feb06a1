/*
 * Builds and copies the plug-in requests, which share one message type and are told apart by a
 * second value, the plug-in type. The base constructor runs first and sets the message type; the
 * derived default constructor then sets the plug-in type. Copy constructors hand the source to
 * their base and fill arrays with Copy in the body. Assignment differs: unless an operator calls
 * AssignBase or copies the type itself, it moves the request's own fields and leaves the target's
 * types alone. A field added to a class has to be added to its handwritten copy code too, or
 * copies silently lose it.
 */
#include "MmiReqPlugIn.h"

// ---- base -------------------------------------------------------------------

CMmiCommBasePlugIn::CMmiCommBasePlugIn() { m_eCommType = ECTReqPlugIn; }
CMmiCommBasePlugIn::~CMmiCommBasePlugIn() = default;
// Requests that supply no summary of their own fall back to this empty text, so a caller has to
// cope with an empty string.
CString CMmiCommBasePlugIn::GetSummary() const { return CString(); }

namespace {

// Message type, m_iReserved and plug-in type.
void AssignBase(CMmiCommBasePlugIn& dst, const CMmiCommBasePlugIn& src) {
  // Replaces the types that the target's constructor set. The two requests derived from
  // CMmiReqMerchIndex need this because the parent's operator= leaves these three fields
  // untouched.
  dst.m_eCommType = src.m_eCommType;
  dst.m_iReserved = src.m_iReserved;
  dst.m_eCommTypePlugIn = src.m_eCommTypePlugIn;
}

}  // namespace

// ---- index data and its relatives ---------------------------------------------

CMmiReqMerchIndex::CMmiReqMerchIndex() { m_eCommTypePlugIn = ECTPIReqMerchIndex; }

// The base copy constructor receives the source first, so the copy takes over its types instead of
// having them set afresh by a default constructor. A derived request copied through here therefore
// keeps its own plug-in type.
CMmiReqMerchIndex::CMmiReqMerchIndex(const CMmiReqMerchIndex& src)
    : CMmiCommBasePlugIn(src), m_iMarketId(src.m_iMarketId), m_StrMerchCode(src.m_StrMerchCode) {
  // The array starts out empty and is filled here, after the initializer list, because its
  // contents are transferred with Copy.
  m_aAttachMerchs.Copy(src.m_aAttachMerchs);
}

// Moves market, code and attached list but not the base fields. A target of a derived type thus
// keeps its own plug-in type when only this part is assigned; derived operators that want the
// types as well call AssignBase.
CMmiReqMerchIndex& CMmiReqMerchIndex::operator=(const CMmiReqMerchIndex& src) {
  // Self-assignment leaves early, so the array is never asked to copy from itself.
  if (this == &src) return *this;
  m_iMarketId = src.m_iMarketId;
  m_StrMerchCode = src.m_StrMerchCode;
  m_aAttachMerchs.Copy(src.m_aAttachMerchs);
  return *this;
}

CMmiReqMerchIndex::~CMmiReqMerchIndex() = default;

// The type number leads the text because derived requests can share this method and would
// otherwise look alike. With market 1, code 600000 and three attached entries, the tail reads
// "MarketID = 1, Code = 600000, MerchCounts = 3". The main code is not included in that count
// unless it is also in the array.
CString CMmiReqMerchIndex::GetSummary() const {
  CString text;
  // Format is variadic and converts nothing: each %d needs a real int, hence the casts on the enum
  // and the array size, and %s needs the character pointer from GetString.
  text.Format(_T("Type = %d, MarketID = %d, Code = %s, MerchCounts = %d"), static_cast<int>(m_eCommTypePlugIn),
              m_iMarketId, m_StrMerchCode.GetString(), static_cast<int>(m_aAttachMerchs.GetSize()));
  return text;
}

// The parent constructor has already stored ECTPIReqMerchIndex by the time this body runs, so this
// line replaces it and must stay in the body.
CMmiReqMainMasukura::CMmiReqMainMasukura() { m_eCommTypePlugIn = ECTPIReqMainMasukura; }
// The default is enough because the parent's copy constructor already handles the array and passes
// the base fields on.
CMmiReqMainMasukura::CMmiReqMainMasukura(const CMmiReqMainMasukura& src) = default;

// After this assignment the target matches the source in its types as well as in market, code and
// list, which the parent's operator alone would not achieve.
CMmiReqMainMasukura& CMmiReqMainMasukura::operator=(const CMmiReqMainMasukura& src) {
  if (this == &src) return *this;
  // AssignBase and the parent's operator write different fields, so their order is free, but
  // leaving either out gives a partial copy.
  AssignBase(*this, src);
  CMmiReqMerchIndex::operator=(src);
  return *this;
}

CMmiReqMainMasukura::~CMmiReqMainMasukura() = default;

// As with the other child of CMmiReqMerchIndex, the type set by the parent constructor is
// overwritten here.
CMmiReqHistoryMerchCapitalFlow::CMmiReqHistoryMerchCapitalFlow() {
  m_eCommTypePlugIn = ECTPIReqHistoryMerchCapitalFlow;
}
CMmiReqHistoryMerchCapitalFlow::CMmiReqHistoryMerchCapitalFlow(const CMmiReqHistoryMerchCapitalFlow& src) = default;

// Two steps make up the full copy: base fields through AssignBase, then market, code and list
// through the parent.
CMmiReqHistoryMerchCapitalFlow& CMmiReqHistoryMerchCapitalFlow::operator=(const CMmiReqHistoryMerchCapitalFlow& src) {
  if (this == &src) return *this;
  AssignBase(*this, src);
  CMmiReqMerchIndex::operator=(src);
  return *this;
}

CMmiReqHistoryMerchCapitalFlow::~CMmiReqHistoryMerchCapitalFlow() = default;

// ---- extended ticks -------------------------------------------------------------

CMmiReqTickEx::CMmiReqTickEx() { m_eCommTypePlugIn = ECTPIReqTickEx; }

// Follows the same pattern as the index request, with base and simple fields in the initializer
// list and the array in the body.
CMmiReqTickEx::CMmiReqTickEx(const CMmiReqTickEx& src)
    : CMmiCommBasePlugIn(src), m_iMarketId(src.m_iMarketId), m_StrMerchCode(src.m_StrMerchCode) {
  m_aAttachMerchs.Copy(src.m_aAttachMerchs);
}

// The target's message type, reserved value and plug-in type survive; only the market, code and
// attached list are replaced.
CMmiReqTickEx& CMmiReqTickEx::operator=(const CMmiReqTickEx& src) {
  if (this == &src) return *this;
  m_iMarketId = src.m_iMarketId;
  m_StrMerchCode = src.m_StrMerchCode;
  // Copy replaces the old entries instead of appending to them, so the target's former list is
  // gone afterwards.
  m_aAttachMerchs.Copy(src.m_aAttachMerchs);
  return *this;
}

CMmiReqTickEx::~CMmiReqTickEx() = default;

CMmiReqHistoryTickEx::CMmiReqHistoryTickEx() { m_eCommTypePlugIn = ECTPIReqHistoryTickEx; }

CMmiReqHistoryTickEx& CMmiReqHistoryTickEx::operator=(const CMmiReqHistoryTickEx& src) {
  if (this == &src) return *this;
  m_iMarketId = src.m_iMarketId;
  m_StrMerchCode = src.m_StrMerchCode;
  return *this;
}

CMmiReqHistoryTickEx::~CMmiReqHistoryTickEx() = default;

CMmiReqPeriodTickEx::CMmiReqPeriodTickEx() { m_eCommTypePlugIn = ECTPIReqPeriodTickEx; }

// The period has to travel with the list here. A copy without it would ask for the same entries
// over a different period.
CMmiReqPeriodTickEx::CMmiReqPeriodTickEx(const CMmiReqPeriodTickEx& src)
    : CMmiCommBasePlugIn(src),
      m_iMarketId(src.m_iMarketId),
      m_StrMerchCode(src.m_StrMerchCode),
      m_ucPeriod(src.m_ucPeriod) {
  m_aPeriodMerchs.Copy(src.m_aPeriodMerchs);
}

// Market, code, period and list are replaced together, while the base fields stay those of the
// target.
CMmiReqPeriodTickEx& CMmiReqPeriodTickEx::operator=(const CMmiReqPeriodTickEx& src) {
  if (this == &src) return *this;
  m_iMarketId = src.m_iMarketId;
  m_StrMerchCode = src.m_StrMerchCode;
  m_ucPeriod = src.m_ucPeriod;
  m_aPeriodMerchs.Copy(src.m_aPeriodMerchs);
  return *this;
}

CMmiReqPeriodTickEx::~CMmiReqPeriodTickEx() = default;

// ---- blocks and rankings ------------------------------------------------------------

CMmiReqLogicBlock::CMmiReqLogicBlock() { m_eCommTypePlugIn = ECTPIReqLogicBlock; }

// The request kind is copied with the block ids, so a copy asks for the same blocks in the same
// way.
CMmiReqLogicBlock::CMmiReqLogicBlock(const CMmiReqLogicBlock& src)
    : CMmiCommBasePlugIn(src), m_iReqKind(src.m_iReqKind) {
  m_aBlockIds.Copy(src.m_aBlockIds);
}

// An empty source list empties the target's list too, because Copy takes over the size as well as
// the elements.
CMmiReqLogicBlock& CMmiReqLogicBlock::operator=(const CMmiReqLogicBlock& src) {
  if (this == &src) return *this;
  m_iReqKind = src.m_iReqKind;
  m_aBlockIds.Copy(src.m_aBlockIds);
  return *this;
}

CMmiReqLogicBlock::~CMmiReqLogicBlock() = default;

// Generates operator= and the destructor for a ranking request. The class must declare both and
// have all five fields under exactly these names, or the expansion does not compile. The base
// fields are not in the list, so the target keeps its types. A ranking request with any further
// field needs a handwritten operator instead, since the macro would leave that field out without a
// warning.
#define MMI_SORT_ASSIGN(Name)                     \
  Name& Name::operator=(const Name& src) {        \
    if (this == &src) return *this;               \
    m_iMarketId = src.m_iMarketId;                \
    m_bDescending = src.m_bDescending;            \
    m_iBeginPos = src.m_iBeginPos;                \
    m_iCount = src.m_iCount;                      \
    m_iSortType = src.m_iSortType;                \
    return *this;                                 \
  }                                               \
  Name::~Name() = default;

CMmiReqMerchSort::CMmiReqMerchSort() { m_eCommTypePlugIn = ECTPIReqMerchSort; }
// The macro covers only assignment and destruction; the constructor with its type code is written
// separately above.
MMI_SORT_ASSIGN(CMmiReqMerchSort)

CMmiReqBlockSort::CMmiReqBlockSort() { m_eCommTypePlugIn = ECTPIReqBlockSort; }
MMI_SORT_ASSIGN(CMmiReqBlockSort)

CMmiReqPeriodMerchSort::CMmiReqPeriodMerchSort() { m_eCommTypePlugIn = ECTPIReqPeriodMerchSort; }

// Written out because m_ucPeriod is not among the fields MMI_SORT_ASSIGN copies. Using the macro
// here would leave the target with its old period.
CMmiReqPeriodMerchSort& CMmiReqPeriodMerchSort::operator=(const CMmiReqPeriodMerchSort& src) {
  if (this == &src) return *this;
  m_iMarketId = src.m_iMarketId;
  m_bDescending = src.m_bDescending;
  m_iBeginPos = src.m_iBeginPos;
  m_iCount = src.m_iCount;
  m_ucPeriod = src.m_ucPeriod;
  m_iSortType = src.m_iSortType;
  return *this;
}

CMmiReqPeriodMerchSort::~CMmiReqPeriodMerchSort() = default;

// ---- monitors ------------------------------------------------------------------------

CMmiReqMainMonitor::CMmiReqMainMonitor() { m_eCommTypePlugIn = ECTPIReqMainMonitor; }

// The count, the single market and code pair and the monitor list are independent fields, and all
// of them are carried over. The count is copied as stored, not recomputed from the list.
CMmiReqMainMonitor::CMmiReqMainMonitor(const CMmiReqMainMonitor& src)
    : CMmiCommBasePlugIn(src), m_iCount(src.m_iCount), m_iMarketId(src.m_iMarketId), m_StrMerchCode(src.m_StrMerchCode) {
  m_aMonitorMerchs.Copy(src.m_aMonitorMerchs);
}

// CMmiReqShortMonitor assigns through this operator, so a field added here is picked up by both
// monitor requests.
CMmiReqMainMonitor& CMmiReqMainMonitor::operator=(const CMmiReqMainMonitor& src) {
  if (this == &src) return *this;
  m_iCount = src.m_iCount;
  m_iMarketId = src.m_iMarketId;
  m_StrMerchCode = src.m_StrMerchCode;
  m_aMonitorMerchs.Copy(src.m_aMonitorMerchs);
  return *this;
}

CMmiReqMainMonitor::~CMmiReqMainMonitor() = default;

// Overwrites the main monitor type that the parent constructor has just set.
CMmiReqShortMonitor::CMmiReqShortMonitor() { m_eCommTypePlugIn = ECTPIReqShortMonitor; }
// Here the source's types do come along, because the parent's copy constructor passes them to the
// base. Assignment below does not do that.
CMmiReqShortMonitor::CMmiReqShortMonitor(const CMmiReqShortMonitor& src) = default;

// No self test is needed, as the parent's operator makes one before it touches a field. The
// plug-in type is not assigned, so the target remains a short monitor request.
CMmiReqShortMonitor& CMmiReqShortMonitor::operator=(const CMmiReqShortMonitor& src) {
  CMmiReqMainMonitor::operator=(src);
  return *this;
}

CMmiReqShortMonitor::~CMmiReqShortMonitor() = default;

// ---- stock picking, market state, long/short money --------------------------------------

CMmiReqChooseStock::CMmiReqChooseStock() { m_eCommTypePlugIn = ECTPIReqChooseStock; }

CMmiReqChooseStock& CMmiReqChooseStock::operator=(const CMmiReqChooseStock& src) {
  // A single field needs no early return; the target's types are left as they are.
  if (this != &src) m_wChooseType = src.m_wChooseType;
  return *this;
}

CMmiReqChooseStock::~CMmiReqChooseStock() = default;

CMmiReqCRTEStategyChooseStock::CMmiReqCRTEStategyChooseStock() { m_eCommTypePlugIn = ECTPIReqCRTEStategyChooseStock; }
CMmiReqCRTEStategyChooseStock::~CMmiReqCRTEStategyChooseStock() = default;

CMmiReqDapanState::CMmiReqDapanState() { m_eCommTypePlugIn = ECTPIReqDapanState; }

// The plug-in type is the one value assigned here, in contrast to the operators that copy request
// fields and leave the type alone.
CMmiReqDapanState& CMmiReqDapanState::operator=(const CMmiReqDapanState& src) {
  if (this != &src) m_eCommTypePlugIn = src.m_eCommTypePlugIn;
  return *this;
}

CMmiReqDapanState::~CMmiReqDapanState() = default;

CMmiReqChooseStockStatus::CMmiReqChooseStockStatus() { m_eCommTypePlugIn = ECTPIReqChooseStockStatus; }
CMmiReqChooseStockStatus::~CMmiReqChooseStockStatus() = default;

CMmiReqDKMoney::CMmiReqDKMoney() { m_eCommTypePlugIn = ECTPIReqDKMoney; }
CMmiReqDKMoney::~CMmiReqDKMoney() = default;

// ---- push registration, change and cancel -------------------------------------------------

CMmiReqPushPlugInMerchData::CMmiReqPushPlugInMerchData() { m_eCommTypePlugIn = ECTPIReqPushMerchIndex; }

// Keeps the push kind together with the market, code and list, so the copy registers for the same
// data as the source.
CMmiReqPushPlugInMerchData::CMmiReqPushPlugInMerchData(const CMmiReqPushPlugInMerchData& src)
    : CMmiCommBasePlugIn(src),
      m_iMarketId(src.m_iMarketId),
      m_StrMerchCode(src.m_StrMerchCode),
      m_wPushKind(src.m_wPushKind) {
  m_aPushMerchs.Copy(src.m_aPushMerchs);
}

// Changes what is registered without touching the kind of message: the plug-in type is not
// assigned.
CMmiReqPushPlugInMerchData& CMmiReqPushPlugInMerchData::operator=(const CMmiReqPushPlugInMerchData& src) {
  if (this == &src) return *this;
  m_iMarketId = src.m_iMarketId;
  m_StrMerchCode = src.m_StrMerchCode;
  m_wPushKind = src.m_wPushKind;
  m_aPushMerchs.Copy(src.m_aPushMerchs);
  return *this;
}

CMmiReqPushPlugInMerchData::~CMmiReqPushPlugInMerchData() = default;

// The default type is the merch index update. Another update of the same layout uses the
// constructor below, which takes the type.
CMmiReqUpdatePushPlugInMerchData::CMmiReqUpdatePushPlugInMerchData() {
  m_eCommTypePlugIn = ECTPIReqUpdatePushMerchIndex;
}

// Lets one class serve several update messages that carry the same key list. The value is stored
// as given, without a check, so the caller has to choose a type that fits this layout.
CMmiReqUpdatePushPlugInMerchData::CMmiReqUpdatePushPlugInMerchData(E_CommTypePlugIn eCommTypePlugIn) {
  m_eCommTypePlugIn = eCommTypePlugIn;
}

// A type chosen through the constructor above is kept in the copy, since the base part comes from
// the source.
CMmiReqUpdatePushPlugInMerchData::CMmiReqUpdatePushPlugInMerchData(const CMmiReqUpdatePushPlugInMerchData& src)
    : CMmiCommBasePlugIn(src) {
  m_aMerchKeys.Copy(src.m_aMerchKeys);
}

// Only the keys are assigned. If source and target were built with different types, the target
// still sends under its own type with the source's keys.
CMmiReqUpdatePushPlugInMerchData& CMmiReqUpdatePushPlugInMerchData::operator=(
    const CMmiReqUpdatePushPlugInMerchData& src) {
  if (this != &src) m_aMerchKeys.Copy(src.m_aMerchKeys);
  return *this;
}

CMmiReqUpdatePushPlugInMerchData::~CMmiReqUpdatePushPlugInMerchData() = default;

CMmiReqRemovePushPlugInMerchData::CMmiReqRemovePushPlugInMerchData() {
  m_eCommTypePlugIn = ECTPIReqRemovePushMerchData;
}

// The parameter is unnamed and has no effect: delegation to the default constructor fixes the type
// at ECTPIReqRemovePushMerchData whatever is passed.
CMmiReqRemovePushPlugInMerchData::CMmiReqRemovePushPlugInMerchData(E_CommTypePlugIn)
    : CMmiReqRemovePushPlugInMerchData() {}

// Cancelling needs the push kind as well as the keys, so both are copied along with the base part.
CMmiReqRemovePushPlugInMerchData::CMmiReqRemovePushPlugInMerchData(const CMmiReqRemovePushPlugInMerchData& src)
    : CMmiCommBasePlugIn(src), m_iPushKind(src.m_iPushKind) {
  m_aMerchKeys.Copy(src.m_aMerchKeys);
}

// Push kind and keys are replaced as a pair, as a key list taken over without its kind would
// describe a different cancellation.
CMmiReqRemovePushPlugInMerchData& CMmiReqRemovePushPlugInMerchData::operator=(
    const CMmiReqRemovePushPlugInMerchData& src) {
  if (this == &src) return *this;
  m_iPushKind = src.m_iPushKind;
  m_aMerchKeys.Copy(src.m_aMerchKeys);
  return *this;
}

CMmiReqRemovePushPlugInMerchData::~CMmiReqRemovePushPlugInMerchData() = default;

CMmiReqPushPlugInBlockData::CMmiReqPushPlugInBlockData() { m_eCommTypePlugIn = ECTPIReqPushLogicBlock; }

// Holds one block id and a list of blocks next to each other; both are copied, and neither is
// derived from the other.
CMmiReqPushPlugInBlockData::CMmiReqPushPlugInBlockData(const CMmiReqPushPlugInBlockData& src)
    : CMmiCommBasePlugIn(src), m_iBlockId(src.m_iBlockId), m_iPushKind(src.m_iPushKind) {
  m_aPushBlocks.Copy(src.m_aPushBlocks);
}

CMmiReqPushPlugInBlockData& CMmiReqPushPlugInBlockData::operator=(const CMmiReqPushPlugInBlockData& src) {
  if (this == &src) return *this;
  m_iBlockId = src.m_iBlockId;
  m_iPushKind = src.m_iPushKind;
  m_aPushBlocks.Copy(src.m_aPushBlocks);
  return *this;
}

CMmiReqPushPlugInBlockData::~CMmiReqPushPlugInBlockData() = default;

CMmiReqUpdatePushPlugInBlockData::CMmiReqUpdatePushPlugInBlockData() {
  m_eCommTypePlugIn = ECTPIReqUpdatePushLogicBlock;
}

// The block counterpart of the merch update: the id list is the only field beyond the base part.
CMmiReqUpdatePushPlugInBlockData::CMmiReqUpdatePushPlugInBlockData(const CMmiReqUpdatePushPlugInBlockData& src)
    : CMmiCommBasePlugIn(src) {
  m_aBlockIds.Copy(src.m_aBlockIds);
}

CMmiReqUpdatePushPlugInBlockData& CMmiReqUpdatePushPlugInBlockData::operator=(
    const CMmiReqUpdatePushPlugInBlockData& src) {
  if (this != &src) m_aBlockIds.Copy(src.m_aBlockIds);
  return *this;
}

CMmiReqUpdatePushPlugInBlockData::~CMmiReqUpdatePushPlugInBlockData() = default;

CMmiReqRemovePushPlugInBlockData::CMmiReqRemovePushPlugInBlockData() {
  m_eCommTypePlugIn = ECTPIReqRemovePushBlockData;
}

// Mirrors the merch removal, with block ids in place of merch keys.
CMmiReqRemovePushPlugInBlockData::CMmiReqRemovePushPlugInBlockData(const CMmiReqRemovePushPlugInBlockData& src)
    : CMmiCommBasePlugIn(src), m_iPushKind(src.m_iPushKind) {
  m_aBlockIds.Copy(src.m_aBlockIds);
}

CMmiReqRemovePushPlugInBlockData& CMmiReqRemovePushPlugInBlockData::operator=(
    const CMmiReqRemovePushPlugInBlockData& src) {
  if (this == &src) return *this;
  m_iPushKind = src.m_iPushKind;
  m_aBlockIds.Copy(src.m_aBlockIds);
  return *this;
}

CMmiReqRemovePushPlugInBlockData::~CMmiReqRemovePushPlugInBlockData() = default;

CMmiReqPushPlugInChooseStock::CMmiReqPushPlugInChooseStock() { m_eCommTypePlugIn = ECTPIReqPushChooseStock; }

CMmiReqPushPlugInChooseStock& CMmiReqPushPlugInChooseStock::operator=(const CMmiReqPushPlugInChooseStock& src) {
  if (this != &src) m_wChooseType = src.m_wChooseType;
  return *this;
}

CMmiReqPushPlugInChooseStock::~CMmiReqPushPlugInChooseStock() = default;

CMmiReqRemovePushPlugInChooseStock::CMmiReqRemovePushPlugInChooseStock() {
  m_eCommTypePlugIn = ECTPIReqRemovePushChooseStock;
}

// The field here is m_iChooseType, while the registering request uses m_wChooseType, so the two
// operators cannot share one macro or template as they stand.
CMmiReqRemovePushPlugInChooseStock& CMmiReqRemovePushPlugInChooseStock::operator=(
    const CMmiReqRemovePushPlugInChooseStock& src) {
  if (this != &src) m_iChooseType = src.m_iChooseType;
  return *this;
}

CMmiReqRemovePushPlugInChooseStock::~CMmiReqRemovePushPlugInChooseStock() = default;

// ---- statistics and block views ------------------------------------------------------------

CMmiReqMerchBss::CMmiReqMerchBss() { m_eCommTypePlugIn = ECTPIReqMerchBss; }

// Both selectors and the list are needed for an equal request, so the copy takes all three plus
// the base part.
CMmiReqMerchBss::CMmiReqMerchBss(const CMmiReqMerchBss& src)
    : CMmiCommBasePlugIn(src), m_iSelector(src.m_iSelector), m_iSubSelector(src.m_iSubSelector) {
  m_aMerchs.Copy(src.m_aMerchs);
}

// The two selectors are assigned with the list, leaving the target's types in place.
CMmiReqMerchBss& CMmiReqMerchBss::operator=(const CMmiReqMerchBss& src) {
  if (this == &src) return *this;
  m_iSelector = src.m_iSelector;
  m_iSubSelector = src.m_iSubSelector;
  m_aMerchs.Copy(src.m_aMerchs);
  return *this;
}

CMmiReqMerchBss::~CMmiReqMerchBss() = default;

CMmiReqBlockOverView::CMmiReqBlockOverView() { m_eCommTypePlugIn = ECTPIReqBlockOverView; }

CMmiReqBlockOverView& CMmiReqBlockOverView::operator=(const CMmiReqBlockOverView& src) {
  if (this != &src) m_iSelector = src.m_iSelector;
  return *this;
}

CMmiReqBlockOverView::~CMmiReqBlockOverView() = default;

CMmiReqBlockHLMerchs::CMmiReqBlockHLMerchs() { m_eCommTypePlugIn = ECTPIReqBlockHLMerchs; }

// Both selectors move together, so the target does not end up with a new main selector and an old
// sub-selector.
CMmiReqBlockHLMerchs& CMmiReqBlockHLMerchs::operator=(const CMmiReqBlockHLMerchs& src) {
  if (this == &src) return *this;
  m_iSelector = src.m_iSelector;
  m_iSubSelector = src.m_iSubSelector;
  return *this;
}

CMmiReqBlockHLMerchs::~CMmiReqBlockHLMerchs() = default;
