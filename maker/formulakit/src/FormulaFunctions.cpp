#include "FormulaFunctions.h"

#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

struct Row {
  const char16_t* sig;   // null for a heading
  const char16_t* text;  // heading name, or the short description
  const char16_t* help;  // null: the description and the usage
  DWORD flags;
};

constexpr DWORD LA = KFuncLookAhead;
constexpr DWORD RC = KFuncRecursive;
constexpr DWORD WH = KFuncWhole;

const Row kRows[] = {
    {nullptr, u"行情函数", nullptr, 0},
    {u"BUYVOL", u"主动性买盘", nullptr, 0},
    {u"CLOSE", u"收盘价", u"取得该周期收盘价.\r\n用法:\r\nCLOSE\r\n", 0},
    {u"DECLINE", u"下跌家数", nullptr, 0},
    {u"HIGH", u"最高价", nullptr, 0},
    {u"ISBUYORDER", u"是否主动性买单", nullptr, 0},
    {u"LOW", u"最低价", nullptr, 0},
    {u"OPEN", u"开盘价", nullptr, 0},
    {u"SELLVOL", u"主动性卖盘", nullptr, 0},
    {u"VOL", u"成交量", nullptr, 0},
    {nullptr, u"时间函数", nullptr, 0},
    {u"DAY", u"日期中的日", nullptr, 0},
    {u"DATE", u"日期", nullptr, 0},
    {u"HOUR", u"小时", nullptr, 0},
    {u"MINUTE", u"分钟", nullptr, 0},
    {u"MONTH", u"月份", nullptr, 0},
    {u"TIME", u"时间", nullptr, 0},
    {u"VALUEDAY(DAY,HOUR,X)", u"取指定日期和时刻的X值", nullptr, 0},
    {u"WEEK", u"星期", nullptr, 0},
    {u"YEAR", u"年份", nullptr, 0},
    {u"PERIOD", u"周期类型", nullptr, 0},
    {u"FROMOPEN", u"距开盘的分钟数", nullptr, 0},
    {nullptr, u"引用函数", nullptr, 0},
    {u"BACKSET(X,N)", u"条件成立时把前N个周期置为1", nullptr, LA},
    {u"BARSCOUNT(X)", u"有效数据的周期数", nullptr, 0},
    {u"BARSLAST(X)", u"上一次条件成立到当前的周期数", nullptr, 0},
    {u"BARSSINCE(X)", u"第一次条件成立到当前的周期数", nullptr, 0},
    {u"COUNT(X,N)", u"N周期内条件成立的次数", nullptr, 0},
    {u"DMA(X,A)", u"以A为权重的动态移动平均", nullptr, RC},
    {u"EMA(X,N)", u"X的N日指数移动平均", nullptr, RC},
    {u"HHV(X,N)", u"N周期内X的最高值", nullptr, 0},
    {u"HHAV(X)", u"全部周期中X的最高值", nullptr, LA},
    {u"LLAV(X)", u"全部周期中X的最低值", nullptr, LA},
    {u"HHVBARS(X,N)", u"N周期内最高值到当前的周期数", nullptr, 0},
    {u"LLV(X,N)", u"N周期内X的最低值", nullptr, 0},
    {u"LLVBARS(X,N)", u"N周期内最低值到当前的周期数", nullptr, 0},
    {u"MA(X,N)", u"计算X的N天移动平均值",
     u"求简单移动平均.\r\n用法:\r\nMA(X,N),求X的N日移动平均值.算法：(X1+X2+X3+...+Xn)/"
     u"N\r\n例如：MA(CLOSE,10)表示求10日均价",
     0},
    {u"REF(X,N)", u"N周期前的X值", nullptr, 0},
    {u"REFBEGIN(X,N)", u"从第一个周期起第N个周期的X值", nullptr, 0},
    {u"REFLAST(X,N)", u"从最后一个周期起N周期前的X值", nullptr, LA},
    {u"SMA(X,N,M)", u"X的N日移动平均,M为权重", nullptr, RC},
    {u"SUM(X,N)", u"N周期内X的总和", nullptr, 0},
    {u"SUMBARS(X,A)", u"向前累加X到大于等于A所需的周期数", nullptr, 0},
    {u"EXTDATA(N)", u"第N项扩展数据", nullptr, 0},
    {u"DRAWNULL", u"无效值", nullptr, 0},
    {u"CURRBARSCOUNT", u"到最后一个周期的周期数", nullptr, LA},
    {nullptr, u"算术函数", nullptr, 0},
    {u"ABS(X)", u"X的绝对值", nullptr, 0},
    {u"BETWEEN(A,B,C)", u"A处于B和C之间时为1", nullptr, 0},
    {u"CROSS(A,B)", u"A向上穿越B时为1", nullptr, 0},
    {u"FILTER(X,N)", u"条件成立后N周期内不再成立", nullptr, LA},
    {u"LONGCROSS(A,B,N)", u"A在N周期内都小于B且本周期上穿B时为1", nullptr, 0},
    {u"MAX(X,N)", u"X和N中的较大值", nullptr, 0},
    {u"MIN(X,N)", u"X和N中的较小值", nullptr, 0},
    {u"MOD(A,B)", u"A除以B的余数", nullptr, 0},
    {u"NOT(X)", u"逻辑非", nullptr, 0},
    {u"RANGE(A,B,C)", u"A大于B且小于C时为1", nullptr, 0},
    {u"REVERSE(X)", u"X的相反数", nullptr, 0},
    {u"SGN(X)", u"X的符号", nullptr, 0},
    {nullptr, u"数学函数", nullptr, 0},
    {u"ACOS(X)", u"反余弦", nullptr, 0},
    {u"ASIN(X)", u"反正弦", nullptr, 0},
    {u"ATAN(X)", u"反正切", nullptr, 0},
    {u"CEILING(X)", u"向上取整", nullptr, 0},
    {u"COS(X)", u"余弦", nullptr, 0},
    {u"EXP(X)", u"e的X次幂", nullptr, 0},
    {u"FLOOR(X)", u"向下取整", nullptr, 0},
    {u"INTPART(X)", u"取整数部分", nullptr, 0},
    {u"LN(X)", u"自然对数", nullptr, 0},
    {u"LOG(X)", u"常用对数", nullptr, 0},
    {u"POW(A,B)", u"A的B次幂", nullptr, 0},
    {u"SIN(X)", u"正弦", nullptr, 0},
    {u"SQRT(X)", u"平方根", nullptr, 0},
    {u"TAN(X)", u"正切", nullptr, 0},
    {nullptr, u"逻辑函数", nullptr, 0},
    {u"IF(X,A,B)", u"X成立取A,否则取B", nullptr, 0},
    {u"ISDOWN", u"收阴线时为1", nullptr, 0},
    {u"ISEQUAL", u"平盘时为1", nullptr, 0},
    {u"ISUP", u"收阳线时为1", nullptr, 0},
    {nullptr, u"统计函数", nullptr, 0},
    {u"AVEDEV(X,N)", u"平均绝对偏差", nullptr, 0},
    {u"DEVSQ(X,N)", u"偏差平方和", nullptr, 0},
    {u"FORCAST(X,N)", u"线性回归预测值", nullptr, 0},
    {u"STD(X,N)", u"估算标准差", nullptr, 0},
    {u"STDP(X,N)", u"总体标准差", nullptr, 0},
    {u"SLOPE(X,N)", u"线性回归斜率", nullptr, 0},
    {u"VALUEAVERAGE( PRICE,VOL,PERCENT)", u"按成交量分布的价格平均", nullptr, 0},
    {u"VAR(X,N)", u"估算样本方差", nullptr, 0},
    {u"VARP(X,N)", u"总体样本方差", nullptr, 0},
    {nullptr, u"指标函数", nullptr, 0},
    {u"COST(N)", u"获利N%时的成本价", nullptr, WH},
    {u"DOWNWARD(X,N)", u"X连续N周期下降时为1", nullptr, 0},
    {u"PEAK(X,N,M)", u"前M个ZIG转向波峰值", nullptr, LA},
    {u"PEAKBARS(X,N,M)", u"前M个ZIG转向波峰到当前的周期数", nullptr, LA},
    {u"SAR(N,S,M)", u"抛物转向", nullptr, RC},
    {u"SARTURN(N,S,M)", u"抛物转向点", nullptr, RC},
    {u"SLOWDOWNCROSS(N, X1,X2)", u"X1在N周期内都大于X2且本周期下穿X2时为1", nullptr, 0},
    {u"SLOWUPCROSS(N, X1,X2)", u"X1在N周期内都小于X2且本周期上穿X2时为1", nullptr, 0},
    {u"TROUGH(X,N,M)", u"前M个ZIG转向波谷值", nullptr, LA},
    {u"TROUGHBARS(X,N,M)", u"前M个ZIG转向波谷到当前的周期数", nullptr, LA},
    {u"UPWARD(X,N)", u"X连续N周期上升时为1", nullptr, 0},
    {u"ZIG(X,N)", u"变动N%的之字转向", nullptr, LA},
    {u"TOWERVALUE(N)", u"宝塔线的第N项值", nullptr, 0},
    {u"WINNER(X)", u"以X价格卖出的获利盘比例", nullptr, WH},
    {u"WINNERTYPE(N)", u"第N种获利盘比例", nullptr, WH},
    {nullptr, u"大盘函数", nullptr, 0},
    {u"INDEXA", u"大盘成交额", nullptr, 0},
    {u"INDEXADV", u"大盘上涨家数", nullptr, 0},
    {u"INDEXC", u"大盘收盘价", nullptr, 0},
    {u"INDEXDEC", u"大盘下跌家数", nullptr, 0},
    {u"INDEXH", u"大盘最高价", nullptr, 0},
    {u"INDEXL", u"大盘最低价", nullptr, 0},
    {u"INDEXO", u"大盘开盘价", nullptr, 0},
    {u"INDEXV", u"大盘成交量", nullptr, 0},
    {u"SCREENUM", u"屏幕上显示的周期数", nullptr, WH},
    {nullptr, u"常数函数", nullptr, 0},
    {u"CAPITAL", u"流通股本", nullptr, 0},
    {u"TOTALCAPITAL", u"总股本", nullptr, 0},
    {u"HYZSCODE", u"所属行业指数代码", nullptr, 0},
    {u"TOPRANGE(X)", u"X是近多少周期的最高值", nullptr, 0},
    {u"LOWRANGE(X)", u"X是近多少周期的最低值", nullptr, 0},
    {u"FINDHIGH(VAR,N,M,T)", u"N周期前M周期内第T个最高值", nullptr, 0},
    {u"FINDHIGHBARS(VAR,N,M,T)", u"N周期前M周期内第T个最高值到当前的周期数", nullptr, 0},
    {u"FINDLOW(VAR,N,M,T)", u"N周期前M周期内第T个最低值", nullptr, 0},
    {u"FINDLOWBARS(VAR,N,M,T)", u"N周期前M周期内第T个最低值到当前的周期数", nullptr, 0},
    {nullptr, u"绘图函数", nullptr, 0},
    {u"BUYCASE", u"画买入标记", nullptr, 0},
    {u"COLORSTICK", u"画红绿柱线", nullptr, 0},
    {u"CROSSDOT", u"画叉号线", nullptr, 0},
    {u"CIRCLEDOT", u"画小圆圈线", nullptr, 0},
    {u"LINESTICK", u"同时画柱线和指标线", nullptr, 0},
    {u"SELLCASE", u"画卖出标记", nullptr, 0},
    {u"STICK", u"画柱线", nullptr, 0},
    {u"VOLSTICK", u"画成交量柱线", nullptr, 0},
    {u"DRAWICON(CON,PRICE,N)", u"条件成立时在PRICE位置画第N号图标", nullptr, 0},
    {u"DRAWLINE(CON1,PRICE1,CON2,PRICE2,N)", u"在两个条件点之间画直线", nullptr, LA},
    {u"DRAWKLINE(HIGH,OPEN,LOW,CLOSE)", u"画K线", nullptr, 0},
    {u"DRAWKLINE2(HIGH,OPEN,LOW,CLOSE,DrawType)", u"按方式画K线", nullptr, 0},
    {u"DRAWTEXT(CON,PRICE,TEXT)", u"条件成立时在PRICE位置写文字", nullptr, 0},
    {u"POLYLINE(CON,PRICE)", u"连接条件成立各点画折线", nullptr, 0},
    {u"STICKLINE(COND,PRICE1,PRICE2,WIDTH,EMPTY)", u"条件成立时在两价格间画柱线", nullptr, 0},
    {u"RSTICKLINE(COND,PRICE1,PRICE2,WIDTH,EMPTY)", u"条件成立时在两价格间画相对宽度柱线", nullptr, 0},
    {u"NOTITLE", u"不显示标题", nullptr, 0},
    {u"NODRAW", u"不画该线", nullptr, 0},
    {nullptr, u"颜色函数", nullptr, 0},
    {u"COLORRED", u"红色", nullptr, 0},
    {u"COLORGREEN", u"绿色", nullptr, 0},
    {u"COLORBLUE", u"蓝色", nullptr, 0},
    {u"COLORYELLOW", u"黄色", nullptr, 0},
    {u"COLORORANGE", u"橙色", nullptr, 0},
    {u"COLORPURPLE", u"紫色", nullptr, 0},
    {u"COLORWHITE", u"白色", nullptr, 0},
    {u"COLORBLACK", u"黑色", nullptr, 0},
    {nullptr, u"分布展开函数", nullptr, 0},
    {u"DEPLOYREF(VOL,LOW,HIGH,N)", u"把成交量在最低价与最高价间展开后N周期前的分布", nullptr, 0},
    {u"DEPLOYSUM(VOL,N)", u"N周期内展开的成交量分布之和", nullptr, 0},
    {u"DEPLOYWIN(VOL,N,LTP)", u"按获利盘衰减展开的成交量分布", nullptr, 0},
};
static_assert(sizeof(kRows) / sizeof(kRows[0]) == KFormulaFunctionEntries, "the catalogue has 157 entries");

// The dialect's names beyond the catalogue.
struct Extra {
  const char16_t* name;
  int minArgs;
  int maxArgs;
  E_FormulaFunctionKind kind;
  DWORD flags;
};

const Extra kExtras[] = {
    {u"C", 0, 0, EFFKValue, 0},
    {u"O", 0, 0, EFFKValue, 0},
    {u"H", 0, 0, EFFKValue, 0},
    {u"L", 0, 0, EFFKValue, 0},
    {u"V", 0, 0, EFFKValue, 0},
    {u"AMOUNT", 0, 0, EFFKValue, 0},
    {u"AMO", 0, 0, EFFKValue, 0},
    {u"HOLD", 0, 0, EFFKValue, 0},
    {u"OPI", 0, 0, EFFKValue, 0},
    {u"HSL", 0, 0, EFFKValue, 0},
    {u"BARPOS", 0, 0, EFFKValue, 0},
    {u"ISLASTBAR", 0, 0, EFFKValue, LA},
    {u"TOTALBARSCOUNT", 0, 0, EFFKValue, LA},
    {u"EXPMA", 2, 2, EFFKValue, RC},
    {u"EXPMEMA", 2, 2, EFFKValue, RC},
    {u"MEMA", 2, 2, EFFKValue, RC},
    {u"EVERY", 2, 2, EFFKValue, 0},
    {u"EXIST", 2, 2, EFFKValue, 0},
    {u"LAST", 3, 3, EFFKValue, 0},
    {u"BARSLASTCOUNT", 1, 1, EFFKValue, RC},
    {u"CONST", 1, 1, EFFKValue, LA},
    {u"HOD", 2, 2, EFFKValue, 0},
    {u"LOD", 2, 2, EFFKValue, 0},
    {u"ROUND", 1, 1, EFFKValue, 0},
    {u"ROUND2", 2, 2, EFFKValue, 0},
    {u"WMA", 2, 2, EFFKValue, 0},
    {u"XMA", 2, 2, EFFKValue, LA},
    {u"TMA", 3, 3, EFFKValue, RC},
    {u"DYNAINFO", 1, 1, EFFKValue, WH},  // the item is read at the newest bar
    {u"FINANCE", 1, 1, EFFKValue, WH},
    {u"RGB", 3, 3, EFFKValue, 0},
    {u"CORREL", 3, 3, EFFKValue, 0},
    {u"DRAWBAND", 4, 4, EFFKDrawing, 0},
    {u"DRAWNUMBER", 3, 3, EFFKDrawing, 0},
    {u"VERTLINE", 1, 2, EFFKDrawing, 0},
    {u"PARTLINE", 2, 16, EFFKDrawing, 0},
    {u"FILLRGN", 2, 16, EFFKDrawing, 0},
};

struct Catalogue {
  std::vector<T_FormulaFunctionEntry> entries;
  std::vector<T_FormulaFunctionInfo> infos;
  std::unordered_map<std::u16string, int> byName;  // lower case
};

CString Lower(CString s) {
  for (int i = 0; i < s.GetLength(); ++i)
    if (s[i] >= u'A' && s[i] <= u'Z') s.SetAt(i, static_cast<char16_t>(s[i] - u'A' + u'a'));
  return s;
}

const Catalogue& Get() {
  static const Catalogue cat = [] {
    Catalogue c;
    int group = -1;
    CString StrGroup;
    for (int i = 0; i < KFormulaFunctionEntries; ++i) {
      const Row& r = kRows[i];
      T_FormulaFunctionInfo info;
      info.m_iEntry = i;
      if (!r.sig) {
        ++group;
        StrGroup = r.text;
        c.entries.push_back({r.text, -1, CString()});
        info.m_iGroup = group;
        info.m_eKind = EFFKHeading;
        info.m_StrName = r.text;
        c.infos.push_back(info);
        continue;
      }
      CString StrSig(r.sig);
      CString StrHelp = r.help ? CString(r.help) : CString(r.text) + u".\r\n用法:\r\n" + StrSig + u"\r\n";
      c.entries.push_back({StrSig + u"---" + r.text, 0, StrHelp});
      info.m_iGroup = group;
      info.m_dwFlags = r.flags;
      int open = StrSig.Find(u'(');
      info.m_StrName = open < 0 ? StrSig : StrSig.Left(open);
      info.m_StrName.Trim();
      if (open >= 0) {
        CString StrArgs = StrSig.Mid(open + 1);
        StrArgs.TrimRight(u")");
        int k = 0;
        CString a;
        for (int j = 0; j <= StrArgs.GetLength(); ++j) {
          if (j == StrArgs.GetLength() || StrArgs[j] == u',') {
            a.Trim();
            if (a == u"TEXT") info.m_iTextArg = k;
            ++k;
            a.Empty();
          } else {
            a += StrArgs[j];
          }
        }
        info.m_iArgs = k;
      }
      info.m_iMinArgs = info.m_iArgs;
      if (StrGroup == u"颜色函数")
        info.m_eKind = EFFKColour;
      else if (StrGroup == u"绘图函数")
        info.m_eKind = info.m_iArgs ? EFFKDrawing : EFFKStyle;
      else
        info.m_eKind = EFFKValue;
      c.byName[Lower(info.m_StrName).Str()] = i;
      c.infos.push_back(info);
    }
    for (const Extra& e : kExtras) {
      T_FormulaFunctionInfo info;
      info.m_iEntry = static_cast<int32_t>(c.infos.size());
      info.m_StrName = e.name;
      info.m_iMinArgs = e.minArgs;
      info.m_iArgs = e.maxArgs;
      info.m_eKind = e.kind;
      info.m_dwFlags = e.flags;
      c.byName[Lower(info.m_StrName).Str()] = info.m_iEntry;
      c.infos.push_back(info);
    }
    return c;
  }();
  return cat;
}

}  // namespace

int GetFormulaFunctionCount() { return KFormulaFunctionEntries; }

const T_FormulaFunctionEntry& GetFormulaFunction(int iEntry) { return Get().entries.at(static_cast<size_t>(iEntry)); }

const T_FormulaFunctionInfo& GetFormulaFunctionInfo(int iEntry) { return Get().infos.at(static_cast<size_t>(iEntry)); }

int GetFormulaFunctionInfoCount() { return static_cast<int>(Get().infos.size()); }

const T_FormulaFunctionInfo* FindFormulaFunction(const CString& StrName) {
  const Catalogue& c = Get();
  auto it = c.byName.find(Lower(StrName).Str());
  return it == c.byName.end() ? nullptr : &c.infos[static_cast<size_t>(it->second)];
}

CString GetFormulaFunctionSignature(int iEntry) {
  const T_FormulaFunctionEntry& e = GetFormulaFunction(iEntry);
  int sep = e.m_StrDisplay.Find(u"---");
  return sep < 0 ? e.m_StrDisplay : e.m_StrDisplay.Left(sep);
}
