// A page of the terminal: an MDI child frame without caption whose client
// area holds a layout tree of two-pane splitters and tab-split windows with
// page panes (CQintorView) as leaves. It owns the operations that change the
// tree, the page-wide states the splitters and views ask about (layout lock,
// F9, link group, loading), the page name and its "ChildFrame" element.
#pragma once

#include <tinyxml.h>

#include <map>
#include <vector>

#include "AfxWin.h"
#include "FaceScheme.h"

class CIoViewBase;
class CIoViewManager;
class CQintorView;

// Messages the frame answers.
constexpr UINT UM_CF_SETGROUP = 0x704;
constexpr UINT UM_CF_VIEWFROMXML = 0x705;
constexpr UINT UM_CF_SPLITFROMXML = 0x706;
constexpr UINT UM_CF_IDENTIFY = 0x707;
constexpr UINT UM_CF_CLOSEVIEW = 0x70A;
constexpr UINT UM_CF_LOCKSTATE = 0x70D;
constexpr UINT UM_CF_SETF9 = 0x70E;
constexpr UINT UM_CF_F9STATE = 0x70F;
constexpr UINT UM_CF_LOADING = 0x906;
constexpr UINT UM_CF_TOGGLEMAX = 0xC37;
constexpr UINT UM_CF_TOGGLEMIN = 0xC38;
constexpr UINT_PTR kRelayoutTimerId = 123458;

class CMPIChildFrame : public CMDIChildWnd {
  DECLARE_DYNCREATE(CMPIChildFrame)

 public:
  CMPIChildFrame();
  ~CMPIChildFrame() override;

  // The most recently made frame while it lives, else null.
  static CMPIChildFrame* GetLastMade() { return s_pLastMade; }

  // ---- layout ----
  BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
  CCreateContext* GetCreateContext() { return m_pContext; }
  // type 0 inserts content as a new tab, 1 new view left, 2 right, 3 on top,
  // 4 below. 1 when the layout changed, 0 when nothing was done.
  int SplitView(CView* pView, CRuntimeClass* pNewViewClass, int iType, CCreateContext* pContext, double dRatio);
  int CloseSplitView(CWnd* pView);
  CWnd* CreateWrapView(UINT nId);
  CView* GetActiveQintorView();
  void ReactivateView(CQintorView* pView);
  void StartRelayoutTimer();

  // ---- page-wide state ----
  const CString& GetPgfName() const { return m_StrPgfName; }
  void SetPgfName(const CString& Str) { m_StrPgfName = Str; }
  BOOL IsLockSplit() const { return m_bLockSplit; }
  void SetLockSplit(BOOL bLock);
  int GetGroupId() const { return m_iGroupId; }
  void SetGroupId(int iGroupId);
  bool GetLockGroupId() const { return m_bLockGroupId; }
  int GetEffectiveGroupId() const { return m_bLockGroupId ? m_iGroupId : 0; }
  int EnableGroupLink();
  int DisableGroupLink();
  void AddIoViewManager(CIoViewManager* pManager);
  void RemoveIoViewManager(CIoViewManager* pManager);
  const CArray<CIoViewManager*>& GetIoViewManagers() const { return m_aManagers; }
  BOOL IsF9Max() const { return m_bF9Max; }
  void SetF9MaxState(BOOL bOn);
  CQintorView* GetF9MaxView();
  void SetLoading(BOOL b) { m_bLoading = b; }
  BOOL IsLoading() const { return m_bLoading; }
  void SetReady(BOOL b) { m_bReady = b; }
  BOOL IsReady() const { return m_bReady; }
  BOOL IsMaximized() const { return m_bMaximized; }

  // ---- menus ----
  int AdjustViewContextMenu(CMenu* pMenu, const std::vector<CString>& aHiddenTexts);
  static CString GetMenuItemText(CMenu* pMenu, UINT nPos);

  // ---- element ----
  CString ToXml(int iZIndex, const char* pszFilePath);
  int FromXml(TiXmlElement* pElement);
  static CString MakeNewChildFrameXml(int iNewViewFlag, int x, int y, int iRight = 0, int iBottom = 0,
                                      CIoViewBase* pReport = nullptr);
  int LoadFaceFromXml(TiXmlElement* pElement, T_ChildFrameFaceObject& Face);
  int ParseFace(TiXmlElement* pElement, T_ChildFrameFaceObject& Face);
  // The face attributes of both skins, for the element.
  void FaceToXml(TiXmlElement& Element);
  void ApplySkinFace();
  void ClearSkinFace(int iSkin) { m_mapFaceText[iSkin].clear(); }
  int LoadTabSplitFromXml(TiXmlElement* pElement);
  int LoadBiSplitFromXml(TiXmlElement* pElement, CWnd* pParent, int iPane);
  int LoadQintorViewFromXml(TiXmlElement* pElement, CWnd* pParent, int iPane);

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void OnUpdateFrameTitle(BOOL bAddToTitle) override;
  void OnUpdateFrameMenu(BOOL bActive, CWnd* pActivateWnd, HMENU hMenuAlt) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
  afx_msg void OnNcPaint();
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  DECLARE_MESSAGE_MAP()

  static bool SplitInto(CWnd* pParent, CView* pView, CRuntimeClass* pNewViewClass, int iType, UINT nId,
                        CCreateContext* pContext, double dRatio);
  int InsertContent(CView* pView, CRuntimeClass* pNewViewClass, CCreateContext* pContext);

  BOOL m_bMaximized = FALSE;
  BOOL m_bLockSplit = FALSE;
  BOOL m_bF9Max = FALSE;
  CString m_StrPgfName;
  BOOL m_bLoading = FALSE;
  BOOL m_bReady = TRUE;
  int m_iGroupId = 1;
  bool m_bLockGroupId = true;
  CCreateContext* m_pContext = nullptr;
  CArray<CIoViewManager*> m_aManagers;
  CString m_StrTitle;
  bool m_bTitleSet = false;
  std::map<int, std::vector<std::pair<std::string, std::string>>> m_mapFaceText;
  // Tab-split windows of the layout when the frame went: deleted with it.
  std::vector<CWnd*> m_aTabSplitsLeft;

 private:
  static inline CMPIChildFrame* s_pLastMade = nullptr;
};
