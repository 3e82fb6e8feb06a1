// Drawn-text records: per surface (a top-level window's, keyed by that
// window, or a memory DC's bitmap), the texts drawn on it in surface
// coordinates with the window whose DC drew them.
//
// Thread contract: the hooks run on any painting thread and the queries on
// any thread. One mutex guards the store; no layer function is called while
// it is held (keys and window geometry are looked up before).
#include "TextRecord.h"

#include "GdiInternal.h"
#include "WindowInternal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <unordered_map>

namespace qtui {

namespace {
bool RecordingAsked() {
  const char* v = std::getenv("QTERM_TEXT_RECORD");
  return v && *v && *v != '0';
}
}  // namespace

std::atomic<bool> g_textRecording{RecordingAsked()};

namespace {
struct Rec {
  std::u16string text;
  QRect rect;  // surface coordinates, the visible part of the run
  HWND hwnd = nullptr;
  int height = 0;
  COLORREF color = 0;
};

// Bounds one surface's records: a surface drawn over and over without fills
// (a leak of the hooks' rules) cannot grow without end.
constexpr size_t kMaxPerSurface = 50000;

std::mutex& StoreLock() {
  static auto* m = new std::mutex;
  return *m;
}
std::unordered_map<const void*, std::vector<Rec>>& Store() {
  static auto* s = new std::unordered_map<const void*, std::vector<Rec>>;
  return *s;
}

// The surface a DC draws on and the window it draws for (memory DCs: none).
const void* KeyOf(DcObj& dc, HWND* drawer) {
  *drawer = nullptr;
  if (!dc.surface || dc.info || dc.printer) return nullptr;
  if (dc.memory) return dc.a.bitmap.get();
  if (!dc.owner) return nullptr;
  HWND w = static_cast<HWND>(dc.owner);
  *drawer = w;
  return TopLevelOf(w);
}

QPoint Centre(const QRect& r) { return QPoint(r.left() + r.width() / 2, r.top() + r.height() / 2); }

long long AreaOf(const QRegion& rgn) {
  long long a = 0;
  for (const QRect& q : rgn) a += (long long)q.width() * q.height();
  return a;
}

// Whether `area` covers most of a record.
bool Covers(const QRegion& area, const QRect& r) {
  if (r.isEmpty()) return area.contains(r.topLeft());
  return 2 * AreaOf(area.intersected(r)) >= (long long)r.width() * r.height();
}

// Whether two records stand in one place: each covers half or more of the
// other (a figure drawn again where the old one stood, a shadow).
bool SamePlace(const QRect& a, const QRect& b) {
  const QRect i = a & b;
  if (i.isEmpty()) return a == b;
  const long long both = (long long)i.width() * i.height();
  return 2 * both >= (long long)a.width() * a.height() && 2 * both >= (long long)b.width() * b.height();
}

// At the bound: the records a newer one covers by half or more go first (they
// were drawn over), then, if the surface still holds more than half the bound,
// the oldest. Texts drawn once and never covered stay.
void Compact(std::vector<Rec>& v) {
  constexpr int kCell = 64;
  auto cellsOf = [](const QRect& r, auto&& each) {
    for (int cy = r.top() / kCell; cy <= r.bottom() / kCell; ++cy)
      for (int cx = r.left() / kCell; cx <= r.right() / kCell; ++cx) each((long long)cy << 32 | unsigned(cx));
  };
  std::unordered_map<long long, std::vector<size_t>> kept;  // cell -> newer records kept
  std::vector<bool> drop(v.size(), false);
  for (size_t k = v.size(); k-- > 0;) {
    const QRect& r = v[k].rect;
    bool covered = false;
    if (!r.isEmpty())
      cellsOf(r, [&](long long c) {
        if (covered) return;
        if (auto it = kept.find(c); it != kept.end())
          for (size_t j : it->second)
            if (Covers(QRegion(v[j].rect), r)) {
              covered = true;
              break;
            }
      });
    if (covered) {
      drop[k] = true;
      continue;
    }
    if (!r.isEmpty()) cellsOf(r, [&](long long c) { kept[c].push_back(k); });
  }
  size_t k = 0;
  std::erase_if(v, [&](const Rec&) { return drop[k++]; });
  if (v.size() > kMaxPerSurface / 2) v.erase(v.begin(), v.end() - ptrdiff_t(kMaxPerSurface / 2));
}

void Append(std::vector<Rec>& v, Rec rec) {
  // a text drawn where another stands replaces it, as its pixels do
  std::erase_if(v, [&](const Rec& o) { return SamePlace(o.rect, rec.rect); });
  if (v.size() >= kMaxPerSurface) Compact(v);
  v.push_back(std::move(rec));
}
}  // namespace

void RecordText(DcObj& dc, const QRect& cell, const char16_t* s, int n, int height, COLORREF color) {
  if (n <= 0) return;
  HWND drawer;
  const void* key = KeyOf(dc, &drawer);
  if (!key) return;
  if (dc.derived != dc.serial) dc.Derive();
  QRegion shown = dc.clipSurf.intersected(cell);
  if (shown.isEmpty()) return;
  Rec rec{std::u16string(s, size_t(n)), shown.boundingRect(), drawer, height, color};
  std::lock_guard<std::mutex> lock(StoreLock());
  Append(Store()[key], std::move(rec));
}

void ClearTextsUnder(DcObj& dc, const QRegion& area) {
  HWND drawer;
  const void* key = KeyOf(dc, &drawer);
  if (!key || area.isEmpty()) return;
  std::lock_guard<std::mutex> lock(StoreLock());
  auto it = Store().find(key);
  if (it == Store().end()) return;
  std::erase_if(it->second, [&](const Rec& r) { return Covers(area, r.rect); });
}

void CarryTexts(DcObj& dst, DcObj& src, const QRegion& area, int dstLeft, int dstTop, double sx0, double sy0, double fx,
                double fy, bool opaque) {
  if (area.isEmpty() || fx == 0 || fy == 0) return;
  HWND drawer, srcDrawer;
  const void* dkey = KeyOf(dst, &drawer);
  const void* skey = KeyOf(src, &srcDrawer);
  if (!dkey) return;
  auto mapX = [&](double sx) { return dstLeft + (sx - sx0) / fx; };
  auto mapY = [&](double sy) { return dstTop + (sy - sy0) / fy; };
  const QRect box = area.boundingRect();
  std::lock_guard<std::mutex> lock(StoreLock());
  std::vector<Rec> carried;
  if (skey)
    if (auto it = Store().find(skey); it != Store().end())
      for (const Rec& r : it->second) {
        double x0 = mapX(r.rect.left()), x1 = mapX(r.rect.left() + r.rect.width());
        double y0 = mapY(r.rect.top()), y1 = mapY(r.rect.top() + r.rect.height());
        QRect m(QPoint(int(std::lround(std::min(x0, x1))), int(std::lround(std::min(y0, y1)))),
                QPoint(int(std::lround(std::max(x0, x1))) - 1, int(std::lround(std::max(y0, y1))) - 1));
        if (!area.contains(Centre(m))) continue;
        Rec c = r;
        c.rect = m & box;
        c.hwnd = drawer ? drawer : r.hwnd;
        c.height = int(std::lround(r.height / std::abs(fy)));
        carried.push_back(std::move(c));
      }
  std::vector<Rec>& to = Store()[dkey];
  if (opaque) std::erase_if(to, [&](const Rec& r) { return Covers(area, r.rect); });
  for (Rec& c : carried) Append(to, std::move(c));
}

void ForgetTexts(const void* key) {
  std::lock_guard<std::mutex> lock(StoreLock());
  Store().erase(key);
}

void ClearPaintedTexts(HWND h, const QRegion& clientRgn) {
  if (!TextRecording() || clientRgn.isEmpty()) return;
  HWND top = TopLevelOf(h);
  POINT c = ClientOrigin(h), t = WindowOrigin(top);
  QRegion surf = clientRgn.translated(c.x - t.x, c.y - t.y);
  std::lock_guard<std::mutex> lock(StoreLock());
  auto it = Store().find(top);
  if (it == Store().end()) return;
  std::erase_if(it->second, [&](const Rec& r) { return r.hwnd == h && surf.contains(Centre(r.rect)); });
}

void ForgetWindowTexts(HWND h) {
  if (!TextRecording()) return;
  std::lock_guard<std::mutex> lock(StoreLock());
  Store().erase(h);
  for (auto& [key, v] : Store()) std::erase_if(v, [&](const Rec& r) { return r.hwnd == h; });
}

}  // namespace qtui

using namespace qtui;

void QtRecordDrawnText(bool on) { g_textRecording.store(on, std::memory_order_relaxed); }

bool QtDrawnTextRecording() { return TextRecording(); }

void QtRecordShownText(HDC hdc, const RECT& rc, const char16_t* text, int n, int height, COLORREF color) {
  if (!TextRecording() || !text || n <= 0) return;
  DcPtr dc = DcOf(hdc);
  if (dc) RecordText(*dc, ToSurface(*dc, rc), text, n, height, color);
}

std::vector<QtDrawnText> QtDrawnTexts(HWND hWnd, bool children) {
  std::vector<QtDrawnText> out;
  if (!TextRecording() || !IsWindow(hWnd) || !Visible(hWnd)) return out;
  std::set<HWND> shown{hWnd};
  if (children) {
    std::vector<HWND> todo{hWnd};
    for (size_t i = 0; i < todo.size() && i < 100000; ++i)
      for (HWND c : ChildrenOf(todo[i]))
        if (Style(c) & WS_VISIBLE) {
          shown.insert(c);
          todo.push_back(c);
        }
  }
  HWND top = TopLevelOf(hWnd);
  POINT t = WindowOrigin(top), c = ClientOrigin(hWnd);
  std::vector<Rec> recs;
  {
    std::lock_guard<std::mutex> lock(StoreLock());
    auto it = Store().find(top);
    if (it == Store().end()) return out;
    for (const Rec& r : it->second)
      if (shown.count(r.hwnd)) recs.push_back(r);
  }
  for (Rec& r : recs) {
    QtDrawnText d;
    d.text = std::move(r.text);
    d.hwnd = r.hwnd;
    QRect s = r.rect.translated(t.x, t.y);
    d.screen = RECT{s.left(), s.top(), s.left() + s.width(), s.top() + s.height()};
    d.client = RECT{d.screen.left - c.x, d.screen.top - c.y, d.screen.right - c.x, d.screen.bottom - c.y};
    d.height = r.height;
    d.color = r.color;
    out.push_back(std::move(d));
  }
  return out;
}
