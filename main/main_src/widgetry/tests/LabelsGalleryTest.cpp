// The rich-text label, the statics and labels, the icon and PNG buttons and
// the controls' own pictures together in one window, saved as
// "widgetry_labels_gallery.png" in the test's working folder for a person to
// look at.
#include "BeautifulStatic.h"
#include "BeautifulTree.h"
#include "ButtonST.h"
#include "ButtonSTMain.h"
#include "Clock.h"
#include "DibRadioButton.h"
#include "FontClrLable.h"
#include "GoldenImage.h"
#include "ImageHelper.h"
#include "ListBoxEx.h"
#include "MyStatic.h"
#include "NewTextLable.h"
#include "ObjBase.h"
#include "PNGButton.h"
#include "StaticEx.h"
#include "StaticSetColor.h"
#include "WidgetTestSupport.h"
#include "PictureSupport.h"

#include <algorithm>
#include <vector>

using namespace wtest;

namespace {

class CGalleryWnd : public CTopWnd {
 public:
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == WM_ERASEBKGND) {
      CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(w));
      CRect r;
      GetClientRect(&r);
      dc->FillSolidRect(&r, RGB(242, 242, 242));
      // Covers x 390 to 760 and y 386 to 510, which leaves a dark margin of 6 pixels at the sides
      // and 4 above and below the list at (396, 390, 756, 506). Move the two together.
      dc->FillSolidRect(390, 386, 370, 124, RGB(25, 24, 30));  // under the dark list
      return 1;
    }
    return CTopWnd::WindowProc(m, w, l);
  }
};

// A child window that paints an article laid out by the rich-text label.
class CArticleWnd : public CWnd {
 public:
  CNewTextLable label;
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    // WM_PAINT covers the whole client area from an off-screen bitmap, so erasing first would only
    // add flicker.
    if (m == WM_ERASEBKGND) return 1;
    if (m == WM_PAINT) {
      CPaintDC paint(this);
      CRect r;
      GetClientRect(&r);
      CDC dc;
      dc.CreateCompatibleDC(&paint);
      CBitmap canvas;
      canvas.CreateCompatibleBitmap(&paint, r.Width(), r.Height());
      CBitmap* old = dc.SelectObject(&canvas);
      dc.FillSolidRect(&r, RGB(255, 255, 255));
      label.Draw(&dc, r, CPoint(0, 0), m_selFirst, m_selEnd, 1.0f, 1.0f, 0);
      paint.BitBlt(0, 0, r.Width(), r.Height(), &dc, 0, 0, SRCCOPY);
      // Locals are destroyed in reverse order, canvas before dc. The old bitmap has to be back by
      // then, because a bitmap still selected into a device context cannot be deleted.
      dc.SelectObject(old);
      return 0;
    }
    return CWnd::WindowProc(m, w, l);
  }
  // Only stores the range for the next WM_PAINT; the caller has to cause the repaint, as the test
  // does with its final RedrawWindow.
  void Select(int first, int end) {
    m_selFirst = first;
    m_selEnd = end;
  }

 private:
  int m_selFirst = 0, m_selEnd = 0;
};

CGraphTextFont Font(COLORREF c, int height, int weight = FW_NORMAL, const char16_t* face = u"宋体") {
  CGraphTextFont f;
  f.SetFontColor(c);
  LOGFONTW* lf = f.GetLogFont();
  lf->lfHeight = height;
  lf->lfWeight = weight;
  // The whole name is cleared first and at most LF_FACESIZE - 1 characters are copied, so a long
  // face name is cut but still ends in a zero.
  std::fill(std::begin(lf->lfFaceName), std::end(lf->lfFaceName), u'\0');
  for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i) lf->lfFaceName[i] = face[i];
  return f;
}

// An icon drawn here: a coloured arrow on a clear ground.
HICON ArrowIcon(COLORREF c, bool up) {
  CClientDC screen(nullptr);
  CBitmap colour, mask;
  colour.CreateCompatibleBitmap(&screen, 16, 16);
  mask.CreateBitmap(16, 16, 1, 1, nullptr);
  CDC dc;
  dc.CreateCompatibleDC(&screen);
  const POINT upPts[] = {{8, 2}, {14, 9}, {10, 9}, {10, 14}, {6, 14}, {6, 9}, {2, 9}};
  POINT pts[7];
  // The down arrow is the up arrow mirrored in y: the tip (8, 2) becomes (8, 14) and the corner
  // (14, 9) becomes (14, 7).
  for (int i = 0; i < 7; ++i) pts[i] = up ? upPts[i] : POINT{upPts[i].x, 16 - upPts[i].y};
  CBitmap* old = dc.SelectObject(&colour);
  // The ground outside the arrow must be black. Where the mask is white, Windows combines the
  // icon's colour with the screen by XOR, and only black leaves the screen unchanged.
  dc.FillSolidRect(0, 0, 16, 16, RGB(0, 0, 0));
  CBrush fill(c);
  CPen pen(PS_SOLID, 1, c);
  CBrush* oldBrush = dc.SelectObject(&fill);
  CPen* oldPen = dc.SelectObject(&pen);
  dc.Polygon(pts, 7);
  // Selecting the mask also releases the colour bitmap from dc. In the mask white means clear and
  // black means opaque, so the same polygon is drawn again in black.
  dc.SelectObject(&mask);
  dc.FillSolidRect(0, 0, 16, 16, RGB(255, 255, 255));
  CBrush black(RGB(0, 0, 0));
  CPen blackPen(PS_SOLID, 1, RGB(0, 0, 0));
  dc.SelectObject(&black);
  dc.SelectObject(&blackPen);
  dc.Polygon(pts, 7);
  // oldBrush and oldPen hold the objects dc began with, not the coloured ones replaced in between.
  // Putting them back frees the local brushes, pens and bitmaps for deletion.
  dc.SelectObject(oldBrush);
  dc.SelectObject(oldPen);
  dc.SelectObject(old);
  ICONINFO info{};
  info.fIcon = TRUE;
  info.xHotspot = 8;
  info.yHotspot = 8;
  info.hbmColor = static_cast<HBITMAP>(colour.GetSafeHandle());
  info.hbmMask = static_cast<HBITMAP>(mask.GetSafeHandle());
  // CreateIconIndirect copies both bitmaps, so the local ones may go when the function returns.
  // The caller receives a new icon handle.
  return ::CreateIconIndirect(&info);
}

// A button face drawn here: a vertical gradient with a darker rim, as PNG.
bool RegisterFacePng(UINT id, int w, int h, Gdiplus::Color top, Gdiplus::Color bottom) {
  Gdiplus::Bitmap bm(w, h, Gdiplus::PixelFormat32bppARGB);
  {
    // The inner block ends the Graphics object before the bitmap is saved, so that drawing is
    // complete and the bitmap is no longer in use by it.
    Gdiplus::Graphics g(&bm);
    Gdiplus::LinearGradientBrush fill(Gdiplus::PointF(0, 0), Gdiplus::PointF(0, static_cast<float>(h)), top, bottom);
    g.FillRectangle(&fill, 0, 0, w, h);
    Gdiplus::Pen rim(Gdiplus::Color(255, 40, 80, 140), 1.0f);
    g.DrawRectangle(&rim, 0.5f, 0.5f, static_cast<float>(w) - 1.0f, static_cast<float>(h) - 1.0f);
  }
  CLSID png;
  if (GetEncoderClsid(u"image/png", &png) < 0) return false;
  IStream* stream = nullptr;
  // TRUE ties the memory to the stream, so the Release below frees both. The bytes therefore have
  // to be read out before it.
  if (CreateStreamOnHGlobal(nullptr, TRUE, &stream) != S_OK) return false;
  bool ok = bm.Save(stream, &png) == Gdiplus::Ok;
  STATSTG stat{};
  LARGE_INTEGER start{};
  std::vector<BYTE> bytes;
  // Saving leaves the stream position behind the written data; without the seek to the start the
  // read would not begin at the PNG's first byte.
  if (ok && stream->Stat(&stat, STATFLAG_NONAME) == S_OK && stream->Seek(start, STREAM_SEEK_SET, nullptr) == S_OK) {
    bytes.resize(static_cast<size_t>(stat.cbSize.QuadPart));
    ULONG got = 0;
    // A short read counts as failure, so a truncated picture is not registered.
    ok = stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &got) == S_OK && got == bytes.size();
  }
  stream->Release();
  return ok &&
         QtRegisterResource(nullptr, u"PNG", MAKEINTRESOURCEW(id), bytes.data(), static_cast<DWORD>(bytes.size()));
}

}  // namespace

TEST(LabelsGallery, LabelsStaticsButtonsAndPicturesTogetherSavedAsPng) {
  qtclock::SetSpeed(0.001);  // the flashing label keeps its first phase
  // Declared before the controls, the parent window is destroyed after them.
  CGalleryWnd top;
  ASSERT_TRUE(top.Make(10, 10, 770, 520));
  Pump();

  // the article: title, source line, a rule, the body and the disclaimer
  CArticleWnd article;
  ASSERT_TRUE(article.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 380, 370), &top, 1));
  CNewTextLable& l = article.label;
  l.InitStatus(CRect(0, 0, 370, 360), CPoint(12, 12), CPoint(12, 12));
  long end = 0;
  auto put = [&](const CString& text, CGraphTextFont* font, GrapText_MkMode mode) {
    l.SetNewsText(text, end, font, mode);
    end += text.GetLength();
  };
  CGraphTextFont title = Font(RGB(180, 30, 30), 22, FW_BOLD), source = Font(RGB(120, 120, 120), 12),
                 body = Font(RGB(40, 40, 40), 14), rule = Font(RGB(200, 200, 200), 12),
                 note = Font(RGB(140, 140, 140), 12), latin = Font(RGB(30, 90, 170), 14, FW_NORMAL, u"Arial");
  put(u"海港能源上调年度分红\n", &title, GrapText_MkCenter);
  put(u"来源：港湾通讯社　2026-12-15 09:30\n", &source, GrapText_MkCenter);
  l.AddLineFlag(end, &rule, 0);
  // A rule takes one position of its own and does not pass through put(), so the position is moved
  // on by hand. Without this the next piece would be set at the rule's own place.
  ++end;
  put(u"海港能源（Kestrel Energy）今日公布，董事会建议将年度现金分红提高至每股0.45元，较上年增加12%。", &body,
      GrapText_MkLeft);
  put(u" Kestrel Energy lifts its payout for the third year running.", &latin, GrapText_MkLeft);
  put(u"\n公司表示，《年度报告》将于下月发布；管理层预计明年产量保持稳定，并继续投资于新的港口设施。\n", &body,
      GrapText_MkLeft);
  l.AddLineFlag(end, &rule, 1);
  ++end;
  put(u"本文仅供参考，不构成投资建议。", &note, GrapText_MkRight);
  // Runs once, after the last piece has been added and before the window is redrawn.
  l.MakeUpText();
  // By the positions counted above, 60 to 70 lies in the first body paragraph, so the picture also
  // shows selected text.
  article.Select(60, 70);

  // the statics and labels
  CBeautifulStatic index, fitted;
  ASSERT_TRUE(index.Create(u"", WS_CHILD | WS_VISIBLE, CRect(390, 10, 760, 40), &top, 2));
  index.SetFontSize(18);
  index.SetTipMsgCenter(TRUE);
  index.SetTextColor(RGB(200, 40, 40));
  index.SetWindowTextW(u"海港综指 3268.45  +38.72  +1.20%");
  ASSERT_TRUE(fitted.Create(u"", WS_CHILD | WS_VISIBLE, CRect(390, 46, 400, 60), &top, 3));
  fitted.SetBKColor(RGB(255, 244, 214));
  fitted.SetWindowTextW(u"成交额 4128.6亿 (sized to its text)");
  // The control was created only 10 by 14 pixels and takes its size from its text, so the text has
  // to be set before this call.
  fitted.AdjustStaticSize();

  CMyStatic link;
  ASSERT_TRUE(link.Create(u"查看公司公告 Company announcements", WS_CHILD | WS_VISIBLE | SS_LEFT,
                          CRect(390, 72, 760, 92), &top, 4));
  CStaticEx pair;
  ASSERT_TRUE(pair.Create(u"", WS_CHILD | WS_VISIBLE, CRect(390, 98, 575, 124), &top, 5));
  pair.SetTitleText1(u"最新价");
  pair.SetTitleText2(u"12.45");
  pair.SetTitleColor2(RGB(210, 40, 40));
  CStaticEx pair2;
  ASSERT_TRUE(pair2.Create(u"", WS_CHILD | WS_VISIBLE, CRect(580, 98, 760, 124), &top, 6));
  pair2.SetTitleText1(u"Change");
  pair2.SetTitleText2(u"-0.38");
  pair2.SetTitleColor2(RGB(0, 140, 60));

  CFontClrLable alert, flashing;
  ASSERT_TRUE(alert.Create(u"", WS_CHILD | WS_VISIBLE, CRect(390, 130, 575, 156), &top, 7));
  alert.SetText(u"涨停提示 Limit up").SetTextColor(RGB(30, 80, 200)).SetFontBold(TRUE).SetFontSize(15);
  ASSERT_TRUE(flashing.Create(u"", WS_CHILD | WS_VISIBLE | SS_CENTER, CRect(580, 130, 760, 156), &top, 8));
  flashing.SetText(u"Margin call").SetTextColor(RGB(190, 30, 20)).SetFontSize(15).SetBkColor(RGB(255, 230, 120));
  flashing.FlashBackground(TRUE);

  CStaticSetColor swatchRed, swatchNone, swatchBlue;
  ASSERT_TRUE(swatchRed.Create(u"", WS_CHILD | WS_VISIBLE, CRect(390, 162, 430, 186), &top, 9));
  ASSERT_TRUE(swatchBlue.Create(u"", WS_CHILD | WS_VISIBLE, CRect(436, 162, 476, 186), &top, 10));
  ASSERT_TRUE(swatchNone.Create(u"", WS_CHILD | WS_VISIBLE, CRect(482, 162, 522, 186), &top, 11));
  // The three swatches take three routes: a colour through SetText, a colour through SetColor, and
  // the value for no colour through SetText.
  swatchRed.SetText(RGB(220, 60, 50));
  swatchBlue.SetColor(RGB(40, 110, 200));
  swatchNone.SetText(CStaticSetColor::kNoColor);

  // the buttons
  CButtonST buy, sell;
  ASSERT_TRUE(buy.Create(u"买入 Buy", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(390, 196, 500, 226), &top, 12));
  buy.SetIcon(ArrowIcon(RGB(210, 40, 40), true));
  buy.SetFlat(FALSE);
  ASSERT_TRUE(sell.Create(u"卖出 Sell", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(506, 196, 616, 226), &top, 13));
  sell.SetIcon(ArrowIcon(RGB(0, 140, 60), false));
  sell.SetAlign(CButtonST::ST_ALIGN_HORIZ_RIGHT);
  sell.SetInactiveBgColor(RGB(226, 236, 248));
  CButtonSTMain help;
  ASSERT_TRUE(help.Create(u"帮助", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(622, 196, 760, 226), &top, 14));
  help.SetShowText(TRUE);
  help.SetFlat(FALSE);
  help.SetIcon(ArrowIcon(RGB(40, 110, 200), true), ArrowIcon(RGB(120, 120, 120), true));

  ProgramPngIds taken{{7601}};
  // The picture is 110 by 30, the same size as the button at (506, 236, 616, 266) that shows it.
  // It must be registered before SetImages asks for the id.
  ASSERT_TRUE(RegisterFacePng(7601, 110, 30, Gdiplus::Color(255, 120, 175, 240), Gdiplus::Color(255, 50, 110, 200)));
  CPNGButton ok, face;
  ASSERT_TRUE(ok.Create(u"确定 OK", WS_CHILD | WS_VISIBLE, CRect(390, 236, 500, 266), &top, 15));
  ok.SetTextColor(RGB(40, 40, 40), RGB(40, 40, 40), RGB(40, 40, 40), RGB(160, 160, 160));
  ok.SetBackgroundColor(RGB(250, 250, 250), RGB(230, 230, 230), RGB(250, 250, 250), RGB(240, 240, 240));
  ok.SetOuterFrameColor(RGB(150, 150, 150), RGB(120, 120, 120), RGB(150, 150, 150), RGB(200, 200, 200));
  ASSERT_TRUE(face.Create(u"", WS_CHILD | WS_VISIBLE, CRect(506, 236, 616, 266), &top, 16));
  ASSERT_TRUE(face.SetImages(u"PNG", 7601));
  face.SetShowMode(2);
  CPNGButton off;
  ASSERT_TRUE(off.Create(u"停用 Off", WS_CHILD | WS_VISIBLE | WS_DISABLED, CRect(622, 236, 760, 266), &top, 17));
  off.SetTextColor(0, 0, 0, RGB(150, 150, 150));
  // The button is created disabled, so only the fourth colour of each set is given a real value.
  off.SetBackgroundColor(0, 0, 0, RGB(235, 235, 235));

  // the controls' own pictures: the radio strip, the tree's marks, the list's kinds
  CDibRadioButton limit, market;
  // WS_GROUP starts a button group here; the second button lacks the style and so belongs to the
  // same group.
  ASSERT_TRUE(limit.Create(u"限价 Limit", WS_CHILD | WS_VISIBLE | WS_GROUP, CRect(390, 276, 500, 298), &top, 18));
  ASSERT_TRUE(market.Create(u"市价 Market", WS_CHILD | WS_VISIBLE, CRect(506, 276, 616, 298), &top, 19));
  // made here rather than subclassed: the caption is given afterwards
  limit.SetText(u"限价 Limit");
  market.SetText(u"市价 Market");
  limit.SendMessage(BM_SETCHECK, BST_CHECKED);
  CBeautifulTree tree;
  ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, CRect(10, 380, 380, 510), &top, 20));
  tree.SetItemHeight(24);
  tree.SetTreeStyle(1);
  // Each item's data is its number in order of insertion, not its place in the tree: "Cancel" gets
  // 6 although it hangs under the first root, whose number is 0.
  int n = 0;
  auto add = [&](const char16_t* text, HTREEITEM parent) {
    HTREEITEM item = tree.InsertItem(text, 0, 0, parent);
    tree.SetItemData(item, static_cast<DWORD_PTR>(n++));
    return item;
  };
  HTREEITEM open = add(u"开仓 Open position", TVI_ROOT);
  add(u"平仓 Close position", TVI_ROOT);
  HTREEITEM query = add(u"查询 Query", TVI_ROOT);
  add(u"委托 Orders", query);
  HTREEITEM history = add(u"历史 History", TVI_ROOT);
  add(u"成交 Trades", history);
  add(u"Cancel", open);
  // Only this branch is opened, so four roots and one child show. Five rows of 24 pixels take 120
  // of the control's 130; opening another branch would need more room.
  tree.Expand(query, TVE_EXPAND);
  // The qualified name calls the base class's version directly, whatever CBeautifulTree itself
  // does for SelectItem.
  tree.CTreeCtrl::SelectItem(query);

  CListBoxEx spirit;
  ASSERT_TRUE(
      spirit.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, CRect(396, 390, 756, 506), &top, 21));
  // Seven rows of 16 pixels take 112 of the list's 116, so every entry is visible without
  // scrolling.
  spirit.SetItemHeight(0, 16);
  const char16_t* entries[] = {u"600123 海港能源 Kestrel Energy",
                               u"03 分时走势 Intraday",
                               u"航运板块 Shipping block",
                               u"MACD 指标",
                               u"自选股 My stocks",
                               u"工作区 Trading desk",
                               u"收藏 Favourites"};
  for (int i = 0; i < 7; ++i) {
    spirit.AddString(entries[i]);
    if (i < 5) {
      const E_HotKeyType kinds[5] = {EHKTMerch, EHKTShortCut, EHKTBlock, EHKTIndex, EHKTLogicBlock};
      spirit.SetItemColor(i, RGB(220, 220, 220), 0, kinds[i]);
    } else {
      // The last two entries are given plain numbers instead of named kinds: row 5 gets 10 and row
      // 6 gets 12.
      spirit.SetItemColor(i, RGB(255, 200, 80), 0, 10 + (i - 5) * 2);
    }
  }

  // RDW_UPDATENOW paints before the call returns and RDW_ALLCHILDREN includes the controls, so the
  // probes below read the final state, the article's selection included.
  top.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump();
  // a few probes before the picture is judged as a whole
  EXPECT_EQ(Pixel(swatchRed.m_hWnd, 2, 2), RGB(220, 60, 50));
  // The expected colour differs slightly from the parent's ground of (242, 242, 242), so the probe
  // shows that the control painted its own background.
  EXPECT_EQ(Pixel(pair.m_hWnd, 180, 2), RGB(0xF2, 0xF0, 0xEB));
  EXPECT_GT(CountColour(link.m_hWnd, CRect(0, 0, 370, 20), CMyStatic::t_unvclr), 20);
  // The middle of the 110 by 30 face, where the gradient is about (85, 142, 220). Blue leads red
  // there by some 135, well over the 60 asked for, which leaves room for rounding.
  const COLORREF faceMid = Pixel(face.m_hWnd, 55, 15);
  EXPECT_GT(GetBValue(faceMid), GetRValue(faceMid) + 60);  // the drawn button face
  EXPECT_EQ(Pixel(ok.m_hWnd, 0, 0), RGB(150, 150, 150));   // the outer frame
  const auto file = PictureFile("widgetry_labels_gallery.png");
  // The picture has to be on disk before the comparison, which reads it by its file name.
  EXPECT_TRUE(QtSaveWindowImage(top.m_hWnd, file.u16string().c_str()));
  EXPECT_TRUE(qtest::MatchesGolden(file, "widgetry/labels-gallery", {16, 200}));
  // Undoes the slow speed set at the top, so that tests running afterwards do not inherit it.
  qtclock::Reset();
}
