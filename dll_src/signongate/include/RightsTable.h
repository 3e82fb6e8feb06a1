// The user's subscription rights, one table per process. A right the table
// does not hold counts as usable.
#pragma once

#include "WinDef.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace auth {

struct T_SubscribeRight {
  int32_t subscribe = -1;
  std::u16string code;
  std::u16string name;
  std::u16string endDate;
};

struct T_RightItem {
  std::u16string name;
  std::u16string remark;  // left empty
  bool allowed = true;
};

class IRightsTable {
 public:
  virtual bool IsCodeRightAllowed(const std::u16string& code) = 0;
  virtual bool IsMarketRightAllowed(int32_t code) = 0;
  virtual bool IsOtherMarketRightAllowed(int32_t code) = 0;
  virtual int32_t GetCodeRightState(const std::u16string& code) = 0;
  virtual int32_t GetMarketRightState(int32_t code) = 0;
  virtual int32_t GetOtherMarketRightState(int32_t code) = 0;
  virtual void GetFunRightList(std::vector<T_RightItem>& out) = 0;
  virtual void GetZxRightList(std::vector<T_RightItem>& out) = 0;
  virtual void GetMarketRightList(std::vector<T_RightItem>& out) = 0;
  virtual void GetOtherMarketRightList(std::vector<T_RightItem>& out) = 0;
  virtual void ClearSubscriptions() = 0;

 protected:
  ~IRightsTable() = default;
};

// The rights of one subscription answer, gathered before they replace the table.
struct T_SubscriptionSet {
  struct Entry {
    int32_t subscribe;
    std::u16string code, name, endDate;
  };
  std::vector<Entry> market, otherMarket, fun, zx;
};

class CRightsTable : public IRightsTable {
 public:
  enum { KIND_FUN = 3, KIND_ZX = 4 };

  static CRightsTable& Instance();

  bool IsCodeRightAllowed(const std::u16string& code) override;
  bool IsMarketRightAllowed(int32_t code) override;
  bool IsOtherMarketRightAllowed(int32_t code) override;
  int32_t GetCodeRightState(const std::u16string& code) override;
  int32_t GetMarketRightState(int32_t code) override;
  int32_t GetOtherMarketRightState(int32_t code) override;
  void GetFunRightList(std::vector<T_RightItem>& out) override;
  void GetZxRightList(std::vector<T_RightItem>& out) override;
  void GetMarketRightList(std::vector<T_RightItem>& out) override;
  void GetOtherMarketRightList(std::vector<T_RightItem>& out) override;
  void ClearSubscriptions() override;
  virtual ~CRightsTable();
  virtual int32_t GetCodeRightStateOfKind(int32_t kind, const std::u16string& code);

  void AddMarketRight(const int32_t& subscribe, const std::u16string& code, const std::u16string& name,
                      const std::u16string& endDate);
  void AddOtherMarketRight(const int32_t& subscribe, const std::u16string& code, const std::u16string& name,
                           const std::u16string& endDate);
  void AddFunRight(const int32_t& subscribe, const std::u16string& code, const std::u16string& name,
                   const std::u16string& endDate);
  void AddZxRight(const int32_t& subscribe, const std::u16string& code, const std::u16string& name,
                  const std::u16string& endDate);
  // Replaces every kind at once: readers see the old table or the new one.
  void ReplaceSubscriptions(const T_SubscriptionSet& set);

  // stored 0 -> 1, 2 -> 2, anything else -> 3
  static int32_t ToRightState(int32_t subscribe);
  static bool IsStateAllowed(int32_t state);

 private:
  CRightsTable();
  CRightsTable(const CRightsTable&) = delete;
  CRightsTable& operator=(const CRightsTable&) = delete;

  template <class Key>
  struct Kind {
    std::vector<T_SubscribeRight> list;
    std::map<Key, int32_t> map;
  };
  void List(const std::vector<T_SubscribeRight>& src, std::vector<T_RightItem>& out);

  // One lock for the whole table: a lookup never sees half an answer.
  std::mutex m_lock;
  Kind<int32_t> m_market, m_otherMarket;
  Kind<std::u16string> m_fun, m_zx;
};

}  // namespace auth
