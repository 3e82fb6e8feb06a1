// Decoding of received quote packets into message objects.
#pragma once

#include <cstdint>
#include <vector>

#include "MmiCommBase.h"
#include "afxbase.h"

// One decoded message with the serial of its packet. The list owns the
// message until the caller hands it on.
struct T_MmiCommUnpacked {
  CMmiCommBase* m_pMmiComm = nullptr;
  int32_t m_iSerial = 0;
};
using CMmiCommUnpackedArray = CArray<T_MmiCommUnpacked, const T_MmiCommUnpacked&>;

// Results of UnpackQuotePacket besides a packet length.
enum : long {
  EUPIncomplete = 0,  // the packet is not complete yet
  EUPDamaged = -1,    // the stream can no longer be trusted
  EUPUnknown = -2,    // unknown kind or command, or a body its decoder rejects
};

// Decodes the packet at the start of `packet` into `out` (emptied first).
// Returns the packet's length, or one of the values above; on anything but a
// length `out` is empty. Every message carries the header value (offset 18).
long UnpackQuotePacket(const signed char* packet, long length, CMmiCommUnpackedArray& out);

// A run of commands the decoders handle, as answers or as pushes.
struct T_QuoteCommandRange {
  uint16_t m_usFirst;
  uint16_t m_usLast;
  bool m_bPush;
};

// Every command row of the decoder tables, sorted by arrival and command.
std::vector<T_QuoteCommandRange> HandledQuoteCommands();

// Deletes every message of the list and empties it.
void FreeUnpackedList(CMmiCommUnpackedArray& list);
