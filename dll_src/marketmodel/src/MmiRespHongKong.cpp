/*
 * Holds the answers for the Hong Kong data, such as odd lots, linked codes, free text and broker
 * lists, and makes them copyable and printable. Two macros generate the repeated parts: the first
 * creates a copy helper, the constructors and the destructor, and the second an operator= that
 * calls the same helper, so it has to come after the first. The field list is thus written once
 * per class. CBrokerInfo is a plain data holder with its own copy rules.
 */
#include "MmiRespHongKong.h"

#include <cstring>

// Fields(dst, src) copies the own fields.
#define MMI_HK_COPY(Name, Code, Fields)                     \
  static void Copy##Name(Name& dst, const Name& src) {      \
    Fields;                                                 \
  }                                                         \
  Name::Name() { m_eCommType = Code; }                      \
  Name::Name(const Name& src) : CMmiCommBase(src) {         \
    Copy##Name(*this, src);                                 \
  }                                                         \
  Name::~Name() = default;

// Copies the fields listed for the class and nothing from CMmiCommBase, so the target keeps its
// base values. The copy constructor, by contrast, passes the source to the base.
#define MMI_HK_ASSIGN(Name)                 \
  Name& Name::operator=(const Name& src) {  \
    if (this != &src) Copy##Name(*this, src); \
    return *this;                           \
  }

// The outer brackets keep the commas from being read as separators of macro arguments. Inside them
// the commas are operators, so the assignments run from left to right as one expression.
MMI_HK_COPY(CMmiRespOddLot, ECTRespOddLot,
            (dst.m_iMarketId = src.m_iMarketId, dst.m_StrMerchCode = src.m_StrMerchCode, dst.m_Time = src.m_Time,
             dst.m_iOddLotValue = src.m_iOddLotValue, dst.m_aBuyOddLots.Copy(src.m_aBuyOddLots), dst.m_aSellOddLots.Copy(src.m_aSellOddLots)))
MMI_HK_ASSIGN(CMmiRespOddLot)

CString CMmiRespOddLot::GetSummary() const {
  CString text;
  // Shows the number of entries on each side, buy first, and not the entries themselves. The time
  // and m_iOddLotValue are copied with the answer but not printed.
  text.Format(_T("ANS 碎股数据回包,  %d %s 买盘%d 卖盘 %d"), m_iMarketId, m_StrMerchCode.GetString(),
              static_cast<int>(m_aBuyOddLots.GetSize()), static_cast<int>(m_aSellOddLots.GetSize()));
  return text;
}

MMI_HK_COPY(CMmiRespLinkMerch, ECTRespLinkMerch,
            (dst.m_iMarketId = src.m_iMarketId, dst.m_StrMerchCode = src.m_StrMerchCode,
             dst.m_aMerchKeys.Copy(src.m_aMerchKeys)))
MMI_HK_ASSIGN(CMmiRespLinkMerch)

CString CMmiRespLinkMerch::GetSummary() const {
  CString text;
  text.Format(_T("ANS 关联商品数据回包,  %d %s %d"), m_iMarketId, m_StrMerchCode.GetString(),
              static_cast<int>(m_aMerchKeys.GetSize()));
  return text;
}

MMI_HK_COPY(CMmiRespFreeText, ECTRespFreeText,
            (dst.m_iMarketId = src.m_iMarketId, dst.m_StrMerchCode = src.m_StrMerchCode, dst.m_Time = src.m_Time,
             dst.m_iTextValue = src.m_iTextValue, dst.m_StrFreeText = src.m_StrFreeText))
MMI_HK_ASSIGN(CMmiRespFreeText)

CString CMmiRespFreeText::GetSummary() const {
  CString text;
  // The whole text is printed without shortening, so a long message gives an equally long log
  // line.
  text.Format(_T("ANS FreeText数据回包,  %d %s %s"), m_iMarketId, m_StrMerchCode.GetString(),
              m_StrFreeText.GetString());
  return text;
}

MMI_HK_COPY(CMmiRespMerchSummary, ECTRespMerchSummary,
            (dst.m_iMarketId = src.m_iMarketId, dst.m_StrMerchCode = src.m_StrMerchCode,
             dst.m_StrSummary = src.m_StrSummary))
MMI_HK_ASSIGN(CMmiRespMerchSummary)

CString CMmiRespMerchSummary::GetSummary() const {
  CString text;
  text.Format(_T("ANS MerchSummary数据回包,  %d %s %s"), m_iMarketId, m_StrMerchCode.GetString(),
              m_StrSummary.GetString());
  return text;
}

// This answer belongs to a market as a whole, so there is no code to copy or print.
MMI_HK_COPY(CMmiRespSpreatTable, ECTRespSpreatTable,
            (dst.m_iMarketId = src.m_iMarketId, dst.m_aSpreatTables.Copy(src.m_aSpreatTables)))
MMI_HK_ASSIGN(CMmiRespSpreatTable)

CString CMmiRespSpreatTable::GetSummary() const {
  CString text;
  text.Format(_T("ANS SpreatTable数据回包,  %d %d"), m_iMarketId, static_cast<int>(m_aSpreatTables.GetSize()));
  return text;
}

// One assignment contains no top-level comma, so the field list needs no brackets here.
MMI_HK_COPY(CMmiRespAHsym, ECTRespAHsym, dst.m_strAHData = src.m_strAHData)

CMmiRespAHsym& CMmiRespAHsym::operator=(const CMmiRespAHsym& src) {
  if (this == &src) return *this;
  // Assigns the base part as well, which MMI_HK_ASSIGN does not do; that is why the operator is
  // written out instead of generated.
  CMmiCommBase::operator=(src);
  m_strAHData = src.m_strAHData;
  return *this;
}

// Stores text from a buffer of n bytes that may or may not end in a zero. A null pointer clears
// the stored text, and a length of 0 leaves it empty too.
void CMmiRespAHsym::SetAHData(const char* pData, size_t n) {
  if (pData == nullptr) {
    m_strAHData.clear();
    return;
  }
  // The search is limited to n bytes, so a buffer without a terminator is not read past its end.
  // With n = 8 and a zero at index 5, five characters are stored; with no zero, all eight are.
  const void* zero = std::memchr(pData, 0, n);
  m_strAHData.assign(pData, zero ? static_cast<const char*>(zero) - pData : n);
}

CString CMmiRespAHsym::GetSummary() const { return CString(_T("ANS AH数据回包")); }

MMI_HK_COPY(CMmiRespBrokerInOut, ECTRespBrokerInOut,
            (dst.m_iMarketId = src.m_iMarketId, dst.m_StrMerchCode = src.m_StrMerchCode,
             dst.m_aBrokerIOItems.Copy(src.m_aBrokerIOItems)))
MMI_HK_ASSIGN(CMmiRespBrokerInOut)

CString CMmiRespBrokerInOut::GetSummary() const {
  CString text;
  text.Format(_T("ANS BrokerInOut数据回包,  %d %s %d"), m_iMarketId, m_StrMerchCode.GetString(),
              static_cast<int>(m_aBrokerIOItems.GetSize()));
  return text;
}

MMI_HK_COPY(CMmiRespBrokerBuySell, ECTRespBrokerBuySell,
            (dst.m_iHeadValue1 = src.m_iHeadValue1, dst.m_iHeadValue2 = src.m_iHeadValue2,
             dst.m_aBuyItems.Copy(src.m_aBuyItems), dst.m_aSellItems.Copy(src.m_aSellItems)))
MMI_HK_ASSIGN(CMmiRespBrokerBuySell)

CString CMmiRespBrokerBuySell::GetSummary() const { return CString(_T("ANS BrokerBuySell数据回包")); }

// ---- broker detail ----------------------------------------------------------------

CBrokerInfo::CBrokerInfo(const CBrokerInfo& src) { *this = src; }

CBrokerInfo& CBrokerInfo::operator=(const CBrokerInfo& src) {
  // The flag is never taken from the source: every copy starts at 0. Because this comes before the
  // self test, assigning an object to itself resets the flag as well, while the names and lists
  // stay as they are.
  m_iInfoFlag = 0;
  if (this == &src) return *this;
  m_StrName1Sc = src.m_StrName1Sc;
  m_StrName2Sc = src.m_StrName2Sc;
  m_StrName1Tc = src.m_StrName1Tc;
  m_StrName2Tc = src.m_StrName2Tc;
  m_StrName1En = src.m_StrName1En;
  m_StrName2En = src.m_StrName2En;
  // The three arrays are copied in full, so later changes to the source's lists do not show up in
  // this object.
  m_aBrokerNumbers.Copy(src.m_aBrokerNumbers);
  m_aBuyItems.Copy(src.m_aBuyItems);
  m_aSellItems.Copy(src.m_aSellItems);
  return *this;
}
