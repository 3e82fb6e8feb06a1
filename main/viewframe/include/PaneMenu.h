// The parts of a view's context menu that act on its pane, as the views'
// own menus append them: 插入内容 (the view types the frame offers) with
// 关闭内容, and 分割窗口 (a view on each side) with 关闭窗口. Captions go
// through the language file. UI thread only.
#pragma once

#include "AfxWin.h"

class CIoViewBase;

namespace panemenu {

// 插入内容 as a pop-up of the frame's view types (none without a frame),
// then 关闭内容 (34013); pszInsertKey: the pop-up caption's language key.
void AppendInsertContent(CIoViewBase* pView, CMenu& Menu, const char16_t* pszInsertKey = u"IoViewBase_1907_0");
// 分割窗口 as a pop-up of 添加上/下/左/右视图 (34008-34011), then 关闭窗口 (34012).
void AppendSplitWindow(CMenu& Menu);

}  // namespace panemenu
