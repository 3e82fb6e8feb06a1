/*
 * Maps a step number to a packed colour along a ramp. A ramp given an end colour and a step count
 * repeats or runs back and forth between its ends; one given increments per channel has no end and
 * wraps or reflects its values. The Init functions store the start and the increments, and
 * GetColor works from the step alone, so steps can be asked for in any order. CColorRayStep uses
 * the distance from a centre as the step, which gives rings.
 */
#include "ColorStep.h"

#include <cmath>

namespace {

int Channel(unsigned long clr, int shift) { return static_cast<int>((clr >> shift) & 0xFF); }

// Truncation toward zero; a value beyond int (a ramp of 0 steps has
// infinite increments) counts as 0.
int Trunc(float v) {
  // The test is negated so that NaN, which fails both comparisons, also ends up as 0.
  if (!(v > -2147483648.0f && v < 2147483648.0f)) return 0;
  return static_cast<int>(v);
}

unsigned long Compose(int r, int g, int b) {
  return static_cast<unsigned long>(r & 0xFF) | (static_cast<unsigned long>(g & 0xFF) << 8) |
         (static_cast<unsigned long>(b & 0xFF) << 16);
}

// The sign of the factor is dropped and results are capped: 0.5 turns 255 into 127, and 2 turns
// 200 into 255.
unsigned long Scaled(unsigned long clr, float fFactor) {
  const float f = std::fabs(fFactor);
  int c[3];
  for (int i = 0; i < 3; ++i) {
    const float v = f * static_cast<float>(Channel(clr, i * 8));
    c[i] = v >= 255.0f ? 255 : Trunc(v);
  }
  return Compose(c[0], c[1], c[2]);
}

}  // namespace

CColorStep::CColorStep() { InitColorRange(0xFFFFFFul, 0ul, 256, true); }

CColorStep::CColorStep(unsigned long clrStart, unsigned long clrEnd, int iSteps, bool bSmooth) {
  InitColorRange(clrStart, clrEnd, iSteps, bSmooth);
}

CColorStep::CColorStep(unsigned long clrStart, float fRedStep, float fGreenStep, float fBlueStep, bool bSmooth) {
  InitColorRange(clrStart, fRedStep, fGreenStep, fBlueStep, bSmooth);
}

void CColorStep::InitColorRange(unsigned long clrStart, unsigned long clrEnd, int iSteps, bool bSmooth) {
  m_clrStart = clrStart;
  m_clrEnd = clrEnd;
  // A count of 0 selects the unbounded mode. The increments then become infinite or NaN, Trunc
  // makes their products 0, and the ramp stays at its start colour.
  m_iSteps = iSteps == 0 ? kUnbounded : iSteps;
  const float n = static_cast<float>(iSteps);
  m_fRedStep = static_cast<float>(Channel(clrEnd, 0) - Channel(clrStart, 0)) / n;
  m_fGreenStep = static_cast<float>(Channel(clrEnd, 8) - Channel(clrStart, 8)) / n;
  m_fBlueStep = static_cast<float>(Channel(clrEnd, 16) - Channel(clrStart, 16)) / n;
  m_iCurStep = 0;
  m_bSmooth = bSmooth;
}

void CColorStep::InitColorRange(unsigned long clrStart, float fRedStep, float fGreenStep, float fBlueStep,
                                bool bSmooth) {
  m_clrStart = clrStart;
  m_clrEnd = 0;
  m_iSteps = kUnbounded;
  m_fRedStep = fRedStep;
  m_fGreenStep = fGreenStep;
  m_fBlueStep = fBlueStep;
  m_iCurStep = 0;
  m_bSmooth = bSmooth;
}

void CColorStep::InitColorRange(unsigned long clrStart, float fFactor, int iSteps, bool bSmooth) {
  InitColorRange(clrStart, Scaled(clrStart, fFactor), iSteps, bSmooth);
}

void CColorStep::InitColorRange(float fFactor, unsigned long clrEnd, int iSteps, bool bSmooth) {
  InitColorRange(Scaled(clrEnd, fFactor), clrEnd, iSteps, bSmooth);
}

unsigned long CColorStep::GetColor(int iStep) const {
  const float inc[3] = {m_fRedStep, m_fGreenStep, m_fBlueStep};
  int c[3];
  if (m_iSteps != kUnbounded) {
    // a count of -1 would divide by zero: the ramp then stays at its start
    const long long n = static_cast<long long>(m_iSteps) + 1;
    // The period is one more than the step count, so both ends are shown. From 0 to 255 in 5 steps
    // the increment is 51; step 7 gives q = 1 and p = 1, hence 255 - 51 = 204 when smooth and 51
    // when not.
    const long long q = n == 0 ? 0 : iStep / n, p = n == 0 ? 0 : iStep % n;
    const bool back = m_bSmooth && (q % 2 != 0);
    for (int i = 0; i < 3; ++i) {
      const int d = Trunc(static_cast<float>(p) * inc[i]);
      c[i] = back ? Channel(m_clrEnd, i * 8) - d : Channel(m_clrStart, i * 8) + d;
    }
  } else {
    for (int i = 0; i < 3; ++i) {
      // Unsigned addition wraps where int would overflow, which huge steps can reach.
      int v = static_cast<int>(static_cast<unsigned>(Channel(m_clrStart, i * 8)) +
                               static_cast<unsigned>(Trunc(static_cast<float>(iStep) * inc[i])));
      if (m_bSmooth) {
        // Reflects in blocks of 256: 300 lies in the odd block with remainder 44, so it becomes
        // 255 - 44 = 211. Taking the magnitude as unsigned also covers the lowest int.
        const unsigned a = v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
        c[i] = ((a / 256) % 2 != 0) ? 255 - static_cast<int>(a % 256) : static_cast<int>(a % 256);
      } else {
        // Compose keeps the low byte, so 300 jumps to 44.
        c[i] = v;
      }
    }
  }
  return Compose(c[0], c[1], c[2]);
}

CColorRayStep::CColorRayStep() = default;

CColorRayStep::CColorRayStep(unsigned long clrStart, unsigned long clrEnd, int iSteps, CPoint ptCenter, bool bSmooth) {
  InitColorRayRange(clrStart, clrEnd, iSteps, ptCenter, bSmooth);
}

CColorRayStep::CColorRayStep(unsigned long clrStart, CPoint ptCenter, float fRedStep, float fGreenStep, float fBlueStep,
                             bool bSmooth) {
  InitColorRayRange(clrStart, ptCenter, fRedStep, fGreenStep, fBlueStep, bSmooth);
}

void CColorRayStep::InitColorRayRange(unsigned long clrStart, unsigned long clrEnd, int iSteps, CPoint ptCenter,
                                      bool bSmooth) {
  m_Step.InitColorRange(clrStart, clrEnd, iSteps, bSmooth);
  m_ptCenter = ptCenter;
}

void CColorRayStep::InitColorRayRange(unsigned long clrStart, CPoint ptCenter, float fRedStep, float fGreenStep,
                                      float fBlueStep, bool bSmooth) {
  m_Step.InitColorRange(clrStart, fRedStep, fGreenStep, fBlueStep, bSmooth);
  m_ptCenter = ptCenter;
}

unsigned long CColorRayStep::GetColor(int x, int y) const {
  // Working in float keeps the squares from overflowing int. An offset of (3, 4) has distance 5
  // and takes step 5.
  const float dx = static_cast<float>(x - m_ptCenter.x), dy = static_cast<float>(y - m_ptCenter.y);
  return m_Step.GetColor(Trunc(std::sqrt(dx * dx + dy * dy)));
}
