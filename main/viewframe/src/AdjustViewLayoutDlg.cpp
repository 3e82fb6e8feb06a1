/*
 * Runs a modeless dialog that rearranges one page pane: ticking a view type replaces the pane's
 * views, buttons split it or handle its tabs, and a combo sets its link group. OpenFor creates the
 * window, whose OnInitDialog fills the controls, and then hands over the pane through SetTarget.
 * SetTarget copies the pane's state into the controls, and OnItemChanged calls it again after a
 * change. m_bArmed is 0 while code sets the ticks, so these are not taken for clicks. The object
 * deletes itself once its window is gone.
 */
#include "AdjustViewLayoutDlg.h"

#include "Dialog.h"
#include "IoViewBase.h"
#include "IoViewManager.h"
#include "IoViewTypeLookup.h"
#include "Language.h"
#include "MPIChildFrame.h"
#include "QintorView.h"
#include "TabSplitWnd.h"
#include "ViewFrameHost.h"

BEGIN_MESSAGE_MAP(CAdjustViewLayoutDlg, CDialog)
ON_WM_CLOSE()
ON_BN_CLICKED(CAdjustViewLayoutDlg::IDC_ABOVE, OnAbove)
ON_BN_CLICKED(CAdjustViewLayoutDlg::IDC_BELOW, OnBelow)
ON_BN_CLICKED(CAdjustViewLayoutDlg::IDC_LEFT, OnLeft)
ON_BN_CLICKED(CAdjustViewLayoutDlg::IDC_RIGHT, OnRight)
ON_BN_CLICKED(CAdjustViewLayoutDlg::IDC_DELETE_VIEW, OnDeleteView)
ON_BN_CLICKED(CAdjustViewLayoutDlg::IDC_ADD_TAB, OnAddTab)
ON_BN_CLICKED(CAdjustViewLayoutDlg::IDC_DELETE_TAB, OnDeleteTab)
ON_BN_CLICKED(CAdjustViewLayoutDlg::IDC_TABS, OnToggleTabs)
ON_CBN_SELCHANGE(CAdjustViewLayoutDlg::IDC_GROUP, OnGroupChange)
ON_NOTIFY(LVN_ITEMCHANGED, CAdjustViewLayoutDlg::IDC_VIEWS, OnItemChanged)
ON_NOTIFY(LVN_ITEMCHANGING, CAdjustViewLayoutDlg::IDC_VIEWS, OnItemChanging)
END_MESSAGE_MAP()

namespace {

struct T_Item {
  const char16_t* pszClass;
  // 0xFFFF marks controls that no code looks up by id; several rows share it.
  int iId;
  const char16_t* pszText;
  DWORD dwStyle;
  // In dialog units, not pixels, as the dialog template expects.
  short x, y, cx, cy;
};
// clang-format off
const T_Item kItems[] = {
  {u"SysListView32", 1003, u"", LVS_REPORT | LVS_SINGLESEL | LVS_NOCOLUMNHEADER | WS_BORDER | WS_TABSTOP, 8, 9, 78, 109},
  {u"Static",   1007, u"",             SS_LEFT, 4, 3, 77, 14},
  {u"Button",   1029, u"删除视图",     WS_TABSTOP, 98, 68, 50, 14},
  {u"Button",   1031, u"添加标签页",   WS_TABSTOP, 7, 95, 50, 14},
  {u"ComboBox", 1160, u"",             CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 147, 96, 59, 85},
  {u"Static",   0xFFFF, u"设置视图分组:", SS_LEFT, 95, 99, 52, 9},
  {u"Button",   1012, u"添加上视图",   WS_TABSTOP, 97, 20, 50, 14},
  {u"Button",   1014, u"添加下视图",   WS_TABSTOP, 153, 20, 50, 14},
  {u"Button",   1132, u"添加左视图",   WS_TABSTOP, 97, 45, 50, 14},
  {u"Button",   1159, u"添加右视图",   WS_TABSTOP, 153, 45, 50, 14},
  {u"Button",   1265, u"删除标签页",   WS_TABSTOP, 63, 95, 50, 14},
  {u"Button",   0xFFFF, u"视图管理",   BS_GROUPBOX, 92, 5, 118, 113},
  {u"Button",   0xFFFF, u"标签页管理", BS_GROUPBOX, 1, 77, 118, 46},
  {u"Button",   1129, u"显示标签",     WS_TABSTOP, 153, 68, 50, 14},
};
// the hidden ones of the template
const int kHidden[] = {1007, 1031, 1265};
// clang-format on

const int kOffered[] = {33351, 33352, 33353, 33355, 33357, 33358, 33368, 33367, 33370, 33373, 33375, 33384,
                        33381, 33382, 33383, 33380, 33385, 33359, 33360, 33379, 33361, 33362, 33363, 33364};

}  // namespace

CAdjustViewLayoutDlg::CAdjustViewLayoutDlg() : CDialog() {}

const DLGTEMPLATE* CAdjustViewLayoutDlg::GetTemplate() {
  // Built on the first call and kept in the member, because the returned pointer points into that
  // buffer.
  if (m_aTemplate.empty()) {
    QtDialogTemplate t;
    t.style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
    t.cx = 217, t.cy = 127;
    t.caption = u"版面布局调整";
    t.pointSize = 9;
    t.face = u"宋体";
    for (const T_Item& i : kItems) {
      QtDialogItem d;
      bool hidden = false;
      for (int h : kHidden) hidden = hidden || h == i.iId;
      d.style = WS_CHILD | (hidden ? 0 : WS_VISIBLE) | i.dwStyle;
      // This group box shares id 0xFFFF with others, so kHidden cannot name it; its text picks it
      // out instead.
      if (i.iId == 0xFFFF && i.dwStyle == BS_GROUPBOX && std::u16string(i.pszText) == u"标签页管理")
        d.style &= ~WS_VISIBLE;
      d.x = i.x, d.y = i.y, d.cx = i.cx, d.cy = i.cy;
      d.id = static_cast<DWORD>(i.iId);
      d.className = i.pszClass;
      d.text = i.pszText;
      t.items.push_back(d);
    }
    m_aTemplate = QtBuildDialogTemplate(t);
  }
  return reinterpret_cast<const DLGTEMPLATE*>(m_aTemplate.data());
}

BOOL CAdjustViewLayoutDlg::CreateModeless(CWnd* pOwner) { return CreateIndirect(GetTemplate(), pOwner); }

// Returns null when a dialog is already open or the window cannot be created. The caller must not
// delete the result, since PostNcDestroy does.
CAdjustViewLayoutDlg* CAdjustViewLayoutDlg::OpenFor(CQintorView* pPane, CWnd* pOwner) {
  if (s_pShown) return nullptr;
  auto* d = new CAdjustViewLayoutDlg();
  s_pShown = d;
  if (!d->CreateModeless(pOwner)) {
    s_pShown = nullptr;
    delete d;
    return nullptr;
  }
  d->SetTarget(pPane);
  d->ShowWindow(SW_SHOW);
  return d;
}

BOOL CAdjustViewLayoutDlg::OnInitDialog() {
  m_aOffered.assign(std::begin(kOffered), std::end(kOffered));
  m_bArmed = 0;
  m_List.SubclassDlgItem(IDC_VIEWS, this);
  m_Combo.SubclassDlgItem(IDC_GROUP, this);
  // The check boxes are state images: 1 is unticked and 2 is ticked. OnItemChanged relies on them
  // to recognise a click.
  m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_CHECKBOXES);
  m_List.InsertColumn(0, LgConvertTS(u"显示项目"), LVCFMT_LEFT, 96);
  // Rows follow the order of the type table, not of kOffered, which only filters. The item data
  // keeps the view's command id for OnItemChanged.
  for (int i = 0; i < GetIoViewTypeCount(); ++i) {
    const T_IoViewObject* row = GetIoViewTypeInfoByIndex(i);
    if (!row || std::find(m_aOffered.begin(), m_aOffered.end(), row->m_nID) == m_aOffered.end()) continue;
    const int at = m_List.InsertItem(m_List.GetItemCount(), row->m_StrMenuText);
    m_List.SetItemData(at, static_cast<DWORD_PTR>(row->m_nID));
  }
  CDialog::OnInitDialog();
  m_bArmed = 1;
  CenterWindow();
  m_Combo.SetItemData(m_Combo.AddString(LgConvertTS(u"null")), 0);
  // Entry 0 stands for group 0 (no group), so here index and group id agree: entry 5 holds group
  // 5.
  for (int g = 1; g <= 16; ++g) {
    CString s;
    s.Format(u"%d", g);
    m_Combo.SetItemData(m_Combo.AddString(s), static_cast<DWORD_PTR>(g));
  }
  m_Combo.SetCurSel(0);
  // Does nothing when called from OpenFor, as the pane is set only after creation; SetTarget calls
  // it again.
  UpdateTabButton();
  return TRUE;
}

// The caption names what the next click does: with tab position 0 it offers to show the tabs, with
// 4 to hide them. Other positions leave the caption as it is.
void CAdjustViewLayoutDlg::UpdateTabButton() {
  if (!m_pTarget) return;
  const int mode = m_pTarget->GetManager().GetTabPosition();
  if (mode == 0)
    SetDlgItemText(IDC_TABS, LgConvertTS(u"显示标签"));
  else if (mode == 4)
    SetDlgItemText(IDC_TABS, LgConvertTS(u"隐藏标签"));
}

void CAdjustViewLayoutDlg::SetTarget(CQintorView* pPane) {
  // SetCheck below raises the same notification as a click. Without this, showing a pane's state
  // would remove and create its views.
  m_bArmed = 0;
  if (!pPane) {
    m_pTarget = nullptr;
    // WM_CLOSE ends in PostNcDestroy, which deletes this object, so no member may be touched after
    // it.
    if (m_hWnd) SendMessage(WM_CLOSE);
    return;
  }
  m_pTarget = pPane;
  for (int i = 0; i < m_List.GetItemCount(); ++i) m_List.SetCheck(i, FALSE);
  UpdateTabButton();
  CIoViewManager& m = pPane->GetManager();
  // A group id that is not in the combo leaves the former selection.
  for (int i = 0; i < m_Combo.GetCount(); ++i)
    if (static_cast<int>(m_Combo.GetItemData(i)) == m.GetGroupId()) m_Combo.SetCurSel(i);
  for (int v = 0; v < m.GetIoViewCount(); ++v) {
    // Views and rows are matched by menu text, so a view without one ticks nothing. Several views
    // of a type tick the same row.
    const CString text = GetIoViewMenuText(m.GetIoView(v));
    if (text.IsEmpty()) continue;
    for (int i = 0; i < m_List.GetItemCount(); ++i)
      if (m_List.GetItemText(i, 0) == text) m_List.SetCheck(i, TRUE);
  }
  m_bArmed = 1;
}

// Directions as passed below: 1 left, 2 right, 3 above, 4 below; OnAddTab uses 0. The new part
// gets half of the space.
void CAdjustViewLayoutDlg::Split(int iDirection) {
  if (m_pTarget) m_pTarget->SplitView(iDirection, 0.5);
}
void CAdjustViewLayoutDlg::OnAbove() { Split(3); }
void CAdjustViewLayoutDlg::OnBelow() { Split(4); }
void CAdjustViewLayoutDlg::OnLeft() { Split(1); }
void CAdjustViewLayoutDlg::OnRight() { Split(2); }

void CAdjustViewLayoutDlg::OnDeleteView() {
  CViewFrameHost* h = CViewFrameHost::Get();
  // Posted, so the command runs after this click handler has returned. It goes to the main frame
  // and does not name m_pTarget.
  if (CMDIFrameWnd* f = h ? h->GetMDIFrame() : nullptr) f->PostMessage(WM_COMMAND, 34013, 0);
}

void CAdjustViewLayoutDlg::OnAddTab() {
  if (!m_pTarget) return;
  if (CMPIChildFrame* f = m_pTarget->GetChildFrame())
    if (auto* t = DYNAMIC_DOWNCAST(CTabSplitWnd, f->GetWindow(GW_CHILD)); t && t->GetDelAll()) t->SetDelAll(0);
  m_pTarget->SplitView(0, 0.5);
}

void CAdjustViewLayoutDlg::OnDeleteTab() {
  if (!m_pTarget) return;
  if (CMPIChildFrame* f = m_pTarget->GetChildFrame())
    if (auto* t = DYNAMIC_DOWNCAST(CTabSplitWnd, f->GetWindow(GW_CHILD))) t->DelTab(t->GetPage());
}

void CAdjustViewLayoutDlg::OnToggleTabs() {
  if (!m_pTarget) return;
  CIoViewManager& m = m_pTarget->GetManager();
  if (m.GetTabPosition() == 0) {
    SetDlgItemText(IDC_TABS, LgConvertTS(u"隐藏标签"));
    m.SetTabMode(4);
  } else if (m.GetTabPosition() == 4) {
    SetDlgItemText(IDC_TABS, LgConvertTS(u"显示标签"));
    m.SetTabMode(0);
  }
  // The window's size has not changed, so a WM_SIZE with the current client size is posted to have
  // the manager lay itself out again.
  CRect rc;
  m.GetClientRect(&rc);
  m.PostMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.Width(), rc.Height()));
}

// CB_SETCURSEL sends no CBN_SELCHANGE, so the selection made in SetTarget does not come back here.
void CAdjustViewLayoutDlg::OnGroupChange() {
  const int sel = m_Combo.GetCurSel();
  if (m_pTarget && sel >= 0) m_pTarget->GetManager().SetGroupId(static_cast<int>(m_Combo.GetItemData(sel)));
}

// An empty name removes every view. m_pTarget must be set; the caller checks it.
void CAdjustViewLayoutDlg::RemoveViewsOfType(const CString& StrXmlName) {
  CIoViewManager& m = m_pTarget->GetManager();
  // Backwards, so that a removal does not shift the indexes still to be visited: after view 2
  // goes, 1 and 0 keep their places.
  for (int i = m.GetIoViewCount() - 1; i >= 0; --i) {
    CIoViewBase* v = m.GetIoView(i);
    if (!StrXmlName.IsEmpty() && GetIoViewXmlTypeName(v) != StrXmlName) continue;
    m.RemoveIoView(i);
    // There may be fewer tabs than views, hence the check. The view leaves the manager and the
    // tabs before its window and object go.
    if (i < m.GetTabCount()) m.DeleteTab(i);
    if (v->m_hWnd) v->DestroyWindow();
    delete v;
  }
}

void CAdjustViewLayoutDlg::OnItemChanged(NMHDR* pNotify, LRESULT* pResult) {
  *pResult = 0;
  if (!m_bArmed || !m_pTarget) return;
  const auto* n = reinterpret_cast<const NMLISTVIEW*>(pNotify);
  if (!(n->uChanged & LVIF_STATE)) return;
  // The state image index sits in bits 12-15, so 0x1000 is unticked and 0x2000 is ticked.
  // Selection or focus changes leave both values equal and end in the last branch.
  const UINT was = n->uOldState & LVIS_STATEIMAGEMASK, now = n->uNewState & LVIS_STATEIMAGEMASK;
  const int id = static_cast<int>(m_List.GetItemData(n->iItem));
  CQintorView* pane = m_pTarget;
  CIoViewManager& m = pane->GetManager();
  if (was == 0x1000 && now == 0x2000) {
    // A tick replaces rather than adds: in a pane with two views both go first, then one view of
    // the ticked type is created.
    RemoveViewsOfType(CString());
    if (id < 33412)
      if (CViewFrameHost* h = CViewFrameHost::Get()) {
        CIoViewBase* made = h->CreateIoView(id, TRUE, &m);
        // a quote report made here starts on the layout's own tab class
        if (made && id == 33358) made->SelectTabClass(8);
      }
  } else if (was == 0x2000 && now == 0x1000) {
    RemoveViewsOfType(GetIoViewXmlTypeNameById(id));
    // Unticking may leave views of other types; the last tab and the last view are then brought to
    // the front.
    if (m.GetTabCount() > 0 && m.GetIoViewCount() > 0) {
      m.GetTabWnd().SetCurtab(m.GetTabCount() - 1, false);
      m.ShowCurrentTabView();
      if (CIoViewBase* last = m.GetIoView(m.GetIoViewCount() - 1)) last->ShowWindow(SW_SHOW);
    }
    pane->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
  } else {
    return;
  }
  // Reads the ticks back from the pane, so rows whose views were just replaced lose theirs. Both
  // windows must still exist.
  if (m_hWnd && ::IsWindow(pane->m_hWnd)) SetTarget(pane);
}

void CAdjustViewLayoutDlg::OnClose() {
  // Cleared before the window goes, so OpenFor can open a new dialog from here on.
  if (s_pShown == this) s_pShown = nullptr;
  DestroyWindow();
}

void CAdjustViewLayoutDlg::PostNcDestroy() {
  // Covers a window destroyed without WM_CLOSE, for example together with its owner.
  if (s_pShown == this) s_pShown = nullptr;
  delete this;
}
