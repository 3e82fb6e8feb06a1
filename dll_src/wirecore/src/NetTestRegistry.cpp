#include "NetTestRegistry.h"

#include <deque>
#include <mutex>
#include <unordered_map>

namespace nettest {
namespace {

struct Table {
  std::mutex lock;
  uint32_t next = 0x4E540001u;
  std::unordered_map<uint32_t, std::vector<uint8_t>> copies;
  std::deque<uint32_t> order;  // oldest first
};

Table& TheTable() {
  static Table* t = new Table();  // used until the process ends
  return *t;
}

}  // namespace

uint32_t Register(const uint8_t* data, size_t size) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> g(t.lock);
  uint32_t token = t.next++;
  if (token == 0) token = t.next++;
  t.copies[token].assign(data, data + size);
  t.order.push_back(token);
  while (t.copies.size() > kMaxKept && !t.order.empty()) {
    t.copies.erase(t.order.front());
    t.order.pop_front();
  }
  return token;
}

bool Take(uint32_t token, std::vector<uint8_t>& data) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> g(t.lock);
  auto it = t.copies.find(token);
  if (it == t.copies.end()) return false;
  data.swap(it->second);
  t.copies.erase(it);
  for (auto o = t.order.begin(); o != t.order.end(); ++o)
    if (*o == token) {
      t.order.erase(o);
      break;
    }
  return true;
}

size_t Pending() {
  Table& t = TheTable();
  std::lock_guard<std::mutex> g(t.lock);
  return t.copies.size();
}

}  // namespace nettest
