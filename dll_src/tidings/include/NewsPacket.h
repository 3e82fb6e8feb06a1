// The news protocol: 22-byte header, UTF-16LE field texts, request packing
// and answer decoding.
#pragma once

#include <array>
#include <cstdint>

#include "DataStream.h"
#include "MmiNewsBase.h"
#include "afxbase.h"

constexpr long kNewsHeaderSize = 22;
constexpr long kNewsMaxBody = 0x100000;

enum E_NewsCommand : unsigned short {
  ENCHeart = 1,
  ENCNewsList = 50,
  ENCInfo = 51,
  ENCAddPush = 100,
  ENCDelPush = 101,
  ENCUpdatePush = 102,
  ENCPushTitle = 150,
  ENCErrMsg = 200,
};

// The eight-byte key of the servers' scrambling. A setting: hosts may replace
// the built-in default (shared with the news servers).
using NewsScrambleKey = std::array<uint8_t, 8>;
NewsScrambleKey GetDefaultNewsScrambleKey();
NewsScrambleKey GetNewsScrambleKey();
void SetNewsScrambleKey(const NewsScrambleKey& key);
// Reads the key from 16 hexadecimal digits; false (key unchanged) otherwise.
bool SetNewsScrambleKeyText(const CString& hex);

void FillNewsHeader(unsigned short command, unsigned long serial, unsigned char header[kNewsHeaderSize]);
// Clears out, then packs the request into it; 1/0.
unsigned long PackNewsRequest(long serial, CMmiNewsBase* request, unsigned char encoding, CDataStream& out);

// Bytes consumed (> 0), 0 when the packet at the front is not complete, -1 when
// it is malformed. On a positive result object is the decoded answer or null.
long UnpackNewsPacket(const signed char* data, long length, CMmiNewsBase*& object, long& serial);
void DescrambleNewsBody(unsigned char* body, long length);
unsigned long DecodeNewsBody(int mode, const unsigned char* source, long length, long room,
                             unsigned char* destination, long& decodedLength);
long ParseNewsFieldText(const char16_t* text, long& infoType, long& dataType);
long ParseNewsNumber(const char16_t* text);
bool IsNewsKeyName(const char16_t* name);
bool IsNewsFieldName(const char16_t* name);
