// The copies of net-test data that travel by token: the request keeps a copy
// under a fresh token and sends the token; the answer takes the copy back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace nettest {

// Keeps a copy of the data; returns its token. At most kMaxKept copies wait:
// the oldest unanswered one is dropped when a new one would pass that.
constexpr size_t kMaxKept = 256;
uint32_t Register(const uint8_t* data, size_t size);
// Takes the copy of a token out of the table; false when there is none.
bool Take(uint32_t token, std::vector<uint8_t>& data);
size_t Pending();

}  // namespace nettest
