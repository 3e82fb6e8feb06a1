/*
 * Holds a colour in two forms, a packed value with red in the low byte and a hue, luminance and
 * saturation triple, and converts between them only when needed. m_bIsRGB and m_bIsHLS say which
 * form is current. A setter for one component first brings its own form up to date, changes it,
 * then marks the other form stale. The conversions are const yet update the cached members, so
 * even a getter can write to the object. Text conversion and the named-colour table work on the
 * packed form.
 */
#include "Color.h"

#include <algorithm>
#include <cwctype>

namespace {

struct T_NamedColor {
  unsigned long clr;
  const char16_t* pszName;
};

// Arguments aren't masked, so they must lie in 0 to 255. Rgb(240, 248, 255) gives 0xFFF8F0.
constexpr unsigned long Rgb(int r, int g, int b) {
  return static_cast<unsigned long>(r) | (static_cast<unsigned long>(g) << 8) | (static_cast<unsigned long>(b) << 16);
}

// clang-format off
const T_NamedColor m_namedColor[] = {
    {Rgb(240, 248, 255), u"aliceblue"},     {Rgb(250, 235, 215), u"antiquewhite"},   {Rgb(0, 255, 255), u"aqua"},
    {Rgb(127, 255, 212), u"aquamarine"},    {Rgb(240, 255, 255), u"azure"},          {Rgb(245, 245, 220), u"beige"},
    {Rgb(255, 228, 196), u"bisque"},        {Rgb(0, 0, 0), u"black"},                {Rgb(255, 235, 205), u"blanchedalmond"},
    {Rgb(0, 0, 255), u"blue"},              {Rgb(138, 43, 226), u"blueviolet"},      {Rgb(165, 42, 42), u"brown"},
    {Rgb(222, 184, 135), u"burlywood"},     {Rgb(95, 158, 160), u"cadetblue"},       {Rgb(127, 255, 0), u"chartreuse"},
    {Rgb(210, 105, 30), u"chocolate"},      {Rgb(255, 127, 80), u"coral"},           {Rgb(100, 149, 237), u"cornflower"},
    {Rgb(255, 248, 220), u"cornsilk"},      {Rgb(220, 20, 60), u"crimson"},          {Rgb(0, 255, 255), u"cyan"},
    {Rgb(0, 0, 139), u"darkblue"},          {Rgb(0, 139, 139), u"darkcyan"},         {Rgb(184, 134, 11), u"darkgoldenrod"},
    {Rgb(169, 169, 169), u"darkgray"},      {Rgb(0, 100, 0), u"darkgreen"},          {Rgb(189, 183, 107), u"darkkhaki"},
    {Rgb(139, 0, 139), u"darkmagenta"},     {Rgb(85, 107, 47), u"darkolivegreen"},   {Rgb(255, 140, 0), u"darkorange"},
    {Rgb(153, 50, 204), u"darkorchid"},     {Rgb(139, 0, 0), u"darkred"},            {Rgb(233, 150, 122), u"darksalmon"},
    {Rgb(143, 188, 139), u"darkseagreen"},  {Rgb(72, 61, 139), u"darkslateblue"},    {Rgb(47, 79, 79), u"darkslategray"},
    {Rgb(0, 206, 209), u"darkturquoise"},   {Rgb(148, 0, 211), u"darkviolet"},       {Rgb(255, 20, 147), u"deeppink"},
    {Rgb(0, 191, 255), u"deepskyblue"},     {Rgb(105, 105, 105), u"dimgray"},        {Rgb(30, 144, 255), u"dodgerblue"},
    {Rgb(178, 34, 34), u"firebrick"},       {Rgb(255, 250, 240), u"floralwhite"},    {Rgb(34, 139, 34), u"forestgreen"},
    {Rgb(255, 0, 255), u"fuchsia"},         {Rgb(220, 220, 220), u"gainsboro"},      {Rgb(248, 248, 255), u"ghostwhite"},
    {Rgb(255, 215, 0), u"gold"},            {Rgb(218, 165, 32), u"goldenrod"},       {Rgb(128, 128, 128), u"gray"},
    {Rgb(0, 128, 0), u"green"},             {Rgb(173, 255, 47), u"greenyellow"},     {Rgb(240, 255, 240), u"honeydew"},
    {Rgb(255, 105, 180), u"hotpink"},       {Rgb(205, 92, 92), u"indianred"},        {Rgb(75, 0, 130), u"indigo"},
    {Rgb(255, 255, 240), u"ivory"},         {Rgb(240, 230, 140), u"khaki"},          {Rgb(230, 230, 250), u"lavender"},
    {Rgb(255, 240, 245), u"lavenderblush"}, {Rgb(124, 252, 0), u"lawngreen"},        {Rgb(255, 250, 205), u"lemonchiffon"},
    {Rgb(173, 216, 230), u"lightblue"},     {Rgb(240, 128, 128), u"lightcoral"},     {Rgb(224, 255, 255), u"lightcyan"},
    {Rgb(250, 250, 210), u"lightgoldenrodyellow"}, {Rgb(144, 238, 144), u"lightgreen"}, {Rgb(211, 211, 211), u"lightgrey"},
    {Rgb(255, 182, 193), u"lightpink"},     {Rgb(255, 160, 122), u"lightsalmon"},    {Rgb(32, 178, 170), u"lightseagreen"},
    {Rgb(135, 206, 250), u"lightskyblue"},  {Rgb(119, 136, 153), u"lightslategray"}, {Rgb(176, 196, 222), u"lightsteelblue"},
    {Rgb(255, 255, 224), u"lightyellow"},   {Rgb(0, 255, 0), u"lime"},               {Rgb(50, 205, 50), u"limegreen"},
    {Rgb(250, 240, 230), u"linen"},         {Rgb(255, 0, 255), u"magenta"},          {Rgb(128, 0, 0), u"maroon"},
    {Rgb(102, 205, 170), u"mediumaquamarine"}, {Rgb(0, 0, 205), u"mediumblue"},      {Rgb(186, 85, 211), u"mediumorchid"},
    {Rgb(147, 112, 219), u"mediumpurple"},  {Rgb(60, 179, 113), u"mediumseagreen"},  {Rgb(123, 104, 238), u"mediumslateblue"},
    {Rgb(0, 250, 154), u"mediumspringgreen"}, {Rgb(72, 209, 204), u"mediumturquoise"}, {Rgb(199, 21, 133), u"mediumvioletred"},
    {Rgb(25, 25, 112), u"midnightblue"},    {Rgb(245, 255, 250), u"mintcream"},      {Rgb(255, 228, 225), u"mistyrose"},
    {Rgb(255, 228, 181), u"moccasin"},      {Rgb(255, 222, 173), u"navajowhite"},    {Rgb(0, 0, 128), u"navy"},
    {Rgb(253, 245, 230), u"oldlace"},       {Rgb(128, 128, 0), u"olive"},            {Rgb(107, 142, 35), u"olivedrab"},
    {Rgb(255, 165, 0), u"orange"},          {Rgb(255, 69, 0), u"orangered"},         {Rgb(218, 112, 214), u"orchid"},
    {Rgb(238, 232, 170), u"palegoldenrod"}, {Rgb(152, 251, 152), u"palegreen"},      {Rgb(175, 238, 238), u"paleturquoise"},
    {Rgb(219, 112, 147), u"palevioletred"}, {Rgb(255, 239, 213), u"papayawhip"},     {Rgb(255, 218, 185), u"peachpuff"},
    {Rgb(205, 133, 63), u"peru"},           {Rgb(255, 192, 203), u"pink"},           {Rgb(221, 160, 221), u"plum"},
    {Rgb(176, 224, 230), u"powderblue"},    {Rgb(128, 0, 128), u"purple"},           {Rgb(255, 0, 0), u"red"},
    {Rgb(188, 143, 143), u"rosybrown"},     {Rgb(65, 105, 225), u"royalblue"},       {Rgb(139, 69, 19), u"saddlebrown"},
    {Rgb(250, 128, 114), u"salmon"},        {Rgb(244, 164, 96), u"sandybrown"},      {Rgb(46, 139, 87), u"seagreen"},
    {Rgb(255, 245, 238), u"seashell"},      {Rgb(160, 82, 45), u"sienna"},           {Rgb(192, 192, 192), u"silver"},
    {Rgb(135, 206, 235), u"skyblue"},       {Rgb(106, 90, 205), u"slateblue"},       {Rgb(112, 128, 144), u"slategray"},
    {Rgb(255, 250, 250), u"snow"},          {Rgb(0, 255, 127), u"springgreen"},      {Rgb(70, 130, 180), u"steelblue"},
    {Rgb(210, 180, 140), u"tan"},           {Rgb(0, 128, 128), u"teal"},             {Rgb(216, 191, 216), u"thistle"},
    {Rgb(255, 99, 71), u"tomato"},          {Rgb(64, 224, 208), u"turquoise"},       {Rgb(238, 130, 238), u"violet"},
    {Rgb(245, 222, 179), u"wheat"},         {Rgb(255, 255, 255), u"white"},          {Rgb(245, 245, 245), u"whitesmoke"},
    {Rgb(255, 255, 0), u"yellow"},          {Rgb(154, 205, 50), u"yellowgreen"},
};
// clang-format on
static_assert(sizeof(m_namedColor) / sizeof(m_namedColor[0]) == 140);

// Returns -1 for a character that isn't a hexadecimal digit, the string terminator included, which
// stops ReadHexField at the end of the text.
int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// One "%2x" field: blanks skipped, then one or two hexadecimal digits.
bool ReadHexField(const char16_t*& p, int& value) {
  while (*p == u' ' || *p == u'\t' || *p == u'\n' || *p == u'\r' || *p == u'\v' || *p == u'\f') ++p;
  int d = HexDigit(*p);
  if (d < 0) return false;
  value = d;
  ++p;
  // The second digit is optional: "F" reads as 15 and "FF" as 15 * 16 + 15 = 255. After "1G" the
  // pointer rests on G, so the next field fails there.
  if ((d = HexDigit(*p)) >= 0) {
    value = value * 16 + d;
    ++p;
  }
  return true;
}

}  // namespace

CColor::CColor(unsigned long clr) : m_colour(clr) {}

CColor::operator unsigned long() const {
  ToRGB();
  return m_colour;
}

void CColor::SetRed(int iRed) {
  // The other two channels may be current only in HLS form, so they are brought into m_colour
  // before one byte is replaced.
  ToRGB();
  m_colour = (m_colour & ~0xFFul) | (static_cast<unsigned long>(iRed) & 0xFF);
  m_bIsHLS = false;
}

void CColor::SetGreen(int iGreen) {
  ToRGB();
  m_colour = (m_colour & ~0xFF00ul) | ((static_cast<unsigned long>(iGreen) & 0xFF) << 8);
  m_bIsHLS = false;
}

void CColor::SetBlue(int iBlue) {
  ToRGB();
  m_colour = (m_colour & ~0xFF0000ul) | ((static_cast<unsigned long>(iBlue) & 0xFF) << 16);
  m_bIsHLS = false;
}

// Replaces the three channels together, so no conversion is needed first; the flags make the
// packed form the current one even after an HLS setter. The top byte is kept.
void CColor::SetRGB(int iRed, int iGreen, int iBlue) {
  m_colour = (m_colour & 0xFF000000ul) | (static_cast<unsigned long>(iRed) & 0xFF) |
             ((static_cast<unsigned long>(iGreen) & 0xFF) << 8) | ((static_cast<unsigned long>(iBlue) & 0xFF) << 16);
  m_bIsRGB = true;
  m_bIsHLS = false;
}

int CColor::GetRed() const {
  ToRGB();
  return static_cast<int>(m_colour & 0xFF);
}

int CColor::GetGreen() const {
  ToRGB();
  return static_cast<int>((m_colour >> 8) & 0xFF);
}

int CColor::GetBlue() const {
  ToRGB();
  return static_cast<int>((m_colour >> 16) & 0xFF);
}

void CColor::SetHue(float fHue) {
  // Luminance and saturation must be current before the hue alone changes, or clearing m_bIsRGB
  // would leave ToRGB working from old values.
  ToHLS();
  // Stored in degrees without a range check; ToRGB1 corrects by a single turn of 360 after the
  // 120-degree offsets.
  m_hue = fHue;
  m_bIsRGB = false;
}

void CColor::SetSaturation(float fSaturation) {
  ToHLS();
  m_saturation = fSaturation;
  m_bIsRGB = false;
}

void CColor::SetLuminance(float fLuminance) {
  ToHLS();
  m_luminance = fLuminance;
  m_bIsRGB = false;
}

// Sets the whole triple, so the packed form isn't consulted. Nothing is clamped.
void CColor::SetHLS(float fHue, float fLuminance, float fSaturation) {
  m_hue = fHue;
  m_luminance = fLuminance;
  m_saturation = fSaturation;
  m_bIsHLS = true;
  m_bIsRGB = false;
}

float CColor::GetHue() const {
  ToHLS();
  return m_hue;
}

float CColor::GetSaturation() const {
  ToHLS();
  return m_saturation;
}

float CColor::GetLuminance() const {
  ToHLS();
  return m_luminance;
}

// Computes the triple from the packed bytes. Pure red (255, 0, 0) gives sum 255, luminance 0.5,
// saturation 255 / 255 = 1 and hue (6 + 1 - 1) * 60 = 360.
void CColor::ToHLS() const {
  if (m_bIsHLS) return;
  const int r = static_cast<int>(m_colour & 0xFF), g = static_cast<int>((m_colour >> 8) & 0xFF),
            b = static_cast<int>((m_colour >> 16) & 0xFF);
  const int mx = std::max({r, g, b}), mn = std::min({r, g, b}), sum = mx + mn;
  m_luminance = static_cast<float>(sum) / 510.0f;
  if (mx == mn) {
    // A grey has no hue, and d would be a zero divisor below, so both values are set to 0.
    m_saturation = 0;
    m_hue = 0;
  } else {
    const float d = static_cast<float>(mx - mn);
    // Neither divisor can be 0 here: unequal channels put sum strictly between 0 and 510. For
    // (255, 128, 128) sum is 383, so saturation is 127 / 127 = 1.
    m_saturation = m_luminance <= 0.5f ? d / static_cast<float>(sum) : d / static_cast<float>(510 - sum);
    const float rc = static_cast<float>(mx - r) / d, gc = static_cast<float>(mx - g) / d,
                bc = static_cast<float>(mx - b) / d;
    // These tests aren't exclusive; on a tie the last match wins. Yellow (255, 255, 0) first gets
    // (6 + 1 - 0) * 60 = 420, then (2 + 0 - 1) * 60 = 60, the same angle.
    if (r == mx) m_hue = (6.0f + bc - gc) * 60.0f;
    if (g == mx) m_hue = (2.0f + rc - bc) * 60.0f;
    if (b == mx) m_hue = (4.0f + gc - rc) * 60.0f;
    // Only values above 360 are reduced, so pure red keeps 360 rather than 0; ToRGB reaches the
    // same colour from either.
    if (m_hue > 360.0f) m_hue -= 360.0f;
  }
  m_bIsHLS = true;
}

// Gives one channel's byte from its shifted hue: rising from fM1 to fM2 up to 60 degrees, flat at
// fM2 until 180, falling to fM1 at 240, then flat. A hue of 30 lands halfway.
unsigned char CColor::ToRGB1(float fM1, float fM2, float fHue) {
  if (fHue > 360.0f)
    fHue -= 360.0f;
  else if (fHue < 0.0f)
    fHue += 360.0f;
  float v;
  if (fHue < 60.0f)
    v = fM1 + (fM2 - fM1) * fHue / 60.0f;
  else if (fHue < 180.0f)
    v = fM2;
  else if (fHue < 240.0f)
    v = fM1 + (fM2 - fM1) * (240.0f - fHue) / 60.0f;
  else
    v = fM1;
  const float scaled = v * 255.0f;
  // out-of-range values (a luminance above 1) keep their low byte
  if (!(scaled > -2147483648.0f && scaled < 2147483648.0f)) return 0;
  return static_cast<unsigned char>(static_cast<int>(scaled) & 0xFF);
}

void CColor::ToRGB() const {
  if (m_bIsRGB) return;
  int r, g, b;
  // Without saturation the hue has no effect and the three channels share the luminance: 0.5 gives
  // 127, as the cast truncates.
  if (m_saturation == 0.0f) {
    const float scaled = m_luminance * 255.0f;
    r = g = b = (scaled > -2147483648.0f && scaled < 2147483648.0f) ? (static_cast<int>(scaled) & 0xFF) : 0;
  } else {
    // m2 is the highest and m1 the lowest channel level. Luminance 0.5, saturation 1 and hue 120
    // give m2 = 1 and m1 = 0; the shifted hues 240, 120 and 0 then yield 0, 255 and 0, pure green.
    const float m2 = m_luminance <= 0.5f ? m_luminance * (1.0f + m_saturation)
                                         : m_luminance + m_saturation - m_luminance * m_saturation;
    const float m1 = 2.0f * m_luminance - m2;
    r = ToRGB1(m1, m2, m_hue + 120.0f);
    g = ToRGB1(m1, m2, m_hue);
    b = ToRGB1(m1, m2, m_hue - 120.0f);
  }
  m_colour = (m_colour & 0xFF000000ul) | static_cast<unsigned long>(r) | (static_cast<unsigned long>(g) << 8) |
             (static_cast<unsigned long>(b) << 16);
  m_bIsRGB = true;
}

// Writes red first, the reverse of the packed byte order: 0x0000FF becomes "FF0000".
CString CColor::GetString() const {
  ToRGB();
  CString s;
  s.Format(u"%02X%02X%02X", GetRed(), GetGreen(), GetBlue());
  return s;
}

// Expects three hexadecimal fields in red, green, blue order, with optional blanks before a field
// and no leading "#". "FF 80 0" gives 255, 128, 0; text after the third field is ignored. Null
// returns false and leaves the colour as it was.
bool CColor::SetString(const char16_t* pszText) {
  if (!pszText) return false;
  const char16_t* p = pszText;
  int r = 0, g = 0, b = 0;
  if (!ReadHexField(p, r) || !ReadHexField(p, g) || !ReadHexField(p, b)) {
    m_colour &= 0xFF000000ul;
    return false;
  }
  SetRGB(r, g, b);
  return true;
}

CColor CColor::FromString(const char16_t* pszText) {
  CColor c(0);
  c.SetString(pszText);
  return c;
}

CString CColor::GetName() const {
  ToRGB();
  // Searching from the end decides between names that share a value: 0xFFFF00 yields "cyan", not
  // "aqua", and 0xFF00FF yields "magenta", not "fuchsia". The comparison takes in the top byte, so
  // a value with that byte set gets no name.
  for (int i = 139; i >= 0; --i)
    if (m_namedColor[i].clr == m_colour) return CString(m_namedColor[i].pszName);
  return CString(u"#") + GetString();
}

// A bad index falls back to the first row's name, matching the fallback colour in
// GetColorFromIndex.
const char16_t* CColor::GetNameFromIndex(int i) { return (i >= 0 && i < 140) ? m_namedColor[i].pszName : u"aliceblue"; }

CColor CColor::GetColorFromIndex(int i) { return CColor((i >= 0 && i < 140) ? m_namedColor[i].clr : 0xFFF8F0ul); }
