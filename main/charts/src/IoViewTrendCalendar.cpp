// The economic-calendar marks of the trend: the calendar answer (JSON) read
// into events, the events grouped by the ten-minute rule, the groups placed
// between the time-axis labels, drawn as small discs and shown in a tip.
//
// The main frame polls the calendar for every view; each answer replaces the
// groups wholly, so an event withdrawn or of another day never stays marked.
#include <json/json.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>

#include "IoViewTrend.h"
#include "StringHelper.h"

namespace {

// An answer longer than 4,194,304 bytes is refused before parsing, and the groups already shown
// stay as they are.
constexpr size_t kMaxCalendarBytes = 4u << 20;
constexpr Json::ArrayIndex kMaxEvents = 2000;

// Numbers come back as text too; a missing key, null, boolean, array or object gives empty text. v
// has to be an object, which ParseEconomicCalendar checks before it calls this.
std::string Text(const Json::Value& v, const char* key) {
  const Json::Value& x = v[key];
  if (x.isString()) return x.asString();
  if (x.isNumeric()) return x.asString();
  return std::string();
}

bool StartsWith(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }

bool IsDigits(const CString& s) {
  if (s.IsEmpty()) return false;
  for (int i = 0; i < s.GetLength(); ++i)
    if (s[i] < u'0' || s[i] > u'9') return false;
  return true;
}

// Hour and minute are enough, so "08:30" passes with two fields read. Ranges are not checked, and
// h and m may be partly written when the result is false.
bool ReadHms(const std::string& s, int& h, int& m) {
  int sec = 0;
  return std::sscanf(s.c_str(), "%d:%d:%d", &h, &m, &sec) >= 2;
}

}  // namespace

std::string& CIoViewTrend::FrameCalendarText() {
  static std::string text;
  return text;
}

// The text is kept even while the time axis has no labels, because parsing needs the first label's
// hour; the drawing code can parse once labels exist. The shared frame text is set here only while
// it is still empty.
void CIoViewTrend::OnVDataEconomicCalendarUpdate(const CString& StrText) {
  if (StrText.IsEmpty()) return;
  m_StrCalendarText = qtstr::ToUtf8(StrText);
  if (FrameCalendarText().empty()) FrameCalendarText() = m_StrCalendarText;
  if (!m_aAxisTimePos.empty()) ParseEconomicCalendar(m_StrCalendarText);
}

// With a comma the text is cut at the first one and each part goes by its prefix: "利多 A,利空 B"
// gives bullish "利多 A", bearish "利空 B" and bBoth 1. Without a comma the whole text goes to one of
// the three outputs. Empty text touches no output, so the caller's initial values stand.
void CIoViewTrend::SplitInfluence(const std::string& StrText, std::string& StrBearish, std::string& StrBullish,
                                  std::string& StrOther, BYTE& bBoth) {
  if (StrText.empty()) return;
  const size_t comma = StrText.find(',');
  if (comma == std::string::npos) {
    bBoth = 0;
    if (StartsWith(StrText, "利多"))
      StrBullish = StrText;
    else if (StartsWith(StrText, "利空"))
      StrBearish = StrText;
    else
      StrOther = StrText;
    return;
  }
  bBoth = 1;
  for (const std::string& part : {StrText.substr(0, comma), StrText.substr(comma + 1)}) {
    if (StartsWith(part, "利多"))
      StrBullish = part;
    else if (StartsWith(part, "利空"))
      StrBearish = part;
  }
}

void CIoViewTrend::ParseEconomicCalendar(const std::string& StrText) {
  if (StrText.empty() || StrText.size() > kMaxCalendarBytes) return;
  Json::Value root;
  Json::CharReaderBuilder b;
  b["stackLimit"] = 64;
  std::string err;
  std::unique_ptr<Json::CharReader> reader(b.newCharReader());
  if (!reader->parse(StrText.data(), StrText.data() + StrText.size(), &root, &err) || !root.isObject()) return;
  // A missing code counts as 0, since JSON null converts to an int; a code sent as a string does
  // not convert and ends the parse.
  if (!root["code"].isConvertibleTo(Json::intValue) || root["code"].asInt() != 0) return;
  const Json::Value& data = root["data"];
  if (!data.isArray()) return;
  const int H = m_aAxisTimePos.empty() ? 0 : m_aAxisTimePos.front().hour;
  std::vector<T_EconomicEvent> events;
  for (Json::ArrayIndex i = 0; i < data.size() && i < kMaxEvents; ++i) {
    const Json::Value& v = data[i];
    if (!v.isObject()) continue;
    T_EconomicEvent e;
    e.m_StrImportance = Text(v, "Importance");
    e.m_StrPredictValue = Text(v, "PredictValue");
    e.m_iId = v["NewID"].isConvertibleTo(Json::intValue) ? v["NewID"].asInt() : 0;
    e.m_StrContent = Text(v, "Content");
    e.m_StrLastValue = Text(v, "LastValue");
    e.m_StrCountry = Text(v, "Country");
    e.m_StrPublishValue = Text(v, "PublishValue");
    const std::string when = Text(v, "NewTime");
    const size_t blank = when.find(' ');
    e.m_StrTime = blank == std::string::npos ? when : when.substr(blank + 1);
    SplitInfluence(Text(v, "Influence"), e.m_StrBearish, e.m_StrBullish, e.m_StrOther, e.m_bBoth);
    int h = 0, m = 0;
    // Only hours are compared: with a first label of 09:30, an event at 09:05 stays and one at
    // 08:59 is dropped.
    if (!ReadHms(e.m_StrTime, h, m) || h < H) continue;
    if (e.m_StrImportance == "低" || e.m_StrImportance == "中") continue;
    events.push_back(std::move(e));
  }
  std::map<std::string, T_EconomicGroup> groups;
  // A group takes the following events up to ten minutes after its first one, not after its
  // latest. From 08:55 the event at 09:03 is 3 + 60 - 55 = 8 minutes away and joins, while 09:06
  // is 11 away and ends the group. The events are expected in time order. Without a window the
  // loop does not run and the groups end up empty.
  for (size_t g = 0; m_hWnd && g < events.size();) {
    int h0 = 0, m0 = 0;
    ReadHms(events[g].m_StrTime, h0, m0);
    T_EconomicGroup group;
    group.m_aEvents.push_back(events[g]);
    for (size_t k = g + 1; k < events.size(); ++k) {
      int h = 0, m = 0;
      ReadHms(events[k].m_StrTime, h, m);
      int d = 0;
      if (h == h0)
        d = m - m0;
      else if (h == h0 + 1)
        d = m + 60 - m0;
      else
        continue;
      if (d > 10) break;
      group.m_aEvents.push_back(events[k]);
    }
    for (const T_EconomicEvent& e : group.m_aEvents) (e.m_bBoth ? group.m_iBothCount : group.m_iSingleCount)++;
    // The size is read before the group is moved into the map, as the moved-from group no longer
    // tells how far to advance.
    const size_t n = group.m_aEvents.size();
    groups[group.m_aEvents.back().m_StrTime] = std::move(group);
    g += n;
  }
  // a new answer replaces the groups wholly
  m_mapEconomicGroups = std::move(groups);
  PlaceEconomicMarks();
}

// Each group is placed at the time of its last event, which is its key, by linear interpolation
// between two labels. With 09:00 at x = 100 and 10:00 at x = 160, a group at 09:30 gets 100 + 30 -
// 4 = 126, so the 9-pixel disc is centred on the minute.
void CIoViewTrend::PlaceEconomicMarks() {
  m_aEconomicMarks.clear();
  m_iEconomicMarkSize = 9;
  if (!m_hWnd) return;
  for (const auto& [key, group] : m_mapEconomicGroups) {
    int h = 0, m = 0;
    if (!ReadHms(key, h, m)) continue;
    for (size_t i = 0; i + 1 < m_aAxisTimePos.size(); ++i) {
      const T_AxisTimePos &a = m_aAxisTimePos[i], &b = m_aAxisTimePos[i + 1];
      // The hours must differ for a pair to match, so d can be negative: between labels 09:30 and
      // 10:00 an event at 09:10 has d = -20 and lands left of the first label, still in scale.
      // Groups from the last label's hour on get no mark.
      if (!(a.hour <= h && h < b.hour)) continue;
      const int d = (h - a.hour) * 60 + (m - a.minute);
      const int s = (b.hour - a.hour) * 60 + (b.minute - a.minute);
      const int x = s != 0 ? a.x + int(double(d) * double(b.x - a.x) / double(s)) - 4 : -1;
      T_EconomicMark mark;
      mark.m_Rect = CRect(x, a.top, x + m_iEconomicMarkSize, a.top + m_iEconomicMarkSize);
      mark.m_StrKey = key;
      m_aEconomicMarks.push_back(mark);
      break;
    }
  }
}

// Labels without a colon, such as a day's date, are no use for placing events and are skipped.
// Callers add labels from left to right, the order in which PlaceEconomicMarks pairs them.
void CIoViewTrend::AddAxisTimePos(int x, const CString& StrLabel) {
  const int colon = StrLabel.Find(u':');
  if (colon < 0) return;
  const CString h = StrLabel.Left(colon), m = StrLabel.Mid(colon + 1);
  T_AxisTimePos p;
  p.x = x;
  p.top = 30;
  p.hour = IsDigits(h) ? std::atoi(qtstr::ToUtf8(h).c_str()) : 0;
  p.minute = IsDigits(m) ? std::atoi(qtstr::ToUtf8(m).c_str()) : 0;
  m_aAxisTimePos.push_back(p);
}

void CIoViewTrend::DrawEconomicMarks(CDC* pDC) {
  if (!pDC) return;
  if (m_aEconomicMarks.empty() && !m_aAxisTimePos.empty() && !FrameCalendarText().empty()) {
    m_StrCalendarText = FrameCalendarText();
    ParseEconomicCalendar(m_StrCalendarText);
  }
  if (m_aTrendDays.GetSize() > 1) return;
  const int saved = pDC->SaveDC();
  CBrush brush(0xFF9255);
  pDC->SelectObject(&brush);
  for (const T_EconomicMark& m : m_aEconomicMarks) pDC->Ellipse(&m.m_Rect);
  // This deselects the local brush before its destructor deletes it.
  pDC->RestoreDC(saved);
}

int CIoViewTrend::TipEventsAt(CPoint pt, std::vector<T_EconomicEvent>& aEvents, int& iHeight) {
  aEvents.clear();
  iHeight = 0;
  for (const T_EconomicMark& m : m_aEconomicMarks) {
    if (!m.m_Rect.PtInRect(pt)) continue;
    auto it = m_mapEconomicGroups.find(m.m_StrKey);
    if (it == m_mapEconomicGroups.end()) continue;
    CRect rc;
    if (m_hWnd) GetWindowRect(&rc);
    const int avail = rc.Height() - 45;
    const std::vector<T_EconomicEvent>& all = it->second.m_aEvents;
    int need = 0;
    for (const T_EconomicEvent& e : all) need += e.m_bBoth ? 125 : 120;
    size_t n = all.size();
    // When the window is too low, the latest events win. With 300 pixels available and three
    // events needing 360, n becomes 300 / 125 = 2, the height 250, and the last two events are
    // returned.
    if (avail < need) {
      n = size_t(std::max(0, avail / 125));
      need = int(n) * 125;
    }
    aEvents.assign(all.end() - long(std::min(n, all.size())), all.end());
    iHeight = need;
    return int(aEvents.size());
  }
  return 0;
}
