// Win32 rectangle set operations.
#include "Geometry.h"

#include <algorithm>

BOOL IntersectRect(LPRECT d, const RECT* a, const RECT* b) {
  if (!d || !a || !b) return FALSE;
  // Built in a local, so d may be the same rectangle as a or b. {0,0,10,10} and {5,5,20,20} give
  // {5,5,10,10}.
  RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
         std::min(a->bottom, b->bottom)};
  if (IsRectEmpty(a) || IsRectEmpty(b) || IsRectEmpty(&r)) {
    SetRectEmpty(d);
    return FALSE;
  }
  *d = r;
  return TRUE;
}

BOOL UnionRect(LPRECT d, const RECT* a, const RECT* b) {
  if (!d || !a || !b) return FALSE;
  bool ea = IsRectEmpty(a), eb = IsRectEmpty(b);
  if (ea && eb) {
    SetRectEmpty(d);
    return FALSE;
  }
  // An empty input is left out of the min/max. Otherwise {0,0,0,0} joined with {5,5,9,9} would
  // stretch to the origin.
  if (ea) {
    *d = *b;
    return TRUE;
  }
  if (eb) {
    *d = *a;
    return TRUE;
  }
  RECT r{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
         std::max(a->bottom, b->bottom)};
  *d = r;
  return TRUE;
}

BOOL SubtractRect(LPRECT d, const RECT* a, const RECT* b) {
  if (!d || !a || !b) return FALSE;
  RECT r = *a;
  RECT cut;
  if (IsRectEmpty(a)) {
    SetRectEmpty(d);
    return FALSE;
  }
  // The result must stay one rectangle, so a cut counts only if it spans a full side. From
  // {0,0,10,10}, {0,0,10,4} leaves {0,4,10,10}, while {2,2,4,4} leaves a whole.
  if (IntersectRect(&cut, a, b)) {
    if (cut.left == r.left && cut.right == r.right) {  // a full-width band
      if (cut.top == r.top)
        r.top = cut.bottom;
      else if (cut.bottom == r.bottom)
        r.bottom = cut.top;
    } else if (cut.top == r.top && cut.bottom == r.bottom) {  // a full-height band
      if (cut.left == r.left)
        r.left = cut.right;
      else if (cut.right == r.right)
        r.right = cut.left;
    }
  }
  // Reached when b covers a: top moves down to bottom.
  if (IsRectEmpty(&r)) {
    SetRectEmpty(d);
    return FALSE;
  }
  *d = r;
  return TRUE;
}
