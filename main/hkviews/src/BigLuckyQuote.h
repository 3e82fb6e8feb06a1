// Where the single-stock panel finds the Hong Kong figures of a quote, a
// merch description and a finance record.
#pragma once

#include "FinanceData.h"
#include "Merch.h"
#include "RealtimePrice.h"

namespace biglucky {

// cell formats (DrawText flags)
constexpr DWORD kFmtLeft = 0x824;     // left, vertically centred, one line, no prefix
constexpr DWORD kFmtCentred = 0x825;  // centred
constexpr DWORD kFmtRight = 0x826;    // right
constexpr DWORD kFmtTopLeft = 0x820;  // left, top

// border bits of a system cell
namespace border {
constexpr DWORD kLeftSolid = 2, kRightDot = 4, kRightSolid = 8, kTopDot = 16, kBottomDot = 64, kBottomSolid = 128;
}

// ---- the quote ----
inline float InnerVolume(const CRealtimePrice& q) { return q.GetInnerVolume(); }
inline float OuterVolume(const CRealtimePrice& q) { return q.GetOuterVolume(); }
inline float PeRatio(const CRealtimePrice& q) { return q.GetPeRatio(); }
inline float FundFlow(const CRealtimePrice& q) { return q.GetFundFlow(); }
inline float Iep(const CRealtimePrice& q) { return q.GetIep(); }
inline float Iev(const CRealtimePrice& q) { return q.GetIev(); }
inline CString CasDirection(const CRealtimePrice& q) { return q.GetCasDirection(); }
inline float CasQuantity(const CRealtimePrice& q) { return q.GetCasImbalance(); }
inline float CasRef(const CRealtimePrice& q) { return q.GetCasReference(); }
inline float CasLower(const CRealtimePrice& q) { return q.GetCasLower(); }
inline float CasUpper(const CRealtimePrice& q) { return q.GetCasUpper(); }
inline double VcmStart(const CRealtimePrice& q) { return q.GetVcmStart(); }
inline double VcmEnd(const CRealtimePrice& q) { return q.GetVcmEnd(); }
inline float VcmRef(const CRealtimePrice& q) { return q.GetVcmReference(); }
inline float VcmLower(const CRealtimePrice& q) { return q.GetVcmLower(); }
inline float VcmUpper(const CRealtimePrice& q) { return q.GetVcmUpper(); }

// ---- the merch description ----
inline int LotSize(const CMerch& m) { return m.m_iMerchParam3; }
inline CString Currency(const CMerch& m) { return m.m_StrMerchText3; }
inline CString SpreadKey(const CMerch& m) { return m.m_StrMerchText4; }
inline int ExpiryDate(const CMerch& m) { return m.m_iMerchParam1; }
inline float ExercisePrice(const CMerch& m) { return m.m_fMerchParam4; }

// ---- the finance record: its slots ----
enum E_FinanceSlot {
  EFSIssuedShares = 8,
  EFSMarketValue = 60,
  EFSAverage10 = 61,
  EFSAverage50 = 62,
  EFSStrength10 = 63,
  EFSOscillator10 = 64,
  EFSDividendYield = 65,
  EFSConversionRatio = 66,
  EFSGearing = 67,
  EFSPremium = 68,
  EFSOutstanding = 69,
};
inline float Finance(const CMerch& m, E_FinanceSlot slot) {
  return m.m_pFinanceDataNew ? m.m_pFinanceDataNew->GetSlotFloat(slot) : 0.f;
}

}  // namespace biglucky
