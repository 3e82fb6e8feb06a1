// The resource registry: bitmaps, pictures, icons, cursors and strings by
// module and id, and the system cursors.
#include "Resources.h"

#include "GdiTestSupport.h"
#include "TempInstall.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QtGlobal>

#include <atomic>
#include <cstring>
#include <fstream>
#include <string>

using gditest::Canvas;

namespace {
HINSTANCE Module(uintptr_t v) { return reinterpret_cast<HINSTANCE>(v); }

HBITMAP Picture(int w, int h, COLORREF c) {
  Canvas cv(w, h, c);
  SetPixel(cv.dc(), 0, 0, RGB(1, 2, 3));
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP out = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, out);
  BitBlt(dc, 0, 0, w, h, cv.dc(), 0, 0, SRCCOPY);
  SelectObject(dc, old);
  DeleteDC(dc);
  return out;
}
}  // namespace

TEST(Resources, BitmapsAreFoundByModuleAndId) {
  HINSTANCE a = Module(0x7000), b = Module(0x8000);
  HBITMAP red = Picture(5, 3, RGB(255, 0, 0)), blue = Picture(2, 2, RGB(0, 0, 255));
  ASSERT_TRUE(QtRegisterBitmapResource(a, MAKEINTRESOURCEW(101), red));
  ASSERT_TRUE(QtRegisterBitmapResource(b, MAKEINTRESOURCEW(101), blue));
  HBITMAP la = LoadBitmapW(a, MAKEINTRESOURCEW(101));
  ASSERT_TRUE(la);
  BITMAP bm{};
  GetObjectW(la, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 5);
  EXPECT_EQ(bm.bmHeight, 3);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, la);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(1, 2, 3)) << "top row stays on top";
  EXPECT_EQ(GetPixel(dc, 4, 2), RGB(255, 0, 0));
  SelectObject(dc, old);
  DeleteDC(dc);
  HBITMAP lb = LoadBitmapW(b, MAKEINTRESOURCEW(101));
  GetObjectW(lb, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 2);
  EXPECT_EQ(LoadBitmapW(a, MAKEINTRESOURCEW(102)), nullptr);
  EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCEW(101), RT_BITMAP), a);
  // LoadImage with LR_CREATEDIBSECTION gives a section with its pixels.
  HBITMAP sec = static_cast<HBITMAP>(LoadImageW(a, MAKEINTRESOURCEW(101), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  DIBSECTION ds{};
  ASSERT_EQ(GetObjectW(sec, sizeof ds, &ds), int(sizeof ds));
  EXPECT_NE(ds.dsBm.bmBits, nullptr);
  for (HBITMAP h : {red, blue, la, lb, sec}) DeleteObject(h);
}

// Pictures registered from a 24-bit section or a device bitmap carry no
// alpha; they load opaque, in their colours.
TEST(Resources, OpaquePicturesKeepTheirColours) {
  HINSTANCE m = Module(0x7400);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = 6;
  bi.bmiHeader.biHeight = 4;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP sec = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HBITMAP ddb = CreateBitmap(6, 4, 1, 32, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  for (HBITMAP h : {sec, ddb}) {
    HGDIOBJ old = SelectObject(dc, h);
    RECT all{0, 0, 6, 4}, corner{0, 0, 2, 1};
    HBRUSH fill = CreateSolidBrush(RGB(0x3A, 0x3E, 0x46)), mark = CreateSolidBrush(RGB(200, 10, 20));
    FillRect(dc, &all, fill);
    FillRect(dc, &corner, mark);
    DeleteObject(fill);
    DeleteObject(mark);
    SelectObject(dc, old);
  }
  ASSERT_TRUE(QtRegisterBitmapResource(m, MAKEINTRESOURCEW(301), sec));
  ASSERT_TRUE(QtRegisterBitmapResource(m, MAKEINTRESOURCEW(302), ddb));
  for (UINT id : {301u, 302u}) {
    SCOPED_TRACE(id);
    HBITMAP loaded = LoadBitmapW(m, MAKEINTRESOURCEW(id));
    ASSERT_TRUE(loaded);
    HDC other = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(other, loaded);
    EXPECT_EQ(GetPixel(other, 0, 0), RGB(200, 10, 20));
    EXPECT_EQ(GetPixel(other, 5, 3), RGB(0x3A, 0x3E, 0x46));
    // copied onto a white picture it covers it
    Canvas cv(6, 4, RGB(255, 255, 255));
    BitBlt(cv.dc(), 0, 0, 6, 4, other, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(cv.dc(), 3, 2), RGB(0x3A, 0x3E, 0x46));
    SelectObject(other, old);
    DeleteDC(other);
    DeleteObject(loaded);
  }
  DeleteDC(dc);
  DeleteObject(sec);
  DeleteObject(ddb);
}

TEST(Resources, RawPicturesAndStrings) {
  HINSTANCE m = Module(0x9000);
  const BYTE png[] = {0x89, 'P', 'N', 'G', 1, 2, 3};
  ASSERT_TRUE(QtRegisterResource(m, u"PNG", MAKEINTRESOURCEW(697), png, sizeof png));
  HRSRC r = FindResourceW(m, MAKEINTRESOURCEW(697), u"png");  // type names ignore case
  ASSERT_TRUE(r);
  EXPECT_EQ(SizeofResource(m, r), sizeof png);
  const BYTE* p = static_cast<const BYTE*>(LockResource(LoadResource(m, r)));
  EXPECT_EQ(std::memcmp(p, png, sizeof png), 0);
  EXPECT_EQ(FindResourceW(m, u"#697", u"PNG"), r) << "\"#697\" names id 697";
  EXPECT_EQ(FindResourceW(m, MAKEINTRESOURCEW(698), u"PNG"), nullptr);
  // taken out again: no longer found, what was locked stays readable
  EXPECT_TRUE(QtUnregisterResource(m, u"PNG", MAKEINTRESOURCEW(697)));
  EXPECT_EQ(FindResourceW(m, MAKEINTRESOURCEW(697), u"PNG"), nullptr);
  EXPECT_EQ(std::memcmp(p, png, sizeof png), 0);
  EXPECT_FALSE(QtUnregisterResource(m, u"PNG", MAKEINTRESOURCEW(697)));

  ASSERT_TRUE(QtRegisterStringResource(m, 0xE000, u"行情终端"));
  WCHAR buf[8];
  EXPECT_EQ(LoadStringW(m, 0xE000, buf, 8), 4);
  EXPECT_EQ(std::u16string(buf), u"行情终端");
  EXPECT_EQ(LoadStringW(m, 0xE000, buf, 3), 2) << "cut to the buffer";
  EXPECT_EQ(std::u16string(buf), u"行情");
  EXPECT_EQ(LoadStringW(m, 1, buf, 8), 0);
  const WCHAR* direct = nullptr;
  EXPECT_EQ(LoadStringW(m, 0xE000, reinterpret_cast<LPWSTR>(&direct), 0), 4);
  EXPECT_EQ(std::u16string(direct, 4), u"行情终端");
}

TEST(Resources, BmpFilesLoadAndBadFilesAreRefused) {
  qtest::TempDir dir;
  // A 2x2 24-bit bottom-up .bmp written by hand.
  std::string bmp;
  auto put16 = [&](int v) { bmp.push_back(char(v & 255)), bmp.push_back(char((v >> 8) & 255)); };
  auto put32 = [&](int v) { put16(v & 0xFFFF), put16((v >> 16) & 0xFFFF); };
  bmp += "BM";
  put32(54 + 16);
  put32(0);
  put32(54);
  put32(40);
  put32(2);
  put32(2);
  put16(1);
  put16(24);
  put32(0);
  put32(16);
  put32(0);
  put32(0);
  put32(0);
  put32(0);
  const char rows[16] = {0, 0, char(255), 0, char(255), 0, 0, 0,      // bottom: red, green
                         char(255), 0, 0, 0, 0, 0, 0, 0};             // top: blue, black
  bmp.append(rows, 16);
  ASSERT_TRUE(qtest::WriteFile(dir / "p.bmp", bmp));
  std::string path = (dir / "p.bmp").string();
  std::u16string wpath(path.begin(), path.end());
  HBITMAP hb = static_cast<HBITMAP>(LoadImageW(nullptr, wpath.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  ASSERT_TRUE(hb);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, hb);
  EXPECT_EQ(GetPixel(dc, 0, 1), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0, 255, 0));
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 255));
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(hb);
  // Truncated pixel data and a wrong signature give no bitmap.
  ASSERT_TRUE(qtest::WriteFile(dir / "short.bmp", bmp.substr(0, 60)));
  std::string sp = (dir / "short.bmp").string();
  std::u16string wsp(sp.begin(), sp.end());
  EXPECT_EQ(LoadImageW(nullptr, wsp.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
  EXPECT_FALSE(QtRegisterBitmapFileResource(nullptr, MAKEINTRESOURCEW(5), "XX", 2));
  std::string bad = bmp;
  bad[0] = 'X';
  EXPECT_FALSE(QtRegisterBitmapFileResource(nullptr, MAKEINTRESOURCEW(5), bad.data(), DWORD(bad.size())));
  EXPECT_TRUE(QtRegisterBitmapFileResource(nullptr, MAKEINTRESOURCEW(5), bmp.data(), DWORD(bmp.size())));
  HBITMAP fromRes = LoadBitmapW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(5));
  EXPECT_TRUE(fromRes);
  DeleteObject(fromRes);
}

TEST(Resources, SystemCursorsAndIconsAreSharedAndDrawn) {
  HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
  ASSERT_TRUE(arrow);
  EXPECT_EQ(LoadCursorW(nullptr, IDC_ARROW), arrow);
  for (LPCWSTR id : {IDC_HAND, IDC_SIZEWE, IDC_SIZENS, IDC_IBEAM, IDC_WAIT, IDC_CROSS}) {
    HCURSOR c = LoadCursorW(nullptr, id);
    ASSERT_TRUE(c);
    EXPECT_EQ(QtStandardCursorId(c), UINT(reinterpret_cast<uintptr_t>(id)));
  }
  EXPECT_EQ(LoadCursorW(nullptr, MAKEINTRESOURCEW(1)), nullptr);
  EXPECT_TRUE(DestroyCursor(arrow));
  EXPECT_EQ(LoadCursorW(nullptr, IDC_ARROW), arrow) << "shared cursors survive DestroyCursor";
  HICON info = LoadIconW(nullptr, IDI_INFORMATION);
  ASSERT_TRUE(info);
  Canvas c(40, 40);
  ASSERT_TRUE(DrawIconEx(c.dc(), 4, 4, info, 0, 0, 0, nullptr, DI_NORMAL));
  EXPECT_GT(c.CountNot(RGB(255, 255, 255)), 200);
  ICONINFO ii{};
  ASSERT_TRUE(GetIconInfo(info, &ii));
  HICON copy = CreateIconIndirect(&ii);
  ASSERT_TRUE(copy);
  QtRegisterIconResource(nullptr, MAKEINTRESOURCEW(128), copy);
  HICON loaded = static_cast<HICON>(LoadImageW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(128), IMAGE_ICON, 16, 16, 0));
  ASSERT_TRUE(loaded);
  ICONINFO li{};
  GetIconInfo(loaded, &li);
  BITMAP bm{};
  GetObjectW(li.hbmColor, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 16);
  for (HBITMAP h : {ii.hbmColor, ii.hbmMask, li.hbmColor, li.hbmMask}) DeleteObject(h);
  DestroyIcon(copy);
  DestroyIcon(loaded);
}

namespace {
std::atomic<int> g_qtMessages{0};
void CountQtMessage(QtMsgType, const QMessageLogContext&, const QString&) { ++g_qtMessages; }

// A one-entry icon file (16 x 16, red) as Qt writes it.
std::string IconFile() {
  QImage img(16, 16, QImage::Format_ARGB32);
  img.fill(qRgb(255, 0, 0));
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  QImageWriter w(&buf, "ico");
  EXPECT_TRUE(w.write(img));
  return bytes.toStdString();
}
}  // namespace

// An icon or cursor directory whose count claims more entries than its bytes
// hold, or whose entries point past its end, loads the entries it does hold
// without trying the others (each failed try was a warning and a decode).
TEST(Resources, IconDirectoriesAreReadOnlyAsFarAsTheirBytesGo) {
  const std::string good = IconFile();
  ASSERT_GT(good.size(), 22u);
  std::string claimsAll = good;
  claimsAll[4] = claimsAll[5] = char(0xFF);
  std::string pointsPast = good;  // a second entry whose image lies past the end
  pointsPast[4] = 2;
  std::string entry = good.substr(6, 16);
  entry[12] = entry[13] = entry[14] = char(0x7F);
  pointsPast.insert(22, entry);
  const uint32_t first = uint32_t(uint8_t(pointsPast[18])) | uint32_t(uint8_t(pointsPast[19])) << 8;
  pointsPast[18] = char((first + 16) & 0xFF);  // the first image moved by the inserted entry
  pointsPast[19] = char((first + 16) >> 8);
  struct Case {
    const char* name;
    std::string bytes;
    bool cursor;
  };
  const Case cases[] = {{"claims 65535", claimsAll, false},
                        {"claims 65535 (cursor)", claimsAll, true},
                        {"points past its end", pointsPast, false},
                        {"points past its end (cursor)", pointsPast, true}};
  HINSTANCE module = Module(0x7B00);
  for (const Case& c : cases) {
    std::string bytes = c.bytes;
    if (c.cursor) bytes[2] = 2;
    ASSERT_TRUE(QtRegisterResource(module, c.cursor ? RT_GROUP_CURSOR : RT_GROUP_ICON, MAKEINTRESOURCEW(1),
                                   bytes.data(), DWORD(bytes.size())));
    g_qtMessages = 0;
    QtMessageHandler old = qInstallMessageHandler(CountQtMessage);
    HANDLE h = LoadImageW(module, MAKEINTRESOURCEW(1), c.cursor ? IMAGE_CURSOR : IMAGE_ICON, 16, 16, 0);
    qInstallMessageHandler(old);
    EXPECT_EQ(g_qtMessages.load(), 0) << c.name;
    ASSERT_TRUE(h) << c.name;
    Canvas cv(16, 16);
    EXPECT_TRUE(DrawIconEx(cv.dc(), 0, 0, static_cast<HICON>(h), 0, 0, 0, nullptr, DI_NORMAL)) << c.name;
    EXPECT_EQ(GetPixel(cv.dc(), 8, 8), RGB(255, 0, 0)) << c.name;
    DestroyIcon(static_cast<HICON>(h));
  }
}
