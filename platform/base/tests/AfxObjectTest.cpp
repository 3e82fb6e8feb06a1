/*
 * Checks run-time type records, exceptions thrown as pointers, and trace output. Three small
 * classes sit under CObject, each declared with a different macro, so one test can compare what
 * each level of support allows. The macros at global scope fill in the records that RUNTIME_CLASS
 * and the lookup by name then find. The trace test changes the process environment and clears it
 * again.
 */
#include "AfxObject.h"

#include <gtest/gtest.h>

namespace {

class CShape : public CObject {
  DECLARE_DYNAMIC(CShape)
};
class CCircle : public CShape {
  DECLARE_DYNCREATE(CCircle)
 protected:
  // Creation still works with a protected constructor, since it runs through the class record and
  // not through a public call.
  CCircle() = default;

 public:
  int radius = 3;
};
class CSquare : public CShape {
  DECLARE_SERIAL(CSquare)
 public:
  CSquare() = default;
};

}  // namespace

IMPLEMENT_DYNAMIC(CShape, CObject)
IMPLEMENT_DYNCREATE(CCircle, CShape)
IMPLEMENT_SERIAL(CSquare, CShape, 1)

namespace {

TEST(AfxObject, RuntimeClassesAndCreation) {
  CObject* o = RUNTIME_CLASS(CCircle)->CreateObject();
  ASSERT_NE(o, nullptr);
  EXPECT_TRUE(o->IsKindOf(RUNTIME_CLASS(CCircle)));
  EXPECT_TRUE(o->IsKindOf(RUNTIME_CLASS(CShape)));
  EXPECT_TRUE(o->IsKindOf(RUNTIME_CLASS(CObject)));
  EXPECT_FALSE(o->IsKindOf(RUNTIME_CLASS(CSquare)));
  EXPECT_STREQ(o->GetRuntimeClass()->m_lpszClassName, "CCircle");
  EXPECT_EQ(o->GetRuntimeClass()->m_nObjectSize, static_cast<int>(sizeof(CCircle)));
  CCircle* c = DYNAMIC_DOWNCAST(CCircle, o);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->radius, 3);
  EXPECT_EQ(DYNAMIC_DOWNCAST(CSquare, o), nullptr);
  EXPECT_EQ(DYNAMIC_DOWNCAST(CSquare, static_cast<CObject*>(nullptr)), nullptr);
  EXPECT_FALSE(o->IsSerializable());
  delete o;

  // DECLARE_DYNAMIC gives type checks but no factory, so the result is null instead of an object.
  EXPECT_EQ(RUNTIME_CLASS(CShape)->CreateObject(), nullptr);  // not creatable
  EXPECT_EQ(CRuntimeClass::FromName("CSquare"), RUNTIME_CLASS(CSquare));
  EXPECT_EQ(CRuntimeClass::FromName(u"CCircle"), RUNTIME_CLASS(CCircle));
  EXPECT_EQ(CRuntimeClass::FromName("CNothing"), nullptr);
  CObject* s = CRuntimeClass::CreateObject("CSquare");
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->IsSerializable());
  EXPECT_EQ(s->GetRuntimeClass()->m_wSchema, 1u);
  delete s;
  EXPECT_TRUE(RUNTIME_CLASS(CInvalidArgException)->IsDerivedFrom(RUNTIME_CLASS(CException)));
}

TEST(AfxObject, ExceptionsArePointersWithMessages) {
  try {
    AfxThrowInvalidArgException();
  } catch (CException* e) {
    char16_t text[64];
    EXPECT_TRUE(e->GetErrorMessage(text, 64));
    EXPECT_EQ(CString(text), u"Encountered an improper argument.");
    // The size counts the terminator: 5 leaves room for four characters, "Enco".
    EXPECT_TRUE(e->GetErrorMessage(text, 5));  // truncated, terminated
    EXPECT_EQ(CString(text), u"Enco");
    e->Delete();
  }
  bool caught = false;
  // The thrown type doesn't match the first handler, so control must fall through to AND_CATCH;
  // only that one sets caught.
  TRY { AfxThrowNotSupportedException(); }
  CATCH(CMemoryException, e) { e->Delete(); }
  AND_CATCH(CNotSupportedException, e) {
    caught = true;
    e->Delete();
  }
  END_CATCH
  EXPECT_TRUE(caught);
}

TEST(AfxObject, TraceWritesOnlyWhenSwitchedOn) {
  // Cleared first, so a value inherited from the shell can't make the hidden line appear.
  unsetenv("QTERM_TRACE");
  testing::internal::CaptureStderr();
  TRACE(u"hidden %d\n", 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  setenv("QTERM_TRACE", "1", 1);
  testing::internal::CaptureStderr();
  CString name(u"名");
  TRACE(u"shown %d %s\n", 2, name);
  TRACE("narrow %s\n", "x");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "shown 2 \xE5\x90\x8D\nnarrow x\n");
  unsetenv("QTERM_TRACE");
  VERIFY(true);
  ASSERT(1 + 1 == 2);
}

}  // namespace
