#pragma once
// The formula export calculator: other modules of the process compute the
// terminal's formulas on their own bars through it. It keeps its own copy
// of every formula (the snapshot, names in any letter case one entry) and
// tells its listeners of changed formulas on the export dispatcher's workers.
#include <atomic>
#include <map>
#include <mutex>
#include <vector>

#include "ExportDispatcher.h"
#include "FormularContent.h"

namespace vempExport {

struct T_ExportKLine {
  int32_t time;
  float values[8];
  uint16_t advance, decline;
};

struct T_ExportText {
  int32_t length;
  WCHAR* text;
};

struct T_ExportLineItem {
  int32_t value;
  float fValue;
  T_ExportText text;
};

struct T_ExportIndexLine {
  float* values;  // last + 1 entries, 0 before first
  int32_t first;
  int32_t last;
  float* values2;
  int32_t attribute;
  uint16_t count2;
  uint16_t attribute2;
  T_ExportText name;
  int32_t itemCount;
  T_ExportLineItem* items;
};

class iExportIndexCalcNotify {
 public:
  virtual void OnFormulaChanged(const WCHAR* pszName, int32_t iKind) = 0;

 protected:
  ~iExportIndexCalcNotify() = default;
};

class iExportIndexCalc {
 public:
  virtual void RegisterNotify(iExportIndexCalcNotify* pNotify) = 0;
  virtual void UnregisterNotify(iExportIndexCalcNotify* pNotify) = 0;
  virtual void OpenFormulaManager() = 0;
  virtual bool IsFormulaExist(const WCHAR* pszName) = 0;
  virtual bool CalcIndex(const WCHAR* pszName, const T_ExportKLine* pBars, int32_t iCount, T_ExportIndexLine** ppLines,
                         int32_t* piLineCount) = 0;
  virtual void FreeIndexResult(T_ExportIndexLine* pLines, int32_t iCount) = 0;

 protected:
  ~iExportIndexCalc() = default;
};

}  // namespace vempExport

struct T_FormulaChange {
  int32_t kind = 0;
  CString name;
};

class CExportIndexCalc : public vempExport::iExportIndexCalc, public iExportMT2DispatchThreadProcessor {
 public:
  static CExportIndexCalc& Instance();

  bool Start();
  void Stop();
  void OnFormulaChanged(int32_t iKind, const CString& StrName);
  bool GetFormula(const WCHAR* pszName, CFormularContent& Formula);

  void RegisterNotify(vempExport::iExportIndexCalcNotify* pNotify) override;
  void UnregisterNotify(vempExport::iExportIndexCalcNotify* pNotify) override;
  void OpenFormulaManager() override;
  bool IsFormulaExist(const WCHAR* pszName) override;
  bool CalcIndex(const WCHAR* pszName, const vempExport::T_ExportKLine* pBars, int32_t iCount,
                 vempExport::T_ExportIndexLine** ppLines, int32_t* piLineCount) override;
  void FreeIndexResult(vempExport::T_ExportIndexLine* pLines, int32_t iCount) override;
  void OnDispatchJob(bool bRun, T_DispatchJob* pJob) override;

  class CFormularContentAdp : public CFormularContent {
   public:
    CFormularContentAdp() = default;
    explicit CFormularContentAdp(const CFormularContent& f) { Assign(f); }
    CFormularContentAdp(const CFormularContentAdp& f) : CFormularContent() { Assign(f); }
    CFormularContentAdp& operator=(const CFormularContent& f) {
      if (this != &f) Assign(f);
      return *this;
    }
    CFormularContentAdp& operator=(const CFormularContentAdp& f) {
      if (this != &f) Assign(f);
      return *this;
    }
    virtual ~CFormularContentAdp() = default;
  };

 private:
  struct NoCase {
    bool operator()(const CString& a, const CString& b) const { return a.CompareNoCase(b) < 0; }
  };
  struct Listener {
    std::atomic<bool> removed{false};
    std::atomic<int32_t> uses{1};
    std::atomic<vempExport::iExportIndexCalcNotify*> notify{nullptr};
  };
  static bool Raise(Listener& l);
  static int32_t Lower(Listener& l);

  std::mutex m_lockListeners;
  std::vector<Listener*> m_Listeners;
  std::mutex m_lockSnapshot;
  std::map<CString, CFormularContentAdp, NoCase> m_Snapshot;
};
