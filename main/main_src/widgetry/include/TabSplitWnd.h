// CTabSplitWnd: several pages behind one tab bar along the bottom. A static
// splitter of two rows: row 0 (id 0xE900) is the tab bar, row 1 (id 0xE910)
// the visible page; hidden pages are sibling windows with the id page + 1.
// Each page has a link group id (0..16) and remembers its active view. The
// page layout is read from and written to the "TabSplitWnd" element.
#pragma once

#include "AfxExt.h"
#include "GuiTabWnd.h"

#include <tinyxml.h>

#include <string>

// What the child frame is handed (0x705, 0x706) to make a page's content.
struct T_XmlChildCreate {
  TiXmlElement* pElement = nullptr;
  CWnd* pParent = nullptr;
  int iId = 0;
};

// Messages between the tab-split window, the frames and the views. Texts
// passed by pointer are new[]-allocated UTF-16 arrays freed by the receiver.
constexpr UINT UM_TSW_GETVIEW = 0x702;       // to the main frame: the first view in a window / the active view
constexpr UINT UM_TSW_RENAME = 0x703;        // to the main frame: the new title for the current one
constexpr UINT UM_TSW_LASTPAGE = 0x704;      // to the frame: the last page (of that group) goes
constexpr UINT UM_TSW_VIEWFROMXML = 0x705;   // to the child frame: make a view from a record
constexpr UINT UM_TSW_SPLITFROMXML = 0x706;  // to the child frame: make a splitter tree from a record
constexpr UINT UM_TSW_IDENTIFY = 0x707;      // answered by the child frame
constexpr UINT UM_TSW_ISVIEW = 0x708;        // answered by the terminal's views
constexpr UINT UM_TSW_ADDPAGE = 0x709;       // to the active view: add a page
constexpr UINT UM_TSW_VIEWXML = 0x70B;       // to a view: its XML
constexpr UINT UM_TSW_TOOLBARID = 0x713;     // to the main frame: the tool bar whose icons decorate tab menus

class CTabSplitWnd : public CSplitterWnd, public CGuiTabWndCB {
  DECLARE_DYNAMIC(CTabSplitWnd)

 public:
  static constexpr UINT kTabId = AFX_IDW_PANE_FIRST;
  static constexpr UINT kPageId = AFX_IDW_PANE_FIRST + 16;
  static constexpr long kMaxGroupId = 16;
  enum { ID_TAB_RENAME = 33478, ID_TAB_ADD, ID_TAB_DELETE, ID_TAB_STYLE1, ID_TAB_STYLE2, ID_TAB_STYLE3,
         ID_TAB_LAST = 33490 };

  CTabSplitWnd();
  ~CTabSplitWnd() override;

  static void BindMainFram(CWnd* pMainFrame) { m_pMainFram = pMainFrame; }
  static inline CWnd* m_pMainFram = nullptr;
  static const char* GetXmlElementValue() { return "TabSplitWnd"; }

  // The tab bar along the bottom; 0 when it cannot be made.
  int CreateEmptyTabs();
  int CreateTabs(int) { return 0; }
  CGuiTabWnd& GetTabWnd() { return m_wndTabs; }

  // ---- pages
  void SetPage(int iPage);
  int GetPage() const { return m_iCurPage; }
  void SetPageByIoView(CWnd* pView);
  // The 1-based page holding the view, -1 for none.
  long GetIoViewPage(CWnd* pView);
  void SetActiveChildView(int iPage, CView* pView);
  CView* GetActiveChildView(int iPage) const;
  CView* FindFirstChildView(int iPage);
  // Deletes a page with its window, group id and tab; the last page hands
  // its window to the frame and the tab-split window goes (it deletes
  // itself, so it must have been made with new).
  void DelTab(int iPage);
  unsigned long GetDelAll() const { return m_bDelAll; }
  void SetDelAll(unsigned long b) { m_bDelAll = b; }

  // ---- link groups
  void AddGroupID(long lId);
  void DelGroupID(long lIndex);
  long GetGroupID() const { return m_lCurGroupId; }
  // The group a view made under this window takes (the page's own group
  // again once the page is shown).
  void SetCurGroupID(long lId) { m_lCurGroupId = lId; }
  int GetGroupCount() const { return static_cast<int>(m_aGroupIds.GetSize()); }
  long GetGroupIDOf(int iPage) const;

  // ---- layout XML
  CString ToXml();
  unsigned long FromXml(TiXmlElement* pElement);

  // ---- splitter and tab bar
  void RecalcLayout() override;
  void OnRButtonDown2(CPoint point, long lTab) override;
  unsigned long OnCloseTab2(long lTab) override;
  afx_msg void OnTabMenu(UINT nID);

 protected:
  int HitTest(CPoint) const override { return 0; }
  void DrawAllSplitBars(CDC* pDC, int cxInside, int cyInside) override;
  unsigned long DoTabItemElement(TiXmlElement* pItem);
  CWnd* FindChildFrame();
  CWnd* PageWindow(int iPage);
  CWnd* ChildById(UINT nId) { return GetDlgItem(static_cast<int>(nId)); }
  bool TabInRange(int iPage) const { return iPage >= 0 && iPage < m_wndTabs.GetCount(); }
  void ActivateView(CView* pView);
  // The XML of a page's window (a view's own, through 0x70B).
  CString PageXml(CWnd* pWnd, CView* pActive);

  CGuiTabWnd m_wndTabs;
  int m_iCurPage = -1;
  unsigned long m_bDelAll = 0;
  int m_bLoading = 0;
  CArray<CView*> m_aActiveViews;
  CArray<long> m_aGroupIds;
  long m_lCurGroupId = -1;

  afx_msg void OnSelChange(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()
};
