// The database access layer: one connection and one command (CDataBase) and
// the rows of one query (CRecordSet), in place of the data-access objects of
// the original platform. Two engines stand behind it, chosen by the
// connection string's "Provider":
//   "SQLite" (also the file form "Microsoft.Jet.OLEDB.4.0"): an embedded
//     database file, "Data Source" its path;
//   "PostgreSQL": a server through libpq, "Data Source" host[,port],
//     "Initial Catalog" the database, "User ID" the user. Connecting passes
//     keyword arrays; a password never sits in m_strConnect: SetConnectInfo
//     keeps it apart, and without one libpq's own per-user secret file
//     (~/.pgpass, refused unless 0600) or integrated log-in applies.
// Values of a connection string may be quoted ("a;b" or 'a;b', a doubled
// quote inside), so a value can never add a key.
//
// Statement values are bound, never formatted into the text: "?" marks a
// parameter in Execute's text, bound as text in order (NULL for a null
// pointer of the array). No failure leaves the classes as an exception
// except the constructors' (a const char16_t* text, as the original throws);
// every other failure is kept in m_strError ("ADO 错误：0x%8x，%s") and
// reported by the result. A query result is held whole in memory (a client
// cursor), bounded in rows and bytes.
//
// Thread contract: neither class locks; a CDataBase and the record sets it
// fills are used by one thread at a time (a caller serialises the calls).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AfxString.h"
#include "AfxTime.h"
#include "ExcelAutomation.h"
#include "WinDef.h"

// The error numbers the layer reports.
#define DB_E_ERRORSINCOMMAND static_cast<HRESULT>(0x80040E14L)
#define DB_E_ABORTLIMITREACHED static_cast<HRESULT>(0x80040E31L)
#define DB_E_NOTFOUND static_cast<HRESULT>(0x80040E21L)
#ifndef E_FAIL
#define E_FAIL static_cast<HRESULT>(0x80004005L)
#endif

// Directions and types of a command parameter, as the original's.
enum ParameterDirectionEnum {
  adParamUnknown = 0,
  adParamInput = 1,
  adParamOutput = 2,
  adParamInputOutput = 3,
  adParamReturnValue = 4
};
enum DataTypeEnum {
  adInteger = 3,
  adDouble = 5,
  adBSTR = 8,
  adBoolean = 11,
  adDecimal = 14,
  adBigInt = 20,
  adVarWChar = 202,
  adLongVarBinary = 205
};
enum ObjectStateEnum { adStateClosed = 0, adStateOpen = 1 };

// A decimal number: 96-bit magnitude, a scale (digits after the point, 0-28)
// and a sign (0x80 negative).
struct DECIMAL {
  unsigned short wReserved = 0;
  BYTE scale = 0;
  BYTE sign = 0;
  ULONG Hi32 = 0;
  ULONGLONG Lo64 = 0;
};
HRESULT VarDecFromR8(double dblIn, DECIMAL* pdecOut);
HRESULT VarR8FromDec(const DECIMAL* pdecIn, double* pdblOut);

namespace dbdetail {
class Engine;
struct Rows;
struct Value;
}  // namespace dbdetail

class CRecordSet;

class CDataBase {
 public:
  // Throws u"数据库命令对象创建失败" or u"数据库连接对象创建失败".
  CDataBase();
  virtual ~CDataBase();
  CDataBase(const CDataBase&) = delete;
  CDataBase& operator=(const CDataBase&) = delete;

  // Connects with m_strConnect (two attempts); resets the failure count.
  virtual bool Open(long lOptions = -1);
  virtual bool Close();
  // Reconnects when forced, at a second lost-connection failure within the
  // reconnect interval, or past the maximum count; true when it called Open.
  virtual bool RecoverConnection(bool bForce, HRESULT* pError = nullptr);
  // The server form: host (with an instance, "host\instance"), port,
  // database and user into m_strConnect, each value quoted; the password is
  // kept apart and handed to the engine only. Always true.
  virtual bool SetConnectInfo(LPCTSTR lpszServer, LPCTSTR lpszInstance, WORD wPort, LPCTSTR lpszDatabase,
                              LPCTSTR lpszUser, LPCTSTR lpszPassword);
  virtual bool IsConnectionLost();
  // The command: a statement with "?" parameters, appended in order.
  virtual void SetCommandText(LPCTSTR lpszText);
  virtual void AddParameter(LPCTSTR lpszName, ParameterDirectionEnum eDirection, DataTypeEnum eType, long lSize,
                            const COleVariant& Value);
  virtual void AddDecimalParameter(LPCTSTR lpszName, ParameterDirectionEnum eDirection, const DECIMAL& Value,
                                   BYTE bPrecision, BYTE bScale);
  virtual void AddDoubleParameter(LPCTSTR lpszName, ParameterDirectionEnum eDirection, double dValue, BYTE bPrecision,
                                  BYTE bScale);
  virtual long ResetParameters();
  virtual void GetParameterValue(LPCTSTR lpszName, COleVariant& Out);
  virtual long GetReturnValue();
  virtual bool Execute(LPCTSTR lpszSql, CRecordSet* pRecordSet = nullptr);
  virtual bool ExecuteCommand(CRecordSet* pRecordSet = nullptr);
  // Writes the bytes into the field of the first row the statement selects
  // (the statement names the table and the row; "rowid"/"ctid" is found by
  // the engine).
  virtual bool WriteBlob(LPCTSTR lpszSql, LPCTSTR lpszField, const BYTE* pBytes, long lCount);

  // Our own: a statement with its "?" values bound as texts (a null entry
  // binds NULL).
  bool Execute(LPCTSTR lpszSql, const std::vector<const CString*>& aParams, CRecordSet* pRecordSet);
  bool Execute(LPCTSTR lpszSql, const std::vector<CString>& aParams, CRecordSet* pRecordSet = nullptr);
  // A statement with its "?" values bound by their kinds (text, integer,
  // double; an empty variant binds NULL); rows into the record set when
  // one is given.
  bool ExecuteSql(LPCTSTR lpszSql, const std::vector<COleVariant>& aParams, CRecordSet* pRecordSet = nullptr);

  void FormatComError(HRESULT hr, const CString& StrDescription);
  // The engine that m_strConnect names ("SQLite", "PostgreSQL"); empty when
  // it names none.
  CString GetProviderName() const;

  CString m_strConnect;
  CString m_strError;

  // The reconnect decision (seconds of the layer's clock).
  uint32_t m_uiFailureCount = 0;
  uint32_t m_uiLastFailureTime = 0;
  uint32_t m_uiMaxFailures = 10;
  uint32_t m_uiReconnectInterval = 10;

 private:
  struct Param {
    CString name;
    ParameterDirectionEnum direction = adParamInput;
    DataTypeEnum type = adBSTR;
    long size = 0;
    COleVariant value;
  };
  bool RunStatement(const CString& StrSql, const std::vector<dbdetail::Value>& aParams, CRecordSet* pRecordSet);
  bool Fail(HRESULT hr, const std::string& utf8Why);

  std::unique_ptr<dbdetail::Engine> m_engine;
  CString m_strPassword;  // from SetConnectInfo; never in m_strConnect, never logged
  CString m_strCommand;
  std::vector<Param> m_aParams;
  bool m_bCommandMade = false;
};

class CRecordSet {
 public:
  // Throws u"数据库记录集对象创建失败".
  CRecordSet();
  ~CRecordSet();
  CRecordSet(const CRecordSet&) = delete;
  CRecordSet& operator=(const CRecordSet&) = delete;

  virtual bool Close();
  bool IsOpen() const;
  void MoveNext();
  void MoveFirst();
  bool IsEOF() const;
  long GetRecordCount() const;
  long GetFieldActualSize(LPCTSTR lpszField);
  bool NextRecordset();

  int GetFieldByte(LPCTSTR lpszField, BYTE& bOut);
  int GetFieldShort(LPCTSTR lpszField, short& sOut);
  int GetFieldInt(LPCTSTR lpszField, int& iOut);
  int GetFieldLong(LPCTSTR lpszField, long& lOut);
  int GetFieldLong(LPCTSTR lpszField, unsigned long& ulOut);
  int GetFieldLong(LPCTSTR lpszField, DWORD& dwOut);
  int GetFieldInt64(LPCTSTR lpszField, int64_t& llOut);
  int GetFieldInt64(LPCTSTR lpszField, uint64_t& ullOut);
  int GetFieldDouble(LPCTSTR lpszField, double& dOut);
  int GetFieldDecimal(LPCTSTR lpszField, DECIMAL& Out);
  int GetFieldDateTime(LPCTSTR lpszField, COleDateTime& Out);
  int GetFieldBool(LPCTSTR lpszField, bool& bOut);
  // Text: capacity - 1 characters at most, trailing blanks removed, result 1;
  // bytes: the number copied; another type or a failure: -1.
  int GetFieldString(LPCTSTR lpszField, LPTSTR lpszBuffer, int iCapacity);

  CString m_strError;

 private:
  friend class CDataBase;
  const dbdetail::Value* Field(LPCTSTR lpszField);
  void SetError(HRESULT hr, const CString& StrDescription);

  std::vector<std::shared_ptr<dbdetail::Rows>> m_sets;  // the statement's result sets, the current first
  size_t m_row = 0;
  bool m_open = false;
};

// Bounds of a query result held in memory.
constexpr size_t kDbMaxRows = 1000000;
constexpr size_t kDbMaxResultBytes = 64u << 20;
