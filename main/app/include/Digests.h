// MD5 and SHA-1 (over libcrypto), Base64 and the digit tests.
#pragma once

#include <string>

#include "AfxString.h"
#include "WinDef.h"

namespace Gdiplus {
class Image;
}

// MD5: init, update, final (16 bytes, the context not cleared).
struct T_Md5Context {
  T_Md5Context();
  ~T_Md5Context();
  T_Md5Context(const T_Md5Context&) = delete;
  T_Md5Context& operator=(const T_Md5Context&) = delete;
  void* m_pCtx;
};
void Md5Init(T_Md5Context* pContext);
void Md5Update(T_Md5Context* pContext, const unsigned char* pBytes, unsigned int uiLength);
void Md5Final(T_Md5Context* pContext, unsigned char aDigest[16]);

// SHA-1 context operations: input after the result, or into a corrupted
// context, marks it corrupted; the result fails on a corrupted context.
struct T_Sha1Context {
  T_Sha1Context();
  ~T_Sha1Context();
  T_Sha1Context(const T_Sha1Context&) = delete;
  T_Sha1Context& operator=(const T_Sha1Context&) = delete;
  void* m_pCtx;
  unsigned char m_aDigest[20];
  bool m_bComputed;
  bool m_bCorrupted;
};
void Sha1Reset(T_Sha1Context* pContext);
void Sha1Input(T_Sha1Context* pContext, const unsigned char* pBytes, unsigned int uiLength);
bool Sha1Result(T_Sha1Context* pContext, unsigned char aDigest[20]);
// 40 upper-case hexadecimal digits of the text's bytes, or
// "SHA1 ERROR: Could not compute message digest."
std::string Sha1HexDigest(const char* pszText);

// Base64 of the standard alphabet with "=" padding. iLength < 0: the
// zero-terminated length. Both write a terminating zero byte.
int Base64Encode(char* pOut, const unsigned char* pBytes, int iLength);
// The number of bytes written; -1 for a character outside the alphabet
// (or a "=" before the last group), with an empty output.
int Base64Decode(unsigned char* pOut, const char* pszText, int iLength);
// Buffer sizes the two need (terminator included).
int Base64EncodedSize(int iLength);
int Base64DecodedSize(int iLength);
// A picture from Base64 text; null for no bytes or an invalid text.
Gdiplus::Image* ImageFromBase64(const char* pszText);
// The Base64 text of a whole file (the caller frees it with delete[]); null
// when the file cannot be read.
char* Base64EncodeFile(const CString& StrPath);

bool IsDigitString(const CString& StrText);
bool IsDigitStringA(const char* pszText);
