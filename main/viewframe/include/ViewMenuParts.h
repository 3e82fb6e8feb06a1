// Parts the views' own context menus share: those that act on the pane,
// 插入内容 (the view types the frame offers) with 关闭内容 and 分割窗口 (a
// view on each side) with 关闭窗口, and the merch's marks. Captions go
// through the language file. UI thread only.
#pragma once

#include "AfxWin.h"

class CIoViewBase;

namespace menuparts {

// 插入内容 as a pop-up of the frame's view types (none without a frame),
// then 关闭内容 (34013); pszInsertKey: the pop-up caption's language key.
void AppendInsertContent(CIoViewBase* pView, CMenu& Menu, const char16_t* pszInsertKey = u"IoViewBase_1907_0");
// 分割窗口 as a pop-up of 添加上/下/左/右视图 (34008-34011), then 关闭窗口 (34012).
void AppendSplitWindow(CMenu& Menu);

// The language keys of a view's mark pop-up captions.
struct T_MarkMenuKeys {
  const char16_t* pszCancel;   // 取消标记
  const char16_t* pszText;     // 标记文字    CTRL+Q
  const char16_t* pszManage;   // 标记管理
  const char16_t* pszCaption;  // 标记当前商品
};
// 标记当前商品 as a pop-up: 取消标记 (46012), 标记文字 (46013), 标记①-⑥
// (46014-46019, as they stand) and 标记管理 (46020).
void AppendMarkMenu(CMenu& Menu, const T_MarkMenuKeys& Keys);

}  // namespace menuparts
