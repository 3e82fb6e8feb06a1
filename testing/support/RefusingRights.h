// A user's rights table for tests that refuse a right.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "RightsTable.h"

namespace qtest {

// The right codes in `refused` are refused (state 1); every other code and
// every market is held; the lists are empty.
class RefusingRights : public auth::IRightsTable {
 public:
  RefusingRights() = default;
  explicit RefusingRights(std::set<std::u16string> codes) : refused(std::move(codes)) {}

  bool IsCodeRightAllowed(const std::u16string& c) override { return refused.count(c) == 0; }
  bool IsMarketRightAllowed(int32_t) override { return true; }
  bool IsOtherMarketRightAllowed(int32_t) override { return true; }
  int32_t GetCodeRightState(const std::u16string& c) override { return refused.count(c) ? 1 : 0; }
  int32_t GetMarketRightState(int32_t) override { return 0; }
  int32_t GetOtherMarketRightState(int32_t) override { return 0; }
  void GetFunRightList(std::vector<auth::T_RightItem>&) override {}
  void GetZxRightList(std::vector<auth::T_RightItem>&) override {}
  void GetMarketRightList(std::vector<auth::T_RightItem>&) override {}
  void GetOtherMarketRightList(std::vector<auth::T_RightItem>&) override {}
  void ClearSubscriptions() override {}

  std::set<std::u16string> refused;
};

}  // namespace qtest
