// Colour sequences by step: a ramp between two colours over a number of steps
// (repeating as a saw-tooth or running back and forth), or an unbounded
// sequence with fixed increments per step (wrapping or folding at the channel
// limits); and the same evaluated at the distance from a centre point.
#pragma once

#include "Geometry.h"
#include "WinDef.h"

class CColorStep {
 public:
  static constexpr int kUnbounded = 0x7FFFFFFF;

  CColorStep();
  CColorStep(unsigned long clrStart, unsigned long clrEnd, int iSteps, bool bSmooth);
  CColorStep(unsigned long clrStart, float fRedStep, float fGreenStep, float fBlueStep, bool bSmooth);
  virtual ~CColorStep() = default;
  CColorStep(const CColorStep&) = default;
  CColorStep& operator=(const CColorStep&) = default;

  void InitColorRange(unsigned long clrStart, unsigned long clrEnd, int iSteps, bool bSmooth);
  void InitColorRange(unsigned long clrStart, float fRedStep, float fGreenStep, float fBlueStep, bool bSmooth);
  // From start to start scaled by |fFactor| (each channel at most 255).
  void InitColorRange(unsigned long clrStart, float fFactor, int iSteps, bool bSmooth);
  // From end scaled by |fFactor| to end.
  void InitColorRange(float fFactor, unsigned long clrEnd, int iSteps, bool bSmooth);

  unsigned long GetColor(int iStep) const;
  unsigned long GetColor() const { return GetColor(m_iCurStep); }
  unsigned long NextColor() { return GetColor(m_iCurStep++); }
  void ResetStep() { m_iCurStep = 0; }
  void SetColorSmooth(bool bSmooth) { m_bSmooth = bSmooth; }

  int GetStepCount() const { return m_iSteps; }

 private:
  unsigned long m_clrStart = 0;
  unsigned long m_clrEnd = 0;
  int m_iSteps = 0;
  float m_fRedStep = 0, m_fGreenStep = 0, m_fBlueStep = 0;
  int m_iCurStep = 0;
  bool m_bSmooth = true;
};

class CColorRayStep {
 public:
  CColorRayStep();
  CColorRayStep(unsigned long clrStart, unsigned long clrEnd, int iSteps, CPoint ptCenter, bool bSmooth);
  CColorRayStep(unsigned long clrStart, CPoint ptCenter, float fRedStep, float fGreenStep, float fBlueStep,
                bool bSmooth);

  void InitColorRayRange(unsigned long clrStart, unsigned long clrEnd, int iSteps, CPoint ptCenter, bool bSmooth);
  void InitColorRayRange(unsigned long clrStart, CPoint ptCenter, float fRedStep, float fGreenStep, float fBlueStep,
                         bool bSmooth);

  // The step at the whole distance of the point from the centre.
  unsigned long GetColor(int x, int y) const;
  unsigned long GetColor(CPoint pt) const { return GetColor(pt.x, pt.y); }

 private:
  CPoint m_ptCenter{0, 0};
  CColorStep m_Step;
};
