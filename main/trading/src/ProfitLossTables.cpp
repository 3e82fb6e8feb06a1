/*
 * Keeps trading records in memory and moves them between three database tables and a book file.
 * Each table class runs SQL with its values bound to the question marks in order, and LoadAll
 * turns the result rows into records that CTableBase owns. Holdings are valued again at the
 * current market price as they load, while closed positions and transactions come back as stored.
 * Loading adds to the records already held, so a fresh load needs RemoveAll first. The database
 * methods return false when there is no connection.
 */
#include "ProfitLossTables.h"

#include "AbsCenterManager.h"
#include "DataBase.h"
#include "DatabaseConnection.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MmiReqQuote.h"
#include "QintorDoc.h"
#include "RealtimePrice.h"

namespace {

CAbsCenterManager* Center() {
  CQintorDoc* doc = GetAppDocument();
  return doc ? doc->m_pAbsCenterManager : nullptr;
}

// A text column reads back through 260 characters.
CString TextField(CRecordSet& rs, LPCTSTR name) {
  char16_t buf[260] = {};
  if (rs.GetFieldString(name, buf, 260) < 0) return CString();
  return CString(buf);
}
int IntField(CRecordSet& rs, LPCTSTR name) {
  int v = 0;
  rs.GetFieldInt(name, v);
  return v;
}
double DoubleField(CRecordSet& rs, LPCTSTR name) {
  double v = 0;
  rs.GetFieldDouble(name, v);
  return v;
}

// Runs a select; the rows it gave, -1 when it failed.
long Select(CDataBase& db, LPCTSTR sql, const std::vector<COleVariant>& params, CRecordSet& rs) {
  // The three outcomes stay apart here: -1 for failure, 0 for no rows, otherwise a count with the
  // cursor on the first row, which the load loops rely on.
  if (!db.ExecuteSql(sql, params, &rs)) return -1;
  const long n = rs.GetRecordCount();
  if (n > 0) rs.MoveFirst();
  return n;
}

void FillHolding(CRecordSet& rs, CModleHoldings& h, bool bFromMarketValue) {
  h.ProductCode = TextField(rs, u"ProductCode");
  h.StickNums = IntField(rs, u"StickNums");
  h.PayValue = DoubleField(rs, u"PayValue");
  h.BlanValue = DoubleField(rs, u"BlanValue");
  const float now = CTableBase::GetCurrentPrice(ProductCodePart(h.ProductCode, true));
  // A live price wins over the stored one; 0 from GetCurrentPrice means that none is known, and
  // the BuyValue column is used instead. MarkValue and BadValue below follow from this price, so
  // their stored columns are not read.
  h.BuyValue = now > 0 ? now : (float)DoubleField(rs, u"BuyValue");
  h.MarkValue = (float)(h.StickNums * h.BuyValue);
  h.WinValue = DoubleField(rs, u"WinValue");
  // The flag picks the cost basis. With 100 shares, PayValue 1010, BlanValue 10 and a price of 12,
  // MarkValue is 1200; LoadByCode passes true and gets 1200 - 1010 = 190, while LoadAll passes
  // false and gets (12 - 10) * 100 = 200.
  h.BadValue = bFromMarketValue ? (float)(h.MarkValue - h.PayValue) : (float)((h.BuyValue - h.BlanValue) * h.StickNums);
}

void FillTransaction(CRecordSet& rs, CModleTransaction& t) {
  t.ID = IntField(rs, u"ID");
  t.ProductCode = TextField(rs, u"ProductCode");
  t.StrDateTime = TextField(rs, u"StrDateTime");
  t.BuyOrSell = IntField(rs, u"BuyOrSell") != 0;
  t.StickNums = IntField(rs, u"StickNums");
  t.BuyValue = DoubleField(rs, u"BuyValue");
  t.HandLV = DoubleField(rs, u"HandLV");
  t.HandValue = DoubleField(rs, u"HandValue");
  t.PayValue = DoubleField(rs, u"PayValue");
  t.GetValue = DoubleField(rs, u"GetValue");
  t.DesText = TextField(rs, u"DesText");
}

}  // namespace

CTableBase::CTableBase(const CModleBase& Prototype)
    : m_StrTableName(Prototype.TableName), m_Heads(Prototype.HeadInfos) {}

CTableBase::~CTableBase() {
  if (Center()) m_Attend.m_pMerch = nullptr;
}

void CTableBase::AttendMerch(long lMarketId, const CString& StrCode) {
  CAbsCenterManager* center = Center();
  if (!center) return;
  // Clearing the pointer before the search keeps the merch of an earlier call from being attached
  // again when this code is not found.
  m_Attend.m_pMerch = nullptr;
  CMmiReqRealtimePrice req;
  req.m_iMarketId = lMarketId;
  req.m_StrMerchCode = StrCode;
  center->RequestData(&req, -1, 0);
  m_Attend.m_uiDataKinds = 8;
  center->GetMerchManager().FindMerch(StrCode, lMarketId, m_Attend.m_pMerch);
  if (m_Attend.m_pMerch) {
    CArray<CMerch*, CMerch*> one;
    one.Add(m_Attend.m_pMerch);
    SetAttachMerchs(one);
  }
}

CDataBase* CTableBase::Database() { return CDatabaseConnection::Instance().GetDataBase(); }

int CTableBase::AddModle(CModleBase* pModle) {
  if (!pModle) return 0;
  // The table takes ownership here: the record goes away with RemoveModleAt, RemoveAll or the
  // table itself, and pointers from GetModleAt end with it. Pass only objects made with new.
  m_Records.emplace_back(pModle);
  return (int)m_Records.size() - 1;
}

bool CTableBase::RemoveModleAt(int iIndex) {
  if (iIndex < 0 || iIndex >= GetModleCount()) return false;
  m_Records.erase(m_Records.begin() + iIndex);
  return true;
}

void CTableBase::RemoveAll() { m_Records.clear(); }

CModleBase* CTableBase::GetModleAt(int iIndex) const {
  return iIndex < 0 || iIndex >= GetModleCount() ? nullptr : m_Records[iIndex].get();
}

T_TableHeadInfo CTableBase::GetHeadAt(int iIndex) const {
  // An index out of range gives a head with empty texts and width -1, which callers can tell from
  // a real column.
  if (iIndex < 0 || iIndex >= GetHeadCount()) return T_TableHeadInfo(CString(), CString(), -1, 1);
  return m_Heads[iIndex];
}

// Zero stands for every case without a usable price: no center, an empty code, an unknown merch,
// no realtime data or a price that is not positive.
float CTableBase::GetCurrentPrice(const CString& StrCode) {
  CAbsCenterManager* center = Center();
  if (!center || StrCode.IsEmpty()) return 0;
  CMerch* merch = nullptr;
  center->GetMerchManager().FindMerch(StrCode, merch);
  if (!merch || !merch->m_pRealtimePrice) return 0;
  const float p = merch->m_pRealtimePrice->m_fPriceNew;
  return p > 0 ? p : 0;
}

bool CTableBase::WriteToFile(CFile& File) const {
  CBookWriter w(File);
  // The count goes first so that ReadFromFile knows how many records follow. A record kind without
  // a branch below would be counted but not written, which would put the reader out of step.
  w.Int32((int32_t)m_Records.size());
  for (const auto& r : m_Records) {
    if (auto* h = dynamic_cast<const CModleHoldings*>(r.get())) h->WriteToFile(File);
    if (auto* p = dynamic_cast<const CModleProfitLoss*>(r.get())) p->WriteToFile(File);
    if (auto* t = dynamic_cast<const CModleTransaction*>(r.get())) t->WriteToFile(File);
  }
  return true;
}

bool CTableBase::ReadFromFile(CFile& File, E_BookLayout eLayout) {
  CBookReader r(File);
  int32_t count = 0;
  if (!r.Int32(count) || count < 0) return false;
  std::unique_ptr<CModleBase> kind(NewRecord());
  // Rejecting an impossible count here avoids a long run of reads on damaged data: with 1000 bytes
  // left and 98 per newer transaction, at most 10 records are accepted. Dividing avoids the
  // overflow that multiplying the count could bring.
  if ((ULONGLONG)count > r.Left() / BookRecordMinSize(*kind, eLayout)) return false;
  for (int32_t i = 0; i < count; ++i) {
    std::unique_ptr<CModleBase> rec(NewRecord());
    bool ok = false;
    if (auto* h = dynamic_cast<CModleHoldings*>(rec.get())) ok = h->ReadFromFile(File, eLayout);
    if (auto* p = dynamic_cast<CModleProfitLoss*>(rec.get())) ok = p->ReadFromFile(File, eLayout);
    if (auto* t = dynamic_cast<CModleTransaction*>(rec.get())) ok = t->ReadFromFile(File, eLayout);
    // Records added before the failing one stay in the table, so a false return does not mean that
    // the table is unchanged.
    if (!ok) return false;
    AddModle(rec.release());
  }
  return true;
}

// ---- holdings ----

bool CTableHoldings::IsExist(const CModleHoldings* p) const {
  CDataBase* db = Database();
  if (!p || !db) return false;
  CRecordSet rs;
  return Select(*db, u"SELECT * FROM tabHoldings WHERE ProductCode = ?", {p->ProductCode}, rs) > 0;
}

bool CTableHoldings::Save(const CModleHoldings* p) const {
  CDataBase* db = Database();
  if (!p || !db) return false;
  // The product code is the key: a holding already in the table is updated, otherwise a row is
  // inserted. ProductCode comes last in the update's values because its question mark is in the
  // WHERE clause.
  if (IsExist(p))
    return db->ExecuteSql(
        u"UPDATE tabHoldings SET StickNums = ?, PayValue = ?, BlanValue = ?, BuyValue = ?, MarkValue = ?, "
        u"WinValue = ?, BadValue = ? WHERE ProductCode = ?",
        {(int)p->StickNums, p->PayValue, p->BlanValue, p->BuyValue, p->MarkValue, p->WinValue, p->BadValue,
         p->ProductCode});
  return db->ExecuteSql(
      u"INSERT INTO tabHoldings (ProductCode, StickNums, PayValue, BlanValue, BuyValue, MarkValue, WinValue, "
      u"BadValue) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
      {p->ProductCode, (int)p->StickNums, p->PayValue, p->BlanValue, p->BuyValue, p->MarkValue, p->WinValue,
       p->BadValue});
}

bool CTableHoldings::Delete(const CModleHoldings* p) const {
  CDataBase* db = Database();
  return p && db && db->ExecuteSql(u"DELETE FROM tabHoldings WHERE ProductCode = ?", {p->ProductCode});
}

bool CTableHoldings::LoadAll() {
  CDataBase* db = Database();
  if (!db) return false;
  CRecordSet rs;
  const long n = Select(*db, u"SELECT * FROM tabHoldings", {}, rs);
  // An empty table and a failed query both return false, so callers cannot tell them apart by the
  // result.
  if (n <= 0) return false;
  for (long i = 0; i < n; ++i, rs.MoveNext()) {
    auto* h = new CModleHoldings;
    FillHolding(rs, *h, false);
    AddModle(h);
  }
  return true;
}

bool CTableHoldings::LoadByCode(const CString& StrProductCode, CModleHoldings& Holding) const {
  CDataBase* db = Database();
  if (!db) return false;
  CRecordSet rs;
  // Anything but exactly one row is a failure, and Holding is then left untouched.
  if (Select(*db, u"SELECT * FROM tabHoldings WHERE ProductCode = ?", {StrProductCode}, rs) != 1) return false;
  FillHolding(rs, Holding, true);
  return true;
}

// ---- closed positions ----

bool CTableProfitLoss::IsExist(const CModleProfitLoss* p) const {
  CDataBase* db = Database();
  if (!p || !db) return false;
  CRecordSet rs;
  // The row is found by TrnsID and not by product, so one product can have several closed
  // positions.
  return Select(*db, u"SELECT * FROM tabProfitLoss WHERE TrnsID = ?", {(int)p->TrnsID}, rs) > 0;
}

bool CTableProfitLoss::Save(const CModleProfitLoss* p) const {
  CDataBase* db = Database();
  if (!p || !db) return false;
  if (IsExist(p))
    return db->ExecuteSql(
        u"UPDATE tabProfitLoss SET StickNums = ?, PayValue = ?, SellValue = ?, ProfitlossValue = ?, "
        u"BuyHandValue = ?, SellHandValue = ?, FlValue = ?, StrDateTime = ? WHERE TrnsID = ?",
        {(int)p->StickNums, (double)p->PayValue, (double)p->SellValue, (double)p->ProfitlossValue,
         (double)p->BuyHandValue, (double)p->SellHandValue, (double)p->FlValue, p->StrDateTime, (int)p->TrnsID});
  return db->ExecuteSql(
      u"INSERT INTO tabProfitLoss (ProductCode, StickNums, PayValue, SellValue, ProfitlossValue, BuyHandValue, "
      u"SellHandValue, FlValue, StrDateTime, TrnsID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {p->ProductCode, (int)p->StickNums, (double)p->PayValue, (double)p->SellValue, (double)p->ProfitlossValue,
       (double)p->BuyHandValue, (double)p->SellHandValue, (double)p->FlValue, p->StrDateTime, (int)p->TrnsID});
}

bool CTableProfitLoss::Delete(const CModleProfitLoss* p) const {
  CDataBase* db = Database();
  return p && db && db->ExecuteSql(u"DELETE FROM tabProfitLoss WHERE TrnsID = ?", {(int)p->TrnsID});
}

bool CTableProfitLoss::LoadAll() {
  CDataBase* db = Database();
  if (!db) return false;
  CRecordSet rs;
  const long n = Select(*db, u"SELECT * FROM tabProfitLoss", {}, rs);
  if (n <= 0) return false;
  for (long i = 0; i < n; ++i, rs.MoveNext()) {
    auto* e = new CModleProfitLoss;
    e->ProductCode = TextField(rs, u"ProductCode");
    e->StickNums = IntField(rs, u"StickNums");
    e->PayValue = (float)DoubleField(rs, u"PayValue");
    e->SellValue = (float)DoubleField(rs, u"SellValue");
    e->ProfitlossValue = (float)DoubleField(rs, u"ProfitlossValue");
    e->BuyHandValue = (float)DoubleField(rs, u"BuyHandValue");
    e->SellHandValue = (float)DoubleField(rs, u"SellHandValue");
    e->FlValue = (float)DoubleField(rs, u"FlValue");
    e->StrDateTime = TextField(rs, u"StrDateTime");
    long id = 0;
    rs.GetFieldLong(u"TrnsID", id);
    e->TrnsID = (int32_t)id;
    AddModle(e);
  }
  return true;
}

// ---- transactions ----

bool CTableTransaction::IsExist(const CModleTransaction* p) const {
  CDataBase* db = Database();
  if (!p || !db) return false;
  CRecordSet rs;
  return Select(*db, u"SELECT * FROM tabTransaction WHERE ID = ?", {(int)p->ID}, rs) > 0;
}

bool CTableTransaction::Save(CModleTransaction* p) const {
  CDataBase* db = Database();
  if (!p || !db) return false;
  // A negative ID marks a record that has no row yet, so the lookup is skipped and a row is
  // inserted.
  if (p->ID >= 0 && IsExist(p))
    return db->ExecuteSql(
        u"UPDATE tabTransaction SET StrDateTime = ?, BuyOrSell = ?, StickNums = ?, BuyValue = ?, HandLV = ?, "
        u"HandValue = ?, PayValue = ?, GetValue = ?, DesText = ? WHERE ID = ?",
        {p->StrDateTime, p->BuyOrSell ? 1 : 0, (int)p->StickNums, p->BuyValue, p->HandLV, p->HandValue, p->PayValue,
         p->GetValue, p->DesText, (int)p->ID});
  if (!db->ExecuteSql(u"INSERT INTO tabTransaction (ProductCode, StrDateTime, BuyOrSell, StickNums, BuyValue, HandLV, "
                      u"HandValue, PayValue, GetValue, DesText) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                      {p->ProductCode, p->StrDateTime, p->BuyOrSell ? 1 : 0, (int)p->StickNums, p->BuyValue, p->HandLV,
                       p->HandValue, p->PayValue, p->GetValue, p->DesText}))
    return false;
  // The insert leaves ID out, so the highest ID is read back and given to the record; later Save
  // and Delete calls find the row by it. If this query gives no row, Save still returns true and
  // the ID stays as it was.
  CRecordSet rs;
  if (Select(*db, u"SELECT ID FROM tabTransaction ORDER BY ID DESC LIMIT 1", {}, rs) == 1)
    p->SetID(IntField(rs, u"ID"));
  return true;
}

bool CTableTransaction::Delete(const CModleTransaction* p) const {
  CDataBase* db = Database();
  return p && db && db->ExecuteSql(u"DELETE FROM tabTransaction WHERE ID = ?", {(int)p->ID});
}

bool CTableTransaction::LoadAll() {
  CDataBase* db = Database();
  if (!db) return false;
  CRecordSet rs;
  const long n = Select(*db, u"SELECT * FROM tabTransaction", {}, rs);
  if (n <= 0) return false;
  for (long i = 0; i < n; ++i, rs.MoveNext()) {
    auto* t = new CModleTransaction;
    FillTransaction(rs, *t);
    AddModle(t);
  }
  return true;
}

// The records are appended to aOut and not added to this table, so whoever receives the array has
// to delete them.
bool CTableTransaction::LoadByCode(const CModleTransaction* pKey, CArray<CModleBase*>& aOut) const {
  CDataBase* db = Database();
  if (!pKey || !db) return false;
  CRecordSet rs;
  const long n = Select(*db, u"SELECT * FROM tabTransaction WHERE ProductCode = ?", {pKey->ProductCode}, rs);
  if (n <= 0) return false;
  for (long i = 0; i < n; ++i, rs.MoveNext()) {
    auto* t = new CModleTransaction;
    FillTransaction(rs, *t);
    aOut.Add(t);
  }
  return true;
}
