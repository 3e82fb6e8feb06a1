// Byte codings: a settings file scrambled in place, base64 of byte strings and
// of XML elements, and CRC-32.
//
// A scrambled file is the plain bytes followed by a seven-byte tag, every byte
// exclusive-or'ed with the key byte and its two halves swapped. The file is
// rewritten through a temporary file, so an error never leaves it half written.
#pragma once

#include "AfxString.h"
#include "WinDef.h"

class TiXmlElement;

enum E_CodeFileType {
  ECFTBase64 = 0,
  ECFTScrambledFile = 1,
};

class CCodeFile {
 public:
  // 1 when the file is scrambled afterwards (also when it already was).
  static DWORD EnCodeFile(const CString& StrFilePath, E_CodeFileType eType);
  // 1 when a scrambled file was restored to plain; 0 for a plain file.
  static DWORD DeCodeFile(const CString& StrFilePath, E_CodeFileType eType);

  // The key byte of the scrambling; files scrambled with one key are read with
  // the same key. A setting of the installation, read from the public
  // "etcConfig.xml" at each use: <CodeFile><ScrambleKey v="0x5A"/></CodeFile>
  // (decimal or 0x-hex, 0-255); kDefaultScrambleKey when it is absent or not a
  // byte. SetScrambleKey overrides it for this process until ClearScrambleKey.
  static void SetScrambleKey(BYTE key);
  static void ClearScrambleKey();
  static BYTE GetScrambleKey();
  static constexpr BYTE kDefaultScrambleKey = 0x5A;
  static constexpr int kTagLength = 7;

  static void SwitchHiLoByte(char& c);

  // Standard base64 without line breaks. 0 on success (*pCapacity = characters
  // written, a zero follows); -16 when the buffer is too small (*pCapacity =
  // the size needed, the zero included).
  static LONG base64_encode(unsigned char* pOut, LONG* pCapacity, const unsigned char* pIn, LONG lLength);
  // Skips CR and LF. 0 on success (*pCapacity = bytes written); -16 when the
  // buffer is too small (*pCapacity = the size needed).
  static LONG base64_decode(unsigned char* pOut, LONG* pCapacity, const unsigned char* pIn, LONG lLength);

  // ECFTBase64 only. 1 on success; 0 for another type or a buffer too small
  // (*pCapacity then holds the size needed, the terminating zero included).
  static DWORD EnCodeString(const char* pIn, LONG lLength, char* pOut, LONG* pCapacity, E_CodeFileType eType);
  // A length of 0 reads a zero-terminated text. Writes the bytes and a zero.
  static DWORD DeCodeString(const char* pIn, LONG lLength, char* pOut, LONG* pCapacity, E_CodeFileType eType);

  // The base64 texts of the element's children, each printed with four-space
  // indentation and "\n"; a new array freed with delete[], or null.
  static char* EnCodeXmlNode(TiXmlElement* pElement, E_CodeFileType eType);

  // CRC-32 of IEEE 802.3 (zlib's crc32); null data gives 0xFFFFFFFF, a
  // length of 0 or less 0.
  static DWORD crc_32(const char* pData, int iLength);
};
