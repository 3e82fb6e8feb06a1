// Report column schemes (grid_head.xml): the header kinds, their names and
// default widths, and the columns of each report type.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "afxbase.h"

class CMerch;

// The header kinds of the quote reports (0 to 177); ERHCount is "new".
enum E_ReportHeader : int32_t {
  ERHRowNo = 0,
  ERHMerchCode = 1,
  ERHMerchName = 2,
  ERHPrevClose = 3,
  ERHPrevSettle = 4,
  ERHPriceOpen = 5,
  ERHPriceNew = 6,
  ERHPriceAverage = 7,
  ERHPriceHigh = 8,
  ERHPriceLow = 9,
  ERHVolumeCur = 10,
  ERHVolumeTotal = 11,
  ERHAmount = 12,
  ERHHold = 13,
  ERHRange = 14,
  ERHRangePercent = 15,
  ERHSwing = 16,
  ERHVolumeRate = 17,
  ERHBuyPrice = 28,
  ERHSellPrice = 29,
  ERHBuyVolume = 30,
  ERHSellVolume = 31,
  ERHTime = 33,
  ERHIndustry = 125,
  ERHAddToBlock = 126,
  ERHCount = 178,
};

struct T_HeadInfo {
  CString m_StrHeadName;
  int32_t m_iHeadWidth = 0;
  E_ReportHeader m_eReportHeader = ERHCount;
  int32_t m_iValue = 0;
};

typedef CArray<T_HeadInfo, T_HeadInfo&> CHeadInfoArray;

// One head (the columns of a report type) as the column-settings dialog edits it.
struct T_HeadNode {
  T_HeadNode() = default;
  T_HeadNode(const T_HeadNode& other) { *this = other; }
  T_HeadNode& operator=(const T_HeadNode& other) {
    if (this == &other) return *this;
    m_aHeadInfos.Copy(other.m_aHeadInfos);
    m_iFixedCols = other.m_iFixedCols;
    m_iProtected = other.m_iProtected;
    m_iFlag = other.m_iFlag;
    m_iReportType = other.m_iReportType;
    m_StrHeadName = other.m_StrHeadName;
    return *this;
  }

  CHeadInfoArray m_aHeadInfos;  // in display order
  int32_t m_iFixedCols = 0;
  int32_t m_iProtected = 1;  // non-zero: not to be deleted
  int32_t m_iFlag = 1;
  int32_t m_iReportType = 14;
  CString m_StrHeadName;
};

class CReportSchemeNotify {
 public:
  // The scheme changed; two spellings of one notice.
  virtual void OnReportHeadChanged() { OnReportSchemeChanged(); }
  virtual void OnReportSchemeChanged() {}

 protected:
  virtual ~CReportSchemeNotify() = default;
};

class CReportScheme {
 public:
  enum { kReportTypeCount = 22, kFixedColumns = 3, kMaxFixedColumns = 67, kMaxUserHeads = 256 };

  static CReportScheme* Instance();  // never null
  // Reads the user's grid_head.xml; the defaults where it is missing or
  // broken (a broken file is kept aside as "<name>.bad-<stamp>").
  bool Construct(const CString& StrUser);
  // Reads a scheme text; false (and nothing changed) when it is not one.
  bool LoadFromBytes(const std::string& bytes);
  // Every report type back to its default columns (nothing written).
  void ResetToDefaults();
  CString GetFilePath() const { return m_StrPath; }

  // Report type 0 to kReportTypeCount-1; another type gives type 1's columns.
  void GetReportHeadInfoList(int iReportType, CHeadInfoArray& aHeads, int& iFixedCols);
  static void GetDefaultHeads(int iReportType, CHeadInfoArray& aHeads);
  E_ReportHeader GetReportHeaderEType(const CString& StrName);
  CString GetReportHeaderCnName(E_ReportHeader eKind);
  int GetReportColDefaultWidth(E_ReportHeader eKind);
  static bool IsFuture(int iReportType);
  static bool IsHKMerch(int iReportType);
  static bool IsFuture(const CMerch* pMerch);
  static bool IsHKMerch(const CMerch* pMerch);
  // The width of a report type's column by its position.
  void SaveColumnWidth(int iReportType, int iColumn, int iWidth);
  bool SaveDataToXml();
  // The number of report types.
  int GetValiateReportHeads() const { return kReportTypeCount; }
  void GetValiateReportHeads(int iReportType, CHeadInfoArray& aHeads);
  CString GetReportTypeCnName(int iReportType);
  void GetAllReportHeadData(std::map<int, CHeadInfoArray>& mapOut, int iFlag = 0);
  // Every head by its name: the report types' own (protected) and the user's (types from kReportTypeCount on).
  void GetAllReportHeadData(std::map<CString, T_HeadNode>& mapOut, int iFlag = 0);
  // The names of the heads, in report type order.
  void GetAllHeadNames(CArray<CString, const CString&>& aNames);
  // The names of the kinds not among the shown ones (bShown false), or the
  // shown ones that are valid kinds.
  void GetHead(bool bShown, CHeadInfoArray& aHeads);
  void GetHead(const CArray<CString, const CString&>& aShown, CArray<CString, const CString&>& aOthers);
  // The columns of the report types given (their fixed counts kept, within the new columns).
  void ReSetAllReportHeadData(const std::map<int, CHeadInfoArray>& mapIn);
  // Every head as the column-settings dialog left it: the report types' heads given are replaced,
  // the user's heads become those given (one left out is deleted); saved and told.
  void ReSetAllReportHeadData(const std::map<CString, T_HeadNode>& mapIn);
  bool IsExportNeedNegativeSign(E_ReportHeader eKind);
  void AddNotify(CReportSchemeNotify* pNotify);
  void DelNotify(CReportSchemeNotify* pNotify);

 private:
  CReportScheme();
  void NotifyAll();

  CString m_StrPath;
  std::map<int, CHeadInfoArray> m_mapHeads;
  std::map<int, int> m_mapFixed;
  std::map<int, CString> m_mapUserHeadNames;  // the user's heads: type -> name
  CString HeadName(int iType) const;
  // The valid columns of a head, each kind once.
  void ValidColumns(const CHeadInfoArray& aHeads, CHeadInfoArray& aValid);
  CArray<CReportSchemeNotify*, CReportSchemeNotify*> m_aNotifies;
};
