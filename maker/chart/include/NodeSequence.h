// An ordered series of chart nodes, read by index, with the merch node it
// belongs to and the curves that draw it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>

#include "Containers.h"
#include "NodeData.h"
#include "AfxString.h"

class CKLine;
class CTick;
class CChartCurve;
class T_MerchNodeUserData;

// A bar as a chart node (time, prices, volume, amount, holding).
void KLine2NodeData(const CKLine& kline, CNodeData& node);
void KLine2NodeData(const CArray<CKLine>& klines, CArray<CNodeData>& nodes);

class CNodeSequence {
 public:
  CNodeSequence() = default;
  virtual ~CNodeSequence();
  CNodeSequence(const CNodeSequence&) = delete;
  CNodeSequence& operator=(const CNodeSequence&) = delete;

  int GetSize() const { return static_cast<int>(m_aNodes.GetSize()); }
  // A copy of node i; false outside the series.
  bool GetAt(int i, CNodeData& node) const;
  // The nodes to write: the views write them in place, so every call counts
  // as a change (a write through a reference held across a LowHigh is not
  // seen). Readers take the const one.
  CArray<CNodeData>& GetNodes() {
    Changed(0);
    return m_aNodes;
  }
  // The nodes to write from iFirst on: those before it stay as they are (the
  // size may change, not below iFirst). A push that moves only the newest node
  // tells so, and the extremes and the drawings kept pass over that node only.
  CArray<CNodeData>& GetNodesFrom(int iFirst) {
    Changed(iFirst);
    return m_aNodes;
  }
  const CArray<CNodeData>& GetNodes() const { return m_aNodes; }
  // Counts the changes (a call of the writable GetNodes, RemoveAll or Add each): the same
  // count, the same nodes.
  uint64_t GetChanges() const { return m_uChanges; }
  // The first node that may differ from the nodes at change count uSince (the size when
  // none; 0 when that count is too far back or not one of this series').
  int FirstChangedSince(uint64_t uSince) const;
  void RemoveAll() {
    Changed(0);
    m_aNodes.RemoveAll();
  }
  void Add(const CNodeData& node) {
    Changed(GetSize());
    m_aNodes.Add(node);
  }
  // The lowest of min(low, high) and the highest of max(low, high) over the
  // valid nodes whose both are finite, in node order (false: no such node);
  // kept until the nodes change, so a repaint without a change costs nothing.
  bool LowHigh(float& fLow, float& fHigh) const;
  // Index of the node with this time: the exact node, or with bNearest the
  // last node at or before it (-1 when none).
  int LookupEx(uint32_t iID, bool bNearest = false) const;

  void SetUserData(T_MerchNodeUserData* pData) { m_pUserData = pData; }
  T_MerchNodeUserData* GetUserData() const { return m_pUserData; }

  void SetName(const CString& StrName) { m_StrName = StrName; }
  const CString& GetName() const { return m_StrName; }
  void SetNamePrefix(const CString& Str) { m_StrPrefix = Str; }
  const CString& GetNamePrefix() const { return m_StrPrefix; }
  void SetNamePostfix(const CString& Str) {
    m_StrPostfix = Str;
    m_bPostfixDue = false;
  }
  // The postfix `pszBefore` and a figure in the series' figure text, written when it is next
  // read: pushes that move the figure between two paints write its text once.
  void SetNamePostfixFigure(const char16_t* pszBefore, float fFigure) {
    m_pszPostfixBefore = pszBefore;
    m_fPostfixFigure = fFigure;
    m_bPostfixDue = true;
  }
  const CString& GetNamePostfix() const {
    if (m_bPostfixDue) {
      m_bPostfixDue = false;
      m_StrPostfix = CString(m_pszPostfixBefore) + (m_fnFigureText ? m_fnFigureText(m_fPostfixFigure) : CString());
    }
    return m_StrPostfix;
  }
  void SetWeightName(const CString& Str) { m_StrWeightName = Str; }
  const CString& GetWeightName() const { return m_StrWeightName; }
  // How its title writes a figure of the series, at the cross as after the
  // newest node (none: the chart's value text).
  using FigureText = std::function<CString(float)>;
  void SetFigureText(FigureText fn) { m_fnFigureText = std::move(fn); }
  const FigureText& GetFigureText() const { return m_fnFigureText; }

  // Curves drawing this series are told when it goes.
  void AttatchCurve(CChartCurve* pCurve);
  void DetachCurve(CChartCurve* pCurve);
  // Detaches the series from every curve drawing it.
  void DumpAttatchedCurves();
  int GetAttatchedCurveNum() const { return static_cast<int>(m_aCurves.GetSize()); }

 private:
  void Changed(int iFirst) {
    ++m_uChanges;
    m_aFirsts[m_uChanges % kNotes] = std::max(0, std::min(iFirst, GetSize()));
  }
  static constexpr uint64_t kNotes = 16;
  CArray<CNodeData> m_aNodes;
  uint64_t m_uChanges = 1;
  int m_aFirsts[kNotes] = {};  // the first node each of the last changes wrote, by count modulo kNotes
  struct T_Fold {
    bool bAny = false;
    float fLow = 0.f, fHigh = 0.f;
  };
  struct T_LowHigh {
    uint64_t uAt = 0;  // m_uChanges when found
    T_Fold all;
    T_Fold head;    // over the nodes before iHead (all but the newest)
    int iHead = 0;
  };
  mutable T_LowHigh m_LowHigh;
  T_MerchNodeUserData* m_pUserData = nullptr;
  CString m_StrName;
  CString m_StrPrefix;
  mutable CString m_StrPostfix;
  mutable bool m_bPostfixDue = false;  // written from the figure at the next read
  const char16_t* m_pszPostfixBefore = u"";
  float m_fPostfixFigure = 0.f;
  CString m_StrWeightName;
  FigureText m_fnFigureText;
  CArray<CChartCurve*> m_aCurves;
};
