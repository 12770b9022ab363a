/*
 * Lists the properties once, by access, and expands the lists into compile-time checks of the
 * overloads and into a table of callable reads and writes. The tests connect a TVPOS to a
 * FakeVpos, walk the slot table or a method table, and look up the matching entry by name. Before
 * each checked read or method call the server's record is cleared, so afterwards it must hold
 * exactly the expected slot index. Writes are checked in the record of the late-bound calls
 * instead. The last part finds the number of entries in the sub-object interfaces by calling
 * vtable entries directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "package/kavrontclib_tlb.h"
#include "package/tvpos.h"
#include "tests/package/fake_vpos.h"
#include "tests/package/test_dispatch.h"
#include "tests/package/vpos_slots.h"

// TVPOS against a server object whose vtable is built from the published slot table
// (fake_vpos.h), not from the IVPOS declaration: each read and each method must land
// in the slot the table gives, and no write may touch the vtable.
namespace kavron::package_test {
namespace {

using KAVRONTCLib_TLB::TVPOS;

// The 101 properties by access, as published.
// clang-format off
#define KAVRON_READ_WRITE(X) \
  X(cardnumber) X(expmonth) X(expyear) X(first_name) X(last_name) X(authcode) X(gateid) X(cardtype) \
  X(cashback) X(points) X(sigdata) X(filetype) X(fileformat) X(filename)
// A name belongs in one of the three lists only, since the probes below define templates named
// after it and a second listing would define them twice.
#define KAVRON_READ_ONLY(X) \
  X(senddata) X(recvdata) X(avs) X(cvv2reply) X(approved) X(declinecode) X(strErrMsg) \
  X(track1present) X(track2present) X(imagedata) X(strRetMsg) X(corporatecardindicator) X(level) \
  X(bal) X(due) X(cardamt) X(merchantid) X(terminalid) X(tec_displaytext) X(tec_traceid) \
  X(tec_transactiondatetime) X(tec_approvalcode) X(tec_writername) X(tec_transactionstatus) \
  X(tec_imagestatus) X(tec_denialrecordnumber) X(tec_echodata) X(ecc_financialinstitution) \
  X(ecc_referencenumber) X(ecc_addlreceiptinfo) X(ecc_transactiondatetime) X(ecc_lanenumber) \
  X(ecc_message1) X(ecc_message2) X(ecc_message3) X(ecc_printreceipt) X(ecc_printrespdesc) \
  X(ecc_returncheckservicecharge) X(ecc_responsecode) X(ecc_thirdpartyref) X(refund)
// The lists hold 14, 41 and 46 names, 101 together, the total the first test expects.
#define KAVRON_WRITE_ONLY(X) \
  X(clientid) X(siteid) X(priceid) X(password) X(transtype) X(amount) X(trackdata) X(pinblockdata) \
  X(username) X(client_transref) X(cvv2) X(gratuity) X(address) X(city) X(country) X(email) \
  X(micrdata) X(phone) X(state) X(shipdate) X(zip) X(cardpresent) X(allow_duplicates) X(batchnumber) \
  X(devicename) X(imagedatapathname) X(processor) X(servername) X(imageflag) X(po) X(salestax) \
  X(salestaxtype) X(corporatecard) X(timeout) X(blind_credit) X(egoodsindicator) X(installmentcount) \
  X(installmentseqno) X(oldcardpan) X(quasicash) X(readerpresent) X(recurring) X(key) X(ver) \
  X(product) X(withrefund)
// clang-format on

// Access: a readable property has the reading overload, a writable one the writing one.
#define KAVRON_ACCESS_PROBES(name)                                             \
  template <class T>                                                           \
  constexpr bool kReads_##name = requires(T & vpos) {                          \
    vpos.name();                                                               \
  };                                                                           \
  template <class T>                                                           \
  constexpr bool kWrites_##name = requires(T & vpos, std::string_view value) { \
    vpos.name(value);                                                          \
  };
// The probes must be expanded before the assertions that use them. They are templates so that a
// call that does not compile gives false instead of stopping the build. This lets the lists also
// assert what is absent: a writing overload added to a read-only property fails here until its
// name is moved.
KAVRON_READ_WRITE(KAVRON_ACCESS_PROBES)
KAVRON_READ_ONLY(KAVRON_ACCESS_PROBES)
KAVRON_WRITE_ONLY(KAVRON_ACCESS_PROBES)
#define KAVRON_IS_READ_WRITE(name) static_assert(kReads_##name<TVPOS> && kWrites_##name<TVPOS>, #name);
#define KAVRON_IS_READ_ONLY(name) static_assert(kReads_##name<TVPOS> && !kWrites_##name<TVPOS>, #name);
#define KAVRON_IS_WRITE_ONLY(name) static_assert(!kReads_##name<TVPOS> && kWrites_##name<TVPOS>, #name);
KAVRON_READ_WRITE(KAVRON_IS_READ_WRITE)
KAVRON_READ_ONLY(KAVRON_IS_READ_ONLY)
KAVRON_WRITE_ONLY(KAVRON_IS_WRITE_ONLY)

// Every read gives text but the two track flags, 32-bit integers.
static_assert(std::is_same_v<decltype(std::declval<TVPOS&>().cardnumber()), std::string>);
// declval lets the return type be checked without a TVPOS object or a server.
static_assert(std::is_same_v<decltype(std::declval<TVPOS&>().track1present()), std::int32_t>);
static_assert(std::is_same_v<decltype(std::declval<TVPOS&>().track2present()), std::int32_t>);

// The overload is chosen by the return type of the read, so the text shows the type as well. The
// integer 1020 becomes "integer 1020", which a property returning text cannot match by accident.
std::string Rendered(const std::string& text) { return text; }
std::string Rendered(std::int32_t number) { return "integer " + std::to_string(number); }

// One property with its two accesses as plain function pointers. A null pointer means that the
// access does not exist, so check it, or pick the entry by slot kind, before calling.
struct Property {
  std::string_view name;
  std::string (*read)(TVPOS&);
  void (*write)(TVPOS&, std::string_view);
};

// The lambdas capture nothing, so they convert to the function pointers in Property.
#define KAVRON_READER(name) [](TVPOS& vpos) { return Rendered(vpos.name()); }
#define KAVRON_WRITER(name) [](TVPOS& vpos, std::string_view value) { vpos.name(value); }
// Each row ends with its own comma, so the expanded lists can stand side by side in one
// initializer.
#define KAVRON_RW_PROPERTY(name) {#name, KAVRON_READER(name), KAVRON_WRITER(name)},
#define KAVRON_RO_PROPERTY(name) {#name, KAVRON_READER(name), nullptr},
#define KAVRON_WO_PROPERTY(name) {#name, nullptr, KAVRON_WRITER(name)},
// Entries are found by name, so their order carries no meaning.
const Property kProperties[] = {KAVRON_READ_WRITE(KAVRON_RW_PROPERTY) KAVRON_READ_ONLY(KAVRON_RO_PROPERTY)
                                    KAVRON_WRITE_ONLY(KAVRON_WO_PROPERTY)};

// Throws for an unknown name, so a slot without a matching property fails the test instead of
// reading past the array. The reference stays valid, as kProperties lives as long as the program.
const Property& PropertyNamed(std::string_view name) {
  const auto found = std::find_if(std::begin(kProperties), std::end(kProperties),
                                  [name](const Property& p) { return p.name == name; });
  if (found == std::end(kProperties)) throw std::out_of_range(std::string(name));
  return *found;
}

// Gives an address as decimal text, so that sub-objects can be compared as strings like the other
// results.
std::string Address(const void* object) { return std::to_string(reinterpret_cast<std::uintptr_t>(object)); }

// The nine methods, each called in every form it has; the text shows what came back.
struct Method {
  // Must be spelled as in the slot table, where the tests look it up.
  std::string_view name;
  std::string (*call)(TVPOS&);
};
// Joins the return value and the output, so one comparison checks both. For slot 7 the text is
// "2007 output of slot 7".
#define KAVRON_WITH_OUTPUT(name)                            \
  {                                                         \
#name, [](TVPOS& vpos) {                                  \
     com::Variant output;                                    \
     const std::int16_t result = vpos.name(output);          \
     return std::to_string(result) + " " + output.text();    \
   } \
  }
// The returned holder is a temporary. It gives its reference back when the return statement is
// done, after the address has become text.
#define KAVRON_SUB_OBJECT(name)                                    \
  {                                                                \
#name, [](TVPOS & vpos) { return Address(vpos.name().get()); } \
  }
const Method kMethods[] = {
    KAVRON_WITH_OUTPUT(process_transaction),
    KAVRON_WITH_OUTPUT(close_batch),
    KAVRON_WITH_OUTPUT(Download),
    KAVRON_WITH_OUTPUT(Upload),
    {"initialize",
     [](TVPOS& vpos) {
       // There is no result to show, so a fixed text stands for having returned.
       vpos.initialize();
       return std::string("done");
     }},
    KAVRON_SUB_OBJECT(hotel),
    KAVRON_SUB_OBJECT(autorental),
    KAVRON_SUB_OBJECT(ebt),
    KAVRON_SUB_OBJECT(check),
};
// The argument-free forms of the methods with an output variant.
const Method kShortForms[] = {
    {"process_transaction", [](TVPOS& vpos) { return std::to_string(vpos.process_transaction()); }},
    {"close_batch", [](TVPOS& vpos) { return std::to_string(vpos.close_batch()); }},
    {"Download", [](TVPOS& vpos) { return std::to_string(vpos.Download()); }},
    {"Upload", [](TVPOS& vpos) { return std::to_string(vpos.Upload()); }},
};

// Collects the members of one kind from the slot table. The set makes comparisons independent of
// order, and it holds views of the table's names, not copies.
std::set<std::string_view> NamesOf(SlotKind kind) {
  std::set<std::string_view> names;
  for (const VposSlot& slot : kVposSlots) {
    if (slot.kind == kind) names.insert(slot.member);
  }
  return names;
}

TEST(IvposVtable, PropertiesAreThoseOfTheSlotTable) {
  std::set<std::string_view> readable = NamesOf(SlotKind::kGetText);
  // Both kinds of read count as readable, because the property table does not tell them apart.
  readable.merge(NamesOf(SlotKind::kGetInt32));
  std::set<std::string_view> read, written;
  for (const Property& property : kProperties) {
    if (property.read) read.insert(property.name);
    if (property.write) written.insert(property.name);
  }
  // Sets would hide a duplicate, so the array's size is checked too. The 14 read-write names go
  // into both sets, which makes 55 readable and 60 writable names.
  EXPECT_EQ(std::size(kProperties), 101u);
  EXPECT_EQ(read, readable);
  EXPECT_EQ(written, NamesOf(SlotKind::kPut));
}

TEST(IvposVtable, EachReadLandsInItsSlot) {
  FakeVpos server;
  {
    // The inner scope ends the TVPOS before the last check, which expects its reference to be
    // gone.
    TVPOS vpos(nullptr);
    vpos.ConnectTo(server.get());
    for (const VposSlot& slot : kVposSlots) {
      if (slot.kind != SlotKind::kGetText && slot.kind != SlotKind::kGetInt32) continue;
      SCOPED_TRACE(slot.member);
      server.slots_called.clear();
      // FakeVpos builds its answers from the slot index, so a read that lands one slot off returns
      // the wrong text as well as recording the wrong index.
      const std::string expected = slot.kind == SlotKind::kGetText ? "slot " + std::to_string(slot.index)
                                                                   : "integer " + std::to_string(1000 + slot.index);
      EXPECT_EQ(PropertyNamed(slot.member).read(vpos), expected);
      // Comparing the whole vector also catches a read that calls a second slot.
      EXPECT_EQ(server.slots_called, std::vector<int>{slot.index});
    }
  }
  EXPECT_EQ(server.refs, 1u);
}

TEST(IvposVtable, EachMethodLandsInItsSlot) {
  FakeVpos server;
  TestDispatch<KAVRONTCLib_TLB::_Ihotel> hotel(KAVRONTCLib_TLB::IID__Ihotel, {});
  TestDispatch<KAVRONTCLib_TLB::_Iautorental> autorental(KAVRONTCLib_TLB::IID__Iautorental, {});
  TestDispatch<KAVRONTCLib_TLB::_Iebt> ebt(KAVRONTCLib_TLB::IID__Iebt, {});
  TestDispatch<KAVRONTCLib_TLB::_Icheck> check(KAVRONTCLib_TLB::IID__Icheck, {});
  // The keys are the slot indexes of hotel, autorental, ebt and check. The fake looks its object
  // up by the index of the slot called, so they must agree with the slot table.
  server.sub_objects = {{72, &hotel}, {73, &autorental}, {85, &ebt}, {86, &check}};
  {
    TVPOS vpos(nullptr);
    vpos.ConnectTo(server.get());
    int methods = 0;
    for (const Method& method : kMethods) {
      const auto slot = std::find_if(std::begin(kVposSlots), std::end(kVposSlots),
                                     [&method](const VposSlot& s) { return s.member == method.name; });
      // Has to stop the test, since slot is dereferenced below.
      ASSERT_NE(slot, std::end(kVposSlots)) << method.name;
      SCOPED_TRACE(method.name);
      server.slots_called.clear();
      std::string expected = "done";
      if (slot->kind == SlotKind::kMethodWithOutput) {
        expected = std::to_string(2000 + slot->index) + " output of slot " + std::to_string(slot->index);
      } else if (slot->kind == SlotKind::kSubObject) {
        expected = Address(server.sub_objects.at(slot->index));
      } else {
        // Only initialize is left for this branch, and "done" stays its expected text.
        EXPECT_EQ(slot->kind, SlotKind::kMethod);
      }
      EXPECT_EQ(method.call(vpos), expected);
      EXPECT_EQ(server.slots_called, std::vector<int>{slot->index});
      ++methods;
    }
    EXPECT_EQ(methods, 9);
  }
  // Each sub-object reference handed out came back when the caller dropped it.
  for (const auto& [index, object] : server.sub_objects) {
    // The fake adds a reference for the caller, and dropping the holder removes it. Only the
    // test's own reference should then remain, so Release returns 0; a leaked one would make it 1.
    EXPECT_EQ(object->Release(), 0u) << index;
    // Puts the test's own reference back, as the objects live on the stack until the test ends.
    object->AddRef();
  }
  EXPECT_EQ(server.refs, 1u);
}

TEST(IvposVtable, ArgumentFreeFormsCallTheSameSlotAndDropTheOutput) {
  FakeVpos server;
  TVPOS vpos(nullptr);
  vpos.ConnectTo(server.get());
  for (const Method& method : kShortForms) {
    const auto slot = std::find_if(std::begin(kVposSlots), std::end(kVposSlots),
                                   [&method](const VposSlot& s) { return s.member == method.name; });
    ASSERT_NE(slot, std::end(kVposSlots));
    SCOPED_TRACE(method.name);
    server.slots_called.clear();
    server.output_was_missing.clear();
    // The output is dropped, so only the number comes back, 2007 for slot 7.
    EXPECT_EQ(method.call(vpos), std::to_string(2000 + slot->index));
    EXPECT_EQ(server.slots_called, std::vector<int>{slot->index});
    // The server got the placeholder for an omitted optional argument.
    EXPECT_EQ(server.output_was_missing, std::vector<bool>{true});
  }
  // The form with a variable passes that variable, not the placeholder.
  server.output_was_missing.clear();
  com::Variant output;
  EXPECT_EQ(vpos.process_transaction(output), 2007);
  EXPECT_EQ(server.output_was_missing, std::vector<bool>{false});
  EXPECT_EQ(output.text(), "output of slot 7");
}

TEST(IvposVtable, WritesGoThroughIDispatchByNameNeverThroughTheVtable) {
  // The server needs the writable names up front, because its late binding resolves only names it
  // was given.
  std::vector<std::string> names;
  for (std::string_view name : NamesOf(SlotKind::kPut)) names.emplace_back(name);
  FakeVpos server(names);
  TVPOS vpos(nullptr);
  vpos.ConnectTo(server.get());
  for (const VposSlot& slot : kVposSlots) {
    if (slot.kind != SlotKind::kPut) continue;
    SCOPED_TRACE(slot.member);
    server.dispatch.calls.clear();
    // The value contains the name, so a value sent to another property would show.
    const std::string value = "new " + std::string(slot.member);
    PropertyNamed(slot.member).write(vpos, value);
    ASSERT_EQ(server.dispatch.calls.size(), 1u);
    const RecordedCall& call = server.dispatch.calls[0];
    EXPECT_EQ(call.name, slot.member);
    EXPECT_EQ(call.flags, com::DISPATCH_PROPERTYPUT);
    ASSERT_EQ(call.args.size(), 1u);
    EXPECT_EQ(call.args[0].type(), com::VarType::Text);
    EXPECT_EQ(call.args[0].text(), value);
    EXPECT_EQ(call.namedArgs, std::vector<com::DISPID>{com::DISPID_PROPERTYPUT});
  }
  // This record is not cleared between the writes, so being empty here covers them all. Late
  // binding itself uses slots below 7, which the fake does not record.
  EXPECT_EQ(server.slots_called, std::vector<int>{});
}

// A sub-object interface with one more member after its own: that member must be in the
// slot after the interface's count of own entries.
template <class Interface>
struct Extended : TestDispatch<Interface> {
  // No interface id is needed, as the object is called directly and not queried.
  Extended() : TestDispatch<Interface>(com::GUID_NULL, {}) {}
  // A new virtual function gets the entry after those of the base class. S_FALSE tells it apart
  // from the interface's own members, which answer E_NOTIMPL. A virtual function added to
  // TestDispatch itself would come before it and shift the result.
  virtual com::HRESULT NextMember() { return com::S_FALSE; }
};

// Calls a vtable entry by position, bypassing the declaration. The object's first word is the
// address of its vtable, and the entry is called with the object as its first argument, as a
// member function is under the Itanium ABI. The index is not checked and must lie inside the
// vtable.
template <class Interface>
com::HRESULT CallSlot(Extended<Interface>& object, int index) {
  using Entry = com::HRESULT (*)(void*);
  const auto* vtable = *reinterpret_cast<Entry* const*>(&object);
  return vtable[index](&object);
}

// Slots 0 to 6 belong to IUnknown and IDispatch, so the interface's own entries start at 7. A
// count of 34 puts the last one at 40 and NextMember at 41. With a member too few, slot 40 would
// already answer S_FALSE; with one too many, slot 41 would still answer E_NOTIMPL.
template <class Interface>
void ExpectOwnEntries(int count) {
  Extended<Interface> object;
  EXPECT_EQ(CallSlot(object, 7), com::E_NOTIMPL);
  EXPECT_EQ(CallSlot(object, 7 + count - 1), com::E_NOTIMPL);
  EXPECT_EQ(CallSlot(object, 7 + count), com::S_FALSE);
}

// Only the number of entries is checked here, not their order or their parameters. Adding a member
// to one of these interfaces, or removing one, moves the entries behind it and fails here.
TEST(SubObjectInterfaces, DeclareTheirCountsOfOwnEntries) {
  ExpectOwnEntries<KAVRONTCLib_TLB::_Ihotel>(34);
  ExpectOwnEntries<KAVRONTCLib_TLB::_Iextracharges>(13);
  ExpectOwnEntries<KAVRONTCLib_TLB::_Iautorental>(34);
  ExpectOwnEntries<KAVRONTCLib_TLB::_Iextra_charges>(11);
  ExpectOwnEntries<KAVRONTCLib_TLB::_Iebt>(11);
  ExpectOwnEntries<KAVRONTCLib_TLB::_Icheck>(23);
}

}  // namespace
}  // namespace kavron::package_test
