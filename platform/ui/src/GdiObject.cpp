// The class library's GDI object wrappers and their handle maps.
#include "DC.h"

#include "GdiInternal.h"

#include <map>
#include <mutex>
#include <unordered_map>

// Gives GDI handles C++ wrapper objects and tracks which wrapper owns which handle. Create methods
// make a raw handle and pass it to Attach, which enters it in a process-wide map guarded by one
// mutex. DeleteObject, also run by the destructor, frees the handle just when that map still names
// the same wrapper. FromHandle searches that map first and otherwise hands out a per-thread
// wrapper that does not own its handle. Those wrappers last until DeleteTempMap, except the ones
// for stock objects.
IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)
IMPLEMENT_DYNAMIC(CPalette, CGdiObject)

namespace {
// Wrappers attached to handles (permanent), and the temporary wrappers made
// by FromHandle for handles nobody attached, per thread.
std::mutex& MapLock() {
  static std::mutex m;
  return m;
}
std::unordered_map<HGDIOBJ, CGdiObject*>& Permanent() {
  // Heap-allocated and not destroyed at exit, so a wrapper with static lifetime can still search
  // the map when its destructor calls DeleteObject.
  static auto* m = new std::unordered_map<HGDIOBJ, CGdiObject*>;
  return *m;
}
// Per-thread cache of non-owning wrappers. The key pairs the handle with the factory function, so
// one handle asked for as two classes gets two wrappers, each of the type its factory makes.
struct TempMap {
  std::map<std::pair<HGDIOBJ, CGdiObject* (*)()>, CGdiObject*> objects;
  ~TempMap() {
    for (auto& e : objects) {
      // With the handle cleared, the destructor's DeleteObject returns at its first test and
      // leaves the GDI object alone.
      e.second->m_hObject = nullptr;
      delete e.second;
    }
  }
};
thread_local TempMap t_temp;
// Stock objects' wrappers stay for the thread's life: views keep the "old"
// object a select answered (a memory DC's default bitmap, the stock font)
// in members and select it back long after the idle time that empties the
// temporary map. The stock objects are few and never deleted.
thread_local TempMap t_stock;
}  // namespace

CGdiObject::~CGdiObject() { DeleteObject(); }

// Finds or makes the wrapper for a handle. An attached wrapper wins and comes back as whatever
// class attached it, whichever factory was passed. An unknown handle still gets a wrapper, filed
// among the temporaries.
CGdiObject* CGdiObject::FromHandleOf(HGDIOBJ h, CGdiObject* (*make)()) {
  if (!h) return nullptr;
  {
    std::lock_guard<std::mutex> g(MapLock());
    auto it = Permanent().find(h);
    if (it != Permanent().end()) return it->second;
  }
  const qtui::ObjPtr obj = qtui::Lookup(h);
  TempMap& map = obj && obj->stock ? t_stock : t_temp;
  auto key = std::make_pair(h, make);
  auto it = map.objects.find(key);
  if (it != map.objects.end()) return it->second;
  CGdiObject* o = make();
  o->m_hObject = h;  // not in the permanent map: a temporary does not own its handle
  map.objects[key] = o;
  return o;
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ h) {
  return FromHandleOf(h, [] { return new CGdiObject; });
}

// Pointers that this thread got from FromHandle for unattached, non-stock handles dangle after
// this call. The map is moved out first, so t_temp is already empty while the wrappers are
// deleted.
void CGdiObject::DeleteTempMap() {
  auto objects = std::move(t_temp.objects);
  t_temp.objects.clear();
  for (auto& e : objects) {
    e.second->m_hObject = nullptr;
    delete e.second;
  }
}

// Takes ownership of h. Null is refused, which lets the Create methods pass a failed create
// straight in and return FALSE. A wrapper that still holds a handle is refused too, so call
// DeleteObject or Detach first.
BOOL CGdiObject::Attach(HGDIOBJ h) {
  if (!h || m_hObject) return FALSE;
  m_hObject = h;
  std::lock_guard<std::mutex> g(MapLock());
  // A later Attach of the same handle replaces the entry. If A and then B attach h, the map names
  // B; deleting A then leaves h alive, since ownership is tested against this entry.
  Permanent()[h] = this;
  return TRUE;
}

// Gives the handle up without freeing it; the caller becomes responsible for it. The map entry
// goes only if it names this wrapper, so a temporary cannot remove the owner's entry.
HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ h = m_hObject;
  if (h) {
    std::lock_guard<std::mutex> g(MapLock());
    auto it = Permanent().find(h);
    if (it != Permanent().end() && it->second == this) Permanent().erase(it);
  }
  m_hObject = nullptr;
  return h;
}

// Empties the wrapper in either case, but frees the handle only if this wrapper owns it; an empty
// or non-owning wrapper returns FALSE.
BOOL CGdiObject::DeleteObject() {
  if (!m_hObject) return FALSE;
  bool owned;
  {
    // Ownership must be read before Detach, which erases the entry it depends on. The scope ends
    // first because Detach locks the same mutex, and one thread cannot lock a std::mutex twice.
    std::lock_guard<std::mutex> g(MapLock());
    auto it = Permanent().find(m_hObject);
    owned = it != Permanent().end() && it->second == this;
  }
  HGDIOBJ h = Detach();
  return owned ? ::DeleteObject(h) : FALSE;
}

int CGdiObject::GetObject(int n, LPVOID p) const { return ::GetObjectW(m_hObject, n, p); }
UINT CGdiObject::GetObjectType() const { return ::GetObjectType(m_hObject); }
BOOL CGdiObject::CreateStockObject(int i) { return Attach(::GetStockObject(i)); }

// ---- pens, brushes, fonts ---------------------------------------------------------------
CPen::CPen(int style, int width, COLORREF c) { Attach(::CreatePen(style, width, c)); }
CPen::CPen(int style, int width, const LOGBRUSH* lb, int n, const DWORD* s) {
  Attach(::ExtCreatePen(DWORD(style), DWORD(width), lb, DWORD(n), s));
}
BOOL CPen::CreatePen(int style, int width, COLORREF c) { return Attach(::CreatePen(style, width, c)); }
BOOL CPen::CreatePen(int style, int width, const LOGBRUSH* lb, int n, const DWORD* s) {
  return Attach(::ExtCreatePen(DWORD(style), DWORD(width), lb, DWORD(n), s));
}
BOOL CPen::CreatePenIndirect(LPLOGPEN lp) { return Attach(::CreatePenIndirect(lp)); }

CBrush::CBrush(COLORREF c) { Attach(::CreateSolidBrush(c)); }
CBrush::CBrush(int i, COLORREF c) { Attach(::CreateHatchBrush(i, c)); }
CBrush::CBrush(CBitmap* b) { Attach(::CreatePatternBrush(b ? static_cast<HBITMAP>(b->m_hObject) : nullptr)); }
BOOL CBrush::CreateSolidBrush(COLORREF c) { return Attach(::CreateSolidBrush(c)); }
BOOL CBrush::CreateHatchBrush(int i, COLORREF c) { return Attach(::CreateHatchBrush(i, c)); }
BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* lb) { return Attach(::CreateBrushIndirect(lb)); }
BOOL CBrush::CreatePatternBrush(CBitmap* b) {
  return b ? Attach(::CreatePatternBrush(static_cast<HBITMAP>(b->m_hObject))) : FALSE;
}
BOOL CBrush::CreateDIBPatternBrush(const void* p, UINT u) { return Attach(::CreateDIBPatternBrushPt(p, u)); }
BOOL CBrush::CreateSysColorBrush(int i) { return Attach(::CreateSolidBrush(::GetSysColor(i))); }

BOOL CFont::CreateFontIndirect(const LOGFONT* lf) { return Attach(::CreateFontIndirectW(lf)); }
BOOL CFont::CreateFont(int h, int w, int esc, int ori, int weight, BYTE italic, BYTE underline, BYTE strike,
                       BYTE charset, BYTE outp, BYTE clipp, BYTE quality, BYTE pitch, LPCTSTR face) {
  return Attach(::CreateFontW(h, w, esc, ori, weight, italic, underline, strike, charset, outp, clipp, quality,
                              pitch, face));
}
BOOL CFont::CreatePointFont(int pt, LPCTSTR face, CDC* dc) {
  LOGFONT lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfHeight = pt;
  // Copies at most LF_FACESIZE - 1 characters; the zeroed structure supplies the terminator. A
  // null face leaves the name empty.
  for (int i = 0; face && face[i] && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = face[i];
  return CreatePointFontIndirect(&lf, dc);
}
// Reads lfHeight as tenths of a point and converts a copy. A point is 1/72 inch, hence the divisor
// 720, and adding 360 rounds to nearest: 95 at 96 dpi is (9120 + 360) / 720 = 13 pixels. The sign
// is flipped because a negative lfHeight asks for character height, not cell height. Without a
// usable DC, 96 dpi is assumed.
BOOL CFont::CreatePointFontIndirect(const LOGFONT* in, CDC* dc) {
  if (!in) return FALSE;
  LOGFONT lf = *in;
  int dpi = dc && dc->m_hDC ? ::GetDeviceCaps(dc->m_hDC, LOGPIXELSY) : 96;
  // tenths of a point -> pixels, as the class library does
  lf.lfHeight = -int((int64_t(lf.lfHeight) * dpi + 360) / 720);
  return CreateFontIndirect(&lf);
}

// ---- bitmaps --------------------------------------------------------------------------------
BOOL CBitmap::LoadBitmap(LPCTSTR name) {
  HINSTANCE inst = AfxFindResourceHandle(name, RT_BITMAP);
  return Attach(::LoadBitmapW(inst, name));
}
BOOL CBitmap::LoadOEMBitmap(UINT) { return FALSE; }
BOOL CBitmap::CreateBitmap(int w, int h, UINT planes, UINT bits, const void* p) {
  return Attach(::CreateBitmap(w, h, planes, bits, p));
}
BOOL CBitmap::CreateBitmapIndirect(LPBITMAP b) { return Attach(::CreateBitmapIndirect(b)); }
BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int w, int h) {
  return dc ? Attach(::CreateCompatibleBitmap(dc->m_hDC, w, h)) : FALSE;
}
BOOL CBitmap::CreateDiscardableBitmap(CDC* dc, int w, int h) { return CreateCompatibleBitmap(dc, w, h); }
DWORD CBitmap::SetBitmapBits(DWORD n, const void* p) {
  return DWORD(::SetBitmapBits(static_cast<HBITMAP>(m_hObject), n, p));
}
DWORD CBitmap::GetBitmapBits(DWORD n, LPVOID p) const {
  return DWORD(::GetBitmapBits(static_cast<HBITMAP>(m_hObject), LONG(n), p));
}
CSize CBitmap::SetBitmapDimension(int w, int h) {
  SIZE old{0, 0};
  ::SetBitmapDimensionEx(static_cast<HBITMAP>(m_hObject), w, h, &old);
  return CSize(old);
}
CSize CBitmap::GetBitmapDimension() const {
  SIZE s{0, 0};
  ::GetBitmapDimensionEx(static_cast<HBITMAP>(m_hObject), &s);
  return CSize(s);
}

// ---- regions -----------------------------------------------------------------------------------
BOOL CRgn::CreateRectRgn(int a, int b, int c, int d) { return Attach(::CreateRectRgn(a, b, c, d)); }
BOOL CRgn::CreateRectRgnIndirect(LPCRECT r) { return Attach(::CreateRectRgnIndirect(r)); }
BOOL CRgn::CreateEllipticRgn(int a, int b, int c, int d) { return Attach(::CreateEllipticRgn(a, b, c, d)); }
BOOL CRgn::CreateEllipticRgnIndirect(LPCRECT r) { return Attach(::CreateEllipticRgnIndirect(r)); }
BOOL CRgn::CreatePolygonRgn(const POINT* p, int n, int mode) { return Attach(::CreatePolygonRgn(p, n, mode)); }
BOOL CRgn::CreatePolyPolygonRgn(const POINT* p, const INT* c, int n, int mode) {
  return Attach(::CreatePolyPolygonRgn(p, c, n, mode));
}
BOOL CRgn::CreateRoundRectRgn(int a, int b, int c, int d, int e, int f) {
  return Attach(::CreateRoundRectRgn(a, b, c, d, e, f));
}
BOOL CRgn::CreateFromData(const XFORM* x, int n, const RGNDATA* d) {
  return Attach(::ExtCreateRegion(x, DWORD(n), d));
}
void CRgn::SetRectRgn(int a, int b, int c, int d) { ::SetRectRgn(static_cast<HRGN>(m_hObject), a, b, c, d); }
void CRgn::SetRectRgn(LPCRECT r) { SetRectRgn(r->left, r->top, r->right, r->bottom); }
// The receiver is the destination and must already hold a region, since the result is written into
// it. A null operand goes on as a null handle, as CopyRgn does for its unused second source.
int CRgn::CombineRgn(const CRgn* a, const CRgn* b, int mode) {
  return ::CombineRgn(static_cast<HRGN>(m_hObject), a ? static_cast<HRGN>(a->m_hObject) : nullptr,
                      b ? static_cast<HRGN>(b->m_hObject) : nullptr, mode);
}
int CRgn::CopyRgn(const CRgn* src) { return CombineRgn(src, nullptr, RGN_COPY); }
BOOL CRgn::EqualRgn(const CRgn* o) const {
  return o && ::EqualRgn(static_cast<HRGN>(m_hObject), static_cast<HRGN>(o->m_hObject));
}
int CRgn::OffsetRgn(int x, int y) { return ::OffsetRgn(static_cast<HRGN>(m_hObject), x, y); }
int CRgn::GetRgnBox(LPRECT r) const { return ::GetRgnBox(static_cast<HRGN>(m_hObject), r); }
BOOL CRgn::PtInRegion(int x, int y) const { return ::PtInRegion(static_cast<HRGN>(m_hObject), x, y); }
BOOL CRgn::RectInRegion(LPCRECT r) const { return ::RectInRegion(static_cast<HRGN>(m_hObject), r); }
int CRgn::GetRegionData(LPRGNDATA d, int n) const {
  return int(::GetRegionData(static_cast<HRGN>(m_hObject), DWORD(n), d));
}

// ---- palettes ----------------------------------------------------------------------------------
BOOL CPalette::CreatePalette(LPLOGPALETTE lp) { return Attach(::CreatePalette(lp)); }
BOOL CPalette::CreateHalftonePalette(CDC* dc) { return Attach(::CreateHalftonePalette(dc ? dc->m_hDC : nullptr)); }
// GetObject on a palette yields its entry count as a WORD; n stays 0 when the call fails.
int CPalette::GetEntryCount() {
  WORD n = 0;
  GetObject(sizeof n, &n);
  return n;
}
UINT CPalette::GetPaletteEntries(UINT s, UINT n, LPPALETTEENTRY e) const {
  return ::GetPaletteEntries(static_cast<HPALETTE>(m_hObject), s, n, e);
}
UINT CPalette::SetPaletteEntries(UINT s, UINT n, LPPALETTEENTRY e) {
  return ::SetPaletteEntries(static_cast<HPALETTE>(m_hObject), s, n, e);
}
UINT CPalette::GetNearestPaletteIndex(COLORREF c) const {
  return ::GetNearestPaletteIndex(static_cast<HPALETTE>(m_hObject), c);
}
// Builds a second palette of n entries and swaps it in. Growing from 2 to 4 keeps entries 0 and 1
// and leaves 2 and 3 black, because e starts zeroed. With n = 0 CreatePalette refuses, so the old
// palette stays and FALSE is returned.
BOOL CPalette::ResizePalette(UINT n) {
  std::vector<PALETTEENTRY> e(n);
  UINT have = GetPaletteEntries(0, n, e.data());
  (void)have;
  std::vector<BYTE> buf(sizeof(LOGPALETTE) + n * sizeof(PALETTEENTRY));
  auto* lp = reinterpret_cast<LOGPALETTE*>(buf.data());
  lp->palVersion = 0x300;
  lp->palNumEntries = WORD(n);
  std::copy(e.begin(), e.end(), lp->palPalEntry);
  HPALETTE np = ::CreatePalette(lp);
  if (!np) return FALSE;
  // The old handle goes only after the new one exists, so a failure above loses nothing. It must
  // go before Attach, which refuses a wrapper that still holds a handle.
  DeleteObject();
  return Attach(np);
}
