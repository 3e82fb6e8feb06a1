// The terminal's colour and font scheme: 66 numbered colours and four numbered
// fonts that every view asks for by number, five named colour styles, and
// overrides per view type and per child frame. The terminal's document owns
// the one instance; Instance() answers it everywhere else.
#pragma once

#include "AfxWin.h"
#include "Containers.h"

#include <vector>

// Keeps colours and fonts in fixed arrays indexed by the two enums. The set in use, the saved
// styles and the overrides repeat that layout, so one enumerator finds the same entry in each. An
// override is looked up by a view's CRuntimeClass or by a child frame's window pointer, and
// carries a whole set of its own. Key helpers, setting tables and the list of view objects are
// static, while colours, fonts, styles and overrides belong to the instance.
struct T_IoViewObject;

// The values run without gaps from 0 and serve as array indices: ESCGuideLine1 is 17,
// ESCKMouseCursor is 65, and so ESCCount is 66. A colour inserted in the middle moves the later
// ones to other slots, and ESCCount has to stay last.
enum E_SysColor : int {
  ESCBackground = 0,
  ESCText,
  ESCChartAxisLine,
  ESCKLineRise,
  ESCKLineKeep,
  ESCKLineFall,
  ESCRise,
  ESCKeep,
  ESCFall,
  ESCVolume,
  ESCAmount,
  ESCGridTitle,
  ESCGridLine,
  ESCGridSelected,
  ESCGridFixedBk,
  ESCSpliter,
  ESCVolumn2,
  ESCGuideLine1,
  ESCGuideLine2,
  ESCGuideLine3,
  ESCGuideLine4,
  ESCGuideLine5,
  ESCGuideLine6,
  ESCGuideLine7,
  ESCGuideLine8,
  ESCGuideLine9,
  ESCGuideLine10,
  ESCGuideLine11,
  ESCGuideLine12,
  ESCGuideLine13,
  ESCGuideLine14,
  ESCGuideLine15,
  ESCGuideLine16,
  ESCRealtimeUpdates,
  ESCStock_Name,
  ESCPriceField,
  ESCBuyBrokerage,
  ESCSellBrokerage,
  ESCSpreadsTrading,
  ESCNews,
  ESCRelatedStocks,
  ESCStockMvPE,
  ESCOtherFilds,
  ESCSeparator,
  ESCTime,
  ESCProductName,
  ESCProductCode,
  ESCLatestPrice,
  ESCStockOpening,
  ESCHighest,
  ESCLowest,
  ESCYesterdayClose,
  ESCSingleVolume,
  ESCTotal,
  ESCEmptyVolume,
  ESCBuyVolume,
  ESCSellVolume,
  ESCChange,
  ESCChangeVolume,
  ESCOutsieVolume,
  ESCInsideVolume,
  ESCAmplitude,
  ESCYesterdayTotal,
  ESCAveragePrice,
  ESCBank,
  ESCKMouseCursor,
  ESCCount
};

// The numbers do not follow size: normal is 0, small is 1 and big is 2.
enum E_SysFont : int { ESFNormal = 0, ESFSmall = 1, ESFBig = 2, ESFText = 3, ESFCount = 4 };

// One LOGFONTW, the system's message font by default.
class CFontNode {
 public:
  CFontNode();
  CFontNode(const CFontNode& other) = default;
  // The defaulted assignments of T_IoViewTypeFaceObject and T_ChildFrameFaceObject run this for
  // each of their four fonts.
  CFontNode& operator=(const CFontNode& other);
  void SetFont(const LOGFONTW* pFont);

  // A description held by value, without a GDI handle: copying a node creates no font object, and
  // a CFont has to be made from it before drawing.
  LOGFONTW m_stLogfont;
};

struct T_SysColorObject {
  CString m_StrName;  // display name
  E_SysColor m_eColor;
  COLORREF m_clrDefault;
  CString m_StrKey;  // base key + skin suffix
  // Kept apart from m_StrKey so that the key can be rebuilt for another skin without first
  // stripping the old suffix.
  CString m_StrKeyBase;
};

struct T_SysDefaultFontObject {
  CString m_StrKeyBase;
  CString m_StrKey;  // base key + skin suffix
  // An integer, so it can hold a height or a weight but not a face name.
  int32_t m_iDefault;
};

// A full set, not a list of differences: nothing marks an entry as unset, so a record meant to
// change one colour still needs values for the other 65 and for the four fonts.
struct T_IoViewTypeFaceObject {
  T_IoViewTypeFaceObject();
  T_IoViewTypeFaceObject(CRuntimeClass* pClass, const COLORREF* pColors, const CFontNode* pFonts);
  T_IoViewTypeFaceObject(const T_IoViewTypeFaceObject&) = default;
  T_IoViewTypeFaceObject& operator=(const T_IoViewTypeFaceObject&) = default;
  // Gives out the record's own array, so a write through the pointer changes the record, and the
  // pointer lasts only as long as the record does.
  CFontNode* GetFontNodes() { return m_aFonts; }

  CRuntimeClass* m_pIoViewClass;
  COLORREF m_aColors[ESCCount];
  CFontNode m_aFonts[ESFCount];
};

struct T_ChildFrameFaceObject {
  T_ChildFrameFaceObject();
  T_ChildFrameFaceObject(CWnd* pWnd, const COLORREF* pColors, const CFontNode* pFonts);
  T_ChildFrameFaceObject(const T_ChildFrameFaceObject&) = default;
  T_ChildFrameFaceObject& operator=(const T_ChildFrameFaceObject&) = default;

  // Does not keep the window alive. A later window can get the same address and would then match
  // an entry left behind, so the entry has to go when its window does, through
  // DelChildFrameFaceObject.
  CWnd* m_pChildFrame;
  COLORREF m_aColors[ESCCount];
  CFontNode m_aFonts[ESFCount];
};

class CFaceScheme {
 public:
  struct T_StyleData {
    CString m_StrName;
    int32_t m_iIndex = 0;
    // Zero is a real colour, black, so an entry that was not filled cannot be told from one set to
    // black.
    COLORREF m_aColors[ESCCount] = {};
    CFontNode m_aFonts[ESFCount];
  };

  CFaceScheme();
  ~CFaceScheme();
  CFaceScheme(const CFaceScheme&) = delete;
  CFaceScheme& operator=(const CFaceScheme&) = delete;

  // Returns the stored pointer as it is, neither creating a scheme nor checking for one, so
  // callers rely on the scheme having been constructed first.
  static CFaceScheme* Instance() { return s_Instance; }
  static void SetIoViewObjects(int nCount, const T_IoViewObject* pObjects);

  // Loads the whole scheme for the user.
  void Contruct(CString StrUserName);
  const CString& GetUserName() const { return m_StrUserName; }

  // ---- face files ----
  unsigned long IoViewFaceObjectFromXml();
  CString IoViewFaceObjectToXml();
  // The user's default_face.ini ("./config/<user>/default_face.ini").
  CString GetSysColorFileDirectory() const;
  unsigned long RedCustomSysStyleData(int iStyle, const CString& StrKey) const;
  CString RedCustomSysStyleDataCString(int iStyle, const CString& StrKey, const CString& StrDefault) const;
  void InitColorsAsDefault(int iStyle);
  void InitFontsAsDefault();

  // ---- colours and fonts ----
  unsigned long GetSysColor(E_SysColor eColor) const;
  LOGFONTW* GetSysFont(E_SysFont eFont);
  CFont* GetSysFontObject(E_SysFont eFont);
  static unsigned long CreateFontIndirectW(CFont& Font, const LOGFONTW* pFont);
  // The pointer carries no length; the set in use has ESCCount entries, so a buffer for the whole
  // set needs room for 66.
  void GetNowUseColors(unsigned long* pColors) const;
  void SetNowUseColors(const unsigned long* pColors);
  void GetNowUseFonts(CFontNode* pFonts) const;
  void SetNowUseFonts(const CFontNode* pFonts);
  // A constant outside the numbered colours, so no style or override changes it. COLORREF keeps
  // red in the low byte: 0x0003CEFB is red 251, green 206, blue 3.
  static COLORREF GetActiveColor() { return 0x0003CEFB; }
  static int GetFontHeight(int bBigger, int iHeight);
  static void GetAllCanUseFontHeight(std::vector<int>& aHeights);

  // ---- styles ----
  const CArray<T_StyleData>& GetStyleDataArray() const { return m_aStyleData; }
  unsigned long GetStyleData(int iIndex, T_StyleData& Style) const;
  unsigned long GetCustomStyleColors(T_StyleData& Style) const;
  unsigned long SetCustomStyleColors(const COLORREF* pColors);
  unsigned long SetCustomStyleFonts(const CFontNode* pFonts);
  unsigned long SetStyleColors(int iIndex, const COLORREF* pColors);
  unsigned long SetStyleFonts(int iIndex, const CFontNode* pFonts);
  static CString GetSysStyleArray(int iIndex);
  // Bounds the index of GetSysStyleArray to 0 through 4. It is a literal, so a further style name
  // needs this number raised too.
  static int GetSysStyleArrayCount() { return 5; }

  // ---- overrides ----
  void UpdateIoViewTypeFaceObjectList(const T_IoViewTypeFaceObject& Object);
  unsigned long GetIoViewTypeFaceObject(CRuntimeClass* pClass, T_IoViewTypeFaceObject& Object) const;
  unsigned long GetIoViewTypeFaceObject(CWnd* pWnd, T_IoViewTypeFaceObject& Object) const;
  // The live list, not a copy: adding an override may move the elements, so do not hold a
  // reference to an entry across an update.
  const CArray<T_IoViewTypeFaceObject>& GetIoViewTypeFaceObjects() const { return m_aIoViewTypeFaceObjects; }
  void UpdateChildFrameFaceObjectList(const T_ChildFrameFaceObject& Object);
  unsigned long GetChildFrameFaceObject(CWnd* pWnd, T_ChildFrameFaceObject& Object) const;
  void DelChildFrameFaceObject(CWnd* pWnd);
  static const T_IoViewObject* FindIoViewObjectByXmlName(const CString& StrXmlName);
  static const T_IoViewObject* FindIoViewObjectByRuntimeClass(CRuntimeClass* pClass);

  // ---- tables and keys ----
  static T_SysColorObject* GetSysColorObject(int iIndex);
  // Follows the enum, so a new colour raises the count at once and the table needs its row in the
  // same change.
  static int GetSysColorObjectCount() { return ESCCount; }
  static T_SysDefaultFontObject* GetSysDefaultFontObject(int iIndex);
  static int GetSysDefaultFontObjectCount() { return 16; }
  static void ChangeColorAndFontKeyName();
  static CString ConvertToSkinVal(const CString& StrKey);
  static CString GetSkinKeyNameVal(int eSkinType, const CString& StrKey);
  static CString GetKeyNameBigFontName();
  static CString GetKeyNameBigFontHeight();
  static CString GetKeyNameBigFontWeight();
  static CString GetKeyNameBigFontCharSet();
  static CString GetKeyNameBigFontOutPrecision();
  static CString GetKeyNameNormalFontName();
  static CString GetKeyNameNormalFontHeight();
  static CString GetKeyNameNormalFontWeight();
  static CString GetKeyNameNormalFontCharSet();
  static CString GetKeyNameNormalFontOutPrecision();
  static CString GetKeyNameSmallFontName();
  static CString GetKeyNameSmallFontHeight();
  static CString GetKeyNameSmallFontWeight();
  static CString GetKeyNameSmallFontCharSet();
  static CString GetKeyNameSmallFontOutPrecision();
  static CString GetKeyNameTextFontName();
  static CString GetKeyNameTextFontHeight();
  static CString GetKeyNameTextFontWeight();
  static CString GetKeyNameTextFontCharSet();
  static CString GetKeyNameTextFontOutPrecision();
  // Covers one font's five keys in a single call, in place of choosing among the twenty GetKeyName
  // functions, five for each of the four fonts.
  static void SetKeyNames(E_SysFont eFont, CString& StrName, CString& StrHeight, CString& StrWeight,
                          CString& StrCharSet, CString& StrOutPrecision);

  int m_iFaceEffectRange = 0;
  int m_iFaceEffectRangeSave = 0;
  int m_bFontBold = 0;

  static int s_init;

 private:
  // One slot more than the enum has colours: index 66 exists here but not in m_aNowUseColors, so a
  // copy between the two must be sized by ESCCount, not by this array.
  COLORREF m_aSysColors[ESCCount + 1];
  CFontNode m_aSysFonts[ESFCount + 1];
  COLORREF m_aNowUseColors[ESCCount];
  CFontNode m_aNowUseFonts[ESFCount];
  CArray<T_StyleData> m_aStyleData;
  CArray<T_IoViewTypeFaceObject> m_aIoViewTypeFaceObjects;
  CArray<T_ChildFrameFaceObject> m_aChildFrameFaceObjects;
  CString m_StrUserName;

  static CFaceScheme* s_Instance;
  static int m_nIoViewObjectCount;
  static const T_IoViewObject* m_pastIoViewObjects;
};
