// The status bar's ticker settings (dialog 745): sixteen merchs in four
// groups of four, each replaceable or restorable to its default, groups
// switched off, and the ticker interval (1 to 15 seconds). UI thread; modal.
#pragma once

#include "DialogEx.h"
#include "StatusBarEx.h"

class CDlgStatusSetting : public CDialogEx {
 public:
  using T_StatusMerch = CStatusBarEx::T_TickerMerch;
  enum : UINT { IDD = 745, kIdInterval = 1678 };
  static constexpr int kCount = 16;
  static constexpr int kGroups = 4;
  static constexpr int kMaxInterval = 15;

  explicit CDlgStatusSetting(CWnd* pParent = nullptr);

  // Copies 16 entries of each array and the interval (1 when outside 1 to 15);
  // nothing when an array is missing.
  void SetStatusMerchs(const T_StatusMerch* pCurrent, const T_StatusMerch* pDefaults, int iInterval);
  void GetStatusMerchs(T_StatusMerch* pOut, int& iInterval) const;

  // The controls of group g (0 to 3).
  static UINT CheckId(int g) { return 1661 + 4 * g; }
  static UINT ListId(int g) { return 1662 + 4 * g; }
  static UINT LabelId(int g) { return 1663 + 4 * g; }
  static UINT FieldId(int g) { return 1664 + 4 * g; }
  static UINT ModifyId(int g) { return 1313 + 2 * g; }
  static UINT RestoreId(int g) { return 1314 + 2 * g; }

  void ModifySlot(int iGroup);
  void RestoreSlot(int iGroup);
  void ToggleGroup(int iGroup);

  T_StatusMerch m_aCurrent[kCount];
  T_StatusMerch m_aDefaults[kCount];
  int m_iInterval = 1;
  int m_aGroupOn[kGroups] = {1, 1, 1, 1};
  CString m_aDefaultName[kGroups];

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;

 private:
  CComboBox* GroupList(int g) { return static_cast<CComboBox*>(GetDlgItem(ListId(g))); }
  void FillGroup(int g, int iSelect);
  void ShowDefaultName(int g);
  void EnableGroup(int g);
};
