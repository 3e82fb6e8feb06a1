/*
 * Builds the views' context menus and carries out the merch and block commands picked from them.
 * The Append functions add sections to a menu the caller owns, sharing small pop-up builders,
 * while BuildDefaultMenu starts from a menu resource and ShowContextMenu tracks it. Commands come
 * back as ids: ForwardToMainFrame posts layout and view-type ids to the main frame, and
 * OnBlockCommand and OnMerchCommand handle the ids for merchs, calling hooks where the work lies
 * in other libraries. The id ranges tested there have to stay in step with the ids appended here.
 */
#include "ViewContextMenu.h"

#include <set>

#include "BlockConfig.h"
#include "BlockManager.h"
#include "FormulaHooks.h"
#include "IoViewBase.h"
#include "IoViewManager.h"
#include "IoViewTypes.h"
#include "Language.h"
#include "MPIChildFrame.h"
#include "MainFrm.h"
#include "AlarmWindowHooks.h"
#include "SelectionHooks.h"
#include "Merch.h"
#include "MessageBoxFront.h"
#include "NewMenu.h"
#include "UtilTool.h"
#include "ViewKinds.h"

namespace viewmenu {
namespace {
CString T(const char16_t* pszKey, const char16_t* pszDefault) {
  return CLanguage::GetInistance().TranslateText(pszKey, pszDefault);
}

// The view types the insert-content pop-up offers, by command id.
// clang-format off
const int kSwitchableTypes[] = {33351, 33352, 33353, 33366, 33355, 33357, 33358, 33368, 33367, 33370, 33373,
                                33375, 33384, 33382, 33383, 33380, 33385, 33359, 33360, 33379, 33361, 33362,
                                33363, 33364, 33421};
// clang-format on

bool IsSwitchable(int id) {
  for (int t : kSwitchableTypes)
    if (t == id) return true;
  return false;
}

// The other views a page can hold, offered in the list's "其他" pop-up in the
// registry's order (the arbitrage views come with their dialog, the phase
// ranking with its parameters, the containers with their pages).
// clang-format off
const int kMoreTypes[] = {33354, 33356, 33365, 33369, 33371, 33372, 33378, 33381, 33386, 33387, 33395, 33396,
                          33397, 33398, 33401, 33402, 33403, 33404, 33405, 33406, 33407, 33408, 33409, 33410,
                          33411, 33413, 33415, 33416, 33418, 33420, 33422};
// clang-format on

bool IsMore(int id) {
  for (int t : kMoreTypes)
    if (t == id) return true;
  return false;
}

// The caller owns the result until AppendPopup takes it over.
CMenu* NewPopup() {
  auto* p = new CMenu;
  p->CreatePopupMenu();
  return p;
}

// Appends a pop-up and lets the parent own its handle.
void AppendPopup(CMenu* pMenu, CMenu* pPopup, const CString& StrText) {
  // Windows destroys a pop-up together with the menu it hangs in. Detach therefore comes before
  // the delete, or the CMenu destructor would destroy a handle the parent still uses. pPopup is
  // gone after this call.
  pMenu->AppendMenu(MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(pPopup->m_hMenu), StrText);
  pPopup->Detach();
  delete pPopup;
}

// A separator has no text, so false means the menu is empty or ends in a separator and needs no
// further one.
bool LastItemHasText(CMenu* pMenu) {
  const int n = pMenu->GetMenuItemCount();
  if (n <= 0) return false;
  CString s;
  pMenu->GetMenuString(static_cast<UINT>(n - 1), s, MF_BYPOSITION);
  return !s.IsEmpty();
}

// Ids run from 46012 to 46020 without a gap, the range OnMerchCommand passes on to the selection
// hook.
CMenu* MarkPopup() {
  CMenu* p = NewPopup();
  p->AppendMenu(MF_STRING, 46012, T(u"IoViewBase_1893_0", u"取消标记"));
  p->AppendMenu(MF_SEPARATOR);
  p->AppendMenu(MF_STRING, 46013, T(u"IoViewBase_1895_0", u"标记文字  CTRL+Q"));
  static const char16_t* const kKeys[] = {u"IoViewBase_1896_0", u"IoViewBase_1897_0", u"IoViewBase_1898_0",
                                          u"IoViewBase_1899_0", u"IoViewBase_1900_0", u"IoViewBase_11901_0"};
  static const char16_t* const kTexts[] = {u"标记①", u"标记②", u"标记③", u"标记④", u"标记⑤", u"标记⑥"};
  // The six marks take 46014 to 46019, so 46020 below is the next free id.
  for (int i = 0; i < 6; ++i) p->AppendMenu(MF_STRING, 46014 + i, T(kKeys[i], kTexts[i]));
  p->AppendMenu(MF_SEPARATOR);
  p->AppendMenu(MF_STRING, 46020, T(u"IoViewBase_1903_0", u"标记管理"));
  return p;
}

CMenu* SplitPopup() {
  CMenu* p = NewPopup();
  p->AppendMenu(MF_STRING, 34008, T(u"IoViewBase_1930_0", u"添加上视图"));
  p->AppendMenu(MF_STRING, 34009, T(u"IoViewBase_1931_0", u"添加下视图"));
  p->AppendMenu(MF_STRING, 34010, T(u"IoViewBase_1932_0", u"添加左视图"));
  p->AppendMenu(MF_STRING, 34011, T(u"IoViewBase_1933_0", u"添加右视图"));
  return p;
}

// Has to run after the items are appended, because a frame with a locked split edits the finished
// menu.
void AdjustIfLocked(CIoViewBase* pView, CMenu* pMenu) {
  CMPIChildFrame* f = pView ? pView->GetParentChildFrame() : nullptr;
  if (f && f->IsLockSplit()) f->AdjustViewContextMenu(pMenu, {});
}

// The layout items that end the report and layout menus. The leading separator is added only for a
// view whose child frame exists and isn't split-locked.
void LayoutSection(CIoViewBase* pView, CMenu* pMenu) {
  CMPIChildFrame* f = pView ? pView->GetParentChildFrame() : nullptr;
  if (f && !f->IsLockSplit()) pMenu->AppendMenu(MF_SEPARATOR);
  CMenu* insert = NewPopup();
  AppendViewTypeMenu(insert, pView && pView->IsSplitLocked());
  AppendPopup(pMenu, insert, T(u"IoViewBase_1907_0", u"插入内容"));
  pMenu->AppendMenu(MF_STRING, 34013, T(u"IoViewBase_1912_0", u"关闭内容"));
  AppendPopup(pMenu, SplitPopup(), T(u"IoViewBase_1928_0", u"分割窗口"));
  pMenu->AppendMenu(MF_STRING, 34012, T(u"IoViewBase_1937_0", u"关闭窗口"));
  pMenu->AppendMenu(MF_STRING, 32779, T(u"IoViewBase_1945_0", u"版面布局"));
  AdjustIfLocked(pView, pMenu);
}

// A pop-up item has no command id to search by, so it is found by its exact shown text. Returns
// null if no item matches or the match has no sub-menu.
CMenu* FindSubMenuByText(CMenu* pMenu, const CString& StrText) {
  for (int i = 0; i < static_cast<int>(pMenu->GetMenuItemCount()); ++i) {
    CString s;
    pMenu->GetMenuString(static_cast<UINT>(i), s, MF_BYPOSITION);
    if (s == StrText) return pMenu->GetSubMenu(i);
  }
  return nullptr;
}
}  // namespace

// Walks the view type registry twice: first for the report pop-up and the switchable types, then
// for the types gathered under the last pop-up. Ids in neither list are left out. The report
// pop-up receives block groups only when bSplitLocked is set and a main frame exists; otherwise it
// is attached empty.
void AppendViewTypeMenu(CMenu* pMenu, bool bSplitLocked) {
  if (!pMenu) return;
  for (int i = 0; i < GetIoViewTypeCount(); ++i) {
    const T_IoViewObject* row = GetIoViewTypeInfoAt(i);
    if (!row) continue;
    if (row->m_StrXmlName == u"IoViewReport") {
      CMenu* report = NewPopup();
      CMainFrame* frame = CMainFrame::GetInstance();
      if (bSplitLocked && frame) {
        CArray<T_BlockMenuInfo> infos;
        frame->GetBlockMenuInfos(infos);
        CMenu* group = nullptr;
        CString groupName;
        // Hangs the group built so far into the report pop-up and resets it, so calling it with no
        // open group does nothing. Three groups, recognised by their shown name, are followed by a
        // separator.
        auto closeGroup = [&] {
          if (!group) return;
          AppendPopup(report, group, groupName);
          if (groupName == T(u"IoViewBase_683_0", u"香港证券") || groupName == T(u"IoViewBase_683_1", u"新加坡期货") ||
              groupName == T(u"IoViewBase_683_2", u"全球指数"))
            report->AppendMenu(MF_SEPARATOR);
          group = nullptr;
        };
        // The list is flat: an entry with command id 0 is a heading and the entries after it are
        // its items. Ids 0, 101, 102, 0, 103 give one group of two and one group of one. Items
        // before the first heading are skipped.
        for (INT_PTR k = 0; k < infos.GetSize(); ++k) {
          if (infos[k].m_iCommandId == 0) {
            closeGroup();
            group = NewPopup();
            groupName = LgConvertTS(infos[k].m_StrName);
          } else if (group) {
            group->AppendMenu(MF_STRING, infos[k].m_iCommandId, LgConvertTS(infos[k].m_StrName));
          }
        }
        // No heading follows the last group, so it is attached here; without this it would be
        // missing from the menu and leak.
        closeGroup();
      }
      AppendPopup(pMenu, report, row->m_StrMenuText);
    } else if (IsSwitchable(row->m_nID)) {
      pMenu->AppendMenu(MF_STRING, row->m_nID, row->m_StrMenuText);
    }
  }
  CMenu* more = NewPopup();
  // Covers names in this pop-up only; the types added directly to pMenu are not checked against
  // it.
  std::set<CString> shown;
  for (int i = 0; i < GetIoViewTypeCount(); ++i)
    if (const T_IoViewObject* row = GetIoViewTypeInfoAt(i); row && IsMore(row->m_nID)) {
      // a name already listed gives way to the row's description
      const bool repeated = !shown.insert(row->m_StrMenuText).second && !row->m_StrDescription.IsEmpty();
      more->AppendMenu(MF_STRING, row->m_nID, repeated ? row->m_StrDescription : row->m_StrMenuText);
    }
  AppendPopup(pMenu, more, T(u"IoViewManager_114_0", u"其他"));
  if (pMenu->GetMenuItemCount() > 0 && (pMenu->GetMenuState(0, MF_BYPOSITION) & MF_SEPARATOR))
    pMenu->DeleteMenu(0, MF_BYPOSITION);
}

// Fills Menu from the first pop-up of resource 417 and adapts it to the view. Menu must not hold a
// handle yet, as one is attached to it. Returns false, with Menu untouched, if the resource or its
// pop-up can't be had.
bool BuildDefaultMenu(CIoViewBase* pView, CMenu& Menu) {
  CMenu bar;
  if (!bar.LoadMenu(417)) return false;
  CMenu* first = bar.GetSubMenu(0);
  if (!first) return false;
  // The raw handle is kept because first is just a wrapper tied to the bar. RemoveMenu, unlike
  // DeleteMenu, leaves the pop-up alive, so destroying the bar doesn't take it along.
  HMENU popup = first->m_hMenu;
  ::RemoveMenu(bar.m_hMenu, 0, MF_BYPOSITION);  // the pop-up now belongs to Menu
  Menu.Attach(popup);
  // The lookup uses the translated caption; if the resource shows another text, the pop-up stays
  // as loaded.
  if (CMenu* insert = FindSubMenuByText(&Menu, T(u"IoViewBase_1907_0", u"插入内容")))
    AppendViewTypeMenu(insert, pView && pView->IsSplitLocked());
  CIoViewManager* m = pView ? pView->GetOwnerManager() : nullptr;
  // With a single view there is nothing to switch to. AppendStdContextMenu keeps the same rule by
  // adding 34003 only for more than one view.
  if (m && m->GetViewCount() == 1) Menu.DeleteMenu(34003, MF_BYCOMMAND);
  AdjustIfLocked(pView, &Menu);
  return true;
}

// Shows the menu at the cursor, in screen coordinates. The chosen command goes to the main frame
// as WM_COMMAND, or to the view when there is no main frame.
void ShowContextMenu(CIoViewBase* pView) {
  // drawn in the skin's menu style, its plain sub-menus too
  CNewMenu menu;
  if (!BuildDefaultMenu(pView, menu)) return;
  CPoint pt;
  GetCursorPos(&pt);
  CMainFrame* frame = CMainFrame::GetInstance();
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN, pt.x, pt.y, frame ? static_cast<CWnd*>(frame) : pView);
  menu.DestroyMenu();
}

// Adds nothing without a view. The block and mark items come only when the view has a merch; the
// insert, split and style items come in either case.
void AppendStdContextMenu(CIoViewBase* pView, CMenu* pMenu) {
  if (!pView || !pMenu) return;
  if (pView->GetIoViewMerch()) {
    const CString block = CUserBlockManager::Instance()->GetUserOptionsBlockName();
    // Without a user options block there is no name to show, so the item is left out;
    // OnBlockCommand likewise does nothing for 35146 then.
    if (!block.IsEmpty()) {
      CString s;
      // The translated text is itself the format string, so a translation needs exactly one %s for
      // the block name.
      s.Format(T(u"IoViewBase_1882_0", u"加入[%s] ALT+Z"), block.GetString());
      pMenu->AppendMenu(MF_STRING, 35146, s);
    }
    pMenu->AppendMenu(MF_STRING, 35149, T(u"IoViewBase_1885_0", u"加入自选板块 CTRL+Z"));
    pMenu->AppendMenu(MF_STRING, 35148, T(u"IoViewBase_1886_0", u"从板块删除 ALT+D"));
    AppendPopup(pMenu, MarkPopup(), T(u"IoViewBase_1891_0", u"标记当前商品"));
  }
  CMenu* insert = NewPopup();
  AppendViewTypeMenu(insert, pView->IsSplitLocked());
  AppendPopup(pMenu, insert, T(u"IoViewBase_1907_0", u"插入内容"));
  pMenu->AppendMenu(MF_STRING, 34013, T(u"IoViewBase_1912_0", u"关闭内容"));
  CIoViewManager* m = pView->GetOwnerManager();
  if (m && m->GetViewCount() > 1) pMenu->AppendMenu(MF_STRING, 34003, T(u"IoViewBase_1918_0", u"内容切换 TAB"));
  pMenu->AppendMenu(MF_STRING, 34005, T(u"IoViewBase_1923_0", u"全屏/恢复 F7"));
  AppendPopup(pMenu, SplitPopup(), T(u"IoViewBase_1928_0", u"分割窗口"));
  pMenu->AppendMenu(MF_STRING, 34012, T(u"IoViewBase_1937_0", u"关闭窗口"));
  pMenu->AppendMenu(MF_STRING, 32780, T(u"IoViewBase_1942_0", u"风格设置"));
  pMenu->AppendMenu(MF_STRING, 32779, T(u"IoViewBase_1945_0", u"版面布局"));
  AdjustIfLocked(pView, pMenu);
}

// Uses the same ids as AppendStdContextMenu for blocks and marks, so the same handlers serve both
// menus. It ends in a separator, ready for the caller's next section.
void AppendMerchContextMenu(CIoViewBase* pView, CMenu* pMenu) {
  if (!pMenu) return;
  if (pMenu->GetMenuItemCount() > 0) pMenu->AppendMenu(MF_SEPARATOR);
  pMenu->AppendMenu(MF_STRING, 34015, T(u"IoViewBase_2000_0", u"返回"));
  pMenu->AppendMenu(MF_SEPARATOR);
  pMenu->AppendMenu(MF_STRING, 34016, T(u"IoViewBase_2001_0", u"打开"));
  pMenu->AppendMenu(MF_STRING, 46075, u"设置条件预警");
  pMenu->AppendMenu(MF_STRING, 46074, u"重股持仓基金");
  AppendPopup(pMenu, MarkPopup(), T(u"IoViewBase_1891_0", u"标记当前商品"));
  pMenu->AppendMenu(MF_STRING, 35146, T(u"IoViewBase_2005_0", u"加入到自选 ALT+Z"));
  pMenu->AppendMenu(MF_STRING, 35149, T(u"IoViewBase_1885_0", u"加入自选板块 CTRL+Z"));
  pMenu->AppendMenu(MF_STRING, 35148, T(u"IoViewBase_1886_0", u"从板块删除 ALT+D"));
  pMenu->AppendMenu(MF_SEPARATOR);
}

// The Excel synchronising item is left out for CIoViewSort20. The full-screen item needs
// bWithFullScreen and is left out for CIoViewPhaseSort even then.
void AppendReportContextMenu(CIoViewBase* pView, CMenu* pMenu, bool bWithFullScreen) {
  if (!pMenu) return;
  pMenu->AppendMenu(MF_STRING, 33478, T(u"IoViewReport_1538_0", u"导出到Excel"));
  if (!IsKindOfName(pView, "CIoViewSort20"))
    pMenu->AppendMenu(MF_STRING, 33479, T(u"IoViewReport_1539_0", u"同步到Excel"));
  pMenu->AppendMenu(MF_STRING, 34006, T(u"IoViewReport_1929_0", u"字体放大 CTRL+↑"));
  pMenu->AppendMenu(MF_STRING, 34007, T(u"IoViewReport_1932_0", u"字体缩小 CTRL+↓"));
  pMenu->AppendMenu(MF_SEPARATOR);
  pMenu->AppendMenu(MF_STRING, 32780, T(u"IoViewBase_1942_0", u"风格设置"));
  if (bWithFullScreen && !IsKindOfName(pView, "CIoViewPhaseSort"))
    pMenu->AppendMenu(MF_STRING, 34005, T(u"IoViewBase_1923_0", u"全屏/恢复 F7"));
  LayoutSection(pView, pMenu);
}

// Like the report menu without the Excel items, but set apart by a separator when the menu already
// has entries.
void AppendLayoutContextMenu(CIoViewBase* pView, CMenu* pMenu, bool bWithFullScreen) {
  if (!pMenu) return;
  if (pMenu->GetMenuItemCount() > 0) pMenu->AppendMenu(MF_SEPARATOR);
  pMenu->AppendMenu(MF_STRING, 34006, T(u"IoViewReport_1929_0", u"字体放大 CTRL+↑"));
  pMenu->AppendMenu(MF_STRING, 34007, T(u"IoViewReport_1932_0", u"字体缩小 CTRL+↓"));
  pMenu->AppendMenu(MF_SEPARATOR);
  pMenu->AppendMenu(MF_STRING, 32780, T(u"IoViewBase_1942_0", u"风格设置"));
  if (bWithFullScreen) pMenu->AppendMenu(MF_STRING, 34005, T(u"IoViewBase_1923_0", u"全屏/恢复 F7"));
  LayoutSection(pView, pMenu);
}

// Puts a view group pop-up in place of the layout item. Needs the view's manager, since the
// current group is read from it.
void AppendViewGroupMenu(CIoViewBase* pView, CMenu* pMenu) {
  if (!pView || !pMenu || !pView->GetOwnerManager()) return;
  // Deleted before the test below, because removing this item can leave a separator at the end and
  // a second one would follow.
  pMenu->DeleteMenu(32779, MF_BYCOMMAND);
  if (LastItemHasText(pMenu)) pMenu->AppendMenu(MF_SEPARATOR);
  CMenu* groups = NewPopup();
  groups->AppendMenu(MF_STRING, 63023, u"NONE");
  groups->AppendMenu(MF_SEPARATOR);
  // The command id is 63023 plus the group number: NONE is group 0, and groups 1 to 15 take 63024
  // to 63038.
  for (int g = 1; g <= 15; ++g) {
    CString s;
    s.Format(u"%d", g);
    groups->AppendMenu(MF_STRING, 63023 + g, s);
  }
  // Ticks the current group, so group 3 marks id 63026. A number above 15 has no item and leaves
  // the pop-up without a tick.
  groups->CheckMenuItem(63023 + pView->GetOwnerManager()->GetGroupId(), MF_BYCOMMAND | MF_CHECKED);
  AppendPopup(pMenu, groups, T(u"IoViewBase_1946_0", u"视图分组"));
}

// Returns true when the command was queued for the main frame. False means the id is not in these
// ranges or there is no frame window, and the caller still has the command.
bool ForwardToMainFrame(CIoViewBase* pView, UINT nId) {
  const bool ours = (nId >= 33351 && nId <= 33430) || (nId >= 46900 && nId <= 47900) || (nId >= 34000 && nId <= 34017);
  CMainFrame* frame = CMainFrame::GetInstance();
  if (!ours || !frame || !frame->m_hWnd) return false;
  // Posted, not sent, so the frame handles the command after the view's current handler has
  // returned.
  frame->PostMessage(WM_COMMAND, nId, 0);
  return true;
}

// True means the id belongs here, even if nothing could be done for lack of a merch, block or
// hook. False leaves the id to others.
bool OnMerchCommand(CIoViewBase* pView, UINT nId) {
  if (nId >= 62000 && nId <= 62999) {
    CMerch* merch = pView ? pView->GetIoViewMerch() : nullptr;
    CArray<T_Block, T_Block&> blocks;
    CUserBlockManager::Instance()->GetBlocks(blocks);
    // The id carries the position in the user block list: 62003 means blocks[3]. The list is read
    // again here, so an index past its present end is ignored.
    const INT_PTR index = static_cast<INT_PTR>(nId - 62000);
    if (merch && index < blocks.GetSize())
      CUserBlockManager::Instance()->AddMerchToUserBlock(merch, blocks[index].m_StrName, 1, true);
    return true;
  }
  if (nId >= 46012 && nId <= 46020) {
    // the marks are the block dialogs' library's: the view's merch goes there
    CArray<CMerch*, CMerch*> merchs;
    // With no merch the list stays empty and the hook is still called, since an id such as 46020,
    // managing the marks, may come without one.
    if (CMerch* merch = pView ? pView->GetIoViewMerch() : nullptr) merchs.Add(merch);
    if (auto command = GetSelectionHooks().pfnMerchsCommand) command(nId, merchs, pView);
    return true;
  }
  if (nId == 46075) {
    // the alarm editor works on exactly one selected merch
    CArray<CMerch*> selected;
    if (pView) pView->GetSelectMerchs(selected);
    // With no merch or several selected the command is taken but no editor opens.
    if (selected.GetSize() == 1 && selected[0])
      if (auto edit = GetAlarmWindowHooks().pfnEditMerchAlarm) edit(selected[0]);
    return true;
  }
  if (nId == 46074) {
    // the fund holdings are the formula dialogs'
    CMerch* merch = pView ? pView->GetIoViewMerch() : nullptr;
    if (auto fund = GetFormulaHooks().pfnFundHoldings; fund && merch) fund(pView, merch);
    return true;
  }
  return false;
}

// Handles 35146 to 35149 for the whole selection. False is returned only for ids outside that
// range; a missing view or an empty selection still counts as handled, which keeps
// OnViewMerchCommand from passing the id on.
bool OnBlockCommand(CIoViewBase* pView, UINT nId) {
  if (nId < 35146 || nId > 35149) return false;
  if (!pView) return true;
  CArray<CMerch*> selected;
  pView->GetSelectMerchs(selected);
  if (selected.GetSize() == 0) return true;
  // Its name stands for the whole selection in the messages below.
  CMerch* last = selected[selected.GetSize() - 1];
  if (!last) return true;
  CArray<CMerch*, CMerch*> merchs;
  for (INT_PTR i = 0; i < selected.GetSize(); ++i) merchs.Add(selected[i]);
  // the block choice and the removal from blocks are the block dialogs'
  if (nId == 35148 || nId == 35149)
    if (auto command = GetSelectionHooks().pfnMerchsCommand; command && command(nId, merchs, pView)) return true;
  // 35148 and 35149 get here only if the hook is absent or declined them, and no branch below
  // takes them up. The two remaining ids work on the user options block and do nothing when it has
  // no name.
  CUserBlockManager* blocks = CUserBlockManager::Instance();
  const CString name = CUtilTool::GetInistance().GetMerchNameUseLanguage(*last);
  CString message, done;
  const CString own = blocks->GetUserOptionsBlockName();
  if (nId == 35146 && !own.IsEmpty()) {
    if (blocks->AddMerchsToUserBlock(merchs, own, true) <= 0)
      message.Format(LgConvertTS(u"添加自选[%s]失败."), name.GetString());
    else
      done.Format(LgConvertTS(u"已将[%s]加入到自选."), name.GetString());
  } else if (nId == 35147 && !own.IsEmpty()) {
    // the block's own name: the script-converted one names no block under traditional script
    if (!blocks->DelMerchFromUserBlock(merchs, own, 1))
      message.Format(LgConvertTS(u"删除自选[%s]失败."), name.GetString());
    else
      done.Format(LgConvertTS(u"已将[%s]从自选删除."), name.GetString());
  }
  // At most one of message and done is filled, so the user sees either the failure box or the
  // notice.
  if (!message.IsEmpty()) LgPromptBox(message, 0);
  // success is told on the status bar, without a box to close
  if (CMainFrame* frame = done.IsEmpty() ? nullptr : CMainFrame::GetInstance())
    if (CMainFrame::IStatusBarPort* bar = frame->GetStatusBarPort()) bar->ShowNotice(done);
  return true;
}

// 1 enables an item, 0 greys it and -1 says there is no rule here. The block ids and marks 46013
// to 46019 depend on the view's merch; 46012 and 46020 give -1.
int EnableRule(CIoViewBase* pView, UINT nId) {
  const bool merch = pView && pView->GetIoViewMerch() != nullptr;
  if ((nId >= 62000 && nId <= 63000) || (nId >= 35146 && nId <= 35149)) return merch ? 1 : 0;
  if (nId >= 46013 && nId <= 46019) return merch ? 1 : 0;
  return -1;
}

}  // namespace viewmenu

void CMainFrame::ShowViewContextMenu(CIoViewBase* pView) { viewmenu::ShowContextMenu(pView); }

void CMainFrame::AppendViewTypeMenu(CMenu* pMenu, bool bSplitLocked) {
  viewmenu::AppendViewTypeMenu(pMenu, bSplitLocked);
}

// The block handler is asked first and the merch handler gets what it declines. Their id ranges
// don't overlap, so a command is handled at most once.
void CMainFrame::OnViewMerchCommand(CIoViewBase* pView, UINT nId) {
  if (!viewmenu::OnBlockCommand(pView, nId)) viewmenu::OnMerchCommand(pView, nId);
}
