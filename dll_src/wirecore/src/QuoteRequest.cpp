#include "QuoteRequest.h"

#include "MmiReqQuote.h"
#include "RequestPackers.h"

namespace {

struct T_ReqTypeText {
  long type;
  const char16_t* text;
};

// The descriptions of the request types, in table order.
const T_ReqTypeText kReqTypeTexts[] = {
    {0, u" 请求认证"},
    {2, u" 市场信息"},
    {4, u" 经济席位信息"},
    {6, u" 商品基本信息"},
    {8, u" 服务器文件信息"},
    {10, u" 服务器的板块文件"},
    {12, u" 商品扩展数据"},
    {14, u" 商品F10信息"},
    {16, u" 实时商品5档行情"},
    {18, u" 实时Tick"},
    {20, u" 实时level2数据"},
    {22, u" 商品历史K线数据"},
    {24, u" 商品TimeSales数据"},
    {26, u" 报价表"},
    {28, u" 板块排行"},
    {30, u" 市场快照, 目前有上涨家数，下跌家数信息"},
    {32, u" 注册推送Tick"},
    {34, u" 注册推送Price"},
    {36, u" 注册推送Level2"},
    {38, u" 取消商品实时数据推送"},
    {40, u" 心跳包"},
    {43, u" 推送价格"},
    {44, u" 推送分笔"},
    {45, u" 推送Level2"},
    {48, u" 上传数据"},
    {50, u" 网络测速"},
    {52, u" 在线人数"},
    {54, u" 碎股"},
    {56, u" 关联商品"},
    {58, u" FreeText"},
    {60, u" 商品简介"},
    {62, u" 差价表"},
    {64, u" AH 股配置文件"},
    {68, u" 券商进出"},
    {70, u" 券商买卖"},
    {72, u" 插件模块的"},
    {74, u" 上传机构数据(云指标)"},
    {76, u" 获取用户私有数据"},
    {78, u" 获取机构数据(云指标)"},
    {80, u" 服务器板块更新"},
    {2000, u" 请求指数普通数据(不含权涨跌幅, 买盘成交金额和, 买盘成交量和, 卖盘成交金额和, 卖盘成交量和, 瞬间上涨下跌家数)"},
    {2002, u" 请求指数的财务数据(总股本, 总流通盘, 总市值, 总流通市值, 平均市盈率, 平均市净率, 平均净益率)\\t"},
    {2004, u" 普通商品的数据(量比, 五档买盘量之和, 五档卖盘量之和)"},
    {2006, u" 商品集合竞价请求(买价, 买量, 方向)"},
    {2008, u" 增加指数数据推送"},
    {2010, u" 同步指数数据推送"},
    {2012, u" 删除指数数据推送"},
    {2014, u" 增加商品分时指标数据推送"},
    {2016, u" 同步商品分时指标数据推送"},
    {2018, u" 删除商品分时指标数据推送"},
    {2020, u" 请求基金持仓\\t"},
    {2022, u" 请求商品分钟内外盘数据"},
    {2024, u" 增加商品分钟内外盘数据"},
    {2026, u" 同步商品分钟内外盘数据"},
    {2028, u" 删除商品分钟内外盘数据"},
    {2030, u" 预警请求"},
};
static_assert(sizeof(kReqTypeTexts) / sizeof(kReqTypeTexts[0]) == 56, "56 request descriptions");

}  // namespace

CString QuoteReqTypeDescription(long type) {
  for (const T_ReqTypeText& t : kReqTypeTexts)
    if (t.type == type) return CString(t.text);
  return CString();
}

bool IsAnyServerRequestType(long type) {
  static const long kAny[] = {2,  4,  6,  8,  10, 12, 14, 16, 18, 20, 22, 24, 26,   28,   30,   32,   34,
                              36, 48, 54, 56, 58, 60, 62, 64, 66, 68, 70, 72, 74,   76,   78,   81,   1045,
                              1047, 1049, 2000, 2002, 2004, 2006, 2008, 2014, 2020, 2022, 2024, 2026, 2028, 2030};
  for (long t : kAny)
    if (t == type) return true;
  return false;
}

bool PackRequestBytes(long serial, const CMmiCommBase* req, uint8_t compressByte, std::vector<uint8_t>& out) {
  out.clear();
  if (!req) return false;
  const long type = req->m_eCommType;
  bool ok = false;
  switch (type) {
    case ECTReqAuth:
      ok = quotereq::PackAuth(serial, req, out);
      break;
    case ECTReqMerchExtendData:
    case ECTReqMerchF10:
      ok = true;  // accepted, but these have no body: the length check below refuses them
      break;
    case ECTReqMarketInfo:
    case ECTReqBroker:
    case ECTReqMerchInfo:
    case ECTReqPublicFile:
    case ECTReqLogicBlockFile:
    case ECTReqMarketSnapshot:
    case ECTReqHeart:
    case ECTReqUploadData:
    case ECTReqNetTest:
    case ECTReqOnLineCount:
    case ECTReqSpreatTable:
    case ECTReqAHsym:
    case ECTReqTradeTime:
    case ECTReqUploadOrgExData:
    case ECTReqUserData:
    case ECTReqOrgExData:
      ok = quotereq::PackCatalogue(serial, req, out);
      break;
    case ECTReqRealtimePrice:
    case ECTReqRealtimeTick:
    case ECTReqRealtimeLevel2:
    case ECTReqMerchKLine:
    case ECTReqMerchTimeSales:
    case ECTReqReport:
    case ECTReqBlockReport:
    case ECTRegisterPushTick:
    case ECTRegisterPushPrice:
    case ECTRegisterPushLevel2:
    case ECTCancelAttendMerch:
    case ECTReqOddLot:
    case ECTReqLinkMerch:
    case ECTReqFreeText:
    case ECTReqMerchSummary:
    case ECTReqBrokerInOut:
    case ECTReqBrokerBuySell:
    case ECTReqLinkMainMerch:
      ok = quotereq::PackQuoteData(serial, req, out);
      break;
    case ECTReqPlugIn:
      ok = quotereq::PackPlugInRequest(serial, req, out);
      break;
    case ECTReqMonitor:
      ok = quotereq::PackMonitorRequest(serial, req, out);
      break;
    default:
      if (type >= 2000 && type <= 2028 && type % 2 == 0) ok = quotereq::PackIndexData(serial, req, out);
      break;
  }
  if (!ok || out.size() < static_cast<size_t>(quote::kHeaderSize) || out.size() > quote::kMaxTlvLen + quote::kTlvSize) {
    out.clear();
    return false;
  }
  wire::Put32(out.data() + 4, static_cast<uint32_t>(out.size() - quote::kTlvSize));
  out[2] = compressByte;
  return true;
}

unsigned long PackRequest(long serial, const CMmiCommBase* req, uint8_t compressByte, CDataStream& out) {
  out.Clear();
  std::vector<uint8_t> bytes;
  if (!PackRequestBytes(serial, req, compressByte, bytes)) return 0;
  const long n = static_cast<long>(bytes.size());
  if (out.Write(reinterpret_cast<const signed char*>(bytes.data()), n, 0) != n) {
    out.Clear();
    return 0;
  }
  return 1;
}

namespace quotereq {

bool PackAuth(long serial, const CMmiCommBase* base, Bytes& out) {
  const auto* req = dynamic_cast<const CMmiReqAuth*>(base);
  if (!req || req->m_eCommType != ECTReqAuth) return false;
  BeginPacket(out, 2, serial);
  wire::Writer w(out);
  w.U32(req->m_uiUserId);
  w.U32(req->m_uiSession);
  if (!PutText(w, req->m_StrUserName, 20)) return false;
  if (!PutText(w, req->m_StrUserPwd, 20)) return false;
  w.U32(req->m_uiAuthSvrId);
  w.U32(req->m_uiProductId);
  w.U32(req->m_uiSubProductId);
  w.Zero(8);
  return true;
}

}  // namespace quotereq
