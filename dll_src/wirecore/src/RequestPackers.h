// Shared pieces of the request body packers.
#pragma once

#include <cstdint>
#include <vector>

#include "MmiCommBase.h"
#include "QuotePacket.h"
#include "WireBytes.h"

namespace quotereq {

using Bytes = std::vector<uint8_t>;

// Writes the request header (lengths filled in later by PackRequestBytes).
inline void BeginPacket(Bytes& out, uint16_t command, long serial) {
  T_QuotePackHeader h;
  FillPackHeader(command, serial, h);
  out.resize(quote::kHeaderSize);
  h.Write(out.data());
}

// A text field of the request body (requests are coded in GBK).
inline bool PutText(wire::Writer& w, const CString& text, int size) {
  uint8_t* field = w.Reserve(static_cast<size_t>(size));
  return CStringToCharField(quote::ETCGbk, text, size, reinterpret_cast<char*>(field)) != 0;
}

// Merch record: u16 market id, char[codeSize] code.
inline bool PutMerch(wire::Writer& w, int32_t marketId, const CString& code, int codeSize = 16) {
  w.U16(static_cast<uint16_t>(marketId));
  return PutText(w, code, codeSize);
}

// Packers of one family each; false refuses the request. Each checks the
// request's type (or plug-in type) itself.
bool PackAuth(long serial, const CMmiCommBase* req, Bytes& out);
bool PackCatalogue(long serial, const CMmiCommBase* req, Bytes& out);   // types 2-10, 30, 40, 48-52, 62-66, 74-78
bool PackQuoteData(long serial, const CMmiCommBase* req, Bytes& out);   // types 16-28, 32-38, 54-60, 68, 70, 81
bool PackIndexData(long serial, const CMmiCommBase* req, Bytes& out);   // types 2000-2028
bool PackPlugInRequest(long serial, const CMmiCommBase* req, Bytes& out);      // type 72
bool PackMonitorRequest(long serial, const CMmiCommBase* req, Bytes& out);     // type 2030

}  // namespace quotereq
