// Main-force monitoring: the settings, the condition test, the ordered record
// store with its limit, the monitored range and the settings text of the
// view's workspace element. The panel's window and list of the monitoring
// view build on this class; until they exist the list is kept as rows here.
// UI thread only.
#pragma once

#include <set>
#include <vector>

#include "AfxString.h"
#include "BssItems.h"
#include "Containers.h"
#include "WinDef.h"

class CAbsCenterManager;
class CMerch;
class TiXmlElement;

struct T_MMRecord {
  CMerch* m_pMerch = nullptr;
  int32_t m_iTime = 0;
  float m_fPrice = 0.f;
  float m_fVolume = 0.f;
  char m_cDirection = 0;
};

struct T_MMRecordLess {
  bool operator()(const T_MMRecord& a, const T_MMRecord& b) const;
};

struct T_MMdataXml {
  CString m_StrTime, m_StrCode, m_StrName, m_StrNew, m_StrRise, m_StrRisePer, m_StrDir, m_StrVol;
};

class CDlgMainMontiorInfo {
 public:
  enum { kStoreLimit = 500, kSavedRows = 100, kNameChars = 127 };

  explicit CDlgMainMontiorInfo(CAbsCenterManager* pCenter = nullptr);

  bool MatchesCondition(const T_MMRecord& Record) const;
  bool IsInRange(const CMerch* pMerch) const;
  bool AddRecord(CMerch* pMerch, const T_MMRecord& Record, bool bLive);
  void TrimRecords(bool bList);
  bool LoadRange();
  CString SettingsToXml() const;
  CString RowsToXml() const;
  void FromXml(TiXmlElement* pElement);
  void BuildChoiceLists();

  // settings
  int m_iRangeKind = 0;
  int m_iRangeId = -1;
  CString m_StrRangeName;
  int m_iDirectionIndex = 2;
  int m_iItemIndex = 0;
  int m_iConditionIndex = 0;
  float m_fThreshold = 0.f;
  CString m_StrThreshold = u"0";
  int m_iSound = 0;
  int m_iTipWnd = 0;
  CArray<CMerch*, CMerch*> m_aRangeMerchs;
  bool m_bRunning = false;
  bool m_bLoading = false;
  bool m_bHasOwner = true;  // the panel has its owner view

  CArray<T_BssItem> m_aDirections, m_aItems, m_aConditions;
  std::set<T_MMRecord, T_MMRecordLess> m_setRecords;
  // The list's data rows, top first (the header row is not held).
  std::vector<T_MMdataXml> m_aListRows;
  CArray<T_MMdataXml> m_aSavedRows;

 private:
  CAbsCenterManager* m_pCenter;
};
