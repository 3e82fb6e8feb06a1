// The "IoView" element: what a view reads and writes, the other skin's face
// kept through a save, user text escaped, linking ids.
#include "ViewFrameTestSupport.h"

using namespace vftest;

namespace {

// Feeds a view hand-written IoView elements and checks what it saves by parsing the result again.
// Colour and font attributes carry a skin suffix: those of the current skin act on the view, the
// others are held and written back. The first test loads, saves, changes the skin and saves again
// on one view, each step relying on the state left before it. The others cover refused elements
// and the ids that bind views together.
class IoViewXml : public ViewFrameTest {
 protected:
  CPlaceView* View() {
    CMPIChildFrame* f = OpenPage();
    CQintorView* pane = PaneWithViews(f, {u"甲"});
    return pane ? static_cast<CPlaceView*>(pane->GetManager().GetView(0)) : nullptr;
  }
  static std::unique_ptr<TiXmlDocument> Parse(const CString& Str) {
    auto d = std::make_unique<TiXmlDocument>();
    d->Parse(qtstr::ToUtf8(Str).c_str());
    return d;
  }
  static std::string Attr(TiXmlDocument& d, const char* name) {
    const char* v = d.RootElement() ? d.RootElement()->Attribute(name) : nullptr;
    return v ? v : "<none>";
  }
};

TEST_F(IoViewXml, ASaveKeepsTheOtherSkinsFaceAndWritesOnlyWhatDiffers) {
  // With the black skin current, _Black values must show at once and _White ones must wait for the
  // switch below.
  ASSERT_EQ(CSkinManager::Ins().GetSkinType(), ESTBlack);
  CPlaceView* v = View();
  ASSERT_NE(v, nullptr);
  // as loaded from the scheme: nothing of the face is written
  auto plain = Parse(v->ToXml());
  ASSERT_NE(plain->RootElement(), nullptr);
  EXPECT_EQ(Attr(*plain, "ESCBackground_Black"), "<none>");
  EXPECT_EQ(Attr(*plain, "NormalFontName_Black"), "<none>");

  auto in = Parse(
      u"<IoView IoViewType=\"IoViewPlace\" TABNAME=\"&quot;&amp;&lt;乙\" TABTRADNAME=\"乙\" MerchCode=\"300117\" "
      u"MakretId=\"1000\" ESCBackground_Black=\"102030\" ESCText_White=\"0A0B0C\" NormalFontName_White=\"Tahoma\" "
      u"NormalFontHeight_White=\"-20\" SmallFontName_Black=\"Tahoma\"/>");
  ASSERT_TRUE(v->FromXml(in->RootElement()));
  // The digits run red, green, blue: 102030 is red 0x10, green 0x20 and blue 0x30, which as a
  // COLORREF is 0x302010.
  EXPECT_EQ(v->GetIoViewColor(ESCBackground), RGB(0x10, 0x20, 0x30));
  EXPECT_EQ(v->m_StrMerchCodeXml, CString(u"300117"));
  EXPECT_EQ(v->m_iMarketIdXml, 1000);
  // the black small font takes its numbers from the default table
  EXPECT_EQ(CString(v->GetIoViewFont(ESFSmall)->lfFaceName), CString(u"Tahoma"));
  EXPECT_EQ(v->GetIoViewFont(ESFSmall)->lfHeight, CFaceScheme::GetSysDefaultFontObject(8)->m_iDefault);
  v->m_StrTabShowName = u"\"&<乙";

  auto out = Parse(v->ToXml());
  ASSERT_NE(out->RootElement(), nullptr);
  // An unescaped quote would end the attribute early, so getting the same text back after a parse
  // proves the escaping.
  EXPECT_EQ(Attr(*out, "TABNAME"), "\"&<乙");
  EXPECT_EQ(Attr(*out, "IoViewType"), "IoViewPlace");
  EXPECT_EQ(Attr(*out, "MakretId"), "1000");
  EXPECT_EQ(Attr(*out, "ESCBackground_Black"), "102030");
  EXPECT_EQ(Attr(*out, "ESCText_White"), "0A0B0C");  // the other skin's, as read
  EXPECT_EQ(Attr(*out, "NormalFontName_White"), "Tahoma");
  EXPECT_EQ(Attr(*out, "NormalFontHeight_White"), "-20");
  EXPECT_EQ(Attr(*out, "SmallFontName_Black"), "Tahoma");
  EXPECT_EQ(Attr(*out, "ESCText_Black"), "<none>");

  // after a switch to the white skin the saved white face applies
  E_SkinType white = ESTWhite;
  CString user = u"ivo";
  CSkinManager::Ins().ChangeSkinType(white, user);
  CFaceScheme::ChangeColorAndFontKeyName();
  v->ApplySavedFace();
  EXPECT_EQ(v->GetIoViewColor(ESCText), RGB(0x0A, 0x0B, 0x0C));
  EXPECT_EQ(CString(v->GetIoViewFont(ESFNormal)->lfFaceName), CString(u"Tahoma"));
  // and a save now keeps the black face that was read
  auto again = Parse(v->ToXml());
  EXPECT_EQ(Attr(*again, "ESCBackground_Black"), "102030");
}

TEST_F(IoViewXml, ElementsThatAreNotTheViewsAreRefused) {
  CPlaceView* v = View();
  // Each one breaks a single point: a longer element name, a type that merely begins with the
  // right one, no type at all, and a lower-case element name.
  const char* bad[] = {
      "<IoViewX IoViewType=\"IoViewPlace\"/>",
      "<IoView IoViewType=\"IoViewPlaceReport\"/>",
      "<IoView/>",
      "<ioview IoViewType=\"IoViewPlace\"/>",
  };
  for (const char* text : bad) {
    TiXmlDocument d;
    d.Parse(text);
    EXPECT_FALSE(v->FromXml(d.RootElement())) << text;
  }
  TiXmlDocument ok;
  ok.Parse("<IoView IoViewType=\"IoViewPlace\"/>");
  EXPECT_TRUE(v->FromXml(ok.RootElement()));
  // Attributes left out of an accepted element end up as -1 and null.
  EXPECT_EQ(v->m_iMarketIdXml, -1);
  EXPECT_EQ(v->m_pMerchXml, nullptr);
}

TEST_F(IoViewXml, LinkingIdsRoundTripAndDecideWhoFollowsWhom) {
  CMPIChildFrame* f = OpenPage();
  CQintorView* pane = PaneWithViews(f, {u"甲", u"乙", u"丙"});
  auto* a = static_cast<CPlaceView*>(pane->GetManager().GetView(0));
  auto* b = static_cast<CPlaceView*>(pane->GetManager().GetView(1));
  auto* c = static_cast<CPlaceView*>(pane->GetManager().GetView(2));
  EXPECT_TRUE(a->IsBoundTo(b));  // no ids: everyone follows
  b->SetRelativeId(u"k1");
  a->ParseBindViewIds(u"k1,k2");
  EXPECT_EQ(a->GetBindViewIdText(), CString(u"k1,k2"));
  struct T_Case {
    CPlaceView *from, *to;
    bool bound;
  };
  // a and b are bound both ways, sharing k1. c has neither an id nor a list: it is not bound with
  // b in either direction, yet a is bound to it.
  const T_Case cases[] = {{a, b, true}, {b, a, true}, {c, b, false}, {b, c, false}, {a, c, true}};
  for (const T_Case& k : cases) EXPECT_EQ(k.from->IsBoundTo(k.to), k.bound);
  auto out = Parse(a->ToXml());
  EXPECT_EQ(Attr(*out, "BindViewID"), "k1,k2");
  auto outB = Parse(b->ToXml());
  EXPECT_EQ(Attr(*outB, "RelativeId"), "k1");
}

}  // namespace
