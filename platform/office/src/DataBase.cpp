#include "DataBase.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Clock.h"
#include "CodePage.h"
#include "DbEngine.h"

using dbdetail::Value;
using qtstr::FromUtf8;
using qtstr::ToUtf8;

namespace {

uint32_t DbNowSeconds() { return static_cast<uint32_t>(qtclock::NowMs() / 1000); }

Value DbTextValue(const CString& s) {
  Value v;
  v.kind = Value::Kind::Text;
  v.s = qtsys::WideToUtf8(std::u16string_view(s.GetString(), static_cast<size_t>(s.GetLength())));
  return v;
}

Value DbVariantValue(const COleVariant& var) {
  Value v;
  switch (var.vt) {
    case VT_EMPTY:
    case VT_NULL:
    case VT_ERROR: break;
    case VT_BOOL:
      v.kind = Value::Kind::Bool;
      v.i = var.lVal != 0;
      break;
    case VT_I2:
    case VT_I4:
    case VT_INT:
    case VT_UI1:
      v.kind = Value::Kind::Int;
      v.i = var.lVal;
      break;
    case VT_R4:
    case VT_R8:
    case VT_DECIMAL:
      v.kind = Value::Kind::Real;
      v.d = var.dblVal;
      break;
    default: v = DbTextValue(var.ToText()); break;
  }
  return v;
}

bool DbIsIdentifier(const std::string& s) {
  if (s.empty() || s.size() > 64) return false;
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return !std::isdigit(static_cast<unsigned char>(s[0]));
}

std::string DbLowerAscii(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

// ---- decimals ---------------------------------------------------------------------------------

HRESULT VarDecFromR8(double dblIn, DECIMAL* pdecOut) {
  if (!pdecOut) return E_POINTER;
  *pdecOut = DECIMAL();
  if (!std::isfinite(dblIn) || std::fabs(dblIn) >= 1.8e19) return static_cast<HRESULT>(0x8002000AL);  // overflow
  if (dblIn < 0) pdecOut->sign = 0x80;
  double m = std::fabs(dblIn);
  BYTE scale = 0;
  // as many decimals as fit in 64 bits, at most 15 significant digits
  while (scale < 15 && m * 10 < 1.8e18 && std::fabs(m - std::round(m)) > 1e-9 * std::max(1.0, m)) {
    m *= 10;
    ++scale;
  }
  pdecOut->scale = scale;
  pdecOut->Lo64 = static_cast<ULONGLONG>(std::llround(m));
  return S_OK;
}

HRESULT VarR8FromDec(const DECIMAL* pdecIn, double* pdblOut) {
  if (!pdecIn || !pdblOut) return E_POINTER;
  double v = static_cast<double>(pdecIn->Lo64) + static_cast<double>(pdecIn->Hi32) * 18446744073709551616.0;
  v /= std::pow(10.0, pdecIn->scale);
  *pdblOut = (pdecIn->sign & 0x80) ? -v : v;
  return S_OK;
}

// ---- CDataBase ----------------------------------------------------------------------------------

CDataBase::CDataBase() { m_bCommandMade = true; }

CDataBase::~CDataBase() {
  Close();
  m_engine.reset();
}

CString CDataBase::GetProviderName() const {
  dbdetail::ConnectKeys keys;
  if (!dbdetail::ParseConnectString(ToUtf8(m_strConnect), &keys)) return CString();
  switch (dbdetail::EngineOfProvider(keys["provider"])) {
    case dbdetail::EngineKind::Sqlite: return u"SQLite";
    case dbdetail::EngineKind::Postgres: return u"PostgreSQL";
    default: return CString();
  }
}

void CDataBase::FormatComError(HRESULT hr, const CString& StrDescription) {
  m_strError.Format(u"ADO 错误：0x%8x，%s", static_cast<unsigned>(hr), StrDescription.GetString());
}

bool CDataBase::Fail(HRESULT hr, const std::string& why) {
  FormatComError(hr, FromUtf8(why));
  return false;
}

bool CDataBase::Open(long) {
  dbdetail::ConnectKeys keys;
  if (!dbdetail::ParseConnectString(ToUtf8(m_strConnect), &keys)) return Fail(E_FAIL, "bad connection string");
  const dbdetail::EngineKind kind = dbdetail::EngineOfProvider(keys["provider"]);
  if (kind == dbdetail::EngineKind::None) return Fail(E_FAIL, "unknown provider");
  Close();
  m_engine = kind == dbdetail::EngineKind::Sqlite ? dbdetail::MakeSqliteEngine() : dbdetail::MakePostgresEngine();
  const std::string password = ToUtf8(m_strPassword);
  dbdetail::Failure f;
  if (!m_engine->Open(keys, password, &f)) {
    f = dbdetail::Failure();
    if (!m_engine->Open(keys, password, &f)) return Fail(f.hr, f.why);
  }
  m_uiFailureCount = 0;
  m_uiLastFailureTime = 0;
  return true;
}

bool CDataBase::Close() {
  if (m_engine && m_engine->IsOpen()) m_engine->Close();
  return true;
}

bool CDataBase::RecoverConnection(bool bForce, HRESULT* pError) {
  const uint32_t now = DbNowSeconds();
  const bool reconnect = bForce || (m_uiLastFailureTime != 0 && m_uiLastFailureTime + m_uiReconnectInterval > now) ||
                         m_uiFailureCount > m_uiMaxFailures;
  ++m_uiFailureCount;
  m_uiLastFailureTime = std::max<uint32_t>(now, 1);
  if (reconnect) {
    Open(-1);
    return true;
  }
  (void)pError;  // the caller has kept the error's text
  return false;
}

bool CDataBase::SetConnectInfo(LPCTSTR lpszServer, LPCTSTR lpszInstance, WORD wPort, LPCTSTR lpszDatabase,
                               LPCTSTR lpszUser, LPCTSTR lpszPassword) {
  auto u8 = [](LPCTSTR s) { return s ? ToUtf8(s) : std::string(); };
  std::string source = u8(lpszServer);
  if (lpszInstance && *lpszInstance) source += "\\" + u8(lpszInstance);
  source += "," + std::to_string(wPort);
  const std::string text =
      "Provider=PostgreSQL;Persist Security Info=False;User ID=" + dbdetail::QuoteConnectValue(u8(lpszUser)) +
      ";Initial Catalog=" + dbdetail::QuoteConnectValue(u8(lpszDatabase)) +
      ";Data Source=" + dbdetail::QuoteConnectValue(source) + ";";
  m_strConnect = FromUtf8(text.substr(0, std::min<size_t>(text.size(), 4096)));
  m_strPassword = lpszPassword ? lpszPassword : u"";
  return true;
}

bool CDataBase::IsConnectionLost() { return !m_engine || m_engine->IsLost(); }

void CDataBase::SetCommandText(LPCTSTR lpszText) { m_strCommand = lpszText ? lpszText : u""; }

void CDataBase::AddParameter(LPCTSTR lpszName, ParameterDirectionEnum eDirection, DataTypeEnum eType, long lSize,
                             const COleVariant& Value) {
  Param p;
  p.name = lpszName ? lpszName : u"";
  p.direction = eDirection;
  p.type = eType;
  p.size = lSize;
  p.value = Value;
  m_aParams.push_back(p);
}

void CDataBase::AddDecimalParameter(LPCTSTR lpszName, ParameterDirectionEnum eDirection, const DECIMAL& Value, BYTE,
                                    BYTE) {
  double d = 0;
  VarR8FromDec(&Value, &d);
  COleVariant v(d);
  v.vt = VT_DECIMAL;
  AddParameter(lpszName, eDirection, adDecimal, 16, v);
}

void CDataBase::AddDoubleParameter(LPCTSTR lpszName, ParameterDirectionEnum eDirection, double dValue, BYTE bPrecision,
                                   BYTE bScale) {
  DECIMAL dec;
  if (VarDecFromR8(dValue, &dec) != S_OK) return;
  AddDecimalParameter(lpszName, eDirection, dec, bPrecision, bScale);
}

long CDataBase::ResetParameters() { return static_cast<long>(m_aParams.size()); }

void CDataBase::GetParameterValue(LPCTSTR lpszName, COleVariant& Out) {
  Out = COleVariant();
  const CString name = lpszName ? lpszName : u"";
  for (const Param& p : m_aParams)
    if (p.name == name) {
      Out = p.value;
      return;
    }
  FormatComError(DB_E_NOTFOUND, u"no such parameter");
}

long CDataBase::GetReturnValue() {
  for (const Param& p : m_aParams)
    if (p.direction == adParamReturnValue) return p.value.lVal;
  return 0;
}

bool CDataBase::RunStatement(const CString& StrSql, const std::vector<Value>& aParams, CRecordSet* pRecordSet) {
  if (!m_engine || !m_engine->IsOpen()) {
    FormatComError(E_FAIL, u"not connected");
    RecoverConnection(false, nullptr);
    return false;
  }
  std::vector<std::shared_ptr<dbdetail::Rows>> sets;
  dbdetail::Failure f;
  if (pRecordSet) {
    pRecordSet->Close();
    pRecordSet->m_strError.Empty();
  }
  if (!m_engine->Run(ToUtf8(StrSql), aParams, pRecordSet ? &sets : nullptr, &f)) {
    FormatComError(f.hr, FromUtf8(f.why));
    if (pRecordSet) pRecordSet->m_strError = m_strError;
    if (IsConnectionLost()) RecoverConnection(false, &f.hr);
    return false;
  }
  if (pRecordSet) {
    if (sets.empty()) sets.push_back(std::make_shared<dbdetail::Rows>());  // a statement without rows
    pRecordSet->m_sets = std::move(sets);
    pRecordSet->m_row = 0;
    pRecordSet->m_open = true;
  }
  return true;
}

bool CDataBase::Execute(LPCTSTR lpszSql, CRecordSet* pRecordSet) {
  return RunStatement(lpszSql ? lpszSql : u"", {}, pRecordSet);
}

bool CDataBase::Execute(LPCTSTR lpszSql, const std::vector<const CString*>& aParams, CRecordSet* pRecordSet) {
  std::vector<Value> values;
  values.reserve(aParams.size());
  for (const CString* p : aParams) values.push_back(p ? DbTextValue(*p) : Value());
  return RunStatement(lpszSql ? lpszSql : u"", values, pRecordSet);
}

bool CDataBase::Execute(LPCTSTR lpszSql, const std::vector<CString>& aParams, CRecordSet* pRecordSet) {
  std::vector<Value> values;
  values.reserve(aParams.size());
  for (const CString& p : aParams) values.push_back(DbTextValue(p));
  return RunStatement(lpszSql ? lpszSql : u"", values, pRecordSet);
}

bool CDataBase::ExecuteSql(LPCTSTR lpszSql, const std::vector<COleVariant>& aParams, CRecordSet* pRecordSet) {
  std::vector<Value> values;
  values.reserve(aParams.size());
  for (const COleVariant& p : aParams) values.push_back(DbVariantValue(p));
  return RunStatement(lpszSql ? lpszSql : u"", values, pRecordSet);
}

bool CDataBase::ExecuteCommand(CRecordSet* pRecordSet) {
  std::vector<Value> values;
  for (const Param& p : m_aParams)
    if (p.direction == adParamInput || p.direction == adParamInputOutput) values.push_back(DbVariantValue(p.value));
  if (RunStatement(m_strCommand, values, pRecordSet)) return true;
  if (!pRecordSet || IsConnectionLost()) return false;
  return RunStatement(m_strCommand, values, pRecordSet);  // the record set's second attempt
}

bool CDataBase::WriteBlob(LPCTSTR lpszSql, LPCTSTR lpszField, const BYTE* pBytes, long lCount) {
  if (!m_engine || !m_engine->IsOpen() || lCount < 0 || (lCount > 0 && !pBytes)) return false;
  // "SELECT ... FROM <table> [WHERE <condition>]": the first row it selects
  const std::string sql = ToUtf8(lpszSql ? lpszSql : u"");
  const std::string lower = DbLowerAscii(sql);
  const size_t from = lower.find(" from ");
  if (from == std::string::npos) return false;
  size_t t = from + 6;
  while (t < sql.size() && sql[t] == ' ') ++t;
  size_t te = t;
  while (te < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[te])) || sql[te] == '_')) ++te;
  const std::string table = sql.substr(t, te - t), field = ToUtf8(lpszField ? lpszField : u"");
  if (!DbIsIdentifier(table) || !DbIsIdentifier(field)) return false;
  std::string rest = sql.substr(te);
  const std::string id = m_engine->RowIdColumn();
  const std::string stmt = "UPDATE " + table + " SET " + field + " = ? WHERE " + id + " = (SELECT " + id + " FROM " +
                           table + rest + " LIMIT 1)";
  Value blob;
  blob.kind = Value::Kind::Blob;
  if (lCount > 0) blob.s.assign(reinterpret_cast<const char*>(pBytes), static_cast<size_t>(lCount));
  dbdetail::Failure f;
  return m_engine->Run(stmt, {blob}, nullptr, &f);
}

// ---- CRecordSet ---------------------------------------------------------------------------------

CRecordSet::CRecordSet() = default;
CRecordSet::~CRecordSet() = default;

bool CRecordSet::Close() {
  m_sets.clear();
  m_row = 0;
  m_open = false;
  return true;
}

bool CRecordSet::IsOpen() const { return m_open && !m_sets.empty(); }

void CRecordSet::MoveNext() {
  if (!IsOpen()) return SetError(E_FAIL, u"the record set is closed");
  if (m_row < m_sets.front()->rows.size()) ++m_row;
}

void CRecordSet::MoveFirst() {
  if (!IsOpen()) return SetError(E_FAIL, u"the record set is closed");
  m_row = 0;
}

bool CRecordSet::IsEOF() const { return !IsOpen() || m_row >= m_sets.front()->rows.size(); }

long CRecordSet::GetRecordCount() const { return IsOpen() ? static_cast<long>(m_sets.front()->rows.size()) : 0; }

bool CRecordSet::NextRecordset() {
  if (!IsOpen()) return false;
  m_sets.erase(m_sets.begin());
  m_row = 0;
  if (m_sets.empty()) m_open = false;
  return IsOpen();
}

void CRecordSet::SetError(HRESULT hr, const CString& StrDescription) {
  m_strError.Format(u"ADO 错误：0x%8x，%s", static_cast<unsigned>(hr), StrDescription.GetString());
}

const Value* CRecordSet::Field(LPCTSTR lpszField) {
  if (IsEOF()) {
    SetError(DB_E_NOTFOUND, u"no current row");
    return nullptr;
  }
  std::string name = ToUtf8(lpszField ? lpszField : u"");
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const dbdetail::Rows& rows = *m_sets.front();
  const int c = rows.Column(name);
  if (c < 0) {
    SetError(DB_E_NOTFOUND, u"no such field");
    return nullptr;
  }
  return &rows.rows[m_row][static_cast<size_t>(c)];
}

long CRecordSet::GetFieldActualSize(LPCTSTR lpszField) {
  const Value* v = Field(lpszField);
  if (!v) return -1;
  switch (v->kind) {
    case Value::Kind::Null: return 0;
    case Value::Kind::Text: return static_cast<long>(qtsys::Utf8ToWide(v->s).size() * 2);
    case Value::Kind::Blob: return static_cast<long>(v->s.size());
    default: return 8;
  }
}

// The 32-bit payload a value carries, as a variant's union would give it.
static int64_t RecordIntPayload(const Value& v) {
  switch (v.kind) {
    case Value::Kind::Int:
    case Value::Kind::Bool: return v.i;
    case Value::Kind::Real: return static_cast<int64_t>(v.d);
    case Value::Kind::Text: return std::strtoll(v.s.c_str(), nullptr, 10);
    default: return 0;
  }
}

int CRecordSet::GetFieldByte(LPCTSTR lpszField, BYTE& bOut) {
  bOut = 0;
  const Value* v = Field(lpszField);
  if (!v) return 0;
  if (v->kind == Value::Kind::Bool)
    bOut = v->i ? 1 : 0;
  else
    bOut = static_cast<BYTE>(RecordIntPayload(*v) & 0xFF);
  return 1;
}

int CRecordSet::GetFieldShort(LPCTSTR lpszField, short& sOut) {
  sOut = 0;
  const Value* v = Field(lpszField);
  if (!v) return 0;
  sOut = static_cast<short>(RecordIntPayload(*v));
  return 1;
}

int CRecordSet::GetFieldInt(LPCTSTR lpszField, int& iOut) {
  iOut = 0;
  const Value* v = Field(lpszField);
  if (!v) return 0;
  if (v->kind == Value::Kind::Bool)
    iOut = v->i ? -1 : 0;
  else if (v->kind == Value::Kind::Int && v->i >= INT32_MIN && v->i <= INT32_MAX)
    iOut = static_cast<int>(v->i);
  else
    iOut = static_cast<short>(RecordIntPayload(*v));  // the 16-bit payload, sign-extended
  return 1;
}

int CRecordSet::GetFieldLong(LPCTSTR lpszField, long& lOut) {
  lOut = 0;
  const Value* v = Field(lpszField);
  if (!v) return 0;
  lOut = static_cast<int32_t>(RecordIntPayload(*v));
  return 1;
}

int CRecordSet::GetFieldLong(LPCTSTR lpszField, unsigned long& ulOut) {
  long l = 0;
  const int r = GetFieldLong(lpszField, l);
  ulOut = static_cast<uint32_t>(l);
  return r;
}

int CRecordSet::GetFieldLong(LPCTSTR lpszField, DWORD& dwOut) {
  long l = 0;
  const int r = GetFieldLong(lpszField, l);
  dwOut = static_cast<DWORD>(l);
  return r;
}

int CRecordSet::GetFieldInt64(LPCTSTR lpszField, int64_t& llOut) {
  llOut = 0;
  return Field(lpszField) ? 1 : 0;
}

int CRecordSet::GetFieldInt64(LPCTSTR lpszField, uint64_t& ullOut) {
  ullOut = 0;
  return Field(lpszField) ? 1 : 0;
}

int CRecordSet::GetFieldDouble(LPCTSTR lpszField, double& dOut) {
  dOut = 0;
  const Value* v = Field(lpszField);
  if (!v) return 0;
  switch (v->kind) {
    case Value::Kind::Int:
    case Value::Kind::Bool: dOut = static_cast<double>(v->i); break;
    case Value::Kind::Real: dOut = v->d; break;
    case Value::Kind::Text: dOut = std::strtod(v->s.c_str(), nullptr); break;
    case Value::Kind::Date: {
      COleDateTime dt;
      if (dt.ParseDateTime(FromUtf8(v->s))) dOut = dt.m_dt;
      break;
    }
    default: break;
  }
  return 1;
}

int CRecordSet::GetFieldDecimal(LPCTSTR lpszField, DECIMAL& Out) {
  Out = DECIMAL();
  double d = 0;
  if (!GetFieldDouble(lpszField, d)) return 0;
  VarDecFromR8(d, &Out);
  return 1;
}

int CRecordSet::GetFieldDateTime(LPCTSTR lpszField, COleDateTime& Out) {
  const Value* v = Field(lpszField);
  if (!v) return 0;
  if (v->kind == Value::Kind::Null) {
    Out = COleDateTime();
    Out.SetStatus(COleDateTime::null);
    return 1;
  }
  if (v->kind != Value::Kind::Date) return 0;
  COleDateTime dt;
  std::string s = v->s;
  const size_t dot = s.find('.');  // fractions of a second
  if (dot != std::string::npos) s.resize(dot);
  if (s.size() > 10 && s[10] == 'T') s[10] = ' ';
  if (!dt.ParseDateTime(FromUtf8(s))) return 0;
  Out = dt;
  return 1;
}

int CRecordSet::GetFieldBool(LPCTSTR lpszField, bool& bOut) {
  bOut = false;
  const Value* v = Field(lpszField);
  if (!v) return 0;
  if (v->kind == Value::Kind::Null) return 1;
  if (v->kind != Value::Kind::Bool) return 0;
  bOut = v->i != 0;
  return 1;
}

int CRecordSet::GetFieldString(LPCTSTR lpszField, LPTSTR lpszBuffer, int iCapacity) {
  if (!lpszBuffer || iCapacity <= 0) return -1;
  lpszBuffer[0] = 0;
  const Value* v = Field(lpszField);
  if (!v) return -1;
  if (v->kind == Value::Kind::Text || v->kind == Value::Kind::Date) {
    const std::u16string w = qtsys::Utf8ToWide(v->s);
    size_t n = std::min<size_t>(w.size(), static_cast<size_t>(iCapacity - 1));
    std::memcpy(lpszBuffer, w.data(), n * sizeof(char16_t));
    while (n > 0 && lpszBuffer[n - 1] == u' ') --n;
    lpszBuffer[n] = 0;
    return 1;
  }
  if (v->kind == Value::Kind::Blob) {
    const size_t room = static_cast<size_t>(iCapacity - 1) * sizeof(char16_t);
    const size_t n = std::min(v->s.size(), room);
    std::memset(lpszBuffer, 0, static_cast<size_t>(iCapacity) * sizeof(char16_t));
    std::memcpy(lpszBuffer, v->s.data(), n);
    return static_cast<int>(n);
  }
  return -1;
}
