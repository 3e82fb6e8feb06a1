// Session and service answers: heartbeat, authentication, online count, net
// test, error, kick-out and the account-data answers.
#include <cstring>
#include <new>

#include "MmiRespSession.h"
#include "NetTestRegistry.h"
#include "ResponseUnpackers.h"

namespace quoteresp {
namespace {

// The body must hold 4 bytes, but their value is dropped: the message says no more than that an
// answer came.
Message UnpackRespHeart(const Packet& p) {
  wire::Reader r = p.Body();
  if (!r.Skip(4)) return nullptr;
  return Message(new CMmiRespHeart());
}

Message UnpackRespAuth(const Packet& p) {
  wire::Reader r = p.Body();
  uint32_t session, reserved1, reserved2;
  if (!r.U32(session) || !r.U32(reserved1) || !r.U32(reserved2)) return nullptr;
  // A plain new is enough here, because nothing after it can fail and return early.
  auto* m = new CMmiRespAuth();
  m->m_uiSessionId = session;
  // kept as they came: the host may read them
  m->m_uiReserved1 = reserved1;
  m->m_uiReserved2 = reserved2;
  return Message(m);
}

Message UnpackRespOnLineCount(const Packet& p) {
  wire::Reader r = p.Body();
  uint32_t count;
  if (!r.U32(count)) return nullptr;
  auto* m = new CMmiRespOnLineCount();
  // timeGetTime counts milliseconds in 32 bits, so the stored value turns negative after about
  // 24.8 days of uptime and wraps after about 49.7. Ticks have to be compared by difference.
  m->m_iRecvTick = static_cast<int32_t>(timeGetTime());
  m->m_iOnlineCount = static_cast<int32_t>(count);
  return Message(m);
}

// The payload is the copy kept under the token, not bytes from the packet, whose length word is
// read only to get past it.
Message UnpackRespNetTest(const Packet& p) {
  wire::Reader r = p.Body();
  uint32_t len, token;
  if (!r.U32(len) || !r.U32(token)) return nullptr;
  std::unique_ptr<CMmiRespNetTest> m(new CMmiRespNetTest());
  m->m_iRecvTick = static_cast<int32_t>(timeGetTime());
  std::vector<uint8_t> copy;
  // An empty copy is handled like an unknown token, so no block of zero bytes is allocated.
  if (nettest::Take(token, copy) && !copy.empty()) {
    // the copy held here decides the length: the message never claims more bytes than it has
    m->m_pData = new (std::nothrow) BYTE[copy.size()];
    if (!m->m_pData) return nullptr;
    std::memcpy(m->m_pData, copy.data(), copy.size());
    m->m_uiDataLen = static_cast<uint32_t>(copy.size());
  } else {
    m->m_uiDataLen = 0;  // an unknown (or already answered) token carries no data
  }
  return Message(m.release());
}

// Codes outside this list are reported as 0 while their text is still delivered: 30 stays 30, 5
// becomes 0.
int32_t KeptErrorCode(uint32_t code) {
  switch (code) {
    case 0: case 1: case 2: case 3: case 4: case 20: case 21: case 22: case 30: case 31: case 200:
      return static_cast<int32_t>(code);
    default:
      return 0;
  }
}

// Code, reserved word, text length (below 260) and text.
bool ReadErrorRecord(const Packet& p, wire::Reader& r, CMmiRespError& m) {
  uint32_t code, reserved, textLen;
  // The length is checked before any text is taken: 259 bytes pass, 260 fail the whole record.
  if (!r.U32(code) || !r.U32(reserved) || !r.U32(textLen) || textLen >= 260) return false;
  const uint8_t* text;
  if (!r.Take(textLen, text)) return false;
  m.m_iErrorCode = KeptErrorCode(code);
  return p.Text(text, textLen, m.m_StrErrorText);
}

Message UnpackRespError(const Packet& p) {
  wire::Reader r = p.Body();
  // Created before the record is read, because ReadErrorRecord fills it in place; a failure there
  // frees it on return.
  std::unique_ptr<CMmiRespError> m(new CMmiRespError());
  if (!ReadErrorRecord(p, r, *m)) return nullptr;
  return Message(m.release());
}

// User, session and product words, reason length (not 0) and reason.
bool ReadKickOutRecord(const Packet& p, wire::Reader& r, CMmiKickOut& m) {
  uint32_t user, session, product, reasonLen;
  // An empty reason fails the record, so such a packet gives no kick-out message at all.
  if (!r.U32(user) || !r.U32(session) || !r.U32(product) || !r.U32(reasonLen) || reasonLen == 0) return false;
  const uint8_t* reason;
  if (!r.Take(reasonLen, reason)) return false;
  m.m_iUserId = static_cast<int32_t>(user);
  m.m_iSessionId = static_cast<int32_t>(session);
  m.m_iProductId = static_cast<int32_t>(product);
  return p.Text(reason, reasonLen, m.m_StrReason);
}

Message UnpackKickOut(const Packet& p) {
  wire::Reader r = p.Body();
  std::unique_ptr<CMmiKickOut> m(new CMmiKickOut());
  if (!ReadKickOutRecord(p, r, *m)) return nullptr;
  return Message(m.release());
}

// Shared by 350 and 351, whose answers differ in message type and not in layout: one 32-bit word.
template <class T>
Message Reserve(const Packet& p) {
  wire::Reader r = p.Body();
  uint32_t v;
  if (!r.U32(v)) return nullptr;
  auto* m = new T();
  m->m_uiReserve = v;
  return Message(m);
}

// L data bytes into a new block of L + 1 bytes, the last one zero.
BYTE* ZeroEndedBlock(wire::Reader& r, uint32_t len) {
  const uint8_t* data;
  // Take refuses a length beyond the end of the body, so the allocation below cannot exceed the
  // packet's own size by more than the added zero.
  if (!r.Take(len, data)) return nullptr;
  // The cast comes before the addition, so with a 64-bit size_t a length of 0xFFFFFFFF does not
  // wrap to 0.
  BYTE* block = new (std::nothrow) BYTE[static_cast<size_t>(len) + 1];
  if (!block) return nullptr;
  if (len) std::memcpy(block, data, len);
  block[len] = 0;
  return block;
}

Message UnpackRespUserData(const Packet& p) {
  wire::Reader r = p.Body();
  uint32_t type, len;
  if (!r.U32(type) || !r.Skip(16) || !r.U32(len)) return nullptr;
  // The block is made before the message, so a failure leaves nothing to free. Empty data still
  // gives a one-byte block, which keeps null as the sign of failure.
  BYTE* block = ZeroEndedBlock(r, len);
  if (!block) return nullptr;
  auto* m = new CMmiRespUserData();
  m->m_uiDataType = type;
  // The stored length leaves out the added zero: 10 data bytes sit in a block of 11 and are
  // reported as 10.
  m->m_uiDataLen = len;
  m->m_pData = block;
  return Message(m);
}

// Same steps as UnpackRespUserData, with an organisation word after the type, which makes the head
// 28 bytes instead of 24.
Message UnpackRespOrgExData(const Packet& p) {
  wire::Reader r = p.Body();
  uint32_t type, org, len;
  if (!r.U32(type) || !r.U32(org) || !r.Skip(16) || !r.U32(len)) return nullptr;
  BYTE* block = ZeroEndedBlock(r, len);
  if (!block) return nullptr;
  auto* m = new CMmiRespOrgExData();
  m->m_uiDataType = type;
  m->m_uiOrgId = org;
  m->m_uiDataLen = len;
  m->m_pData = block;
  return Message(m);
}

Message UnpackRespUploadData(const Packet& p) { return Reserve<CMmiRespUploadData>(p); }
Message UnpackRespUpdloadOrgExData(const Packet& p) { return Reserve<CMmiRespUpdloadOrgExData>(p); }

}  // namespace

// The kick-out (254) is entered as an answer, so this row is found for packets of the response
// kind and not for pushes.
CommandTable SessionCommands() {
  // clang-format off
  static constexpr CommandEntry kCommands[] = {
    Answer(1, UnpackRespHeart),
    Answer(2, UnpackRespAuth),
    Answer(61, UnpackRespOnLineCount),
    Answer(254, UnpackKickOut),
    Answer(300, UnpackRespError),
    Answer(350, UnpackRespUploadData),
    Answer(351, UnpackRespUpdloadOrgExData),
    Answer(352, UnpackRespUserData),
    Answer(353, UnpackRespOrgExData),
    Answer(400, UnpackRespNetTest),
  };
  // clang-format on
  return kCommands;
}

}  // namespace quoteresp
