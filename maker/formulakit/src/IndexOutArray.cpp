/*
 * Runs formulas over K-line bars and turns the engine's output into arrays for drawing. The data
 * source, the data centre unless another is set, supplies bars, live prices and finance values.
 * formula_index computes once with an engine of its own, while CIndexComputation keeps engine,
 * bars and a key between calls, so that a change to the newest bar can be an update and not a
 * whole computation. Compute hands out a new array, and ComputeKept patches one it holds; both
 * first go through Advance.
 */
#include "IndexOutArray.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include "AbsCenterManager.h"
#include "CustomStudiesBinding.h"
#include "FinanceData.h"
#include "FormulaEngine.h"
#include "FormulaLib.h"
#include "KLineChanges.h"
#include "Merch.h"
#include "MerchManager.h"
#include "RealtimePrice.h"

// All four arrays are owned here and come from new[]. Code that swaps or frees one of them has to
// leave a valid array or null behind.
T_IndexOut::~T_IndexOut() {
  delete[] pPoint;
  delete[] pPointExtra1;
  delete[] pPointExtra2;
  delete[] pPointExtra3;
}

namespace {

// The data centre as a data source: merchs from its tree, bars through the
// special indicator plug-in's period series.
class CCenterIndexDataSource : public CIndexDataSource {
 public:
  // An empty StrCode means pOwn. A code that is not found does not fall back on pOwn: the call
  // returns false and aBars stays untouched.
  bool GetBars(const CString& StrCode, CMerch* pOwn, int iPeriod, long lUserMinutes, long lUserDays,
               std::vector<Kline>& aBars) override {
    CAbsCenterManager* pCenter = GetIndexDataSource();
    CMerch* pMerch = pOwn;
    if (!StrCode.IsEmpty()) {
      pMerch = nullptr;
      if (!pCenter || !pCenter->GetMerchManager().FindMerch(StrCode, pMerch)) pMerch = nullptr;
    }
    const T_CustomStudiesApi* cs = GetCustomStudies();
    if (!pMerch || !cs) return false;
    CArray<CKLine> aKLines;
    // The plug-in takes the period after the user's minutes and days, whereas this method takes it
    // before them. All are integers, so the compiler would not notice an exchange.
    cs->GetExpData(pMerch, lUserMinutes, lUserDays, iPeriod, &aKLines);
    aBars.resize(static_cast<size_t>(aKLines.GetSize()));
    for (INT_PTR i = 0; i < aKLines.GetSize(); ++i) aBars[static_cast<size_t>(i)] = ToBar(aKLines[i]);
    return !aBars.empty();
  }

  // fValue is written only when the result is true; item numbers without a case give false.
  bool GetDynaInfo(CMerch* pMerch, int iItem, float& fValue) override {
    const CRealtimePrice* p = pMerch ? pMerch->m_pRealtimePrice : nullptr;
    if (!p) return false;
    switch (iItem) {
      case 3: fValue = p->m_fPricePrevClose; return true;
      case 4: fValue = p->m_fPriceOpen; return true;
      case 5: fValue = p->m_fPriceHigh; return true;
      case 6: fValue = p->m_fPriceLow; return true;
      case 7: fValue = p->m_fPriceNew; return true;
      case 8: fValue = p->m_fVolumeTotal; return true;
      case 9: fValue = p->m_fVolumeCur; return true;
      case 10: fValue = p->m_fAmountTotal; return true;
      case 11: fValue = p->m_fPriceAvg; return true;
      case 13: fValue = p->m_fHoldCur; return true;
      default: return false;
    }
  }

  bool GetFinance(CMerch* pMerch, int iItem, float& fValue) override {
    const CFinanceDataNew* f = pMerch ? pMerch->m_pFinanceDataNew : nullptr;
    if (!f) return false;
    if (iItem == 1)
      iItem = 8;  // total capital
    else if (iItem == 7)
      iItem = 9;  // circulating capital
    // Tested after the two items above were mapped to their slots; any other item is taken as a
    // slot number as it stands.
    if (iItem < CFinanceDataNew::KFirstValueSlot || iItem >= CFinanceDataNew::KSlotCount) return false;
    fValue = f->GetSlotFloat(iItem);
    return true;
  }

  // Shared by the data source, formula_index and CIndexComputation. SameHead relies on this: it
  // converts a K-line afresh and compares it with a bar stored through the same conversion.
  static Kline ToBar(const CKLine& k) {
    Kline b;
    b.day = k.m_TimeCurrent.GetTime();
    b.open = k.m_fPriceOpen;
    b.high = k.m_fPriceHigh;
    b.low = k.m_fPriceLow;
    b.close = k.m_fPriceClose;
    b.vol = k.m_fVolume;
    b.amount = k.m_fAmount;
    b.hold = k.m_fHold;
    b.advance = k.m_usExtra1;
    b.decline = k.m_usExtra2;
    return b;
  }
};

// Null means that the data centre is used. The pointer is not owned, so the source has to outlive
// its use here.
std::atomic<CIndexDataSource*> g_pOwnSource{nullptr};

// A style by its name; a line where the name is none of them.
struct T_StyleName {
  const char16_t* name;
  E_IndexDrawStyle style;
};
template <size_t N>
E_IndexDrawStyle StyleByName(const T_StyleName (&aRows)[N], const CString& StrName) {
  for (const T_StyleName& r : aRows)
    if (StrName == r.name) return r.style;
  return EIDSLine;
}

E_IndexDrawStyle StyleOfWord(const CString& StrWord) {
  static const T_StyleName kRows[] = {
      {u"COLORSTICK", EIDSColorStick}, {u"STICK", EIDSStick},       {u"VOLSTICK", EIDSVolStick},
      {u"LINESTICK", EIDSLineStick},   {u"CROSSDOT", EIDSCrossDot}, {u"CIRCLEDOT", EIDSCircleDot},
      {u"BUYCASE", EIDSBuyCase},       {u"SELLCASE", EIDSSellCase}, {u"NODRAW", EIDSNoDraw}};
  return StyleByName(kRows, StrWord);
}

// Several drawings share a style. DRAWBAND, FILLRGN and VERTLINE become sticks, and
// FillIndexOutArray sets them apart from real sticks by an lParam1 of -1.
E_IndexDrawStyle StyleOfDrawing(const CString& StrName) {
  static const T_StyleName kRows[] = {
      {u"DRAWICON", EIDSDrawIcon},     {u"DRAWLINE", EIDSDrawLine},   {u"POLYLINE", EIDSPolyLine},
      {u"DRAWTEXT", EIDSDrawText},     {u"DRAWNUMBER", EIDSDrawText}, {u"DRAWKLINE", EIDSDrawKLine},
      {u"DRAWKLINE2", EIDSDrawKLine2}, {u"STICKLINE", EIDSStickLine}, {u"RSTICKLINE", EIDSRStickLine},
      {u"DRAWBAND", EIDSStickLine},    {u"FILLRGN", EIDSStickLine},   {u"VERTLINE", EIDSStickLine},
      {u"PARTLINE", EIDSLine}};
  return StyleByName(kRows, StrName);
}

// A drawing argument as an integer, clamped (never an undefined conversion).
long ToLong(float f) {
  // NaN is the one value that is not equal to itself; it becomes 0.
  if (!(f == f)) return 0;
  // As a float the constant rounds up to 2147483648, so >= catches each value too large for a
  // 32-bit long: 3e9 gives 2147483647.
  if (f >= 2147483647.f) return 2147483647L;
  // Written as a subtraction because 2147483648 alone does not fit a 32-bit long.
  if (f <= -2147483648.f) return -2147483647L - 1;
  return static_cast<long>(f);
}

float* CopyValues(const float* p, int n) {
  if (!p) return nullptr;
  // At least one element is allocated, so null means that the engine gave no array and not that
  // there are no bars.
  float* out = new float[static_cast<size_t>(n > 0 ? n : 1)];
  if (n > 0) std::memcpy(out, p, sizeof(float) * static_cast<size_t>(n));
  return out;
}

CString NumberText(float f) {
  CString s;
  s.Format(u"%.2f", static_cast<double>(f));
  return s;
}

}  // namespace

CIndexDataSource* GetCenterIndexDataSource() {
  // Created on the first call and shared from then on; callers must not delete it.
  static CCenterIndexDataSource source;
  return &source;
}

void SetFormulaDataSource(CIndexDataSource* pSource) { g_pOwnSource = pSource; }

CIndexDataSource* GetActiveIndexDataSource() {
  CIndexDataSource* p = g_pOwnSource.load();
  return p ? p : GetCenterIndexDataSource();
}

// Expects a fresh out, because the array pointers are assigned without freeing earlier ones.
// pContent may be null; then the moving average names and the screen mark are left out. Outputs
// beyond KMaxIndexOut are dropped.
void FillIndexOutArray(const CFormulaEngine& engine, const CFormularContent* pContent, T_IndexOutArray& out) {
  const int n = engine.GetBarCount();
  out.iIndexNum = 0;
  const int lines = std::min(engine.GetOutputCount(), KMaxIndexOut);
  for (int k = 0; k < lines; ++k) {
    const T_FormulaStmt& st = engine.GetOutputStmt(k);
    T_IndexOut& o = out.index[k];
    o.iPointNum = n;
    o.pPoint = CopyValues(engine.GetOutputValues(k, 0), n);
    o.StrName = st.m_StrName;
    // Line k is named after parameter k: values 5, 10 and 20 give MA5, MA10 and MA20.
    // m_aDefaultVals comes first, and the parameter's own default is used where that array is
    // shorter.
    if (pContent && pContent->m_iSpecialKind == ESIKMa && k < pContent->m_iParamNum) {
      const float v =
          k < pContent->m_aDefaultVals.GetSize() ? pContent->m_aDefaultVals[k] : pContent->m_aParams[k].m_fDefault;
      o.StrName.Format(u"MA%.0f", static_cast<double>(v));
    }
    o.dwColor = st.m_dwColor;
    o.iStyleEx = (st.m_iThick > 0 ? st.m_iThick & EIDSEThickMask : 0) |
                 ((st.m_dwLineFlags & KLineDotLine) ? EIDSEDotLine : 0) |
                 ((st.m_dwLineFlags & KLineNoText) ? EIDSENoText : 0);
    o.lParam2 = static_cast<long>(static_cast<int32_t>(st.m_dwColor));  // -1: the view's colour
    // The tests below run from weak to strong, each overwriting the one before: a line with both
    // KLineDotLine and KLineNoDraw ends as EIDSNoDraw. A drawing function further down overrides
    // them all.
    o.eIndexDrawType = EIDSLine;
    if (st.m_iStyle >= 0) o.eIndexDrawType = StyleOfWord(GetFormulaFunctionInfo(st.m_iStyle).m_StrName);
    if (st.m_dwLineFlags & KLineDotLine) o.eIndexDrawType = EIDSDotLine;
    if (st.m_dwLineFlags & KLinePointDot) o.eIndexDrawType = EIDSPointDot;
    if (st.m_dwLineFlags & KLineNoTitle) o.eIndexDrawType = EIDSNoTitle;
    if (st.m_dwLineFlags & KLineNoDraw) o.eIndexDrawType = EIDSNoDraw;
    const int drawing = engine.GetOutputDrawing(k);
    if (drawing >= 0) {
      const CString& StrFn = GetFormulaFunctionInfo(drawing).m_StrName;
      o.eIndexDrawType = StyleOfDrawing(StrFn);
      o.pPointExtra1 = CopyValues(engine.GetOutputValues(k, 1), n);
      o.pPointExtra2 = CopyValues(engine.GetOutputValues(k, 2), n);
      o.pPointExtra3 = CopyValues(engine.GetOutputValues(k, 3), n);
      if (StrFn == u"DRAWICON") o.lParam1 = ToLong(engine.GetOutputArg(k, 2, 1.f));
      if (StrFn == u"DRAWLINE") o.lParam1 = ToLong(engine.GetOutputArg(k, 4, 0.f));
      if (StrFn == u"STICKLINE" || StrFn == u"RSTICKLINE") {
        // the width (0 the bar's), 0x10000 hollow
        o.lParam1 = std::clamp(ToLong(engine.GetOutputArg(k, 3, 0.f)), 0L, 0xFFFFL);
        // The clamp confined the width to the low 16 bits, so the flag cannot collide with it:
        // width 3, hollow, gives 0x10003.
        if (engine.GetOutputArg(k, 4, 0.f) != 0.f) o.lParam1 |= 0x10000;
      }
      if (StrFn == u"DRAWBAND" || StrFn == u"FILLRGN" || StrFn == u"VERTLINE") o.lParam1 = -1;  // the whole bar
      if (StrFn == u"DRAWBAND") {
        // Replaces the line's colour set above: argument 1 goes to lParam2 and argument 3 to
        // dwColor.
        o.lParam2 = ToLong(engine.GetOutputArg(k, 1, -1.f));
        o.dwColor = static_cast<DWORD>(ToLong(engine.GetOutputArg(k, 3, -1.f)));
      }
      if (StrFn == u"VERTLINE") o.lParam2 = ToLong(engine.GetOutputArg(k, 1, -1.f));
      if (StrFn == u"DRAWKLINE2") {
        // a body without shadows: close in the main array, open in the first extra one
        std::swap(o.pPoint, o.pPointExtra3);
        // After the swap pPointExtra3 holds value array 0. It is freed together with array 2,
        // which leaves array 3 in pPoint and array 1 in pPointExtra1. Both pointers are then set
        // to null because the destructor deletes them too.
        delete[] o.pPointExtra2;
        delete[] o.pPointExtra3;
        o.pPointExtra2 = o.pPointExtra3 = nullptr;
      }
      if (StrFn == u"DRAWKLINE2") o.iKlineDrawType = static_cast<int32_t>(ToLong(engine.GetOutputArg(k, 4, 0.f)));
      if (StrFn == u"DRAWTEXT" || StrFn == u"DRAWNUMBER") {
        const CString StrText = engine.GetOutputText(k);
        // DRAWNUMBER writes a number of its own at each bar, DRAWTEXT the same text everywhere.
        // Bars without a value in pPoint get no text.
        const float* num = StrFn == u"DRAWNUMBER" ? engine.GetOutputValues(k, 1) : nullptr;
        o.aStrExtraData.SetSize(n);
        for (int i = 0; i < n; ++i)
          if (o.pPoint[i] != KIndexValueNone) o.aStrExtraData[i] = num ? NumberText(num[i]) : StrText;
      }
    }
    if (pContent && pContent->BeNeedScreenKLineNum()) o.StrExtraData = u"SCREEN_ACCORDING";
    // Raised once the line is complete, so the count covers filled entries alone.
    out.iIndexNum = k + 1;
  }
  out.iStatus = 1;
}

// A whole computation that keeps nothing for the next call. Returns nullptr without content or
// when compiling or computing fails; otherwise the caller owns the array.
T_IndexOutArray* formula_index(CMerch* pMerch, CFormularContent* pContent, const CArray<CKLine>& aKLines,
                               MerchExtraInfo* pExtra) {
  if (!pContent) return nullptr;
  CFormulaEngine engine;
  if (!engine.Compile(*pContent)) return nullptr;
  std::vector<Kline> bars(static_cast<size_t>(aKLines.GetSize()));
  for (INT_PTR i = 0; i < aKLines.GetSize(); ++i)
    bars[static_cast<size_t>(i)] = CCenterIndexDataSource::ToBar(aKLines[i]);
  engine.SetContext(pMerch, pExtra);
  if (!engine.Compute(bars.data(), static_cast<int>(bars.size()))) return nullptr;
  auto* out = new T_IndexOutArray;
  FillIndexOutArray(engine, pContent, *out);
  return out;
}

namespace {

// The bytes as they lie, two a unit (an odd last one with a zero byte).
void AppendBits(std::u16string& s, const void* p, size_t n) {
  const size_t at = s.size();
  s.resize(at + (n + 1) / 2);
  std::memcpy(&s[at], p, n);
}

void AppendText(std::u16string& s, const CString& Str) { s.append(Str.GetString(), static_cast<size_t>(Str.GetLength())); }

// What decides a computation besides its bars: the formula text, name and
// parameter values, the merch and the extra information.
void ComputationKey(CMerch* pMerch, const CFormularContent& c, const MerchExtraInfo* x, std::u16string& s) {
  // Cleared and not replaced, so the string keeps its room from call to call. Parameter values go
  // in as raw bits, so even a difference too small to show in printed text makes another key.
  s.clear();
  AppendText(s, c.m_StrName);
  s += u'\n';
  AppendText(s, c.m_StrFormular);
  s += u'\n';
  for (int i = 0; i < c.m_iParamNum && i < KMaxFormularParams; ++i) {
    const float v = i < c.m_aDefaultVals.GetSize() ? c.m_aDefaultVals[i] : c.m_aParams[i].m_fDefault;
    AppendText(s, c.m_aParams[i].m_StrName);
    s += u'=';
    AppendBits(s, &v, sizeof v);
  }
  AppendBits(s, &pMerch, sizeof pMerch);
  // The sign records whether extra information follows, so a key without it cannot equal one with
  // it.
  s += x ? u'+' : u'-';
  if (x) {
    const long v[] = {x->lShowNum, x->lShowFirst, static_cast<long>(x->iPeriod), x->lUserMinutes, x->lUserDays};
    AppendBits(s, v, sizeof v);
    AppendBits(s, &x->pMerch, sizeof x->pMerch);
    AppendBits(s, &x->pNode, sizeof x->pNode);
    // Added by its characters, so the same code held in another string object gives the same key.
    AppendText(s, x->StrRefIndexCode);
  }
}

bool SameKey(const std::u16string& a, const std::u16string& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0;
}


}  // namespace

// Tells whether bars from up to, but not including, n are the ones last computed. Close and time
// are compared first, as they need no conversion; the whole bar is converted only if they agree.
// m_aBars has to hold at least n bars.
bool CIndexComputation::SameHead(const CArray<CKLine>& aKLines, size_t from, size_t n) const {
  const CKLine* k = aKLines.GetData();
  const Kline* b = m_aBars.data();
  for (size_t i = from; i < n; ++i)
    if (k[i].m_fPriceClose != b[i].close || k[i].m_TimeCurrent.GetTime() != b[i].day ||
        !SameKline(CCenterIndexDataSource::ToBar(k[i]), b[i]))
      return false;
  return true;
}

// Gives the index from which SameHead has to compare; 0 means all. The record of changes is used
// only for the same series, with a revision that has moved and a known first change. If that is
// 480 in a series of 500, bars 480 to 498 are compared and bar 499 is taken anew.
size_t CIndexComputation::FirstToCompare(const CKLineChanges* pChanges) const {
  INT_PTR first = 0;
  // a stamp that did not move may stand beside a change not told: every bar is compared
  if (!pChanges || pChanges->Series() != m_uSeenSeries || pChanges->Revision() == m_uSeenRevision ||
      !pChanges->FirstChangedSince(m_uSeenRevision, first))
    return 0;
  return static_cast<size_t>(std::max<INT_PTR>(0, first));
}

CIndexComputation::CIndexComputation() = default;
CIndexComputation::~CIndexComputation() = default;

// Emptying the key is what forces a whole computation next time. The engine object itself stays
// and is compiled again then.
void CIndexComputation::Reset() {
  m_StrKey.clear();
  m_aBars.clear();
  m_pKept.reset();
  m_bKeptOnlyNewest = false;
  m_uSeenSeries = m_uSeenRevision = 0;
}

// Brings the engine in step with the bars, by an update if possible and otherwise by a whole
// computation. When compiling, computing or updating fails, m_StrKey is left empty; a built key
// always contains line breaks, so the next call cannot match it and computes everything.
bool CIndexComputation::Advance(CMerch* pMerch, CFormularContent* pContent, const CArray<CKLine>& aKLines,
                                MerchExtraInfo* pExtra, const CKLineChanges* pChanges) {
  m_bIncremental = false;
  // Read before the bars are compared, so that a change told while this runs still counts as
  // unseen at the next call.
  const uint64_t seenSeries = pChanges ? pChanges->Series() : 0, seenRevision = pChanges ? pChanges->Revision() : 0;
  if (!pContent) return false;
  // written into a kept buffer: a push allocates nothing for it
  std::u16string& key = m_StrScratchKey;
  ComputationKey(pMerch, *pContent, pExtra, key);
  // With 500 bars held, 500 now means that the newest may have changed and 501 that one was
  // appended; 499 or 502 lead to a whole computation. In the appended case bar 499 is compared as
  // well, since it is no longer the newest. Requiring two held bars also keeps n - 1 from wrapping
  // below zero.
  const size_t n = static_cast<size_t>(aKLines.GetSize()), had = m_aBars.size();
  // only the newest bar may be new: every one before it is the one computed
  bool update = m_pEngine && SameKey(key, m_StrKey) && had >= 2 && (n == had || n == had + 1) &&
                SameHead(aKLines, std::min(FirstToCompare(pChanges), n - 1), n - 1);
  // Stays zero unless this call succeeds; the values read above are stored at the end.
  m_uSeenSeries = m_uSeenRevision = 0;
  if (update) {
    // The resize may move the bars, so the engine is given the data pointer again below.
    m_aBars.resize(n);
    m_aBars[n - 1] = CCenterIndexDataSource::ToBar(aKLines[static_cast<INT_PTR>(n - 1)]);
    if (!m_pEngine->UpdateLast(m_aBars.data(), static_cast<int>(n))) {
      Reset();
      return false;
    }
    m_bIncremental = m_pEngine->LastUpdateWasIncremental();
  } else {
    m_StrKey.clear();
    if (!m_pEngine) m_pEngine = std::make_unique<CFormulaEngine>();
    if (!m_pEngine->Compile(*pContent)) return false;
    m_aBars.resize(n);
    for (size_t i = 0; i < n; ++i) m_aBars[i] = CCenterIndexDataSource::ToBar(aKLines[static_cast<INT_PTR>(i)]);
    m_pEngine->SetContext(pMerch, pExtra);
    if (!m_pEngine->Compute(m_aBars.data(), static_cast<int>(n))) return false;
    // m_StrKey was cleared above, so the swap stores the new key and leaves the old buffer to the
    // scratch string for the next call.
    m_StrKey.swap(key);
  }
  m_uSeenSeries = seenSeries;
  m_uSeenRevision = seenRevision;
  return true;
}

// The result is new each time and the caller has to delete it. The kept array is dropped, so the
// next ComputeKept fills one from scratch.
T_IndexOutArray* CIndexComputation::Compute(CMerch* pMerch, CFormularContent* pContent, const CArray<CKLine>& aKLines,
                                            MerchExtraInfo* pExtra, const CKLineChanges* pChanges) {
  m_pKept.reset();  // the engine moves on without it
  m_bKeptOnlyNewest = false;
  if (!Advance(pMerch, pContent, aKLines, pExtra, pChanges)) return nullptr;
  auto* out = new T_IndexOutArray;
  FillIndexOutArray(*m_pEngine, pContent, *out);
  return out;
}

// Brings the kept array up to date by writing one value per line. That is enough only after an
// incremental update, which is why ComputeKept tests m_bIncremental first. The first loop checks
// all lines before the second writes any, so a refusal never leaves the array half changed.
bool CIndexComputation::RefreshKept() {
  const CFormulaEngine& engine = *m_pEngine;
  T_IndexOutArray& out = *m_pKept;
  const int n = engine.GetBarCount();
  const int lines = std::min(engine.GetOutputCount(), KMaxIndexOut);
  if (n < 1 || out.iIndexNum != lines || static_cast<int>(m_aKeptRoom.size()) != lines) return false;
  for (int k = 0; k < lines; ++k) {
    const T_IndexOut& o = out.index[k];
    // drawings carry more than one array and texts: they are filled whole
    if (engine.GetOutputDrawing(k) >= 0 || !o.pPoint || o.pPointExtra1 || o.pPointExtra2 || o.pPointExtra3 ||
        (o.iPointNum != n && o.iPointNum + 1 != n) || !engine.GetOutputValues(k, 0))
      return false;
  }
  for (int k = 0; k < lines; ++k) {
    T_IndexOut& o = out.index[k];
    if (n > m_aKeptRoom[static_cast<size_t>(k)]) {
      // room for the pushes ahead: growth by half, one copy per many appended bars
      const int room = n + n / 2 + 16;
      float* grown = new float[static_cast<size_t>(room)];
      // iPointNum still holds the old count here, so just the filled values are copied. With room
      // for 1000 and n at 1001 the new room is 1001 + 500 + 16 = 1517, enough for 516 more bars
      // before the next copy.
      std::memcpy(grown, o.pPoint, sizeof(float) * static_cast<size_t>(o.iPointNum));
      delete[] o.pPoint;
      o.pPoint = grown;
      m_aKeptRoom[static_cast<size_t>(k)] = room;
    }
    o.iPointNum = n;
    // Overwrites the last value if the count is unchanged, or fills the new place if a bar was
    // appended.
    o.pPoint[n - 1] = engine.GetOutputValues(k, 0)[n - 1];
  }
  return true;
}

// The array belongs to this object and is changed in place. The pointer may end with the next call
// of ComputeKept, Compute or Reset, so callers must not delete it or hold it beyond that.
const T_IndexOutArray* CIndexComputation::ComputeKept(CMerch* pMerch, CFormularContent* pContent,
                                                      const CArray<CKLine>& aKLines, MerchExtraInfo* pExtra,
                                                      const CKLineChanges* pChanges) {
  const bool inStep = m_pKept != nullptr;
  // Read before Advance, which changes the engine's bar count. A kept array exists only after a
  // successful Advance, so the engine is there when inStep is true.
  const int had = inStep ? m_pEngine->GetBarCount() : -1;
  m_bKeptOnlyNewest = false;
  if (!Advance(pMerch, pContent, aKLines, pExtra, pChanges)) {
    m_pKept.reset();
    return nullptr;
  }
  if (inStep && m_bIncremental && RefreshKept()) {
    // True from 500 to 500 bars, where one value per line was rewritten; false from 500 to 501,
    // where the arrays grew and may have moved.
    m_bKeptOnlyNewest = m_pEngine->GetBarCount() == had;
    return m_pKept.get();
  }
  m_pKept = std::make_unique<T_IndexOutArray>();
  FillIndexOutArray(*m_pEngine, pContent, *m_pKept);
  m_aKeptRoom.assign(static_cast<size_t>(m_pKept->iIndexNum), 0);
  // The room starts at the exact count, so the first appended bar makes RefreshKept allocate a
  // larger array.
  for (int k = 0; k < m_pKept->iIndexNum; ++k) m_aKeptRoom[static_cast<size_t>(k)] = m_pKept->index[k].iPointNum;
  return m_pKept.get();
}
