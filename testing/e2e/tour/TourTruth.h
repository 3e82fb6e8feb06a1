// The tour's truth judgement: the figures a view shows, read from the texts
// the terminal drew (its window tree with QTERM_TEXT_RECORD=1), against what
// they must be by the simulated market's own record (testing/truth), at the
// moment the terminal's clock shows.
//
// The market is replayed in the tour's process: the servers' seed and layout,
// started at the same moment (scripts/run --at) and stepped 3 s at a time as
// the servers step it, so its record is the servers' record. The terminal
// shows the market a little after it moved: a view's figures are judged at
// the moment of the last half minute before its clock that agrees best, and
// each figure that disagrees there is named.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "QuoteMarket.h"
#include "ScreenText.h"
#include "Truth.h"
#include "WindowTree.h"

namespace e2e {

// The market's time of day the tour starts its servers at (scripts/run --at 10:00).
inline constexpr uint32_t kTourAtSecond = 10 * 3600;

class TourMarket {
 public:
  // The servers' market started at `atSecond` of the trading day of `exchangeDay`
  // (the exchange's day, moved back to a weekday as the servers do).
  TourMarket(uint32_t exchangeDay, uint32_t atSecond);
  // The day a moment asked for by its time of day alone stands on (scripts/run --at): the latest
  // day on or before the exchange's today on which every market trades.
  static uint32_t AtDay() {
    return peers::QuoteMarket::LatestDayEveryMarketTrades(peers::QuoteMarket::ExchangeNow().day);
  }
  ~TourMarket();
  peers::QuoteMarket& Market() { return *m_market; }
  // Steps on to `time` (never back), keeping the books of the watched merchs at each step.
  void StepTo(uint32_t time);
  // The market moment of the terminal's caption clock (HH:MM:SS of the trading day; 0 none).
  uint32_t ClockOf(const WindowTree& tree) const;
  // A merch's ten-level book as it stood at `time` (the latest step at or before it; false: not kept).
  bool BookAt(size_t merch, uint32_t time, peers::SimQuote* quote);
  void Watch(size_t merch);
  // The terminal's moment when the user asked for a computation (the road's last key: the phase
  // sort's 确定), 0 none yet; a view figured once at the ask is judged from that moment on.
  void NoteAsk(uint32_t at) { m_askedAt = at; }
  uint32_t AskedAt() const { return m_askedAt; }
  // A Hong Kong merch's broker queues (bid side 0, ask side 1) and its brokers' day as they stood at
  // `time` (false: not kept; the Hong Kong shares and every main-board merch are kept from the start;
  // a merch other than a share has no brokers' day).
  bool HongKongAt(size_t merch, uint32_t time, std::vector<peers::SimQueueItem> queues[2],
                  truth::BrokerDay* brokers) const;

 private:
  struct T_HongKong {
    uint32_t time = 0;
    std::vector<peers::SimQueueItem> queues[2];
    truth::BrokerDay brokers;
  };
  void Keep();
  std::unique_ptr<peers::QuoteMarket> m_market;
  std::vector<size_t> m_watched;
  uint32_t m_askedAt = 0;
  // per merch: (step time, quote), the last few minutes
  std::map<size_t, std::deque<std::pair<uint32_t, peers::SimQuote>>> m_books;
  std::map<size_t, std::deque<T_HongKong>> m_hongKong;  // the Hong Kong shares', the same minutes
};

enum class E_Truth { Agrees, Differs, NotJudged };

struct T_TruthVerdict {
  E_Truth state = E_Truth::NotJudged;
  std::string detail;  // the figures compared and the moment, what differs, or why not judged
  bool bUnsettled = false;  // caught while still being drawn: worth another look
};

// Judges the figures of a view of the tree (its drawn texts) at the terminal's
// moment. `rowName` picks a row's own expectation (a ranking's order).
T_TruthVerdict JudgeTruth(const std::string& rowName, int viewType, const WindowTree::T_View& view,
                          const WindowTree& tree, TourMarket& market);

// Judges the figures a window shows (a dialog or a panel of the frame's bar, `hwnd`), read from
// the texts drawn in it, at the terminal's moment; a window without market figures says why.
T_TruthVerdict JudgeWindowTruth(const std::string& rowName, unsigned long hwnd, const WindowTree& tree,
                                TourMarket& market);

// Whether what a road's keyboard spirit chose (the merch of code `chosen`) is what a view of the
// page (the quote panel beside a chart) or the F10 window (`hwnd`, its page's heading "F10 资料
// CODE") names: one left on the merch before judges true of that one, so the name decides.
// Not judged where no merch is named.
T_TruthVerdict JudgeChosenMerch(const std::string& chosen, const WindowTree::T_View& view, const WindowTree& tree,
                                TourMarket& market);
T_TruthVerdict JudgeChosenWindow(const std::string& chosen, unsigned long hwnd, const WindowTree& tree);

// Judges a chart's title at its cross cursor: the bar whose time the X axis
// shows at the cross (near `crossX`, screen pixels) against the title's figures.
// `before`: the view's texts before the cross (the axis's own labels).
T_TruthVerdict JudgeCrossTruth(int viewType, const WindowTree::T_View& view, const WindowTree& tree,
                               TourMarket& market, int crossX, const std::vector<WindowTree::T_Text>& before);
// Where to put the cross (screen x): a trend's between its first two time labels, where the
// morning has traded; a K-line's past the middle.
int CrossX(int viewType, const WindowTree::T_View& view);

// The word of a verdict for the tour's line ("agrees", "DIFFERS", "not judged").
const char* TruthWord(E_Truth state);

}  // namespace e2e
