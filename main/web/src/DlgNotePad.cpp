/*
 * Runs a list-and-reader window that follows the merch of the active view. m_iMode selects the
 * content: 1 lists the user's notes from the note store and lets them be written, changed and
 * deleted, 0 lists the landmine titles held by the merch and requested from the data centre. A
 * timer compares the active view with m_MerchKey, and both it and OnNewsResponse post messages
 * back to the window, whose handlers then refresh the list. The list and a read-only edit box
 * share one rectangle and take turns being visible. The functions at the end keep one reusable
 * docked pad and one diary window that deletes itself.
 */
#include "DlgNotePad.h"

#include <cstring>
#include <ctime>

#include "AbsCenterManager.h"
#include "DlgNewNote.h"
#include "IoViewBase.h"
#include "IoViewTrend.h"
#include "Language.h"
#include "MainFrm.h"
#include "Menu.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MessageBoxFront.h"
#include "MmiNewsBase.h"
#include "NewMenu.h"
#include "QintorDoc.h"
#include "UtilTool.h"
#include "ViewScopes.h"

BEGIN_MESSAGE_MAP(CDlgNotePad, CDialogEx)
ON_WM_SIZE()
ON_WM_CONTEXTMENU()
ON_WM_GETMINMAXINFO()
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_WM_LBUTTONDBLCLK()
ON_WM_NCHITTEST()
ON_WM_TIMER()
ON_MESSAGE(CDlgNotePad::kMsgReloadMerch, OnReloadMerchMsg)
ON_MESSAGE(CDlgNotePad::kMsgViewKindChanged, OnViewKindChanged)
ON_MESSAGE(CDlgNotePad::kMsgLandMineChanged, OnLandMineChanged)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdate)
END_MESSAGE_MAP()

namespace {

constexpr UINT kContentBoxId = 0xFFFF;  // id -1
constexpr UINT kIdlePeriodMs = 250;

// By class name, as the frame tells its view families apart.
bool IsTrendView(const CObject* p) {
  // Walks up the base classes, so a class derived from CIoViewTrend counts as a trend view too. A
  // null object gives false.
  for (const CRuntimeClass* c = p ? p->GetRuntimeClass() : nullptr; c; c = c->m_pBaseClass)
    if (c->m_lpszClassName && std::strcmp(c->m_lpszClassName, "CIoViewTrend") == 0) return true;
  return false;
}

CAbsCenterManager* DocCenter() {
  // Looked up afresh on each call and not cached, because the document or its centre may be
  // absent; callers must handle null.
  CQintorDoc* doc = GetAppDocument();
  return doc ? doc->m_pAbsCenterManager : nullptr;
}

CMerch* FindMerchOf(const CMerchKey& key) {
  CAbsCenterManager* center = DocCenter();
  CMerch* merch = nullptr;
  if (!center || key.m_StrMerchCode.IsEmpty()) return nullptr;
  if (!center->GetMerchManager().FindMerch(key.m_StrMerchCode, key.m_iMarketId, merch)) return nullptr;
  return merch;
}

// A chart time's date or time as a landmine line starts with it (its fields are the exchange's clock).
CString MarketText(const CGmtTime& t, bool bDate) {
  struct tm l = {};
  t.GetGmtTm(&l);
  CString s;
  if (bDate)
    s.Format(u"%04d-%02d-%02d", l.tm_year + 1900, l.tm_mon + 1, l.tm_mday);
  else
    s.Format(u"%02d:%02d:%02d", l.tm_hour, l.tm_min, l.tm_sec);
  return s;
}

bool SameTitles(const T_LandMineTitleMap& a, const T_LandMineTitleMap& b) {
  // Equal sizes let one loop bound serve both iterators. The body text in m_Content is not
  // compared, so a body that arrives for a known title still counts as the same set, and
  // OnLandMineChanged can then avoid a full rebuild.
  if (a.size() != b.size()) return false;
  for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
    const CLandMineTitle &x = i->second, &y = j->second;
    if (x.m_iInfoIndex != y.m_iInfoIndex || x.m_StrUpdateTime != y.m_StrUpdateTime ||
        x.m_StrContent != y.m_StrContent || x.m_iConLen != y.m_iConLen)
      return false;
  }
  return true;
}

// The object outlives its window: after the window is destroyed the pointer stays set, so callers
// test GetSafeHwnd as well.
std::unique_ptr<CDlgNotePad>& NotePadOwner() {
  static std::unique_ptr<CDlgNotePad> s;
  return s;
}
// Not an owner. The diary deletes itself in PostNcDestroy, which also resets this pointer.
CDlgDialy*& DialyWindow() {
  static CDlgDialy* s = nullptr;
  return s;
}

}  // namespace

CDlgNotePad::CDlgNotePad(CWnd* pParent) : CDlgNotePad(IDD, pParent) {}

CDlgNotePad::CDlgNotePad(UINT nIDTemplate, CWnd* pParent) : CDialogEx(nIDTemplate, pParent) {}

CDlgNotePad::~CDlgNotePad() = default;

void CDlgNotePad::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, kListId, m_List);
  DDX_Control(pDX, kCaptionId, m_Caption);
}

BOOL CDlgNotePad::OnInitDialog() {
  CDialogEx::OnInitDialog();
  CLanguage::GetInistance().TranslateDialog(m_hWnd, IsDiary() ? u"721" : u"508");
  m_iMode = 1;
  m_RectTopBar.SetRectEmpty();
  m_aNotes.clear();
  LOGFONTW lf = {};
  if (CFont* f = m_Caption.GetFont()) f->GetLogFont(&lf);
  // Small fonts are raised to 15-pixel characters: -12, 0 and 14 all become -15, while -18 stays
  // as it is. Zero is also what remains when the caption has no font.
  if (lf.lfHeight > -15 && lf.lfHeight < 15) lf.lfHeight = -15;
  m_Font.CreateFontIndirect(&lf);
  // Windows keeps only the handle, so m_Font is a member that must live as long as the list and
  // the edit box.
  m_List.SetFont(&m_Font);
  {
    // rows tall enough for the CJK glyphs of the font, with room above and below
    CClientDC dc(&m_List);
    CFont* old = dc.SelectObject(&m_Font);
    TEXTMETRIC tm{};
    if (dc.GetTextMetrics(&tm)) m_List.SetItemHeight(0, static_cast<UINT>(tm.tmHeight + tm.tmExternalLeading + 6));
    if (old) dc.SelectObject(old);
  }
  m_Caption.ModifyStyle(0, SS_WORDELLIPSIS);
  m_MerchKey = CMerchKey();
  m_pMerch = nullptr;
  const DWORD edge = IsDiary() ? WS_EX_CLIENTEDGE : 0;
  // Created hidden and with no size; RelayoutControls places it over the list, and the
  // ShowNoteView and ShowLandMineView calls make it visible.
  m_Content.CreateEx(edge, u"Edit", u"",
                     WS_CHILD | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, CRect(0, 0, 0, 0),
                     this, kContentBoxId);
  m_Content.SetFont(&m_Font);
  RelayoutControls();
  if (CAbsCenterManager* center = DocCenter()) {
    // The centre now holds a pointer to this window, which DisconnectNews must withdraw before the
    // window goes.
    center->AddViewNewsListner(this);
    m_pListeningCenter = center;
  }
  SetTimer(kIdleTimerId, kIdlePeriodMs, nullptr);
  return TRUE;
}

// m_pListeningCenter serves only as a mark that a registration was made and is not dereferenced.
// Clearing it makes a second call do nothing.
void CDlgNotePad::DisconnectNews() {
  // the document's data centre of now: the one listened to may have gone before the window
  if (m_pListeningCenter)
    if (CAbsCenterManager* center = DocCenter()) center->RemoveViewNewsListner(this);
  m_pListeningCenter = nullptr;
}

void CDlgNotePad::OnDestroy() {
  KillTimer(kIdleTimerId);
  DisconnectNews();
  CDialogEx::OnDestroy();
}

void CDlgNotePad::OnSize(UINT nType, int cx, int cy) {
  CDialogEx::OnSize(nType, cx, cy);
  RelayoutControls();
}

void CDlgNotePad::OnGetMinMaxInfo(MINMAXINFO* pInfo) {
  pInfo->ptMinTrackSize.x = m_MinTrack.cx;
  pInfo->ptMinTrackSize.y = m_MinTrack.cy;
}

void CDlgNotePad::RelayoutControls() {
  // WM_SIZE can arrive while the dialog is still being created, before DoDataExchange has attached
  // the list.
  if (!m_List.GetSafeHwnd()) return;
  CRect client;
  GetClientRect(&client);
  CWnd* separator = GetDlgItem(kSeparatorId);
  if (m_RectTopBar.IsRectEmpty()) {
    if (separator) {
      separator->GetWindowRect(&m_RectTopBar);
      ScreenToClient(&m_RectTopBar);
      // Only the top edge matters: the list and the edit box start there. With bottom equal to top
      // the rectangle counts as empty, so the separator is measured again at each layout.
      m_RectTopBar.bottom = m_RectTopBar.top;
    } else {
      m_RectTopBar.SetRect(0, 30, 0, 30);
    }
  }
  if (separator && !IsDiary()) {
    CRect r;
    separator->GetWindowRect(&r);
    ScreenToClient(&r);
    separator->MoveWindow(client.left, r.top, client.Width(), std::max(1, r.Height()));
  }
  const CRect body(client.left, m_RectTopBar.top, client.right, client.bottom);
  m_List.MoveWindow(&body);
  if (m_Content.GetSafeHwnd()) m_Content.MoveWindow(&body);
  CRect first;
  if (CWnd* b = GetDlgItem(kButtonIds[0])) {
    b->GetWindowRect(&first);
    const int w = first.Width(), h = first.Height();
    if (w > 0) {
      // Centres the buttons between the client top and the separator: with the separator at 30 and
      // a height of 22, top is (30 - 22) / 2 = 4.
      const int top = client.top + (m_RectTopBar.top - client.top - h) / 2;
      int right = client.right - w / 2;
      int leftmost = right - w;
      // Places the five buttons from right to left with gaps of 4 pixels. With a client width of
      // 400 and buttons 50 wide, the left edges are 325, 271, 217, 163 and 109, and the caption
      // ends at 109 - 8 = 101. A button that does not exist still takes up its slot.
      for (int i = 4; i >= 0; --i) {
        if (CWnd* btn = GetDlgItem(kButtonIds[i])) btn->MoveWindow(right - w, top, w, h);
        leftmost = right - w;
        right -= w + 4;
      }
      CRect cap;
      m_Caption.GetWindowRect(&cap);
      ScreenToClient(&cap);
      m_Caption.MoveWindow(cap.left, cap.top, std::max(0, leftmost - 8 - cap.left), cap.Height());
    }
  }
  Invalidate();
}

// ---- following the active view ----

void CDlgNotePad::SyncMerch(bool bPost) {
  CMainFrame* frame = CMainFrame::GetInstance();
  CIoViewBase* view = frame ? frame->GetActiveIoView() : nullptr;
  CMerch* merch = view ? view->GetCurrentMerch() : nullptr;
  if (!view || !merch) return;
  // m_pMerch changes only together with the key. Callers that pass bPost false reload by
  // themselves, so nothing is posted for them.
  if (!m_MerchKey.IsSameMerch(CMerchKey(merch->m_iMarketId, merch->m_StrMerchCode))) {
    m_MerchKey = CMerchKey(merch->m_iMarketId, merch->m_StrMerchCode);
    m_pMerch = merch;
    if (bPost) PostMessage(kMsgReloadMerch, 0, 0);
  }
  if (m_iMode == 0 && bPost) {
    const bool trend = IsTrendView(view);
    // All titles belong to views that are not trend views, a single day to trend views. A message
    // is posted when the two do not match.
    if ((m_bAllTitles && trend) || (!m_bAllTitles && !trend)) PostMessage(kMsgViewKindChanged, 0, 0);
  }
}

LRESULT CDlgNotePad::OnViewKindChanged(WPARAM, LPARAM) {
  // The message was posted, so the mode, the active view or its merch may have changed since; all
  // of them are checked again before the switch.
  if (m_iMode != 0) return 0;
  CMainFrame* frame = CMainFrame::GetInstance();
  CIoViewBase* view = frame ? frame->GetActiveIoView() : nullptr;
  if (!view || !view->GetCurrentMerch()) return 0;
  const bool trend = IsTrendView(view);
  if ((m_bAllTitles && trend) || (!m_bAllTitles && !trend)) SetShowMode(0, nullptr, view);
  return 0;
}

void CDlgNotePad::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kIdleTimerId) {
    OnIdleUpdate(0, 0);
    return;
  }
  CDialogEx::OnTimer(nIDEvent);
}

LRESULT CDlgNotePad::OnIdleUpdate(WPARAM, LPARAM) {
  // A hidden window does not follow the active view; it catches up at the first tick after it is
  // shown, or through SetShowMode.
  if (!IsWindowVisible()) return 0;
  SyncMerch(true);
  UpdateButtons();
  return 0;
}

LRESULT CDlgNotePad::OnReloadMerchMsg(WPARAM, LPARAM) {
  ReloadMerch();
  return 0;
}

void CDlgNotePad::ReloadMerch() {
  // The reader is closed before the list is refilled, so it cannot keep showing an entry of the
  // former merch. In landmine mode the list first shows what the merch already holds; the
  // requested titles arrive later through OnNewsResponse.
  if (m_MerchKey.m_StrMerchCode.IsEmpty()) return;
  SetWindowText(GetTitleText());
  ShowListView();
  RefreshList();
  if (m_iMode == 0 && m_pMerch) RequestLandMineTitles(m_pMerch);
}

CString CDlgNotePad::GetTitleText() const {
  // Finds the merch by key instead of using m_pMerch. If it is not found, the title carries the
  // code alone; without a data centre it is empty.
  if (!DocCenter()) return CString();
  CMerch* merch = FindMerchOf(m_MerchKey);
  const CString& code = m_MerchKey.m_StrMerchCode;
  CString s;
  // the merch's name as the reports show it (its display name in the language shown)
  const CString name = merch ? CUtilTool::GetInistance().GetMerchNameUseLanguage(*merch, EGMMDispFirst) : CString();
  if (m_iMode == 0) {
    if (merch)
      s.Format(m_bAllTitles ? u"信息地雷 [%s-%s]" : u"实时信息地雷 [%s-%s]", name.GetString(), code.GetString());
    else
      s.Format(u"信息地雷 [%s]", code.GetString());
    return s;
  }
  const bool chinese = CLanguage::GetInistance().IsChinese() != 0;
  const CString label = chinese ? u"投资日记" : u"投資日記";
  if (merch)
    s.Format(u"%s [%s-%s]", label.GetString(), name.GetString(), code.GetString());
  else
    s.Format(u"%s [%s]", label.GetString(), code.GetString());
  return s;
}

// ---- modes ----

void CDlgNotePad::SetShowMode(int iMode, const CGmtTime* pTime, CIoViewBase* pView) {
  if (iMode != 0) {
    // The mode must be set first, because ShowListView and ReloadMerch choose their content by it.
    // Any value other than 0 is stored as 1, the value the note commands test for.
    m_iMode = 1;
    ShowListView();
    SyncMerch(false);
    ReloadMerch();
    if (pTime) {
      // SaveDay is applied to the wanted time and to each note's time alike, so the two are
      // compared by day. The first matching line from the top is selected and scrolled to the top;
      // with no match the selection stays as ReloadMerch left it.
      CGmtTime day = *pTime;
      SaveDay(day);
      const int lines = m_List.GetCount();
      for (int i = 0; i < lines; ++i) {
        const T_UserNoteInfo* note = FindNote(static_cast<uint32_t>(m_List.GetItemData(i)));
        if (!note) continue;
        CGmtTime t = note->m_Time;
        SaveDay(t);
        if (t == day) {
          m_List.SetCurSel(i);
          m_List.SetTopIndex(i);
          break;
        }
      }
    }
    UpdateButtons();
    return;
  }
  m_iMode = 0;
  // Starts from all titles with no day. Only a trend view narrows this to one day, taken from
  // pTime or else from the view's opening time.
  m_bAllTitles = 1;
  m_Day = CGmtTime(0);
  if (!pView)
    if (CMainFrame* frame = CMainFrame::GetInstance()) pView = frame->GetActiveIoView();
  if (pView && IsTrendView(pView)) {
    m_bAllTitles = 0;
    if (pTime) {
      m_Day = *pTime;
    } else {
      CMarketIOCTimeInfo info;
      auto* trend = dynamic_cast<CIoViewTrend*>(pView);
      if (trend && trend->GetTradingTimeInfo(info) && info.m_TimeOpen.m_time.GetTime() != 0)
        m_Day = info.m_TimeOpen.m_time;
      else
        m_bAllTitles = 1;
    }
  }
  ShowListView();
  SyncMerch(false);
  ReloadMerch();
  if (pTime) {
    // FindString compares the start of a line, so a clock time such as 09:30:00 is tried first,
    // and the date only if no line begins with it.
    int line = m_List.FindString(-1, MarketText(*pTime, false).GetString());
    if (line < 0) line = m_List.FindString(-1, MarketText(*pTime, true).GetString());
    if (line >= 0) m_List.SetCurSel(line);
  }
  UpdateButtons();
}

// ---- the list ----

CString CDlgNotePad::GetNoteLineText(const T_UserNoteInfo& note) const {
  static const char16_t* const kWeekdays[] = {u"星期日", u"星期一", u"星期二", u"星期三",
                                              u"星期四", u"星期五", u"星期六"};
  struct tm l = {};
  note.m_Time.GetLocalTm(&l);
  CString s;
  // The weekday index is folded into 0 to 6 whatever its sign, so the table cannot be overrun: 3
  // stays 3, and -1 gives (-1 + 7) % 7 = 6.
  s.Format(u"%04d.%02d.%02d %02d:%02d:%02d [%s %s]  %s", l.tm_year + 1900, l.tm_mon + 1, l.tm_mday, l.tm_hour,
           l.tm_min, l.tm_sec, kWeekdays[(l.tm_wday % 7 + 7) % 7], GetNoteWeatherName(note.m_iWeather).GetString(),
           note.m_StrTitle.GetString());
  return LgConvertTS(s);
}

// The pointer leads into m_aNotes and is void once that array is queried again or cleared. Copy
// the note first if it is needed beyond that.
T_UserNoteInfo* CDlgNotePad::FindNote(uint32_t uiId) {
  for (T_UserNoteInfo& n : m_aNotes)
    if (n.m_uiId == uiId) return &n;
  return nullptr;
}

T_UserNoteInfo* CDlgNotePad::SelectedNote() {
  const int sel = m_List.GetCurSel();
  if (sel < 0) return nullptr;
  return FindNote(static_cast<uint32_t>(m_List.GetItemData(sel)));
}

void CDlgNotePad::RefreshList() {
  if (m_iMode == 0) return RefreshLandMineList();
  CUserNoteStore::Instance().QueryNotes(m_MerchKey, m_aNotes);
  {
    CNoRedrawScope still(&m_List);
    const int sel = m_List.GetCurSel();
    const bool hadSel = sel >= 0;
    // The selection is remembered by note id, because line numbers shift when notes are added or
    // removed.
    const DWORD_PTR selId = hadSel ? m_List.GetItemData(sel) : 0;
    m_List.ResetContent();
    int select = -1;
    for (size_t i = m_aNotes.size(); i > 0; --i) {
      const T_UserNoteInfo& n = m_aNotes[i - 1];
      const int line = m_List.AddString(GetNoteLineText(n).GetString());
      m_List.SetItemData(line, n.m_uiId);
      if (hadSel && n.m_uiId == selId) select = line;
    }
    if (select < 0 && m_List.GetCount() > 0) select = 0;
    m_List.SetCurSel(select);
  }
  m_List.Invalidate();
  // An open reader follows the new selection, or gives way to the list when nothing is left to
  // select.
  if (!IsListShown()) {
    if (T_UserNoteInfo* n = SelectedNote())
      ShowNoteView(*n, true);
    else
      ShowListView();
  }
  UpdateButtons();
}

// Children of a hidden window report themselves invisible, so the list's own state would mislead
// then; a hidden window counts as showing its list.
bool CDlgNotePad::IsListShown() const { return !IsWindowVisible() || m_List.IsWindowVisible(); }

CString CDlgNotePad::ShownText(const CString& Str) const { return IsDiary() ? LgConvertTS(Str) : Str; }

void CDlgNotePad::ShowListView() {
  // Read before the edit box is hidden, so that the keyboard focus can pass to the list and is not
  // left on a hidden control.
  const bool hadFocus = m_Content.GetSafeHwnd() && ::GetFocus() == m_Content.GetSafeHwnd();
  if (m_Content.GetSafeHwnd()) m_Content.ShowWindow(SW_HIDE);
  m_List.ShowWindow(SW_SHOW);
  if (hadFocus) m_List.SetFocus();
  if (IsDiary()) {
    m_Caption.ShowWindow(SW_HIDE);
  } else {
    m_Caption.ShowWindow(SW_SHOW);
    m_Caption.SetWindowText(GetTitleText());
  }
}

void CDlgNotePad::ShowNoteView(T_UserNoteInfo& note, bool bLoad) {
  const bool hadFocus = ::GetFocus() == m_List.GetSafeHwnd();
  m_List.ShowWindow(SW_HIDE);
  m_Content.ShowWindow(SW_SHOW);
  m_Caption.ShowWindow(SW_SHOW);
  if (hadFocus) m_Content.SetFocus();
  // The body is loaded from the store only when it is wanted and still empty. The note is passed
  // by reference, so a loaded body stays in the caller's note for the next showing.
  if (bLoad && note.m_StrContent.IsEmpty()) CUserNoteStore::Instance().LoadNoteContent(note);
  m_Caption.SetWindowText(GetNoteLineText(note));
  m_Content.SetWindowText(ShownText(note.m_StrContent.IsEmpty() ? CString(u"[无内容]") : note.m_StrContent));
}

void CDlgNotePad::ToggleView() {
  if (!IsListShown()) return ShowListView();
  if (m_iMode == 0) {
    if (const CLandMineTitle* t = GetSelectedLandMine()) {
      // A copy, so that the view does not depend on an element of m_aLandMines, which is rebuilt
      // when news arrives.
      const CLandMineTitle copy = *t;
      ShowLandMineView(copy, false);
    }
    return;
  }
  if (T_UserNoteInfo* n = SelectedNote()) ShowNoteView(*n, true);
}

// Sets the states that BuildContextMenu later reads back from the buttons, so this must run before
// the menu is built.
void CDlgNotePad::UpdateButtons() {
  const bool selected = m_List.GetSafeHwnd() && m_List.GetCurSel() >= 0;
  auto enable = [this](UINT id, bool on) {
    if (CWnd* b = GetDlgItem(id)) b->EnableWindow(on ? TRUE : FALSE);
  };
  enable(kToggleId, selected);
  const bool notes = m_iMode == 1;
  enable(kWriteId, notes && !m_MerchKey.m_StrMerchCode.IsEmpty());  // a note belongs to a merch
  enable(kModifyId, notes && selected);
  enable(kDeleteId, notes && selected);
  enable(kClearId, notes && m_List.GetSafeHwnd() && m_List.GetCount() > 0);
}

// ---- commands ----

BOOL CDlgNotePad::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == kListId && code == LBN_DBLCLK) {
    ToggleView();
    return TRUE;
  }
  if (id == kListId && code == LBN_SELCHANGE) {
    UpdateButtons();
    return TRUE;
  }
  for (UINT b : kButtonIds)
    if (id == b && code == BN_CLICKED) {
      RunCommand(id);
      return TRUE;
    }
  if ((id == kFloatId || id == kHideId) && code == BN_CLICKED) {
    RunCommand(id);
    return TRUE;
  }
  return CDialogEx::OnCommand(wParam, lParam);
}

void CDlgNotePad::RunCommand(UINT nId) {
  CMainFrame* frame = CMainFrame::GetInstance();
  const bool child = (GetStyle() & WS_CHILD) != 0;
  // Buttons and context menu both end up here. The commands in this first switch work in either
  // mode; those in the second change notes and are stopped by the mode check between them.
  switch (nId) {
    case kToggleId: ToggleView(); return;
    case kFloatId:
      if (child && !IsDiary() && frame) frame->ToggleContainerDock();
      return;
    case kHideId:
      if (child && !IsDiary() && frame) frame->ShowInContainerBar(nullptr);
      return;
    default: break;
  }
  if (m_iMode != 1) return;
  switch (nId) {
    case kWriteId: OnWriteNote(); return;
    case kModifyId: OnModifyNote(); return;
    case kDeleteId:
      if (LgMessageBox(u"您确定删除该投资日记吗？", CString(), MB_YESNO | MB_ICONQUESTION) == IDYES) OnDeleteNote();
      return;
    case kClearId:
      if (LgMessageBox(u"您确定清除该商品的所有投资日记吗？", CString(), MB_YESNO | MB_ICONQUESTION) == IDYES)
        OnClearNotes();
      return;
    default: return;
  }
}

void CDlgNotePad::OnWriteNote() {
  T_UserNoteInfo note;
  note.ResetUserNote();
  // The note belongs to the merch shown when the command starts, and this key is what the later
  // query filters by.
  note.m_MerchKey = m_MerchKey;
  if (!EditUserNote(note)) return;
  if (!CUserNoteStore::Instance().AddNote(note)) {
    LgMessageBox(u"添加投资日记失败！", CString(), MB_OK);
    return;
  }
  CUserNoteStore::Instance().QueryNotes(m_MerchKey, m_aNotes);
  bool inserted = false;
  int line = 0;
  for (size_t i = m_aNotes.size(); i > 0; --i, ++line) {
    const T_UserNoteInfo& n = m_aNotes[i - 1];
    if (line < m_List.GetCount() && static_cast<uint32_t>(m_List.GetItemData(line)) == n.m_uiId) continue;
    const int at = m_List.InsertString(line, GetNoteLineText(n).GetString());
    if (at >= 0) {
      m_List.SetItemData(at, n.m_uiId);
      inserted = true;
    }
    break;
  }
  if (!inserted) RefreshList();
  UpdateButtons();
  RedrawActiveView();
  LgMessageBox(u"添加投资日记成功", CString(), MB_OK);
}

void CDlgNotePad::UpdateNoteLine(int iLine, const T_UserNoteInfo& note) {
  const bool selected = m_List.GetCurSel() == iLine;
  // A list box cannot change a string in place, so the line is removed and inserted again. That
  // loses its item data and selection, and both are restored here.
  m_List.DeleteString(iLine);
  const int at = m_List.InsertString(iLine, GetNoteLineText(note).GetString());
  if (at < 0) return;
  m_List.SetItemData(at, note.m_uiId);
  if (selected) m_List.SetCurSel(at);
  if (!IsListShown())
    if (T_UserNoteInfo* n = FindNote(note.m_uiId)) ShowNoteView(*n, true);
}

void CDlgNotePad::OnModifyNote() {
  const int sel = m_List.GetCurSel();
  T_UserNoteInfo* found = SelectedNote();
  if (sel < 0 || !found) return;
  if (found->m_StrContent.IsEmpty()) CUserNoteStore::Instance().LoadNoteContent(*found);
  ShowNoteView(*found, false);
  // QueryNotes below refills m_aNotes and makes found void, so the comparison and the edit work on
  // copies.
  const T_UserNoteInfo before = *found;
  T_UserNoteInfo edited = before;
  if (!EditUserNote(edited)) return;
  if (!CUserNoteStore::Instance().ModifyNote(edited)) return;
  CUserNoteStore::Instance().QueryNotes(m_MerchKey, m_aNotes);
  // A new time can move the note to another place, so the list is rebuilt; otherwise its own line
  // is replaced where it stands.
  if (!(edited.m_Time == before.m_Time)) {
    const bool content = !IsListShown();
    RefreshList();
    if (content)
      if (T_UserNoteInfo* n = FindNote(edited.m_uiId)) ShowNoteView(*n, true);
  } else {
    UpdateNoteLine(sel, edited);
  }
  RedrawActiveView();
  LgMessageBox(u"修改投资日记成功", CString(), MB_OK);
}

void CDlgNotePad::OnDeleteNote() {
  const int sel = m_List.GetCurSel();
  T_UserNoteInfo* found = SelectedNote();
  if (sel < 0 || !found) return;
  // Copied because the store call and the query after it must not depend on an element of
  // m_aNotes.
  const T_UserNoteInfo note = *found;
  m_List.DeleteString(sel);
  CUserNoteStore::Instance().DeleteNote(note);
  CUserNoteStore::Instance().QueryNotes(m_MerchKey, m_aNotes);
  RefreshList();
  ShowListView();
  RedrawActiveView();
}

void CDlgNotePad::OnClearNotes() {
  m_List.ResetContent();
  m_aNotes.clear();
  CUserNoteStore::Instance().DeleteMerchNotes(m_MerchKey);
  ShowListView();
  UpdateButtons();
  RedrawActiveView();
}

void CDlgNotePad::RedrawActiveView() {
  if (m_iMode != 1) return;
  if (CMainFrame* frame = CMainFrame::GetInstance())
    if (CIoViewBase* view = frame->GetActiveIoView()) view->RedrawAll();
}

// ---- context menu ----

bool CDlgNotePad::GetContextMenuPoint(CPoint ptRequest, CPoint& ptMenu) {
  CRect list;
  m_List.GetWindowRect(&list);
  // Windows sends -1, -1 when the menu is opened from the keyboard; it then appears at the list's
  // corner. A click outside the list opens no menu.
  if (ptRequest.x == -1 && ptRequest.y == -1) {
    ptMenu = list.TopLeft();
    return true;
  }
  if (!list.PtInRect(ptRequest)) return false;
  ptMenu = ptRequest;
  return true;
}

// Takes texts and enabled states from the buttons, so both offer the same commands. A missing
// button gives a greyed entry.
void CDlgNotePad::BuildContextMenu(CMenu& menu) {
  menu.CreatePopupMenu();
  for (UINT id : kButtonIds) {
    CWnd* b = GetDlgItem(id);
    CString text;
    if (b) b->GetWindowText(text);
    const bool enabled = b && b->IsWindowEnabled();
    menu.AppendMenu(MF_STRING | (enabled ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)), id, text.GetString());
    if (id == kToggleId) menu.AppendMenu(MF_SEPARATOR);
  }
  ::SetMenuDefaultItem(menu.GetSafeHmenu(), 0, TRUE);
}

void CDlgNotePad::OnContextMenu(CWnd*, CPoint pt) {
  CPoint at;
  if (!GetContextMenuPoint(pt, at)) return;
  UpdateButtons();
  CNewMenu menu;
  BuildContextMenu(menu);
  // TPM_RETURNCMD makes the call return the chosen id, or 0 when the menu is dismissed, and no
  // command message is sent. RunCommand is therefore called directly.
  const UINT chosen = menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, this);
  if (chosen) RunCommand(chosen);
}

// ---- keys, closing, docking ----

BOOL CDlgNotePad::PreTranslateMessage(MSG* pMsg) {
  // The double-click goes to the edit box, not to the dialog, so it is caught here before
  // dispatch.
  if (pMsg->message == WM_LBUTTONDBLCLK && m_Content.GetSafeHwnd() && pMsg->hwnd == m_Content.GetSafeHwnd()) {
    ToggleView();
    return TRUE;
  }
  // Return and Escape are swallowed so that the dialog's default handling does not act on them. No
  // member may be used after OnCancel, because in the diary it destroys this object.
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
    if (pMsg->wParam == VK_ESCAPE) OnCancel();
    return TRUE;
  }
  return CDialogEx::PreTranslateMessage(pMsg);
}

// The base class would call EndDialog, which only hides a modeless dialog and does not destroy it.
void CDlgNotePad::OnCancel() { OnClose(); }

void CDlgNotePad::OnClose() {
  if (IsDiary()) {
    m_aNotes.clear();
    // The diary deletes itself during this call, so nothing may touch the object afterwards.
    DestroyWindow();
    return;
  }
  if (GetStyle() & WS_CHILD)
    if (CMainFrame* frame = CMainFrame::GetInstance()) frame->ShowInContainerBar(nullptr);
}

void CDlgNotePad::OnLButtonDblClk(UINT nFlags, CPoint pt) {
  if (!IsDiary()) {
    CWnd* hit = ChildWindowFromPoint(pt, CWP_SKIPINVISIBLE);
    // Only the bare surface and the caption text count; a double-click on another visible child
    // does not toggle docking.
    if (!hit || hit == this || hit == &m_Caption) {
      RunCommand(kFloatId);
      return;
    }
  }
  CDialogEx::OnLButtonDblClk(nFlags, pt);
}

LRESULT CDlgNotePad::OnNcHitTest(CPoint pt) {
  const LRESULT hit = CDialogEx::OnNcHitTest(pt);
  // The pad's title bar is reported as client area, so it cannot be dragged by it, and a
  // double-click there arrives in OnLButtonDblClk.
  if (!IsDiary() && hit == HTCAPTION) return HTCLIENT;
  return hit;
}

// ---- landmine mode ----

void CDlgNotePad::OnNewsResponse(int, const CMmiNewsBase* pResp, CMerch* pMerch) {
  if (!pResp || pResp->m_eNewsType != ENTRespLandMine) return;
  // Answers for another merch are dropped by comparing pointers. The rest is posted, so the list
  // is updated from the message loop and not inside the centre's callback.
  if (!m_hWnd || m_iMode != 0 || !pMerch || pMerch != m_pMerch) return;
  PostMessage(kMsgLandMineChanged, 0, 0);
}

void CDlgNotePad::RequestLandMineTitles(CMerch* pMerch) {
  CAbsCenterManager* center = DocCenter();
  if (!m_hWnd || !pMerch || !center) return;
  CMmiNewsReqLandMine req;
  req.m_iMarketId = pMerch->m_iMarketId;
  req.m_StrMerchCode = pMerch->m_StrMerchCode;
  req.m_iInfoIndex = 4;
  req.m_iCount = 200;
  req.m_iTimeType = 2;
  // Sends midnight of the day after the server's: at 15:20 on the 9th, one day is added and the
  // text reads the 10th at 00:00:00.
  CGmtTime next = center->GetServerTime() + CGmtTimeSpan(1, 0, 0, 0);
  SaveDay(next);
  struct tm g = {};
  next.GetGmtTm(&g);
  req.m_StrTime1.Format(u"%04d-%02d-%02d 00:00:00", g.tm_year + 1900, g.tm_mon + 1, g.tm_mday);
  center->RequestNews(&req, -1);
}

// The body is not returned here. It arrives as news for the merch and reaches the reader through
// OnLandMineChanged.
void CDlgNotePad::RequestLandMineContent(CMerch* pMerch, const CLandMineTitle& title) {
  CAbsCenterManager* center = DocCenter();
  if (!m_hWnd || !pMerch || !center) return;
  CMmiNewsReqLandMine req;
  req.m_iMarketId = pMerch->m_iMarketId;
  req.m_StrMerchCode = pMerch->m_StrMerchCode;
  req.m_iInfoIndex = title.m_iInfoIndex;
  req.m_iCount = 10000;
  req.m_iTimeType = 0;
  center->RequestNews(&req, -1);
}

void CDlgNotePad::RefreshLandMineList() {
  CString remembered;
  const int sel = m_List.GetCurSel();
  // Landmine lines carry no id, so the selection is remembered by the line's text.
  if (sel >= 0) m_List.GetText(sel, remembered);
  m_mapLandMines.clear();
  // A copy of the merch's map, kept so that OnLandMineChanged can tell new titles from new bodies.
  if (m_pMerch) m_mapLandMines = m_pMerch->m_mapLandMine;
  {
    CNoRedrawScope still(&m_List);
    m_aLandMines.RemoveAll();
    m_List.ResetContent();
    BuildLandMineArray(m_mapLandMines, m_bAllTitles, m_Day, m_aLandMines);
    // Lines are added in array order. GetSelectedLandMine uses the line number as index into
    // m_aLandMines, so the two must stay in step.
    for (INT_PTR i = 0; i < m_aLandMines.GetSize(); ++i)
      m_List.AddString(GetLandMineLineText(m_aLandMines[i], m_bAllTitles).GetString());
    int select = m_List.GetCount() > 0 ? 0 : -1;
    if (!remembered.IsEmpty()) {
      const int found = m_List.FindString(-1, remembered.GetString());
      if (found >= 0) select = found;
    }
    m_List.SetCurSel(select);
  }
  m_List.Invalidate();
  if (!IsListShown()) {
    if (const CLandMineTitle* t = GetSelectedLandMine()) {
      const CLandMineTitle copy = *t;
      ShowLandMineView(copy, false);
    } else {
      // Nothing is selected, so there is no title to read; with the reader open, ToggleView goes
      // back to the list.
      ToggleView();
    }
  }
}

const CLandMineTitle* CDlgNotePad::GetSelectedLandMine() const {
  const int sel = m_List.GetCurSel();
  if (sel < 0 || sel >= m_aLandMines.GetSize()) return nullptr;
  return &m_aLandMines[sel];
}

void CDlgNotePad::ShowLandMineView(const CLandMineTitle& title, bool bForce) {
  const bool hadFocus = ::GetFocus() == m_List.GetSafeHwnd();
  m_List.ShowWindow(SW_HIDE);
  m_Content.ShowWindow(SW_SHOW);
  m_Caption.ShowWindow(SW_SHOW);
  if (hadFocus) m_Content.SetFocus();
  // Asks for the body if none is held yet, or always when bForce is set. Until the answer comes,
  // the edit box shows the text held now, which may be empty.
  if (title.m_Content.m_iConLen == 0 || bForce) RequestLandMineContent(m_pMerch, title);
  m_Caption.SetWindowText(GetLandMineLineText(title, m_bAllTitles));
  m_Content.SetWindowText(title.m_Content.m_StrContent);
}

LRESULT CDlgNotePad::OnLandMineChanged(WPARAM, LPARAM) {
  if (!m_pMerch || m_iMode != 0) return 0;
  // Titles were added, removed or changed, so the whole list is rebuilt. Otherwise only bodies can
  // differ, and the lines may stay.
  if (!SameTitles(m_pMerch->m_mapLandMine, m_mapLandMines)) {
    RefreshLandMineList();
    return 0;
  }
  const int sel = m_List.GetCurSel();
  CLandMineTitle before;
  // Copied before the array is refilled, so the old and the new state of the selected title can be
  // compared. Only an open reader needs the update; in the list view the new body is just stored.
  if (const CLandMineTitle* t = GetSelectedLandMine()) before = *t;
  m_mapLandMines = m_pMerch->m_mapLandMine;
  BuildLandMineArray(m_mapLandMines, m_bAllTitles, m_Day, m_aLandMines);
  if (!IsListShown() && sel >= 0 && sel < m_aLandMines.GetSize() && !(m_aLandMines[sel] == before)) {
    const CLandMineTitle now = m_aLandMines[sel];
    UpdateLandMineLine(now);
  }
  return 0;
}

void CDlgNotePad::UpdateLandMineLine(const CLandMineTitle& title) {
  for (INT_PTR i = 0; i < m_aLandMines.GetSize(); ++i) {
    const CLandMineTitle& t = m_aLandMines[i];
    // A title is recognised by time, index and text, not by its body, since the body is what has
    // changed. The first match is replaced and the search ends.
    if (t.m_StrUpdateTime != title.m_StrUpdateTime || t.m_iInfoIndex != title.m_iInfoIndex ||
        t.m_StrContent != title.m_StrContent)
      continue;
    const int line = static_cast<int>(i);
    const bool selected = m_List.GetCurSel() == line;
    m_aLandMines[i] = title;
    m_List.DeleteString(line);
    m_List.InsertString(line, GetLandMineLineText(title, m_bAllTitles).GetString());
    if (selected) m_List.SetCurSel(line);
    if (!IsListShown()) ShowLandMineView(title, false);
    return;
  }
}

// ---- the diary ----

CDlgDialy::CDlgDialy(CWnd* pParent) : CDlgNotePad(IDD, pParent) {}

void CDlgDialy::PostNcDestroy() {
  // This runs after the window is gone. The shared pointer is cleared before the delete, so
  // GetDialyDlg does not hand out a dead window.
  if (DialyWindow() == this) DialyWindow() = nullptr;
  delete this;
}

// ---- opening ----

void ShowNotePadDlg(int iMode, const CGmtTime* pTime, CIoViewBase* pView) {
  CMainFrame* frame = CMainFrame::GetInstance();
  if (!frame || !frame->GetSafeHwnd()) return;
  std::unique_ptr<CDlgNotePad>& pad = NotePadOwner();
  if (!pad) pad = std::make_unique<CDlgNotePad>(frame);
  // An existing window is reused, and one that was destroyed is created again on the same object.
  // It must exist before it joins the container bar and before SetShowMode fills its controls.
  if (!pad->GetSafeHwnd() && !pad->Create(CDlgNotePad::IDD, frame)) return;
  frame->AddToContainerBar(pad.get());
  frame->ShowInContainerBar(pad.get());
  pad->SetShowMode(iMode, pTime, pView);
  pad->ShowWindow(SW_SHOW);
}

void ShowDialyDlg(int iMode, const CGmtTime* pTime, CIoViewBase* pView) {
  CMainFrame* frame = CMainFrame::GetInstance();
  if (!frame || !frame->GetSafeHwnd()) return;
  CDlgDialy*& dialy = DialyWindow();
  if (!dialy) {
    auto* made = new CDlgDialy(frame);
    if (!made->Create(CDlgDialy::IDD, frame)) {
      delete made;
      return;
    }
    dialy = made;
    CRect over, own;
    frame->GetWindowRect(&over);
    made->GetWindowRect(&own);
    // Centres the new window over the frame: with the frame's centre at x 960 and a width of 600,
    // the left edge is 660. This happens only at creation, so a later call leaves the window where
    // the user moved it.
    made->SetWindowPos(nullptr, over.CenterPoint().x - own.Width() / 2, over.CenterPoint().y - own.Height() / 2, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  dialy->SetShowMode(iMode, pTime, pView);
  dialy->ShowWindow(SW_SHOW);
}

CDlgNotePad* GetNotePadDlg() {
  CDlgNotePad* pad = NotePadOwner().get();
  // A pad object without a window is reported as null.
  return pad && pad->GetSafeHwnd() ? pad : nullptr;
}
CDlgNotePad* GetDialyDlg() { return DialyWindow(); }
