/*
 * Brings the sign-on client up against a loopback service and takes it down again, waiting for the
 * login answer by pumping messages.
 */
#include "SignedOn.h"

#include <gtest/gtest.h>

#include "CalchubHarness.h"
#include "TextCoding.h"

namespace qtest {

void SignedOnPart::SignOn(const WCHAR* pszUser, const WCHAR* pszPassword, const WCHAR* pszOrg, uint32_t waitMs) {
  ASSERT_TRUE(m_peer.Start());
  ASSERT_TRUE(m_helper.Load());
  m_gate = m_helper.GetInterface();
  ASSERT_NE(m_gate, nullptr);
  m_gate->SetNotify(&m_sink);
  ASSERT_TRUE(m_gate->Init(qtstr::FromUtf8(m_peer.BaseUrl()).GetString(), {1, 2}));
  m_gate->Login(pszUser, pszPassword, pszOrg, u"dev", u"7", u"1.0");
  // A refused login ends the wait too: OnLogin counts the answer without looking at its success
  // flag.
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return m_sink.logins.load() > 0; }, waitMs));
}

void SignedOnPart::SignOff() {
  if (m_gate) {
    m_gate->SetNotify(nullptr);
    m_gate->Stop();
  }
  m_helper.Unload();
}

}  // namespace qtest
