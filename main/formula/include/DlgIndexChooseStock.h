// The indicator stock selection (dialog 443, "智能选股器"): a cycle, ticked
// blocks and up to three signal conditions; the engine it owns computes the
// sane index of every merch and lists those that pass with their accuracy
// and return. Modeless, at most one (the frame's command 34811 shows it
// again); it deletes itself when its window goes. UI thread.
#pragma once

#include <map>

#include "DialogEx.h"
#include "GridCtrlSys.h"
#include "ImageList.h"
#include "IndexChsStkMideCore.h"
#include "MutiTreeCtrl.h"
#include "PieChartCtrl.h"
#include "XScrollBar.h"

class CDlgIndexChooseStock : public CDialogEx, public CIndexChsStkOwner {
 public:
  enum : UINT {
    IDD = 443,
    kIdCycle = 1242,
    kIdTree = 1135,
    kIdGridPlace = 1213,
    kIdCondA = 1114,
    kIdCondB = 1115,
    kIdCondC = 1116,
    kIdCountA = 1297,
    kIdCountB = 1254,
    kIdCountC = 1259,
    kIdCustomLabel = 1299,
    kIdCustomUnit = 1300,
    kIdCustom = 1301,
    kIdStart = 1296,
    kIdExport = 1032,
    kIdStop = 1298,
    kIdClear = 1129,
    kIdBarWeight = 1307,
    kIdBarKLine = 1310,
    kIdBarCalc = 1302,
    kIdWindow = 1311,
    kIdGrid = 966,
    kIdVScroll = 10203,
    kIdHScroll = 10204,
    kTimeOutTimer = 5,
  };
  static constexpr int kTimeOutTicks = 120;

  explicit CDlgIndexChooseStock(CWnd* pParent = nullptr);
  ~CDlgIndexChooseStock() override;

  // The frame's command: the open window shown again, or a new one into *ppSlot.
  static CDlgIndexChooseStock* Open(CWnd* pFrame, CWnd** ppSlot);

  // The engine's end of a stop (CIndexChsStkOwner).
  void OnIndexChsStkStopped(const CArray<T_IndexChsStkResult>& aResults) override;

  // The label 1311: the statistics window the engine will use.
  void UpdateWindowLabel();
  // The first refusal before a start, empty when it may start.
  CString Validate();
  bool IsRunning() const { return m_bRunning != 0; }
  CIndexChsStkMideCore& GetEngine() { return m_Engine; }
  CGridCtrlSys& GetGrid() { return m_Grid; }
  CMutiTreeCtrl& GetTree() { return m_Tree; }
  const CArray<T_IndexChsStkResult>& GetResults() const { return m_aResults; }
  int GetTimeOutTicks() const { return m_iTicks; }
  // The offline-data choice the start uses when no dialog is to be shown
  // (-1: ask with dialog 444).
  int m_iPresetMode = -1;

  afx_msg void OnStart();
  afx_msg void OnStop();
  afx_msg void OnExport();
  afx_msg void OnClearTicks();
  afx_msg void OnCycleChanged();
  afx_msg void OnConditionChanged();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg LRESULT OnEngineProgress(WPARAM wParam, LPARAM lParam);
  afx_msg void OnClose();

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void PostNcDestroy() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  void CreateGrid();
  void FillTree();
  void ResetProgress();
  void EnableControls(bool bEnable);
  void FillGrid();
  void TakeResults(const CArray<T_IndexChsStkResult>& aResults);
  void EndRun(const CArray<T_IndexChsStkResult>& aResults);
  void StopTimeOut();
  void OpenRow(int iRow);
  bool TakeCount(UINT nId, unsigned int& uiOut);
  CTextProgressCtrl& Bar(UINT nId);

  CGridCtrlSys m_Grid;
  CXScrollBar m_XSBVert, m_XSBHorz;
  CImageList m_States;
  CIndexChsStkMideCore m_Engine;
  CStringArray m_aBlocks;
  std::map<CString, int> m_mapCycles;
  CArray<T_IndexChsStkResult> m_aResults;
  CTextProgressCtrl m_BarWeight, m_BarKLine, m_BarCalc;
  CMutiTreeCtrl m_Tree;
  unsigned int m_uiA = 1, m_uiB = 1, m_uiC = 1;
  unsigned int m_uiCustom = 10;
  int m_eCycle = 14;
  int m_iTicks = 0;
  int m_bRunning = 0;
  CWnd** m_ppSlot = nullptr;
};
