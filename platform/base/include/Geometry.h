// Rectangles, points and sizes: the Win32 rectangle functions and MFC's
// CPoint, CSize and CRect over POINT, SIZE and RECT. A rectangle holds the
// pixels left <= x < right, top <= y < bottom.
#pragma once

#include "WinDef.h"

#include <utility>

// ---- Win32 rectangle functions --------------------------------------------------
inline BOOL SetRect(LPRECT r, int left, int top, int right, int bottom) {
  if (!r) return FALSE;
  // The edges are stored as given, not sorted: passing left 20 and right 5 leaves an inverted
  // rectangle, which IsRectEmpty reports as empty.
  r->left = left, r->top = top, r->right = right, r->bottom = bottom;
  return TRUE;
}
inline BOOL SetRectEmpty(LPRECT r) { return SetRect(r, 0, 0, 0, 0); }
inline BOOL CopyRect(LPRECT d, const RECT* s) {
  // Both pointers are checked before the copy, so on FALSE the destination keeps its old contents.
  if (!d || !s) return FALSE;
  *d = *s;
  return TRUE;
}
// A null pointer counts as empty, and so does a rectangle with zero or negative width or height,
// whatever its position.
inline BOOL IsRectEmpty(const RECT* r) { return !r || r->right <= r->left || r->bottom <= r->top; }
inline BOOL PtInRect(const RECT* r, POINT pt) {
  // The left and top edges belong to the rectangle, the right and bottom edges do not: in
  // (0,0,10,10) the point (9,9) is inside and (10,9) is outside. Inverted rectangles therefore
  // contain no point.
  return r && pt.x >= r->left && pt.x < r->right && pt.y >= r->top && pt.y < r->bottom;
}
inline BOOL OffsetRect(LPRECT r, int dx, int dy) {
  if (!r) return FALSE;
  // Opposite edges move by the same amount, so width and height stay as they were.
  r->left += dx, r->right += dx, r->top += dy, r->bottom += dy;
  return TRUE;
}
inline BOOL InflateRect(LPRECT r, int dx, int dy) {
  if (!r) return FALSE;
  // Each side moves outward, so the width changes by twice dx: 10..20 with dx 3 becomes 7..23,
  // width 10 to 16. Negative values shrink, and nothing stops the edges from crossing: dx -6 gives
  // 16..14.
  r->left -= dx, r->right += dx, r->top -= dy, r->bottom += dy;
  return TRUE;
}
inline BOOL EqualRect(const RECT* a, const RECT* b) {
  // Edges are compared one by one, so two empty rectangles at different positions are unequal. A
  // null on either side gives FALSE, even when both are null.
  return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}
// The common part; an empty rectangle (0,0,0,0) and FALSE when there is none.
BOOL IntersectRect(LPRECT d, const RECT* a, const RECT* b);
// The smallest rectangle holding both; empty sources are ignored.
BOOL UnionRect(LPRECT d, const RECT* a, const RECT* b);
// a without b, when that is a rectangle (b covers a whole side of a); else a.
BOOL SubtractRect(LPRECT d, const RECT* a, const RECT* b);

// Declared ahead because CPoint returns both types by value; the members that do so get their
// bodies at the end of the header, where the types are complete.
class CSize;
class CRect;

// ---- CPoint ------------------------------------------------------------------------
class CPoint : public tagPOINT {
 public:
  CPoint() noexcept : tagPOINT{0, 0} {}
  CPoint(int ix, int iy) noexcept : tagPOINT{ix, iy} {}
  CPoint(POINT pt) noexcept : tagPOINT(pt) {}
  CPoint(SIZE sz) noexcept : tagPOINT{sz.cx, sz.cy} {}
  // From a packed lParam/DWORD: x = signed low word, y = signed high word.
  CPoint(LPARAM dwPoint) noexcept
      : tagPOINT{static_cast<SHORT>(LOWORD(dwPoint)), static_cast<SHORT>(HIWORD(dwPoint))} {}

  void Offset(int dx, int dy) noexcept { x += dx, y += dy; }
  void Offset(POINT pt) noexcept { Offset(pt.x, pt.y); }
  void Offset(SIZE sz) noexcept { Offset(sz.cx, sz.cy); }
  void SetPoint(int ix, int iy) noexcept { x = ix, y = iy; }

  bool operator==(POINT pt) const noexcept { return x == pt.x && y == pt.y; }
  bool operator!=(POINT pt) const noexcept { return !(*this == pt); }
  void operator+=(SIZE sz) noexcept { Offset(sz); }
  void operator-=(SIZE sz) noexcept { Offset(-sz.cx, -sz.cy); }
  void operator+=(POINT pt) noexcept { Offset(pt); }
  void operator-=(POINT pt) noexcept { Offset(-pt.x, -pt.y); }
  CPoint operator+(SIZE sz) const noexcept { return CPoint(x + sz.cx, y + sz.cy); }
  CPoint operator-(SIZE sz) const noexcept { return CPoint(x - sz.cx, y - sz.cy); }
  CPoint operator-() const noexcept { return CPoint(-x, -y); }
  CPoint operator+(POINT pt) const noexcept { return CPoint(x + pt.x, y + pt.y); }
  inline CSize operator-(POINT pt) const noexcept;
  inline CRect operator+(const RECT* r) const noexcept;
  inline CRect operator-(const RECT* r) const noexcept;
};

// ---- CSize -------------------------------------------------------------------------
class CSize : public tagSIZE {
 public:
  CSize() noexcept : tagSIZE{0, 0} {}
  CSize(int initCX, int initCY) noexcept : tagSIZE{initCX, initCY} {}
  CSize(SIZE sz) noexcept : tagSIZE(sz) {}
  CSize(POINT pt) noexcept : tagSIZE{pt.x, pt.y} {}
  // Unpacks two signed 16-bit halves: 0xFFFF0005 gives cx 5 and cy -1. Without the casts to SHORT
  // the high half would read as 65535.
  CSize(DWORD dwSize) noexcept
      : tagSIZE{static_cast<SHORT>(LOWORD(dwSize)), static_cast<SHORT>(HIWORD(dwSize))} {}

  void SetSize(int CX, int CY) noexcept { cx = CX, cy = CY; }
  bool operator==(SIZE sz) const noexcept { return cx == sz.cx && cy == sz.cy; }
  bool operator!=(SIZE sz) const noexcept { return !(*this == sz); }
  void operator+=(SIZE sz) noexcept { cx += sz.cx, cy += sz.cy; }
  void operator-=(SIZE sz) noexcept { cx -= sz.cx, cy -= sz.cy; }
  CSize operator+(SIZE sz) const noexcept { return CSize(cx + sz.cx, cy + sz.cy); }
  CSize operator-(SIZE sz) const noexcept { return CSize(cx - sz.cx, cy - sz.cy); }
  CSize operator-() const noexcept { return CSize(-cx, -cy); }
  CPoint operator+(POINT pt) const noexcept { return CPoint(cx + pt.x, cy + pt.y); }
  CPoint operator-(POINT pt) const noexcept { return CPoint(cx - pt.x, cy - pt.y); }
  inline CRect operator+(const RECT* r) const noexcept;
  inline CRect operator-(const RECT* r) const noexcept;
};

// ---- CRect -------------------------------------------------------------------------
class CRect : public tagRECT {
 public:
  CRect() noexcept : tagRECT{0, 0, 0, 0} {}
  CRect(int l, int t, int r, int b) noexcept : tagRECT{l, t, r, b} {}
  CRect(const RECT& r) noexcept : tagRECT(r) {}
  // A null pointer gives the rectangle (0,0,0,0), so the operators that build a CRect from a
  // pointer accept null as well.
  CRect(const RECT* r) noexcept : tagRECT(r ? *r : RECT{0, 0, 0, 0}) {}
  // Because right and bottom are exclusive, the size is simply added: point (2,3) with size (10,5)
  // gives (2,3,12,8).
  CRect(POINT pt, SIZE sz) noexcept : tagRECT{pt.x, pt.y, pt.x + sz.cx, pt.y + sz.cy} {}
  CRect(POINT topLeft, POINT bottomRight) noexcept : tagRECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

  // Negative while left is greater than right; call NormalizeRect first where a real width is
  // needed.
  int Width() const noexcept { return right - left; }
  int Height() const noexcept { return bottom - top; }
  CSize Size() const noexcept { return CSize(Width(), Height()); }
  // Views left and top in place as a point, so writing through the reference changes the
  // rectangle. This depends on left and top being adjacent, in the order of x and y, and on CPoint
  // adding no data to POINT.
  CPoint& TopLeft() noexcept { return *reinterpret_cast<CPoint*>(&left); }
  CPoint& BottomRight() noexcept { return *reinterpret_cast<CPoint*>(&right); }
  const CPoint& TopLeft() const noexcept { return *reinterpret_cast<const CPoint*>(&left); }
  const CPoint& BottomRight() const noexcept { return *reinterpret_cast<const CPoint*>(&right); }
  // Integer division drops the fraction toward zero: edges 0 and 5 give 2, edges -5 and 0 give -2.
  CPoint CenterPoint() const noexcept { return CPoint((left + right) / 2, (top + bottom) / 2); }

  operator LPRECT() noexcept { return this; }
  operator const RECT*() const noexcept { return this; }

  // The member hides the free function of the same name, so the leading :: is required here and in
  // the other forwarding members.
  BOOL IsRectEmpty() const noexcept { return ::IsRectEmpty(this); }
  // Stricter than IsRectEmpty: (5,5,5,5) is empty but not null.
  BOOL IsRectNull() const noexcept { return left == 0 && right == 0 && top == 0 && bottom == 0; }
  BOOL PtInRect(POINT pt) const noexcept { return ::PtInRect(this, pt); }

  void SetRect(int x1, int y1, int x2, int y2) noexcept { ::SetRect(this, x1, y1, x2, y2); }
  void SetRect(POINT topLeft, POINT bottomRight) noexcept {
    ::SetRect(this, topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
  }
  void SetRectEmpty() noexcept { ::SetRectEmpty(this); }
  // A null source leaves this rectangle unchanged, unlike construction from a null pointer, which
  // gives zeros.
  void CopyRect(const RECT* src) noexcept { ::CopyRect(this, src); }
  BOOL EqualRect(const RECT* r) const noexcept { return ::EqualRect(this, r); }

  void InflateRect(int x, int y) noexcept { ::InflateRect(this, x, y); }
  void InflateRect(SIZE sz) noexcept { ::InflateRect(this, sz.cx, sz.cy); }
  // The fields of r are read as four separate margins, not as a position. The pointer is
  // dereferenced unchecked, so it must not be null; DeflateRect, += and -= with a rectangle
  // pointer share this rule.
  void InflateRect(const RECT* r) noexcept {
    left -= r->left, top -= r->top, right += r->right, bottom += r->bottom;
  }
  void InflateRect(int l, int t, int r, int b) noexcept { left -= l, top -= t, right += r, bottom += b; }
  void DeflateRect(int x, int y) noexcept { ::InflateRect(this, -x, -y); }
  void DeflateRect(SIZE sz) noexcept { ::InflateRect(this, -sz.cx, -sz.cy); }
  void DeflateRect(const RECT* r) noexcept {
    left += r->left, top += r->top, right -= r->right, bottom -= r->bottom;
  }
  void DeflateRect(int l, int t, int r, int b) noexcept { left += l, top += t, right -= r, bottom -= b; }

  void OffsetRect(int x, int y) noexcept { ::OffsetRect(this, x, y); }
  void OffsetRect(POINT pt) noexcept { ::OffsetRect(this, pt.x, pt.y); }
  void OffsetRect(SIZE sz) noexcept { ::OffsetRect(this, sz.cx, sz.cy); }
  // bottom must be set first, since Height() still reads the old top. With top 10 and bottom 30,
  // moving to 5 sets bottom to 25, then top to 5.
  void MoveToY(int y) noexcept { bottom = Height() + y, top = y; }
  void MoveToX(int x) noexcept { right = Width() + x, left = x; }
  void MoveToXY(int x, int y) noexcept { MoveToX(x), MoveToY(y); }
  void MoveToXY(POINT pt) noexcept { MoveToXY(pt.x, pt.y); }
  void NormalizeRect() noexcept {
    // Each axis is sorted on its own: (30,5,10,20) becomes (10,5,30,20).
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
  }
  // Swaps unconditionally, so it can invert a normal rectangle; a second call restores it.
  void SwapLeftRight() noexcept { std::swap(left, right); }

  BOOL IntersectRect(const RECT* a, const RECT* b) noexcept { return ::IntersectRect(this, a, b); }
  BOOL UnionRect(const RECT* a, const RECT* b) noexcept { return ::UnionRect(this, a, b); }
  BOOL SubtractRect(const RECT* a, const RECT* b) noexcept { return ::SubtractRect(this, a, b); }

  CRect& operator=(const RECT& r) noexcept {
    left = r.left, top = r.top, right = r.right, bottom = r.bottom;
    return *this;
  }
  bool operator==(const RECT& r) const noexcept { return ::EqualRect(this, &r); }
  bool operator!=(const RECT& r) const noexcept { return !::EqualRect(this, &r); }
  void operator+=(POINT pt) noexcept { OffsetRect(pt); }
  void operator+=(SIZE sz) noexcept { OffsetRect(sz); }
  // The operand type decides the meaning: a point or size moves the rectangle, while a rectangle
  // pointer grows it side by side.
  void operator+=(const RECT* r) noexcept { InflateRect(r); }
  void operator-=(POINT pt) noexcept { OffsetRect(-pt.x, -pt.y); }
  void operator-=(SIZE sz) noexcept { OffsetRect(-sz.cx, -sz.cy); }
  void operator-=(const RECT* r) noexcept { DeflateRect(r); }
  // This rectangle is both source and destination, so IntersectRect has to cope with its output
  // overlapping an input; the union below relies on the same.
  void operator&=(const RECT& r) noexcept { ::IntersectRect(this, this, &r); }
  void operator|=(const RECT& r) noexcept { ::UnionRect(this, this, &r); }
  CRect operator+(POINT pt) const noexcept {
    CRect c(*this);
    c.OffsetRect(pt);
    return c;
  }
  CRect operator-(POINT pt) const noexcept {
    CRect c(*this);
    c.OffsetRect(-pt.x, -pt.y);
    return c;
  }
  CRect operator+(SIZE sz) const noexcept {
    CRect c(*this);
    c.OffsetRect(sz);
    return c;
  }
  CRect operator-(SIZE sz) const noexcept {
    CRect c(*this);
    c.OffsetRect(-sz.cx, -sz.cy);
    return c;
  }
  CRect operator+(const RECT* r) const noexcept {
    CRect c(*this);
    c.InflateRect(r);
    return c;
  }
  CRect operator-(const RECT* r) const noexcept {
    CRect c(*this);
    c.DeflateRect(r);
    return c;
  }
  CRect operator&(const RECT& r) const noexcept {
    // The BOOL result is dropped; callers detect a missing overlap by testing the returned
    // rectangle with IsRectEmpty.
    CRect c;
    ::IntersectRect(&c, this, &r);
    return c;
  }
  CRect operator|(const RECT& r) const noexcept {
    CRect c;
    ::UnionRect(&c, this, &r);
    return c;
  }

};

// Guards the in-place casts of TopLeft and BottomRight: a data member or virtual function added to
// one of these classes would change its size and stop the build here.
static_assert(sizeof(CRect) == sizeof(RECT) && sizeof(CPoint) == sizeof(POINT) && sizeof(CSize) == sizeof(SIZE));

inline CSize CPoint::operator-(POINT pt) const noexcept { return CSize(x - pt.x, y - pt.y); }
inline CRect CPoint::operator+(const RECT* r) const noexcept {
  // Works on a copy, so the caller's rectangle is untouched. A null r starts from zeros and yields
  // a rectangle of no size at (x, y).
  CRect c(r);
  c.OffsetRect(x, y);
  return c;
}
inline CRect CPoint::operator-(const RECT* r) const noexcept {
  CRect c(r);
  // Despite the operand order, the result is the rectangle shifted back by the point: (5,5) minus
  // (10,10,20,20) gives (5,5,15,15).
  c.OffsetRect(-x, -y);
  return c;
}
inline CRect CSize::operator+(const RECT* r) const noexcept {
  CRect c(r);
  c.OffsetRect(cx, cy);
  return c;
}
inline CRect CSize::operator-(const RECT* r) const noexcept {
  CRect c(r);
  c.OffsetRect(-cx, -cy);
  return c;
}
