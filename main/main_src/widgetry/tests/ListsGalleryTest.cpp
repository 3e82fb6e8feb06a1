// The library's lists, trees and buttons together in one window, saved as
// "widgetry_lists_gallery.png" in the test's working folder for a person to
// look at.
#include "BeautifulTree.h"
#include "ButtonSTMain.h"
#include "CheckBtn.h"
#include "ImageButton.h"
#include "ListBoxEx.h"
#include "ListEx.h"
#include "MutiTreeCtrl.h"
#include "PictureSupport.h"
#include "TradeListCtrl.h"
#include "WidgetTestSupport.h"
#include "WndRectButton.h"
#include "XScrollBar.h"

#include <memory>
#include <vector>

using namespace wtest;

namespace {

// A bar that owns its buttons and lays them out from left to right; the base class reaches them
// through GetAllBtns.
class CTitleBar : public CRectButtonWndSimpleImpl {
 public:
  std::vector<std::unique_ptr<CWndRectButton>> btns;
  // Hands out plain pointers; ownership stays with btns, so they are valid only as long as the bar
  // keeps its buttons.
  void GetAllBtns(BtnList& list) override {
    for (auto& b : btns) list.push_back(b.get());
  }
  void RecalcBtnLayout(BOOL bRedraw) override {
    CRect rc;
    GetClientRect(&rc);
    int x = 4;
    for (auto& b : btns) {
      // Separators are 2 wide, buttons with a one-character text 22 and others 64, with gaps of 3.
      // "Buy" thus runs from 4 to 68 and the next button starts at 71.
      const int w = b->IsSeparator() ? 2 : b->GetBtnText().GetLength() == 1 ? 22 : 64;
      b->MoveBtn(CRect(x, 3, x + w, rc.bottom - 3), bRedraw);
      x += w + 3;
    }
  }
  // The window has to go here, while btns and this class's overrides still exist. In the base
  // destructor both would be gone, and a message arriving then could not reach the buttons. The
  // check covers a window that was already destroyed.
  ~CTitleBar() override {
    if (::IsWindow(m_hWnd)) DestroyWindow();
  }
};

}  // namespace

TEST(ListsGallery, ListsTreesAndButtonsTogetherSavedAsPng) {
  // the pictures the controls load, as the application's would be
  const COLORREF kinds[7] = {RGB(220, 60, 50),  RGB(60, 160, 80),  RGB(50, 110, 220), RGB(230, 170, 40),
                             RGB(150, 90, 200), RGB(40, 170, 170), RGB(200, 200, 200)};
  // Lists each picture id the test registers; the seven list box ids are added in the loop below.
  // Declared before the windows, it is destroyed after them.
  ProgramPngIds taken{{CBeautifulTree::kCollapsedId, CBeautifulTree::kExpandedId, CBeautifulTree::kCollapsedSelectedId,
                       CBeautifulTree::kExpandedSelectedId, 7401, 7402, 7403}};
  for (int i = 0; i < 7; ++i) {
    taken.ids.push_back(CListBoxEx::kFirstPictureId + i);
    ASSERT_TRUE(RegisterPng(CListBoxEx::kFirstPictureId + i, kinds[i], 12, 12));
  }
  ASSERT_TRUE(RegisterPng(CBeautifulTree::kCollapsedId, RGB(160, 160, 160), 16, 16, RGB(120, 120, 120)));
  ASSERT_TRUE(RegisterPng(CBeautifulTree::kExpandedId, RGB(90, 140, 220), 16, 16, RGB(60, 100, 190)));
  ASSERT_TRUE(RegisterPng(CBeautifulTree::kCollapsedSelectedId, RGB(160, 160, 160), 16, 16, RGB(34, 124, 237)));
  ASSERT_TRUE(RegisterPng(CBeautifulTree::kExpandedSelectedId, RGB(90, 140, 220), 16, 16, RGB(34, 124, 237)));
  ASSERT_TRUE(RegisterPng(7401, RGB(230, 140, 30), 16, 16));
  ASSERT_TRUE(RegisterPng(7402, RGB(34, 124, 237), 16, 16));
  ASSERT_TRUE(RegisterPng(7403, RGB(70, 130, 200), 90, 28, RGB(50, 100, 170)));

  CTopWnd top;
  ASSERT_TRUE(top.Make(10, 10, 860, 560));
  Pump();

  // the headline list with its bars
  CListEx news(0, 3);
  ASSERT_TRUE(news.Create(CRect(10, 10, 370, 190), &top, 1));
  CXScrollBar hbar, vbar;
  CRect hr(10, 192, 370, 204), vr(372, 10, 384, 190);
  // The bars take screen rectangles, although they are children of top.
  top.ClientToScreen(&hr);
  top.ClientToScreen(&vr);
  ASSERT_TRUE(hbar.Create(WS_CHILD | WS_VISIBLE, &top, &hr, 2));
  ASSERT_TRUE(vbar.Create(WS_CHILD | WS_VISIBLE | 1, &top, &vr, 3));
  news.SetColsActive(1);
  news.IsCross(false);
  // The widths add up to 360, the width of the list. Seven rows of 30 need 210 pixels where 180
  // are visible, so the vertical bar has something to scroll.
  news.SetColumnWidth(0, 60);
  news.SetColumnWidth(1, 230);
  news.SetColumnWidth(2, 70);
  const char16_t* heads[] = {u"Harbour Freight lifts its dividend for the third year",
                             u"Copperleaf Mining resumes output at the northern pit",
                             u"Quarterly figures from Tallow & Wick beat the forecast by a wide margin",
                             u"Riverside Mills names a new chairman",
                             u"Bramblegate Foods opens two plants",
                             u"Lantern Bank trims its lending rate",
                             u"Oakhurst Rail orders forty carriages"};
  for (int i = 0; i < 7; ++i) {
    news.InsertRow(i);
    // Adds one digit character, giving 09:30 to 09:36. This works for single digits only, so for
    // at most ten rows.
    news.SetItemValue(i, 0, u"09:3" + CString(static_cast<TCHAR>(u'0' + i), 1), i);
    news.SetItemValue(i, 1, heads[i], i);
    news.SetItemValue(i, 2, u"Wire", i);
  }
  news.SetScrollBar(&hbar, &vbar);

  // the trade list
  CTradeListCtrl trades;
  trades.SetRowHeight(20);
  ASSERT_TRUE(trades.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(400, 10, 850, 190), &top, 4));
  const char16_t* cols[] = {u"Code", u"Name", u"Side", u"Price", u"Volume"};
  const int widths[] = {70, 120, 60, 90, 90};
  // The widths add up to 430 and fit the 450-pixel list. Price and volume are aligned right, as
  // numbers are.
  for (int c = 0; c < 5; ++c) trades.InsertColumn(c, cols[c], c >= 3 ? LVCFMT_RIGHT : LVCFMT_LEFT, widths[c]);
  trades.SetBkColor(RGB(255, 255, 255));
  trades.SetTextColor(RGB(30, 30, 30));
  const char16_t* names[] = {u"Kestrel Energy", u"Marlow Shipping", u"Greyfield Tools", u"Pinecrest Foods",
                             u"Ashgrove Holdings", u"Wrenfield Textiles"};
  for (int r = 0; r < 6; ++r) {
    CString code;
    // Row 1 gives 1207 and so the code 601207; the price of row 3 is 19 and 111 % 100, so 19.11.
    code.Format(u"60%04d", 1200 + r * 7);
    trades.InsertItem(r, code);
    trades.SetItemText(r, 1, names[r]);
    trades.SetItemText(r, 2, r % 2 ? u"Sell" : u"Buy");
    CString price, vol;
    price.Format(u"%d.%02d", 10 + r * 3, (r * 37) % 100);
    vol.Format(u"%d", 1000 + r * 250);
    trades.SetItemText(r, 3, price);
    trades.SetItemText(r, 4, vol);
    // The colour calls name a row by this data value and not by its index. Here the two are equal,
    // so 2 in SetRowDataBkColor below means the third row.
    trades.SetItemData(r, static_cast<DWORD_PTR>(r));
    trades.SetRowDataColTextColor(static_cast<DWORD>(r), 2, r % 2 ? RGB(0, 140, 60) : RGB(210, 40, 40));
  }
  trades.SetItemText(4, 1, u"Trading halted pending an announcement");
  // The notice has replaced the name set in the loop and is too long for the 120-pixel column;
  // joining cells gives it room.
  trades.UnionColumn(4, 1, 3);
  trades.SetRowDataBkColor(2, RGB(255, 245, 200));
  trades.SetDrawGridLines(true);

  // the trees
  CMutiTreeCtrl checks;
  ASSERT_TRUE(checks.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT,
                            CRect(10, 220, 200, 400), &top, 5));
  CImageList states;
  CheckStateImages(states);
  checks.SetImageList(&states, TVSIL_STATE);
  auto add = [&](const char16_t* text, HTREEITEM parent) {
    HTREEITEM item = checks.InsertItem(text, parent);
    // The base class is named so that the first state image is set without going through the
    // tree's own SetItemState, which is used further down for the two items that are to change.
    checks.CTreeCtrl::SetItemState(item, INDEXTOSTATEIMAGEMASK(1), TVIS_STATEIMAGEMASK);
    return item;
  };
  HTREEITEM all = add(u"All markets", TVI_ROOT);
  HTREEITEM funds = add(u"Funds", all);
  add(u"Bond funds", funds);
  HTREEITEM mixed = add(u"Mixed funds", funds);
  HTREEITEM stocks = add(u"Stocks", all);
  add(u"Main board", stocks);
  add(u"Growth board", stocks);
  // Done after all the inserts, because an item without children cannot be expanded.
  for (HTREEITEM i : {all, funds, stocks}) checks.Expand(i, TVE_EXPAND);
  // One call goes to a parent with two children and the other to one of two siblings, so the
  // picture shows the tree's handling of both.
  checks.SetItemState(stocks, INDEXTOSTATEIMAGEMASK(3), TVIS_STATEIMAGEMASK, TRUE);
  checks.SetItemState(mixed, INDEXTOSTATEIMAGEMASK(3), TVIS_STATEIMAGEMASK, TRUE);

  auto menuTree = std::make_unique<CBeautifulTree>();
  ASSERT_TRUE(menuTree->Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, CRect(210, 220, 400, 400), &top, 6));
  menuTree->SetItemHeight(26);
  int n = 0;
  auto item = [&](const char16_t* text, HTREEITEM parent) {
    HTREEITEM h = menuTree->InsertItem(text, 7401, 7402, parent);
    // Item data counts in order of insertion: 0 for "Open position" up to 5 for "Trades today".
    // The counter is captured by reference, so it carries on from call to call.
    menuTree->SetItemData(h, static_cast<DWORD_PTR>(n++));
    return h;
  };
  item(u"Open position", TVI_ROOT);
  item(u"Close position", TVI_ROOT);
  item(u"Cancel order", TVI_ROOT);
  HTREEITEM query = item(u"Query", TVI_ROOT);
  item(u"Orders today", query);
  item(u"Trades today", query);
  menuTree->ExpandAllNode();
  // Takes a number here, not an item handle.
  menuTree->SelectItem(1);

  // the coloured list box
  CListBoxEx spirit;
  ASSERT_TRUE(spirit.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, CRect(410, 220, 620, 400),
                            &top, 7));
  spirit.SetItemHeight(0, 20);
  const char16_t* entries[] = {u"600123 Kestrel Energy", u"F10 Company profile", u"Shipping block",
                               u"MACD indicator", u"Workspace: Morning"};
  const int kindOf[] = {EHKTMerch, EHKTShortCut, EHKTBlock, EHKTIndex, -1};
  for (int i = 0; i < 5; ++i) {
    spirit.AddString(entries[i]);
    // The -1 in kindOf marks an entry without a kind. It gets marker 11 instead, which shows the
    // sixth picture, RGB(40, 170, 170).
    if (kindOf[i] >= 0)
      spirit.SetItemColor(i, RGB(220, 220, 220), 0, static_cast<E_HotKeyType>(kindOf[i]));
    else
      spirit.SetItemColor(i, RGB(255, 200, 80), 0, 11);
  }
  spirit.SetCurSel(2);

  // rectangle buttons: text, menu and glyph buttons
  CTitleBar bar;
  ASSERT_TRUE(bar.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(630, 220, 850, 250), &top, 8));
  bar.btns.push_back(std::make_unique<CWndRectButton>(&bar, &top, 1, u"Buy", u"Place a buy order"));
  bar.btns.push_back(std::make_unique<CWndRectMenuButton>(&bar, &top, 2, u"More", u"", 1));
  bar.btns.push_back(std::make_unique<CWndRectButton>(&bar, &top, 100, EMC_Close, u"退出交易"));
  bar.btns.push_back(std::make_unique<CWndRectButton>(&bar, &top, 101, EMC_Maximize, u"最大化"));
  // Just the two glyph buttons, at index 2 and 3, get the second style and the system's button
  // colour as background, so the order of the push_back calls matters.
  for (int i = 2; i < 4; ++i) {
    bar.btns[i]->SetDrawStyle(EDS_Style2);
    bar.btns[i]->SetColor(EBCT_Background, 0, ::GetSysColor(COLOR_BTNFACE), nullptr, false);
    bar.btns[i]->SetColor(EBCT_Background, 1, ::GetSysColor(COLOR_BTNFACE), nullptr, false);
  }
  // No mouse is over the window, so the state is set by hand to have one button drawn that way.
  bar.btns[0]->SetBtnState(EBDS_Focus);
  // Comes after the last button is added, since the layout places only what is in btns. It need
  // not redraw: the whole window is painted at the end.
  bar.RecalcBtnLayout(FALSE);

  // owner-drawn buttons
  CButtonSTMain flat, raised;
  ASSERT_TRUE(flat.Create(u"Flat hover", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(630, 260, 740, 290), &top, 9));
  ASSERT_TRUE(raised.Create(u"Raised", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(745, 260, 850, 290), &top, 10));
  flat.SetShowText(TRUE);
  raised.SetShowText(TRUE);
  raised.SetFlat(FALSE);
  flat.SetColor(CButtonSTMain::BTNST_COLOR_BK_OUT, RGB(225, 235, 250));
  CCheckBtn alerts;
  ASSERT_TRUE(alerts.Create(u"Price alerts", WS_CHILD | WS_VISIBLE | BS_CHECKBOX, CRect(630, 300, 760, 318), &top, 11));
  alerts.SetCheck(1);
  CImageButton ok;
  ASSERT_TRUE(ok.Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(630, 330, 720, 358), &top, 12));
  // The picture was registered as 90 x 28, exactly the size of this button, and the id matches the
  // one given to Create.
  ok.SetInfo(&top, 12, u"Confirm", 7403, 0, 0);
  ok.SetButFont(15, 0, RGB(255, 255, 255), 0, RGB(255, 255, 0), u"微软雅黑");
  CHButton link;
  ASSERT_TRUE(link.Create(u"Open the notice", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(730, 330, 850, 358), &top,
                          13));
  link.SetTextColor(RGB(30, 90, 200));
  link.SetUnderline(1);

  // Paints the children at once as well, so that the saved picture holds finished controls.
  top.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump();
  // The third headline is the long one and must not fit its 230-pixel column. Beyond this, the
  // test checks only that the picture could be saved, not how it looks.
  EXPECT_TRUE(news.GetItemShowText(2, 1).Right(3) == CString(u"..."));
  const auto file = PictureFile("widgetry_lists_gallery.png");
  EXPECT_TRUE(QtSaveWindowImage(top.m_hWnd, file.u16string().c_str()));
}
