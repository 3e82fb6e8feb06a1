// The user block that receives a set of merchs (dialog 333), with blocks
// created and deleted on the way; and the records the condition screening
// dialog keeps: its scheme, the job handed to the stock-selection centre and
// the entries of its period table. UI thread; one modal run.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "BlockConfig.h"
#include "BlockDesc.h"
#include "DialogEx.h"
#include "QintorApp.h"

class CMerch;

// A screening scheme, named by the keys of its file.
struct T_SelectStockScheme {
  CString m_StrFormulaNow;       // "fomularnow"
  int32_t m_iSelCyc = 0;         // "selCyc"
  int32_t m_iAdvance = 0;        // "advance"
  int32_t m_iSelCondition = 0;   // "selCondition"
  int32_t m_iTimeCondition = 0;  // "timeCondition"
  int64_t m_tBegin = -1;         // "begintime"
  int64_t m_tEnd = -1;           // "endtime"
  int32_t m_iSignalNums = 5;     // "signalnums"
  T_Block m_Block;               // its name is "blockname"
  CString m_StrBlockSrcName;     // "blocksrcname"
  std::set<CMerch*> m_setMerchs;
  std::map<CString, std::vector<float>> m_mapFormulas;  // "formulars"
};

// The job the screening dialog hands to the stock-selection centre.
struct T_SelectStockJob {
  int32_t m_iId = -1;
  std::set<CMerch*> m_setMerchs;
  std::map<CString, std::vector<float>> m_mapConditions;
  int32_t m_iSignalBars = 5;
  int32_t m_iReserved = 0;
  int32_t m_bTimeRange = 1;
  int64_t m_tBegin = -1;
  int64_t m_tEnd = -1;
  int32_t m_iPeriod = 14;
};

// One entry of the screening period table.
struct T_SelectCycle {
  int32_t m_iPeriod = 0;
  CString m_StrName;
};

class CDlgChooseStockBlock : public CDialogEx {
 public:
  enum : UINT { IDD = 333, kIdBlocks = 1091, kIdNewBlock = 1104, kIdDeleteBlock = 1029 };

  explicit CDlgChooseStockBlock(CWnd* pParent = nullptr);

  // The chosen block after OK: kind 1 and the name, or the default record.
  T_BlockDesc m_BlockDesc;

  afx_msg void OnNewBlock();
  afx_msg void OnDeleteBlock();

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnClose();
  afx_msg void OnSelChange();
  DECLARE_MESSAGE_MAP()

 private:
  CListBox* Blocks();
  // The stored name of a row (the rows show converted names).
  CString StoredName(int iRow) const;
  void UpdateDeleteButton();

  CKeySpiritEnabler m_SpiritEnabler;
  CArray<CString, const CString&> m_aNames;
};
