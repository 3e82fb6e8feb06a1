// The class library's GDI object wrappers: CGdiObject, CPen, CBrush, CFont,
// CBitmap, CRgn, CPalette. A wrapper owns its handle (the destructor deletes
// it) unless it is a temporary object from FromHandle.
#pragma once

#include "AfxObject.h"
#include "AfxString.h"
#include "Gdi.h"
#include "Geometry.h"
#include "Resources.h"
#include "UserDraw.h"

// CDC appears below only as a pointer parameter, so an incomplete type is enough here.
class CDC;

// The base holds the handle and the derived classes add typed creators and conversions but no
// handle of their own. Ownership rules are therefore the same for a pen, a font or a region.
class CGdiObject : public CObject {
  DECLARE_DYNAMIC(CGdiObject)

 public:
  // Null means that nothing is attached. The field is public, but assigning it directly skips
  // Attach and Detach and does not free a handle already held.
  HGDIOBJ m_hObject = nullptr;

  CGdiObject() = default;
  ~CGdiObject() override;
  // A copy would leave two wrappers holding one handle, and both destructors would delete it. To
  // move a handle to another wrapper, Detach it from the first and Attach it to the second.
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;

  // Lends the handle without giving it up: the caller must not delete it while the wrapper still
  // holds it.
  operator HGDIOBJ() const { return m_hObject; }
  HGDIOBJ GetSafeHandle() const { return m_hObject; }

  // A wrapper for a handle: the object attached to it, else a temporary one
  // that lives until DeleteTempMap (the window half calls it at idle time).
  static CGdiObject* FromHandle(HGDIOBJ h);
  // A pointer to a temporary wrapper dangles after this call. Code that needs the object later
  // should keep the handle and call FromHandle again.
  static void DeleteTempMap();

  BOOL Attach(HGDIOBJ hObject);
  // After this the handle belongs to the caller, who must delete it; the destructor has nothing
  // left to free.
  HGDIOBJ Detach();
  BOOL DeleteObject();
  // nCount is the size of the caller's buffer in bytes. The typed getters below, such as
  // GetLogPen, pass the size of their own structure.
  int GetObject(int nCount, LPVOID lpObject) const;
  UINT GetObjectType() const;
  BOOL CreateStockObject(int nIndex);
  BOOL UnrealizeObject() { return m_hObject != nullptr; }
  // Compares handles, not attributes, so two wrappers with no handle are equal.
  BOOL operator==(const CGdiObject& o) const { return m_hObject == o.m_hObject; }
  BOOL operator!=(const CGdiObject& o) const { return m_hObject != o.m_hObject; }

 protected:
  // The lambda captures nothing, so it converts to the plain function pointer that FromHandleOf
  // takes, and T must have a default constructor. The cast is not checked at run time: a handle
  // must be attached to a wrapper of the matching class, or asking for a T yields a pointer of the
  // wrong type.
  template <class T>
  static T* FromHandleAs(HGDIOBJ h) {
    return static_cast<T*>(FromHandleOf(h, [] { return static_cast<CGdiObject*>(new T); }));
  }
  static CGdiObject* FromHandleOf(HGDIOBJ h, CGdiObject* (*make)());
};

class CPen : public CGdiObject {
  DECLARE_DYNAMIC(CPen)

 public:
  CPen() = default;
  CPen(int nPenStyle, int nWidth, COLORREF crColor);
  CPen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount = 0, const DWORD* lpStyle = nullptr);
  // Hides the base FromHandle so that callers get a CPen pointer without a cast; the other
  // wrappers below do the same.
  static CPen* FromHandle(HPEN h) { return FromHandleAs<CPen>(h); }
  BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor);
  // With a user-defined dash style, lpStyle points to nStyleCount dash and gap lengths; other
  // styles leave both at their defaults.
  BOOL CreatePen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount = 0,
                 const DWORD* lpStyle = nullptr);
  BOOL CreatePenIndirect(LPLOGPEN lpLogPen);
  int GetLogPen(LOGPEN* pLogPen) { return GetObject(sizeof(LOGPEN), pLogPen); }
  // EXTLOGPEN has room for one style entry. A pen with a longer dash array needs GetObject with a
  // larger buffer.
  int GetExtLogPen(EXTLOGPEN* pLogPen) { return GetObject(sizeof(EXTLOGPEN), pLogPen); }
  operator HPEN() const { return static_cast<HPEN>(GetSafeHandle()); }
};

class CBrush : public CGdiObject {
  DECLARE_DYNAMIC(CBrush)

 public:
  CBrush() = default;
  // Explicit because COLORREF is a plain integer type, and a number must not silently turn into a
  // brush.
  explicit CBrush(COLORREF crColor);
  CBrush(int nIndex, COLORREF crColor);
  explicit CBrush(class CBitmap* pBitmap);
  static CBrush* FromHandle(HBRUSH h) { return FromHandleAs<CBrush>(h); }
  BOOL CreateSolidBrush(COLORREF crColor);
  BOOL CreateHatchBrush(int nIndex, COLORREF crColor);
  BOOL CreateBrushIndirect(const LOGBRUSH* lpLogBrush);
  BOOL CreatePatternBrush(class CBitmap* pBitmap);
  // A packed DIB is one block: the header, then directly the colour table and the pixels. nUsage
  // tells whether the table holds RGB values or palette indexes.
  BOOL CreateDIBPatternBrush(const void* lpPackedDIB, UINT nUsage);
  BOOL CreateSysColorBrush(int nIndex);
  int GetLogBrush(LOGBRUSH* pLogBrush) { return GetObject(sizeof(LOGBRUSH), pLogBrush); }
  operator HBRUSH() const { return static_cast<HBRUSH>(GetSafeHandle()); }
};

class CFont : public CGdiObject {
  DECLARE_DYNAMIC(CFont)

 public:
  static CFont* FromHandle(HFONT h) { return FromHandleAs<CFont>(h); }
  BOOL CreateFontIndirect(const LOGFONT* lpLogFont);
  BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                  BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                  BYTE nQuality, BYTE nPitchAndFamily, LPCTSTR lpszFacename);
  // nPointSize in tenths of a point (90 = 9 points = 12 pixels at 96 dpi).
  BOOL CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC = nullptr);
  BOOL CreatePointFontIndirect(const LOGFONT* lpLogFont, CDC* pDC = nullptr);
  int GetLogFont(LOGFONT* pLogFont) { return GetObject(sizeof(LOGFONT), pLogFont); }
  operator HFONT() const { return static_cast<HFONT>(GetSafeHandle()); }
};

class CBitmap : public CGdiObject {
  DECLARE_DYNAMIC(CBitmap)

 public:
  static CBitmap* FromHandle(HBITMAP h) { return FromHandleAs<CBitmap>(h); }
  BOOL LoadBitmap(LPCTSTR lpszResourceName);
  // The number travels inside the pointer argument, which keeps just its low 16 bits, so an ID
  // must not exceed 65535.
  BOOL LoadBitmap(UINT nIDResource) { return LoadBitmap(MAKEINTRESOURCEW(nIDResource)); }
  BOOL LoadOEMBitmap(UINT nIDBitmap);
  BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits);
  BOOL CreateBitmapIndirect(LPBITMAP lpBitmap);
  BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
  BOOL CreateDiscardableBitmap(CDC* pDC, int nWidth, int nHeight);
  int GetBitmap(BITMAP* pBitMap) { return GetObject(sizeof(BITMAP), pBitMap); }
  DWORD SetBitmapBits(DWORD dwCount, const void* lpBits);
  DWORD GetBitmapBits(DWORD dwCount, LPVOID lpBits) const;
  CSize SetBitmapDimension(int nWidth, int nHeight);
  CSize GetBitmapDimension() const;
  operator HBITMAP() const { return static_cast<HBITMAP>(GetSafeHandle()); }
};

class CRgn : public CGdiObject {
  DECLARE_DYNAMIC(CRgn)

 public:
  static CRgn* FromHandle(HRGN h) { return FromHandleAs<CRgn>(h); }
  BOOL CreateRectRgn(int x1, int y1, int x2, int y2);
  BOOL CreateRectRgnIndirect(LPCRECT lpRect);
  BOOL CreateEllipticRgn(int x1, int y1, int x2, int y2);
  BOOL CreateEllipticRgnIndirect(LPCRECT lpRect);
  BOOL CreatePolygonRgn(const POINT* lpPoints, int nCount, int nMode);
  BOOL CreatePolyPolygonRgn(const POINT* lpPoints, const INT* lpPolyCounts, int nCount, int nPolyFillMode);
  BOOL CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3);
  BOOL CreateFromData(const XFORM* lpXForm, int nCount, const RGNDATA* pRgnData);
  // Reshapes a region that already exists; one of the Create functions has to succeed first.
  void SetRectRgn(int x1, int y1, int x2, int y2);
  void SetRectRgn(LPCRECT lpRect);
  // The result replaces the contents of this region, which must already have a handle; an empty
  // CreateRectRgn is enough. The return value is the kind of region produced, or ERROR.
  int CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode);
  int CopyRgn(const CRgn* pRgnSrc);
  BOOL EqualRgn(const CRgn* pRgn) const;
  int OffsetRgn(int x, int y);
  int OffsetRgn(POINT point) { return OffsetRgn(point.x, point.y); }
  int GetRgnBox(LPRECT lpRect) const;
  BOOL PtInRegion(int x, int y) const;
  BOOL PtInRegion(POINT point) const { return PtInRegion(point.x, point.y); }
  BOOL RectInRegion(LPCRECT lpRect) const;
  int GetRegionData(LPRGNDATA lpRgnData, int nCount) const;
  operator HRGN() const { return static_cast<HRGN>(GetSafeHandle()); }
};

class CPalette : public CGdiObject {
  DECLARE_DYNAMIC(CPalette)

 public:
  static CPalette* FromHandle(HPALETTE h) { return FromHandleAs<CPalette>(h); }
  BOOL CreatePalette(LPLOGPALETTE lpLogPalette);
  BOOL CreateHalftonePalette(CDC* pDC);
  int GetEntryCount();
  UINT GetPaletteEntries(UINT nStartIndex, UINT nNumEntries, LPPALETTEENTRY lpPaletteColors) const;
  UINT SetPaletteEntries(UINT nStartIndex, UINT nNumEntries, LPPALETTEENTRY lpPaletteColors);
  UINT GetNearestPaletteIndex(COLORREF crColor) const;
  BOOL ResizePalette(UINT nNumEntries);
  void AnimatePalette(UINT, UINT, LPPALETTEENTRY) {}
  operator HPALETTE() const { return static_cast<HPALETTE>(GetSafeHandle()); }
};
