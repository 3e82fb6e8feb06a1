// The note windows: the note pad (a page of the frame's container bar) and
// the investment diary (a window of its own). Both list the investment-diary
// notes of the merch of the frame's active view, newest first, and write,
// change, delete and clear them through the note store and the editor. The
// note pad also has a landmine mode that lists the merch's information-
// landmine items from the data centre (all of them with their date, or those
// of the trend view's day with their time) and shows an item's content.
// UI thread only; the news listener only posts to the window.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "AfxCtrl.h"
#include "DialogEx.h"
#include "GmtTime.h"
#include "LandMine.h"
#include "MmiMerchKey.h"
#include "NotePadLandMine.h"
#include "UserNoteMap.h"
#include "ViewNewsListner.h"

class CIoViewBase;
class CMerch;
class CMenu;

class CDlgNotePad : public CDialogEx, public CViewNewsListner {
 public:
  enum {
    IDD = 508,
    kListId = 1048,
    kCaptionId = 1339,
    kSeparatorId = 1338,
    kFloatId = 1031,
    kHideId = 1032,
    kToggleId = 1129,
    kWriteId = 1128,
    kModifyId = 1138,
    kDeleteId = 1029,
    kClearId = 1030,
  };
  static constexpr UINT kMsgLandMineChanged = 0x502;
  static constexpr UINT kMsgReloadMerch = 0x523;
  static constexpr UINT kMsgViewKindChanged = 0x524;
  static constexpr UINT_PTR kIdleTimerId = 1;
  static constexpr UINT kButtonIds[5] = {kToggleId, kWriteId, kModifyId, kDeleteId, kClearId};

  explicit CDlgNotePad(CWnd* pParent = nullptr);
  ~CDlgNotePad() override;

  // Mode 1 notes, 0 landmines; a time selects its line, a view stands for
  // the frame's active view.
  void SetShowMode(int iMode, const CGmtTime* pTime, CIoViewBase* pView);
  // Enter does nothing; Escape closes; a double click on the content box toggles.
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // ---- the listener part: only posts ----
  void OnNewsResponse(int iSerial, const CMmiNewsBase* pResp, CMerch* pMerch) override;
  bool IsAttendNews(int) override { return true; }

  // ---- for the frame and tests ----
  int GetMode() const { return m_iMode; }
  const CMerchKey& GetMerchKey() const { return m_MerchKey; }
  CMerch* GetMerch() const { return m_pMerch; }
  CListBox& GetList() { return m_List; }
  CEdit& GetContentBox() { return m_Content; }
  const std::vector<T_UserNoteInfo>& GetNotes() const { return m_aNotes; }
  const CArray<CLandMineTitle, const CLandMineTitle&>& GetLandMineArray() const { return m_aLandMines; }
  int32_t GetAllTitlesFlag() const { return m_bAllTitles; }
  CGmtTime GetDay() const { return m_Day; }
  bool IsListShown() const;
  CString GetTitleText() const;
  // The context menu of the commands and where it opens for a request at
  // the point (screen coordinates; -1,-1 from the keyboard); false: none.
  bool GetContextMenuPoint(CPoint ptRequest, CPoint& ptMenu);
  void BuildContextMenu(CMenu& menu);

  void SyncMerch(bool bPost);
  void ReloadMerch();
  void RefreshList();
  void UpdateButtons();
  void ToggleView();
  void ShowListView();
  void ShowNoteView(T_UserNoteInfo& note, bool bLoad);
  void OnWriteNote();
  void OnModifyNote();
  void OnDeleteNote();
  void OnClearNotes();
  void RedrawActiveView();

  // ---- landmine mode ----
  static void BuildLandMineArray(const T_LandMineTitleMap& mapTitles, int32_t bAllTitles, CGmtTime tmDay,
                                 CArray<CLandMineTitle, const CLandMineTitle&>& aTitles) {
    ::BuildLandMineArray(mapTitles, bAllTitles, tmDay, aTitles);
  }
  static CString GetLandMineLineText(const CLandMineTitle& title, int32_t bAllTitles) {
    return ::GetLandMineLineText(title, bAllTitles);
  }
  const CLandMineTitle* GetSelectedLandMine() const;
  void ShowLandMineView(const CLandMineTitle& title, bool bForce);
  void UpdateLandMineLine(const CLandMineTitle& title);

 protected:
  CDlgNotePad(UINT nIDTemplate, CWnd* pParent);
  virtual bool IsDiary() const { return false; }

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override {}
  void OnCancel() override;

  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint pt);
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* pInfo);
  afx_msg void OnClose();
  afx_msg void OnDestroy();
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint pt);
  afx_msg LRESULT OnNcHitTest(CPoint pt);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg LRESULT OnReloadMerchMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnViewKindChanged(WPARAM, LPARAM);
  afx_msg LRESULT OnLandMineChanged(WPARAM, LPARAM);
  afx_msg LRESULT OnIdleUpdate(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

  void RelayoutControls();
  void RunCommand(UINT nId);
  CString GetNoteLineText(const T_UserNoteInfo& note) const;
  T_UserNoteInfo* FindNote(uint32_t uiId);
  T_UserNoteInfo* SelectedNote();
  void UpdateNoteLine(int iLine, const T_UserNoteInfo& note);
  void RefreshLandMineList();
  void RequestLandMineTitles(CMerch* pMerch);
  void RequestLandMineContent(CMerch* pMerch, const CLandMineTitle& title);
  CString ShownText(const CString& Str) const;
  void DisconnectNews();

  int m_iMode = 1;
  CSize m_MinTrack{400, 300};
  CMerchKey m_MerchKey;
  CMerch* m_pMerch = nullptr;
  CRect m_RectTopBar;
  std::vector<T_UserNoteInfo> m_aNotes;
  T_LandMineTitleMap m_mapLandMines;
  CArray<CLandMineTitle, const CLandMineTitle&> m_aLandMines;
  int32_t m_bAllTitles = 1;
  CGmtTime m_Day;
  CEdit m_Content;
  CFont m_Font;
  CListBox m_List;
  CStatic m_Caption;
  class CAbsCenterManager* m_pListeningCenter = nullptr;
};

class CDlgDialy : public CDlgNotePad {
 public:
  enum { IDD = 721 };
  explicit CDlgDialy(CWnd* pParent = nullptr);

 protected:
  bool IsDiary() const override { return true; }
  void PostNcDestroy() override;
};

// The note pad in the frame's container bar (made once), in a mode.
void ShowNotePadDlg(int iMode, const CGmtTime* pTime, CIoViewBase* pView);
// The investment diary over the frame (made again after each close).
void ShowDialyDlg(int iMode, const CGmtTime* pTime, CIoViewBase* pView);
// The windows while they exist (tests); null otherwise.
CDlgNotePad* GetNotePadDlg();
CDlgNotePad* GetDialyDlg();
