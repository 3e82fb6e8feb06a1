// The signed texts and the context menu of the Hong Kong list reports.
#include <ctime>

#include "GridQuoteCells.h"
#include "NewMenu.h"
#include "IoViewBase.h"
#include "Language.h"
#include "MPIChildFrame.h"
#include "Merch.h"
#include "MmiReqQuote.h"
#include "RealtimePrice.h"
#include "ReportCellCache.h"
#include "ViewFrameHost.h"

namespace hklist {

void ApplySign(CIoViewBase& View, T_GridItem& Item, DWORD dwSignMask) {
  if (Item.strText == u"-") Item.strText = u" -";  // a lone dash is a keep-coloured dash, not a sign
  // ShownText reports a colour code here: 6 is taken as rise, 8 as fall, and anything else, such
  // as the starting 7, as keep. A text colour the caller has already set on the item is not
  // replaced.
  int colour = 7;
  const CString shown = CGridCellSymbol::ShownText(Item.strText, dwSignMask, &colour);
  if (Item.crFgClr == CLR_DEFAULT) Item.crFgClr = View.GetIoViewColor(colour == 6 ? ESCRise : colour == 8 ? ESCFall : ESCKeep);
  // the list's own cell takes a first sign character off again: a blank for it to take
  Item.strText = u" " + shown;
}

// Gathers several merchs into one request. The first fills the request's own key and the others
// are attached, so three calls give one main key and two attached ones. bFirst must start as true
// and be passed on from call to call; pMerch must not be null.
void AddPriceKey(CMmiReqRealtimePrice& Req, bool& bFirst, const CMerch* pMerch) {
  if (bFirst) {
    Req.m_iMarketId = pMerch->m_iMarketId;
    Req.m_StrMerchCode = pMerch->m_StrMerchCode;
    bFirst = false;
  } else {
    CMerchKey k;
    k.m_iMarketId = pMerch->m_iMarketId;
    k.m_StrMerchCode = pMerch->m_StrMerchCode;
    Req.m_aAttachMerchs.Add(k);
  }
}

CString QuoteTimeText(const CRealtimePrice& Quote) {
  const time_t t = static_cast<time_t>(Quote.m_TimeCurrent.m_time.m_time);
  // Zero stands for no quote time and is shown as a dash. tm_mon counts from 0, so 86400 seconds
  // gives "01/02 00:00".
  if (t == 0) return u"-";
  struct tm lt {};
  gmtime_r(&t, &lt);  // the market's fields (zone +8) kept as GMT
  CString s;
  s.Format(u"%02d/%02d %02d:%02d", lt.tm_mon + 1, lt.tm_mday, lt.tm_hour, lt.tm_min);
  return s;
}

void ShowListMenu(CIoViewBase& View) {
  CLanguage& lg = CLanguage::GetInistance();
  CNewMenu menu;
  menu.CreatePopupMenu();
  auto add = [&](CMenu& m, UINT id, const char16_t* text) { m.AppendMenu(MF_STRING, id, LgConvertTS(text)); };
  CMenu insert;
  insert.CreatePopupMenu();
  if (CViewFrameHost* h = CViewFrameHost::Get()) h->AppendViewTypeMenu(&insert, View.IsSplitLocked());
  // Detach gives the submenu handle to the parent menu. Otherwise the local CMenu would destroy it
  // on leaving the function, and the parent destroys its submenus too.
  menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(insert.Detach()),
                  lg.TranslateText(u"IoViewTimeSale_710_0", u"插入内容"));
  add(menu, 34013, u"关闭内容");
  CMenu split;
  split.CreatePopupMenu();
  add(split, 34008, u"添加上视图");
  add(split, 34009, u"添加下视图");
  add(split, 34010, u"添加左视图");
  add(split, 34011, u"添加右视图");
  menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(split.Detach()), LgConvertTS(u"分割窗口"));
  add(menu, 34012, u"关闭窗口");
  add(menu, 32779, u"版面布局");
  menu.AppendMenu(MF_SEPARATOR, 0, static_cast<LPCTSTR>(nullptr));
  add(menu, 35146, u"加入到自选  ALT+Z");
  add(menu, 35149, u"加入自选板块 CTRL+Z");
  add(menu, 35148, u"从板块中删除  ALT+D");
  menu.AppendMenu(MF_SEPARATOR, 0, static_cast<LPCTSTR>(nullptr));
  add(menu, 34005, u"放大");
  add(menu, 34006, u"字体放大");
  add(menu, 34007, u"字体缩小");
  add(menu, 32780, u"风格设置");
  if (CMPIChildFrame* f = View.GetParentChildFrame(); f && View.IsSplitLocked()) f->AdjustViewContextMenu(&menu, {});
  CPoint pt;
  ::GetCursorPos(&pt);
  CViewFrameHost* h = CViewFrameHost::Get();
  // The chosen command goes to this window: the MDI frame when the host has one, otherwise the
  // view itself.
  CWnd* owner = h && h->GetMDIFrame() ? static_cast<CWnd*>(h->GetMDIFrame()) : &View;
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_VERTICAL, pt.x, pt.y, owner);
}

}  // namespace hklist
