// The interactive form: its notify, its scripts and its form state.
#include "forms/creader_interform.h"

#include <gtest/gtest.h>

TEST(InterFormTest, StateStartsUnmodified) {
  CReader_InterFormState state;
  EXPECT_EQ(state.IsFormModified(), 0);
  state.SetModified();
  EXPECT_EQ(state.IsFormModified(), 1);
  state.ClearModified();
  EXPECT_EQ(state.IsFormModified(), 0);
}
