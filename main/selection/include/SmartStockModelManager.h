// The smart stock models the platform publishes, by type: the types and
// models its selection answers named (kept for the process, only growing),
// the platform's selection queries, and the addresses of the model pages.
// UI thread only.
#pragma once

#include <map>

#include "AfxString.h"
#include "Containers.h"

struct T_SmartStockModel {
  int32_t modeId = 0;
  CString modeCode;
  CString modeName;
  CString modeDetail;
  int32_t reserved = 0;
  int32_t subscribed = 0;
};

struct T_SmartStockModelType {
  CString typeCode;
  CString typeName;
  CArray<T_SmartStockModel> models;
  T_SmartStockModelType() = default;
  T_SmartStockModelType(const T_SmartStockModelType& o) { *this = o; }
  T_SmartStockModelType& operator=(const T_SmartStockModelType& o) {
    if (this == &o) return *this;
    typeCode = o.typeCode;
    typeName = o.typeName;
    models.Copy(o.models);
    return *this;
  }
};

class CSmartStockModelManager {
 public:
  static CSmartStockModelManager& Instance();
  virtual ~CSmartStockModelManager() = default;

  // The answers (UTF-8 JSON). False for text that is not JSON; an answer
  // whose envelope is wrong throws (the caller catches) and changes nothing.
  bool AnalysisStockModeType(const char* pszJson);
  bool AnalysisModleInfo(const char* pszJson, CString& StrTypeCode);
  void AnalysisSubscriber(const char* pszAnswer, const char* pszCode);

  void SetModeType(const CString& StrTypeCode, const CString& StrTypeName);
  bool IsTypeCode(const CString& StrCode) const;
  CString GetTypeName(const CString& StrTypeCode) const;
  bool GetFirstModel(const CString& StrTypeCode, T_SmartStockModel& Model) const;
  bool FindModel(const CString& StrTypeCode, const CString& StrModelCode, T_SmartStockModel& Model) const;
  CString GetTypeCodeOf(const CString& StrCode) const;
  CString GetName(const CString& StrCode) const;
  int GetModeId(const CString& StrModelCode) const;
  CString GetModeIdText(const CString& StrModelCode) const;
  bool SetSubscribed(const CString& StrModelCode);

  // Empty unless both codes are given.
  CString MakeModelUrl(const CString& StrTypeCode, const CString& StrModelCode) const;
  CString MakeDescriberUrl(const CString& StrTypeCode, const CString& StrModelCode) const;
  CString MakeSubscriberUrl(const CString& StrTypeCode, const CString& StrModelCode, bool bSubscribe) const;

  // The platform's queries through the sign-on gate; nothing without one.
  void QueryAllTypes();
  void QueryModes(const CString& StrCode);
  void QueryChooseConfig(const CString& StrModelCode);
  void QueryChooseConfigOfType(const CString& StrTypeCode);
  void QueryResult(const CString& StrModelCode);

  const std::map<CString, T_SmartStockModelType>& GetTypes() const { return m_mapTypes; }

 private:
  CSmartStockModelManager() = default;
  CString MakeUrl(const char16_t* pszAlias, const CString& StrTypeCode, const CString& StrModelCode) const;

  std::map<CString, T_SmartStockModelType> m_mapTypes;  // by type code, ordinal
};
