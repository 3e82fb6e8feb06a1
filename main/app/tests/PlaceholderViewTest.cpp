/*
 * Creates four views from the type table through their runtime classes, places them in one top
 * window and compares its saved picture with a stored one.
 */
#include <gtest/gtest.h>

#include "GoldenImage.h"
#include "IoViewPlaceholder.h"
#include "IoViewTypes.h"
#include "WidgetTestSupport.h"

namespace {

// Four registry rows created by class, as a page would create them, each
// drawing its type name.
TEST(PlaceholderView, RowsCreatedByClassDrawTheirNames) {
  wtest::CTopWnd top;
  ASSERT_TRUE(top.Make(0, 0, 400, 120));
  const int kRows[] = {0, 7, 46, 57};
  for (int i = 0; i < 4; ++i) {
    CObject* object = g_aIoViewTypes[kRows[i]].m_pRuntimeClass->CreateObject();
    auto* view = dynamic_cast<CView*>(object);
    ASSERT_NE(view, nullptr);
    // Two columns and two rows of 200 by 60 cells, each view one pixel short: i = 3 gives (200,
    // 60, 399, 119).
    CRect rc((i % 2) * 200, (i / 2) * 60, (i % 2) * 200 + 199, (i / 2) * 60 + 59);
    ASSERT_TRUE(view->Create(nullptr, u"", WS_CHILD | WS_VISIBLE, rc, &top, 100 + i, nullptr));
    EXPECT_EQ(GetIoViewTypeInfo(view), &g_aIoViewTypes[kRows[i]]);
  }
  // Lets the views paint before the window is saved.
  wtest::Pump();
  const auto file = wtest::PictureFile("term_app_placeholder_views.png");
  ASSERT_TRUE(QtSaveWindowImage(top.m_hWnd, file.u16string().c_str()));
  EXPECT_TRUE(qtest::MatchesGolden(file, "term_app/placeholder-views", {16, 200}));
}

}  // namespace
