// qterm-skin-images: draws the skins' image files — every path of the skin
// manager's image table, in the black and the white skin (the common ones
// once) — under <folder>/image/, where the terminal looks for them beside
// its program. The build runs it; the pictures are the project's own.
//
// A picture is drawn by the kind its name gives: backgrounds and strips as
// gradients, buttons of the caption bar in their three states stacked
// vertically (normal, hot, pressed), the splitters' strip buttons likewise,
// and the tool pictures as 16x16 symbols.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "GdiPlus.h"
#include "SkinManager.h"

using namespace Gdiplus;
namespace fs = std::filesystem;

namespace {

// One skin's colours, handed by reference to the drawing functions. kBlack and kWhite fill it by
// position, so a field added or moved here has to be matched in both.
struct Palette {
  Color ink;       // symbols and text
  Color accent;    // the one coloured stroke of a symbol
  Color faceTop;   // gradients, top
  Color faceBase;  // gradients, bottom
  Color line;      // separators and frames
  Color hot;       // hot button face
  Color pressed;   // pressed button face
};

// Each Color is alpha, red, green, blue; the entries are opaque. They follow Palette's order: ink,
// accent, faceTop, faceBase, line, hot, pressed.
const Palette kBlack{Color(255, 208, 208, 208), Color(255, 255, 96, 48), Color(255, 58, 58, 64), Color(255, 24, 24, 28),
                     Color(255, 90, 90, 100),   Color(255, 70, 80, 110), Color(255, 40, 48, 80)};
const Palette kWhite{Color(255, 60, 64, 72),    Color(255, 32, 96, 200),   Color(255, 250, 250, 252),
                     Color(255, 218, 224, 232), Color(255, 160, 168, 180), Color(255, 200, 220, 248),
                     Color(255, 168, 196, 236)};

// The program's name, as the caption's logo and the About picture show it.
constexpr const char16_t* kProgramName = u"quoteterm";

// Selects the branch in Draw. RightStrip and TopStrip share one branch there and differ in the
// sizes and arrow letters that Looks gives them.
enum class Kind { Symbol, Background, Strip, Button, Logo, RightStrip, TopStrip, Arrow };

// The defaults matter: Draw uses a plain Look{} for a name missing from Looks, which makes it a
// 16x16 symbol. For arrows and strips the first character of text is the direction passed to
// Triangle.
struct Look {
  Kind kind = Kind::Symbol;
  int w = 16, h = 16;
  const char16_t* text = u"";  // a button's caption or a symbol's letters
};

// What each file is; names not listed are 16x16 symbols drawn by name.
const std::map<std::string, Look>& Looks() {
  // The key is the bare file name, so pictures of the same name in different folders get the same
  // look from Draw. Heights of buttons and strips cover all three states and divide by three: 66
  // gives 22 pixels per state, 93 gives 31.
  static const std::map<std::string, Look> looks = {
      {"logo.png", {Kind::Logo, 110, 28, kProgramName}},
      {"tradeLogo.png", {Kind::Logo, 110, 28, u"交易"}},
      {"MainFrameBkGroud.png", {Kind::Background, 8, 30}},
      {"MainMebuBk.png", {Kind::Background, 8, 24}},
      {"bk.png", {Kind::Background, 8, 8}},
      {"ItemTop.png", {Kind::Background, 8, 24}},
      {"ItemBottom.png", {Kind::Background, 8, 24}},
      {"ItemSimple.png", {Kind::Background, 8, 24}},
      {"spliter.png", {Kind::Strip, 2, 16}},
      {"loginSpliter.png", {Kind::Strip, 2, 20}},
      {"split.png", {Kind::Strip, 2, 16}},
      {"twoWords.png", {Kind::Button, 44, 66}},
      {"fourWords.png", {Kind::Button, 72, 66}},
      {"onlineServ.png", {Kind::Button, 72, 66, u"在线客服"}},
      {"register.png", {Kind::Button, 72, 66, u"注册"}},
      {"Tab_MainSysMenu.png", {Kind::Button, 90, 78}},
      {"SearchEdit.png", {Kind::Button, 120, 66}},
      {"AddUserStock.png", {Kind::Button, 150, 120}},  // the empty-favourites panel's two buttons
      {"CycleMenuItem.png", {Kind::Button, 90, 93}},   // an item of the chart's 更多周期 pull-down
      {"SpliterRight.png", {Kind::RightStrip, 6, 120, u">"}},
      {"SpliterLeft.png", {Kind::RightStrip, 6, 120, u"<"}},
      {"SpliterTop.png", {Kind::TopStrip, 40, 18, u"^"}},
      {"SpliterBottom.png", {Kind::TopStrip, 40, 18, u"v"}},
      {"ItemArrow.png", {Kind::Arrow, 8, 8, u">"}},
      {"arrow_l.png", {Kind::Arrow, 16, 16, u"<"}},
      {"arrow_r.png", {Kind::Arrow, 16, 16, u">"}},
      {"PrevMerch.png", {Kind::Arrow, 16, 16, u"^"}},
      {"NextMerch.png", {Kind::Arrow, 16, 16, u"v"}},
      {"prepage.png", {Kind::Arrow, 16, 16, u"^"}},
      {"nextpage.png", {Kind::Arrow, 16, 16, u"v"}},
      {"45up.png", {Kind::Arrow, 16, 16, u"^"}},
      {"45down.png", {Kind::Arrow, 16, 16, u"v"}},
      {"back.png", {Kind::Arrow, 16, 16, u"<"}},
      {"expand.png", {Kind::Arrow, 16, 16, u"v"}},
      {"shrink.png", {Kind::Arrow, 16, 16, u"^"}},
  };
  return looks;
}

// Letters for the symbols with no drawing of their own.
const std::map<std::string, const char16_t*>& Letters() {
  // Both readers, Draw and SymbolStrip, ask Symbol first, so a letter shows only for a name Symbol
  // does not draw. A name that Looks lists as an arrow, such as back.png, can still get its letter
  // here when SymbolStrip draws it.
  static const std::map<std::string, const char16_t*> letters = {
      {"twoWords.png", u""},
      {"typeExchange.png", u"⇄"},
      {"simple.png", u"简"},
      {"simpledata.png", u"简"},
      {"fontabbre.png", u"缩"},
      {"fontbold.png", u"B"},
      {"fontbigger.png", u"A+"},
      {"fontsmaller.png", u"A-"},
      {"lanmuset.png", u"栏"},
      {"liangjiatu.png", u"量"},
      {"styleset.png", u"风"},
      {"timesale.png", u"明"},
      {"winloss.png", u"盈"},
      {"zixuan.png", u"自"},
      {"selfchoose.png", u"自"},
      {"permission.png", u"权"},
      {"brokeIo.png", u"经"},
      {"pgfdefine.png", u"版"},
      {"newpgf.png", u"新"},
      {"seledefineblock.png", u"板"},
      {"saveKline.png", u"存"},
      {"loadKline.png", u"载"},
      {"text.png", u"T"},
      {"high.png", u"H"},
      {"low.png", u"L"},
      {"open.png", u"O"},
      {"close.png", u"C"},
      {"jx.png", u"矩"},
      {"zq.png", u"周"},
      {"zs.png", u"注"},
      {"bd.png", u"波"},
      {"bfb.png", u"%"},
      {"hjfg.png", u"黄"},
      {"jejd.png", u"江"},
      {"fblq.png", u"费"},
      {"jgtd.png", u"价"},
      {"dbj.png", u"底"},
      {"zbj.png", u"顶"},
      {"pxzx.png", u"平"},
      {"yhx.png", u"圆"},
      {"AccountInfo.png", u"账"},
      {"selfdefine.png", u"定"},
      {"subItem.png", u"·"},
      {"back.png", u"返"},
      {"45up.png", u"↗"},
      {"45down.png", u"↘"},
      {"lineex.png", u"直"},
  };
  return letters;
}

// A picture in memory with the Graphics that draws on it. The Graphics refers to the bitmap, so
// the order of the members counts: bitmap_ is built first, and the destructor deletes g_ before
// bitmap_ goes.
class Canvas {
 public:
  Canvas(int w, int h) : bitmap_(w, h, PixelFormat32bppARGB), g_(Graphics::FromImage(&bitmap_)) {
    g_->SetSmoothingMode(SmoothingModeAntiAlias);
    g_->SetTextRenderingHint(TextRenderingHintAntiAlias);
    // Starts fully transparent, so whatever a caller leaves unpainted lets the background show
    // through; callers that need an opaque ground clear again with their own colour.
    g_->Clear(Color(0, 0, 0, 0));
  }
  ~Canvas() { delete g_; }
  Graphics& G() { return *g_; }
  bool Save(const fs::path& file) {
    // Creates the missing folders first, so callers can name any depth under the skin folder. This
    // overload throws when a folder can't be made, while a failed picture save comes back as
    // false.
    fs::create_directories(file.parent_path());
    return bitmap_.Save(reinterpret_cast<const WCHAR*>(file.u16string().c_str())) == Ok;
  }

 private:
  Bitmap bitmap_;
  Graphics* g_;
};

// Centres the text both ways in r. The size is in pixels, not points, so captions keep their
// proportion to the fixed picture sizes; the length -1 means the text ends at its NUL.
void Text(Graphics& g, const char16_t* text, const RectF& r, const Color& c, REAL size, INT style = FontStyleRegular) {
  Font font(reinterpret_cast<const WCHAR*>(u"WenQuanYi Micro Hei"), size, style, UnitPixel);
  StringFormat f;
  f.SetAlignment(StringAlignmentCenter);
  f.SetLineAlignment(StringAlignmentCenter);
  SolidBrush brush(c);
  g.DrawString(reinterpret_cast<const WCHAR*>(text), -1, &font, r, &f, &brush);
}

void Triangle(Graphics& g, char16_t dir, const RectF& r, const Color& c) {
  const REAL cx = r.X + r.Width / 2, cy = r.Y + r.Height / 2;
  // The arrow scales with the shorter side and stays centred. In a 16x16 box s is 5.12, so '>' has
  // its tip at x = 13.12 and its back edge at about x = 4.93, from y = 2.88 to 13.12.
  const REAL s = std::min(r.Width, r.Height) * 0.32f;
  PointF p[3];
  // Any character but the three named ones gives the downward arrow, so 'v' needs no case of its
  // own.
  switch (dir) {
    case u'<': p[0] = {cx - s, cy}, p[1] = {cx + s * 0.6f, cy - s}, p[2] = {cx + s * 0.6f, cy + s}; break;
    case u'>': p[0] = {cx + s, cy}, p[1] = {cx - s * 0.6f, cy - s}, p[2] = {cx - s * 0.6f, cy + s}; break;
    case u'^': p[0] = {cx, cy - s}, p[1] = {cx - s, cy + s * 0.6f}, p[2] = {cx + s, cy + s * 0.6f}; break;
    default: p[0] = {cx, cy + s}, p[1] = {cx - s, cy - s * 0.6f}, p[2] = {cx + s, cy - s * 0.6f}; break;
  }
  SolidBrush brush(c);
  g.FillPolygon(&brush, p, 3);
}

void Gradient(Graphics& g, const RectF& r, const Color& top, const Color& bottom) {
  // The brush is one pixel taller than the area it fills. A linear gradient repeats beyond its
  // rectangle, and without the spare pixel the last row could show the top colour again.
  LinearGradientBrush brush(RectF(r.X, r.Y, r.Width, r.Height + 1), top, bottom, LinearGradientModeVertical);
  g.FillRectangle(&brush, r);
}

// The three states of a button, stacked: normal, hot, pressed.
void States(int w, int h, const std::function<void(const RectF&, int)>& face) {
  // Each rectangle is in the coordinates of the whole picture, so a face must offset by r.Y and
  // not draw from 0. With h = 156 the states start at 0, 52 and 104. The callback runs before
  // States returns, so the callers' lambdas may capture locals by reference.
  const REAL each = REAL(h) / 3;
  for (int state = 0; state < 3; ++state) {
    const RectF r(0, each * state, REAL(w), each);
    face(r, state);
  }
}

// The 16x16 symbols drawn by name; false when the name has none.
bool Symbol(Graphics& g, const std::string& name, const Palette& p) {
  // Drawn at the origin in a 16x16 field; a caller that wants it elsewhere moves the Graphics
  // first, as SymbolStrip does. When the answer is false nothing has been drawn, so the caller can
  // put a letter in its place.
  Pen ink(p.ink, 1.4f), accent(p.accent, 1.6f);
  SolidBrush inkFill(p.ink), accentFill(p.accent);
  // Compares whole names and case counts, which is why two spellings are listed for some pictures,
  // such as fullscreen.png and fullScreen.png.
  auto is = [&](std::initializer_list<const char*> names) {
    for (const char* n : names)
      if (name == n) return true;
    return false;
  };
  if (is({"kline.png"})) {
    // Three candles: centre x, top and bottom of the body. The wick reaches 2 above and 1 below
    // it, so the first has a body from y = 6 to 12 and a wick from 4 to 13. The middle one takes
    // the accent colour.
    const REAL xs[3] = {3, 8, 13}, tops[3] = {6, 3, 5}, bottoms[3] = {12, 10, 13};
    for (int i = 0; i < 3; ++i) {
      g.DrawLine(&ink, xs[i], tops[i] - 2, xs[i], bottoms[i] + 1);
      if (i == 1)
        g.FillRectangle(&accentFill, xs[i] - 2, tops[i], 4.f, bottoms[i] - tops[i]);
      else
        g.FillRectangle(&inkFill, xs[i] - 2, tops[i], 4.f, bottoms[i] - tops[i]);
    }
  } else if (is({"trend.png", "line.png", "lineex.png"})) {
    const PointF pts[5] = {{1, 12}, {5, 8}, {8, 10}, {12, 4}, {15, 6}};
    g.DrawLines(name == "trend.png" ? &accent : &ink, pts, 5);
  } else if (is({"lightning.png"})) {
    const PointF bolt[6] = {{9, 1}, {3, 9}, {8, 9}, {6, 15}, {13, 6}, {8, 6}};
    g.FillPolygon(&accentFill, bolt, 6);
  } else if (is({"report.png", "pgfdefine.png"})) {
    g.DrawRectangle(&ink, 2.f, 2.f, 12.f, 12.f);
    for (REAL y : {6.f, 10.f}) g.DrawLine(&ink, 2.f, y, 14.f, y);
    g.DrawLine(&ink, 7.f, 2.f, 7.f, 14.f);
  } else if (is({"bigLucky.png", "biglucky.png", "zixuan.png", "AddUserStock.png"})) {
    PointF star[10];
    for (int i = 0; i < 10; ++i) {
      // Ten corners, 36 degrees apart, alternate between radius 7 and 3 and make a five-pointed
      // star. Starting at -90 degrees puts the first point straight up, at (8, 8.5 - 7) = (8,
      // 1.5), since y grows downwards.
      const double a = -M_PI / 2 + i * M_PI / 5, rr = (i % 2) ? 3.0 : 7.0;
      star[i] = {REAL(8 + rr * std::cos(a)), REAL(8.5 + rr * std::sin(a))};
    }
    g.FillPolygon(&accentFill, star, 10);
    if (name == "AddUserStock.png")
      g.FillRectangle(&inkFill, 11.f, 1.f, 2.f, 6.f), g.FillRectangle(&inkFill, 9.f, 3.f, 6.f, 2.f);
  } else if (is({"delete.png"})) {
    g.DrawLine(&accent, 4.f, 4.f, 12.f, 12.f);
    g.DrawLine(&accent, 12.f, 4.f, 4.f, 12.f);
  } else if (is({"find.png"})) {
    g.DrawEllipse(&ink, 2.f, 2.f, 9.f, 9.f);
    g.DrawLine(&accent, 10.f, 10.f, 14.f, 14.f);
  } else if (is({"lock.png"})) {
    // Angles run clockwise from the right-hand side, so 180 plus a sweep of 180 is the upper half:
    // the shackle above the filled body.
    g.DrawArc(&ink, RectF(5, 2, 6, 8), 180, 180);
    g.FillRectangle(&inkFill, 3.f, 7.f, 10.f, 7.f);
  } else if (is({"connect.png", "disconnect.png"})) {
    const bool on = name == "connect.png";
    g.FillEllipse(on ? &accentFill : &inkFill, 4.f, 4.f, 8.f, 8.f);
    if (!on) g.DrawLine(&accent, 2.f, 14.f, 14.f, 2.f);
  } else if (is({"refresh.png"})) {
    // The sweep of 300 degrees from 30 leaves a gap of 60 degrees on the right; the arrow head
    // sits by its upper end.
    g.DrawArc(&ink, RectF(3, 3, 10, 10), 30, 300);
    Triangle(g, u'v', RectF(9, 1, 7, 7), p.ink);
  } else if (is({"subItemcheck.png", "subItemUncheck.png"})) {
    g.DrawRectangle(&ink, 3.f, 3.f, 10.f, 10.f);
    if (name == "subItemcheck.png") {
      const PointF tick[3] = {{5, 8}, {7, 11}, {12, 5}};
      g.DrawLines(&accent, tick, 3);
    }
  } else if (is({"hsplit.png", "horizontal.png", "pxzx.png"})) {
    g.DrawRectangle(&ink, 2.f, 2.f, 12.f, 12.f);
    g.DrawLine(&accent, 2.f, 8.f, 14.f, 8.f);
  } else if (is({"vsplit.png", "vertical.png"})) {
    g.DrawRectangle(&ink, 2.f, 2.f, 12.f, 12.f);
    g.DrawLine(&accent, 8.f, 2.f, 8.f, 14.f);
  } else if (is({"fullscreen.png", "fullScreen.png"})) {
    for (int cx : {0, 1})
      for (int cy : {0, 1}) {
        // The signs of dx and dy turn each corner's two strokes inwards: the corner at 14 runs to
        // 10, the one at 2 runs to 6.
        const REAL x = cx ? 14.f : 2.f, y = cy ? 14.f : 2.f, dx = cx ? -4.f : 4.f, dy = cy ? -4.f : 4.f;
        g.DrawLine(&ink, x, y, x + dx, y);
        g.DrawLine(&ink, x, y, x, y + dy);
      }
  } else if (is({"selfdraw.png", "xxhgd.png", "ycxxhgd.png", "jxhgd.png"})) {
    g.DrawLine(&ink, 2.f, 13.f, 14.f, 3.f);
    g.DrawLine(&accent, 2.f, 9.f, 10.f, 3.f);
  } else if (is({"color.png"})) {
    // Fixed colours, the same in both skins, because here the colours themselves are the symbol.
    SolidBrush a(Color(255, 220, 40, 40)), b(Color(255, 40, 180, 60)), c(Color(255, 40, 90, 220));
    g.FillRectangle(&a, 2.f, 2.f, 6.f, 6.f), g.FillRectangle(&b, 8.f, 2.f, 6.f, 6.f);
    g.FillRectangle(&c, 2.f, 8.f, 12.f, 6.f);
  } else if (is({"linestyle.png"})) {
    Pen dashed(p.ink, 1.f);
    g.DrawLine(&ink, 2.f, 4.f, 14.f, 4.f);
    g.DrawLine(&dashed, 2.f, 8.f, 14.f, 8.f);
    g.DrawLine(&accent, 2.f, 12.f, 14.f, 12.f);
  } else {
    return false;
  }
  return true;
}

// The bare name picks the look, the letter and the symbol; the path serves only for saving. That
// lets main call it twice with one name, once per palette and folder.
bool Draw(const std::string& name, const Palette& p, const fs::path& file) {
  auto it = Looks().find(name);
  const Look look = it != Looks().end() ? it->second : Look{};
  Canvas canvas(look.w, look.h);
  Graphics& g = canvas.G();
  const RectF all(0, 0, REAL(look.w), REAL(look.h));
  switch (look.kind) {
    case Kind::Logo: {
      // The gradient spans the whole logo, but only a square at its left end is filled, so the
      // square shows mostly the accent colour. At height 28 it is 20x20 from y = 4, and the text
      // starts at x = 24 and ends at the right edge, 110.
      LinearGradientBrush brush(all, p.accent, p.faceBase, LinearGradientModeHorizontal);
      g.FillRectangle(&brush, RectF(0, 4, REAL(look.h) - 8, REAL(look.h) - 8));
      // one picture for both skins: a mid blue reads on the black caption and on the white one
      Text(g, look.text, RectF(REAL(look.h) - 4, 0, REAL(look.w - look.h) + 4, REAL(look.h)), Color(255, 72, 140, 232),
           15, FontStyleBold);
      break;
    }
    case Kind::Background: {
      // The bottom item runs its gradient the other way round, from faceBase down to faceTop.
      const bool bottom = name == "ItemBottom.png";
      Gradient(g, all, bottom ? p.faceBase : p.faceTop, bottom ? p.faceTop : p.faceBase);
      break;
    }
    case Kind::Strip: {
      // Two columns of one pixel, a line with a lighter edge beside it; the strips in Looks are 2
      // wide to match.
      SolidBrush a(p.line), b(p.faceTop);
      g.FillRectangle(&a, 0.f, 0.f, 1.f, REAL(look.h));
      g.FillRectangle(&b, 1.f, 0.f, 1.f, REAL(look.h));
      break;
    }
    case Kind::Button:
      States(look.w, look.h, [&](const RectF& r, int state) {
        const Color top = state == 0 ? p.faceTop : state == 1 ? p.hot : p.pressed;
        Gradient(g, r, top, p.faceBase);
        Pen frame(p.line, 1.f);
        g.DrawRectangle(&frame, RectF(r.X, r.Y, r.Width - 1, r.Height - 1));
        // An empty text leaves three blank faces; that is the case for the entries in Looks with
        // no caption.
        if (*look.text) Text(g, look.text, r, p.ink, 12);
      });
      break;
    case Kind::RightStrip:
    case Kind::TopStrip:
      States(look.w, look.h, [&](const RectF& r, int state) {
        SolidBrush face(state == 0 ? p.faceBase : state == 1 ? p.hot : p.pressed);
        g.FillRectangle(&face, r);
        // The arrow also changes with the state: ink at rest, accent when hot or pressed.
        Triangle(g, look.text[0], r, state == 0 ? p.ink : p.accent);
      });
      break;
    case Kind::Arrow: Triangle(g, look.text[0], all, p.ink); break;
    case Kind::Symbol:
      if (!Symbol(g, name, p)) {
        auto letter = Letters().find(name);
        const char16_t* text = letter != Letters().end() ? letter->second : u"";
        // Catches both a name missing from Letters and one listed there with an empty string. Past
        // this test the text has at least one character, so reading text[1] below stays within the
        // string, at worst on its NUL.
        if (!*text) {
          // a plain mark keeps the picture visible where nothing better is known
          SolidBrush fill(p.ink);
          g.FillEllipse(&fill, 5.f, 5.f, 6.f, 6.f);
        } else {
          // Two characters, such as "A+", get 9 pixels to fit the 16-pixel field; a single one
          // gets 12.
          Text(g, text, all, p.ink, text[1] ? 9.f : 12.f, FontStyleBold);
        }
      }
      break;
  }
  return canvas.Save(file);
}

// The picture numbers main asks the skin manager about: both ranges include their ends, 83 + 30 =
// 113 in all. A number without a path is skipped there, so a gap in a range does no harm.
// DrawToolBarPictures walks the second range again for the drawing-line bar, so a change to it
// belongs in both places.
std::vector<int> ImageIds() {
  std::vector<int> ids;
  for (int i = 0; i <= 82; ++i) ids.push_back(i);
  for (int i = 497; i <= 526; ++i) ids.push_back(i);
  return ids;
}

// The caption bar's own pictures (the "MainMenu" group) and the caption
// menus' items ("MainMenu/SubMenu"), sized for the 37-pixel caption.
int DrawCaptionPictures(const fs::path& skin, const Palette& p) {
  // Save's bool adds 1 or 0, so the result counts the files really written; main sums these
  // counts.
  int written = 0;
  const fs::path menu = skin / "MainMenu", sub = menu / "SubMenu";
  {
    Canvas c(8, 37);
    Gradient(c.G(), RectF(0, 0, 8, 37), p.faceTop, p.faceBase);
    written += c.Save(menu / "MainMebuBk.png");
  }
  for (const char* name : {"spliter.png", "loginSpliter.png"}) {
    Canvas c(2, 16);
    SolidBrush a(p.line), b(p.faceTop);
    c.G().FillRectangle(&a, 0.f, 0.f, 1.f, 16.f);
    c.G().FillRectangle(&b, 1.f, 0.f, 1.f, 16.f);
    written += c.Save(menu / name);
  }
  // caption buttons: a clear normal state over the caption, lit when hot or pressed
  auto button = [&](const char* name, int w, int h, const char16_t* text, bool framed) {
    Canvas c(w, h);
    // State 0 paints no face, so the canvas stays transparent there apart from a frame or text.
    // The lit face is inset by one pixel on each side and keeps clear of the neighbouring state.
    States(w, h, [&](const RectF& r, int state) {
      if (state > 0) {
        SolidBrush face(state == 1 ? p.hot : p.pressed);
        c.G().FillRectangle(&face, RectF(r.X + 1, r.Y + 1, r.Width - 2, r.Height - 2));
      }
      if (framed) {
        Pen frame(p.line, 1.f);
        // The right and lower edges fall at width - 1 and height - 1, which keeps a state's frame
        // out of the state stacked below it.
        c.G().DrawRectangle(&frame, RectF(r.X + 0.5f, r.Y + 0.5f, r.Width - 1.5f, r.Height - 1.5f));
      }
      if (*text) Text(c.G(), text, r, p.ink, 12);
    });
    written += c.Save(menu / name);
  };
  // Heights are again three states: 87 gives 29 pixels each, 72 gives 24.
  button("twoWords.png", 52, 87, u"", false);
  button("fourWords.png", 76, 87, u"", false);
  button("onlineServ.png", 72, 72, u"在线客服", true);
  button("register.png", 52, 72, u"", true);
  button("AccountInfo.png", 40, 87, u"", false);
  {
    // minimise, maximise, restore and close; normal above, hot below
    const int cw = 30, ch = 26;
    // Unlike the other buttons this sheet has a column per button and a row per state: four cells
    // of 30 across and two of 26 down, 120x52 in all.
    Canvas c(cw * 4, ch * 2);
    Graphics& g = c.G();
    for (int row = 0; row < 2; ++row)
      for (int col = 0; col < 4; ++col) {
        const REAL x = REAL(cw * col), y = REAL(ch * row);
        if (row == 1) {
          // The close button in the last column turns red in both skins; the others use the skin's
          // hot colour.
          SolidBrush hot(col == 3 ? Color(255, 200, 48, 48) : p.hot);
          g.FillRectangle(&hot, RectF(x, y, REAL(cw), REAL(ch)));
        }
        Pen ink(p.ink, 1.4f);
        const REAL cx = x + cw / 2.f, cy = y + ch / 2.f;
        switch (col) {
          case 0: g.DrawLine(&ink, cx - 5, cy + 4, cx + 5, cy + 4); break;
          case 1: g.DrawRectangle(&ink, RectF(cx - 5, cy - 5, 10, 10)); break;
          case 2:
            // Restore is a full 7x7 window in front and, of the one behind it, only the top and
            // right edges that would show.
            g.DrawRectangle(&ink, RectF(cx - 5, cy - 2, 7, 7));
            g.DrawLine(&ink, cx - 2, cy - 5, cx + 5, cy - 5);
            g.DrawLine(&ink, cx + 5, cy - 5, cx + 5, cy + 2);
            break;
          default:
            g.DrawLine(&ink, cx - 5, cy - 5, cx + 5, cy + 5);
            g.DrawLine(&ink, cx - 5, cy + 5, cx + 5, cy - 5);
            break;
        }
      }
    written += c.Save(menu / "Tab_MainSysMenu.png");
  }
  // the items of a caption menu: first, last, middle and one that opens a sub-menu
  auto item = [&](const char* name, bool arrow) {
    const int w = 120, h = 93;
    Canvas c(w, h);
    States(w, h, [&](const RectF& r, int state) {
      SolidBrush face(state == 0 ? p.faceBase : state == 1 ? p.hot : p.pressed);
      c.G().FillRectangle(&face, r);
      Pen line(p.line, 1.f);
      // Each state carries its own separator along its lower edge, so stacked menu items are
      // divided whichever state they are in.
      c.G().DrawLine(&line, r.X, r.Y + r.Height - 0.5f, r.X + r.Width, r.Y + r.Height - 0.5f);
      // The arrow's box is 14 wide and ends 4 pixels from the right: x = 102 to 116 in the
      // 120-pixel item.
      if (arrow) Triangle(c.G(), u'>', RectF(r.X + r.Width - 18, r.Y, 14, r.Height), p.ink);
    });
    written += c.Save(sub / name);
  };
  item("ItemTop.png", false);
  item("ItemBottom.png", false);
  item("ItemSimple.png", false);
  item("ItemArrow.png", true);
  return written;
}

// A strip of n button states stacked (normal, hot, pressed/checked, disabled),
// each a face with the symbol of `symbol` (a skin picture name) near its top.
bool SymbolStrip(const fs::path& file, const Palette& p, int w, int each, int n, const std::string& symbol,
                 bool bTopSymbol) {
  Canvas c(w, each * n);
  Graphics& g = c.G();
  for (int state = 0; state < n; ++state) {
    const RectF r(0, REAL(each * state), REAL(w), REAL(each));
    // From the fourth state on the top colour is faceBase too, so the gradient has equal ends and
    // the disabled face comes out flat.
    const Color top = state == 0 ? p.faceTop : state == 1 ? p.hot : state == 2 ? p.pressed : p.faceBase;
    Gradient(g, r, top, p.faceBase);
    Pen frame(p.line, 1.f);
    g.DrawRectangle(&frame, RectF(r.X, r.Y, r.Width - 1, r.Height - 1));
    // With no symbol the strip is just framed faces. The test has to come before the transform is
    // saved, so that Save and Restore stay paired.
    if (symbol.empty()) continue;
    // Centres the 16-pixel symbol across, and either 4 pixels from the top or in the middle. A
    // 64x52 face with a top symbol gets it at (24, 4), a 20x20 face with a centred one at (2, 2).
    const REAL sx = r.X + (r.Width - 16) / 2, sy = bTopSymbol ? r.Y + 4 : r.Y + (r.Height - 16) / 2;
    // Symbol draws at the origin, so the origin moves to the symbol's place. Without the Restore
    // below, the shifts would add up and the next state's face would land in the wrong spot.
    GraphicsState saved = g.Save();
    g.TranslateTransform(sx, sy);
    if (state == 3) {
      // Disabled: a copy of the palette with ink and accent both set to the line colour greys the
      // symbol without touching the caller's palette.
      Palette dim = p;
      dim.ink = p.line;
      dim.accent = p.line;
      if (!Symbol(g, symbol, dim)) Text(g, Letters().count(symbol) ? Letters().at(symbol) : u"", RectF(0, 0, 16, 16), dim.ink, 11, FontStyleBold);
    } else if (!Symbol(g, symbol, p)) {
      // The count test guards at(), which throws for a missing key. A name with neither drawing
      // nor letter keeps a bare face here; Draw would put a dot.
      Text(g, Letters().count(symbol) ? Letters().at(symbol) : u"", RectF(0, 0, 16, 16), p.ink, 11, FontStyleBold);
    }
    g.Restore(saved);
  }
  return c.Save(file);
}

// The main tool bar's pictures ("ToolBar", "ToolBar/new", "ToolBar/old") and
// the drawing-line bar's ("Drawline"), in one skin's folder.
int DrawToolBarPictures(const fs::path& skin, const Palette& p) {
  int written = 0;
  // Three folders under ToolBar and Drawline hold files of the same names at different sizes, so
  // the folder is part of what a picture is.
  const fs::path bar = skin / "ToolBar", fresh = bar / "new", old = bar / "old", draw = skin / "Drawline";
  {
    Canvas c(8, 52);
    Gradient(c.G(), RectF(0, 0, 8, 52), p.faceTop, p.faceBase);
    written += c.Save(bar / "bk.png");
  }
  // row and right-group items: full-height faces with a symbol, half-height plain faces
  for (const char* n : {"report.png", "selfchoose.png", "pgfdefine.png", "selfdefine.png", "back.png", "permission.png"})
    written += SymbolStrip(fresh / n, p, 64, 52, 3, n, true);
  // An empty symbol asks for plain faces, here at half the height of the 52-pixel ones.
  written += SymbolStrip(fresh / "simple.png", p, 64, 26, 3, "", false);
  written += SymbolStrip(fresh / "subItem.png", p, 110, 26, 3, "", false);
  for (const char* n : {"subItemcheck.png", "subItemUncheck.png"}) written += SymbolStrip(fresh / n, p, 20, 20, 3, n, false);
  for (const auto& arrow : {std::pair{"arrow_l.png", u'<'}, std::pair{"arrow_r.png", u'>'}}) {
    const char* n = arrow.first;
    const char16_t dir = arrow.second;  // plain names: not every compiler lets a lambda capture a structured binding
    Canvas c(14, 156);
    States(14, 156, [&](const RectF& r, int state) {
      SolidBrush face(state == 0 ? p.faceBase : state == 1 ? p.hot : p.pressed);
      c.G().FillRectangle(&face, r);
      Triangle(c.G(), dir, r, p.ink);
    });
    written += c.Save(fresh / n);
  }
  {
    Canvas c(2, 52);
    SolidBrush a(p.line);
    // Only the left column is painted; the right one stays transparent.
    c.G().FillRectangle(&a, 0.f, 0.f, 1.f, 52.f);
    written += c.Save(fresh / "split.png");
  }
  // group buttons: the first a full-height back button of three states, the others four states of 26 pixels
  written += SymbolStrip(old / "back.png", p, 40, 52, 3, "back.png", false);
  // Four states of 26 pixels make each of these 104 high; the fourth is the greyed, disabled one.
  for (const char* n : {"biglucky.png", "report.png", "brokeIo.png", "simpledata.png", "kline.png", "lightning.png",
                        "timesale.png", "liangjiatu.png", "winloss.png", "connect.png", "disconnect.png", "refresh.png",
                        "lanmuset.png", "styleset.png", "delete.png", "newpgf.png", "hsplit.png", "vsplit.png",
                        "fullscreen.png", "find.png", "fontbigger.png", "fontsmaller.png", "fontbold.png",
                        "fontabbre.png", "selfdraw.png", "zixuan.png", "seledefineblock.png", "saveKline.png",
                        "loadKline.png", "lock.png"})
    written += SymbolStrip(old / n, p, 26, 26, 4, n, false);
  for (int id = 497; id <= 526; ++id) {
    CString path;
    // The skin manager supplies the file's name only. Its folder is dropped below and the picture
    // goes into Drawline of the skin being drawn, so the two calls from main don't overwrite each
    // other.
    if (!CSkinManager::Ins().GetImagePath(static_cast<E_SkinImgPath>(id), path, CString())) continue;
    const std::string name = fs::path(std::u16string(path.GetString())).filename().string();
    written += SymbolStrip(draw / name, p, 20, 20, 3, name, false);
  }
  return written;
}

// The left tool bar's and the shortcut-menu tool bar's pictures: the dark set
// shared under "leftbar", the white skin's own set in its folder.
int DrawLeftBarPictures(const fs::path& left, const Palette& p, bool bLight) {
  int written = 0;
  const fs::path sc = left / "scBtn";
  // bLight affects just these two background colours; the rest comes from the palette, so the
  // caller has to pass a pair that belongs together.
  const Color top = bLight ? Color(255, 250, 250, 250) : Color(255, 40, 40, 48);
  const Color base = bLight ? Color(255, 242, 242, 242) : Color(255, 26, 25, 30);
  {
    Canvas c(213, 400);
    Gradient(c.G(), RectF(0, 0, 213, 400), top, base);
    written += c.Save(left / "leftBk.png");
  }
  {
    Canvas c(40, 400);
    Gradient(c.G(), RectF(0, 0, 40, 400), top, base);
    written += c.Save(left / "ShortCut.png");
  }
  written += SymbolStrip(left / "toolbar.png", p, 180, 40, 3, "", false);
  // Changes only the three upper colours on a copy. faceBase, line and ink stay the skin's own, so
  // the warm faces still fade into the same base as toolbar.png.
  Palette lit = p;
  lit.faceTop = Color(255, 150, 60, 40);
  lit.hot = Color(255, 190, 80, 50);
  lit.pressed = Color(255, 210, 90, 40);
  written += SymbolStrip(left / "toolbarNew.png", lit, 180, 40, 3, "", false);
  // Pairs the end of a file name with the skin picture whose symbol it borrows: REPORT gives
  // scToolBar_REPORT.png with the symbol of report.png.
  struct Btn {
    const char* name;
    const char* symbol;
  };
  for (const Btn& b : {Btn{"REPORT", "report.png"}, Btn{"KLINE", "kline.png"}, Btn{"TREND", "trend.png"},
                       Btn{"F10", "simpledata.png"}, Btn{"NEWS", "find.png"}, Btn{"USER_BLOCK", "zixuan.png"},
                       Btn{"TRANSACTION", "winloss.png"}, Btn{"FOMULAR", "styleset.png"},
                       Btn{"DRAW_LINE", "selfdraw.png"}, Btn{"MUL_STOCK_COL", "lanmuset.png"}})
    written += SymbolStrip(sc / (std::string("scToolBar_") + b.name + ".png"), p, 28, 28, 3, b.symbol, false);
  struct Period {
    const char* name;
    const char16_t* text;
  };
  for (const Period& q : {Period{"CYCLE_1MIN", u"1"}, Period{"CYCLE_5MIN", u"5"}, Period{"CYCLE_15MIN", u"15"},
                          Period{"CYCLE_30MIN", u"30"}, Period{"CYCLE_60MIN", u"60"}, Period{"CYCLE_DAY", u"日"},
                          Period{"CYCLE_WEEK", u"周"}, Period{"CYCLE_MONTH", u"月"},
                          Period{"CYCLE_QUARTERLY", u"季"}, Period{"CYCLE_YEAR", u"年"}}) {
    // Three states of 28 pixels, the same size as the symbol buttons above, because both kinds
    // share the scBtn folder and the scToolBar_ prefix.
    Canvas c(28, 84);
    States(28, 84, [&](const RectF& r, int state) {
      Gradient(c.G(), r, state == 0 ? p.faceTop : state == 1 ? p.hot : p.pressed, p.faceBase);
      Text(c.G(), q.text, r, p.ink, 12, FontStyleBold);
    });
    written += c.Save(sc / (std::string("scToolBar_") + q.name + ".png"));
  }
  {
    Canvas c(24, 2);
    SolidBrush a(p.line);
    // Paints the upper of the two rows; the lower one stays transparent.
    c.G().FillRectangle(&a, 0.f, 0.f, 24.f, 1.f);
    written += c.Save(sc / "scToolBar_SEPARATE_LINE.png");
  }
  return written;
}

}  // namespace

// The exit question's pictures: the question itself in both scripts, the
// title icon and the three states of its close button, on the white body.
int DrawExitPictures(const fs::path& image) {
  int written = 0;
  const Color ink(255, 64, 64, 64), accent(255, 0, 112, 255);
  // The pairs hold pointers, not arrays, as std::pair deduces them from the literals by value. So
  // both entries have one type although the texts and names differ in length, and the list
  // compiles.
  for (auto [name, text] : {std::pair{"Slogan.png", u"您确定要退出系统吗？"},
                            std::pair{"SloganTraditional.png", u"您確定要退出系統嗎？"}}) {
    Canvas c(360, 110);
    // Opaque white, since the picture stands on a white body; the icon and the close button below
    // keep the transparent ground.
    c.G().Clear(Color(255, 255, 255, 255));
    Text(c.G(), text, RectF(0, 0, 360, 110), ink, 18);
    written += c.Save(image / name);
  }
  {
    Canvas c(18, 18);
    LinearGradientBrush brush(RectF(0, 0, 18, 18), accent, Color(255, 24, 48, 120), LinearGradientModeHorizontal);
    c.G().FillRectangle(&brush, RectF(1, 1, 16, 16));
    written += c.Save(image / "loginLogo.png");
  }
  {
    Canvas c(20, 60);
    States(20, 60, [&](const RectF& r, int state) {
      // Hot and pressed look alike: a grey face with a dark cross. At rest there is no face and
      // the cross is pale.
      if (state > 0) {
        SolidBrush face(Color(255, 216, 216, 216));
        c.G().FillRectangle(&face, r);
      }
      Text(c.G(), u"×", r, state == 0 ? Color(255, 220, 220, 220) : ink, 16);
    });
    written += c.Save(image / "exit.png");
  }
  return written;
}

// The market-trend judgement's pictures: bull (red, rising), bear (green,
// falling) and range (yellow, sideways), each a disc with its word.
int DrawTrendAnalysisPictures(const fs::path& image) {
  int written = 0;
  struct Pic {
    const char* file;
    const char16_t* word;
    Color colour;
    char16_t dir;
  };
  for (const Pic& p : {Pic{"niushi.png", u"牛市", Color(255, 230, 48, 40), u'^'},
                       Pic{"xiongshi.png", u"熊市", Color(255, 24, 170, 72), u'v'},
                       Pic{"zhengdangshi.png", u"震荡", Color(255, 228, 180, 32), u'>'}}) {
    Canvas c(160, 160);
    // The disc is the word's colour at alpha 48 of 255, a faint tint on which the ring, arrow and
    // word stay readable.
    SolidBrush disc(Color(48, p.colour.GetR(), p.colour.GetG(), p.colour.GetB()));
    c.G().FillEllipse(&disc, RectF(4, 4, 152, 152));
    Pen ring(p.colour, 4.f);
    // The 4-pixel pen straddles its path, 2 to each side, so the ellipse from 6 to 154 paints out
    // to 4 and 156, exactly the disc's edge.
    c.G().DrawEllipse(&ring, RectF(6, 6, 148, 148));
    Triangle(c.G(), p.dir, RectF(30, 14, 100, 80), p.colour);
    Text(c.G(), p.word, RectF(0, 88, 160, 48), p.colour, 30, FontStyleBold);
    written += c.Save(image / "TrendAnalysis" / p.file);
  }
  // the suggested position: a half dial from green to red, the needle at the share
  for (const auto& [file, percent] : {std::pair<const char*, int>{"PercentThree.png", 30}, {"PercentFive.png", 50},
                                      {"PercentEight.png", 80}}) {
    Canvas c(160, 120);
    Graphics& g = c.G();
    // The circle's centre is (80, 80) and its radius 66. Needle and hub use the same centre, so
    // moving the dial means changing those numbers too.
    const RectF dial(14, 14, 132, 132);
    const struct {
      REAL from, sweep;
      Color colour;
    } bands[] = {{180.f, 54.f, Color(255, 51, 204, 102)},
                 {234.f, 36.f, Color(255, 230, 200, 60)},
                 {270.f, 90.f, Color(255, 230, 70, 70)}};
    for (const auto& b : bands) {
      Pen pen(b.colour, 12.f);
      g.DrawArc(&pen, dial, b.from, b.sweep);
    }
    // Maps the share to an angle counted from the right: 0 percent points left, 50 up, 100 right.
    // For 30 it is 126 degrees and the needle ends at about (50.6, 39.5); the sine is subtracted
    // because y grows downwards.
    const double a = M_PI * (1.0 - percent / 100.0);
    Pen needle(Color(255, 220, 220, 220), 3.f);
    g.DrawLine(&needle, 80.f, 80.f, REAL(80 + 50 * std::cos(a)), REAL(80 - 50 * std::sin(a)));
    SolidBrush hub(Color(255, 220, 220, 220));
    g.FillEllipse(&hub, 74.f, 74.f, 12.f, 12.f);
    // The label is chosen by comparison, and any share other than 30 or 50 reads 80%. A new entry
    // in the list above needs its own text here.
    Text(g, percent == 30 ? u"30%" : percent == 50 ? u"50%" : u"80%", RectF(0, 90, 160, 28), Color(255, 230, 200, 60),
         20, FontStyleBold);
    written += c.Save(image / "TrendAnalysis" / file);
  }
  return written;
}

// The About dialog's picture in both scripts: the product's name over a
// night-blue field with a rising day line and its volume bars.
int DrawAboutPictures(const fs::path& image) {
  int written = 0;
  struct Pic {
    const char* file;
    const char16_t* title;
    const char16_t* line;
  };
  for (const Pic& p : {Pic{"About.png", u"证券行情分析终端", u"实时行情 · 分时走势 · K线分析 · 条件选股 · 预警"},
                       Pic{"AboutTraditional.png", u"證券行情分析終端", u"即時行情 · 分時走勢 · K線分析 · 條件選股 · 預警"}}) {
    Canvas c(625, 360);
    Gradient(c.G(), RectF(0, 0, 625, 360), Color(255, 23, 31, 48), Color(255, 10, 14, 24));
    Pen grid(Color(60, 120, 140, 170), 1.f);
    // Six lines, at y = 60, 105 and so on to 285; the next would be 330, where the bars stand, and
    // the loop stops short of it.
    for (int y = 60; y < 330; y += 45) c.G().DrawLine(&grid, 30, y, 595, y);
    // volume bars, then the day line over them
    for (int i = 0; i < 56; ++i) {
      // Uneven but repeatable heights, with no random source, so each build draws the same
      // picture. The remainder varies from 0 to 28 and i / 3 lifts the later bars: i = 0 gives 8,
      // i = 1 gives 8 + 8 + 0 = 16. Subtracting h from 330 stands the bars on a common base.
      const REAL h = REAL(8 + (i * 37 % 29) + i / 3);
      SolidBrush bar(i % 3 == 1 ? Color(140, 24, 170, 72) : Color(140, 230, 48, 40));
      c.G().FillRectangle(&bar, RectF(REAL(34 + i * 10), 330 - h, 6, h));
    }
    PointF pts[57];
    // One point more than there are bars, at the same 10-pixel step, so the line runs from x = 34
    // to 594. The term i * 1.3 raises it by about 73 pixels overall, and the two sines add at most
    // 14 either way.
    for (int i = 0; i < 57; ++i) {
      const double wave = 9 * std::sin(i * 0.45) + 5 * std::sin(i * 1.9);
      pts[i] = PointF(REAL(34 + i * 10), REAL(292 - i * 1.3 + wave));
    }
    Pen line(Color(255, 255, 204, 64), 2.f);
    c.G().DrawLines(&line, pts, 57);
    // The texts come last so that they lie over the grid and the chart.
    Text(c.G(), kProgramName, RectF(0, 40, 625, 70), Color(255, 235, 238, 242), 46, FontStyleBold);
    Text(c.G(), p.title, RectF(0, 110, 625, 40), Color(255, 215, 217, 219), 24);
    Text(c.G(), p.line, RectF(0, 152, 625, 30), Color(255, 150, 170, 196), 15);
    written += c.Save(image / p.file);
  }
  return written;
}

// The trade-program settings' pictures: the caption strip, the page
// buttons, the cards' backgrounds, their buttons and the fallback logo, and
// the download page's button; button faces stacked by state (normal, hot,
// pressed and, for four, disabled), their captions drawn by their owners.
int DrawTradeProgramPictures(const fs::path& image) {
  int written = 0;
  const fs::path broker = image / "Broker";
  // These pictures exist once for both skins, so their colours are fixed here and no Palette is
  // passed in.
  const Color blue(255, 0, 109, 255), deep(255, 0, 72, 190), orange(255, 254, 178, 59), grey(255, 200, 200, 200);
  {
    Canvas c(570, 60);
    LinearGradientBrush brush(RectF(0, 0, 570, 61), Color(255, 24, 132, 255), deep, LinearGradientModeHorizontal);
    c.G().FillRectangle(&brush, RectF(0, 0, 570, 60));
    Pen line(Color(60, 255, 255, 255), 1.f);
    // Slanted stripes, each rising 40 pixels to the right from the lower edge. The last one starts
    // at 560 and would end at 600; the canvas clips it at 570.
    for (int x = 380; x < 570; x += 18) c.G().DrawLine(&line, REAL(x), 60.f, REAL(x + 40), 0.f);
    written += c.Save(image / "CapitonTrade.png");
  }
  // a face per state: n states of w x each pixels
  auto faces = [&](const fs::path& file, int w, int each, int n, const Color& fill, bool outline) {
    Canvas c(w, each * n);
    for (int state = 0; state < n; ++state) {
      // Half a pixel in from the cell and one smaller, so an outline stays within its own state.
      const RectF r(0.5f, REAL(each * state) + 0.5f, REAL(w) - 1.f, REAL(each) - 1.f);
      Color face = state == 3 ? grey : fill;
      // The sum is an int, so it can't wrap before min caps it: 254 + 24 = 278 becomes 255.
      auto lift = [](BYTE v) { return BYTE(std::min(255, v + 24)); };
      if (state == 1) face = Color(255, lift(fill.GetR()), lift(fill.GetG()), lift(fill.GetB()));
      // Whole-number arithmetic that darkens to four fifths: 255 becomes 204.
      if (state == 2) face = Color(255, fill.GetR() * 4 / 5, fill.GetG() * 4 / 5, fill.GetB() * 4 / 5);
      // With an outline the state's colour goes to the frame, and the inside is white at rest or
      // pale blue when hot or pressed. The disabled state skips this and is filled with plain
      // grey, as in the solid buttons.
      if (outline && state != 3) {
        SolidBrush white(state == 0 ? Color(255, 255, 255, 255) : Color(255, 232, 241, 255));
        c.G().FillRectangle(&white, r);
        Pen pen(face, 1.f);
        c.G().DrawRectangle(&pen, r);
      } else {
        SolidBrush brush(face);
        c.G().FillRectangle(&brush, r);
      }
    }
    return c.Save(file) ? 1 : 0;
  };
  written += faces(image / "BtnNextPrev.png", 60, 22, 4, Color(255, 238, 240, 248), true);
  written += faces(broker / "btnDefault.png", 48, 20, 4, orange, false);
  written += faces(broker / "btnLogin.png", 48, 20, 3, blue, true);
  written += faces(broker / "btnMyTrade.png", 96, 28, 3, blue, false);
  // A card fades from its own top colour to white, so one routine serves the ordinary and the
  // default card; they differ in tint and frame.
  auto card = [&](const char* name, const Color& top, const Color& frame) {
    Canvas c(180, 116);
    Gradient(c.G(), RectF(0, 0, 180, 116), top, Color(255, 255, 255, 255));
    Pen pen(frame, 1.f);
    c.G().DrawRectangle(&pen, RectF(0.5f, 0.5f, 179.f, 115.f));
    return c.Save(broker / name) ? 1 : 0;
  };
  written += card("Bkg.png", Color(255, 238, 240, 248), Color(255, 200, 208, 224));
  written += card("DefaultBkg.png", Color(255, 255, 240, 214), orange);
  {
    Canvas c(180, 116);
    SolidBrush back(Color(255, 247, 249, 252));
    c.G().FillRectangle(&back, RectF(0, 0, 180, 116));
    Pen dash(Color(255, 160, 176, 200), 1.f);
    dash.SetDashStyle(DashStyleDash);
    c.G().DrawRectangle(&dash, RectF(0.5f, 0.5f, 179.f, 115.f));
    Pen plus(blue, 3.f);
    // Two strokes of 32 pixels crossing at (90, 42) make the plus, centred across the 180-pixel
    // card and above its text.
    c.G().DrawLine(&plus, 90.f, 26.f, 90.f, 58.f);
    c.G().DrawLine(&plus, 74.f, 42.f, 106.f, 42.f);
    Text(c.G(), u"更多交易程序", RectF(0, 68, 180, 26), blue, 13);
    written += c.Save(broker / "MoreBK.png");
  }
  {
    // the fallback logo: a bank's front
    Canvas c(45, 45);
    // An opaque white ground, so the logo does not depend on transparency in its .bmp file.
    c.G().Clear(Color(255, 255, 255, 255));
    SolidBrush ink(Color(255, 90, 110, 140));
    PointF roof[3] = {{22.5f, 6.f}, {5.f, 16.f}, {40.f, 16.f}};
    c.G().FillPolygon(&ink, roof, 3);
    // Four pillars, 4 wide and 8 apart, from x = 9 to 37. They stay inside the roof and the base,
    // which both run from 5 to 40.
    for (int i = 0; i < 4; ++i) c.G().FillRectangle(&ink, RectF(REAL(9 + i * 8), 19.f, 4.f, 15.f));
    c.G().FillRectangle(&ink, RectF(5.f, 36.f, 35.f, 4.f));
    written += c.Save(broker / "brokerLogo.bmp");
  }
  {
    Canvas c(16, 16);
    Pen pen(Color(255, 150, 150, 160), 1.6f);
    c.G().DrawLine(&pen, 4.f, 4.f, 12.f, 12.f);
    c.G().DrawLine(&pen, 4.f, 12.f, 12.f, 4.f);
    written += c.Save(broker / "tradeExit.png");
  }
  return written;
}

// The push-message pop-up's logo: a blue disc with a white notice mark.
int DrawPushMessageLogo(const fs::path& image) {
  // The corners outside the disc stay transparent, so the logo shows round on any ground.
  Canvas c(22, 22);
  LinearGradientBrush brush(RectF(0, 0, 22, 22), Color(255, 64, 156, 255), Color(255, 16, 72, 168),
                            LinearGradientModeVertical);
  c.G().FillEllipse(&brush, RectF(1, 1, 20, 20));
  Text(c.G(), u"!", RectF(0, 0, 22, 22), Color(255, 255, 255, 255), 13, FontStyleBold);
  return c.Save(image / "push_message_logo.png") ? 1 : 0;
}

// The broker in/out view's title band (stretched over the view's width above
// its table): the view's name and what it counts, and the three groups in the
// colours of their totals under the table.
int DrawBrokerInOutTitle(const fs::path& image) {
  constexpr int w = 1200, h = 65;
  Canvas c(w, h);
  Graphics& g = c.G();
  // The band covers y = 8 to 56 of the 65 rows; the rows above it stay transparent.
  Gradient(g, RectF(0, 8, w, 48), Color(255, 40, 46, 64), Color(255, 26, 29, 40));
  const Color groups[3] = {Color(255, 243, 96, 10), Color(255, 62, 187, 243), Color(255, 254, 122, 191)};
  // Fades to the same orange at alpha 0 and not to a different colour, so the rule thins out to
  // the right without changing hue.
  LinearGradientBrush rule(RectF(0, 55, w, 2), groups[0], Color(0, 243, 96, 10), LinearGradientModeHorizontal);
  g.FillRectangle(&rule, RectF(0, 55, w, 2));
  // two arrows, in and out
  Triangle(g, u'>', RectF(12, 12, 22, 20), groups[0]);
  Triangle(g, u'<', RectF(18, 30, 22, 20), groups[1]);
  Text(g, u"券商进出", RectF(44, 9, 130, 28), Color(255, 236, 238, 242), 20, FontStyleBold);
  Text(g, u"当日经纪席位买卖统计", RectF(44, 35, 130, 18), Color(255, 150, 160, 180), 11);
  const char16_t* names[3] = {u"买多卖少", u"卖多买少", u"买卖相当"};
  for (int i = 0; i < 3; ++i) {
    // The groups start at x = 760, 900 and 1040, and the last text box ends at 1136, inside the
    // 1200. Mark and text box are both centred on y = 32, the middle of the band.
    const REAL x = REAL(760 + 140 * i);
    SolidBrush mark(groups[i]);
    g.FillRectangle(&mark, RectF(x, 26, 12, 12));
    Text(g, names[i], RectF(x + 16, 18, 80, 28), Color(255, 214, 218, 226), 14);
  }
  return c.Save(image / "BrokerIO_Title.png") ? 1 : 0;
}

int main(int argc, char** argv) {
  // A wrong call ends with 2 before anything is drawn, which a build can tell from the 1 that
  // means no picture was written.
  if (argc != 2) {
    std::fprintf(stderr, "usage: qterm-skin-images <program folder>\n");
    return 2;
  }
  ULONG_PTR token = 0;
  GdiplusStartupInput input;
  // Has to run before the first Canvas: the bitmaps, brushes and fonts of all the drawing
  // functions need GDI+ started.
  GdiplusStartup(&token, &input, nullptr);
  const fs::path root = argv[1];
  int written = 0;
  for (int id : ImageIds()) {
    CString path;
    if (!CSkinManager::Ins().GetImagePath(id, path, CString())) continue;
    // "./image/SkinWhite/x.png" or, for the common ones, "./image/x.png"
    std::u16string rel(path.GetString());
    // The table's paths are relative to the program. Without the "./" they join cleanly to the
    // folder given on the command line.
    if (rel.rfind(u"./", 0) == 0) rel.erase(0, 2);
    const size_t white = rel.find(u"SkinWhite/");
    const fs::path name = fs::path(rel).filename();
    if (white == std::u16string::npos) {
      // A common picture has no skin folder in its path, so it is drawn once, with the white
      // palette.
      written += Draw(name.string(), kWhite, root / fs::path(rel)) ? 1 : 0;
      continue;
    }
    std::u16string black = rel;
    // 10 is the length of "SkinWhite/". Only that part changes, so image/SkinWhite/x.png also
    // yields image/SkinBlack/x.png, drawn with the black palette.
    black.replace(white, 10, u"SkinBlack/");
    written += Draw(name.string(), kWhite, root / fs::path(rel)) ? 1 : 0;
    written += Draw(name.string(), kBlack, root / fs::path(black)) ? 1 : 0;
  }
  // These run after the table's loop, so where a function here writes a path the loop has already
  // written, its picture replaces the general one. Both writes are counted.
  written += DrawCaptionPictures(root / "image" / "SkinBlack", kBlack);
  written += DrawCaptionPictures(root / "image" / "SkinWhite", kWhite);
  written += DrawToolBarPictures(root / "image" / "SkinBlack", kBlack);
  written += DrawToolBarPictures(root / "image" / "SkinWhite", kWhite);
  // The dark left-bar set goes to image/leftbar and not under SkinBlack, while the white one lies
  // in its skin's folder. Folder, palette and flag have to be changed together.
  written += DrawLeftBarPictures(root / "image" / "leftbar", kBlack, false);
  written += DrawLeftBarPictures(root / "image" / "SkinWhite" / "leftbar", kWhite, true);
  written += DrawExitPictures(root / "image");
  written += DrawTrendAnalysisPictures(root / "image");
  written += DrawAboutPictures(root / "image");
  written += DrawPushMessageLogo(root / "image");
  written += DrawTradeProgramPictures(root / "image");
  written += DrawBrokerInOutTitle(root / "image");
  std::printf("%d skin pictures under %s\n", written, (root / "image").c_str());
  // Success means at least one picture was written; a single failed save just lowers the number
  // printed above.
  return written > 0 ? 0 : 1;
}
