// The face scheme and its files, in a temporary installation folder.
#include "FaceScheme.h"
#include "FontFactory.h"
#include "IoViewObject.h"
#include "PathFactory.h"
#include "SkinManager.h"
#include "TempInstall.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

// two view classes for the table (outside the anonymous namespace: their
// run-time class functions are virtual and reached only through the table)
namespace facescheme_test {
// DECLARE_DYNAMIC and IMPLEMENT_DYNAMIC give each class a run-time class object of its own. The
// tests hand these to the scheme to tell one view's colours and fonts from the other's.
class CViewA : public CObject {
  DECLARE_DYNAMIC(CViewA)
};
IMPLEMENT_DYNAMIC(CViewA, CObject)
class CViewB : public CObject {
  DECLARE_DYNAMIC(CViewB)
};
IMPLEMENT_DYNAMIC(CViewB, CObject)
}  // namespace facescheme_test

namespace {

using facescheme_test::CViewA;
using facescheme_test::CViewB;

// The order matters: the round trip test expects the first IoviewFace element of the written file
// to be IoViewTrend, and it changes only the second view.
const T_IoViewObject kViews[] = {
    T_IoViewObject(33351, 0, 0, u"分时走势", u"分時走勢", u"分时走势", u"分", u"", u"IoViewTrend", 1,
                   RUNTIME_CLASS(CViewA), 0, -1),
    T_IoViewObject(33352, 0, 0, u"Ｋ线分析", u"Ｋ線分析", u"Ｋ线分析", u"K", u"", u"IoViewKLine", 1,
                   RUNTIME_CLASS(CViewB), 0, -1),
};

// Gives each test a fresh installation folder with an empty config folder, a purged skin manager
// and the two views above. The skin manager and the view table are shared by the whole process, so
// TearDown clears them before the folder goes.
class FaceSchemeTest : public qtest::TempInstallTest {
 protected:
  void SetUp() override {
    TempInstallTest::SetUp();
    std::filesystem::create_directories(InstallDir() / "config");
    // A purged manager counts as white until Initialize is called, so a test that wants the black
    // skin must call Initialize or UseSkin before it builds a scheme.
    CSkinManager::Purge();
    CFaceScheme::SetIoViewObjects(2, kViews);
  }
  void TearDown() override {
    CFaceScheme::SetIoViewObjects(0, nullptr);
    CSkinManager::Purge();
    TempInstallTest::TearDown();
  }
  // Switches the skin for "ava", the user name the tests here also pass to Contruct. Call it
  // before Contruct, which picks its starting colours by the skin.
  void UseSkin(E_SkinType t) {
    CString user = u"ava";
    E_SkinType type = t;
    CSkinManager::Ins().ChangeSkinType(type, user);
  }
};

}  // namespace

TEST_F(FaceSchemeTest, WithoutFilesTheBuiltInDefaultsApplyAndOutOfRangeGivesTheSpares) {
  CSkinManager::Ins().Initialize();  // no SkinSetup.ini: black
  ASSERT_EQ(CSkinManager::Ins().GetSkinType(), ESTBlack);
  CFaceScheme scheme;
  // Constructing a scheme is enough to make it the one Instance returns, even before Contruct.
  EXPECT_EQ(CFaceScheme::Instance(), &scheme);
  scheme.Contruct(u"ava");
  // A COLORREF holds blue in the high byte and red in the low one. 0x282223 is therefore red 23,
  // green 22, blue 28, which the face file writes as "232228".
  EXPECT_EQ(scheme.GetSysColor(ESCBackground), 0x282223u);
  EXPECT_EQ(scheme.GetSysColor(ESCKMouseCursor), 0xFFFFFFu);
  // ESCKMouseCursor is 65, so 66 and -1 lie just outside the colours on either side. Both give the
  // spare white instead of reading past the table.
  EXPECT_EQ(scheme.GetSysColor(E_SysColor(66)), 0xFFFFFFu);
  EXPECT_EQ(scheme.GetSysColor(E_SysColor(-1)), 0xFFFFFFu);
  const LOGFONTW* normal = scheme.GetSysFont(ESFNormal);
  EXPECT_EQ(normal->lfHeight, -14);
  EXPECT_EQ(normal->lfWeight, 400);
  EXPECT_EQ(normal->lfOutPrecision, 3);
  // The first check ties the face to what the font factory answers, and the next one pins that
  // answer to Arial.
  EXPECT_EQ(CString(normal->lfFaceName), CString(gFontFactory.GetExistFontName(u"Arial")));
  EXPECT_EQ(CString(normal->lfFaceName), CString(u"Arial"));  // an installed face here
  EXPECT_EQ(scheme.GetSysFont(ESFText)->lfOutPrecision, 0);
  EXPECT_EQ(scheme.GetSysFont(ESFBig)->lfHeight, -15);
  EXPECT_EQ(scheme.GetStyleDataArray().GetSize(), 5);
  EXPECT_EQ(scheme.GetIoViewTypeFaceObjects().GetSize(), 2);
  // An index without a built-in name, here 5 and -1, gives the name of the custom style.
  EXPECT_EQ(CFaceScheme::GetSysStyleArray(5), CString(u"自定义"));
  EXPECT_EQ(CFaceScheme::GetSysStyleArray(-1), CString(u"自定义"));
  EXPECT_EQ(CFaceScheme::ConvertToSkinVal(u"ESCText"), CString(u"ESCText_Black"));
  CFont* f = scheme.GetSysFontObject(ESFNormal);
  ASSERT_NE(f, nullptr);
  // Asking again must hand back the same font object, not a newly made one.
  EXPECT_EQ(scheme.GetSysFontObject(ESFNormal), f);
}

TEST_F(FaceSchemeTest, DefaultFaceIniGivesTheDefaultsAndNineThousandNineHundredNinetyNineMeansNone) {
  CSkinManager::Ins().Initialize();
  // The section name is written as UTF-8 bytes behind a byte order mark, and the keys end in
  // _Black because the black skin is active. A plain 255 is read as a decimal COLORREF, which is
  // pure red.
  qtest::WriteFile(
      InstallDir() / "config" / "ava" / "default_face.ini",
      "\xEF\xBB\xBF[\xE6\xB7\xB1\xE8\x89\xB2\xE7\xBA\xA2\xE8\xB7\x8C\xE7\xBB\xBF\xE6\xB6\xA8]\n"  // 深色红跌绿涨
      "ESCBackground_Black=255\nESCText_Black=9999\nNormalFontHeight_Black=-19\n");
  CFaceScheme scheme;
  scheme.Contruct(u"ava");
  EXPECT_EQ(scheme.GetSysColor(ESCBackground), 255u);
  // 9999 is not taken as a colour, so the text keeps the built-in value of the black skin.
  EXPECT_EQ(scheme.GetSysColor(ESCText), 0xC7C1BBu);
  EXPECT_EQ(scheme.GetSysFont(ESFNormal)->lfHeight, -19);
  // a user name that would leave ./config/ reads a folder of its own
  CFaceScheme other;
  // The slash in the name becomes %2F, so "..%2Fava" is a single folder name below config. No file
  // is there, and the background is the built-in one, not the 255 just written for "ava".
  other.Contruct(u"../ava");
  EXPECT_EQ(other.GetSysColor(ESCBackground), 0x282223u);
  EXPECT_EQ(other.GetSysColorFileDirectory(), CString(u"./config/..%2Fava/default_face.ini"));
}

TEST_F(FaceSchemeTest, TheWhiteSkinActivatesStyleThreeAndKeysCarryItsSuffix) {
  CFaceScheme scheme;  // a manager never initialised is white
  scheme.Contruct(u"ava");
  EXPECT_EQ(CSkinManager::Ins().GetSkinType(), ESTWhite);
  EXPECT_EQ(CFaceScheme::ConvertToSkinVal(u"ESCText"), CString(u"ESCText_White"));
  COLORREF custom[ESCCount];
  // The red part carries the index, so a colour that lands in the wrong place shows at once:
  // ESCText is 1 and ESCKMouseCursor is 65 in the checks below.
  for (int i = 0; i < ESCCount; ++i) custom[i] = RGB(i, 3, 3);
  ASSERT_TRUE(scheme.SetStyleColors(3, custom));
  // This writes the face file, from which the second scheme gets style 3. Without it the next
  // Contruct would find only the built-in colours.
  scheme.IoViewFaceObjectToXml();
  CFaceScheme again;
  again.Contruct(u"ava");  // reads the file back and activates style 3
  EXPECT_EQ(again.GetSysColor(ESCText), RGB(1, 3, 3));
  EXPECT_EQ(again.GetSysColor(ESCKMouseCursor), RGB(65, 3, 3));
}

// Without a face file each skin's views start from its own style: dark on
// the black skin, a white ground with dark text and lines on the white one.
TEST_F(FaceSchemeTest, EachSkinsViewsStartFromItsOwnColours) {
  struct {
    E_SkinType skin;
    COLORREF background, text, gridLine;
  } const kCases[] = {{ESTBlack, 0x282223, 0xC7C1BB, 0x606060}, {ESTWhite, 0xFFFFFF, 0x333333, 0x808080}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.skin == ESTWhite ? "white" : "black");
    // The skin has to be set before the scheme is built, since Contruct fills both the system
    // colours and those of the views from the skin's own style.
    UseSkin(c.skin);
    CFaceScheme scheme;
    scheme.Contruct(u"ava");
    EXPECT_EQ(scheme.GetSysColor(ESCBackground), c.background);
    EXPECT_EQ(scheme.GetSysColor(ESCText), c.text);
    const auto& views = scheme.GetIoViewTypeFaceObjects();
    // An ASSERT, as an empty list would let the loop below pass without checking a single view.
    ASSERT_EQ(views.GetSize(), 2);
    for (int i = 0; i < views.GetSize(); ++i) {
      EXPECT_EQ(views[i].m_aColors[ESCBackground], c.background);
      EXPECT_EQ(views[i].m_aColors[ESCText], c.text);
      EXPECT_EQ(views[i].m_aColors[ESCGridLine], c.gridLine);
    }
  }
}

TEST_F(FaceSchemeTest, TheFaceFileRoundTripsAndAMissingColourEndsTheRead) {
  CSkinManager::Ins().Initialize();
  CFaceScheme scheme;
  scheme.Contruct(u"ava");
  scheme.m_iFaceEffectRange = 3;
  COLORREF colors[ESCCount];
  // Here the green part carries the index. ESCSpliter is 15, so it must come back as RGB(10, 15,
  // 200).
  for (int i = 0; i < ESCCount; ++i) colors[i] = RGB(10, i, 200);
  CFontNode fonts[ESFCount];
  // Starting from the scheme's normal font leaves only the height different, and -21 is then easy
  // to recognise after the reading.
  LOGFONTW lf = *scheme.GetSysFont(ESFNormal);
  lf.lfHeight = -21;
  fonts[ESFBig].SetFont(&lf);
  scheme.UpdateIoViewTypeFaceObjectList(T_IoViewTypeFaceObject(RUNTIME_CLASS(CViewB), colors, fonts));
  scheme.UpdateIoViewTypeFaceObjectList(T_IoViewTypeFaceObject(RUNTIME_CLASS(CViewB), colors, fonts));
  EXPECT_EQ(scheme.GetIoViewTypeFaceObjects().GetSize(), 2);  // replaced, not added
  const CString xml = scheme.IoViewFaceObjectToXml();
  // Find must give 0, so the text has to begin exactly like this, odd spaces included. The first
  // view still shows the default colours because only CViewB was updated.
  EXPECT_EQ(xml.Find(u"<?xml version =\"1.0\" encoding=\"utf-8\" ?> \n<XMLDATA version=\"1.0\" app = \"qintor\" "
                     u"data = \"IoViewFace\" FaceEffectRange=\"3\" font_bold=\"0\" >\n<IoviewFace "
                     u"IoviewType=\"IoViewTrend\"  ESCBackground_Black=\"232228\"  ESCText_Black=\"BBC1C7\" "),
            0);
  EXPECT_EQ(xml.Right(10), CString(u"</XMLDATA>"));

  // Contruct reads the file just written, so this scheme holds nothing that was handed over in
  // memory.
  CFaceScheme back;
  back.Contruct(u"ava");
  EXPECT_EQ(back.m_iFaceEffectRange, 3);
  T_IoViewTypeFaceObject o;
  ASSERT_TRUE(back.GetIoViewTypeFaceObject(RUNTIME_CLASS(CViewB), o));
  EXPECT_EQ(o.m_aColors[ESCSpliter], RGB(10, 15, 200));
  EXPECT_EQ(o.m_aFonts[ESFBig].m_stLogfont.lfHeight, -21);

  // the same file under the white skin's name: no key is found
  const std::string path = qtstr::ToUtf8(CSkinManager::Ins().GetIoViewFacePath(u"ava"));
  std::string text = qtest::ReadFile(path);
  // The content still has keys ending in _Black, while the white skin looks for _White, so the
  // read must return 0.
  qtest::WriteFile(qtstr::ToUtf8(CPathFactory::GetPrivateConfigPath(u"ava")) + "IoViewFace_White.xml", text);
  CSkinManager::Ins().Purge();  // white
  CFaceScheme white;
  white.Contruct(u"ava");
  EXPECT_EQ(white.IoViewFaceObjectFromXml(), 0u);

  // a missing colour in the black file ends the read
  CSkinManager::Ins().Initialize();
  const size_t at = text.find(" ESCText_Black=\"BBC1C7\" ");
  ASSERT_NE(at, std::string::npos);
  // Only the first match goes, which is the text colour of the first view. One missing key is
  // enough to make the whole read return 0.
  text.erase(at, std::string(" ESCText_Black=\"BBC1C7\" ").size());
  qtest::WriteFile(path, text);
  EXPECT_EQ(back.IoViewFaceObjectFromXml(), 0u);
}

// A face file that cannot be written is told, and no text says it was.
TEST_F(FaceSchemeTest, AFaceFileThatCannotBeWrittenIsToldAndGivesNoText) {
  CSkinManager::Ins().Initialize();
  CFaceScheme scheme;
  scheme.Contruct(u"ava");
  const std::string path = qtstr::ToUtf8(CSkinManager::Ins().GetIoViewFacePath(u"ava"));
  ASSERT_FALSE(path.empty());
  // A file cannot be opened for writing where a folder has the same name, so the write fails
  // whatever rights the test runs with.
  std::filesystem::create_directories(path);  // a folder where the file should go
  testing::internal::CaptureStderr();
  const CString xml = scheme.IoViewFaceObjectToXml();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(xml.IsEmpty());
  EXPECT_NE(said.find("IoViewFace_Black.xml cannot be written"), std::string::npos) << said;
  // written again once the place is free
  std::filesystem::remove(path);
  EXPECT_FALSE(scheme.IoViewFaceObjectToXml().IsEmpty());
  EXPECT_TRUE(std::filesystem::is_regular_file(path));
}

TEST_F(FaceSchemeTest, StyleElementsReplaceByNameAppendNewOnesAndSkipBadOnes) {
  CSkinManager::Ins().Initialize();
  CFaceScheme scheme;
  scheme.Contruct(u"ava");
  CString colors;
  // A style element is taken only with its colours, so the text lists the key of each one with the
  // same value. The "Short" element below leaves them out and is skipped.
  for (int i = 0; i < ESCCount; ++i) colors += u" " + CFaceScheme::GetSysColorObject(i)->m_StrKey + u"=\"0A0B0C\" ";
  const std::string attrs = qtstr::ToUtf8(colors);
  // Four elements, one for each outcome: a name the scheme already has, a new name with quotes in
  // it, a negative index, and an element without colours.
  const std::string file =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?><XMLDATA FaceEffectRange=\"5\">"
      "<StyleData SDName=\"\xE8\x87\xAA\xE5\xAE\x9A\xE4\xB9\x89\" SDIndex=\"0\"" +
      attrs +
      "/>"
      "<StyleData SDName=\"Nightfall &quot;A&quot;\" SDIndex=\"9\"" +
      attrs +
      "/>"
      "<StyleData SDName=\"Skipped\" SDIndex=\"-1\"" +
      attrs +
      "/>"
      "<StyleData SDName=\"Short\" SDIndex=\"2\"/>"
      "</XMLDATA>";
  qtest::WriteFile(qtstr::ToUtf8(CPathFactory::GetPrivateConfigPath(u"ava")) + "IoViewFace_Black.xml", file);
  // Set to a valid value first, so that the refused 5 can be told from a value that was read.
  scheme.m_iFaceEffectRange = 2;
  ASSERT_EQ(scheme.IoViewFaceObjectFromXml(), 1u);
  EXPECT_EQ(scheme.m_iFaceEffectRange, 2);  // 5 is out of range
  const auto& styles = scheme.GetStyleDataArray();
  // Five built-in styles and one new one: the first element replaced its namesake at position 0,
  // and the last two added nothing.
  ASSERT_EQ(styles.GetSize(), 6);
  // The file writes red first, so "0A0B0C" is red 0A, green 0B, blue 0C.
  EXPECT_EQ(styles[0].m_aColors[0], RGB(0x0A, 0x0B, 0x0C));
  EXPECT_EQ(styles[5].m_StrName, CString(u"Nightfall \"A\""));
  // The index is kept as the file gives it and need not match the position in the array, which is
  // 5 here.
  EXPECT_EQ(styles[5].m_iIndex, 9);
  // written back, a name with quotes stays one attribute
  const CString xml = scheme.IoViewFaceObjectToXml();
  // A bare quote inside the name would end the attribute early and spoil the rest of the element.
  EXPECT_NE(xml.Find(u"SDName=\"Nightfall &quot;A&quot;\""), -1);
  CFaceScheme again;
  again.Contruct(u"ava");
  EXPECT_EQ(again.GetStyleDataArray()[5].m_StrName, CString(u"Nightfall \"A\""));
}

// Heights are negative, so bigger means further below zero. A height missing from the list goes to
// its neighbour in the direction asked: -14 becomes -15 or -13. At the ends the step stays put,
// and heights beyond them, such as -8 or -30, come back to -11 or -24 whichever way is asked.
TEST(FaceSchemeTables, FontHeightsStepThroughTheUsableList) {
  struct Case {
    int bigger, height, result;
  } cases[] = {{1, -14, -15}, {0, -14, -13}, {1, -24, -24}, {0, -11, -11}, {1, -8, -11},
               {0, -8, -11},  {1, -30, -24}, {0, -30, -24}, {1, -16, -19}, {0, -19, -16}};
  for (const Case& c : cases)
    EXPECT_EQ(CFaceScheme::GetFontHeight(c.bigger, c.height), c.result) << c.bigger << " " << c.height;
  std::vector<int> all;
  CFaceScheme::GetAllCanUseFontHeight(all);
  EXPECT_EQ(all, (std::vector<int>{-11, -12, -13, -15, -16, -19, -21, -24}));
}

TEST(FaceSchemeTables, OverridesAndChosenValues) {
  CFaceScheme scheme;  // never loaded: no styles
  unsigned long chosen[ESCCount];
  for (int i = 0; i < ESCCount; ++i) chosen[i] = 7;
  // The chosen colours are kept apart from the styles, so they work on a scheme that was never
  // loaded. Setting the custom style's colours needs a style to write to and returns 0.
  scheme.SetNowUseColors(chosen);
  unsigned long out[ESCCount];
  scheme.GetNowUseColors(out);
  EXPECT_EQ(out[65], 7u);
  EXPECT_EQ(scheme.SetCustomStyleColors(reinterpret_cast<const COLORREF*>(chosen)), 0u);

  // No window is created for these two; their addresses serve only as keys for the child frame
  // entries.
  CWnd a, b;
  COLORREF c[ESCCount] = {};
  CFontNode f[ESFCount];
  scheme.UpdateChildFrameFaceObjectList(T_ChildFrameFaceObject(&a, c, f));
  scheme.UpdateChildFrameFaceObjectList(T_ChildFrameFaceObject(&b, c, f));
  scheme.UpdateChildFrameFaceObjectList(T_ChildFrameFaceObject(nullptr, c, f));
  T_ChildFrameFaceObject o;
  EXPECT_TRUE(scheme.GetChildFrameFaceObject(&a, o));
  scheme.DelChildFrameFaceObject(&a);
  EXPECT_FALSE(scheme.GetChildFrameFaceObject(&a, o));
  // Removing one frame's entry must leave the other's in place.
  EXPECT_TRUE(scheme.GetChildFrameFaceObject(&b, o));
  scheme.DelChildFrameFaceObject(nullptr);
}

TEST(FontFactory, InstalledFacesComeBackAndOthersFallBackToSongti) {
  CFontFactory factory;
  const char16_t* arial = u"Arial";
  // Both sides are plain pointers, so this compares addresses: an installed name comes back as the
  // very pointer passed in. The fallback checks below wrap the result in CString to compare the
  // text instead.
  EXPECT_EQ(factory.GetExistFontName(arial), arial);
  const char16_t* first = factory.GetExistFontName(u"arial");  // case matters
  EXPECT_EQ(CString(first), CString(u"宋体"));
  const char16_t* second = factory.GetExistFontName(u"No Such Face");
  EXPECT_EQ(CString(second), CString(u"宋体"));
  // A copied factory must be able to give the fallback name by itself.
  CFontFactory copy(factory);
  EXPECT_EQ(CString(copy.GetExistFontName(u"Nope")), CString(u"宋体"));
  EXPECT_FALSE(CFontFactory::GetFontNames().empty());
}
