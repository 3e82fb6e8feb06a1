// The transparent static: its background copied from the parent, its own
// colour and font, its alignment from the style it was made with.
#include "DlgStatic.h"
#include "WidgetTestSupport.h"

using namespace wtest;

namespace {

// Puts labels on a parent that paints flat, known colours and judges them by their pixels. The
// parent erases itself with kBack and, once ownBrush is set, answers the static's colour request
// with kBrush, so an empty spot of the label tells which source its background came from. Text is
// located by counting pixels of its colour in one region and finding none in another.
constexpr COLORREF kBack = RGB(10, 100, 200), kBrush = RGB(200, 30, 30);

class CPainted : public CTopWnd {
 public:
  bool ownBrush = false;
  CBrush brush{kBrush};
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == WM_ERASEBKGND) {
      CRect r;
      GetClientRect(&r);
      CDC::FromHandle(reinterpret_cast<HDC>(w))->FillSolidRect(&r, kBack);
      return 1;
    }
    if (m == WM_CTLCOLORSTATIC && ownBrush) return reinterpret_cast<LRESULT>(brush.GetSafeHandle());
    return CTopWnd::WindowProc(m, w, l);
  }
};

int Green(HWND h, const CRect& r) { return CountColour(h, r, CDlgStatic::kDefaultTextColor); }

}  // namespace

TEST(DlgStatic, DrawsItsTextOverTheParentsBackground) {
  CPainted parent;
  ASSERT_TRUE(parent.Make(20, 20, 300, 120));
  Pump();
  auto* label = new CDlgStatic;  // deletes itself with its window
  ASSERT_TRUE(label->Create(u"行情", WS_CHILD | WS_VISIBLE | SS_RIGHT, CRect(10, 10, 210, 40), &parent, 10));
  // SS_RIGHT and SS_OWNERDRAW share the type bits, so the live style no longer tells the
  // alignment; the label has to remember it from creation.
  EXPECT_EQ(label->GetStyle() & SS_TYPEMASK, static_cast<DWORD>(SS_OWNERDRAW));
  Pump();
  const HWND h = label->m_hWnd;
  EXPECT_EQ(Pixel(h, 3, 3), kBack);
  // The label is 200 wide, so right-aligned text falls in its last 50 pixels and leaves the left
  // half empty.
  EXPECT_GT(Green(h, CRect(150, 0, 200, 30)), 5);  // right-aligned
  EXPECT_EQ(Green(h, CRect(0, 0, 100, 30)), 0);
  EXPECT_TRUE(QtSaveWindowImage(parent.m_hWnd, PictureFile("widgetry_static.png").u16string().c_str()));

  // a bigger font repaints it
  const int before = Green(h, CRect(0, 0, 200, 30));
  label->SetTextFont(24, u"Arial");
  Pump();
  EXPECT_GT(Green(h, CRect(0, 0, 200, 30)), before);

  // not transparent: the parent's static brush
  parent.ownBrush = true;
  label->SetTransparentDrawText(0);
  label->Invalidate();
  Pump();
  EXPECT_EQ(Pixel(h, 3, 3), kBrush);

  auto* centred = new CDlgStatic;
  ASSERT_TRUE(
      centred->Create(u"中", WS_CHILD | WS_VISIBLE | SS_CENTER | SS_CENTERIMAGE, CRect(10, 50, 210, 90), &parent, 11));
  centred->SetMyTextColor(RGB(255, 255, 0));
  parent.ownBrush = false;
  Pump();
  // The label is 200 x 40, so centred text lies around (100, 20).
  EXPECT_GT(CountColour(centred->m_hWnd, CRect(80, 10, 120, 30), RGB(255, 255, 0)), 3);
  EXPECT_EQ(CountColour(centred->m_hWnd, CRect(0, 0, 60, 40), RGB(255, 255, 0)), 0);
  parent.DestroyWindow();
}
