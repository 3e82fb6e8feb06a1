// Merch and market helpers of the views: stepping through merchs, the index
// merch of a market, trading sessions, the adjustment mode, the weight file,
// user marks and the merch title.
#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

#include "AbsCenterManager.h"
#include "BlockManager.h"
#include "Breed.h"
#include "CodeFile.h"
#include "IoViewBase.h"
#include "Market.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MerchMarkListener.h"
#include "UtilTool.h"
#include "ViewFrameHost.h"

namespace {
int g_iWeightMode = 2;

CMerch* Find(CAbsCenterManager* c, int iMarket, const char16_t* code) {
  CMerch* p = nullptr;
  return c && c->GetMerchManager().FindMerch(code, iMarket, p) ? p : nullptr;
}

// Stands for the market itself when sessions are asked for. Both ids are -1, which OwnSessions
// would never accept as a merch with its own hours.
CMerchInfo MarketWide() {
  CMerchInfo m;
  m.m_iTradeTimeId = -1;
  m.m_iTradeTimeMode = -1;
  return m;
}

bool OwnSessions(const CMerch* p) { return p->m_iTradeTimeId > 0 && p->m_iTradeTimeMode > 0; }
}  // namespace

int GetWeightMode() { return g_iWeightMode; }
// A mode outside 0 to 2 falls back to 2, the starting value, so both -1 and 3 give 2.
void SetWeightMode(int iMode) { g_iWeightMode = iMode < 0 || iMode > 2 ? 2 : iMode; }

// A null merch, or one without a market, reports 4. IsStockReportType accepts 4, so IsStockMerch
// answers true for a null merch.
int GetMerchReportType(CMerch* pMerch) {
  return pMerch && pMerch->m_pMarket ? pMerch->m_pMarket->m_MarketInfo.m_iMarketType : 4;
}
bool IsStockReportType(int iType) { return iType == 1 || iType == 4; }
bool IsStockMerch(CMerch* pMerch) { return IsStockReportType(GetMerchReportType(pMerch)); }
bool IsHKShareMerch(const CMerch* pMerch) {
  // Null counts as true here, so callers that need a real merch must test it first.
  if (!pMerch) return true;
  const int m = pMerch->m_iMarketId;
  return m == 2000 || m == 2002 || m == 2003 || m == 2018;
}

// The result is handed out only when the manager reports success; a null merch or a view without a
// center manager gives null.
CMerch* CIoViewBase::FindNextMerch(CMerch* pMerch, int bPrevious) {
  if (!pMerch || !m_pCenterManager) return nullptr;
  CMerch* p = nullptr;
  CMerchManager& m = m_pCenterManager->GetMerchManager();
  const unsigned long ok = bPrevious ? m.FindPrevMerch(pMerch, p) : m.FindNextMerch(pMerch, p);
  return ok ? p : nullptr;
}

CMerch* CIoViewBase::GetMarketIndexMerchIn(CAbsCenterManager* c, CMerch* pMerch) {
  if (!pMerch || !c) return nullptr;
  CMerch* p = nullptr;
  const CMarket* m = pMerch->m_pMarket;
  if (m && m->m_pBreed && m->m_pBreed->m_iBreedId == 1) {
    const int id = m->m_MarketInfo.m_iMarketId;
    // For a market of breed 1 the code depends on the market id: 1004 gives 399101, 1008 gives
    // 399102 and the rest 399001, all looked up under market 1000.
    p = Find(c, 1000, id == 1004 ? u"399101" : id == 1008 ? u"399102" : u"399001");
  }
  // Used for other breeds and also when the lookup above found nothing. The result is still null
  // if this one is not found either.
  if (!p) p = Find(c, 0, u"000001");
  return p;
}

CMerch* CIoViewBase::GetMarketIndexMerch(CMerch* pMerch) { return GetMarketIndexMerchIn(m_pCenterManager, pMerch); }

// The same choice for callers without a view at hand, taking the center manager from the frame
// host.
CMerch* GetMarketIndexMerchOfMerch(CMerch* pMerch) {
  CViewFrameHost* h = CViewFrameHost::Get();
  return CIoViewBase::GetMarketIndexMerchIn(h ? h->GetDocCenterManager() : nullptr, pMerch);
}

void GetMarketIndexMerchs(CArray<CMerch*>& aOut) {
  aOut.RemoveAll();
  CViewFrameHost* h = CViewFrameHost::Get();
  CAbsCenterManager* c = h ? h->GetDocCenterManager() : nullptr;
  const std::pair<int, const char16_t*> keys[] = {
      {0, u"000001"}, {1000, u"399001"}, {1000, u"399102"}, {1000, u"399101"}};
  // A merch that is not found is left out, so the list holds zero to four entries and a position
  // in it does not identify an index.
  for (const auto& [market, code] : keys)
    if (CMerch* p = Find(c, market, code)) aOut.Add(p);
}

// Both outputs are reset first. The checksum is set once the file has been read in full, before
// parsing, so it can be nonzero even when the result is false.
bool ReadMerchWeightFile(CMerch* pMerch, CArray<CWeightData>& aWeights, DWORD& uiChecksum) {
  aWeights.RemoveAll();
  uiChecksum = 0;
  if (!pMerch) return false;
  CViewFrameHost* h = CViewFrameHost::Get();
  const CString StrPath = h ? h->GetWeightFilePath(pMerch->m_iMarketId, pMerch->m_StrMerchCode) : CString();
  if (StrPath.IsEmpty()) return false;
  FILE* f = std::fopen(qtstr::ToUtf8(StrPath).c_str(), "rb");
  if (!f) return false;
  std::fseek(f, 0, SEEK_END);
  const long len = std::ftell(f);
  std::fseek(f, 0, SEEK_SET);
  bool ok = false;
  // Also catches the -1 that ftell returns on failure. An empty file, or one above 102400 bytes,
  // is not read and gives false.
  if (len > 0 && len <= 102400) {
    std::vector<char> buf(static_cast<size_t>(len));
    if (std::fread(buf.data(), 1, buf.size(), f) == buf.size()) {
      uiChecksum = CCodeFile::crc_32(buf.data(), static_cast<int>(len));
      ok = CMerch::ReadWeightDatasFromBuffer(buf.data(), len, aWeights) != 0;
    }
  }
  std::fclose(f);
  return ok;
}

// Turns true one minute after the opening of the recent trading day. With an opening at 09:30:00,
// 09:30:59 gives false and 09:31:00 gives true; if that day is not today's, the answer is true at
// once.
bool CIoViewBase::IsAfterMarketOpen(CMerch* pMerch) {
  if (!pMerch || !m_pCenterManager || !pMerch->m_pMarket) return false;
  const CGmtTime now = m_pCenterManager->GetServerTime();
  CMarketIOCTimeInfo day;
  if (!pMerch->m_pMarket->GetRecentTradingDay(now, day, *pMerch)) return false;
  // The day comparison works on copies, because the last test still needs the full time in now.
  CGmtTime a = now, b = day.m_TimeOpen.m_time;
  SaveDay(a);
  SaveDay(b);
  return a.GetTime() != b.GetTime() || now.GetTime() >= day.m_TimeOpen.m_time.GetTime() + 60;
}

// With bCheckDay the time must also lie between the start and end of a trading day. An empty list
// gives false either way, as it yields no sessions.
bool CIoViewBase::IsInTradingTime(const CArray<CMerch*>& aMerchs, bool bCheckDay) {
  CGmtTime now;
  if (!GetServerTime(now)) return false;
  if (bCheckDay && !IsMerchListInSession(aMerchs, now)) return false;
  CArray<CGmtTime> sessions;
  CollectSessionTimes(now, aMerchs, sessions);
  return IsTimeInSessions(sessions, now);
}

bool CIoViewBase::IsMerchInTradingTime(CMerch* pMerch, bool bCheckDay) {
  if (!pMerch) return false;
  CArray<CMerch*> one;
  one.Add(pMerch);
  return IsInTradingTime(one, bCheckDay);
}

bool CIoViewBase::IsServerTimeInSessions(const CArray<CGmtTime>& aSessions) {
  CGmtTime now;
  return GetServerTime(now) && IsTimeInSessions(aSessions, now);
}

// Fills aSessions with a flat list of pairs, opening times at even indexes and closing times at
// odd ones. Merchs with their own hours come first, then the general hours of each market once.
// The pairs are unsorted and may overlap, which suits IsTimeInSessions because it tries them in
// turn.
void CIoViewBase::CollectSessionTimes(const CGmtTime& Time, const CArray<CMerch*>& aMerchs,
                                      CArray<CGmtTime>& aSessions) {
  aSessions.RemoveAll();
  std::vector<CGmtTime> work;
  std::vector<CMarket*> markets;
  auto append = [&](const CMarketIOCTimeInfo& info) {
    // The bound leaves out a last time that has no partner.
    for (INT_PTR i = 0; i + 1 < info.m_aOCTimes.GetSize(); i += 2) {
      work.push_back(info.m_aOCTimes[i]);
      work.push_back(info.m_aOCTimes[i + 1]);
    }
  };
  for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i) {
    CMerch* p = aMerchs[i];
    if (!p || !p->m_pMarket) continue;
    // The market is noted even when the merch has hours of its own, so its general hours are added
    // as well.
    if (std::find(markets.begin(), markets.end(), p->m_pMarket) == markets.end()) markets.push_back(p->m_pMarket);
    CMarketIOCTimeInfo info;
    if (OwnSessions(p) && p->m_pMarket->GetSpecialTradingDayTime(Time, info, *p)) append(info);
  }
  for (CMarket* m : markets) {
    CMarketIOCTimeInfo info;
    if (m->GetSpecialTradingDayTime(Time, info, MarketWide())) append(info);
  }
  for (size_t w = 0; w + 1 < work.size(); w += 2) {
    const int64_t open = work[w].GetTime(), close = work[w + 1].GetTime();
    bool changed = false;
    for (INT_PTR i = 0; i + 1 < aSessions.GetSize() && !changed; i += 2) {
      // A stored start strictly inside the new session moves back to the new opening, and a stored
      // end strictly inside moves on to the new close. With 09:30-11:30 stored, 09:00-10:00 makes
      // it 09:00-11:30, and 11:00-12:00 would stretch the end to 12:00. An identical session
      // touches neither bound and is appended.
      if (aSessions[i].GetTime() > open && aSessions[i].GetTime() < close) aSessions[i] = open, changed = true;
      if (aSessions[i + 1].GetTime() > open && aSessions[i + 1].GetTime() < close)
        aSessions[i + 1] = close, changed = true;
    }
    if (!changed) {
      aSessions.Add(work[w]);
      aSessions.Add(work[w + 1]);
    }
  }
}

// Both bounds count as inside, and the close is extended by 120 seconds. For a close at 15:00:00,
// 15:02:00 is still inside and 15:02:01 is not.
bool CIoViewBase::IsTimeInSessions(const CArray<CGmtTime>& aSessions, const CGmtTime& Time) {
  for (INT_PTR i = 0; i + 1 < aSessions.GetSize(); i += 2)
    if (aSessions[i].GetTime() <= Time.GetTime() && Time.GetTime() <= aSessions[i + 1].GetTime() + 120) return true;
  return false;
}

bool CIoViewBase::IsMerchListInSession(const CArray<CMerch*>& aMerchs, const CGmtTime& Time) {
  std::vector<CMarket*> markets;
  for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i) {
    CMerch* p = aMerchs[i];
    if (!p || !p->m_pMarket) continue;
    if (std::find(markets.begin(), markets.end(), p->m_pMarket) == markets.end()) markets.push_back(p->m_pMarket);
    CMarketIOCTimeInfo day;
    // One merch with its own hours whose day spans Time settles the answer.
    if (OwnSessions(p) && p->m_pMarket->GetRecentTradingDay(Time, day, *p) && day.m_TimeInit.m_time <= Time &&
        day.m_TimeEnd.m_time >= Time)
      return true;
  }
  size_t outside = 0;
  for (CMarket* m : markets) {
    CMarketIOCTimeInfo day;
    // A market that can give no recent trading day counts as outside.
    if (!m->GetRecentTradingDay(Time, day, MarketWide()) || day.m_TimeInit.m_time > Time || day.m_TimeEnd.m_time < Time)
      ++outside;
  }
  // True when at least one market is inside: with two markets, one outside gives 1 < 2, both
  // outside give 2 < 2. No markets at all gives 0 < 0, hence false.
  return outside < markets.size();
}

bool CIoViewBase::GetMarkDisplay(const T_MarkData& Mark, T_MarkDisplay& Display) {
  Display = T_MarkDisplay();
  // Types 0 to 6 are accepted, which map to colours 32 down to 26 below. Type 0 shows a fixed "T",
  // the others their own tip.
  if (Mark.m_iMarkType >= 7 || Mark.m_iMarkType < 0) return false;
  Display.m_bValid = true;
  Display.m_clr = GetIoViewColor(32 - Mark.m_iMarkType);
  Display.m_StrText = Mark.m_iMarkType == 0 ? CString(u"T") : Mark.m_StrTip;
  return true;
}

bool CIoViewBase::GetMerchMarkText(CMerch* pMerch, T_MarkDisplay& Display) {
  Display = T_MarkDisplay();
  T_MarkData mark;
  // The lookup is an optional hook. Without it no merch has a mark, and Display stays blank.
  if (!pMerch || !s_pMarkLookup || !s_pMarkLookup(pMerch, mark)) return false;
  return GetMarkDisplay(mark, Display);
}

void CIoViewBase::MakeMarkFont(const LOGFONTW& Base, CFont& Font) {
  LOGFONTW lf = Base;
  // Two thirds of the base height, but at least 12: -24 gives 16, while -15 gives 10 and is raised
  // to 12. The absolute value is needed because a font height may be negative.
  lf.lfHeight = std::max<LONG>(12, std::abs(lf.lfHeight) * 2 / 3);
  lf.lfWidth = 0;
  lf.lfCharSet = DEFAULT_CHARSET;
  // Seven characters are the six letters and the terminating zero.
  std::char_traits<char16_t>::copy(lf.lfFaceName, u"Tahoma", 7);
  Font.CreateFontIndirect(&lf);
}

void CIoViewBase::DrawMerchTitle(CDC* pDC, CMerch* pMerch, const CRect& rc, bool bWithCode, CRect* pMarkRect) {
  // Emptied before any early return, so the caller sees an empty rectangle whenever no mark is
  // drawn.
  if (pMarkRect) pMarkRect->SetRectEmpty();
  if (!pDC || !pMerch || rc.Width() <= 0) return;
  const CString StrName = CUtilTool::GetInistance().GetMerchNameUseLanguage(*pMerch);
  CString StrCode;
  StrCode.Format(u"(%s)", pMerch->m_StrMerchCode.GetString());
  // the name in the colour of the user block that holds the merch, when it has one
  COLORREF clrTitle = GetIoViewColor(16);
  if (const T_Block* block = CUserBlockManager::Instance()->GetBlock(pMerch); block && block->m_clrBlock != 0xff000000)
    clrTitle = block->m_clrBlock;
  CString StrAll = bWithCode ? StrName + StrCode : StrName;
  const CSize all = pDC->GetTextExtent(StrAll);
  // Centres the title but never starts left of rc. In a width of 100, a text of 60 starts at 20;
  // one of 140 would start at -20 and is moved to 0, so it loses its right end and not its
  // beginning.
  const int left = std::max<int>(rc.left, rc.left + (rc.Width() - all.cx) / 2);
  pDC->SetBkMode(TRANSPARENT);
  CRect r(left, rc.top, rc.right, rc.bottom);
  pDC->SetTextColor(clrTitle);
  pDC->DrawText(StrName, &r, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  if (bWithCode) {
    // The code begins where the name ends and returns to the standard colour, so a block colour
    // marks the name alone.
    CRect rcCode(left + pDC->GetTextExtent(StrName).cx, rc.top, rc.right, rc.bottom);
    pDC->SetTextColor(GetIoViewColor(16));
    pDC->DrawText(StrCode, &rcCode, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
  CRect rcMark(left + all.cx, rc.top, rc.right, rc.bottom);
  T_MarkDisplay mark;
  // The mark gets the room right of the title and is dropped when there is none.
  if (rcMark.Width() <= 0 || !GetMerchMarkText(pMerch, mark)) return;
  CFont font;
  MakeMarkFont(m_aIoViewFont[ESFNormal], font);
  CFont* pOld = pDC->SelectObject(&font);
  pDC->SetTextColor(mark.m_clr == 0xff000000 ? GetIoViewColor(10) : mark.m_clr);
  pDC->DrawText(mark.m_StrText, &rcMark, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
  // Measured while the mark font is still selected; after the old font is back the size would be
  // wrong.
  const CSize ext = pDC->GetTextExtent(mark.m_StrText);
  if (pMarkRect) *pMarkRect = CRect(rcMark.left, rcMark.top, rcMark.left + ext.cx, rcMark.top + ext.cy);
  // The old font must be selected again before the local one is destroyed at the end of the
  // function.
  pDC->SelectObject(pOld);
}

CMerchMarkChangeListener::~CMerchMarkChangeListener() { StopListeningToMarks(); }

// Does nothing while the hook is unset, and the wish to listen is not remembered for later.
void CMerchMarkChangeListener::ListenToMarks() {
  if (s_Road.pfnAdd) s_Road.pfnAdd(this);
}

void CMerchMarkChangeListener::StopListeningToMarks() {
  // The destructor also comes here for a listener that was never added, so the remove hook has to
  // accept one it does not know.
  if (s_Road.pfnRemove) s_Road.pfnRemove(this);
}
