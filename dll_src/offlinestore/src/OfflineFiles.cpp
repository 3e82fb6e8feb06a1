/*
 * Turns bar and tick series, realtime quotes and public files into bytes and back, and works out
 * where below the program folder each one is kept. The path functions return an empty string for a
 * key that has no file, and the save functions take an empty path as success, so such data stays
 * in memory. Series are loaded in chunks of fixed-size records, and saved by encoding the whole
 * series and replacing the file in one atomic write. The encoders and decoders are pairs over the
 * same little-endian offsets, so a change on one side needs the same change on the other.
 */
#include "OfflineFiles.h"

#include "FileSystem.h"
#include "FolderOps.h"
#include "LastError.h"
#include "TraceLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <memory>

namespace offlinestore {

namespace {

// ---- little-endian fields ----
void Put32(uint8_t* p, uint32_t v) {
  // Shifts give the same file bytes on a machine of either byte order: 0x01020304 is stored as 04
  // 03 02 01.
  p[0] = (uint8_t)v;
  p[1] = (uint8_t)(v >> 8);
  p[2] = (uint8_t)(v >> 16);
  p[3] = (uint8_t)(v >> 24);
}
uint32_t Get32(const uint8_t* p) {
  // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would be
  // shifted into the sign bit.
  return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}
void Put16(uint8_t* p, uint16_t v) {
  p[0] = (uint8_t)v;
  p[1] = (uint8_t)(v >> 8);
}
uint16_t Get16(const uint8_t* p) { return (uint16_t)(p[0] | p[1] << 8); }
void Put64(uint8_t* p, int64_t v) {
  // Low word first, high word at p + 4. Going through unsigned makes the split work for negative
  // times too.
  Put32(p, (uint32_t)(uint64_t)v);
  Put32(p + 4, (uint32_t)((uint64_t)v >> 32));
}
int64_t Get64(const uint8_t* p) { return (int64_t)((uint64_t)Get32(p) | (uint64_t)Get32(p + 4) << 32); }
void PutF(uint8_t* p, float f) {
  uint32_t v;
  // Copies the bit pattern instead of converting the value, so 1.0f is stored as the word
  // 0x3F800000.
  std::memcpy(&v, &f, 4);
  Put32(p, v);
}
float GetF(const uint8_t* p) {
  uint32_t v = Get32(p);
  float f;
  std::memcpy(&f, &v, 4);
  return f;
}

// The realtime record's floats after the first integer: offset and member.
struct RealtimeFloat {
  int offset;
  float CRealtimePrice::*member;
};
// One table drives both directions, so encoder and decoder cannot disagree on an offset. The
// entries run in steps of 4 from 24 to 84; bytes 4 to 23 belong to no member here, are written as
// zero and are not read back.
const RealtimeFloat KRealtimeFloats[] = {
    {24, &CRealtimePrice::m_fPricePrevClose}, {28, &CRealtimePrice::m_fPricePrevSettle},
    {32, &CRealtimePrice::m_fPriceOpen},      {36, &CRealtimePrice::m_fPriceHigh},
    {40, &CRealtimePrice::m_fPriceLow},       {44, &CRealtimePrice::m_fPriceNew},
    {48, &CRealtimePrice::m_fPriceAvg},       {52, &CRealtimePrice::m_fHoldPrev},
    {56, &CRealtimePrice::m_fVolumeCur},      {60, &CRealtimePrice::m_fVolumeTotal},
    {64, &CRealtimePrice::m_fAmountTotal},    {68, &CRealtimePrice::m_fQuoteValue1},
    {72, &CRealtimePrice::m_fHoldCur},        {76, &CRealtimePrice::m_fQuoteValue2},
    {80, &CRealtimePrice::m_fVolumeExtra1},   {84, &CRealtimePrice::m_fVolumeExtra2},
};
// The sections adjoin: 88 + 144 = 232 and 232 + 144 = 376, room for twelve 12-byte levels a side.
// Four statistics of 4 bytes then end the record at 392.
const int KBuyLevelsOffset = 88, KSellLevelsOffset = 232, KStatisticsOffset = 376;
// The four statistics in member order (further values 6 to 9; the ninth
// carries an integer, so all four are copied as raw 32-bit words).
const int KFirstStatistic = 5, KStatisticCount = 4;

void PutLevel(uint8_t* p, const T_RealtimeLevel& l) {
  PutF(p, l.m_fPrice);
  PutF(p + 4, l.m_fVolume);
  Put32(p + 8, (uint32_t)l.m_iCount);
}
void GetLevel(const uint8_t* p, T_RealtimeLevel& l) {
  l.m_fPrice = GetF(p);
  l.m_fVolume = GetF(p + 4);
  l.m_iCount = (int32_t)Get32(p + 8);
}

CString Num(long v) {
  CString s;
  s.Format(u"%d", (int)v);
  return s;
}

// Null for a value outside the five bases, which KLineFilePath turns into an empty path. The
// spelling, capital in Hour included, is part of the names on disk; after a change existing files
// would no longer be found.
const WCHAR* KLineExtension(E_KLineTypeBase e) {
  switch (e) {
    case EKTBMinute: return u"min";
    case EKTBDay: return u"day";
    case EKTB5Min: return u"5min";
    case EKTBHour: return u"Hour";
    case EKTBMonth: return u"mon";
  }
  return nullptr;
}

const WCHAR* RootFolder(E_OffKLineType e) {
  switch (e) {
    case EOKTVipData: return u"vipdata";
    case EOKTIndexData: return u"indexdata";
    case EOKTOfflineData: return u"offlinedata";
  }
  return u"";
}

// A built path names a file below the program folder: no component steps
// up or stays in place after the leading ".".
CString Checked(const CString& path) {
  // Both kinds of slash end a component, so ./public/1/../x is refused, while a name that merely
  // contains dots, such as 1_a..b.wgt, passes.
  std::u16string_view p(path.GetString(), (size_t)path.GetLength());
  if (p.substr(0, 2) != u"./") return CString();
  size_t start = 2;
  while (start <= p.size()) {
    size_t end = p.find_first_of(u"/\\", start);
    if (end == std::u16string_view::npos) end = p.size();
    std::u16string_view part = p.substr(start, end - start);
    if (part == u"." || part == u"..") return CString();
    // Steps over the separator. When none was left, end is the length, and this moves past it and
    // ends the loop.
    start = end + 1;
  }
  return path;
}

CString FileName(long m, const CString& code, const WCHAR* ext) { return Num(m) + u"_" + code + u"." + ext; }

bool ValidKey(long m, const CString& code) { return m >= 0 && IsSafeMerchCode(code); }

// On success the caller owns the descriptor and has to close it. On -1 the length is 0.
int OpenForReading(const CString& path, uint64_t& length) {
  length = 0;
  if (path.IsEmpty()) return -1;
  const std::string native = qtsys::NativePath(std::u16string_view(path.GetString(), (size_t)path.GetLength()));
  const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  // A directory can be opened for reading as well, so the type has to be asked separately.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  length = (uint64_t)st.st_size;
  return fd;
}

// Up to `want` bytes; fewer at the end of the file or on an error.
size_t ReadUpTo(int fd, uint8_t* p, size_t want) {
  size_t got = 0;
  // A read may deliver less than asked for before the end of the file, hence the loop. An
  // interrupted call is repeated and does not count as an error.
  while (got < want) {
    const ssize_t n = ::read(fd, p + got, want - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += (size_t)n;
  }
  return got;
}

// Whole records of a file, decoded a chunk at a time as they are read.
template <class R, class Decode>
bool LoadRecords(const CString& path, CArray<R>& out, Decode decode) {
  // A file that is missing or cannot be opened gives an empty series and true; false means the
  // file is too long to load, so a caller can tell the two apart. Bytes behind the last whole
  // record are ignored: 100 bytes hold two records of 48.
  out.RemoveAll();
  uint64_t length;
  const int fd = OpenForReading(path, length);
  if (fd < 0) return true;
  // Tested before SetSize, so a huge file does not lead to a huge allocation.
  if (length / KRecordSize > KMaxFileRecords) {
    ::close(fd);
    CTraceLog::Ptr()->TraceLog(u"offline store: %s holds more records than a series can (%d MB); left unread", path,
                               (int)(length >> 20));
    return false;
  }
  out.SetSize((INT_PTR)(length / KRecordSize));
  // With 48-byte records the buffer takes 768 KB, however long the file is.
  const size_t KChunkRecords = 16384;
  std::unique_ptr<uint8_t[]> chunk(new uint8_t[KChunkRecords * KRecordSize]);
  INT_PTR done = 0;
  while (done < out.GetSize()) {
    const size_t want = std::min<size_t>(KChunkRecords, (size_t)(out.GetSize() - done));
    // The division drops a record cut short by the end of the file or a read error; a chunk with
    // fewer records than wanted then ends the loop.
    const size_t records = ReadUpTo(fd, chunk.get(), want * KRecordSize) / KRecordSize;
    for (size_t i = 0; i < records; ++i) decode(chunk.get() + i * KRecordSize, out.GetData()[done + i]);
    done += (INT_PTR)records;
    if (records < want) break;  // the file shrank meanwhile
  }
  ::close(fd);
  // Cuts off elements that were allocated by the file's length but not decoded.
  if (done < out.GetSize()) out.SetSize(done);
  return true;
}

bool Save(const CString& path, const std::string& bytes, bool sync = true) {
  if (path.IsEmpty()) return true;
  // The folder has to exist before a file can be written into it.
  _tcheck_if_mkdir(path.GetString());
  const std::string native = qtsys::NativePath(std::u16string_view(path.GetString(), (size_t)path.GetLength()));
  if (qtsys::WriteFileAtomically(native, bytes, sync)) return true;
  CTraceLog::Ptr()->TraceLog(u"offline store: saving %s failed (error %d); the data stays in memory", path,
                             (int)GetLastError());
  return false;
}

}  // namespace

// The code becomes part of a file name, so it may not be empty, contain a slash of either kind or
// a control character, or consist of dots alone. A.B passes; .. and a/b do not.
bool IsSafeMerchCode(const CString& code) {
  const int n = code.GetLength();
  if (n == 0) return false;
  bool onlyDots = true;
  for (int i = 0; i < n; ++i) {
    const WCHAR c = code.GetString()[i];
    if (c < 0x20 || c == 0x7f || c == u'/' || c == u'\\') return false;
    if (c != u'.') onlyDots = false;
  }
  return !onlyDots;
}

CString KLineFilePath(long m, const CString& code, E_KLineTypeBase base, E_OffKLineType root) {
  const WCHAR* ext = KLineExtension(base);
  if (!ValidKey(m, code) || ext == nullptr) return CString();
  // Market 1, code 600000, the minute base and the index root give
  // ./indexdata/1/kline/1_600000.min.
  return Checked(CString(u"./") + RootFolder(root) + u"/" + Num(m) + u"/kline/" + FileName(m, code, ext));
}

CString TickFilePath(long m, const CString& code) {
  if (!ValidKey(m, code)) return CString();
  return Checked(u"./vipdata/" + Num(m) + u"/tick/" + FileName(m, code, u"tik"));
}

CString RealtimeFilePath(long m, const CString& code) {
  if (!ValidKey(m, code)) return CString();
  return Checked(u"./offlinedata/" + Num(m) + u"/realtime/" + FileName(m, code, u"rtp"));
}

// An unknown type gives an empty path just as an unusable key does, so a caller that must tell
// them apart has to look at the type itself.
CString PublicFilePath(E_PublicFileType type, long m, const CString& code) {
  if (!ValidKey(m, code)) return CString();
  if (type == EPFTWeight) return Checked(u"./public/" + Num(m) + u"/" + FileName(m, code, u"wgt"));
  if (type == EPFTFinance) return Checked(u"./offlinedata/" + Num(m) + u"/finance/" + FileName(m, code, u"fnc"));
  return CString();
}

// A record is 48 bytes: the time in the first 8, eight floats from 8 to 39, two 16-bit values at
// 40 and 42, and a zero word at 44. As that word is not taken from m_uiReserved, two bars that
// differ only there encode alike.
void EncodeKLine(const CKLine& k, uint8_t* p) {
  Put64(p, k.m_TimeCurrent.GetTime());
  PutF(p + 8, k.m_fPriceOpen);
  PutF(p + 12, k.m_fPriceClose);
  PutF(p + 16, k.m_fPriceAvg);
  PutF(p + 20, k.m_fPriceHigh);
  PutF(p + 24, k.m_fPriceLow);
  PutF(p + 28, k.m_fVolume);
  PutF(p + 32, k.m_fAmount);
  PutF(p + 36, k.m_fHold);
  Put16(p + 40, k.m_usExtra1);
  Put16(p + 42, k.m_usExtra2);
  Put32(p + 44, 0);
}

void DecodeKLine(const uint8_t* p, CKLine& k) {
  k.m_TimeCurrent = CGmtTime(Get64(p));
  k.m_fPriceOpen = GetF(p + 8);
  k.m_fPriceClose = GetF(p + 12);
  k.m_fPriceAvg = GetF(p + 16);
  k.m_fPriceHigh = GetF(p + 20);
  k.m_fPriceLow = GetF(p + 24);
  k.m_fVolume = GetF(p + 28);
  k.m_fAmount = GetF(p + 32);
  k.m_fHold = GetF(p + 36);
  k.m_usExtra1 = Get16(p + 40);
  k.m_usExtra2 = Get16(p + 42);
  k.m_uiReserved = 0;
}

// Also 48 bytes, but the time starts at 8, behind the trade kind and a filler word, and is
// followed by milliseconds and sub-order. Both filler words are written as zero, whatever the tick
// holds there.
void EncodeTick(const CTick& t, uint8_t* p) {
  Put32(p, (uint32_t)t.m_eTradeKind);
  Put32(p + 4, 0);
  Put64(p + 8, t.m_TimeCurrent.m_time.GetTime());
  Put32(p + 16, t.m_TimeCurrent.m_milliseconds);
  Put32(p + 20, t.m_TimeCurrent.m_subOrder);
  PutF(p + 24, t.m_fPriceNew);
  PutF(p + 28, t.m_fVolume);
  PutF(p + 32, t.m_fAmount);
  PutF(p + 36, t.m_fHold);
  Put32(p + 40, (uint32_t)t.m_eTradeDirection);
  Put32(p + 44, 0);
}

void DecodeTick(const uint8_t* p, CTick& t) {
  t.m_eTradeKind = (int32_t)Get32(p);
  t.m_uiReserved1 = 0;
  t.m_TimeCurrent = CMsTime(CGmtTime(Get64(p + 8)), Get32(p + 16), Get32(p + 20));
  t.m_fPriceNew = GetF(p + 24);
  t.m_fVolume = GetF(p + 28);
  t.m_fAmount = GetF(p + 32);
  t.m_fHold = GetF(p + 36);
  t.m_eTradeDirection = (int32_t)Get32(p + 40);
  t.m_uiReserved2 = 0;
}

void EncodeRealtimePrice(const CRealtimePrice& price, uint8_t* p) {
  // Clears the bytes that no field below covers, so nothing left over in the caller's buffer
  // reaches the file.
  std::memset(p, 0, KRealtimeRecordSize);
  Put32(p, price.m_uiTradeFlag);
  for (const RealtimeFloat& f : KRealtimeFloats) PutF(p + f.offset, price.*f.member);
  for (int i = 0; i < CRealtimePrice::KLevelCount; ++i) {
    PutLevel(p + KBuyLevelsOffset + 12 * i, price.m_astBuyLevels[i]);
    PutLevel(p + KSellLevelsOffset + 12 * i, price.m_astSellLevels[i]);
  }
  // Elements 5 to 8 go to offsets 376, 380, 384 and 388.
  for (int i = 0; i < KStatisticCount; ++i) {
    uint32_t v;
    std::memcpy(&v, &price.m_afExtValues[KFirstStatistic + i], 4);
    Put32(p + KStatisticsOffset + 4 * i, v);
  }
}

// Sets just the fields the record holds. Market id, merch code and time are not among them and
// keep what price had before the call.
void DecodeRealtimePrice(const uint8_t* p, CRealtimePrice& price) {
  price.m_uiTradeFlag = Get32(p);
  for (const RealtimeFloat& f : KRealtimeFloats) price.*f.member = GetF(p + f.offset);
  for (int i = 0; i < CRealtimePrice::KLevelCount; ++i) {
    GetLevel(p + KBuyLevelsOffset + 12 * i, price.m_astBuyLevels[i]);
    GetLevel(p + KSellLevelsOffset + 12 * i, price.m_astSellLevels[i]);
  }
  for (int i = 0; i < KStatisticCount; ++i) {
    const uint32_t v = Get32(p + KStatisticsOffset + 4 * i);
    std::memcpy(&price.m_afExtValues[KFirstStatistic + i], &v, 4);
  }
}

void DecodeKLineFile(std::string_view bytes, CArray<CKLine>& out) {
  const INT_PTR n = (INT_PTR)(bytes.size() / KRecordSize);
  out.SetSize(n);
  const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes.data());
  CKLine* k = out.GetData();
  for (INT_PTR i = 0; i < n; ++i) DecodeKLine(p + i * KRecordSize, k[i]);
}

void DecodeTickFile(std::string_view bytes, CArray<CTick>& out) {
  const INT_PTR n = (INT_PTR)(bytes.size() / KRecordSize);
  out.SetSize(n);
  const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes.data());
  CTick* t = out.GetData();
  for (INT_PTR i = 0; i < n; ++i) DecodeTick(p + i * KRecordSize, t[i]);
}

bool DecodeRealtimeFile(std::string_view bytes, CRealtimePrice& price) {
  // The quotient is 1 for 392 to 783 bytes, so extra bytes behind the record are tolerated; an
  // empty, short or doubled file is refused and price stays as it was.
  if (bytes.size() / KRealtimeRecordSize != 1) return false;
  DecodeRealtimePrice(reinterpret_cast<const uint8_t*>(bytes.data()), price);
  return true;
}

std::string EncodeKLineFile(const CArray<CKLine>& a) {
  // Sized once for all records, so each is encoded straight into its place. An empty series gives
  // an empty file.
  std::string bytes((size_t)a.GetSize() * KRecordSize, '\0');
  uint8_t* p = reinterpret_cast<uint8_t*>(bytes.data());
  for (INT_PTR i = 0; i < a.GetSize(); ++i) EncodeKLine(a.GetData()[i], p + i * KRecordSize);
  return bytes;
}

std::string EncodeTickFile(const CArray<CTick>& a) {
  std::string bytes((size_t)a.GetSize() * KRecordSize, '\0');
  uint8_t* p = reinterpret_cast<uint8_t*>(bytes.data());
  for (INT_PTR i = 0; i < a.GetSize(); ++i) EncodeTick(a.GetData()[i], p + i * KRecordSize);
  return bytes;
}

bool LoadKLineFile(const CString& path, CArray<CKLine>& out) { return LoadRecords(path, out, DecodeKLine); }

bool LoadTickFile(const CString& path, CArray<CTick>& out) { return LoadRecords(path, out, DecodeTick); }

bool LoadRealtimeFile(const CString& path, CRealtimePrice& price) {
  uint64_t length;
  const int fd = OpenForReading(path, length);
  if (fd < 0) return false;
  uint8_t record[KRealtimeRecordSize];
  // The record is read completely before price is touched, so a failure leaves the caller's value
  // alone. Unlike the series loaders, this one returns false for a missing file.
  const bool whole = length / KRealtimeRecordSize == 1 && ReadUpTo(fd, record, sizeof record) == sizeof record;
  ::close(fd);
  if (whole) DecodeRealtimePrice(record, price);
  return whole;
}

bool SaveKLineFile(const CString& path, const CArray<CKLine>& a) {
  // Tested here as well as in Save, so that a series without a file is not encoded for nothing.
  return path.IsEmpty() || Save(path, EncodeKLineFile(a));
}

bool SaveTickFile(const CString& path, const CArray<CTick>& a) { return path.IsEmpty() || Save(path, EncodeTickFile(a)); }

bool SavePublicFile(const CString& path, const std::string& bytes) { return path.IsEmpty() || Save(path, bytes); }

bool SavePublicFiles(const std::vector<std::pair<CString, std::string>>& files) {
  // The views point into the strings of files, which must stay unchanged until the write has
  // returned.
  std::vector<std::pair<std::string, std::string_view>> natives;
  std::vector<const CString*> paths;
  for (const auto& [path, bytes] : files) {
    // Skipping shifts the indexes: with the second of three entries skipped, result 1 belongs to
    // the third. That is why paths is filled in step with natives.
    if (path.IsEmpty()) continue;
    _tcheck_if_mkdir(path.GetString());
    natives.emplace_back(qtsys::NativePath(std::u16string_view(path.GetString(), (size_t)path.GetLength())), bytes);
    paths.push_back(&path);
  }
  const std::vector<bool> ok = qtsys::WriteFilesAtomically(natives);
  bool all = true;
  for (size_t i = 0; i < ok.size(); ++i) {
    if (ok[i]) continue;
    all = false;
    CTraceLog::Ptr()->TraceLog(u"offline store: saving %s failed (error %d); the data stays in memory", *paths[i],
                               (int)GetLastError());
  }
  return all;
}

bool SaveRealtimeFile(const CString& path, const CRealtimePrice& price) {
  if (path.IsEmpty()) return true;
  std::string bytes(KRealtimeRecordSize, '\0');
  EncodeRealtimePrice(price, reinterpret_cast<uint8_t*>(bytes.data()));
  // at most once per writer pass (100 ms) for a merch: replaced whole by the rename, not synced
  // (the next session asks the quote again; a sync per merch and pass would flood the disk)
  return Save(path, bytes, false);
}

}  // namespace offlinestore
