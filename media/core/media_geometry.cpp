#include "media/core/media_geometry.h"

void Media_MakeGrips(const KL_RECT& rect, std::vector<KL_RECT>& grips) {
  const int mx = (rect.left + rect.right) / 2;
  const int my = (rect.top + rect.bottom) / 2;
  const int centres[8][2] = {
      {rect.left, rect.top},     {mx, rect.top},    {rect.right, rect.top},   {rect.right, my},
      {rect.right, rect.bottom}, {mx, rect.bottom}, {rect.left, rect.bottom}, {rect.left, my}};
  for (const auto& c : centres) {
    KL_RECT grip;
    grip.left = c[0] - 3;
    grip.top = c[1] - 3;
    grip.right = c[0] + 3;
    grip.bottom = c[1] + 3;
    grips.push_back(grip);
  }
}

int Media_EqualStringArrays(const CKL_WideStringArray& first, const CKL_WideStringArray& second) {
  if (first.GetSize() != second.GetSize()) return 0;
  for (int i = 0; i < first.GetSize(); ++i) {
    if (!(first[i] == second[i])) return 0;
  }
  return 1;
}

int Media_FloatsNear(float a, float b) { return b >= a - 0.5f && b <= a + 0.5f ? 1 : 0; }
