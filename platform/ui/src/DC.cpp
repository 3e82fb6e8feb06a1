// CDC: the class library's device context over the layer's GDI.
#include "DC.h"

#include <map>
#include <mutex>
#include <unordered_map>

// Wraps a GDI device context handle in a CDC object and forwards drawing, attribute, coordinate
// and text calls to the GDI functions. Two maps lead from a handle back to its object: a
// process-wide one, under a lock, for objects that own their handle, and one per thread for
// temporary wrappers that FromHandle makes on demand. Attach and Detach keep the first map in step
// with m_hDC, so creation, DeleteDC and the destructor go through them. Selecting a pen, brush,
// font, bitmap or palette hands back the previous one as an object, so that the caller can select
// it again when done.
IMPLEMENT_DYNAMIC(CDC, CObject)

namespace {
// A function-local static, so the mutex exists by the time the first CDC is attached, even when
// that happens while other globals are still being constructed.
std::mutex& DcMapLock() {
  static std::mutex m;
  return m;
}
// Owning objects by handle; read and written under DcMapLock. The map is allocated once and not
// deleted, so a CDC with static lifetime can still call Detach from its destructor while the
// process ends.
std::unordered_map<HDC, CDC*>& DcPermanent() {
  static auto* m = new std::unordered_map<HDC, CDC*>;
  return *m;
}
}  // namespace

// Builds and discards the wrappers of the temporary map. A wrapper borrows its handle: m_bTemp
// keeps the destructor from deleting the device context, which belongs to someone else.
struct CDCTempAccess {
  static CDC* Make(HDC h) {
    CDC* dc = new CDC;
    dc->m_hDC = dc->m_hAttribDC = h;
    dc->m_bTemp = true;
    return dc;
  }
  // Both handles are cleared before the delete, so the destructor finds no device context and
  // skips DeleteDC and the permanent map.
  static void Drop(CDC* dc) {
    dc->m_hDC = dc->m_hAttribDC = nullptr;
    delete dc;
  }
};

namespace {
// The temporary wrappers of one thread. Being thread_local it needs no lock, and its destructor
// drops what is left when the thread ends, without deleting the device contexts behind the
// wrappers.
struct DcTempMap {
  std::unordered_map<HDC, CDC*> dcs;
  ~DcTempMap() {
    for (auto& e : dcs) CDCTempAccess::Drop(e.second);
  }
};
thread_local DcTempMap t_dcs;
}  // namespace

// Deletes the device context only for an owner. Detach runs first and takes the object out of the
// permanent map, so FromHandle cannot find a pointer to a destroyed CDC there, even if the system
// later gives out the same handle value again.
CDC::~CDC() {
  if (m_hDC && !m_bTemp) ::DeleteDC(Detach());
}

// Looks for the owning object first, then for this thread's wrapper, and makes a wrapper when
// there is neither; a null handle gives null. Repeated calls on one thread return the same pointer
// until DeleteTempMap runs. A wrapper must not be deleted by the caller or kept beyond that point.
CDC* CDC::FromHandle(HDC h) {
  if (!h) return nullptr;
  {
    // The lock covers the permanent map alone and is released at the end of this block, before the
    // per-thread map is touched.
    std::lock_guard<std::mutex> g(DcMapLock());
    auto it = DcPermanent().find(h);
    if (it != DcPermanent().end()) return it->second;
  }
  auto it = t_dcs.dcs.find(h);
  if (it != t_dcs.dcs.end()) return it->second;
  CDC* dc = CDCTempAccess::Make(h);
  t_dcs.dcs[h] = dc;
  return dc;
}

// Frees this thread's wrappers, after which pointers FromHandle made for them are dangling. The
// map is moved out and emptied first, so the loop walks a local copy and t_dcs is already empty
// and usable while the wrappers are destroyed.
void CDC::DeleteTempMap() {
  auto dcs = std::move(t_dcs.dcs);
  t_dcs.dcs.clear();
  for (auto& e : dcs) CDCTempAccess::Drop(e.second);
}

// Takes ownership of h: from here on the destructor deletes it unless Detach is called. A null
// handle is refused, as is an object that already holds one. The output and attribute handles
// start out equal.
BOOL CDC::Attach(HDC h) {
  if (!h || m_hDC) return FALSE;
  m_hDC = m_hAttribDC = h;
  std::lock_guard<std::mutex> g(DcMapLock());
  DcPermanent()[h] = this;
  return TRUE;
}

// Gives up ownership and returns the handle, or null when there was none; the caller must now
// delete it. The map entry is erased only if it points to this object, so detaching a temporary
// wrapper leaves the real owner's entry in place.
HDC CDC::Detach() {
  HDC h = m_hDC;
  if (h) {
    std::lock_guard<std::mutex> g(DcMapLock());
    auto it = DcPermanent().find(h);
    if (it != DcPermanent().end() && it->second == this) DcPermanent().erase(it);
  }
  m_hDC = m_hAttribDC = nullptr;
  return h;
}

// A null pDC asks for a memory device context compatible with the screen. If creation fails the
// handle is null, Attach refuses it, and the result is FALSE with the object still empty.
BOOL CDC::CreateCompatibleDC(CDC* pDC) { return Attach(::CreateCompatibleDC(pDC ? pDC->m_hDC : nullptr)); }
BOOL CDC::CreateDC(LPCTSTR d, LPCTSTR dev, LPCTSTR out, const void* init) {
  return Attach(::CreateDCW(d, dev, out, init));
}
// Detach clears m_hDC before the handle is deleted, so the destructor will not delete it a second
// time. Returns FALSE when there is nothing to delete.
BOOL CDC::DeleteDC() {
  if (!m_hDC) return FALSE;
  return ::DeleteDC(Detach());
}
int CDC::SaveDC() { return ::SaveDC(m_hDC); }
// Takes the number SaveDC returned, or a negative count back from the current state: -1 restores
// the latest save.
BOOL CDC::RestoreDC(int n) { return ::RestoreDC(m_hDC, n); }
int CDC::GetDeviceCaps(int i) const { return ::GetDeviceCaps(m_hDC, i); }

// A checkerboard brush made on the first call and shared by later ones. The static initializer
// runs once even when threads race for it. The brush lives until the process ends, so callers must
// not delete it.
CBrush* CDC::GetHalftoneBrush() {
  static CBrush* brush = [] {
    BYTE rows[16];
    for (int i = 0; i < 8; ++i) {
      // Monochrome bitmap rows are padded to 16 bits, so each 8-pixel row takes two bytes, the
      // second being padding. Even rows hold 0x55 (01010101) and odd rows 0xAA (10101010), which
      // shifts the dots by one pixel from row to row.
      rows[i * 2] = (i & 1) ? 0xAA : 0x55;
      rows[i * 2 + 1] = 0;
    }
    HBITMAP bm = ::CreateBitmap(8, 8, 1, 1, rows);
    auto* b = new CBrush;
    b->CreatePatternBrush(CBitmap::FromHandle(bm));
    ::DeleteObject(bm);
    return b;
  }();
  return brush;
}

// ---- objects ------------------------------------------------------------------------------
CPen* CDC::SelectObject(CPen* p) {
  // Selects the pen and wraps the one it replaces, which the caller should select back before
  // deleting p. A null p selects nothing and returns null; the brush, font, bitmap, palette and
  // CGdiObject versions do the same.
  return p ? CPen::FromHandle(static_cast<HPEN>(::SelectObject(m_hDC, p->m_hObject))) : nullptr;
}
CBrush* CDC::SelectObject(CBrush* p) {
  return p ? CBrush::FromHandle(static_cast<HBRUSH>(::SelectObject(m_hDC, p->m_hObject))) : nullptr;
}
CFont* CDC::SelectObject(CFont* p) {
  return p ? CFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hDC, p->m_hObject))) : nullptr;
}
CBitmap* CDC::SelectObject(CBitmap* p) {
  return p ? CBitmap::FromHandle(static_cast<HBITMAP>(::SelectObject(m_hDC, p->m_hObject))) : nullptr;
}
int CDC::SelectObject(CRgn* p) {
  // Selecting a region sets the clip area, and GDI answers with a region type code such as
  // SIMPLEREGION in place of an old object. The value is therefore turned into an int and not
  // wrapped.
  return int(reinterpret_cast<intptr_t>(::SelectObject(m_hDC, p ? p->m_hObject : nullptr)));
}
CGdiObject* CDC::SelectObject(CGdiObject* p) {
  return p ? CGdiObject::FromHandle(::SelectObject(m_hDC, p->m_hObject)) : nullptr;
}
HGDIOBJ CDC::SelectObject(HGDIOBJ h) { return ::SelectObject(m_hDC, h); }
CGdiObject* CDC::SelectStockObject(int i) { return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(i))); }
CPalette* CDC::SelectPalette(CPalette* p, BOOL bg) {
  return p ? CPalette::FromHandle(::SelectPalette(m_hDC, static_cast<HPALETTE>(p->m_hObject), bg)) : nullptr;
}
UINT CDC::RealizePalette() { return ::RealizePalette(m_hDC); }
CPen* CDC::GetCurrentPen() const { return CPen::FromHandle(static_cast<HPEN>(::GetCurrentObject(m_hDC, OBJ_PEN))); }
CBrush* CDC::GetCurrentBrush() const {
  return CBrush::FromHandle(static_cast<HBRUSH>(::GetCurrentObject(m_hDC, OBJ_BRUSH)));
}
CFont* CDC::GetCurrentFont() const { return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT))); }
CBitmap* CDC::GetCurrentBitmap() const {
  return CBitmap::FromHandle(static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP)));
}
CPalette* CDC::GetCurrentPalette() const {
  return CPalette::FromHandle(static_cast<HPALETTE>(::GetCurrentObject(m_hDC, OBJ_PAL)));
}

// ---- attributes ---------------------------------------------------------------------------
COLORREF CDC::SetBkColor(COLORREF c) { return ::SetBkColor(m_hDC, c); }
COLORREF CDC::GetBkColor() const { return ::GetBkColor(m_hDC); }
int CDC::SetBkMode(int m) { return ::SetBkMode(m_hDC, m); }
int CDC::GetBkMode() const { return ::GetBkMode(m_hDC); }
COLORREF CDC::SetTextColor(COLORREF c) { return ::SetTextColor(m_hDC, c); }
COLORREF CDC::GetTextColor() const { return ::GetTextColor(m_hDC); }
UINT CDC::SetTextAlign(UINT f) { return ::SetTextAlign(m_hDC, f); }
UINT CDC::GetTextAlign() const { return ::GetTextAlign(m_hDC); }
int CDC::SetTextCharacterExtra(int n) { return ::SetTextCharacterExtra(m_hDC, n); }
int CDC::GetTextCharacterExtra() const { return ::GetTextCharacterExtra(m_hDC); }
int CDC::SetROP2(int m) { return ::SetROP2(m_hDC, m); }
int CDC::GetROP2() const { return ::GetROP2(m_hDC); }
int CDC::SetPolyFillMode(int m) { return ::SetPolyFillMode(m_hDC, m); }
int CDC::GetPolyFillMode() const { return ::GetPolyFillMode(m_hDC); }
int CDC::SetStretchBltMode(int m) { return ::SetStretchBltMode(m_hDC, m); }
int CDC::GetStretchBltMode() const { return ::GetStretchBltMode(m_hDC); }
COLORREF CDC::GetNearestColor(COLORREF c) const { return ::GetNearestColor(m_hDC, c); }
CPoint CDC::SetBrushOrg(int x, int y) {
  // Preset to zero, so a failed call returns (0, 0) and not stack garbage. The point and size
  // calls below follow the same pattern; the setters among them return the previous value.
  POINT old{0, 0};
  ::SetBrushOrgEx(m_hDC, x, y, &old);
  return CPoint(old);
}
CPoint CDC::GetBrushOrg() const {
  POINT p{0, 0};
  ::GetBrushOrgEx(m_hDC, &p);
  return CPoint(p);
}
int CDC::SetArcDirection(int d) { return ::SetArcDirection(m_hDC, d); }
int CDC::GetArcDirection() const { return ::GetArcDirection(m_hDC); }
CPoint CDC::GetCurrentPosition() const {
  POINT p{0, 0};
  ::GetCurrentPositionEx(m_hDC, &p);
  return CPoint(p);
}

// ---- coordinates ------------------------------------------------------------------------------
int CDC::SetMapMode(int m) { return ::SetMapMode(m_hDC, m); }
int CDC::GetMapMode() const { return ::GetMapMode(m_hDC); }
CPoint CDC::SetViewportOrg(int x, int y) {
  POINT o{0, 0};
  ::SetViewportOrgEx(m_hDC, x, y, &o);
  return CPoint(o);
}
CPoint CDC::OffsetViewportOrg(int w, int h) {
  POINT o{0, 0};
  ::OffsetViewportOrgEx(m_hDC, w, h, &o);
  return CPoint(o);
}
CPoint CDC::GetViewportOrg() const {
  POINT o{0, 0};
  ::GetViewportOrgEx(m_hDC, &o);
  return CPoint(o);
}
CPoint CDC::SetWindowOrg(int x, int y) {
  POINT o{0, 0};
  ::SetWindowOrgEx(m_hDC, x, y, &o);
  return CPoint(o);
}
CPoint CDC::OffsetWindowOrg(int w, int h) {
  POINT o{0, 0};
  ::OffsetWindowOrgEx(m_hDC, w, h, &o);
  return CPoint(o);
}
CPoint CDC::GetWindowOrg() const {
  POINT o{0, 0};
  ::GetWindowOrgEx(m_hDC, &o);
  return CPoint(o);
}
CSize CDC::SetViewportExt(int cx, int cy) {
  SIZE s{0, 0};
  ::SetViewportExtEx(m_hDC, cx, cy, &s);
  return CSize(s);
}
CSize CDC::SetWindowExt(int cx, int cy) {
  SIZE s{0, 0};
  ::SetWindowExtEx(m_hDC, cx, cy, &s);
  return CSize(s);
}
CSize CDC::GetViewportExt() const {
  SIZE s{0, 0};
  ::GetViewportExtEx(m_hDC, &s);
  return CSize(s);
}
CSize CDC::GetWindowExt() const {
  SIZE s{0, 0};
  ::GetWindowExtEx(m_hDC, &s);
  return CSize(s);
}
void CDC::LPtoDP(LPPOINT p, int n) const { ::LPtoDP(m_hDC, p, n); }
// A RECT is four LONGs laid out like two POINTs, left/top and right/bottom, so both corners are
// converted in place as an array of 2. Under a flipped axis or a rotation the result can have top
// greater than bottom.
void CDC::LPtoDP(LPRECT r) const { ::LPtoDP(m_hDC, reinterpret_cast<LPPOINT>(r), 2); }
void CDC::LPtoDP(LPSIZE s) const {
  // A size has no position, so the origin and the point (cx, cy) are both converted and then
  // subtracted, which cancels any origin offset. With the viewport origin at (10, 10) and a scale
  // of 1, a size of 100 x 50 maps to (10, 10) and (110, 60), again 100 x 50.
  POINT p[2] = {{0, 0}, {s->cx, s->cy}};
  ::LPtoDP(m_hDC, p, 2);
  // The absolute value is needed where an axis runs the other way, as y does in MM_LOMETRIC; there
  // the plain difference would be negative.
  s->cx = std::abs(p[1].x - p[0].x);
  s->cy = std::abs(p[1].y - p[0].y);
}
void CDC::DPtoLP(LPPOINT p, int n) const { ::DPtoLP(m_hDC, p, n); }
void CDC::DPtoLP(LPRECT r) const { ::DPtoLP(m_hDC, reinterpret_cast<LPPOINT>(r), 2); }
void CDC::DPtoLP(LPSIZE s) const {
  // The reverse of LPtoDP for sizes, by the same subtraction of a converted origin.
  POINT p[2] = {{0, 0}, {s->cx, s->cy}};
  ::DPtoLP(m_hDC, p, 2);
  s->cx = std::abs(p[1].x - p[0].x);
  s->cy = std::abs(p[1].y - p[0].y);
}
int CDC::SetGraphicsMode(int m) { return ::SetGraphicsMode(m_hDC, m); }
int CDC::GetGraphicsMode() const { return ::GetGraphicsMode(m_hDC); }
BOOL CDC::SetWorldTransform(const XFORM* x) { return ::SetWorldTransform(m_hDC, x); }
BOOL CDC::ModifyWorldTransform(const XFORM* x, DWORD m) { return ::ModifyWorldTransform(m_hDC, x, m); }
BOOL CDC::GetWorldTransform(XFORM* x) const { return ::GetWorldTransform(m_hDC, x); }

// ---- clipping --------------------------------------------------------------------------------
int CDC::GetClipBox(LPRECT r) const { return ::GetClipBox(m_hDC, r); }
BOOL CDC::PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }
BOOL CDC::RectVisible(LPCRECT r) const { return ::RectVisible(m_hDC, r); }
// A null region removes the clipping, so the whole device surface can be drawn on again.
int CDC::SelectClipRgn(CRgn* r) { return ::SelectClipRgn(m_hDC, r ? static_cast<HRGN>(r->m_hObject) : nullptr); }
int CDC::SelectClipRgn(CRgn* r, int mode) {
  return ::ExtSelectClipRgn(m_hDC, r ? static_cast<HRGN>(r->m_hObject) : nullptr, mode);
}
int CDC::ExcludeClipRect(int a, int b, int c, int d) { return ::ExcludeClipRect(m_hDC, a, b, c, d); }
int CDC::ExcludeClipRect(LPCRECT r) { return ::ExcludeClipRect(m_hDC, r->left, r->top, r->right, r->bottom); }
int CDC::IntersectClipRect(int a, int b, int c, int d) { return ::IntersectClipRect(m_hDC, a, b, c, d); }
int CDC::IntersectClipRect(LPCRECT r) { return ::IntersectClipRect(m_hDC, r->left, r->top, r->right, r->bottom); }
int CDC::OffsetClipRgn(int x, int y) { return ::OffsetClipRgn(m_hDC, x, y); }

// ---- lines and shapes ----------------------------------------------------------------------------
CPoint CDC::MoveTo(int x, int y) {
  POINT o{0, 0};
  ::MoveToEx(m_hDC, x, y, &o);
  return CPoint(o);
}
BOOL CDC::LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
BOOL CDC::Polyline(const POINT* p, int n) { return ::Polyline(m_hDC, p, n); }
BOOL CDC::PolylineTo(const POINT* p, int n) { return ::PolylineTo(m_hDC, p, DWORD(n)); }
BOOL CDC::PolyPolyline(const POINT* p, const DWORD* c, int n) { return ::PolyPolyline(m_hDC, p, c, DWORD(n)); }
BOOL CDC::PolyBezier(const POINT* p, int n) { return ::PolyBezier(m_hDC, p, DWORD(n)); }
BOOL CDC::PolyBezierTo(const POINT* p, int n) { return ::PolyBezierTo(m_hDC, p, DWORD(n)); }
BOOL CDC::Polygon(const POINT* p, int n) { return ::Polygon(m_hDC, p, n); }
BOOL CDC::PolyPolygon(const POINT* p, const INT* c, int n) { return ::PolyPolygon(m_hDC, p, c, n); }
BOOL CDC::Rectangle(int a, int b, int c, int d) { return ::Rectangle(m_hDC, a, b, c, d); }
BOOL CDC::Rectangle(LPCRECT r) { return ::Rectangle(m_hDC, r->left, r->top, r->right, r->bottom); }
BOOL CDC::RoundRect(int a, int b, int c, int d, int e, int f) { return ::RoundRect(m_hDC, a, b, c, d, e, f); }
// The point gives the width and height of the ellipse that rounds the corners, not a position.
BOOL CDC::RoundRect(LPCRECT r, POINT p) { return ::RoundRect(m_hDC, r->left, r->top, r->right, r->bottom, p.x, p.y); }
BOOL CDC::Ellipse(int a, int b, int c, int d) { return ::Ellipse(m_hDC, a, b, c, d); }
BOOL CDC::Ellipse(LPCRECT r) { return ::Ellipse(m_hDC, r->left, r->top, r->right, r->bottom); }
BOOL CDC::Arc(int a, int b, int c, int d, int e, int f, int g, int h) { return ::Arc(m_hDC, a, b, c, d, e, f, g, h); }
// The arc runs from the radial through s to the radial through e, in the current arc direction;
// the points need not lie on the ellipse. ArcTo, Pie and Chord read s and e in the same way.
BOOL CDC::Arc(LPCRECT r, POINT s, POINT e) {
  return ::Arc(m_hDC, r->left, r->top, r->right, r->bottom, s.x, s.y, e.x, e.y);
}
BOOL CDC::ArcTo(int a, int b, int c, int d, int e, int f, int g, int h) { return ::ArcTo(m_hDC, a, b, c, d, e, f, g, h); }
BOOL CDC::ArcTo(LPCRECT r, POINT s, POINT e) {
  return ::ArcTo(m_hDC, r->left, r->top, r->right, r->bottom, s.x, s.y, e.x, e.y);
}
BOOL CDC::AngleArc(int x, int y, int r, float a, float s) { return ::AngleArc(m_hDC, x, y, DWORD(r), a, s); }
BOOL CDC::Pie(int a, int b, int c, int d, int e, int f, int g, int h) { return ::Pie(m_hDC, a, b, c, d, e, f, g, h); }
BOOL CDC::Pie(LPCRECT r, POINT s, POINT e) {
  return ::Pie(m_hDC, r->left, r->top, r->right, r->bottom, s.x, s.y, e.x, e.y);
}
BOOL CDC::Chord(int a, int b, int c, int d, int e, int f, int g, int h) { return ::Chord(m_hDC, a, b, c, d, e, f, g, h); }
BOOL CDC::Chord(LPCRECT r, POINT s, POINT e) {
  return ::Chord(m_hDC, r->left, r->top, r->right, r->bottom, s.x, s.y, e.x, e.y);
}
void CDC::FillRect(LPCRECT r, CBrush* b) { ::FillRect(m_hDC, r, b ? static_cast<HBRUSH>(b->m_hObject) : nullptr); }
void CDC::FrameRect(LPCRECT r, CBrush* b) { ::FrameRect(m_hDC, r, b ? static_cast<HBRUSH>(b->m_hObject) : nullptr); }
void CDC::InvertRect(LPCRECT r) { ::InvertRect(m_hDC, r); }
BOOL CDC::FillRgn(CRgn* r, CBrush* b) {
  // Stops at a null region or brush and returns FALSE without calling GDI; the other region calls
  // guard their pointers likewise. The && also reduces the result to 0 or 1.
  return r && b && ::FillRgn(m_hDC, static_cast<HRGN>(r->m_hObject), static_cast<HBRUSH>(b->m_hObject));
}
BOOL CDC::FrameRgn(CRgn* r, CBrush* b, int w, int h) {
  return r && b && ::FrameRgn(m_hDC, static_cast<HRGN>(r->m_hObject), static_cast<HBRUSH>(b->m_hObject), w, h);
}
BOOL CDC::InvertRgn(CRgn* r) { return r && ::InvertRgn(m_hDC, static_cast<HRGN>(r->m_hObject)); }
BOOL CDC::PaintRgn(CRgn* r) { return r && ::PaintRgn(m_hDC, static_cast<HRGN>(r->m_hObject)); }

// As in the class library, the back colour stays set to clr afterwards.
void CDC::FillSolidRect(LPCRECT r, COLORREF clr) {
  ::SetBkColor(m_hDC, clr);
  ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, r, nullptr, 0, nullptr);
}
void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) {
  // Turns a width and height into right and bottom edges. A negative extent gives swapped edges,
  // reaching back from x or y, and Draw3dRect relies on that.
  RECT r{x, y, x + cx, y + cy};
  FillSolidRect(&r, clr);
}
void CDC::Draw3dRect(LPCRECT r, COLORREF tl, COLORREF br) {
  // Passes a width and height on, as the other overload takes no edges.
  Draw3dRect(r->left, r->top, r->right - r->left, r->bottom - r->top, tl, br);
}
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF tl, COLORREF br) {
  // The four strips are one pixel thick. For x = y = 0, cx = 10, cy = 6, the top covers columns 0
  // to 8 and the left side rows 0 to 4, both in tl. The right strip runs from x = 10 back to 9 and
  // the bottom from y = 6 back to 5, both in br, which so takes the top-right and bottom-left
  // corners too. The back colour is left at br.
  FillSolidRect(x, y, cx - 1, 1, tl);
  FillSolidRect(x, y, 1, cy - 1, tl);
  FillSolidRect(x + cx, y, -1, cy, br);
  FillSolidRect(x, y + cy, cx, -1, br);
}
BOOL CDC::DrawEdge(LPRECT r, UINT e, UINT f) { return ::DrawEdge(m_hDC, r, e, f); }
BOOL CDC::DrawFrameControl(LPRECT r, UINT t, UINT s) { return ::DrawFrameControl(m_hDC, r, t, s); }
void CDC::DrawFocusRect(LPCRECT r) { ::DrawFocusRect(m_hDC, r); }
BOOL CDC::DrawIcon(int x, int y, HICON h) { return ::DrawIcon(m_hDC, x, y, h); }
BOOL CDC::DrawState(CPoint pt, CSize size, HBITMAP hb, UINT flags, HBRUSH br) {
  // The DST_ type bits tell DrawStateW how to read the LPARAM, so each overload adds its own and
  // the caller passes just the DSS_ state flags.
  return ::DrawStateW(m_hDC, br, nullptr, reinterpret_cast<LPARAM>(hb), 0, pt.x, pt.y, size.cx, size.cy,
                      flags | DST_BITMAP);
}
BOOL CDC::DrawState(CPoint pt, CSize size, CBitmap* b, UINT flags, CBrush* br) {
  return DrawState(pt, size, b ? static_cast<HBITMAP>(b->m_hObject) : nullptr, flags,
                   br ? static_cast<HBRUSH>(br->m_hObject) : nullptr);
}
BOOL CDC::DrawState(CPoint pt, CSize size, HICON hi, UINT flags, HBRUSH br) {
  return ::DrawStateW(m_hDC, br, nullptr, reinterpret_cast<LPARAM>(hi), 0, pt.x, pt.y, size.cx, size.cy,
                      flags | DST_ICON);
}
BOOL CDC::DrawState(CPoint pt, CSize size, LPCTSTR text, UINT flags, BOOL prefix, int n, HBRUSH br) {
  // The character count travels in the WPARAM; 0 lets the call measure a null-terminated string.
  // With prefix set, an ampersand underlines the next character and is not drawn itself.
  return ::DrawStateW(m_hDC, br, nullptr, reinterpret_cast<LPARAM>(text), WPARAM(n), pt.x, pt.y, size.cx, size.cy,
                      flags | (prefix ? DST_PREFIXTEXT : DST_TEXT));
}
BOOL CDC::DrawState(CPoint pt, CSize size, DRAWSTATEPROC proc, LPARAM data, UINT flags, HBRUSH br) {
  // DST_COMPLEX has the callback draw the image, with data handed through to it; the overloads
  // above pass no callback.
  return ::DrawStateW(m_hDC, br, proc, data, 0, pt.x, pt.y, size.cx, size.cy, flags | DST_COMPLEX);
}
COLORREF CDC::SetPixel(int x, int y, COLORREF c) { return ::SetPixel(m_hDC, x, y, c); }
BOOL CDC::SetPixelV(int x, int y, COLORREF c) { return ::SetPixelV(m_hDC, x, y, c); }
COLORREF CDC::GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
BOOL CDC::FloodFill(int x, int y, COLORREF c) { return ::FloodFill(m_hDC, x, y, c); }
BOOL CDC::ExtFloodFill(int x, int y, COLORREF c, UINT t) { return ::ExtFloodFill(m_hDC, x, y, c, t); }

// ---- block transfers ------------------------------------------------------------------------------
BOOL CDC::PatBlt(int x, int y, int w, int h, DWORD rop) { return ::PatBlt(m_hDC, x, y, w, h, rop); }
BOOL CDC::BitBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, DWORD rop) {
  // src may be null for raster operations that read no source, such as BLACKNESS or PATCOPY.
  return ::BitBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, xs, ys, rop);
}
BOOL CDC::StretchBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, int ws, int hs, DWORD rop) {
  return ::StretchBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, xs, ys, ws, hs, rop);
}
BOOL CDC::MaskBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, CBitmap& mask, int xm, int ym, DWORD rop) {
  return ::MaskBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, xs, ys, static_cast<HBITMAP>(mask.m_hObject), xm,
                   ym, rop);
}
BOOL CDC::TransparentBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, int ws, int hs, UINT key) {
  // Source pixels of the colour key are left out, so the destination shows through there.
  return ::TransparentBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, xs, ys, ws, hs, key);
}
BOOL CDC::AlphaBlend(int x, int y, int w, int h, CDC* src, int xs, int ys, int ws, int hs, BLENDFUNCTION bf) {
  return ::AlphaBlend(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, xs, ys, ws, hs, bf);
}
BOOL CDC::GradientFill(TRIVERTEX* v, ULONG nv, void* mesh, ULONG nm, DWORD mode) {
  return ::GradientFill(m_hDC, v, nv, mesh, nm, mode);
}

// ---- text --------------------------------------------------------------------------------------------
BOOL CDC::TextOut(int x, int y, LPCTSTR s, int n) { return ::TextOutW(m_hDC, x, y, s, n); }
BOOL CDC::TextOut(int x, int y, const CString& s) { return TextOut(x, y, s.GetString(), s.GetLength()); }
BOOL CDC::ExtTextOut(int x, int y, UINT o, LPCRECT r, LPCTSTR s, UINT n, LPINT dx) {
  return ::ExtTextOutW(m_hDC, x, y, o, r, s, n, dx);
}
BOOL CDC::ExtTextOut(int x, int y, UINT o, LPCRECT r, const CString& s, LPINT dx) {
  return ExtTextOut(x, y, o, r, s.GetString(), UINT(s.GetLength()), dx);
}
CSize CDC::TabbedTextOut(int x, int y, LPCTSTR s, int n, int nt, LPINT tabs, int org) {
  // The extent comes back packed in one value, width in the low word and height in the high word:
  // 0x00100050 is 80 wide and 16 high. Each part has 16 bits, so a width of 65536 or more does not
  // fit.
  LONG v = ::TabbedTextOutW(m_hDC, x, y, s, n, nt, tabs, org);
  return CSize(LOWORD(v), HIWORD(v));
}
CSize CDC::TabbedTextOut(int x, int y, const CString& s, int nt, LPINT tabs, int org) {
  return TabbedTextOut(x, y, s.GetString(), s.GetLength(), nt, tabs, org);
}
int CDC::DrawText(LPCTSTR s, int n, LPRECT r, UINT f) { return ::DrawTextW(m_hDC, s, n, r, f); }
int CDC::DrawText(const CString& s, LPRECT r, UINT f) { return DrawText(s.GetString(), s.GetLength(), r, f); }
int CDC::DrawTextEx(LPTSTR s, int n, LPRECT r, UINT f, LPDRAWTEXTPARAMS p) { return ::DrawTextExW(m_hDC, s, n, r, f, p); }
int CDC::DrawTextEx(const CString& s, LPRECT r, UINT f, LPDRAWTEXTPARAMS p) {
  // The string is not changed: DT_MODIFYSTRING needs a buffer of the caller's.
  CString copy(s);
  // GetBuffer yields the writable pointer that DrawTextExW asks for. With DT_MODIFYSTRING masked
  // off, an ellipsis appears in the drawing but not in the string, and the copy is dropped on
  // return, so ReleaseBuffer is not needed.
  return ::DrawTextExW(m_hDC, copy.GetBuffer(), copy.GetLength(), r, f & ~UINT(DT_MODIFYSTRING), p);
}
CSize CDC::GetTextExtent(LPCTSTR s, int n) const {
  SIZE z{0, 0};
  ::GetTextExtentPoint32W(m_hAttribDC ? m_hAttribDC : m_hDC, s, n, &z);
  return CSize(z);
}
CSize CDC::GetTextExtent(const CString& s) const { return GetTextExtent(s.GetString(), s.GetLength()); }
CSize CDC::GetTabbedTextExtent(LPCTSTR s, int n, int nt, LPINT tabs) const {
  // Packed like the result of TabbedTextOut: width in the low word, height in the high word.
  DWORD v = ::GetTabbedTextExtentW(m_hDC, s, n, nt, tabs);
  return CSize(LOWORD(v), HIWORD(v));
}
CSize CDC::GetTabbedTextExtent(const CString& s, int nt, LPINT tabs) const {
  return GetTabbedTextExtent(s.GetString(), s.GetLength(), nt, tabs);
}
BOOL CDC::GetTextExtentExPoint(LPCTSTR s, int n, int max, LPINT fit, LPINT dx, LPSIZE size) const {
  return ::GetTextExtentExPointW(m_hDC, s, n, max, fit, dx, size);
}
BOOL CDC::GetTextMetrics(LPTEXTMETRIC tm) const { return ::GetTextMetricsW(m_hAttribDC ? m_hAttribDC : m_hDC, tm); }
BOOL CDC::GetCharWidth(UINT a, UINT b, LPINT w) const { return ::GetCharWidth32W(m_hDC, a, b, w); }
BOOL CDC::GetCharABCWidths(UINT a, UINT b, LPABC w) const { return ::GetCharABCWidthsW(m_hDC, a, b, w); }
int CDC::GetTextFace(int n, LPTSTR face) const { return ::GetTextFaceW(m_hDC, n, face); }
int CDC::GetTextFace(CString& s) const {
  // Zero-filled, so s becomes an empty string if the call writes nothing. LF_FACESIZE includes
  // room for the terminator.
  WCHAR buf[LF_FACESIZE] = {};
  int n = ::GetTextFaceW(m_hDC, LF_FACESIZE, buf);
  s = buf;
  return n;
}
DWORD CDC::GetGlyphOutline(UINT c, UINT f, LPGLYPHMETRICS gm, DWORD cb, LPVOID buf, const MAT2* m) const {
  return ::GetGlyphOutlineW(m_hDC, c, f, gm, cb, buf, m);
}
