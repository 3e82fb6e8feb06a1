// The listeners of the user's merch marks. The mark store itself lives with
// the view base (QueryMerchMark); this keeps the views that want to hear of a
// mark change, so the mark dialogs can tell them.
//
// Threads: UI thread only.
#pragma once

#include <algorithm>
#include <vector>

class CMerch;

class CMerchMarkChangeListener {
 public:
  virtual ~CMerchMarkChangeListener();
  virtual void OnMerchMarkChanged(int iMarketId, const char16_t* pszCode) = 0;
};

class CMerchMarkManager {
 public:
  static CMerchMarkManager& Instance() {
    static CMerchMarkManager s;
    return s;
  }
  void AddListener(CMerchMarkChangeListener* p) {
    if (p && std::find(m_aListeners.begin(), m_aListeners.end(), p) == m_aListeners.end()) m_aListeners.push_back(p);
  }
  void RemoveListener(CMerchMarkChangeListener* p) {
    m_aListeners.erase(std::remove(m_aListeners.begin(), m_aListeners.end(), p), m_aListeners.end());
  }
  bool HasListener(const CMerchMarkChangeListener* p) const {
    return std::find(m_aListeners.begin(), m_aListeners.end(), p) != m_aListeners.end();
  }
  void NotifyChanged(int iMarketId, const char16_t* pszCode) {
    const std::vector<CMerchMarkChangeListener*> copy = m_aListeners;
    for (CMerchMarkChangeListener* p : copy)
      if (HasListener(p)) p->OnMerchMarkChanged(iMarketId, pszCode);
  }

 private:
  std::vector<CMerchMarkChangeListener*> m_aListeners;
};

inline CMerchMarkChangeListener::~CMerchMarkChangeListener() { CMerchMarkManager::Instance().RemoveListener(this); }
