// The tabbed holder of the data views of one page pane: its views in tab
// order, the current tab, the link group its views follow, and its
// "IoViewManager" element. Views of one manager with equal tab names share a
// tab. It registers with the child frame it lies in.
#pragma once

#include <tinyxml.h>

#include "ControlBase.h"

class CIoViewBase;
class CMPIChildFrame;

class CIoViewManager : public CControlBase {
  DECLARE_DYNAMIC(CIoViewManager)

 public:
  static constexpr UINT kViewId = 10204;
  CIoViewManager();
  ~CIoViewManager() override;

  static const char* GetXmlElementValue() { return "IoViewManager"; }

  // ---- views and tabs ----
  int GetViewCount() const { return static_cast<int>(m_IoViewsPtr.GetSize()); }
  CIoViewBase* GetView(int i) const { return i >= 0 && i < GetViewCount() ? m_IoViewsPtr[i] : nullptr; }
  int FindView(CIoViewBase* pView) const;
  // Takes the view (created as a child of this manager) into the last tab.
  void AddView(CIoViewBase* pView);
  // Destroys and deletes every view.
  void RemoveAllViews();
  int GetCurTab() const { return m_iCurTab; }
  void SetCurTab(int iTab);
  void ShowCurrentTabView();
  // The view shown: the current tab's, else the only one, else the first visible.
  CIoViewBase* GetActiveIoView() const;
  void OnActive();
  void OnDeactive();

  // ---- link group ----
  int GetGroupId() const { return m_iGroupId; }
  void SetGroupId(int iGroupId);
  void RestoreGroup();
  void ClearGroup();

  // ---- element ----
  CString ToXml();
  BOOL FromXml(TiXmlElement* pElement);
  static CString MakeDefaultXml(int iGroupId, bool bWithoutView, CIoViewBase* pView);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

  CArray<CIoViewBase*> m_IoViewsPtr;
  int m_iCurTab = -1;
  int m_iGroupId = 0;
  int m_iSavedGroupId = 0;
  CMPIChildFrame* m_pFrame = nullptr;
};
