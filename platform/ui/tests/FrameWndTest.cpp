// CFrameWnd on real windows: LoadFrame from the test resources, the layout
// over WM_SIZEPARENT, prompts on the message bar, the idle update, the
// accelerator table, the active view and command routing, the modal state
// and the close routing through the document.
#include "AfxWin.h"
#include "FrameTestIds.h"
#include "FrameTestSupport.h"

#include <gtest/gtest.h>

using namespace frametest;

namespace {

// A frame that logs what it saw of its creation and its commands.
class CDeskFrame : public CFrameWnd {
  DECLARE_DYNCREATE(CDeskFrame)

 public:
  // Counts constructed minus destroyed frames, so a test can see that a frame deleted itself
  // without touching the dead pointer. Compare it with a value read beforehand, since another
  // frame may be alive at the time.
  static inline int s_alive = 0;
  DWORD m_styleSeen = 0;
  std::vector<std::string> m_log;
  CDeskFrame() { ++s_alive; }
  ~CDeskFrame() override { --s_alive; }
  BOOL PreCreateWindow(CREATESTRUCT& cs) override {
    // Taken before the edit below and before the base class runs, so it holds the style that
    // LoadFrame was asked for, while GetStyle later shows the changed one.
    m_styleSeen = static_cast<DWORD>(cs.style);
    cs.style &= ~static_cast<LONG>(WS_MAXIMIZEBOX);
    return CFrameWnd::PreCreateWindow(cs);
  }

 protected:
  afx_msg void OnRefresh() { m_log.push_back("frame:refresh"); }
  afx_msg void OnBuy() { m_log.push_back("frame:buy"); }
  DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CDeskFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(CDeskFrame, CFrameWnd)
  ON_COMMAND(ID_QUOTE_REFRESH, OnRefresh)
  ON_COMMAND(ID_QUOTE_BUY, OnBuy)
END_MESSAGE_MAP()

class CSheetDoc : public CDocument {
  DECLARE_DYNCREATE(CSheetDoc)

 public:
  static inline int s_alive = 0;
  // Borrowed from the running test, which owns the vector. Nothing is logged while it is null.
  static inline std::vector<std::string>* s_log = nullptr;
  CSheetDoc() { ++s_alive; }
  ~CSheetDoc() override { --s_alive; }

 protected:
  // The document handles the buy command but not refresh, and the view does the reverse. The frame
  // handles both, so the entries written tell which target was asked first.
  afx_msg void OnBuy() {
    if (s_log) s_log->push_back("doc:buy");
  }
  DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CSheetDoc, CDocument)
BEGIN_MESSAGE_MAP(CSheetDoc, CDocument)
  ON_COMMAND(ID_QUOTE_BUY, OnBuy)
END_MESSAGE_MAP()

// A view that logs activation (both arguments) and takes the refresh command.
class CSheetView : public CView {
  DECLARE_DYNCREATE(CSheetView)

 public:
  static inline std::vector<std::string>* s_log = nullptr;
  std::string m_name = "view";
  void OnDraw(CDC* pDC) override {
    CRect r;
    GetClientRect(&r);
    pDC->FillSolidRect(&r, RGB(250, 250, 240));
  }
  void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override {
    // An entry reads name, on or off, then the activated and the deactivated view, such as
    // "second:on(second,first)".
    if (s_log)
      s_log->push_back(m_name + (bActivate ? ":on(" : ":off(") + Name(pActivateView) + "," + Name(pDeactiveView) + ")");
    CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
  }
  // The cast is unchecked, so a view passed to OnActivateView here must be a CSheetView. A null
  // view is logged as "null".
  static std::string Name(CView* v) { return v ? static_cast<CSheetView*>(v)->m_name : "null"; }

 protected:
  afx_msg void OnRefresh() {
    if (s_log) s_log->push_back(m_name + ":refresh");
  }
  DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CSheetView, CView)
BEGIN_MESSAGE_MAP(CSheetView, CView)
  ON_COMMAND(ID_QUOTE_REFRESH, OnRefresh)
END_MESSAGE_MAP()

// A stand-in bar: takes a strip of the layout rectangle on its side.
class CStripBar : public CWnd {
 public:
  enum Side { top, bottom, left, right };
  Side m_side = top;
  int m_size = 0;
  int m_sizeParentCalls = 0;
  // Created with an empty rectangle, because its place comes from the frame's next layout through
  // OnSizeParent.
  BOOL Make(CWnd* parent, UINT id, Side side, int size) {
    m_side = side;
    m_size = size;
    return Create(AfxRegisterWndClass(0), u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), parent, id);
  }

 protected:
  afx_msg LRESULT OnSizeParent(WPARAM, LPARAM lParam) {
    ++m_sizeParentCalls;
    auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    CRect r = layout->rect;
    // Each bar cuts its strip from what earlier bars left and shrinks the shared rectangle for the
    // next. With 640 by 370 free, a top bar of 28 gets (0,0)-(640,28) and leaves (0,28)-(640,370),
    // so a left bar asked afterwards starts at y 28.
    switch (m_side) {
      case top: r.bottom = r.top + m_size; layout->rect.top += m_size; break;
      case bottom: r.top = r.bottom - m_size; layout->rect.bottom -= m_size; break;
      case left: r.right = r.left + m_size; layout->rect.left += m_size; break;
      case right: r.left = r.right - m_size; layout->rect.right -= m_size; break;
    }
    if (m_side == top || m_side == bottom) layout->sizeTotal.cy += m_size;
    else layout->sizeTotal.cx += m_size;
    // Without a deferred-position handle the layout is a query: the rectangle has still been
    // reduced for the caller, but the bar must stay where it is.
    if (layout->hDWP) AfxRepositionWindow(layout, m_hWnd, &r);
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CStripBar, CWnd)
  ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
END_MESSAGE_MAP()

CRect ChildRect(CWnd* parent, CWnd* child) {
  CRect r;
  child->GetWindowRect(&r);
  // GetWindowRect answers in screen coordinates. Mapped to the parent's client area, the result
  // compares directly with GetClientRect, wherever the frame stands.
  parent->ScreenToClient(&r);
  return r;
}

CDeskFrame* LoadDesk(CCreateContext* context = nullptr, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE) {
  auto* f = new CDeskFrame;
  // A frame whose LoadFrame fails has already deleted itself, so deleting f here would free it
  // twice. After success the frame belongs to its window and goes with it, which is why callers
  // close it and do not delete it.
  if (!f->LoadFrame(IDR_DESK, style, nullptr, context)) return nullptr;
  f->SetWindowPos(nullptr, 40, 40, 640, 420, SWP_NOZORDER);
  return f;
}

}  // namespace

TEST(FrameWnd, LoadFrameTakesMenuAcceleratorsAndTitleFromResourcesAndFailsWithoutThem) {
  CFrameApp app;
  CDeskFrame* f = LoadDesk();
  ASSERT_NE(f, nullptr);
  // Declared after app, so it is destroyed first and closes the frame while the application object
  // still exists, also when an ASSERT leaves the test early.
  FrameCloser closer(f);
  EXPECT_TRUE(f->m_styleSeen & FWS_ADDTOTITLE);
  EXPECT_FALSE(f->GetStyle() & WS_MAXIMIZEBOX) << "PreCreateWindow's change reaches the window";
  HMENU menu = ::GetMenu(f->m_hWnd);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(::GetMenuItemCount(menu), 3);
  EXPECT_EQ(f->GetDefaultMenu(), menu);
  EXPECT_NE(f->m_hAccelTable, nullptr);
  // With a null buffer the call copies nothing and returns the number of entries in the table.
  EXPECT_EQ(::CopyAcceleratorTableW(f->m_hAccelTable, nullptr, 0), 2);
  EXPECT_EQ(f->GetTitle(), CString(u"Quote Desk")) << "the title is the string's first part";
  CString text;
  f->GetWindowText(text);
  EXPECT_EQ(text, CString(u"Quote Desk"));

  // no menu of that id: the frame is not made and deletes itself
  int before = CDeskFrame::s_alive;
  auto* bad = new CDeskFrame;
  // The count was read with f alive and before the second frame was made, so returning to it
  // proves the deletion. The pointer must not be used after this call.
  EXPECT_FALSE(bad->LoadFrame(IDR_NO_SUCH_FRAME));
  EXPECT_EQ(CDeskFrame::s_alive, before);
}

TEST(FrameWnd, RecalcLayoutGivesThePaneExactlyWhatTheBarsLeave) {
  CFrameApp app;
  CDeskFrame* f = LoadDesk();
  ASSERT_NE(f, nullptr);
  FrameCloser closer(f);
  CStripBar top, status, left;
  ASSERT_TRUE(top.Make(f, AFX_IDW_TOOLBAR, CStripBar::top, 28));
  ASSERT_TRUE(status.Make(f, AFX_IDW_STATUS_BAR, CStripBar::bottom, 22));
  ASSERT_TRUE(left.Make(f, AFX_IDW_DOCKBAR_LEFT, CStripBar::left, 60));
  CWnd pane;
  // The id matters: RecalcLayout gives the child with AFX_IDW_PANE_FIRST whatever the bars leave.
  // The one-pixel size is replaced by the layout.
  ASSERT_TRUE(pane.Create(AfxRegisterWndClass(0), u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), f, AFX_IDW_PANE_FIRST));
  f->RecalcLayout();
  CRect client;
  f->GetClientRect(&client);
  EXPECT_EQ(ChildRect(f, &top), CRect(0, 0, client.right, 28));
  EXPECT_EQ(ChildRect(f, &status), CRect(0, client.bottom - 22, client.right, client.bottom));
  // The top and bottom bars took their strips first and span the full width, so the left bar runs
  // between them, from 28 down to 22 above the bottom.
  EXPECT_EQ(ChildRect(f, &left), CRect(0, 28, 60, client.bottom - 22));
  EXPECT_EQ(ChildRect(f, &pane), CRect(60, 28, client.right, client.bottom - 22));

  // a query moves nothing and answers the remainder
  f->SetWindowPos(nullptr, 0, 0, 700, 500, SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW);
  CRect before = ChildRect(f, &pane);
  f->m_bInRecalcLayout = TRUE;  // keep WM_SIZE from laying out
  // The frame grows while the pane keeps the place it had in the 700 by 500 window. A query that
  // moved the pane would therefore show up in the comparison with before.
  f->SetWindowPos(nullptr, 0, 0, 720, 520, SWP_NOMOVE | SWP_NOZORDER);
  f->m_bInRecalcLayout = FALSE;
  CRect remainder;
  // The id range 0 to 0xFFFF takes in the bars, and the pane's id names the child that would get
  // the rest. The answer is for the new client size although the pane still has the old one.
  f->RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposQuery, &remainder);
  EXPECT_EQ(ChildRect(f, &pane), before);
  f->GetClientRect(&client);
  EXPECT_EQ(remainder, CRect(60, 28, client.right, client.bottom - 22));

  // the border kept in m_rectBorder comes off the pane (reposExtra)
  f->m_rectBorder = CRect(3, 4, 5, 6);
  f->RecalcLayout();
  // The border adds to the bars: left 60 + 3 = 63, top 28 + 4 = 32, 5 off the right, and 22 + 6
  // off the bottom.
  EXPECT_EQ(ChildRect(f, &pane), CRect(63, 32, client.right - 5, client.bottom - 22 - 6));

  // a hidden-at-idle layout: DelayRecalcLayout waits for WM_IDLEUPDATECMDUI
  f->m_rectBorder = CRect(0, 0, 0, 0);
  f->DelayRecalcLayout();
  // The pane still stands at 63 from the previous layout, so the cleared border has not been
  // applied yet.
  EXPECT_EQ(ChildRect(f, &pane).left, 63);
  f->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
  EXPECT_EQ(ChildRect(f, &pane), CRect(60, 28, client.right, client.bottom - 22));
  pane.DestroyWindow();
}

TEST(FrameWnd, MenuSelectionPromptsOnTheStatusBarAndTheIdleMessageComesBack) {
  CFrameApp app;
  CDeskFrame* f = LoadDesk();
  ASSERT_NE(f, nullptr);
  FrameCloser closer(f);
  CStripBar status;
  // The frame finds its message bar by this id and sets the prompt as window text, so a plain
  // window can stand in for a real status bar.
  ASSERT_TRUE(status.Make(f, AFX_IDW_STATUS_BAR, CStripBar::bottom, 20));
  auto text = [&] {
    CString s;
    status.GetWindowText(s);
    return s;
  };
  HMENU quote = ::GetSubMenu(::GetMenu(f->m_hWnd), 1);
  struct Case {
    UINT id, flags;
    HMENU menu;
    const char16_t* want;
  } cases[] = {
      {ID_QUOTE_REFRESH, MF_HILITE, quote, u"Refresh the quotes of the page"},
      {ID_QUOTE_BUY, MF_HILITE, quote, u"Place a buy order"},
      {1, MF_POPUP | MF_HILITE, ::GetMenu(f->m_hWnd), u""},  // a pop-up has no prompt
      {0xFFFF, 0xFFFF, nullptr, u"Ready"},                    // the menu closed
  };
  for (const Case& c : cases) {
    // The low word carries the command id, or the position for a pop-up, and the high word the
    // flags. Both words 0xFFFF with a null menu announce that the menu has closed. That case runs
    // last and has to replace the empty prompt left by the pop-up.
    f->SendMessage(WM_MENUSELECT, MAKEWPARAM(c.id, c.flags), reinterpret_cast<LPARAM>(c.menu));
    EXPECT_EQ(text(), CString(c.want)) << c.id;
  }
  f->SetMessageText(u"Connected to Lotus Exchange");
  EXPECT_EQ(text(), CString(u"Connected to Lotus Exchange"));
  // The overload taking an id loads the prompt from the string resource and remembers the id,
  // which the plain text form above has no use for.
  f->SetMessageText(ID_QUOTE_BUY);
  EXPECT_EQ(text(), CString(u"Place a buy order"));
  EXPECT_EQ(f->m_nIDLastMessage, static_cast<UINT>(ID_QUOTE_BUY));
}

TEST(FrameWnd, CommandsGoToTheActiveViewThenItsDocumentThenTheFrame) {
  CFrameApp app;
  std::vector<std::string> log;
  CSheetView::s_log = &log;
  CSheetDoc::s_log = &log;
  auto* doc = new CSheetDoc;
  CCreateContext ctx;
  ctx.m_pNewViewClass = RUNTIME_CLASS(CSheetView);
  // Handed to LoadFrame, the context makes the frame create the view as its first pane and attach
  // it to this document. The test does not delete the document, which goes with its last view.
  ctx.m_pCurrentDoc = doc;
  CDeskFrame* f = LoadDesk(&ctx);
  ASSERT_NE(f, nullptr);
  FrameCloser closer(f);
  auto* first = static_cast<CSheetView*>(f->GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE));
  ASSERT_NE(first, nullptr);
  first->m_name = "first";
  EXPECT_EQ(first->GetDocument(), doc);
  EXPECT_FALSE(f->GetExStyle() & WS_EX_CLIENTEDGE) << "the view's edge replaces the frame's";
  EXPECT_TRUE(first->GetExStyle() & WS_EX_CLIENTEDGE);

  doc->SetTitle(u"Morning");
  f->InitialUpdateFrame(doc, TRUE);
  EXPECT_EQ(f->GetActiveView(), first);
  CString title;
  f->GetWindowText(title);
  EXPECT_EQ(title, CString(u"Morning - Quote Desk"));

  // a second view: a click makes it active, the first is told with both views
  ctx.m_pNewViewClass = RUNTIME_CLASS(CSheetView);
  // The context still names the same document, so both views share it. The pane id must differ
  // from the first view's.
  auto* second = static_cast<CSheetView*>(f->CreateView(&ctx, AFX_IDW_PANE_FIRST + 1));
  ASSERT_NE(second, nullptr);
  second->m_name = "second";
  // Placed side by side, 0 to 300 and 300 to 500, so that the click at (20, 20) of the second view
  // cannot land on the first.
  second->MoveWindow(300, 0, 200, 200);
  first->MoveWindow(0, 0, 300, 200);
  PumpWithPreTranslate();
  // Drops what the set-up logged, so that the first two entries belong to the click.
  log.clear();
  ClickAt(f, second, 20, 20);
  EXPECT_EQ(f->GetActiveView(), second);
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[0], "first:off(second,first)");
  EXPECT_EQ(log[1], "second:on(second,first)");

  log.clear();
  f->SendMessage(WM_COMMAND, ID_QUOTE_REFRESH);
  f->SendMessage(WM_COMMAND, ID_QUOTE_BUY);
  // The active view takes refresh although the frame has a handler too. It has none for buy, so
  // that command passes to its document, which comes before the frame.
  EXPECT_EQ(log, (std::vector<std::string>{"second:refresh", "doc:buy"}));
  // Detached before closer destroys the frame at the end of the scope, so the views' deactivation
  // on the way out writes nothing.
  CSheetView::s_log = nullptr;
  CSheetDoc::s_log = nullptr;
}

TEST(FrameWnd, TheFramesAcceleratorTableTurnsKeysIntoCommands) {
  CFrameApp app;
  CDeskFrame* f = LoadDesk();
  ASSERT_NE(f, nullptr);
  FrameCloser closer(f);
  app.m_pMainWnd = f;
  f->ShowWindow(SW_SHOW);
  CWnd pane;
  ASSERT_TRUE(pane.Create(AfxRegisterWndClass(0), u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), f, AFX_IDW_PANE_FIRST));
  f->RecalcLayout();
  // The focus is on the child, not the frame. The key still reaches the frame's accelerator table
  // because the pump offers messages for pre-translation up the parent chain.
  pane.SetFocus();
  PressKey(pane.m_hWnd, 'R', {VK_CONTROL});
  PumpWithPreTranslate();
  EXPECT_EQ(f->m_log, std::vector<std::string>{"frame:refresh"});
  PressKey(pane.m_hWnd, 'R', {});
  PumpWithPreTranslate();
  EXPECT_EQ(f->m_log.size(), 1u) << "R alone is no accelerator";
  // Cleared before closer runs, so the frame is no longer the main window when it is destroyed.
  app.m_pMainWnd = nullptr;
  pane.DestroyWindow();
}

TEST(FrameWnd, ModalStateDisablesTheOwnedWindowsAndNestsUntilTheLastEnd) {
  CFrameApp app;
  CDeskFrame* f = LoadDesk();
  ASSERT_NE(f, nullptr);
  FrameCloser closer(f);
  // The frame is this popup's owner, which puts it under the frame's modal state. The next popup
  // has no owner and has to stay enabled.
  HWND palette = ::CreateWindowExW(0, AfxRegisterWndClass(0), u"palette", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50,
                                   f->m_hWnd, nullptr, nullptr, nullptr);
  HWND stranger = ::CreateWindowExW(0, AfxRegisterWndClass(0), u"other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50,
                                    nullptr, nullptr, nullptr, nullptr);
  f->BeginModalState();
  EXPECT_TRUE(f->InModalState());
  EXPECT_FALSE(::IsWindowEnabled(palette));
  EXPECT_TRUE(::IsWindowEnabled(stranger));
  // The states are counted: 1, then 2, back to 1 with the palette still disabled, and 0 at the
  // second end, which enables it again.
  f->BeginModalState();
  f->EndModalState();
  EXPECT_FALSE(::IsWindowEnabled(palette)) << "the inner end keeps the state";
  f->EndModalState();
  EXPECT_FALSE(f->InModalState());
  EXPECT_TRUE(::IsWindowEnabled(palette));
  f->EndModalState();  // one end too many changes nothing
  EXPECT_TRUE(::IsWindowEnabled(palette));
  ::DestroyWindow(palette);
  ::DestroyWindow(stranger);
}

TEST(FrameWnd, CloseAsksTheModifiedDocumentAndDestroysFrameAndDocumentOnlyWhenAllowed) {
  CFrameApp app;
  auto* doc = new CSheetDoc;
  int docs = CSheetDoc::s_alive;
  CCreateContext ctx;
  ctx.m_pNewViewClass = RUNTIME_CLASS(CSheetView);
  ctx.m_pCurrentDoc = doc;
  CDeskFrame* f = LoadDesk(&ctx);
  ASSERT_NE(f, nullptr);
  // Kept as a plain handle because the frame deletes itself when the close is allowed. After that
  // f is dangling, and just the handle can still be asked about.
  HWND h = f->m_hWnd;
  f->InitialUpdateFrame(doc, FALSE);  // the view becomes the active one
  doc->SetModifiedFlag(TRUE);
  // The answer must be in place before WM_CLOSE, since the save question is asked inside
  // SendMessage. Cancel stops the close, and No below drops the changes and lets it go on.
  QtScriptMessageBox(IDCANCEL);
  f->SendMessage(WM_CLOSE);
  EXPECT_TRUE(::IsWindow(h)) << "cancel keeps the frame";
  EXPECT_EQ(CSheetDoc::s_alive, docs);
  QtScriptMessageBox(IDNO);
  f->SendMessage(WM_CLOSE);
  EXPECT_FALSE(::IsWindow(h));
  EXPECT_EQ(CSheetDoc::s_alive, docs - 1) << "the document went with its last frame";
  QtClearMessageBoxScript();
}

TEST(FrameWnd, AViewClassThatCannotBeCreatedFailsTheFrame) {
  CFrameApp app;
  int before = CDeskFrame::s_alive;
  CCreateContext ctx;
  ctx.m_pNewViewClass = RUNTIME_CLASS(CView);  // abstract: not creatable
  auto* f = new CDeskFrame;
  // The menu and the other resources of IDR_DESK are found here, so it is the failed view that
  // ends the creation and takes the frame with it.
  EXPECT_FALSE(f->LoadFrame(IDR_DESK, WS_OVERLAPPEDWINDOW, nullptr, &ctx));
  EXPECT_EQ(CDeskFrame::s_alive, before);
  CDeskFrame* ok = LoadDesk();
  ASSERT_NE(ok, nullptr);
  FrameCloser closer(ok);
  // On a frame that already exists the same failure just returns null, and the frame stays open
  // for closer.
  EXPECT_EQ(ok->CreateView(&ctx), nullptr);
}
