#include "SkinManager.h"

#include "FaceScheme.h"
#include "PathFactory.h"
#include "Profile.h"

#include <cstring>

CSkinManager* CSkinManager::s_pIns = nullptr;

namespace {

struct T_OneColor {
  int iValue;
  COLORREF clrBlack, clrWhite;
};
struct T_ThreeColor {
  int iValue;
  COLORREF aBlack[3], aWhite[3];
};
struct T_ImageId {
  int iValue, iBlack, iWhite;
};
struct T_ImagePath {
  int iValue;
  const char16_t* pszName;
  bool bCommon;
};
struct T_SkinFont {
  int iValue;
  const char16_t* pszFace;
  LONG lHeight, lWeight;
  BYTE cCharSet, cOutPrecision;
};

// clang-format off
const T_OneColor kOneColors[] = {
    {0, 0x322A2A, 0xF2F2F2},
    {1, 0x000000, 0xD7D7D7},
    {2, 0x322A2A, 0xE6E1DD},
    {3, 0x322A2A, 0xE6E1DE},
    {4, 0xFFFFFF, 0x5A5A5A},
    {5, 0xF2F2F2, 0x646464},
    {6, 0xC8C8C8, 0x8C8C8C},
    {7, 0x6D6D6D, 0xAAAAAA},
    {8, 0xFAE6E6, 0x665F5C},
    {9, 0x1E1818, 0xF2F2F2},
    {10, 0x322A2A, 0xE6E1DD},
    {11, 0x282222, 0xF2F2F2},
    {12, 0xF2F2F2, 0x1E1819},
    {13, 0x282222, 0xF2F2F2},
    {14, 0xB40000, 0xF2F2F2},
    {15, 0x1E1818, 0xD2D2D2},
    {16, 0xD2EBE6, 0xD2D2D2},
    {17, 0xD2D2D2, 0x1E1819},
    {18, 0xF2F2F2, 0x1E1819},
    {19, 0xF2F2F2, 0x322A2A},
    {20, 0xFFFFFF, 0x1E1819},
    {21, 0x322A2A, 0xF2F2F2},
    {22, 0x000000, 0xD7D7D7},
    {23, 0x322A2A, 0xF8F8F8},
    {24, 0x232323, 0xD7D7D7},
    {25, 0x1E1819, 0xF8F8F8},
    {26, 0x1E1819, 0xF8F8F8},
    {27, 0x282223, 0xC9750B},
    {28, 0x0A0405, 0xF8F8F8},
    {29, 0xC1BDBE, 0x000000},
    {30, 0x413DD1, 0xFFFFFF},
    {31, 0xA8A8A8, 0xA8A8A8},
    {32, 0x000000, 0xC1C1C1},
    {33, 0x352F2F, 0xC1C1C1},
    {34, 0x96FDF6, 0xB25F36},
    {35, 0x282221, 0xF2F2F2},
    {36, 0xC8C8C8, 0x555555},
    {37, 0x353131, 0xFFFFFF},
    {38, 0x000000, 0xD7D7D7},
    {39, 0x393333, 0xF2F2F2},
    {40, 0xFCCDA6, 0xFCCDA6},
    {41, 0x00FFFF, 0xB40000},
    {42, 0xD05050, 0xFEEBDB},
    {43, 0xF6FB00, 0x0000FF},
    {44, 0x322A2A, 0xE6E1DD},
    {45, 0xA8A8A8, 0x282221},
    {46, 0xFFFFFF, 0x5A5A5A},
    {47, 0x1E1818, 0xFFFFFF},
    {48, 0x433D3D, 0xA8A8A8},
    {49, 0x393333, 0xD57C51},
    {50, 0x800000, 0xFBF2ED},
    {51, 0x282222, 0xF2F2F2},
    {52, 0x473428, 0xFEF0E4},
    {53, 0xF89B4C, 0xF89B4C},
    // the frame's side bars and status bar: the left bar's ground and texts, the
    // status bar's texts, the shortcut bar's frame line, the code box's ground
    {54, 0x1E191A, 0xF2F2F2},
    {55, 0xDCDCDC, 0x333333},
    {56, 0xAAAAAA, 0x555555},
    {57, 0x4E4E4E, 0xC0C0C0},
    {58, 0x1E1819, 0xFFFFFF},
};
const T_ThreeColor kThreeColors[] = {
    {0, {0x322A2A, 0x322A2A, 0x1E1818}, {0xF2F2F2, 0xF2F2F2, 0xFFFFFF}},
    {1, {0xC8C8C8, 0xC8C8C8, 0xD57C51}, {0x665F5C, 0x665F5C, 0xF89B4C}},
    {2, {0x322A2A, 0x322A2A, 0x1E1818}, {0xF2F2F2, 0xF2F2F2, 0xFFFFFF}},
    {3, {0xC8C8C8, 0xC8C8C8, 0xD57C51}, {0x665F5C, 0x665F5C, 0xF89B4C}},
    {4, {0x322A2A, 0x322A2A, 0x1E1818}, {0xF2F2F2, 0xF2F2F2, 0xFFFFFF}},
    {5, {0xC8C8C8, 0xC8C8C8, 0xD57C51}, {0x665F5C, 0x665F5C, 0xF89B4C}},
    {6, {0x544E4C, 0x0000B0, 0x0000B0}, {0xF89B4C, 0x0000B0, 0x0000B0}},
    {7, {0xC8C8C8, 0xF89B4C, 0xF89B4C}, {0x333333, 0xF89B4C, 0xF89B4C}},
};
const T_ImageId kImageIds[] = {
    {0, 6007, 6008},
    {1, 6009, 6010},
    {2, 6011, 6012},
    {3, 6013, 6014},
    {4, 6015, 606},
    {5, 6017, 6018},
    {6, 6019, 6020},
    {7, 6021, 6022},
    {8, 6023, 6024},
    {9, 6025, 6026},
    {10, 656, 657},
    {11, 654, 655},
    {12, 6120, 6141},
    {13, 6122, 6142},
    {14, 6140, 6139},
};
const T_ImagePath kImagePaths[] = {
    {0, u"logo.png", true},
    {1, u"tradeLogo.png", true},
    {2, u"MainFrameBkGroud.png", false},
    {3, u"MainMebuBk.png", false},
    {4, u"logo.png", true},
    {5, u"spliter.png", false},
    {6, u"twoWords.png", false},
    {7, u"fourWords.png", false},
    {8, u"onlineServ.png", false},
    {9, u"register.png", false},
    {10, u"Tab_MainSysMenu.png", false},
    {11, u"AccountInfo.png", false},
    {12, u"loginSpliter.png", false},
    {13, u"ItemTop.png", false},
    {14, u"ItemBottom.png", false},
    {15, u"ItemArrow.png", false},
    {16, u"ItemSimple.png", false},
    {17, u"bk.png", false},
    {18, u"typeExchange.png", false},
    {19, u"back.png", false},
    {20, u"bigLucky.png", false},
    {21, u"pgfdefine.png", false},
    {22, u"kline.png", false},
    {23, u"trend.png", false},
    {24, u"lightning.png", false},
    {25, u"report.png", false},
    {26, u"selfchoose.png", false},
    {27, u"selfdefine.png", false},
    {28, u"simple.png", false},
    {29, u"subItem.png", false},
    {30, u"subItemcheck.png", false},
    {31, u"subItemUncheck.png", false},
    {32, u"arrow_l.png", false},
    {33, u"arrow_r.png", false},
    {34, u"permission.png", false},
    {35, u"split.png", false},
    {36, u"selfdefine.png", false},
    {37, u"back.png", false},
    {38, u"biglucky.png", false},
    {39, u"brokeIo.png", false},
    {40, u"connect.png", false},
    {41, u"delete.png", false},
    {42, u"disconnect.png", false},
    {43, u"find.png", false},
    {44, u"fontabbre.png", false},
    {45, u"fontbigger.png", false},
    {46, u"fontbold.png", false},
    {47, u"fontsmaller.png", false},
    {48, u"fullscreen.png", false},
    {49, u"hsplit.png", false},
    {50, u"kline.png", false},
    {51, u"lanmuset.png", false},
    {52, u"liangjiatu.png", false},
    {53, u"lightning.png", false},
    {54, u"nextpage.png", false},
    {55, u"prepage.png", false},
    {56, u"refresh.png", false},
    {57, u"report.png", false},
    {58, u"selfdraw.png", false},
    {59, u"simpledata.png", false},
    {60, u"styleset.png", false},
    {61, u"MainFrameBkGroud.png", false},
    {62, u"timesale.png", false},
    {63, u"vsplit.png", false},
    {64, u"winloss.png", false},
    {65, u"newpgf.png", false},
    {66, u"zixuan.png", false},
    {67, u"seledefineblock.png", false},
    {68, u"saveKline.png", false},
    {69, u"loadKline.png", false},
    {70, u"lock.png", false},
    {71, u"CycleMenuItem.png", false},
    {72, u"PrevMerch.png", false},
    {73, u"NextMerch.png", false},
    {74, u"AddUserStock.png", false},
    {75, u"SpliterLeft.png", false},
    {76, u"SpliterRight.png", false},
    {77, u"SpliterTop.png", false},
    {78, u"SpliterBottom.png", false},
    {79, u"SearchEdit.png", false},
    {80, u"expand.png", false},
    {81, u"shrink.png", false},
    {82, u"fullScreen.png", false},
    {514, u"45down.png", false},
    {513, u"45up.png", false},
    {504, u"bd.png", false},
    {503, u"bfb.png", false},
    {524, u"color.png", false},
    {518, u"dbj.png", false},
    {526, u"delete.png", false},
    {510, u"fblq.png", false},
    {502, u"hjfg.png", false},
    {516, u"horizontal.png", false},
    {512, u"jejd.png", false},
    {499, u"jgtd.png", false},
    {505, u"jx.png", false},
    {506, u"jxhgd.png", false},
    {497, u"line.png", false},
    {498, u"lineex.png", false},
    {500, u"pxzx.png", false},
    {519, u"text.png", false},
    {515, u"vertical.png", false},
    {508, u"xxhgd.png", false},
    {507, u"ycxxhgd.png", false},
    {501, u"yhx.png", false},
    {517, u"zbj.png", false},
    {509, u"zq.png", false},
    {511, u"zs.png", false},
    {520, u"high.png", false},
    {521, u"low.png", false},
    {522, u"open.png", false},
    {523, u"close.png", false},
    {525, u"linestyle.png", false},
};
// clang-format on

const T_SkinFont kFonts[] = {{0, u"宋体", -15, 400, 0, 3}};

template <class T, size_t N>
const T* Find(const T (&table)[N], int value) {
  for (const T& r : table)
    if (r.iValue == value) return &r;
  return nullptr;
}

const CString kSection = u"SkinType";
const CString kKey = u"Skin";

}  // namespace

CSkinManager& CSkinManager::Ins() {
  if (!s_pIns) s_pIns = new CSkinManager();
  return *s_pIns;
}

void CSkinManager::Purge() {
  delete s_pIns;
  s_pIns = nullptr;
}

void CSkinManager::Initialize() {
  // only the two skins are taken from the file; anything else reads as a
  // missing value (black)
  const UINT stored = ::GetPrivateProfileIntW(kSection, kKey, 0, CPathFactory::GetSkinSetupFileName());
  m_eSkinType = stored == UINT(ESTWhite) ? ESTWhite : ESTBlack;
}

void CSkinManager::ChangeSkinType(E_SkinType& eType, CString& StrUserName) {
  if (CFaceScheme* scheme = CFaceScheme::Instance()) scheme->IoViewFaceObjectToXml();
  m_eSkinType = eType;
  CString value;
  value.Format(u"%d", int(eType));
  ::WritePrivateProfileStringW(kSection, kKey, value, CPathFactory::GetSkinSetupFileName());
  if (CFaceScheme* scheme = CFaceScheme::Instance()) scheme->Contruct(StrUserName);
}

CString CSkinManager::GetIoViewFaceFileName() const {
  if (m_eSkinType == ESTBlack) return u"IoViewFace_Black.xml";
  if (m_eSkinType == ESTWhite) return u"IoViewFace_White.xml";
  return CString();
}

CString CSkinManager::GetIoViewFacePath(const CString& StrUserName) const {
  const CString name = GetIoViewFaceFileName();
  if (name.IsEmpty()) return CString();
  if (StrUserName.IsEmpty()) return CPathFactory::GetSaveConfigFileName(name, CString());
  // the private folder's name is encoded so that it cannot leave ./private/
  const CString folder = CPathFactory::GetPrivateFolderName(StrUserName);
  bool onlyDots = true;
  for (int i = 0; i < folder.GetLength(); ++i)
    if (folder[i] != u'.' && folder[i] != u' ') onlyDots = false;
  if (onlyDots || folder.Find(u'/') >= 0 || folder.Find(u'\\') >= 0) return CString();
  return CPathFactory::GetPrivateConfigPath(StrUserName) + name;
}

unsigned long CSkinManager::GetOneColor(E_SkinOneColor eColor, unsigned long& clr) const {
  const T_OneColor* r = Find(kOneColors, eColor);
  if (!r) return 0;
  if (m_eSkinType == ESTBlack) clr = r->clrBlack;
  if (m_eSkinType == ESTWhite) clr = r->clrWhite;
  return 1;
}

unsigned long CSkinManager::GetThreeColor(E_SkinThreeColor eColor, unsigned long& clrFirst, unsigned long& clrMiddle,
                                          unsigned long& clrLast) const {
  const T_ThreeColor* r = Find(kThreeColors, eColor);
  if (!r) return 0;
  const COLORREF* c = m_eSkinType == ESTBlack ? r->aBlack : m_eSkinType == ESTWhite ? r->aWhite : nullptr;
  if (c) {
    clrFirst = c[0];
    clrMiddle = c[1];
    clrLast = c[2];
  }
  return 1;
}

unsigned long CSkinManager::GetImageID(E_SkinImgID eID, int& iID) const {
  const T_ImageId* r = Find(kImageIds, eID);
  if (!r) return 0;
  if (m_eSkinType == ESTBlack) iID = r->iBlack;
  if (m_eSkinType == ESTWhite) iID = r->iWhite;
  return 1;
}

CString CSkinManager::GetImgRootPath(bool bCommon, const CString& StrSubFolder) const {
  CString path = u"./image/";
  if (bCommon) return path;
  if (m_eSkinType == ESTBlack) path += u"SkinBlack/";
  if (m_eSkinType == ESTWhite) path += u"SkinWhite/";
  if (!StrSubFolder.IsEmpty()) path += StrSubFolder + u"/";
  return path;
}

CString CSkinManager::GetSkinImageFile(const CString& StrRelative) const {
  const CString own = GetImgRootPath(false, CString()) + StrRelative;
  if (::GetFileAttributesW(own.GetString()) != INVALID_FILE_ATTRIBUTES) return own;
  return GetImgRootPath(true, CString()) + StrRelative;
}

unsigned long CSkinManager::GetImagePath(E_SkinImgPath ePath, CString& StrPath, const CString& StrSubFolder) const {
  StrPath.Empty();
  const T_ImagePath* r = Find(kImagePaths, ePath);
  if (!r) return 0;
  StrPath = GetImgRootPath(r->bCommon, StrSubFolder) + r->pszName;
  return 1;
}

unsigned long CSkinManager::GetFont(E_SkinFont eFont, LOGFONTW& Font) const {
  const T_SkinFont* r = Find(kFonts, eFont);
  if (!r) return 0;
  std::memset(&Font, 0, sizeof Font);
  const CString face(r->pszFace);
  std::memcpy(Font.lfFaceName, face.GetString(), size_t(face.GetLength()) * sizeof(char16_t));
  Font.lfHeight = r->lHeight;
  Font.lfWeight = r->lWeight;
  Font.lfCharSet = r->cCharSet;
  Font.lfOutPrecision = r->cOutPrecision;
  return 1;
}
