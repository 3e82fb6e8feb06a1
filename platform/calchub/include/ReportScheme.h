// Report column schemes (grid_head.xml): the header kinds, their names and
// default widths, and the columns of each report type.
#pragma once

#include <cstdint>
#include <map>

#include "afxbase.h"

class CMerch;

// The header kinds of the quote reports; ERHCount is "new".
enum E_ReportHeader : int32_t {
  ERHMerchCode = 0,
  ERHMerchName = 1,
  ERHCount = 178,
};

struct T_HeadInfo {
  CString m_StrHeadName;
  int32_t m_iHeadWidth = 0;
  E_ReportHeader m_eReportHeader = ERHCount;
  int32_t m_iValue = 0;
};

typedef CArray<T_HeadInfo, T_HeadInfo&> CHeadInfoArray;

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
  static CReportScheme* Instance();  // never null
  bool Construct(const CString& StrUser);

  // Report type 0-11.
  void GetReportHeadInfoList(int iReportType, CHeadInfoArray& aHeads, int& iFixedCols);
  E_ReportHeader GetReportHeaderEType(const CString& StrName);
  CString GetReportHeaderCnName(E_ReportHeader eKind);
  int GetReportColDefaultWidth(E_ReportHeader eKind);
  static bool IsFuture(const CMerch* pMerch);
  static bool IsHKMerch(const CMerch* pMerch);
  void SaveColumnWidth(int iReportType, E_ReportHeader eKind, int iWidth);
  bool SaveDataToXml();
  void GetValiateReportHeads(int iReportType, CHeadInfoArray& aHeads);
  CString GetReportTypeCnName(int iReportType);
  void GetAllReportHeadData(std::map<int, CHeadInfoArray>& mapOut);
  void GetAllHeadNames(CArray<CString, const CString&>& aNames);
  void GetHead(bool bShown, CHeadInfoArray& aHeads);
  void ReSetAllReportHeadData(const std::map<int, CHeadInfoArray>& mapIn);
  bool IsExportNeedNegativeSign(E_ReportHeader eKind);
  void AddNotify(CReportSchemeNotify* pNotify);
  void DelNotify(CReportSchemeNotify* pNotify);

 private:
  CReportScheme() = default;
  CArray<CReportSchemeNotify*, CReportSchemeNotify*> m_aNotifies;
};
