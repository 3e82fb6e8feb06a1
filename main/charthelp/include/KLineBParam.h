// The K-line chart's per-merch axis settings (fixed top, bottom, increment,
// right space) and the process-wide store that keeps one record per merch.
#pragma once

#include "AfxString.h"
#include "AfxTime.h"
#include "Containers.h"
#include "NodeData.h"

#include <cfloat>
#include <vector>

// A slot for an overlaid K-line; kept with the record, never copied or stored.
class CSuperimposedKLlineParam {
 public:
  virtual ~CSuperimposedKLlineParam() = default;
  CNodeData m_Node;
  int32_t m_iValue1 = 0;
  int32_t m_iValue2 = 0;
};

class CKLineBParam {
 public:
  CKLineBParam() = default;
  virtual ~CKLineBParam() = default;
  // Copies carry the per-merch settings only (the floats, switches, times and
  // key); the overlay slots, bar width and right-space switch stay.
  CKLineBParam(const CKLineBParam& o) { Assign(o); }
  CKLineBParam& operator=(const CKLineBParam& o) {
    if (this != &o) Assign(o);
    return *this;
  }

  int32_t GetMarketId() const { return iMarketId; }
  const CString& GetMerchCode() const { return MerchCode; }
  // The right space a K-line view falls back to.
  static float GetDefRightSpace() { return 5.f; }

  // Appends one item element (CR LF ended) to the text.
  void ToXmlItem(CString& StrXml) const;
  // Reads the attributes present; the others keep their values.
  void FromXmlItem(const class TiXmlElement* pElement);

  CSuperimposedKLlineParam m_aSuperimposed[10];
  float UseDefYMaxTop = FLT_MAX;
  float UseDefYMinLow = FLT_MIN;
  float UseDefXRightSpace = 5.f;
  float UseDefYClip = 0.f;
  int32_t UseMaxTop = 0;
  int32_t UseMinLow = 0;
  int32_t UseRightSpace = 0;
  int32_t UseYClip = 0;
  CTime UseDayBegin;
  CTime UseDayEnd;
  int32_t iMarketId = -1;
  CString MerchCode;
  int32_t m_iBarWidth = 8;
  int32_t m_iRightSpaceOn = 0;

 private:
  void Assign(const CKLineBParam& o);
};

class CKLineBParamMgr {
 public:
  static CKLineBParamMgr& Instance();
  virtual ~CKLineBParamMgr() = default;

  int FindParam(int iMarketId, const CString& StrMerchCode) const;
  // The entry's settings (true), or a default record's (false).
  bool GetParam(int iMarketId, const CString& StrMerchCode, CKLineBParam& Param) const;
  // Writes the record to its key's entry or appends it; the entry's index.
  int SetParam(CKLineBParam Param);
  bool UpdateParam(int iMarketId, const CString& StrMerchCode, const CKLineBParam& Param);
  bool RemoveParam(int iMarketId, const CString& StrMerchCode);
  int GetCount() const { return static_cast<int>(m_aParams.size()); }
  const CKLineBParam& GetAt(int i) const { return m_aParams[size_t(i)]; }
  bool IsLoaded() const { return m_bLoaded; }
  bool IsModified() const { return m_bModified; }

  // "UseKLineConfig.xml" of the data centre's log-in user; false without a
  // document, data centre or path.
  bool SaveToFile();
  bool LoadFromFile();
  // At most this many items are read from a file.
  static constexpr int kMaxItems = 20000;
  // The same with a given file (UTF-8 path).
  bool SaveToFile(const char* pszPath) const;
  bool LoadFromFile(const char* pszPath);
  // The whole file text.
  CString BuildXml() const;

 private:
  CKLineBParamMgr() = default;
  std::vector<CKLineBParam> m_aParams;
  bool m_bLoaded = false;
  bool m_bModified = false;
  friend class CKLineBParamMgrTestAccess;
};
