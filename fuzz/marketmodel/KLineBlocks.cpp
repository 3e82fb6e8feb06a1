// Fuzz target: history blocks of bars and ticks merged one after the other
// into a series, as the data centre does with server answers. The input is a
// sequence of blocks: one count byte, then that many 48-byte records. After
// every block the series must still be in time order.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "FuzzReach.h"
#include "MerchKLineNode.h"
#include "MerchTimeSales.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CMerchKLineNode series;
  series.m_eKLineTypeBase = EKTBMinute;
  CMerchTimeSales ticks;
  size_t pos = 0;
  while (pos < size) {
    const size_t count = data[pos++];
    const size_t n = (size - pos) / 48 < count ? (size - pos) / 48 : count;
    CMerchKLineNode block;
    block.m_eKLineTypeBase = EKTBMinute;
    CMerchTimeSales tickBlock;
    block.m_KLines.SetSize((INT_PTR)n);
    tickBlock.m_Ticks.SetSize((INT_PTR)n);
    for (size_t i = 0; i < n; ++i) {
      std::memcpy((void*)&block.m_KLines[(INT_PTR)i], data + pos + i * 48, 48);
      std::memcpy((void*)&tickBlock.m_Ticks[(INT_PTR)i], data + pos + i * 48, 48);
    }
    pos += n * 48;
    series.ProcessKLindData(block);
    if (!CMerchKLineNode::CheckKLineList(series.m_KLines)) __builtin_trap();
    ticks.ProcessTimesSaleData(tickBlock);
    for (INT_PTR i = 1; i < ticks.m_Ticks.GetSize(); ++i)
      if (ticks.m_Ticks[i].m_TimeCurrent < ticks.m_Ticks[i - 1].m_TimeCurrent) __builtin_trap();
  }
  if (!series.m_KLines.IsEmpty()) FuzzReached();
  return 0;
}
