/*
 * Holds the colours and fonts of the terminal's views: built-in defaults, the user's
 * default_face.ini, named styles, and overrides per view class or child frame. SetIoViewObjects
 * registers the view types first; Contruct then builds the skin's key names, loads the defaults,
 * fills the override and style lists, and lets the saved XML replace entries. The key names tie
 * the parts together, since the ini lookup, the default tables and the XML all find a value by the
 * same suffixed string. The getters afterwards read the loaded arrays, with a spare last slot
 * answering for out-of-range indexes.
 */
#include "FaceScheme.h"

#include "FontFactory.h"
#include "IoViewObject.h"
#include "IoViewTypeLookup.h"
#include "PathFactory.h"
#include "Profile.h"
#include "SkinManager.h"

#include <algorithm>
#include <cstring>

// Points to the scheme constructed last; the destructor clears it only if it still refers to the
// object being destroyed.
CFaceScheme* CFaceScheme::s_Instance = nullptr;
int CFaceScheme::s_init = 0;
int CFaceScheme::m_nIoViewObjectCount = 0;
// Borrowed from the caller of SetIoViewObjects, not copied, so the table must outlive its use
// here.
const T_IoViewObject* CFaceScheme::m_pastIoViewObjects = nullptr;

namespace {

// clang-format off
T_SysColorObject s_aSysColors[ESCCount] = {
    {u"背景", ESCBackground, 0x282223, CString(), u"ESCBackground"},
    {u"文字", ESCText, 0xC7C1BB, CString(), u"ESCText"},
    {u"坐标轴", ESCChartAxisLine, 0x323232, CString(), u"ESCChartAxisLine"},
    {u"阳线", ESCKLineRise, 0x3232FF, CString(), u"ESCKLineRise"},  // RGB(255, 50, 50): rising candles are red
    {u"平盘线", ESCKLineKeep, 0xFFFFFF, CString(), u"ESCKLineKeep"},
    {u"阴线", ESCKLineFall, 0xFFFF54, CString(), u"ESCKLineFall"},
    {u"列表上涨字", ESCRise, 0x3D3DFF, CString(), u"ESCRise"},
    {u"列表平盘字", ESCKeep, 0xD6D0C9, CString(), u"ESCKeep"},
    {u"列表下跌字", ESCFall, 0x52DF00, CString(), u"ESCFall"},
    {u"成交量颜色", ESCVolume, 0xC7C1BB, CString(), u"ESCVolume"},
    {u"成交金额颜色", ESCAmount, 0xFFFFFF, CString(), u"ESCAmount"},
    {u"表格标题", ESCGridTitle, 0xE0FFFF, CString(), u"ESCGridTitle"},
    {u"表格网格线", ESCGridLine, 0x606060, CString(), u"ESCGridLine"},
    {u"表格选择项背景色", ESCGridSelected, 0x762C2A, CString(), u"ESCGridSelected"},
    {u"表格固定项背景色", ESCGridFixedBk, 0x282223, CString(), u"ESCGridFixedBk"},
    {u"分割条颜色", ESCSpliter, 0x000000, CString(), u"ESCSpliter"},
    {u"报价表成交量颜色", ESCVolumn2, 0xD6D0C9, CString(), u"ESCVolumn2"},
    {u"指标线1", ESCGuideLine1, 0xFFFFFF, CString(), u"ESCGuideLine1"},
    {u"指标线2", ESCGuideLine2, 0x00FFFF, CString(), u"ESCGuideLine2"},
    {u"指标线3", ESCGuideLine3, 0xFF00FF, CString(), u"ESCGuideLine3"},
    {u"指标线4", ESCGuideLine4, 0x10D010, CString(), u"ESCGuideLine4"},
    {u"指标线5", ESCGuideLine5, 0x0000FF, CString(), u"ESCGuideLine5"},
    {u"指标线6", ESCGuideLine6, 0xAAAAAA, CString(), u"ESCGuideLine6"},
    {u"指标线7", ESCGuideLine7, 0x1010D0, CString(), u"ESCGuideLine7"},
    {u"指标线8", ESCGuideLine8, 0x1010D0, CString(), u"ESCGuideLine8"},
    {u"指标线9", ESCGuideLine9, 0x10D010, CString(), u"ESCGuideLine9"},
    {u"指标线10", ESCGuideLine10, 0x10D010, CString(), u"ESCGuideLine10"},
    {u"指标线11", ESCGuideLine11, 0x10D0D0, CString(), u"ESCGuideLine11"},
    {u"指标线12", ESCGuideLine12, 0x0000FF, CString(), u"ESCGuideLine12"},
    {u"指标线13", ESCGuideLine13, 0xD05050, CString(), u"ESCGuideLine13"},
    {u"指标线14", ESCGuideLine14, 0x8B2268, CString(), u"ESCGuideLine14"},
    {u"指标线15", ESCGuideLine15, 0x10D010, CString(), u"ESCGuideLine15"},
    {u"指标线16", ESCGuideLine16, 0xD05050, CString(), u"ESCGuideLine16"},
    {u"即时更新", ESCRealtimeUpdates, 0xFFFF00, CString(), u"ESCRealtimeUpdates"},
    {u"股票名称栏位", ESCStock_Name, 0xE0FFFF, CString(), u"ESCStock_Name"},
    {u"价位栏位", ESCPriceField, 0xE0FFFF, CString(), u"ESCPriceField"},
    {u"买入经纪栏位", ESCBuyBrokerage, 0x5BADFF, CString(), u"ESCBuyBrokerage"},
    {u"卖出经纪栏位", ESCSellBrokerage, 0x00FF00, CString(), u"ESCSellBrokerage"},
    {u"差价/买卖单位栏位", ESCSpreadsTrading, 0xE0FFFF, CString(), u"ESCSpreadsTrading"},
    {u"相关新闻栏位", ESCNews, 0xE0FFFF, CString(), u"ESCNews"},
    {u"相关股号栏位", ESCRelatedStocks, 0x8CB4D2, CString(), u"ESCRelatedStocks"},
    {u"市值/市盈率栏位", ESCStockMvPE, 0xE0FFFF, CString(), u"ESCStockMvPE"},
    {u"其他栏位", ESCOtherFilds, 0xE0FFFF, CString(), u"ESCOtherFilds"},
    {u"分隔线", ESCSeparator, 0xC0C0C0, CString(), u"ESCSeparator"},
    {u"时间", ESCTime, 0xE0FFFF, CString(), u"ESCTime"},
    {u"商品名称", ESCProductName, 0xE0FFFF, CString(), u"ESCProductName"},
    {u"商品代码", ESCProductCode, 0x5BADFF, CString(), u"ESCProductCode"},
    {u"最新价", ESCLatestPrice, 0xFFFFFF, CString(), u"ESCLatestPrice"},
    {u"开盘", ESCStockOpening, 0xE4E4E4, CString(), u"ESCStockOpening"},
    {u"最高", ESCHighest, 0x9933FF, CString(), u"ESCHighest"},
    {u"最低", ESCLowest, 0x98FB98, CString(), u"ESCLowest"},
    {u"昨日收盘", ESCYesterdayClose, 0xC07B7B, CString(), u"ESCYesterdayClose"},
    {u"单量", ESCSingleVolume, 0x9999FF, CString(), u"ESCSingleVolume"},
    {u"总量", ESCTotal, 0x9999FF, CString(), u"ESCTotal"},
    {u"空盘量", ESCEmptyVolume, 0x9933FF, CString(), u"ESCEmptyVolume"},
    {u"买量", ESCBuyVolume, 0x0000FF, CString(), u"ESCBuyVolume"},
    {u"卖量", ESCSellVolume, 0x66CC99, CString(), u"ESCSellVolume"},
    {u"涨跌", ESCChange, 0x9933FF, CString(), u"ESCChange"},
    {u"涨跌幅", ESCChangeVolume, 0x0000FF, CString(), u"ESCChangeVolume"},
    {u"外盘量", ESCOutsieVolume, 0x9999FF, CString(), u"ESCOutsieVolume"},
    {u"内盘量", ESCInsideVolume, 0x9999FF, CString(), u"ESCInsideVolume"},
    {u"振幅", ESCAmplitude, 0xC07B7B, CString(), u"ESCAmplitude"},
    {u"昨日总量", ESCYesterdayTotal, 0x9999FF, CString(), u"ESCYesterdayTotal"},
    {u"均价", ESCAveragePrice, 0xC09E7D, CString(), u"ESCAveragePrice"},
    {u"银行", ESCBank, 0xE4E4E4, CString(), u"ESCBank"},
    {u"滑鼠游标", ESCKMouseCursor, 0xFFFFFF, CString(), u"ESCKMouseCursor"},
};

// The light styles' defaults where they differ from the dark ones: a white ground, dark text and lines.
const std::pair<E_SysColor, COLORREF> kLightColors[] = {
    {ESCBackground, 0xFFFFFF},   {ESCText, 0x333333},          {ESCChartAxisLine, 0xC8C8C8},
    {ESCKLineKeep, 0x000000},    {ESCKLineFall, 0x00A000},     {ESCRise, 0x0000D0},
    {ESCKeep, 0x333333},         {ESCFall, 0x009000},          {ESCVolume, 0x333333},
    {ESCAmount, 0x000000},       {ESCGridTitle, 0x333333},     {ESCGridLine, 0x808080},
    {ESCGridSelected, 0xF5DEC8}, {ESCGridFixedBk, 0xF2F2F2},   {ESCSpliter, 0xC0C0C0},
    {ESCVolumn2, 0x333333},      {ESCGuideLine1, 0x000000},    {ESCGuideLine2, 0x0080C0},
    {ESCRealtimeUpdates, 0xC08000}, {ESCStock_Name, 0x333333}, {ESCPriceField, 0x333333},
    {ESCSpreadsTrading, 0x333333}, {ESCNews, 0x333333},        {ESCStockMvPE, 0x333333},
    {ESCOtherFilds, 0x333333},   {ESCSeparator, 0xA0A0A0},     {ESCTime, 0x333333},
    {ESCProductName, 0x333333},  {ESCProductCode, 0x0060C0},   {ESCLatestPrice, 0x000000},
    {ESCStockOpening, 0x333333}, {ESCLowest, 0x009000},        {ESCBank, 0x333333},
    {ESCKMouseCursor, 0x000000},
};

// Styles 3 and 4 are the light ones (the names below).
bool IsLightStyle(int iStyle) { return iStyle == 3 || iStyle == 4; }

// Looks in the light table first for styles 3 and 4 and falls back to the common default. For
// style 3, ESCRise gives 0x0000D0, while ESCKLineRise has no light entry and stays 0x3232FF.
// Values are COLORREFs, with red in the lowest byte.
COLORREF StyleDefault(int iStyle, const T_SysColorObject& c) {
  if (IsLightStyle(iStyle))
    for (const auto& [color, light] : kLightColors)
      if (color == c.m_eColor) return light;
  return c.m_clrDefault;
}

// Four numbers for each of four fonts. Face names are not here, because InitFontsAsDefault
// supplies their default itself. The key text, including the spelling "Weigth", must match the
// strings in the QT_FONT_KEY list below, or the lookup by key finds nothing and yields 0.
T_SysDefaultFontObject s_aSysDefaultFonts[16] = {
    {u"BigFontHeight", CString(), -15},    {u"BigFontWeigth", CString(), 400},
    {u"BigFontCharSet", CString(), 0},     {u"BigFontOutPrecision", CString(), 3},
    {u"NormalFontHeight", CString(), -14}, {u"NormalFontWeigth", CString(), 400},
    {u"NormalFontCharSet", CString(), 0},  {u"NormalFontOutPrecision", CString(), 3},
    {u"SmallFontHeight", CString(), -13},  {u"SmallFontWeigth", CString(), 400},
    {u"SmallFontCharSet", CString(), 0},   {u"SmallFontOutPrecision", CString(), 3},
    {u"TextFontHeight", CString(), -15},   {u"TextFontWeigth", CString(), 400},
    {u"TextFontCharSet", CString(), 0},    {u"TextFontOutPrecision", CString(), 0},
};
// clang-format on

const char16_t* const kStyleNames[5] = {u"自定义", u"深色红跌绿涨", u"深色红涨绿跌", u"浅色红跌绿涨", u"浅色红涨绿跌"};

// Negative heights measure the character height without internal leading, so a lower number is a
// larger font. GetFontHeight needs this descending order and exactly eight entries, as it uses
// index 7 for the last one.
const int kUsableHeights[8] = {-11, -12, -13, -15, -16, -19, -21, -24};

// Passed as the default when reading an ini number, so getting it back means the key is absent. A
// stored 9999 therefore also selects the built-in default.
constexpr unsigned kMissing = 9999;

// The five cached font objects (four fonts and the spare one).
CFont* s_apFontCache[ESFCount + 1] = {};
// Its static destructor frees the cached fonts at program exit. Pointers handed out by
// GetSysFontObject must not be used after that.
struct FontCacheRelease {
  ~FontCacheRelease() {
    for (CFont*& f : s_apFontCache) {
      delete f;
      f = nullptr;
    }
  }
} s_fontCacheRelease;

LOGFONTW MessageFont() {
  NONCLIENTMETRICSW ncm;
  std::memset(&ncm, 0, sizeof ncm);
  // The call needs the structure size filled in. If it fails, the zeroed LOGFONTW is returned.
  ncm.cbSize = sizeof ncm;
  LOGFONTW lf;
  std::memset(&lf, 0, sizeof lf);
  if (::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0)) lf = ncm.lfMessageFont;
  return lf;
}

void CopyFaceName(LOGFONTW& lf, const CString& StrName) {
  std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
  // Leaves room for the terminator: a name of 40 characters is cut to 31, and the zeroed last
  // element ends it.
  const int n = std::min(StrName.GetLength(), int(LF_FACESIZE) - 1);
  std::memcpy(lf.lfFaceName, StrName.GetString(), size_t(n) * sizeof(char16_t));
}

}  // namespace

// ---- CFontNode and the override records ----

CFontNode::CFontNode() { m_stLogfont = MessageFont(); }

CFontNode& CFontNode::operator=(const CFontNode& other) {
  if (this != &other) m_stLogfont = other.m_stLogfont;
  return *this;
}

void CFontNode::SetFont(const LOGFONTW* pFont) {
  // A null pointer keeps the current font, and passing the node's own font is a no-op.
  if (pFont && pFont != &m_stLogfont) m_stLogfont = *pFont;
}

T_IoViewTypeFaceObject::T_IoViewTypeFaceObject() : m_pIoViewClass(nullptr), m_aColors{} {}

// Null arrays are allowed: the colours then stay 0 and the fonts stay the message font. Otherwise
// pColors must hold ESCCount entries and pFonts ESFCount, and both are copied.
T_IoViewTypeFaceObject::T_IoViewTypeFaceObject(CRuntimeClass* pClass, const COLORREF* pColors, const CFontNode* pFonts)
    : m_pIoViewClass(pClass), m_aColors{} {
  if (pColors) std::copy(pColors, pColors + ESCCount, m_aColors);
  if (pFonts) std::copy(pFonts, pFonts + ESFCount, m_aFonts);
}

T_ChildFrameFaceObject::T_ChildFrameFaceObject() : m_pChildFrame(nullptr), m_aColors{} {}

// The window pointer is kept only as a lookup key. Call DelChildFrameFaceObject when the frame
// goes away, otherwise a later window at the same address would pick up its record.
T_ChildFrameFaceObject::T_ChildFrameFaceObject(CWnd* pWnd, const COLORREF* pColors, const CFontNode* pFonts)
    : m_pChildFrame(pWnd), m_aColors{} {
  if (pColors) std::copy(pColors, pColors + ESCCount, m_aColors);
  if (pFonts) std::copy(pFonts, pFonts + ESFCount, m_aFonts);
}

// ---- life and load ----

CFaceScheme::CFaceScheme() : m_aSysColors{}, m_aNowUseColors{} {
  // The extra slot past the last colour is white and serves as the answer for an invalid colour
  // index.
  m_aSysColors[ESCCount] = 0xFFFFFF;
  s_Instance = this;
}

CFaceScheme::~CFaceScheme() {
  if (s_Instance == this) s_Instance = nullptr;
}

void CFaceScheme::SetIoViewObjects(int nCount, const T_IoViewObject* pObjects) {
  // A null table forces the count to 0 and a negative count becomes 0, so the loops over the table
  // do not run in either case.
  m_nIoViewObjectCount = pObjects ? std::max(0, nCount) : 0;
  m_pastIoViewObjects = pObjects;
  SetIoViewTypeTable(m_nIoViewObjectCount, pObjects);
}

// Call SetIoViewObjects before this, because the registered types decide which face records are
// created and which XML elements are recognised. The steps below depend on each other's results
// and must keep their order.
void CFaceScheme::Contruct(CString StrUserName) {
  m_StrUserName = StrUserName;
  // Must come first: the ini and XML lookups compare against m_StrKey, which this call fills for
  // the current skin.
  ChangeColorAndFontKeyName();
  s_init = 1;
  InitFontsAsDefault();
  // the views' faces start from the skin's own style: dark on the black skin, light on the white one
  const int style = CSkinManager::Ins().GetSkinType() == ESTWhite ? 3 : 1;
  InitColorsAsDefault(style);
  for (int i = 0; i < ESFCount; ++i) m_aNowUseFonts[i] = m_aSysFonts[i];
  // The colours in use start at 0 and are not taken from the style; SetNowUseColors supplies them.
  std::fill(m_aNowUseColors, m_aNowUseColors + ESCCount, 0);

  m_aIoViewTypeFaceObjects.RemoveAll();
  // Empties the list and sets its growth step to twice the number of view types, at least 1. With
  // 12 types the array grows by 24 entries at a time.
  m_aIoViewTypeFaceObjects.SetSize(0, std::max(1, 2 * m_nIoViewObjectCount));
  for (int i = 0; i < m_nIoViewObjectCount; ++i)
    m_aIoViewTypeFaceObjects.Add(
        T_IoViewTypeFaceObject(m_pastIoViewObjects[i].m_pRuntimeClass, m_aSysColors, m_aSysFonts));

  m_aStyleData.RemoveAll();
  for (int i = 0; i < GetSysStyleArrayCount(); ++i) {
    T_StyleData s;
    s.m_StrName = kStyleNames[i];
    s.m_iIndex = i;
    // All built-in styles begin with the colours just loaded for the chosen style and differ only
    // in name and index, until a StyleData element of the same name replaces one.
    std::copy(m_aSysColors, m_aSysColors + ESCCount, s.m_aColors);
    std::copy(m_aSysFonts, m_aSysFonts + ESFCount, s.m_aFonts);
    m_aStyleData.Add(s);
  }

  // Runs after both lists are filled, because it replaces entries by class and by name. The result
  // is not needed: without a file the defaults above remain.
  IoViewFaceObjectFromXml();
  m_aChildFrameFaceObjects.RemoveAll();

  // The style may have been replaced by the saved file, so its values are copied back into the
  // system arrays. The view faces built earlier keep their own copies. Only ESCCount colours are
  // copied, which leaves the spare white slot alone.
  if (style < m_aStyleData.GetSize()) {
    const T_StyleData& s = m_aStyleData[style];
    std::copy(s.m_aColors, s.m_aColors + ESCCount, m_aSysColors);
    std::copy(s.m_aFonts, s.m_aFonts + ESFCount, m_aSysFonts);
  }
}

// ---- defaults from default_face.ini ----

CString CFaceScheme::GetSysColorFileDirectory() const {
  // The user's name becomes a folder name that cannot leave ./config/.
  return CString(u"./config/") + CPathFactory::GetPrivateFolderName(m_StrUserName) + u"/default_face.ini";
}

// The style's name is the ini section. An absent key falls back to the colour table, then to the
// font table, and a key found in neither gives 0. StrKey must already carry the skin suffix.
unsigned long CFaceScheme::RedCustomSysStyleData(int iStyle, const CString& StrKey) const {
  const CString file = GetSysColorFileDirectory();
  const UINT v = ::GetPrivateProfileIntW(GetSysStyleArray(iStyle), StrKey, int(kMissing), file);
  if (v != kMissing) return v;
  unsigned long result = 0;
  for (const T_SysColorObject& c : s_aSysColors)
    if (c.m_StrKey == StrKey) {
      result = StyleDefault(iStyle, c);
      break;
    }
  for (const T_SysDefaultFontObject& f : s_aSysDefaultFonts)
    if (f.m_StrKey == StrKey) {
      // A negative height passes through the unsigned result and is restored by the LONG cast in
      // InitFontsAsDefault, so -15 comes back as -15.
      result = static_cast<unsigned long>(f.m_iDefault);
      break;
    }
  return result;
}

CString CFaceScheme::RedCustomSysStyleDataCString(int iStyle, const CString& StrKey, const CString& StrDefault) const {
  // Room for 260 characters and the terminator; a longer ini value is cut.
  char16_t buf[261] = {};
  ::GetPrivateProfileStringW(GetSysStyleArray(iStyle), StrKey, StrDefault, buf, 261, GetSysColorFileDirectory());
  return CString(buf);
}

void CFaceScheme::InitColorsAsDefault(int iStyle) {
  // Sets the spare slot again, as the loop below fills only the real colours. It stores by
  // m_eColor rather than by row number.
  m_aSysColors[ESCCount] = 0xFFFFFF;
  for (int i = 0; i < ESCCount; ++i)
    m_aSysColors[s_aSysColors[i].m_eColor] = COLORREF(RedCustomSysStyleData(iStyle, s_aSysColors[i].m_StrKey));
}

// The fonts are read from the section of style 1 whatever the skin is. Skins can still differ,
// because the keys carry the skin suffix: BigFontHeight_Black and BigFontHeight_White are separate
// entries.
void CFaceScheme::InitFontsAsDefault() {
  const E_SysFont order[4] = {ESFBig, ESFNormal, ESFSmall, ESFText};
  for (E_SysFont font : order) {
    CString name, height, weight, charset, precision;
    SetKeyNames(font, name, height, weight, charset, precision);
    LOGFONTW lf;
    std::memset(&lf, 0, sizeof lf);
    // The third argument is the face used when the ini has no name, since the default font table
    // holds only numbers.
    CopyFaceName(lf, RedCustomSysStyleDataCString(1, name, gFontFactory.GetExistFontName(u"Arial")));
    lf.lfHeight = LONG(RedCustomSysStyleData(1, height));
    lf.lfWeight = LONG(RedCustomSysStyleData(1, weight));
    lf.lfCharSet = BYTE(RedCustomSysStyleData(1, charset) & 0xFF);
    lf.lfOutPrecision = BYTE(RedCustomSysStyleData(1, precision) & 0xFF);
    m_aSysFonts[font].m_stLogfont = lf;
  }
}

// ---- colours and fonts ----

unsigned long CFaceScheme::GetSysColor(E_SysColor eColor) const {
  // The unsigned cast turns a negative index into a very large one, so a single comparison rejects
  // both ends. An index of -1 gives the spare white.
  const unsigned i = static_cast<unsigned>(eColor);
  return i < unsigned(ESCCount) ? m_aSysColors[i] : m_aSysColors[ESCCount];
}

// Returns a pointer into the scheme, so writing through it changes the system font itself. An
// invalid index gets the spare slot after the real fonts instead of null.
LOGFONTW* CFaceScheme::GetSysFont(E_SysFont eFont) {
  const unsigned i = static_cast<unsigned>(eFont);
  return &m_aSysFonts[i < unsigned(ESFCount) ? i : unsigned(ESFCount)].m_stLogfont;
}

// The cache owns the returned object, so callers must not delete it. There is one object per slot,
// shared by all callers, and its font handle can be replaced by a later call after the slot's
// settings change.
CFont* CFaceScheme::GetSysFontObject(E_SysFont eFont) {
  const unsigned i = static_cast<unsigned>(eFont);
  const int slot = i < unsigned(ESFCount) ? int(i) : ESFCount;
  const LOGFONTW& want = m_aSysFonts[slot].m_stLogfont;
  CFont*& f = s_apFontCache[slot];
  if (!f) f = new CFont;
  LOGFONTW have;
  if (f->GetSafeHandle() && f->GetLogFont(&have) &&
      std::memcmp(have.lfFaceName, want.lfFaceName, sizeof have.lfFaceName) == 0 && have.lfHeight == want.lfHeight &&
      have.lfWeight == want.lfWeight && have.lfCharSet == want.lfCharSet && have.lfOutPrecision == want.lfOutPrecision)
    return f;
  // The old handle is dropped before the new one is made, while the CFont object keeps its
  // address, so pointers handed out earlier see the new font.
  f->DeleteObject();
  CreateFontIndirectW(*f, &want);
  return f;
}

// Takes only height, weight and face from pFont; character set, quality and the rest are chosen
// here. A null pFont returns 0 and leaves Font as it was.
unsigned long CFaceScheme::CreateFontIndirectW(CFont& Font, const LOGFONTW* pFont) {
  if (!pFont) return 0;
  Font.DeleteObject();
  LOGFONTW lf;
  std::memset(&lf, 0, sizeof lf);
  lf.lfHeight = pFont->lfHeight;
  lf.lfWeight = pFont->lfWeight;
  std::memcpy(lf.lfFaceName, pFont->lfFaceName, sizeof lf.lfFaceName);
  // Guarantees a terminator before the array is read as a string on the next line.
  lf.lfFaceName[LF_FACESIZE - 1] = 0;
  // The face named System gets ANSI_CHARSET and other faces get DEFAULT_CHARSET, whatever
  // character set pFont asks for.
  lf.lfCharSet = CString(lf.lfFaceName) == u"System" ? ANSI_CHARSET : DEFAULT_CHARSET;
  lf.lfQuality = DEFAULT_QUALITY;
  Font.CreateFontIndirect(&lf);
  return 1;
}

// pColors needs room for ESCCount values. They are copied one by one because the caller's type is
// unsigned long, not COLORREF.
void CFaceScheme::GetNowUseColors(unsigned long* pColors) const {
  if (!pColors) return;
  for (int i = 0; i < ESCCount; ++i) pColors[i] = m_aNowUseColors[i];
}

void CFaceScheme::SetNowUseColors(const unsigned long* pColors) {
  if (!pColors) return;
  for (int i = 0; i < ESCCount; ++i) m_aNowUseColors[i] = COLORREF(pColors[i]);
  // The colours in use are also the custom style, entry 0, so IoViewFaceObjectToXml stores them
  // with the styles. SetNowUseFonts does the same for fonts.
  if (!m_aStyleData.IsEmpty()) std::copy(m_aNowUseColors, m_aNowUseColors + ESCCount, m_aStyleData[0].m_aColors);
}

void CFaceScheme::GetNowUseFonts(CFontNode* pFonts) const {
  if (pFonts) std::copy(m_aNowUseFonts, m_aNowUseFonts + ESFCount, pFonts);
}

void CFaceScheme::SetNowUseFonts(const CFontNode* pFonts) {
  if (!pFonts) return;
  std::copy(pFonts, pFonts + ESFCount, m_aNowUseFonts);
  if (!m_aStyleData.IsEmpty()) std::copy(m_aNowUseFonts, m_aNowUseFonts + ESFCount, m_aStyleData[0].m_aFonts);
}

void CFaceScheme::GetAllCanUseFontHeight(std::vector<int>& aHeights) {
  aHeights.assign(std::begin(kUsableHeights), std::end(kUsableHeights));
}

// Moves one step along kUsableHeights. From -13, bigger gives -15 and smaller gives -12; at either
// end the height stays. Heights outside the list are pulled to its nearest end in both directions,
// so -30 gives -24.
int CFaceScheme::GetFontHeight(int bBigger, int iHeight) {
  const int* L = kUsableHeights;
  if (iHeight > L[0]) return L[0];
  if (iHeight < L[7]) return L[7];
  for (int i = 0; i < 8; ++i) {
    if (iHeight == L[i]) return bBigger ? L[std::min(i + 1, 7)] : L[std::max(i - 1, 0)];
    // Handles a height between two steps. The default normal font of -14 is such a case: bigger
    // gives -15 and smaller gives -13.
    if (i < 7 && iHeight < L[i] && iHeight > L[i + 1]) return bBigger ? L[i + 1] : L[i];
  }
  return L[0];
}

// ---- styles ----

unsigned long CFaceScheme::GetStyleData(int iIndex, T_StyleData& Style) const {
  // iIndex is the position in the array, not the style's m_iIndex. On 0 the caller's Style is left
  // untouched.
  if (iIndex < 0 || iIndex >= m_aStyleData.GetSize()) return 0;
  Style = m_aStyleData[iIndex];
  return 1;
}

unsigned long CFaceScheme::GetCustomStyleColors(T_StyleData& Style) const { return GetStyleData(0, Style); }

// Changes the stored custom style only; the colours in use stay as they are, unlike with
// SetNowUseColors.
unsigned long CFaceScheme::SetCustomStyleColors(const COLORREF* pColors) { return SetStyleColors(0, pColors); }

unsigned long CFaceScheme::SetCustomStyleFonts(const CFontNode* pFonts) { return SetStyleFonts(0, pFonts); }

// Changes the style in memory; IoViewFaceObjectToXml must be called to keep it. The array must
// hold ESCCount colours.
unsigned long CFaceScheme::SetStyleColors(int iIndex, const COLORREF* pColors) {
  if (!pColors || iIndex < 0 || iIndex >= m_aStyleData.GetSize()) return 0;
  std::copy(pColors, pColors + ESCCount, m_aStyleData[iIndex].m_aColors);
  return 1;
}

unsigned long CFaceScheme::SetStyleFonts(int iIndex, const CFontNode* pFonts) {
  if (!pFonts || iIndex < 0 || iIndex >= m_aStyleData.GetSize()) return 0;
  std::copy(pFonts, pFonts + ESFCount, m_aStyleData[iIndex].m_aFonts);
  return 1;
}

CString CFaceScheme::GetSysStyleArray(int iIndex) {
  // An invalid index gives the name of style 0, so the ini readers still get a valid section name.
  return kStyleNames[iIndex >= 0 && iIndex < GetSysStyleArrayCount() ? iIndex : 0];
}

// ---- overrides ----

void CFaceScheme::UpdateIoViewTypeFaceObjectList(const T_IoViewTypeFaceObject& Object) {
  // Keeps one record per view class: a second update for the same class overwrites the first. A
  // record without a class could not be found again, so it is ignored.
  if (!Object.m_pIoViewClass) return;
  for (T_IoViewTypeFaceObject& o : m_aIoViewTypeFaceObjects)
    if (o.m_pIoViewClass == Object.m_pIoViewClass) {
      o = Object;
      return;
    }
  m_aIoViewTypeFaceObjects.Add(Object);
}

// On 0 the caller's Object keeps its old content, so the result must be checked before using it.
unsigned long CFaceScheme::GetIoViewTypeFaceObject(CRuntimeClass* pClass, T_IoViewTypeFaceObject& Object) const {
  if (!pClass) return 0;
  for (const T_IoViewTypeFaceObject& o : m_aIoViewTypeFaceObjects)
    if (o.m_pIoViewClass == pClass) {
      Object = o;
      return 1;
    }
  return 0;
}

unsigned long CFaceScheme::GetIoViewTypeFaceObject(CWnd* pWnd, T_IoViewTypeFaceObject& Object) const {
  // Uses the window's exact runtime class. A view derived from a registered class does not match
  // the record of its base.
  return pWnd ? GetIoViewTypeFaceObject(pWnd->GetRuntimeClass(), Object) : 0;
}

void CFaceScheme::UpdateChildFrameFaceObjectList(const T_ChildFrameFaceObject& Object) {
  if (!Object.m_pChildFrame) return;
  // Same rule as for view classes, but keyed by the window, so two frames of the same class can
  // have different faces.
  for (T_ChildFrameFaceObject& o : m_aChildFrameFaceObjects)
    if (o.m_pChildFrame == Object.m_pChildFrame) {
      o = Object;
      return;
    }
  m_aChildFrameFaceObjects.Add(Object);
}

unsigned long CFaceScheme::GetChildFrameFaceObject(CWnd* pWnd, T_ChildFrameFaceObject& Object) const {
  if (!pWnd) return 0;
  for (const T_ChildFrameFaceObject& o : m_aChildFrameFaceObjects)
    if (o.m_pChildFrame == pWnd) {
      Object = o;
      return 1;
    }
  return 0;
}

void CFaceScheme::DelChildFrameFaceObject(CWnd* pWnd) {
  if (!pWnd) return;
  // Walks backwards because RemoveAt shifts the later entries down; a forward walk would skip the
  // one after each removal.
  for (INT_PTR i = m_aChildFrameFaceObjects.GetSize() - 1; i >= 0; --i)
    if (m_aChildFrameFaceObjects[i].m_pChildFrame == pWnd) m_aChildFrameFaceObjects.RemoveAt(i);
}

// Returns the first match as a pointer into the registered table, or null. The caller does not own
// it.
const T_IoViewObject* CFaceScheme::FindIoViewObjectByXmlName(const CString& StrXmlName) {
  for (int i = 0; i < m_nIoViewObjectCount; ++i)
    if (m_pastIoViewObjects[i].m_StrXmlName == StrXmlName) return &m_pastIoViewObjects[i];
  return nullptr;
}

const T_IoViewObject* CFaceScheme::FindIoViewObjectByRuntimeClass(CRuntimeClass* pClass) {
  if (!pClass) return nullptr;
  for (int i = 0; i < m_nIoViewObjectCount; ++i)
    if (m_pastIoViewObjects[i].m_pRuntimeClass == pClass) return &m_pastIoViewObjects[i];
  return nullptr;
}

// ---- tables and keys ----

T_SysColorObject* CFaceScheme::GetSysColorObject(int iIndex) { return &s_aSysColors[iIndex]; }

// iIndex must be 0 to 15, the range of the default font table. The entry is the shared one, so
// changing it affects later default lookups.
T_SysDefaultFontObject* CFaceScheme::GetSysDefaultFontObject(int iIndex) { return &s_aSysDefaultFonts[iIndex]; }

// Builds the keys from the unchanged base names, so repeated calls do not pile up suffixes. Run it
// again after the skin type changes, before defaults or files are read, or lookups still use the
// former skin's keys.
void CFaceScheme::ChangeColorAndFontKeyName() {
  for (T_SysColorObject& c : s_aSysColors) c.m_StrKey = ConvertToSkinVal(c.m_StrKeyBase);
  for (T_SysDefaultFontObject& f : s_aSysDefaultFonts) f.m_StrKey = ConvertToSkinVal(f.m_StrKeyBase);
}

CString CFaceScheme::ConvertToSkinVal(const CString& StrKey) {
  return GetSkinKeyNameVal(CSkinManager::Ins().GetSkinType(), StrKey);
}

// For the black skin ESCText becomes ESCText_Black, and for the white one ESCText_White. Other
// skin types use the plain name.
CString CFaceScheme::GetSkinKeyNameVal(int eSkinType, const CString& StrKey) {
  if (eSkinType == ESTBlack) return StrKey + u"_Black";
  if (eSkinType == ESTWhite) return StrKey + u"_White";
  return StrKey;
}

// The empty u"" joins with the plain literal to make a UTF-16 string. The suffix is worked out on
// each call, so these getters follow the current skin without a refresh, unlike the stored
// m_StrKey values.
#define QT_FONT_KEY(Getter, Key) \
  CString CFaceScheme::Getter() { return ConvertToSkinVal(u"" Key); }
QT_FONT_KEY(GetKeyNameBigFontName, "BigFontName")
QT_FONT_KEY(GetKeyNameBigFontHeight, "BigFontHeight")
QT_FONT_KEY(GetKeyNameBigFontWeight, "BigFontWeigth")
QT_FONT_KEY(GetKeyNameBigFontCharSet, "BigFontCharSet")
QT_FONT_KEY(GetKeyNameBigFontOutPrecision, "BigFontOutPrecision")
QT_FONT_KEY(GetKeyNameNormalFontName, "NormalFontName")
QT_FONT_KEY(GetKeyNameNormalFontHeight, "NormalFontHeight")
QT_FONT_KEY(GetKeyNameNormalFontWeight, "NormalFontWeigth")
QT_FONT_KEY(GetKeyNameNormalFontCharSet, "NormalFontCharSet")
QT_FONT_KEY(GetKeyNameNormalFontOutPrecision, "NormalFontOutPrecision")
QT_FONT_KEY(GetKeyNameSmallFontName, "SmallFontName")
QT_FONT_KEY(GetKeyNameSmallFontHeight, "SmallFontHeight")
QT_FONT_KEY(GetKeyNameSmallFontWeight, "SmallFontWeigth")
QT_FONT_KEY(GetKeyNameSmallFontCharSet, "SmallFontCharSet")
QT_FONT_KEY(GetKeyNameSmallFontOutPrecision, "SmallFontOutPrecision")
QT_FONT_KEY(GetKeyNameTextFontName, "TextFontName")
QT_FONT_KEY(GetKeyNameTextFontHeight, "TextFontHeight")
QT_FONT_KEY(GetKeyNameTextFontWeight, "TextFontWeigth")
QT_FONT_KEY(GetKeyNameTextFontCharSet, "TextFontCharSet")
QT_FONT_KEY(GetKeyNameTextFontOutPrecision, "TextFontOutPrecision")
#undef QT_FONT_KEY

void CFaceScheme::SetKeyNames(E_SysFont eFont, CString& StrName, CString& StrHeight, CString& StrWeight,
                              CString& StrCharSet, CString& StrOutPrecision) {
  // Gives the five keys of one font, used alike by the ini defaults and by the XML writer and
  // reader, so a renamed key affects both kinds of file.
  switch (eFont) {
    case ESFNormal:
      StrName = GetKeyNameNormalFontName();
      StrHeight = GetKeyNameNormalFontHeight();
      StrWeight = GetKeyNameNormalFontWeight();
      StrCharSet = GetKeyNameNormalFontCharSet();
      StrOutPrecision = GetKeyNameNormalFontOutPrecision();
      break;
    case ESFSmall:
      StrName = GetKeyNameSmallFontName();
      StrHeight = GetKeyNameSmallFontHeight();
      StrWeight = GetKeyNameSmallFontWeight();
      StrCharSet = GetKeyNameSmallFontCharSet();
      StrOutPrecision = GetKeyNameSmallFontOutPrecision();
      break;
    case ESFBig:
      StrName = GetKeyNameBigFontName();
      StrHeight = GetKeyNameBigFontHeight();
      StrWeight = GetKeyNameBigFontWeight();
      StrCharSet = GetKeyNameBigFontCharSet();
      StrOutPrecision = GetKeyNameBigFontOutPrecision();
      break;
    case ESFText:
      StrName = GetKeyNameTextFontName();
      StrHeight = GetKeyNameTextFontHeight();
      StrWeight = GetKeyNameTextFontWeight();
      StrCharSet = GetKeyNameTextFontCharSet();
      StrOutPrecision = GetKeyNameTextFontOutPrecision();
      break;
    // An unknown font leaves the five strings as the caller passed them.
    default: break;
  }
}
