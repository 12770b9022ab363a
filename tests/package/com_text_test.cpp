/*
 * Covers the two value types that carry text across the interfaces: the raw BSTR with its owner
 * BStr, and Variant. The raw strings are freed by hand, while an owner frees what it holds unless
 * the string is detached first.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/com/bstr.h"
#include "platform/com/variant.h"
#include "tests/package/message_of.h"

namespace kavron::com {
namespace {

using namespace std::string_literals;

TEST(Bstr, HoldsItsLengthAndAnyBytes) {
  // The literal is split because "\01111" would begin with the octal escape \011. The s suffix
  // keeps the bytes after the zero, where a plain C string would stop.
  const std::string text =
      "4111\0"
      "1111 ü"s;
  BSTR s = SysAllocString(text);
  EXPECT_EQ(SysStringLen(s), text.size());
  EXPECT_EQ(BstrView(s), text);
  EXPECT_EQ(s[text.size()], '\0');  // terminated, for readers that expect it
  SysFreeString(s);

  BSTR empty = SysAllocString("");
  // Empty text still gets an allocation, unlike a null BSTR, and must be freed.
  EXPECT_NE(empty, nullptr);
  EXPECT_EQ(SysStringLen(empty), 0u);
  SysFreeString(empty);
}

TEST(Bstr, NullIsTheEmptyText) {
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  EXPECT_EQ(BstrView(nullptr), "");
  SysFreeString(nullptr);
  EXPECT_EQ(BStr().str(), "");
}

TEST(Bstr, OwnerCopiesMovesAndHandsOver) {
  BStr original("approved");
  BStr copy = original;
  // A copy has its own buffer, so each owner frees its own.
  EXPECT_NE(copy.get(), original.get());
  EXPECT_EQ(copy.str(), "approved");
  BStr moved = std::move(copy);
  EXPECT_EQ(moved.str(), "approved");
  EXPECT_EQ(copy.get(), nullptr);  // a moved-from owner is empty

  // An out parameter: the held string is freed and the slot is filled by the callee.
  *moved.out() = SysAllocString("declined");
  EXPECT_EQ(moved.str(), "declined");

  // Detach gives up ownership and Attach takes it over, so the string is freed once, by adopted.
  BSTR raw = moved.Detach();
  EXPECT_EQ(moved.get(), nullptr);
  const BStr adopted = BStr::Attach(raw);
  EXPECT_EQ(adopted.str(), "declined");
}

TEST(Variant, HoldsTheKindsTheInterfacesPass) {
  EXPECT_EQ(Variant().type(), VarType::Empty);
  EXPECT_EQ(Variant(std::int16_t{-7}).type(), VarType::Int16);
  // 70000 does not fit in 16 bits, whose largest value is 32767.
  EXPECT_EQ(Variant(std::int32_t{70000}).type(), VarType::Int32);
  EXPECT_EQ(Variant("x").type(), VarType::Text);
  EXPECT_EQ(Variant::Missing().type(), VarType::Error);

  EXPECT_EQ(Variant().text(), "");
  EXPECT_EQ(Variant("1001").text(), "1001");
  EXPECT_EQ(Variant(std::int16_t{-7}).text(), "-7");
  EXPECT_EQ(Variant(std::int16_t{-7}).integer(), -7);
  EXPECT_EQ(Variant(std::int32_t{70000}).integer(), 70000);

  // Missing marks an omitted argument and differs from an empty Variant.
  EXPECT_TRUE(Variant::Missing().IsMissing());
  EXPECT_FALSE(Variant().IsMissing());
}

TEST(Variant, OtherReadsAreATypeMismatch) {
  using package_test::MessageOf;
  // Text is not converted to a number, even when it holds digits, though integers do read as text.
  EXPECT_EQ(MessageOf([] { (void)Variant("12").integer(); }), "Type mismatch");
  EXPECT_EQ(MessageOf([] { (void)Variant().integer(); }), "Type mismatch");
  EXPECT_EQ(MessageOf([] { (void)Variant::Missing().text(); }), "Type mismatch");
}

TEST(Variant, CopiesItsText) {
  Variant original("first");
  Variant copy = original;
  original = Variant("second");
  EXPECT_EQ(copy.text(), "first");
  EXPECT_EQ(original.text(), "second");
}

}  // namespace
}  // namespace kavron::com
