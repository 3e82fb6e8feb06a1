/*
 * Each buffer works out its file path from its key once, loads the whole file into memory and
 * writes it back whole. Construction, load and save set m_dwLastUse, by which the holder of the
 * buffers picks the one to drop. For K-lines and ticks, a refused load blocks later saves through
 * m_bRefused.
 */
#include "OfflineFileBuffer.h"

#include "AfxTime.h"
#include "OfflineFiles.h"

using namespace offlinestore;

COfflineKLineFileBuffer::COfflineKLineFileBuffer(long m, const CString& code, E_KLineTypeBase base,
                                                 E_OffKLineType root)
    : m_eOffKLineType(root),
      m_eKLineTypeBase(base),
      m_iMarketId(m),
      m_StrMerchCode(code),
      m_StrFilePath(KLineFilePath(m, code, base, root)),
      m_dwLastUse(timeGetTime()) {}

bool COfflineKLineFileBuffer::IsKey(long m, const CString& code, E_KLineTypeBase base, E_OffKLineType root) const {
  // Case is ignored in the code, so two spellings of it share one buffer.
  return m == m_iMarketId && base == m_eKLineTypeBase && root == m_eOffKLineType &&
         code.CompareNoCase(m_StrMerchCode) == 0;
}

void COfflineKLineFileBuffer::Load() {
  // A missing file is no refusal: the series starts empty and a later Save creates the file.
  m_bRefused = !LoadKLineFile(m_StrFilePath, m_aKLines);
  m_dwLastUse = timeGetTime();
}

bool COfflineKLineFileBuffer::Save() {
  m_dwLastUse = timeGetTime();
  // After a refused load the array lacks the file's records, and a save would wipe them out.
  return !m_bRefused && SaveKLineFile(m_StrFilePath, m_aKLines);
}

COfflineTickFileBuffer::COfflineTickFileBuffer(long m, const CString& code)
    : m_iMarketId(m), m_StrMerchCode(code), m_StrFilePath(TickFilePath(m, code)), m_dwLastUse(timeGetTime()) {}

bool COfflineTickFileBuffer::IsKey(long m, const CString& code) const {
  return m == m_iMarketId && code.CompareNoCase(m_StrMerchCode) == 0;
}

void COfflineTickFileBuffer::Load() {
  m_bRefused = !LoadTickFile(m_StrFilePath, m_aTicks);
  m_dwLastUse = timeGetTime();
}

bool COfflineTickFileBuffer::Save() {
  m_dwLastUse = timeGetTime();
  return !m_bRefused && SaveTickFile(m_StrFilePath, m_aTicks);
}

COfflineRealtimePriceFileBuffer::COfflineRealtimePriceFileBuffer(long m, const CString& code)
    : m_iMarketId(m), m_StrMerchCode(code), m_StrFilePath(RealtimeFilePath(m, code)), m_dwLastUse(timeGetTime()) {
  // Loading does not fill in the key, so it is set here; a price without a file still names its
  // merch.
  m_RealtimePrice.m_iMarketId = (int32_t)m;
  m_RealtimePrice.m_StrMerchCode = code;
}

bool COfflineRealtimePriceFileBuffer::IsKey(long m, const CString& code) const {
  return m == m_iMarketId && code.CompareNoCase(m_StrMerchCode) == 0;
}

void COfflineRealtimePriceFileBuffer::Load() {
  LoadRealtimeFile(m_StrFilePath, m_RealtimePrice);
  m_dwLastUse = timeGetTime();
}

bool COfflineRealtimePriceFileBuffer::Save() {
  m_dwLastUse = timeGetTime();
  return SaveRealtimeFile(m_StrFilePath, m_RealtimePrice);
}
