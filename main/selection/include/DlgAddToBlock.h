// The block choice (dialog 172): one of the user blocks, for the views'
// "加入自选板块". UI thread; one modal run.
#pragma once

#include "BlockConfig.h"
#include "DialogEx.h"

class CDlgAddToBlock : public CDialogEx {
 public:
  enum : UINT { IDD = 172, kIdBlocks = 1091 };

  explicit CDlgAddToBlock(CWnd* pParent = nullptr);

  // Runs the dialog; on OK copies the chosen user block into Block and
  // returns 1, else 0 with Block unchanged.
  static int ChooseBlock(T_Block& Block, CWnd* pParent = nullptr);

  // The stored name of the block chosen at OK.
  CString m_StrChosen;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnDblClickBlocks();
  DECLARE_MESSAGE_MAP()

 private:
  CArray<CString, const CString&> m_aNames;  // stored names by row
};
