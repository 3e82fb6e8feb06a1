// The mark dialogs: the text mark of one merch (dialog 528, "标记文字") and
// the marked merchs by kind with their bulk changes (dialog 529, "标记管理").
// UI thread; one modal run each.
#pragma once

#include <vector>

#include "DialogEx.h"
#include "ListView.h"

class CMerch;

class CDlgMarkText : public CDialogEx {
 public:
  enum : UINT { IDD = 528, kIdText = 1209, kIdRemove = 1029 };
  static constexpr int kMaxText = 2048;

  explicit CDlgMarkText(CWnd* pParent = nullptr);
  void SetMerch(CMerch* pMerch) { m_pMerch = pMerch; }
  // After the run: the merch has a text mark.
  BOOL HasTextMark() const { return m_bHasText; }

  afx_msg void OnRemove();

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  DECLARE_MESSAGE_MAP()

 private:
  void FocusText();
  CMerch* m_pMerch = nullptr;
  BOOL m_bHasText = FALSE;
};

class CDlgMarkManager : public CDialogEx {
 public:
  enum : UINT {
    IDD = 529,
    kIdList = 1048,
    kIdAddToBlock = 1129,
    kIdChangeMark = 1312,
    kIdTickAll = 1313,
    kIdTickNone = 1314,
  };
  // The kind check boxes, by kind 0-6.
  static const UINT kKindBoxes[7];

  explicit CDlgMarkManager(CWnd* pParent = nullptr);
  CListCtrl& GetList() { return m_List; }

  // A kind box changed (its id).
  afx_msg void OnKindBox(UINT nId);
  afx_msg void OnAddToBlock();
  afx_msg void OnChangeMark();
  afx_msg void OnTickAll();
  afx_msg void OnTickNone();
  // The change of the ticked merchs as the menu's command chooses it (46012-46019).
  void ChangeTicked(UINT nCommand);

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override {}
  DECLARE_MESSAGE_MAP()

 private:
  int RowOf(CMerch* pMerch) const;
  void UpdateRow(CMerch* pMerch);
  void DeleteRow(CMerch* pMerch);
  std::vector<CMerch*> Ticked() const;

  CListCtrl m_List;
  CDlgMarkText m_Text;
};
