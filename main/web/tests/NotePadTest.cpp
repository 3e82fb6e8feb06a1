// The note windows and the note editor in the running terminal: the frame
// logged in to the loopback quote server, a page whose view shows a merch of
// the simulated market, the note pad in the frame's container bar and the
// diary over the frame, driven through their buttons, the frame's commands,
// the hot-key table and the modal editor; notes on real files of the
// temporary installation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>

#include "CalchubHarness.h"
#include "ChartRegion.h"
#include "DateTimeCtrl.h"
#include "DlgNewNote.h"
#include "DlgNotePad.h"
#include "GoldenImage.h"
#include "HotKeyActions.h"
#include "IoViewKLine.h"
#include "IoViewManager.h"
#include "IoViewShare.h"
#include "LandMineTime.h"
#include "QintorView.h"
#include "Language.h"
#include "MainFrm.h"
#include "Menu.h"
#include "Merch.h"
#include "MessageBoxFront.h"
#include "NodeSequence.h"
#include "NewsServerPeer.h"
#include "PathFactory.h"
#include "TestWaits.h"
#include "UiPump.h"
#include "UtilTool.h"
#include "WebWindowsTestSupport.h"

using namespace webtest;
using mftest::CIoViewTrend;
using mftest::CTestView;

namespace {

struct T_Box {
  CString text;
  UINT type;
};
std::vector<T_Box> g_boxes;
std::deque<int> g_answers;
int RecordBox(const CString& text, const CString&, UINT type, int) {
  g_boxes.push_back({text, type});
  if (g_answers.empty()) return IDOK;
  const int a = g_answers.front();
  g_answers.pop_front();
  return a;
}

// Steps of one editor run: fill in the boxes, then press a button.
struct T_Edit {
  CString title, content;
  int weather = -1;                // -1: leave the radio buttons
  const CGmtTime* date = nullptr;  // null: leave the date
  UINT button = IDOK;
};

class NotePad : public WebWindowsTest {
 protected:
  void SetUp() override {
    WebWindowsTest::SetUp();
    g_boxes.clear();
    g_answers.clear();
    SetMessageBoxFront(&RecordBox);
    CUserNoteStore::Instance().RemoveAll();
    m_pMerch = MerchAt(3);
    ASSERT_NE(m_pMerch, nullptr);
    CMPIChildFrame* page = OpenPage();
    m_pView = AddView(PaneOf(page), RUNTIME_CLASS(CTestView));
    ASSERT_NE(m_pView, nullptr);
    m_pView->OnVDataMerchChanged(m_pMerch->m_iMarketId, m_pMerch->m_StrMerchCode, m_pMerch);
    ASSERT_EQ(m_pFrame->GetActiveIoView(), m_pView);
  }
  void TearDown() override {
    if (CDlgNotePad* d = GetDialyDlg()) d->DestroyWindow();
    if (CDlgNotePad* p = GetNotePadDlg()) {
      m_pFrame->ShowInContainerBar(nullptr);
      p->ShowWindow(SW_HIDE);
    }
    SetMessageBoxFront(nullptr);
    CUserNoteStore::Instance().RemoveAll();
    WebWindowsTest::TearDown();
  }
  CDlgNotePad* OpenPad(int iMode) {
    m_pFrame->SendMessage(WM_COMMAND, iMode ? 46009 : 46033, 0);
    qtest::PumpMessages(10);
    return GetNotePadDlg();
  }
  // Presses a button of the window, answering the editor with the steps.
  void Press(CDlgNotePad* pad, UINT nId, std::vector<T_Edit> edits = {}) {
    std::vector<ModalSteps::Step> steps;
    for (const T_Edit& e : edits)
      steps.push_back([e](HWND h) {
        if (!h || !::IsWindowVisible(h) || !::GetDlgItem(h, CDlgNewNote::kTitleId)) return false;
        if (!e.title.IsEmpty() || e.button == IDOK) ::SetDlgItemTextW(h, CDlgNewNote::kTitleId, e.title.GetString());
        if (!e.content.IsEmpty()) ::SetDlgItemTextW(h, CDlgNewNote::kContentId, e.content.GetString());
        if (e.weather >= 0) ::CheckRadioButton(h, 1341, 1344, 1341 + e.weather);
        if (e.date) {
          SYSTEMTIME st = {};
          struct tm l = {};
          e.date->GetLocalTm(&l);
          st.wYear = static_cast<WORD>(l.tm_year + 1900), st.wMonth = static_cast<WORD>(l.tm_mon + 1);
          st.wDay = static_cast<WORD>(l.tm_mday), st.wHour = static_cast<WORD>(l.tm_hour);
          st.wMinute = static_cast<WORD>(l.tm_min), st.wSecond = static_cast<WORD>(l.tm_sec);
          DateTime_SetSystemtime(::GetDlgItem(h, CDlgNewNote::kDateId), GDT_VALID, &st);
        }
        ::PostMessageW(h, WM_COMMAND, e.button, 0);
        return true;
      });
    ModalSteps run(std::move(steps));
    pad->SendMessage(WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), 0);
    EXPECT_TRUE(run.Done());
  }
  static std::vector<CString> Lines(CDlgNotePad* pad) {
    std::vector<CString> out;
    for (int i = 0; i < pad->GetList().GetCount(); ++i) {
      CString s;
      pad->GetList().GetText(i, s);
      out.push_back(s);
    }
    return out;
  }
  static bool Enabled(CDlgNotePad* pad, UINT id) { return pad->GetDlgItem(id)->IsWindowEnabled() != FALSE; }
  std::filesystem::path MerchFolder() const {
    const CMerchKey key(m_pMerch->m_iMarketId, m_pMerch->m_StrMerchCode.GetString());
    CString dir;
    CUserNoteStore::Instance().GetNoteDir(key, dir);
    return std::filesystem::path(qtstr::ToUtf8(dir));
  }

  // A K-line view as the active view of a new page.
  CIoViewKLine* OpenKLine() {
    CQintorView* pane = PaneOf(OpenPage());
    if (!pane) return nullptr;
    CIoViewManager& m = pane->GetManager();
    auto* kline = static_cast<CIoViewKLine*>(::CIoViewKLine::GetThisClass()->CreateObject());
    kline->SetCenterManager(&m_pHarness->Center());
    kline->SetOwnerManager(&m);
    const CRect rc(0, 0, 0, 0);
    if (!kline->Create(0x40000100, &m, &rc, CIoViewManager::kViewId)) return nullptr;
    m.AddView(kline);
    m.SetCurTab(m.GetViewCount() - 1);
    m.ShowCurrentTabView();
    qtest::PumpMessages(20);
    return m_pFrame->GetActiveIoView() == kline ? kline : nullptr;
  }

  CString ShownName() const { return CUtilTool::GetInistance().GetMerchNameUseLanguage(*m_pMerch, EGMMDispFirst); }

  CMerch* m_pMerch = nullptr;
  mftest::CTestView* m_pView = nullptr;
};

TEST_F(NotePad, FrameCommandsAndHotKeysOpenItInTheContainerBar) {
  CDlgNotePad* pad = OpenPad(1);
  ASSERT_NE(pad, nullptr);
  EXPECT_TRUE(m_pFrame->IsInContainerBar(pad));
  EXPECT_EQ(m_pFrame->GetContainerBar()->GetCurWin(), pad);
  EXPECT_TRUE(pad->IsWindowVisible());
  EXPECT_TRUE(pad->GetStyle() & WS_CHILD);
  EXPECT_EQ(pad->GetMode(), 1);
  EXPECT_TRUE(pad->GetMerchKey().IsSameMerch(m_pMerch->m_iMarketId, m_pMerch->m_StrMerchCode.GetString()));
  CString title;
  pad->GetWindowText(title);
  const bool simplified = CLanguage::GetInistance().IsChinese() != 0;
  // the name the reports show (the short one), not the merch's full name
  ASSERT_NE(ShownName(), m_pMerch->m_StrMerchName);
  EXPECT_EQ(title, CString(simplified ? u"投资日记 [" : u"投資日記 [") + ShownName() + u"-" + m_pMerch->m_StrMerchCode + u"]");
  EXPECT_TRUE(Lines(pad).empty());
  EXPECT_TRUE(Enabled(pad, CDlgNotePad::kWriteId));
  EXPECT_FALSE(Enabled(pad, CDlgNotePad::kModifyId));
  EXPECT_FALSE(Enabled(pad, CDlgNotePad::kClearId));
  ASSERT_TRUE(SavePicture(m_pFrame->GetContainerBar()->GetSafeHwnd(), "note_pad_empty"));
  EXPECT_TRUE(qtest::MatchesGolden(
      std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures" / "note_pad_empty.png",
      "term_web/note-pad-empty", {16, 200}));

  // a view without a merch leaves the pad on its merch
  m_pView->OnVDataMerchChanged(0, CString(), nullptr);
  pad->SyncMerch(true);
  EXPECT_TRUE(pad->GetMerchKey().IsSameMerch(m_pMerch->m_iMarketId, m_pMerch->m_StrMerchCode.GetString()));
  m_pView->OnVDataMerchChanged(m_pMerch->m_iMarketId, m_pMerch->m_StrMerchCode, m_pMerch);

  // the hot-key table: "17" the landmines, "18" the notes, one window
  const T_HotKeyAction* mines = FindHotKeyActionByKey(u"17");
  const T_HotKeyAction* notes = FindHotKeyActionByKey(u"18");
  ASSERT_TRUE(mines && notes);
  mines->m_pfnAction();
  EXPECT_EQ(GetNotePadDlg(), pad);
  EXPECT_EQ(pad->GetMode(), 0);
  notes->m_pfnAction();
  EXPECT_EQ(pad->GetMode(), 1);
  EXPECT_EQ(OpenPad(0), pad);
  EXPECT_EQ(pad->GetMode(), 0);

  // Escape in the docked pad hides the bar; Enter does nothing
  OpenPad(1);
  MSG enter = {pad->GetList().GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0};
  EXPECT_TRUE(pad->PreTranslateMessage(&enter));
  EXPECT_TRUE(m_pFrame->GetContainerBar()->IsWindowVisible());
  MSG escape = {pad->GetList().GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0};
  pad->PreTranslateMessage(&escape);
  m_pFrame->RecalcLayout();  // the hide is delayed to the next layout
  qtest::PumpMessages(5);
  EXPECT_FALSE(m_pFrame->GetContainerBar()->IsWindowVisible());
}

TEST_F(NotePad, WritingChangingDeletingAndClearingGoThroughTheEditorAndTheStore) {
  CDlgNotePad* pad = OpenPad(1);
  ASSERT_NE(pad, nullptr);
  const CGmtTime now = CGmtTime::GetTickCount();
  const CGmtTime earlier(now.GetTime() - 20 * 86400);
  Press(pad, CDlgNotePad::kWriteId, {{u"放量突破", u"午后放量，站上年线。", 2}});
  ASSERT_EQ(Lines(pad).size(), 1u);
  EXPECT_EQ(g_boxes.back().text, LgConvertTS(u"添加投资日记成功"));
  EXPECT_NE(Lines(pad)[0].Find(LgConvertTS(u"[星期").GetString()), -1);
  EXPECT_NE(Lines(pad)[0].Find(LgConvertTS(u" 雨]  放量突破").GetString()), -1);
  // one dated earlier than all goes to the end, newest first
  Press(pad, CDlgNotePad::kWriteId, {{u"回踩确认", u"", 0, &earlier}});
  ASSERT_EQ(Lines(pad).size(), 2u);
  EXPECT_NE(Lines(pad)[1].Find(LgConvertTS(u"回踩确认").GetString()), -1);
  EXPECT_TRUE(std::filesystem::exists(MerchFolder()));
  EXPECT_TRUE(Enabled(pad, CDlgNotePad::kClearId));

  // cancelling the editor changes nothing
  pad->GetList().SetCurSel(0);
  const auto before = Lines(pad);
  Press(pad, CDlgNotePad::kModifyId, {{u"不会保存", u"", -1, nullptr, IDCANCEL}});
  EXPECT_EQ(Lines(pad), before);
  EXPECT_FALSE(pad->IsListShown());  // the note was shown while it was edited
  CString shown;
  pad->GetContentBox().GetWindowText(shown);
  EXPECT_EQ(shown, CString(u"午后放量，站上年线。"));
  pad->ToggleView();

  // a new title keeps the line in place; a new date moves it and keeps it selected
  pad->GetList().SetCurSel(1);
  Press(pad, CDlgNotePad::kModifyId, {{u"回踩确认二", u"", -1}});
  EXPECT_EQ(g_boxes.back().text, LgConvertTS(u"修改投资日记成功"));
  EXPECT_NE(Lines(pad)[1].Find(LgConvertTS(u"回踩确认二").GetString()), -1);
  EXPECT_EQ(pad->GetList().GetCurSel(), 1);
  const CGmtTime later(now.GetTime() + 86400);
  pad->ToggleView();  // back to the list
  pad->GetList().SetCurSel(1);
  Press(pad, CDlgNotePad::kModifyId, {{u"回踩确认二", u"", -1, &later}});
  EXPECT_NE(Lines(pad)[0].Find(LgConvertTS(u"回踩确认二").GetString()), -1);
  EXPECT_EQ(pad->GetList().GetCurSel(), 0);
  pad->ShowListView();
  EXPECT_TRUE(SavePicture(m_pFrame->GetContainerBar()->GetSafeHwnd(), "note_pad_notes"));
  {
    // the second line's glyphs lie wholly inside its row: blank pixel rows above and below them
    ASSERT_TRUE(SavePicture(pad->GetList().GetSafeHwnd(), "note_pad_list"));
    qtest::RgbaImage image;
    ASSERT_TRUE(qtest::ReadPng(
        std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures" / "note_pad_list.png", &image));
    CRect row;
    ASSERT_NE(pad->GetList().GetItemRect(1, &row), LB_ERR);
    ASSERT_LE(row.bottom, image.height);
    int top = -1, bottom = -1;
    for (int y = row.top; y < row.bottom; ++y)
      for (int x = 0; x < std::min<int>(row.right, image.width); ++x) {
        const uint8_t* p = image.At(x, y);
        if (p[0] + p[1] + p[2] < 3 * 128) {
          if (top < 0) top = y;
          bottom = y;
          break;
        }
      }
    ASSERT_GE(top, 0) << "no text in the second line";
    EXPECT_GT(top, row.top) << "the glyphs' tops are cut";
    EXPECT_LT(bottom, row.bottom - 1) << "the glyphs' feet are cut";
  }

  // "删除" and "清空" ask first; "no" changes nothing
  g_answers = {IDNO};
  pad->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgNotePad::kClearId, BN_CLICKED), 0);
  EXPECT_EQ(g_boxes.back().text, LgConvertTS(u"您确定清除该商品的所有投资日记吗？"));
  EXPECT_EQ(Lines(pad).size(), 2u);
  g_answers = {IDYES};
  pad->GetList().SetCurSel(0);
  pad->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgNotePad::kDeleteId, BN_CLICKED), 0);
  EXPECT_EQ(g_boxes.back().text, LgConvertTS(u"您确定删除该投资日记吗？"));
  ASSERT_EQ(Lines(pad).size(), 1u);
  EXPECT_NE(Lines(pad)[0].Find(LgConvertTS(u"放量突破").GetString()), -1);
  g_answers = {IDYES};
  pad->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgNotePad::kClearId, BN_CLICKED), 0);
  EXPECT_TRUE(Lines(pad).empty());
  EXPECT_FALSE(std::filesystem::exists(MerchFolder()));
}

TEST_F(NotePad, OpeningAtANoteDaySelectsItsFirstNoteAndTheLandmineModeDisablesTheNoteCommands) {
  const CMerchKey key(m_pMerch->m_iMarketId, m_pMerch->m_StrMerchCode.GetString());
  std::vector<T_UserNoteInfo> notes;
  CUserNoteStore::Instance().QueryNotes(key, notes);
  const int64_t day0 = 1765000000;  // a fixed day, noon-ish
  for (int i = 0; i < 30; ++i) {
    T_UserNoteInfo n;
    n.ResetUserNote();
    n.m_MerchKey = key;
    n.m_Time = CGmtTime(day0 + i * 86400);
    n.m_StrTitle.Format(u"第%d天", i);
    ASSERT_TRUE(CUserNoteStore::Instance().AddNote(n));
  }
  CDlgNotePad* pad = OpenPad(1);
  ASSERT_NE(pad, nullptr);
  ASSERT_EQ(Lines(pad).size(), 30u);
  const CGmtTime marker(day0 + 25 * 86400 + 600);  // a marker on the 26th day: the fifth line
  ShowNotePadDlg(1, &marker, nullptr);
  const int sel = pad->GetList().GetCurSel();
  ASSERT_GE(sel, 0);
  EXPECT_NE(Lines(pad)[static_cast<size_t>(sel)].Find(LgConvertTS(u"第25天").GetString()), -1);
  EXPECT_EQ(pad->GetList().GetTopIndex(), sel);
  EXPECT_TRUE(Enabled(pad, CDlgNotePad::kModifyId));

  // the context menu: at the list's corner from the keyboard, none outside the list
  CRect list;
  pad->GetList().GetWindowRect(&list);
  CPoint at;
  ASSERT_TRUE(pad->GetContextMenuPoint(CPoint(-1, -1), at));
  EXPECT_EQ(at, list.TopLeft());
  EXPECT_FALSE(pad->GetContextMenuPoint(CPoint(list.left - 5, list.top - 5), at));
  CMenu menu;
  pad->BuildContextMenu(menu);
  ASSERT_EQ(menu.GetMenuItemCount(), 6);
  EXPECT_EQ(menu.GetMenuItemID(0), CDlgNotePad::kToggleId);
  EXPECT_EQ(menu.GetMenuItemID(1), 0u);  // the separator after "切换"
  EXPECT_EQ(menu.GetMenuState(CDlgNotePad::kDeleteId, MF_BYCOMMAND) & MF_GRAYED, 0u);

  // in the landmine mode only "切换" may work
  ShowNotePadDlg(0, nullptr, nullptr);
  for (UINT id : {CDlgNotePad::kWriteId, CDlgNotePad::kModifyId, CDlgNotePad::kDeleteId, CDlgNotePad::kClearId})
    EXPECT_FALSE(Enabled(pad, id));
  CMenu mines;
  pad->BuildContextMenu(mines);
  EXPECT_NE(mines.GetMenuState(CDlgNotePad::kClearId, MF_BYCOMMAND) & MF_GRAYED, 0u);
  g_boxes.clear();
  pad->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgNotePad::kClearId, BN_CLICKED), 0);
  EXPECT_TRUE(g_boxes.empty());
  std::vector<T_UserNoteInfo> still;
  CUserNoteStore::Instance().QueryNotes(key, still);
  EXPECT_EQ(still.size(), 30u);
}

TEST_F(NotePad, TheDiaryIsAWindowOfItsOwnCentredOverTheFrameAndGoesOnClose) {
  const CMerchKey key(m_pMerch->m_iMarketId, m_pMerch->m_StrMerchCode.GetString());
  std::vector<T_UserNoteInfo> notes;
  CUserNoteStore::Instance().QueryNotes(key, notes);
  T_UserNoteInfo n;
  n.ResetUserNote();
  n.m_MerchKey = key;
  n.m_StrTitle = u"日记标题";
  ASSERT_TRUE(CUserNoteStore::Instance().AddNote(n));
  CUserNoteStore::Instance().RemoveAll();  // read back from its files: no content until shown

  ShowDialyDlg(1, nullptr, nullptr);
  CDlgNotePad* dialy = GetDialyDlg();
  ASSERT_NE(dialy, nullptr);
  EXPECT_FALSE(dialy->GetStyle() & WS_CHILD);
  EXPECT_FALSE(m_pFrame->IsInContainerBar(dialy));
  CRect frame, own;
  m_pFrame->GetWindowRect(&frame);
  dialy->GetWindowRect(&own);
  EXPECT_NEAR(own.CenterPoint().x, frame.CenterPoint().x, 2);
  ASSERT_EQ(Lines(dialy).size(), 1u);
  EXPECT_FALSE(dialy->GetDlgItem(CDlgNotePad::kCaptionId)->IsWindowVisible());  // no caption line over the list
  EXPECT_TRUE(SavePicture(dialy->GetSafeHwnd(), "investment_diary"));
  dialy->GetList().SetCurSel(0);
  dialy->ToggleView();
  CString shown;
  dialy->GetContentBox().GetWindowText(shown);
  EXPECT_EQ(shown, LgConvertTS(u"[无内容]"));
  dialy->SendMessage(WM_CLOSE);
  qtest::PumpMessages(5);
  EXPECT_EQ(GetDialyDlg(), nullptr);
  ShowDialyDlg(1, nullptr, nullptr);
  EXPECT_NE(GetDialyDlg(), nullptr);
}

TEST_F(NotePad, TheKLinesDiaryCommandOpensTheDiary) {
  CIoViewKLine* kline = OpenKLine();
  ASSERT_NE(kline, nullptr);
  // the K-line's commands wait for its chart
  kline->OnVDataMerchChanged(m_pMerch->m_iMarketId, m_pMerch->m_StrMerchCode, m_pMerch);
  kline->RequestViewData();
  ASSERT_TRUE(WaitFor([&] { return kline->m_pRegionMain && kline->m_pRegionMain->GetDependentCurve(); }));
  ASSERT_EQ(GetDialyDlg(), nullptr);
  m_pFrame->SendMessage(WM_COMMAND, 46895, 0);  // "投资日记" of the K-line's menu
  qtest::PumpMessages(5);
  ASSERT_NE(GetDialyDlg(), nullptr);
  EXPECT_TRUE(GetDialyDlg()->IsWindowVisible());
  EXPECT_EQ(GetDialyDlg()->GetMode(), 1);
}

// ---- the editor ----

class NoteEditor : public NotePad {
 protected:
  // Runs the editor over a note with the steps; the result and the note.
  bool Edit(T_UserNoteInfo& note, std::vector<ModalSteps::Step> steps) {
    ModalSteps run(std::move(steps));
    const bool ok = EditUserNote(note);
    EXPECT_TRUE(run.Done());
    return ok;
  }
  static ModalSteps::Step Type(UINT nId, const CString& Str) {
    return [nId, Str](HWND h) {
      if (!h || !::GetDlgItem(h, CDlgNewNote::kTitleId)) return false;
      ::SetDlgItemTextW(h, nId, Str.GetString());
      return true;
    };
  }
  static ModalSteps::Step Click(UINT nId) {
    return [nId](HWND h) {
      if (!h || !::GetDlgItem(h, CDlgNewNote::kTitleId)) return false;
      ::SendMessageW(h, WM_COMMAND, nId, 0);
      return true;
    };
  }
  T_UserNoteInfo NewNote() {
    T_UserNoteInfo n;
    n.ResetUserNote();
    n.m_MerchKey = CMerchKey(m_pMerch->m_iMarketId, m_pMerch->m_StrMerchCode.GetString());
    return n;
  }
};

TEST_F(NoteEditor, TitleAndContentLimitsKeepTheDialogOpenWithTheirMessage) {
  struct Case {
    int title, content;
    const char16_t* message;  // empty: accepted
  };
  const std::vector<Case> cases = {
      {63, 8191, u""},
      {64, 10, u"标题不能超出 63 个字符，您输入了 64 字符"},
      {0, 10, u"标题不能为空"},
      {10, 8192, u"内容不能超出 8191 个字符，您输入了 8192 字符"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title * 10000 + c.content);
    g_boxes.clear();
    T_UserNoteInfo note = NewNote();
    const CString title(std::u16string(static_cast<size_t>(c.title), u'题'));
    const CString content(std::u16string(static_cast<size_t>(c.content), u'文'));
    bool stayed = false;
    std::vector<ModalSteps::Step> steps = {Type(CDlgNewNote::kTitleId, title), Type(CDlgNewNote::kContentId, content),
                                           Click(IDOK)};
    if (*c.message)
      steps.push_back([&](HWND h) {
        stayed = h && ::IsWindow(h) && ::GetDlgItem(h, CDlgNewNote::kTitleId);
        if (stayed) ::SendMessageW(h, WM_COMMAND, IDCANCEL, 0);
        return true;
      });
    const bool ok = Edit(note, std::move(steps));
    if (*c.message) {
      EXPECT_FALSE(ok);
      EXPECT_TRUE(stayed);
      ASSERT_EQ(g_boxes.size(), 1u);
      EXPECT_EQ(g_boxes[0].text, LgConvertTS(c.message));
      EXPECT_TRUE(g_boxes[0].type & MB_ICONEXCLAMATION);
    } else {
      EXPECT_TRUE(ok);
      EXPECT_EQ(note.m_StrTitle.GetLength(), 63);
      EXPECT_EQ(note.m_StrContent.GetLength(), 8191);
    }
  }
}

TEST_F(NoteEditor, CaptionWeatherAndCancelling) {
  T_UserNoteInfo note = NewNote();
  note.m_iWeather = 7;  // outside the four: none set, saved as 0
  CString caption;
  bool noneSet = false;
  ASSERT_TRUE(Edit(note, {[&](HWND h) {
                            if (!h || !::GetDlgItem(h, CDlgNewNote::kTitleId)) return false;
                            caption = TextOf(h);
                            noneSet = true;
                            for (int id = 1341; id <= 1344; ++id) noneSet = noneSet && !::IsDlgButtonChecked(h, id);
                            ::SetDlgItemTextW(h, CDlgNewNote::kTitleId, u"缩量整理");
                            SavePicture(h, "note_editor");
                            ::SendMessageW(h, WM_COMMAND, IDOK, 0);
                            return true;
                          }}));
  const CString named = CString(u" [") + ShownName() + u"-" + m_pMerch->m_StrMerchCode + u"]";
  EXPECT_EQ(caption, LgConvertTS(CString(u"撰写投资日记") + named));
  EXPECT_TRUE(noneSet);
  EXPECT_EQ(note.m_iWeather, 0);
  EXPECT_EQ(note.m_StrTitle, CString(u"缩量整理"));

  note.m_uiId = 42;
  note.m_iWeather = 3;
  const T_UserNoteInfo kept = note;
  bool snow = false;
  EXPECT_FALSE(Edit(note, {[&](HWND h) {
                      if (!h || !::GetDlgItem(h, CDlgNewNote::kTitleId)) return false;
                      caption = TextOf(h);
                      snow = ::IsDlgButtonChecked(h, 1344) == BST_CHECKED;
                      ::SetDlgItemTextW(h, CDlgNewNote::kTitleId, u"改了又取消");
                      ::SendMessageW(h, WM_COMMAND, IDCANCEL, 0);
                      return true;
                    }}));
  EXPECT_EQ(caption, LgConvertTS(CString(u"编辑投资日记") + named));
  EXPECT_TRUE(snow);
  EXPECT_EQ(note.m_StrTitle, kept.m_StrTitle);
  EXPECT_EQ(note.m_uiId, 42u);
  EXPECT_EQ(note.m_Time, kept.m_Time);
}

TEST_F(NoteEditor, ATraditionalInterfaceEditsTheStoredTextUnconverted) {
  CLanguage& lang = CLanguage::GetInistance();
  const int saved = lang.m_iLanguageId;
  lang.m_iLanguageId = 3076;
  const bool converts = LgConvertTS(u"投资日记") != CString(u"投资日记");
  T_UserNoteInfo note = NewNote();
  note.m_uiId = 9;
  note.m_StrTitle = u"投资日记";
  note.m_StrContent = u"简体内容";
  CString title, content;
  const bool ok = Edit(note, {[&](HWND h) {
                        if (!h || !::GetDlgItem(h, CDlgNewNote::kTitleId)) return false;
                        title = [&] {
                          WCHAR b[128] = {};
                          ::GetDlgItemTextW(h, CDlgNewNote::kTitleId, b, 128);
                          return CString(b);
                        }();
                        WCHAR b[128] = {};
                        ::GetDlgItemTextW(h, CDlgNewNote::kContentId, b, 128);
                        content = b;
                        ::SendMessageW(h, WM_COMMAND, IDOK, 0);
                        return true;
                      }});
  lang.m_iLanguageId = saved;
  if (!converts) GTEST_SKIP() << "no traditional table in this installation";
  EXPECT_TRUE(ok);
  EXPECT_EQ(title, CString(u"投资日记"));
  EXPECT_EQ(content, CString(u"简体内容"));
  EXPECT_EQ(note.m_StrTitle, CString(u"投资日记"));
  EXPECT_EQ(note.m_StrContent, CString(u"简体内容"));
}

}  // namespace

// ---- the landmine mode, over the loopback news server ----

namespace {

class LandMineMode : public NotePad {
 protected:
  void SetUp() override {
    if (const char* tz = std::getenv("TZ")) m_StrZone = tz, m_bHadZone = true;
    setenv("TZ", "CST-8", 1);
    tzset();
    NotePad::SetUp();
    ASSERT_TRUE(m_news.Start());
    CArray<_ServerInfo, _ServerInfo&> servers;
    _ServerInfo e = calchubtest::QuoteServerEntry(m_news.Port(), u"资讯");
    servers.Add(e);
    ASSERT_TRUE(m_pHarness->Center().ConnectNewsServers(servers));
    ASSERT_TRUE(WaitFor([&] { return calchubtest::NewsEngineConnected(m_pHarness->Center()); }));
    m_pMerch->m_mapLandMine.clear();
  }
  void TearDown() override {
    if (m_pMerch) m_pMerch->m_mapLandMine.clear();
    NotePad::TearDown();
    if (m_bHadZone)
      setenv("TZ", m_StrZone.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  // The day the desk dates the merch's mines on ("YYYY-MM-DD"), and a time of it as the pad reads one.
  CString MineDay() const {
    return qtstr::FromUtf8(
        peers::NewsServerPeer::MarketDate(peers::NewsServerPeer::LandMineDayStart(m_news.Newest()) + 12 * 3600));
  }
  CGmtTime MineTime(int hour, int minute, int dayOffset = 0) const {
    CGmtTime t;
    EXPECT_TRUE(LandMineString2GmtTime(MineDay() + u" 00:00:00", t));
    return CGmtTime(t.GetTime() + dayOffset * 86400 + hour * 3600 + minute * 60);
  }
  std::vector<peers::NewsRequest> LandMineRequests() const {
    std::vector<peers::NewsRequest> out;
    for (const peers::NewsRequest& r : m_news.Requests())
      if (r.command == 51 && !r.fields.empty() && r.fields[0] == u"7") out.push_back(r);
    return out;
  }
  peers::NewsServerPeer m_news;
  std::string m_StrZone;
  bool m_bHadZone = false;
};

TEST_F(LandMineMode, AChartListsEveryTitleWithItsDateAndATrendTheDaysTitlesWithTheirTime) {
  CDlgNotePad* pad = OpenPad(0);
  ASSERT_NE(pad, nullptr);
  ASSERT_EQ(pad->GetMode(), 0);
  EXPECT_EQ(pad->GetAllTitlesFlag(), 1);
  ASSERT_TRUE(WaitFor([&] { return pad->GetList().GetCount() == 2; }));
  const auto asked = LandMineRequests();
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked[0].Key(u"InfoIndex"), u"4");
  EXPECT_EQ(asked[0].Key(u"Count"), u"200");
  EXPECT_EQ(asked[0].Key(u"Code"), m_pMerch->m_StrMerchCode.Str());
  // newest first, each with its local date
  const auto& titles = pad->GetLandMineArray();
  ASSERT_EQ(titles.GetSize(), 2);
  EXPECT_EQ(titles[0].m_StrUpdateTime, MineDay() + u" 13:05:00");
  EXPECT_EQ(Lines(pad)[0], CDlgNotePad::GetLandMineLineText(titles[0], 1));
  EXPECT_EQ(Lines(pad)[0].Left(10), MineDay());
  CString title;
  pad->GetWindowText(title);
  EXPECT_EQ(title, CString(u"信息地雷 [") + ShownName() + u"-" + m_pMerch->m_StrMerchCode + u"]");
  EXPECT_TRUE(SavePicture(m_pFrame->GetContainerBar()->GetSafeHwnd(), "note_pad_landmines"));

  // a chart's marker of that date: the full list, its first item of the date selected
  const CGmtTime late = MineTime(14, 0);
  pad->GetList().SetCurSel(1);
  ShowNotePadDlg(0, &late, m_pView);
  EXPECT_EQ(pad->GetAllTitlesFlag(), 1);
  EXPECT_EQ(pad->GetList().GetCurSel(), 0);

  // a trend view's marker: that day's titles with their time, the marker's item selected
  CMPIChildFrame* page = OpenPage();
  mftest::CTestView* trend = AddView(PaneOf(page), RUNTIME_CLASS(CIoViewTrend));
  ASSERT_NE(trend, nullptr);
  trend->OnVDataMerchChanged(m_pMerch->m_iMarketId, m_pMerch->m_StrMerchCode, m_pMerch);
  const CGmtTime marker = MineTime(10, 31);
  ShowNotePadDlg(0, &marker, trend);
  EXPECT_EQ(pad->GetAllTitlesFlag(), 0);
  ASSERT_EQ(pad->GetList().GetCount(), 2);
  // each at its time on the exchange's clock, as the chart marks it (not moved into the machine's zone)
  EXPECT_EQ(Lines(pad)[0].Left(8), CString(u"13:05:00"));
  EXPECT_EQ(Lines(pad)[1].Left(8), CString(u"10:31:00"));
  EXPECT_EQ(pad->GetList().GetCurSel(), 1);
  pad->GetWindowText(title);
  EXPECT_EQ(title.Left(6), CString(u"实时信息地雷"));
  // another day lists nothing
  const CGmtTime otherDay = MineTime(2, 0, 3);
  ShowNotePadDlg(0, &otherDay, trend);
  EXPECT_EQ(pad->GetList().GetCount(), 0);
  EXPECT_FALSE(pad->GetDlgItem(CDlgNotePad::kToggleId)->IsWindowEnabled());

  // opening an item asks for its content by its number
  ShowNotePadDlg(0, &marker, trend);
  const size_t before = LandMineRequests().size();
  pad->ToggleView();
  EXPECT_FALSE(pad->IsListShown());
  CString caption;
  pad->GetDlgItem(CDlgNotePad::kCaptionId)->GetWindowText(caption);
  EXPECT_EQ(caption, Lines(pad)[1]);
  // other views of the frame ask for their lists meanwhile: find the item's request among them
  peers::NewsRequest content;
  ASSERT_TRUE(WaitFor([&] {
    const auto all = LandMineRequests();
    for (size_t k = before; k < all.size(); ++k)
      if (all[k].Key(u"InfoIndex") == u"9001") {
        content = all[k];
        return true;
      }
    return false;
  }));
  EXPECT_EQ(content.Key(u"Count"), u"10000");
  // its text arrives in the box: the title's line, then the body, as long as the line's "(NB)" says
  CString text;
  ASSERT_TRUE(WaitFor([&] {
    pad->GetContentBox().GetWindowText(text);
    return !text.IsEmpty();
  }));
  // the item asked for, looked up after the wait: new data meanwhile rebuilds the list (an entry held
  // across it is freed)
  const CLandMineTitle* item = nullptr;
  for (INT_PTR k = 0; k < pad->GetLandMineArray().GetSize(); ++k)
    if (pad->GetLandMineArray()[k].m_iInfoIndex == 9001) item = &pad->GetLandMineArray()[k];
  ASSERT_NE(item, nullptr);
  const CLandMineTitle& read = *item;
  EXPECT_EQ(text.Find(read.m_StrContent + u"\r\n"), 0);
  EXPECT_EQ(text.GetLength() * 2, read.m_iConLen);
  EXPECT_EQ(read.m_Content.m_StrContent, text);
  pad->GetDlgItem(CDlgNotePad::kCaptionId)->GetWindowText(caption);
  EXPECT_EQ(caption, Lines(pad)[1]);
  EXPECT_FALSE(pad->IsListShown());
  EXPECT_TRUE(SavePicture(m_pFrame->GetContainerBar()->GetSafeHwnd(), "note_pad_landmine_text"));
}

TEST_F(LandMineMode, NewDataRebuildsTheListKeepingTheLineAndFillsTheItemBeingRead) {
  CDlgNotePad* pad = OpenPad(0);
  ASSERT_NE(pad, nullptr);
  ASSERT_TRUE(WaitFor([&] { return pad->GetList().GetCount() == 2; }));
  pad->GetList().SetCurSel(1);
  CString kept;
  pad->GetList().GetText(1, kept);
  // a new title: the list is rebuilt and the same line stays selected
  CLandMineTitle added;
  added.m_iInfoIndex = 9003;
  const CGmtTime next = MineTime(2, 0, 1);  // the small hours of the day after
  added.m_StrUpdateTime.Format(u"%04d-%02d-%02d 02:00:00", next.GetYear(), next.GetMonth(), next.GetDay());
  added.m_StrContent = u"新增公告";
  added.m_iConLen = 64;
  m_pMerch->m_mapLandMine.emplace(added.m_StrUpdateTime, added);
  pad->SendMessage(CDlgNotePad::kMsgLandMineChanged);
  ASSERT_EQ(pad->GetList().GetCount(), 3);
  CString now;
  pad->GetList().GetText(pad->GetList().GetCurSel(), now);
  EXPECT_EQ(now, kept);

  // the content of the item being read arrives: the lines stay, the box fills
  pad->GetList().SetCurSel(0);
  pad->ToggleView();
  ASSERT_FALSE(pad->IsListShown());
  const auto lines = Lines(pad);
  for (auto& [key, t] : m_pMerch->m_mapLandMine)
    if (t.m_iInfoIndex == 9003) {
      t.m_Content.m_iConLen = 12;
      t.m_Content.m_StrContent = u"公告全文：某某事项。";
    }
  pad->SendMessage(CDlgNotePad::kMsgLandMineChanged);
  EXPECT_EQ(Lines(pad), lines);
  CString text;
  pad->GetContentBox().GetWindowText(text);
  EXPECT_EQ(text, CString(u"公告全文：某某事项。"));
}

}  // namespace

namespace {

// The K-line's marks in the running terminal: the diary's notes of the merch
// under their day bars and the news peer's information mines above theirs,
// with their tips on the mouse and the note pad on a double click.
TEST_F(LandMineMode, TheKLinesNoteAndMineMarksShowTipsAndOpenTheNotePad) {
  CIoViewKLine* k = OpenKLine();
  ASSERT_NE(k, nullptr);
  k->OnVDataMerchChanged(m_pMerch->m_iMarketId, m_pMerch->m_StrMerchCode, m_pMerch);
  k->RequestViewData();
  ASSERT_TRUE(WaitFor([&] {
    T_MerchNodeUserData* p = k->GetMainNode();
    return p && p->m_pKLinesShow && p->m_pKLinesShow->GetSize() > 40 && k->m_mapLandMine.size() == 2;
  }));
  T_MerchNodeUserData* p = k->GetMainNode();
  const CArray<CNodeData>& bars = p->m_pKLinesShow->GetNodes();
  const INT_PTR a = bars.GetSize() - 20, b = bars.GetSize() - 5;
  const CMerchKey key(m_pMerch->m_iMarketId, m_pMerch->m_StrMerchCode.GetString());
  auto add = [&](int64_t t, const char16_t* title) {
    T_UserNoteInfo n;
    n.ResetUserNote();
    n.m_MerchKey = key;
    n.m_Time = CGmtTime(t);
    n.m_StrTitle = title;
    EXPECT_TRUE(CUserNoteStore::Instance().AddNote(n));
    return n;
  };
  const T_UserNoteInfo first = add(int64_t(bars[a].m_iID) + 3600, u"青岚晨会纪要");
  const T_UserNoteInfo second = add(int64_t(bars[a].m_iID) + 7200, u"松禾调研记录");
  const T_UserNoteInfo third = add(int64_t(bars[b].m_iID) + 3600, u"年报前瞻");
  auto paint = [&] {
    k->RedrawAll();
    k->UpdateWindow();
    qtest::PumpMessages(10);
  };
  paint();
  ASSERT_EQ(k->m_mapNoteMarks.size(), 3u);
  const CRect two = k->m_mapNoteMarks[first.m_uiId], one = k->m_mapNoteMarks[third.m_uiId];
  EXPECT_EQ(k->m_mapNoteMarks[second.m_uiId], two);  // one mark for both notes of the bar
  EXPECT_NE(one, two);
  // both mines of their day stand over one bar
  ASSERT_EQ(k->m_mapMineMarks.size(), 2u);
  const CRect mine = k->m_mapMineMarks.begin()->second;
  EXPECT_EQ(std::prev(k->m_mapMineMarks.end())->second, mine);
  EXPECT_TRUE(SavePicture(k->GetSafeHwnd(), "kline_note_mine_marks"));

  // the tips come with the mouse, over the strips below and above the curves
  // (read at once: the test's pointer is not over the window, so a leave notice follows)
  auto tipAt = [&](CPoint pt, CString& title, CString& body) {
    k->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
    CPoint at;
    return k->m_pRegionMain->GetTip(title, body, at);
  };
  CString title, body;
  ASSERT_TRUE(tipAt(two.CenterPoint(), title, body));
  EXPECT_EQ(body, first.m_StrTitle + u"\r\n" + second.m_StrTitle + u"\r\n");
  struct tm l = {};
  first.m_Time.GetLocalTm(&l);
  CString expected;
  expected.Format(u"投资日记:%04d/%02d/%02d/%s", l.tm_year + 1900, l.tm_mon + 1, l.tm_mday,
                  GetWeekdayText(CTime(first.m_Time.GetTime())).GetString());
  EXPECT_EQ(title, expected);
  ASSERT_TRUE(tipAt(mine.CenterPoint(), title, body));
  EXPECT_EQ(title, CString(u"历史信息地雷(双击查看)"));
  EXPECT_NE(body.Find(m_pMerch->m_StrMerchCode + u" 股东大会"), -1);

  // a double click on a note's mark: the note pad's notes, that note's line selected
  k->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(one.CenterPoint().x, one.CenterPoint().y));
  qtest::PumpMessages(10);
  CDlgNotePad* pad = GetNotePadDlg();
  ASSERT_NE(pad, nullptr);
  EXPECT_TRUE(pad->IsWindowVisible());
  EXPECT_EQ(pad->GetMode(), 1);
  const int sel = pad->GetList().GetCurSel();
  ASSERT_GE(sel, 0);
  EXPECT_EQ(static_cast<uint32_t>(pad->GetList().GetItemData(sel)), third.m_uiId);
  // on a mine's mark: the information mines, the first item of that day selected
  k->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(mine.CenterPoint().x, mine.CenterPoint().y));
  qtest::PumpMessages(10);
  EXPECT_EQ(pad->GetMode(), 0);
  EXPECT_EQ(pad->GetAllTitlesFlag(), 1);
  ASSERT_TRUE(WaitFor([&] { return pad->GetList().GetCount() == 2; }));

  // a week chart draws neither
  k->ChangeInterval(ENTIWeek);
  ASSERT_TRUE(WaitFor([&] {
    paint();
    return k->GetMainNode() && k->GetMainNode()->m_eTimeIntervalCompare == ENTIWeek;
  }));
  EXPECT_TRUE(k->m_mapNoteMarks.empty());
  EXPECT_TRUE(k->m_mapMineMarks.empty());
}

}  // namespace
