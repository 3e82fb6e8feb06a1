/*
 * Builds popup submenus and appends them, some with a closing item after them, to a menu the
 * caller passes in. Each function fills a local CMenu and gives its handle away with Detach,
 * because the destructor of a CMenu destroys a menu it still holds. Captions go through
 * LgTranslateText, except the six numbered marks.
 */
#include "ViewMenuParts.h"

#include "IoViewBase.h"
#include "Language.h"
#include "ViewFrameHost.h"

namespace menuparts {

void AppendInsertContent(CIoViewBase* pView, CMenu& Menu, const char16_t* pszInsertKey) {
  CMenu insert;
  insert.CreatePopupMenu();
  // Without a host the submenu is still appended, only empty. A null view counts as not
  // split-locked.
  if (CViewFrameHost* host = CViewFrameHost::Get()) host->AppendViewTypeMenu(&insert, pView && pView->IsSplitLocked());
  Menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(insert.Detach()), LgTranslateText(pszInsertKey, u"插入内容"));
  Menu.AppendMenu(MF_STRING, 34013, LgTranslateText(u"IoViewBase_1912_0", u"关闭内容"));
}

void AppendSplitWindow(CMenu& Menu) {
  // clang-format off
  static const struct { UINT nId; const char16_t* pszKey; const char16_t* pszText; } kSides[] = {
      {34008, u"IoViewBase_1930_0", u"添加上视图"}, {34009, u"IoViewBase_1931_0", u"添加下视图"},
      {34010, u"IoViewBase_1932_0", u"添加左视图"}, {34011, u"IoViewBase_1933_0", u"添加右视图"}};
  // clang-format on
  CMenu split;
  split.CreatePopupMenu();
  for (const auto& side : kSides) split.AppendMenu(MF_STRING, side.nId, LgTranslateText(side.pszKey, side.pszText));
  Menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(split.Detach()), LgTranslateText(u"IoViewBase_1928_0", u"分割窗口"));
  Menu.AppendMenu(MF_STRING, 34012, LgTranslateText(u"IoViewBase_1838_0", u"关闭窗口"));
}

void AppendMarkMenu(CMenu& Menu, const T_MarkMenuKeys& Keys) {
  static const char16_t* const kNumbered[6] = {u"标记①", u"标记②", u"标记③", u"标记④", u"标记⑤", u"标记⑥"};
  CMenu mark;
  mark.CreatePopupMenu();
  mark.AppendMenu(MF_STRING, 46012, LgTranslateText(Keys.pszCancel, u"取消标记"));
  mark.AppendMenu(MF_SEPARATOR);
  mark.AppendMenu(MF_STRING, 46013, LgTranslateText(Keys.pszText, u"标记文字    CTRL+Q"));
  // The ids run from 46014 to 46019 in array order, so index 2 is 46016. The next id, 46020,
  // belongs to the manage item, so a seventh mark would collide with it.
  for (UINT i = 0; i < 6; ++i) mark.AppendMenu(MF_STRING, 46014 + i, kNumbered[i]);
  mark.AppendMenu(MF_SEPARATOR);
  mark.AppendMenu(MF_STRING, 46020, LgTranslateText(Keys.pszManage, u"标记管理"));
  Menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(mark.Detach()), LgTranslateText(Keys.pszCaption, u"标记当前商品"));
}

}  // namespace menuparts
