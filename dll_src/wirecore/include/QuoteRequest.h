// Packing of quote requests: the request types with their commands and
// descriptions, and PackRequest, which turns a request object into one packet
// (28-byte header and body).
#pragma once

#include <cstdint>
#include <vector>

#include "DataStream.h"
#include "MmiCommBase.h"
#include "afxbase.h"

// Packs the request into `out` (emptied first): header with the serial and the
// compression byte, then the body. false when the type has no packer or the
// request cannot be packed; `out` is then empty.
bool PackRequestBytes(long serial, const CMmiCommBase* request, uint8_t compressByte, std::vector<uint8_t>& out);

// The same into a byte stream: the stream is cleared, and on success holds the
// whole packet; on failure nothing. 1/0.
unsigned long PackRequest(long serial, const CMmiCommBase* request, uint8_t compressByte, CDataStream& out);

// The description of a request type (each starts with a space), empty for a
// type without one.
CString QuoteReqTypeDescription(long requestType);

// Whether a request of this type may go to any server (server id -1).
bool IsAnyServerRequestType(long requestType);
