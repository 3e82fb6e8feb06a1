// Image lists: equally sized images kept with their alpha (from the 32-bit
// pixels, a mask bitmap or a mask colour) and drawn through the DC.
#include "ImageList.h"

#include "DC.h"
#include "Library.h"
#include "WindowPaint.h"
#include "Wnd.h"

#include "GdiInternal.h"

#include <cstring>
#include <memory>
#include <unordered_map>

namespace qtui {
namespace {
struct ImageListObj : GdiObject {
  ImageListObj() : GdiObject(Kind::ImageList) {}
  ~ImageListObj() override { DropInfo(); }
  int cx = 16, cy = 16;
  UINT flags = ILC_COLOR32;
  std::vector<QImage> images;  // ARGB32_Premultiplied, cx x cy
  // CLR_NONE means no background is filled when drawing with the list's own colour.
  COLORREF bk = CLR_NONE;
  // Maps an overlay number, 1 to 15, to the index of an image in this list; -1 means not set.
  int overlays[16] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  // A cache built by ImageList_GetImageInfo: all images side by side, and their mask. The list
  // owns both bitmaps.
  HBITMAP infoImage = nullptr, infoMask = nullptr;
  // Must be called after each change to the images, or GetImageInfo would go on handing out the
  // old pictures. Handles given out before are dead afterwards.
  void DropInfo() {
    if (infoImage) DeleteObject(infoImage);
    if (infoMask) DeleteObject(infoMask);
    infoImage = infoMask = nullptr;
  }
  bool Masked() const { return (flags & ILC_MASK) != 0; }
};
std::shared_ptr<ImageListObj> ListOf(HIMAGELIST h) { return LookupAs<ImageListObj>(h, Kind::ImageList); }

// Cuts a strip into images; alpha from the pixels (32-bit sections with
// alpha), from the mask (white = transparent) or from the key colour.
std::vector<QImage> Cut(ImageListObj& l, HBITMAP hb, HBITMAP mask, const COLORREF* key) {
  std::vector<QImage> out;
  BitmapPtr bm = BitmapOf(hb);
  // An empty result means the bitmap handle was not valid, which callers report as failure;
  // otherwise there is at least one image.
  if (!bm) return out;
  QImage strip = ImageOfBitmap(hb);
  QImage m = mask ? ImageOfBitmap(mask) : QImage();
  bool ownAlpha = false;
  // 0xFE leaves out the ILC_MASK bit, so masked 32-bit lists qualify too. One pixel with alpha
  // other than 255 is enough; if all are 255 the alpha says nothing and the mask decides.
  if ((l.flags & 0xFE) == ILC_COLOR32 && bm->dib && bm->bpp == 32 && !key)
    for (int y = 0; y < strip.height() && !ownAlpha; ++y)
      for (int x = 0; x < strip.width(); ++x)
        if (qAlpha(reinterpret_cast<const QRgb*>(strip.constScanLine(y))[x]) != 0xFF) {
          ownAlpha = true;
          break;
        }
  // Only whole images count: a strip 50 wide cut at 16 gives 3 and drops the last 2 columns. A
  // strip narrower than one image still gives one.
  int n = std::max(1, strip.width() / std::max(1, l.cx));
  QRgb keyRgb = key ? ToQRgb(PlainColor(*key)) & 0xFFFFFF : 0;
  for (int i = 0; i < n; ++i) {
    QImage img(l.cx, l.cy, QImage::Format_ARGB32_Premultiplied);
    // Whatever the strip does not cover, to the right or below, stays transparent.
    img.fill(0);
    for (int y = 0; y < l.cy && y < strip.height(); ++y) {
      const QRgb* src = reinterpret_cast<const QRgb*>(strip.constScanLine(y));
      QRgb* dst = reinterpret_cast<QRgb*>(img.scanLine(y));
      for (int x = 0; x < l.cx; ++x) {
        int sx = i * l.cx + x;
        if (sx >= strip.width()) break;
        QRgb v = src[sx];
        // Pixels with their own alpha are copied unchanged and the mask is not consulted.
        if (ownAlpha) {
          dst[x] = v;
          continue;
        }
        bool transparent = false;
        // A list created without ILC_MASK ignores both key and mask, so its pixels come out
        // opaque.
        if (l.Masked()) {
          if (key)
            transparent = (v & 0xFFFFFF) == keyRgb;
          else if (!m.isNull() && sx < m.width() && y < m.height())
            transparent = (m.pixel(sx, y) & 0xFFFFFF) != 0;
        }
        // Alpha is forced to 255, so the colour needs no scaling to be valid premultiplied data.
        dst[x] = transparent ? 0u : (v | 0xFF000000u);
      }
    }
    out.push_back(img);
  }
  return out;
}

QImage Blend(const QImage& img, QRgb with, int percent) {
  QImage r = img.copy();
  for (int y = 0; y < r.height(); ++y) {
    QRgb* p = reinterpret_cast<QRgb*>(r.scanLine(y));
    for (int x = 0; x < r.width(); ++x) {
      int a = qAlpha(p[x]);
      // Fully transparent pixels are left alone, so the tint never spills outside the shape.
      if (!a) continue;
      // The pixels are premultiplied, so the tint is scaled by alpha before mixing. With c 40, w
      // 200, a 128 and 50 percent: 200 * 128 / 255 = 100, then (40 * 50 + 100 * 50) / 100 = 70.
      // The result cannot exceed a, as the format requires.
      auto mix = [&](int c, int w) { return (c * (100 - percent) + (w * a / 255) * percent) / 100; };
      p[x] = qRgba(mix(qRed(p[x]), qRed(with)), mix(qGreen(p[x]), qGreen(with)), mix(qBlue(p[x]), qBlue(with)), a);
    }
  }
  return r;
}
HRESULT CALLBACK CommonControlsVersion(DLLVERSIONINFO* info) {
  if (!info || info->cbSize < sizeof(DLLVERSIONINFO)) return E_INVALIDARG;
  info->dwMajorVersion = 6;
  info->dwMinorVersion = 10;
  info->dwBuildNumber = 0;
  info->dwPlatformID = 2;
  return S_OK;
}

// LoadLibrary("comctl32.dll") finds the image lists built in
[[maybe_unused]] const bool g_commonControlsRegistered = [] {
  // Runs during static initialisation for its side effect; the bool only gives the call a place to
  // happen.
  qtsys::RegisterBuiltinProc(u"comctl32.dll", "DllGetVersion", reinterpret_cast<FARPROC>(&CommonControlsVersion));
  return true;
}();

}  // namespace
}  // namespace qtui

using namespace qtui;

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int, int) {
  // Sizes from 1 to 4096 are accepted. The initial and grow counts are ignored, since the vector
  // grows by itself.
  if (cx <= 0 || cy <= 0 || cx > 4096 || cy > 4096) return nullptr;
  auto l = std::make_shared<ImageListObj>();
  l->cx = cx;
  l->cy = cy;
  l->flags = flags;
  return static_cast<HIMAGELIST>(Register(l));
}

BOOL ImageList_Destroy(HIMAGELIST h) {
  // The lookup keeps handles of other kinds from being unregistered here.
  if (!ListOf(h)) return FALSE;
  Unregister(h);
  return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST h) {
  auto l = ListOf(h);
  return l ? int(l->images.size()) : 0;
}

BOOL ImageList_SetImageCount(HIMAGELIST h, UINT n) {
  auto l = ListOf(h);
  if (!l) return FALSE;
  QImage blank(l->cx, l->cy, QImage::Format_ARGB32_Premultiplied);
  blank.fill(0);
  // Growing appends transparent images and shrinking drops images from the end; those in between
  // keep their index.
  l->images.resize(n, blank);
  l->DropInfo();
  return TRUE;
}

int ImageList_Add(HIMAGELIST h, HBITMAP image, HBITMAP mask) {
  auto l = ListOf(h);
  if (!l) return -1;
  auto imgs = Cut(*l, image, mask, nullptr);
  if (imgs.empty()) return -1;
  int first = int(l->images.size());
  l->images.insert(l->images.end(), imgs.begin(), imgs.end());
  l->DropInfo();
  // The index of the first image added: a strip of 3 put into a list of 5 returns 5 and leaves 8.
  return first;
}

int ImageList_AddMasked(HIMAGELIST h, HBITMAP image, COLORREF key) {
  auto l = ListOf(h);
  if (!l) return -1;
  // CLR_NONE stands for no key colour, which makes this the same as ImageList_Add without a mask.
  auto imgs = Cut(*l, image, nullptr, key == CLR_NONE ? nullptr : &key);
  if (imgs.empty()) return -1;
  int first = int(l->images.size());
  l->images.insert(l->images.end(), imgs.begin(), imgs.end());
  l->DropInfo();
  return first;
}

int ImageList_ReplaceIcon(HIMAGELIST h, int i, HICON icon) {
  auto l = ListOf(h);
  auto ic = IconOf(icon);
  // -1 is a valid index here and asks for the icon to be appended.
  if (!l || !ic || i < -1 || i >= int(l->images.size())) return -1;
  QImage img = ic->image.size() == QSize(l->cx, l->cy)
                   ? ic->image
                   : ic->image.scaled(l->cx, l->cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  img = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  l->DropInfo();
  if (i == -1) {
    l->images.push_back(img);
    return int(l->images.size()) - 1;
  }
  l->images[size_t(i)] = img;
  return i;
}

BOOL ImageList_Replace(HIMAGELIST h, int i, HBITMAP image, HBITMAP mask) {
  auto l = ListOf(h);
  if (!l || i < 0 || i >= int(l->images.size())) return FALSE;
  auto imgs = Cut(*l, image, mask, nullptr);
  if (imgs.empty()) return FALSE;
  // Only the first image of the strip is used, even if it holds several.
  l->images[size_t(i)] = imgs[0];
  l->DropInfo();
  return TRUE;
}

BOOL ImageList_Remove(HIMAGELIST h, int i) {
  auto l = ListOf(h);
  if (!l) return FALSE;
  if (i == -1) {
    l->images.clear();
  } else {
    if (i < 0 || i >= int(l->images.size())) return FALSE;
    // Images behind i move down by one, so indexes callers have kept for them change.
    l->images.erase(l->images.begin() + i);
  }
  l->DropInfo();
  return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST h, COLORREF c) {
  auto l = ListOf(h);
  if (!l) return CLR_NONE;
  COLORREF old = l->bk;
  l->bk = c;
  return old;
}

COLORREF ImageList_GetBkColor(HIMAGELIST h) {
  auto l = ListOf(h);
  return l ? l->bk : CLR_NONE;
}

BOOL ImageList_DrawEx(HIMAGELIST h, int i, HDC hdc, int x, int y, int dx, int dy, COLORREF bk, COLORREF fg,
                      UINT style) {
  auto l = ListOf(h);
  DcPtr dc = DcOf(hdc);
  if (!l || !dc || !dc->surface || i < 0 || i >= int(l->images.size())) return FALSE;
  QImage img = l->images[size_t(i)];
  // dx and dy crop the image from its top left corner and never scale it; 0 or less, or more than
  // the image has, means full size.
  int w = dx > 0 ? std::min(dx, l->cx) : l->cx, ht = dy > 0 ? std::min(dy, l->cy) : l->cy;
  // Draws the mask instead of the picture: black wherever there is any alpha, white where fully
  // transparent. Blending and overlays do not apply to it.
  if (style & ILD_MASK) {
    QImage m(img.size(), QImage::Format_ARGB32_Premultiplied);
    for (int yy = 0; yy < img.height(); ++yy)
      for (int xx = 0; xx < img.width(); ++xx)
        m.setPixel(xx, yy, qAlpha(img.pixel(xx, yy)) ? 0xFF000000u : 0xFFFFFFFFu);
    img = m;
  } else {
    if (style & (ILD_BLEND50 | ILD_BLEND25)) {
      // Both CLR_DEFAULT and CLR_NONE blend with the system highlight colour.
      COLORREF c = fg == CLR_DEFAULT || fg == CLR_NONE ? GetSysColor(COLOR_HIGHLIGHT) : fg;
      // If both blend bits are set, 50 percent wins.
      img = Blend(img, ToQRgb(c), (style & ILD_BLEND50) ? 50 : 25);
    }
    // The overlay number sits in bits 8 to 11: a style of 0x0300 picks overlay 3, and 0 means
    // none.
    int ov = int((style & ILD_OVERLAYMASK) >> 8);
    if (ov > 0 && ov < 16 && l->overlays[ov] >= 0 && l->overlays[ov] < int(l->images.size())) {
      // QImage shares its pixels until written to, so painting on img detaches it and the image
      // stored in the list stays as it was.
      QPainter p(&img);
      p.drawImage(0, 0, l->images[size_t(l->overlays[ov])]);
    }
  }
  // CLR_DEFAULT takes the list's own background, which may itself be CLR_NONE and then leaves the
  // destination showing through.
  COLORREF back = bk == CLR_DEFAULT ? l->bk : bk;
  bool transparent = (style & ILD_TRANSPARENT) || back == CLR_NONE || (style & ILD_MASK);
  if (!transparent) {
    BrushObj b;
    b.color = back;
    FillSurface(*dc, ToSurface(*dc, x, y, x + w, y + ht), &b);
  }
  QRect target = ToSurface(*dc, x, y, x + w, y + ht);
  SurfaceAccess acc(*dc, target);
  QPainter& p = dc->P();
  // The DC keeps its painter between calls, so the mode is set explicitly, and appliedComp is
  // updated to match what the painter now has.
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  dc->appliedComp = R2_COPYPEN;
  p.drawImage(QPoint(x, y), img, QRect(0, 0, w, ht));
  return TRUE;
}

BOOL ImageList_Draw(HIMAGELIST h, int i, HDC hdc, int x, int y, UINT style) {
  // Zero sizes draw the whole image, and CLR_DEFAULT brings in the list's background colour.
  return ImageList_DrawEx(h, i, hdc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}

HICON ImageList_GetIcon(HIMAGELIST h, int i, UINT) {
  auto l = ListOf(h);
  if (!l || i < 0 || i >= int(l->images.size())) return nullptr;
  return IconFromImage(l->images[size_t(i)], true, POINT{0, 0});
}

BOOL ImageList_GetIconSize(HIMAGELIST h, int* cx, int* cy) {
  auto l = ListOf(h);
  if (!l || !cx || !cy) return FALSE;
  *cx = l->cx;
  *cy = l->cy;
  return TRUE;
}

BOOL ImageList_SetIconSize(HIMAGELIST h, int cx, int cy) {
  auto l = ListOf(h);
  if (!l || cx <= 0 || cy <= 0) return FALSE;
  l->cx = cx;
  l->cy = cy;
  l->images.clear();  // as on Windows, a new size removes the images
  l->DropInfo();
  return TRUE;
}

BOOL ImageList_GetImageInfo(HIMAGELIST h, int i, IMAGEINFO* info) {
  auto l = ListOf(h);
  if (!l || !info || i < 0 || i >= int(l->images.size())) return FALSE;
  // Built for the whole list on the first request and reused until DropInfo.
  if (!l->infoImage) {
    int n = int(l->images.size());
    QImage strip(l->cx * n, l->cy, QImage::Format_ARGB32_Premultiplied);
    QImage mask(l->cx * n, l->cy, QImage::Format_RGB32);
    strip.fill(0);
    for (int k = 0; k < n; ++k)
      for (int y = 0; y < l->cy; ++y)
        for (int x = 0; x < l->cx; ++x) {
          QRgb v = l->images[size_t(k)].pixel(x, y);
          strip.setPixel(k * l->cx + x, y, v);
          mask.setPixel(k * l->cx + x, y, qAlpha(v) ? 0xFF000000u : 0xFFFFFFFFu);
        }
    l->infoImage = BitmapFromImage(strip);
    // Created as a 1-bit bitmap and then given the mask picture directly, white where the image is
    // transparent.
    l->infoMask = CreateBitmap(mask.width(), mask.height(), 1, 1, nullptr);
    if (auto mb = BitmapOf(l->infoMask)) mb->img = mask;
  }
  // The list keeps ownership: callers must not delete these bitmaps, nor use them once the images
  // have changed.
  info->hbmImage = l->infoImage;
  info->hbmMask = l->infoMask;
  info->Unused1 = info->Unused2 = 0;
  // The image's place in the strip: with cx 16, image 2 spans x 32 to 48.
  info->rcImage = RECT{i * l->cx, 0, (i + 1) * l->cx, l->cy};
  return TRUE;
}

BOOL ImageList_SetOverlayImage(HIMAGELIST h, int image, int overlay) {
  auto l = ListOf(h);
  if (!l || overlay < 1 || overlay > 15) return FALSE;
  // The image index is not checked here but when drawing, so an overlay may be named before its
  // image is added.
  l->overlays[overlay] = image;
  return TRUE;
}

HIMAGELIST ImageList_Duplicate(HIMAGELIST h) {
  auto l = ListOf(h);
  if (!l) return nullptr;
  auto d = std::make_shared<ImageListObj>();
  d->cx = l->cx;
  d->cy = l->cy;
  d->flags = l->flags;
  // Copying the images is cheap, as the pixels stay shared until one side writes. The info bitmaps
  // are not copied, because each list deletes its own.
  d->images = l->images;
  d->bk = l->bk;
  std::memcpy(d->overlays, l->overlays, sizeof d->overlays);
  return static_cast<HIMAGELIST>(Register(d));
}

HIMAGELIST ImageList_LoadImageW(HINSTANCE hi, LPCWSTR name, int cx, int, COLORREF mask, UINT type, UINT flags) {
  if (type != IMAGE_BITMAP) return nullptr;
  // A DIB section is asked for because Cut considers the alpha of 32-bit pixels only for those.
  HBITMAP hb = static_cast<HBITMAP>(LoadImageW(hi, name, IMAGE_BITMAP, 0, 0, flags | LR_CREATEDIBSECTION));
  if (!hb) return nullptr;
  BITMAP bm{};
  GetObjectW(hb, sizeof bm, &bm);
  // Without a width the images are taken as square: a 64 x 16 bitmap gives four of 16 x 16.
  if (cx <= 0) cx = bm.bmHeight;
  HIMAGELIST l = ImageList_Create(cx, bm.bmHeight, ILC_COLOR32 | (mask != CLR_NONE ? ILC_MASK : 0), 0, 1);
  if (l) {
    if (mask != CLR_NONE)
      ImageList_AddMasked(l, hb, mask);
    else
      ImageList_Add(l, hb, nullptr);
  }
  // The list holds copies of the pixels, so the bitmap is no longer needed.
  DeleteObject(hb);
  return l;
}

// ---- CImageList -------------------------------------------------------------------------------------
IMPLEMENT_DYNCREATE(CImageList, CObject)

namespace {
// temporaries go with their thread (they never destroy their lists)
thread_local std::unordered_map<HIMAGELIST, std::unique_ptr<CImageList>> t_tempLists;
// Guards g_lists, which is shared by all threads; the temporaries need no lock, being per thread.
std::mutex g_listLock;
// Holds attached objects only. An entry pointing to an object is what marks it as the owner of its
// list, see DeleteImageList.
std::unordered_map<HIMAGELIST, CImageList*> g_lists;
}  // namespace

CImageList::~CImageList() { DeleteImageList(); }

CImageList* CImageList::FromHandle(HIMAGELIST h) {
  if (!h) return nullptr;
  {
    // An attached object takes precedence over a temporary, so the caller gets the real owner,
    // whichever thread attached it.
    std::lock_guard<std::mutex> g(g_listLock);
    auto it = g_lists.find(h);
    if (it != g_lists.end()) return it->second;
  }
  // The same handle yields the same temporary on this thread, and its address stays fixed when the
  // map grows.
  auto& slot = t_tempLists[h];
  if (!slot) {
    slot = std::make_unique<CImageList>();
    slot->m_hImageList = h;  // a temporary: never destroys the list
  }
  return slot.get();
}

BOOL CImageList::Attach(HIMAGELIST h) {
  // Refusing null lets the Create functions pass on a failed creation directly as FALSE.
  if (!h || m_hImageList) return FALSE;
  m_hImageList = h;
  std::lock_guard<std::mutex> g(g_listLock);
  g_lists[h] = this;
  return TRUE;
}

HIMAGELIST CImageList::Detach() {
  HIMAGELIST h = m_hImageList;
  if (h) {
    std::lock_guard<std::mutex> g(g_listLock);
    auto it = g_lists.find(h);
    // A temporary may hold the same handle as the owner, and detaching it must not remove the
    // owner's entry.
    if (it != g_lists.end() && it->second == this) g_lists.erase(it);
  }
  m_hImageList = nullptr;
  return h;
}

BOOL CImageList::DeleteImageList() {
  if (!m_hImageList) return FALSE;
  bool owned;
  {
    std::lock_guard<std::mutex> g(g_listLock);
    auto it = g_lists.find(m_hImageList);
    // Has to be found out before Detach, which erases the entry. The inner scope frees the lock
    // first, because Detach takes the same non-recursive mutex and would otherwise deadlock.
    owned = it != g_lists.end() && it->second == this;
  }
  HIMAGELIST h = Detach();
  // A temporary only lets go of its handle and returns FALSE; the list lives on.
  return owned ? ImageList_Destroy(h) : FALSE;
}

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow) {
  return Attach(ImageList_Create(cx, cy, flags, initial, grow));
}

BOOL CImageList::Create(UINT id, int cx, int grow, COLORREF mask) {
  return Create(MAKEINTRESOURCEW(id), cx, grow, mask);
}

BOOL CImageList::Create(LPCTSTR name, int cx, int grow, COLORREF mask) {
  HINSTANCE inst = AfxFindResourceHandle(name, RT_BITMAP);
  return Attach(ImageList_LoadImageW(inst, name, cx, grow, mask, IMAGE_BITMAP, 0));
}

int CImageList::Add(CBitmap* image, CBitmap* mask) {
  if (!image) return -1;
  return ImageList_Add(m_hImageList, static_cast<HBITMAP>(image->m_hObject),
                       mask ? static_cast<HBITMAP>(mask->m_hObject) : nullptr);
}

int CImageList::Add(CBitmap* image, COLORREF mask) {
  if (!image) return -1;
  return ImageList_AddMasked(m_hImageList, static_cast<HBITMAP>(image->m_hObject), mask);
}

BOOL CImageList::Replace(int i, CBitmap* image, CBitmap* mask) {
  if (!image) return FALSE;
  return ImageList_Replace(m_hImageList, i, static_cast<HBITMAP>(image->m_hObject),
                           mask ? static_cast<HBITMAP>(mask->m_hObject) : nullptr);
}

BOOL CImageList::Draw(CDC* dc, int i, POINT pt, UINT style) {
  return dc && ImageList_Draw(m_hImageList, i, dc->m_hDC, pt.x, pt.y, style);
}

BOOL CImageList::DrawEx(CDC* dc, int i, POINT pt, SIZE sz, COLORREF bk, COLORREF fg, UINT style) {
  return dc && ImageList_DrawEx(m_hImageList, i, dc->m_hDC, pt.x, pt.y, sz.cx, sz.cy, bk, fg, style);
}

BOOL CImageList::DrawIndirect(CDC* dc, int i, POINT pt, SIZE sz, POINT, UINT style, DWORD, COLORREF bk,
                              COLORREF fg) {
  return DrawEx(dc, i, pt, sz, bk, fg, style);
}

// ---- drag images ------------------------------------------------------------------------------------
namespace {
// One drag at a time, on the thread that runs it.
struct DragState {
  HIMAGELIST image = nullptr;  // the copy of the dragged image
  // Where inside the image the pointer holds it, measured from the image's top left corner.
  POINT hot{};
  HWND lock = nullptr;
  // True between DragEnter and DragLeave; ShowDrag draws nothing without it.
  bool entered = false;
  POINT at{};  // the hot spot, relative to the lock window
  // While true, `under` and `drawn` describe what HideDrag has to put back.
  bool shown = false;
  HBITMAP under = nullptr;  // what the image covers
  RECT drawn{};
};
thread_local DragState t_drag;

HDC DragDC(HWND lock) {
  if (lock && !IsWindow(lock)) return nullptr;
  // DCX_WINDOW makes coordinates count from the corner of the whole window, not its client area,
  // and DCX_LOCKWINDOWUPDATE permits drawing while the window is locked by LockWindowUpdate. A
  // null window means the screen.
  return GetDCEx(lock, nullptr, DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE);
}

void HideDrag() {
  DragState& s = t_drag;
  if (!s.shown) return;
  s.shown = false;
  // If the window has gone there is nothing to restore, but the saved bitmap is still deleted
  // below.
  if (HDC dc = DragDC(s.lock)) {
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, s.under);
    BitBlt(dc, s.drawn.left, s.drawn.top, s.drawn.right - s.drawn.left, s.drawn.bottom - s.drawn.top, mem, 0, 0,
           SRCCOPY);
    // A bitmap cannot be deleted while selected into a DC, so it is taken out before DeleteObject.
    SelectObject(mem, old);
    DeleteDC(mem);
    ReleaseDC(s.lock, dc);
  }
  DeleteObject(s.under);
  s.under = nullptr;
}

void ShowDrag() {
  DragState& s = t_drag;
  if (s.shown || !s.image || !s.entered) return;
  HDC dc = DragDC(s.lock);
  if (!dc) return;
  int cx = 0, cy = 0;
  ImageList_GetIconSize(s.image, &cx, &cy);
  // Puts the hot spot at the given point: at (100, 80) with hot spot (8, 8), a 16 x 16 image
  // covers (92, 72) to (108, 88).
  s.drawn = RECT{s.at.x - s.hot.x, s.at.y - s.hot.y, s.at.x - s.hot.x + cx, s.at.y - s.hot.y + cy};
  s.under = CreateCompatibleBitmap(dc, cx, cy);
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, s.under);
  // The background must be saved before the image is drawn, or HideDrag would restore the image
  // itself.
  BitBlt(mem, 0, 0, cx, cy, dc, s.drawn.left, s.drawn.top, SRCCOPY);
  SelectObject(mem, old);
  DeleteDC(mem);
  ImageList_Draw(s.image, 0, dc, s.drawn.left, s.drawn.top, ILD_TRANSPARENT);
  ReleaseDC(s.lock, dc);
  s.shown = true;
}
}  // namespace

BOOL ImageList_BeginDrag(HIMAGELIST h, int i, int dx, int dy) {
  auto l = ListOf(h);
  if (!l || i < 0 || i >= int(l->images.size())) return FALSE;
  // Comes after the checks, so a call with a bad list or index leaves a running drag untouched.
  ImageList_EndDrag();
  auto copy = std::make_shared<ImageListObj>();
  copy->cx = l->cx;
  copy->cy = l->cy;
  copy->flags = l->flags | ILC_MASK;
  // The drag has a list of its own, so the source list may change or be destroyed meanwhile.
  copy->images.push_back(l->images[size_t(i)]);
  t_drag.image = static_cast<HIMAGELIST>(Register(copy));
  t_drag.hot = POINT{dx, dy};
  return TRUE;
}

BOOL ImageList_DragEnter(HWND lock, int x, int y) {
  DragState& s = t_drag;
  if (!s.image || (lock && !IsWindow(lock))) return FALSE;
  // Must come before s.lock changes, since the old picture is restored through the old window's
  // DC.
  HideDrag();
  s.lock = lock;
  s.at = POINT{x, y};
  s.entered = true;
  ShowDrag();
  return TRUE;
}

BOOL ImageList_DragMove(int x, int y) {
  DragState& s = t_drag;
  if (!s.image) return FALSE;
  // An unchanged position returns early and saves a needless hide and redraw, which would flicker.
  if (s.at.x == x && s.at.y == y) return TRUE;
  bool shown = s.shown;
  HideDrag();
  s.at = POINT{x, y};
  // An image hidden through DragShowNolock stays hidden while moving; only its position is
  // updated.
  if (shown) ShowDrag();
  return TRUE;
}

BOOL ImageList_DragShowNolock(BOOL show) {
  if (!t_drag.image) return FALSE;
  if (show)
    ShowDrag();
  else
    HideDrag();
  return TRUE;
}

BOOL ImageList_DragLeave(HWND) {
  DragState& s = t_drag;
  // Needs s.lock, so it runs before that is cleared. The image itself is kept, and the drag can
  // enter another window.
  HideDrag();
  s.entered = false;
  s.lock = nullptr;
  return TRUE;
}

void ImageList_EndDrag() {
  DragState& s = t_drag;
  // Restores the screen and frees the saved bitmap before the state that refers to them is reset.
  // Without a drag the whole function does nothing harmful, which lets BeginDrag call it
  // unconditionally.
  HideDrag();
  if (s.image) ImageList_Destroy(s.image);
  s = DragState{};
}

HIMAGELIST ImageList_GetDragImage(POINT* pt, POINT* hot) {
  const DragState& s = t_drag;
  if (!s.image) return nullptr;
  if (pt) *pt = s.at;
  if (hot) *hot = s.hot;
  // Still belongs to the drag: EndDrag destroys it, so the caller must not.
  return s.image;
}

BOOL CImageList::DragEnter(CWnd* lock, POINT pt) {
  // A null window makes the drag use the whole screen, with screen coordinates.
  return ImageList_DragEnter(lock ? lock->GetSafeHwnd() : nullptr, pt.x, pt.y);
}

BOOL CImageList::DragLeave(CWnd* lock) { return ImageList_DragLeave(lock ? lock->GetSafeHwnd() : nullptr); }
