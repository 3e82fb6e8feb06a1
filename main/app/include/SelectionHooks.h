// The block and merch dialogs as the main frame and its bars reach them:
// term_selection installs the hooks when it loads; without them the
// commands do nothing. UI thread only.
#pragma once

#include "AfxString.h"
#include "Containers.h"
#include "WinDef.h"

class CMerch;
class CMerchManager;
class CWnd;

struct T_SelectionHooks {
  // A frame command the frame does not know (the user-block manager 32901,
  // the column settings 32881): true when taken.
  bool (*pfnFrameCommand)(HWND hFrame, UINT nId) = nullptr;
  // The views' "加入自选板块" (35149) and "从板块中删除" (35148) on the merchs
  // selected in a view: true when taken.
  bool (*pfnMerchsCommand)(UINT nId, const CArray<CMerch*, CMerch*>& aMerchs, CWnd* pParent) = nullptr;
  // The frame's recent-merch list changed; pRecent is the open recent window.
  void (*pfnRecentChanged)(CWnd* pRecent) = nullptr;
  // The frame's command kCmdShowRecentMerch (the status bar's recent-merch
  // cell): the recent window opens into *ppSlot when it holds none.
  void (*pfnShowRecent)(CWnd* pFrame, CWnd** ppSlot) = nullptr;
  // The status bar's ticker settings, for the bar given.
  void (*pfnStatusSettings)(CWnd* pStatusBar) = nullptr;
  // The platform's stock-selection answers (0xBC9 type list, 0xBC7 models of
  // a type, 0xBCA subscription), each a CStringA* of UTF-8 JSON (0xBCA: two);
  // the frame frees them after the call.
  void (*pfnChooseAnswer)(UINT uMsg, WPARAM wParam, LPARAM lParam) = nullptr;
  // The selection menu items (35125-35140), once the frame has opened their
  // page: the item's types become the selection, in mode 0.
  void (*pfnSelectionItem)(UINT nId) = nullptr;
  // Whether the current selection types share a bit with the item's.
  bool (*pfnSelectionItemChecked)(UINT nId) = nullptr;
  // A page's "ChangeStockModle" with its code.
  void (*pfnStockModel)(const CString& StrCode) = nullptr;
  // The plate choice (markets, user blocks, block groups) of the monitoring
  // panels: the current choice in, the chosen one and its merchs out; true on OK.
  bool (*pfnSelectPlate)(CWnd* pParent, CMerchManager* pMerchs, int& iTab, int& iId, CString& StrName,
                         CArray<CMerch*, CMerch*>& aMerchs) = nullptr;
  // One name typed by the user in the naming dialog titled StrTitle (a saved chart's): true on OK
  // with a name in StrName.
  bool (*pfnAskName)(CWnd* pParent, const CString& StrTitle, CString& StrName) = nullptr;
};
enum : UINT { kCmdShowRecentMerch = 35171 };
void SetSelectionHooks(const T_SelectionHooks& Hooks);
const T_SelectionHooks& GetSelectionHooks();
