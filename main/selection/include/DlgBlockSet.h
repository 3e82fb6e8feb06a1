// The settings of one user block (dialog 171): name, hot key (the pinyin
// initials of the name are proposed), colour and the report column type. OK
// only after the name passes its checks. UI thread; one modal run.
#pragma once

#include <cstdint>

#include "DialogEx.h"

class CDlgBlockSet : public CDialogEx {
 public:
  enum : UINT {
    IDD = 171,
    kIdName = 1302,
    kIdHotKey = 1304,
    kIdShowColor = 1305,
    kIdColor = 1306,
    kIdHeads = 1308,
  };
  static constexpr uint32_t kNoColor = 0xFF000000;
  static constexpr int kMaxNameLength = 20;

  explicit CDlgBlockSet(CWnd* pParent = nullptr);

  // The refusal of a name and hot key, empty when they may be taken (the
  // texts the dialog shows).
  CString CheckName(const CString& StrName, const CString& StrHotKey) const;

  // Set before the run, read after OK.
  CString m_StrName;
  CString m_StrHotKey;
  uint32_t m_clrBlock = 11755318;
  int m_iHead = 13;
  // 1: an existing block is edited; its own name does not clash
  int m_bModify = 0;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnNameChanged();
  afx_msg void OnShowColor();
  afx_msg void OnPickColor();
  afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
  DECLARE_MESSAGE_MAP()

 private:
  void ShowColorState();

  CString m_StrOldName;
  uint32_t m_clrPicked = 11755318;
  bool m_bSettingHotKey = false;
};
