// The offline store's files: where they lie, their little-endian records, and
// loading and saving whole files.
//
// K-line and tick files are headerless arrays of 48-byte records (a trailing
// partial record is ignored); a realtime file holds one 392-byte record. A
// save replaces the whole file through a temporary file, so a failed save
// leaves the previous content whole.
#pragma once

#include "AbsOfflineDataManager.h"

#include <cstdint>
#include <string>
#include <vector>
#include <string_view>

namespace offlinestore {

enum { KRecordSize = 48, KRealtimeRecordSize = 392 };

// A merch code that may become part of a file name: not empty, no "/", "\",
// NUL or other control character, not made only of dots.
bool IsSafeMerchCode(const CString& StrCode);

// The file paths, relative to the program folder ("./vipdata/1/kline/1_600000.min").
// Empty when the key gives no file: a negative market, an unsafe code, a
// base type outside 0-4, or a public file kind other than 0 and 1.
CString KLineFilePath(long iMarketId, const CString& StrCode, E_KLineTypeBase eBase, E_OffKLineType eRoot);
CString TickFilePath(long iMarketId, const CString& StrCode);
CString RealtimeFilePath(long iMarketId, const CString& StrCode);
CString PublicFilePath(E_PublicFileType eType, long iMarketId, const CString& StrCode);

// One record each way. Padding is written as zero and ignored when read.
void EncodeKLine(const CKLine& kline, uint8_t* pRecord);
void DecodeKLine(const uint8_t* pRecord, CKLine& kline);
void EncodeTick(const CTick& tick, uint8_t* pRecord);
void DecodeTick(const uint8_t* pRecord, CTick& tick);
// Only the stored members are written; the time slot stays zero.
void EncodeRealtimePrice(const CRealtimePrice& price, uint8_t* pRecord);
// Fills the stored members; the key, the time and the other members stay.
void DecodeRealtimePrice(const uint8_t* pRecord, CRealtimePrice& price);

// File contents: every whole record; a realtime file only when its length
// holds exactly one record (392 to 783 bytes), else false and the price untouched.
void DecodeKLineFile(std::string_view bytes, CArray<CKLine>& aKLines);
void DecodeTickFile(std::string_view bytes, CArray<CTick>& aTicks);
bool DecodeRealtimeFile(std::string_view bytes, CRealtimePrice& price);
std::string EncodeKLineFile(const CArray<CKLine>& aKLines);
std::string EncodeTickFile(const CArray<CTick>& aTicks);

// The most records a K-line or tick file may hold (about 100 MB): more than
// thirty years of minute bars.
enum : uint64_t { KMaxFileRecords = 2u << 20 };

// Loading: a missing or unreadable file (or an empty path) gives an empty
// array or leaves the price untouched. A file longer than KMaxFileRecords
// records is refused (false, a trace line, an empty array) and not read; its
// holder must not save over it. Files are read a chunk at a time.
bool LoadKLineFile(const CString& StrPath, CArray<CKLine>& aKLines);
bool LoadTickFile(const CString& StrPath, CArray<CTick>& aTicks);
bool LoadRealtimeFile(const CString& StrPath, CRealtimePrice& price);

// Saving creates the missing folders and replaces the file; false (and a
// trace line) when it failed, the previous file then being left as it was.
// An empty path writes nothing and gives true.
bool SaveKLineFile(const CString& StrPath, const CArray<CKLine>& aKLines);
bool SaveTickFile(const CString& StrPath, const CArray<CTick>& aTicks);
bool SaveRealtimeFile(const CString& StrPath, const CRealtimePrice& price);
// A public file's bytes as the server sent them.
bool SavePublicFile(const CString& StrPath, const std::string& bytes);
// Several public files (path, bytes), with one flush of the disk for all of
// them; false when any was not saved.
bool SavePublicFiles(const std::vector<std::pair<CString, std::string>>& files);

}  // namespace offlinestore
