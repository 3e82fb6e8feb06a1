// A list of listeners that stays safe while it is being dispatched: a
// listener removed during a dispatch is skipped from then on, one added
// during a dispatch is first called by the next dispatch. Entries carry a
// registration number, so a listener removed and another added at the same
// address during one dispatch is not taken for the first.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "afxbase.h"

template <class T>
class CListenerRegistry {
 public:
  // false when already registered.
  bool Add(T* p) {
    if (!p || m_mapSerial.count(p)) return false;
    m_mapSerial[p] = ++m_uiNext;
    m_aEntries.push_back({p, m_uiNext});
    m_aMirror.Add(p);
    return true;
  }
  bool Remove(T* p) {
    auto it = m_mapSerial.find(p);
    if (it == m_mapSerial.end()) return false;
    m_mapSerial.erase(it);
    ++m_uiRemovals;
    for (size_t i = 0; i < m_aEntries.size(); ++i)
      if (m_aEntries[i].p == p) {
        m_aEntries.erase(m_aEntries.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
    for (INT_PTR i = 0; i < m_aMirror.GetSize(); ++i)
      if (m_aMirror[i] == p) {
        m_aMirror.RemoveAt(i);
        break;
      }
    return true;
  }
  bool Contains(T* p) const { return m_mapSerial.count(p) != 0; }
  // The number the listener is registered under now; 0 when it is not.
  uint64_t SerialOf(T* p) const {
    auto it = m_mapSerial.find(p);
    return it == m_mapSerial.end() ? 0 : it->second;
  }
  bool IsCurrent(T* p, uint64_t serial) const {
    auto it = m_mapSerial.find(p);
    return it != m_mapSerial.end() && it->second == serial;
  }
  // Counts the removals: entries read while it stays the same are all still current.
  uint64_t Removals() const { return m_uiRemovals; }
  size_t Size() const { return m_aEntries.size(); }
  const CArray<T*, T*>& Array() const { return m_aMirror; }

  // Calls f(listener) for the listeners registered now, skipping any that are
  // removed meanwhile.
  template <class F>
  void ForEach(F&& f) {
    std::vector<Entry> snapshot = m_aEntries;
    for (const Entry& e : snapshot) {
      auto it = m_mapSerial.find(e.p);
      if (it == m_mapSerial.end() || it->second != e.serial) continue;
      f(e.p);
    }
  }

 private:
  struct Entry {
    T* p;
    uint64_t serial;
  };
  std::vector<Entry> m_aEntries;
  std::unordered_map<T*, uint64_t> m_mapSerial;
  CArray<T*, T*> m_aMirror;
  uint64_t m_uiNext = 0;
  uint64_t m_uiRemovals = 0;
};
