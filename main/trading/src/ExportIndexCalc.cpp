/*
 * Serves index formulas to export clients: it keeps its own snapshot of them, computes their lines
 * over bars the caller supplies, and tells listeners when one changes. Start fills the snapshot
 * from the formula library and registers with the dispatcher; OnFormulaChanged refreshes one entry
 * and queues a job, which a worker turns into listener calls in OnDispatchJob. Lookups and
 * calculations read the snapshot under m_lockSnapshot, while m_lockListeners guards the listener
 * list. Results of CalcIndex are plain arrays that the caller gives back to FreeIndexResult.
 */
#include "ExportIndexCalc.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "FormulaInput.h"
#include "FormulaLib.h"
#include "FormularCompute.h"
#include "IndexContentXml.h"

using namespace vempExport;

namespace {

// The length leaves out the terminator: a text of 3 characters gets a buffer of 4. The buffer
// belongs to the result and is released in FreeIndexResult.
T_ExportText CopyText(const CString& s) {
  T_ExportText t{s.GetLength(), new WCHAR[(size_t)s.GetLength() + 1]};
  std::memcpy(t.text, s.GetString(), sizeof(WCHAR) * (size_t)s.GetLength());
  t.text[s.GetLength()] = 0;
  return t;
}

}  // namespace

CExportIndexCalc& CExportIndexCalc::Instance() {
  static CExportIndexCalc calc;
  return calc;
}

bool CExportIndexCalc::Start() {
  CExportDispatcher::Instance().AddProcessor(this);
  CFormulaLib* lib = CFormulaLib::instance();
  if (!lib) return true;
  std::lock_guard<std::mutex> lock(m_lockSnapshot);
  // The order of the stores sets precedence: a name found again in a later store replaces the
  // entry from an earlier one. The erase is needed because emplace leaves an existing key as it
  // is.
  for (CIndexContentXml* store : {lib->GetSysIndex(), lib->GetModifyIndex(), lib->GetUserIndex()}) {
    if (!store) continue;
    for (const auto& [key, entry] : store->GetNameMap()) {
      if (!entry.m_pContent) continue;
      m_Snapshot.erase(entry.m_pContent->m_StrName);
      m_Snapshot.emplace(entry.m_pContent->m_StrName, CFormularContentAdp(*entry.m_pContent));
    }
  }
  return true;
}

void CExportIndexCalc::Stop() { CExportDispatcher::Instance().RemoveProcessor(this); }

// The snapshot is refreshed before the job is posted, so a listener that asks for the formula
// during its callback already gets the new one. If the library does not find the name, the entry
// stays as it was.
void CExportIndexCalc::OnFormulaChanged(int32_t iKind, const CString& StrName) {
  {
    std::lock_guard<std::mutex> lock(m_lockSnapshot);
    CFormulaLib* lib = CFormulaLib::instance();
    if (CFormularContent* f = lib ? lib->GetFomular(StrName) : nullptr) {
      m_Snapshot.erase(StrName);
      m_Snapshot.emplace(StrName, CFormularContentAdp(*f));
    }
  }
  auto* job = new T_DispatchJob;
  job->kind = 0;
  job->data = new T_FormulaChange{iKind, StrName};
  // After a successful post OnDispatchJob frees both objects; after a refused one they are still
  // owned here. The data is cast back to its real type so that its name is destroyed properly.
  if (!CExportDispatcher::Instance().PostJob(this, job)) {
    delete static_cast<T_FormulaChange*>(job->data);
    delete job;
  }
}

// Adds a use only while the count is above zero, so a listener whose count has run out is not
// revived. A failed exchange reloads n, and the loop tests the new value.
bool CExportIndexCalc::Raise(Listener& l) {
  int32_t n = l.uses.load();
  while (n > 0)
    if (l.uses.compare_exchange_weak(n, n + 1)) return true;
  return false;
}

// Returns the remaining count, or -1 if it was already zero. The call that brings it to zero also
// clears the notify pointer.
int32_t CExportIndexCalc::Lower(Listener& l) {
  int32_t n = l.uses.load();
  while (n > 0)
    if (l.uses.compare_exchange_weak(n, n - 1)) {
      if (n - 1 == 0) l.notify = nullptr;
      return n - 1;
    }
  return -1;
}

// Owns the job whichever way it arrives: with bRun false the listeners are not called, but the
// change and the job are still deleted.
void CExportIndexCalc::OnDispatchJob(bool bRun, T_DispatchJob* pJob) {
  if (!pJob) return;
  auto* change = pJob->kind == 0 ? static_cast<T_FormulaChange*>(pJob->data) : nullptr;
  if (change && bRun) {
    // Listeners are collected under the lock and called outside it, so a slow callback does not
    // hold up RegisterNotify. The raised count keeps each one alive meanwhile.
    std::vector<Listener*> taken;
    {
      std::lock_guard<std::mutex> lock(m_lockListeners);
      for (Listener* l : m_Listeners)
        if (!l->removed && Raise(*l)) taken.push_back(l);
    }
    for (Listener* l : taken) {
      // The removed flag is read again because UnregisterNotify may have set it after the listener
      // was collected.
      vempExport::iExportIndexCalcNotify* n = l->notify;
      if (n && !l->removed) n->OnFormulaChanged(change->name.GetString(), change->kind);
      Lower(*l);
    }
    pJob->done = 1;
  }
  delete change;
  delete pJob;
}

void CExportIndexCalc::RegisterNotify(iExportIndexCalcNotify* p) {
  if (!p) return;
  std::lock_guard<std::mutex> lock(m_lockListeners);
  for (Listener* l : m_Listeners)
    if (l->notify == p) return;
  auto* l = new Listener;
  l->notify = p;
  m_Listeners.push_back(l);
}

// Taking the listener off the list under the lock keeps later jobs from picking it up. Calls
// already collected hold the count at 2 or more, so it is polled every 10 ms and the object is
// deleted once they have finished.
void CExportIndexCalc::UnregisterNotify(iExportIndexCalcNotify* p) {
  Listener* found = nullptr;
  {
    std::lock_guard<std::mutex> lock(m_lockListeners);
    for (auto it = m_Listeners.begin(); it != m_Listeners.end(); ++it)
      if ((*it)->notify == p) {
        found = *it;
        found->removed = true;
        m_Listeners.erase(it);
        break;
      }
  }
  if (!found) return;
  while (found->uses >= 2) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  found->uses = 0;
  found->notify = nullptr;
  delete found;
}

void CExportIndexCalc::OpenFormulaManager() {
  if (CWnd* main = AfxGetMainWnd(); main && ::IsWindow(main->m_hWnd)) main->PostMessage(WM_COMMAND, 32921, 0);
}

bool CExportIndexCalc::GetFormula(const WCHAR* pszName, CFormularContent& Formula) {
  if (!pszName) return false;
  std::lock_guard<std::mutex> lock(m_lockSnapshot);
  auto it = m_Snapshot.find(CString(pszName));
  if (it == m_Snapshot.end()) return false;
  // The formula is handed over while the lock is held, as OnFormulaChanged may replace the entry
  // at any time afterwards.
  Formula.Assign(it->second);
  return true;
}

bool CExportIndexCalc::IsFormulaExist(const WCHAR* pszName) {
  CFormularContentAdp f;
  return pszName && GetFormula(pszName, f);
}

// True means at least one line was produced, and the caller then owns *ppLines and must pass it to
// FreeIndexResult with the same count. Bad arguments return before the outputs are touched; later
// failures leave them null and 0.
bool CExportIndexCalc::CalcIndex(const WCHAR* pszName, const T_ExportKLine* pBars, int32_t iCount,
                                 T_ExportIndexLine** ppLines, int32_t* piLineCount) {
  if (!pszName || !pBars || iCount <= 0 || !ppLines) return false;
  *ppLines = nullptr;
  if (piLineCount) *piLineCount = 0;
  CFormularContentAdp formula;
  if (!GetFormula(pszName, formula)) return false;
  std::vector<Kline> bars((size_t)iCount);
  for (int32_t i = 0; i < iCount; ++i) {
    Kline& k = bars[(size_t)i];
    const T_ExportKLine& b = pBars[i];
    k.day = b.time;
    // The order here must match the order of values in T_ExportKLine: values[0] goes to open,
    // values[4] to vol and values[6] to buyvol.
    float* dst[] = {&k.open, &k.high, &k.low, &k.close, &k.vol, &k.amount, &k.buyvol};
    for (int v = 0; v < 7; ++v) *dst[v] = b.values[v];
    k.advance = b.advance;
    k.decline = b.decline;
  }
  INPUT_PARAM in;
  // An index, not a count: 300 bars give 299.
  in.nLast = iCount - 1;
  in.pBars = bars.data();
  in.pFormular = &formula;
  CFormularCompute* compute = nullptr;
  if (ComputeFormu2(compute, in) != 0) {
    delete compute;
    return false;
  }
  if (!compute) return false;
  const int n = compute->GetRlineNum();
  if (n > 0) {
    // The trailing parentheses zero the array. A line skipped below for a bad range therefore
    // keeps null pointers, still counts towards n, and can be freed like the others.
    auto* lines = new T_ExportIndexLine[(size_t)n]();
    *ppLines = lines;
    if (piLineCount) *piLineCount = n;
    for (int j = 0; j < n; ++j) {
      const T_RLine* r = compute->GetRline(j);
      if (!r || r->m_iFirst < 0 || r->m_iLast < r->m_iFirst || r->m_iLast >= iCount) continue;
      T_ExportIndexLine& o = lines[j];
      o.first = r->m_iFirst;
      o.last = r->m_iLast;
      o.attribute = r->m_iAttr;
      o.count2 = r->m_usCount2;
      o.attribute2 = r->m_usAttr2;
      o.name = CopyText(r->m_StrName);
      // Values are indexed by bar number, not from the first valid bar. With first 4 and last 9
      // there are 10 floats, of which 0 to 3 stay zero, as does anything past the end of a shorter
      // source.
      o.values = new float[(size_t)o.last + 1]();
      for (int32_t i = o.first; i <= o.last && i < (int32_t)r->m_aValues.size(); ++i)
        o.values[i] = r->m_aValues[(size_t)i];
      if (o.count2) {
        o.values2 = new float[o.count2]();
        for (uint16_t i = 0; i < o.count2 && i < r->m_aValues2.size(); ++i) o.values2[i] = r->m_aValues2[i];
      }
      o.itemCount = (int32_t)r->m_aItems.size();
      if (o.itemCount) {
        o.items = new T_ExportLineItem[(size_t)o.itemCount]();
        for (int32_t i = 0; i < o.itemCount; ++i) {
          const T_RLineItem& it = r->m_aItems[(size_t)i];
          o.items[i] = T_ExportLineItem{it.m_iValue, it.m_fValue, CopyText(it.m_StrText)};
        }
      }
    }
  }
  delete compute;
  return n > 0;
}

// The count must be the one CalcIndex reported, because the array does not carry its own length.
// Null members are harmless to delete[].
void CExportIndexCalc::FreeIndexResult(T_ExportIndexLine* pLines, int32_t iCount) {
  if (!pLines) return;
  for (int32_t j = 0; j < iCount; ++j) {
    T_ExportIndexLine& l = pLines[j];
    delete[] l.values;
    delete[] l.values2;
    for (int32_t i = 0; i < l.itemCount; ++i) delete[] l.items[i].text.text;
    delete[] l.items;
    delete[] l.name.text;
    l = T_ExportIndexLine{};
    l.last = -1;
  }
  delete[] pLines;
}

namespace {

// The export module starts and stops the calculator.
struct CExportIndexCalcInstaller {
  // Runs during static initialisation and merely stores the two functions; the calculator itself
  // is first created when one of them is called.
  CExportIndexCalcInstaller() {
    CExportModule::SetCalculator([] { return CExportIndexCalc::Instance().Start(); },
                                 [] { CExportIndexCalc::Instance().Stop(); });
  }
} g_exportIndexCalcInstaller;

}  // namespace
