/*
 * Checks rectangle and point arithmetic, partly as a chain of edits on one rectangle and partly as
 * tables of set operations. The left and top edges belong to a rectangle and the right and bottom
 * do not, which decides what counts as inside, touching or empty.
 */
#include "Geometry.h"

#include <gtest/gtest.h>

#include <ostream>

// Makes failed comparisons print their edges. The test library finds it by argument-dependent
// lookup, so it has to stay in the global namespace with CRect and not move into the unnamed one
// below.
void PrintTo(const CRect& r, std::ostream* os) {
  *os << '(' << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom << ')';
}

namespace {

// The steps build on each other, so a change to one edit shifts every expected value after it.
TEST(Geometry, RectMembers) {
  CRect r(10, 20, 110, 70);
  EXPECT_EQ(r.Width(), 100);
  EXPECT_EQ(r.Height(), 50);
  EXPECT_EQ(r.Size(), CSize(100, 50));
  EXPECT_EQ(r.CenterPoint(), CPoint(60, 45));
  r.TopLeft().x = 0;  // a reference into the rectangle
  EXPECT_EQ(r.left, 0);
  EXPECT_TRUE(r.PtInRect(CPoint(0, 20)));
  EXPECT_FALSE(r.PtInRect(CPoint(110, 20)));  // right and bottom are outside
  EXPECT_FALSE(r.PtInRect(CPoint(5, 70)));
  r.DeflateRect(1, 2);
  EXPECT_EQ(r, CRect(1, 22, 109, 68));
  // The four amounts apply to left, top, right and bottom in turn: 1-1, 22-2, 109+3 and 68+4.
  r.InflateRect(1, 2, 3, 4);
  EXPECT_EQ(r, CRect(0, 20, 112, 72));
  CRect margins(1, 1, 2, 2);
  r.DeflateRect(&margins);
  EXPECT_EQ(r, CRect(1, 21, 110, 70));
  r.OffsetRect(CPoint(-1, -21));
  EXPECT_EQ(r, CRect(0, 0, 109, 49));
  // Only the position changes; the size of 109 by 49 is kept, so the far corner lands on 114, 54.
  r.MoveToXY(5, 5);
  EXPECT_EQ(r, CRect(5, 5, 114, 54));
  CRect flipped(10, 10, 0, 0);
  // A right edge left of the left edge counts as empty until the edges are swapped.
  EXPECT_TRUE(flipped.IsRectEmpty());
  flipped.NormalizeRect();
  EXPECT_EQ(flipped, CRect(0, 0, 10, 10));
  EXPECT_TRUE(CRect().IsRectNull());
  EXPECT_TRUE(CRect(5, 5, 5, 9).IsRectEmpty());
  LPRECT p = r;
  EXPECT_EQ(p->left, 5);
  // Both halves are read as signed 16-bit values, so -3 survives the packing.
  EXPECT_EQ(CPoint(MAKELPARAM(-3, 7)), CPoint(-3, 7));
  EXPECT_EQ(CPoint(5, 5) - CPoint(2, 1), CSize(3, 4));
  EXPECT_EQ(CRect(0, 0, 2, 2) + CPoint(1, 1), CRect(1, 1, 3, 3));
}

TEST(Geometry, SetOperations) {
  struct Case {
    RECT a, b;
    BOOL interOk;
    RECT inter;
    BOOL unionOk;
    RECT uni;
  } cases[] = {
      {{0, 0, 10, 10}, {5, 5, 15, 15}, TRUE, {5, 5, 10, 10}, TRUE, {0, 0, 15, 15}},
      {{0, 0, 10, 10}, {10, 0, 20, 10}, FALSE, {0, 0, 0, 0}, TRUE, {0, 0, 20, 10}},  // touching
      {{0, 0, 10, 10}, {3, 3, 3, 8}, FALSE, {0, 0, 0, 0}, TRUE, {0, 0, 10, 10}},     // empty b
      {{0, 0, 0, 0}, {0, 0, 0, 0}, FALSE, {0, 0, 0, 0}, FALSE, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    CRect r;
    EXPECT_EQ(r.IntersectRect(&c.a, &c.b), c.interOk);
    EXPECT_EQ(r, c.inter);
    // The same r is reused, so the union must overwrite the intersection completely.
    EXPECT_EQ(r.UnionRect(&c.a, &c.b), c.unionOk);
    EXPECT_EQ(r, c.uni);
  }
  CRect a(0, 0, 10, 10);
  EXPECT_EQ(a & CRect(5, -5, 20, 5), CRect(5, 0, 10, 5));
  EXPECT_EQ(a | CRect(20, 20, 30, 30), CRect(0, 0, 30, 30));

  // Something is cut away only when b spans the full width or height of a and reaches one of its
  // edges, so that what is left is still one rectangle; otherwise a comes back whole.
  struct Sub {
    RECT b;
    BOOL ok;
    RECT out;
  } subs[] = {
      {{0, 0, 10, 4}, TRUE, {0, 4, 10, 10}},    // top band
      {{-5, 6, 15, 20}, TRUE, {0, 0, 10, 6}},   // bottom band, wider
      {{0, 0, 3, 10}, TRUE, {3, 0, 10, 10}},    // left band
      {{2, 2, 8, 8}, TRUE, {0, 0, 10, 10}},     // a hole: not a rectangle, a stays
      {{-1, -1, 11, 11}, FALSE, {0, 0, 0, 0}},  // covers a
      {{20, 20, 30, 30}, TRUE, {0, 0, 10, 10}}, // apart
  };
  for (const auto& s : subs) {
    CRect out;
    EXPECT_EQ(out.SubtractRect(&a, &s.b), s.ok);
    EXPECT_EQ(out, s.out);
  }
}

}  // namespace
