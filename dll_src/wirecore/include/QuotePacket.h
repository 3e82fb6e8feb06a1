// The quote packet: a 28-byte little-endian header followed by a body, in
// both directions. Header layout, framing of the receive stream, text fields
// and the expansion of compressed bodies.
#pragma once

#include <cstdint>

#include "afxbase.h"

namespace quote {

constexpr uint16_t kTag = 0x0040;
constexpr int kHeaderSize = 28;       // the whole client header
constexpr int kTlvSize = 12;          // tag, compression, version, uiLen, uncompressed length
constexpr uint32_t kMinTlvLen = 16;   // uiLen of a packet without body
constexpr uint32_t kMaxTlvLen = 0x1400000;
constexpr uint32_t kMaxCompressedBody = 0xA00000;
constexpr uint32_t kMaxExpandFactor = 100;

constexpr uint8_t kCompressRequest = 15;  // written while the manager's compression switch is on
constexpr uint8_t kBodyPlain = 0;
constexpr uint8_t kBodyZlib = 1;

enum E_PackKind : uint8_t { EPKRequest = 0, EPKResponse = 1, EPKPush = 2 };
// Coding of the text fields of a packet.
enum E_TextCoding : uint8_t { ETCUtf8 = 0, ETCGbk = 1 };

}  // namespace quote

// The 28-byte header in host form. Read and Write convert field by field.
struct T_QuotePackHeader {
  uint16_t m_usTag = quote::kTag;
  uint8_t m_ucCompress = 0;
  uint8_t m_ucVersion = 1;
  uint32_t m_uiLen = 0;            // bytes after the first 12: 16 + body length
  uint32_t m_uiUncompressLen = 0;  // compressed packets: uiLen once expanded
  uint16_t m_usCommand = 0;
  uint32_t m_uiSerial = 0;
  uint32_t m_uiHeaderValue = 0;
  uint8_t m_ucKind = 0;
  uint8_t m_ucCoding = quote::ETCGbk;
  uint32_t m_uiReserved = 0;

  void Read(const uint8_t* p);
  void Write(uint8_t* p) const;
};

// A request header: tag, compression 15, version 1, lengths 0, the command and
// serial, header value 0, kind 0, text coding 1 (GBK). Always 1.
unsigned long FillPackHeader(unsigned short command, long serial, T_QuotePackHeader& header);

// Length of the complete packet at the start of data: -1 broken stream (bad
// tag, impossible length), 0 not complete yet, else the packet length.
long GetOnePackLength(const signed char* data, int available);

// A header whose packet cannot decode whatever its body brings: a compression
// other than 0 or 1, or a compressed body beyond its limit or announcing an
// expanded length out of bounds. The receive side refuses it as soon as the
// 28 bytes are in, without waiting for a body that may never come.
bool IsUndecodableHeader(const uint8_t* header);

// Encodes a text into a fixed field of `size` bytes in the coding (0 UTF-8,
// 1 GBK): the field is zeroed, then filled from its first byte with the
// characters that fit whole. 0 for a bad field or coding.
unsigned long CStringToCharField(int coding, const CString& text, int size, char* field);
// Decodes a field up to its first zero byte, never beyond `size` bytes. The
// text is emptied first; 0 for a bad field or coding.
unsigned long CharFieldToCString(int coding, const char* field, int size, CString& text);

// method 0 copies, 1 expands zlib (compress/uncompress format). outLen gets
// the bytes produced. 0 on any failure (sources of 0xA00001 bytes or more too).
unsigned long UncompressBody(int method, const uint8_t* source, unsigned int sourceLen, unsigned int destCapacity,
                             uint8_t* dest, unsigned int& outLen);
