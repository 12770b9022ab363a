/*
 * Holds a compile-time table that gives a kind and a member name for vtable slots 7 to 130, one
 * row per slot. Two static assertions check the table whenever the header is compiled: one its
 * length, the other that the indices run on without a gap. The lookup at the end relies on both,
 * because it turns a slot index into an array position by subtraction and does not search. Names
 * and kinds are outside these checks, so an edit to them needs care.
 */
#pragma once

#include <iterator>
#include <string_view>

// IVPOS's members by vtable slot, written out from the interface's published table,
// independently of the declaration in package/: tests hold the declaration against it.
namespace kavron::package_test {

// The kind belongs to the slot, not to the member name, so a member that can be read and written
// takes two slots of different kinds. Text getters and 32-bit integer getters are kept apart; in
// the table the integer ones are track1present and track2present. Methods are split in the same
// way: initialize is the one plain kMethod.
enum class SlotKind { kGetText, kGetInt32, kPut, kMethodWithOutput, kMethod, kSubObject };

struct VposSlot {
  // Counted from the start of the vtable, not from the start of the table: the first row has 7
  // here, not 0.
  int index;
  SlotKind kind;
  // Refers to a string literal in the table, so it stays valid for the whole run and nothing has
  // to own or free it.
  std::string_view member;
};

inline constexpr int kFirstVposSlot = 7;
// One past the last slot index, with the slots before kFirstVposSlot counted in. The table
// therefore has 131 - 7 = 124 rows, the last of them slot 130.
inline constexpr int kVposSlotCount = 131;

// Rows must stay in slot order, since a row's position decides which slot SlotAt finds. Where a
// name occurs twice, its getter comes directly before its put, as cardnumber does at 13 and 14, so
// a name alone does not identify a slot. The spelling keeps upper and lower case as in strErrMsg
// and Download.
inline constexpr VposSlot kVposSlots[] = {
    {7, SlotKind::kMethodWithOutput, "process_transaction"},
    {8, SlotKind::kPut, "clientid"},
    {9, SlotKind::kPut, "siteid"},
    {10, SlotKind::kPut, "priceid"},
    {11, SlotKind::kPut, "password"},
    {12, SlotKind::kPut, "transtype"},
    {13, SlotKind::kGetText, "cardnumber"},
    {14, SlotKind::kPut, "cardnumber"},
    {15, SlotKind::kGetText, "expmonth"},
    {16, SlotKind::kPut, "expmonth"},
    {17, SlotKind::kGetText, "expyear"},
    {18, SlotKind::kPut, "expyear"},
    {19, SlotKind::kPut, "amount"},
    {20, SlotKind::kPut, "trackdata"},
    {21, SlotKind::kPut, "pinblockdata"},
    {22, SlotKind::kPut, "username"},
    {23, SlotKind::kPut, "client_transref"},
    {24, SlotKind::kGetText, "senddata"},
    {25, SlotKind::kGetText, "recvdata"},
    {26, SlotKind::kGetText, "avs"},
    {27, SlotKind::kPut, "cvv2"},
    {28, SlotKind::kGetText, "cvv2reply"},
    {29, SlotKind::kGetText, "approved"},
    {30, SlotKind::kPut, "gratuity"},
    {31, SlotKind::kPut, "address"},
    {32, SlotKind::kPut, "city"},
    {33, SlotKind::kPut, "country"},
    {34, SlotKind::kPut, "email"},
    {35, SlotKind::kGetText, "first_name"},
    {36, SlotKind::kPut, "first_name"},
    {37, SlotKind::kGetText, "last_name"},
    {38, SlotKind::kPut, "last_name"},
    {39, SlotKind::kPut, "micrdata"},
    {40, SlotKind::kPut, "phone"},
    {41, SlotKind::kPut, "state"},
    {42, SlotKind::kPut, "shipdate"},
    {43, SlotKind::kMethod, "initialize"},
    {44, SlotKind::kGetText, "authcode"},
    {45, SlotKind::kPut, "authcode"},
    {46, SlotKind::kGetText, "gateid"},
    {47, SlotKind::kPut, "gateid"},
    {48, SlotKind::kPut, "zip"},
    {49, SlotKind::kPut, "cardpresent"},
    {50, SlotKind::kPut, "allow_duplicates"},
    {51, SlotKind::kGetText, "declinecode"},
    {52, SlotKind::kGetText, "strErrMsg"},
    {53, SlotKind::kGetInt32, "track1present"},
    {54, SlotKind::kGetInt32, "track2present"},
    {55, SlotKind::kMethodWithOutput, "close_batch"},
    {56, SlotKind::kPut, "batchnumber"},
    {57, SlotKind::kPut, "devicename"},
    {58, SlotKind::kPut, "imagedatapathname"},
    {59, SlotKind::kGetText, "imagedata"},
    {60, SlotKind::kPut, "processor"},
    {61, SlotKind::kPut, "servername"},
    {62, SlotKind::kGetText, "strRetMsg"},
    {63, SlotKind::kMethodWithOutput, "Download"},
    {64, SlotKind::kMethodWithOutput, "Upload"},
    {65, SlotKind::kPut, "imageflag"},
    {66, SlotKind::kPut, "po"},
    {67, SlotKind::kPut, "salestax"},
    {68, SlotKind::kPut, "salestaxtype"},
    {69, SlotKind::kPut, "corporatecard"},
    {70, SlotKind::kPut, "timeout"},
    {71, SlotKind::kPut, "blind_credit"},
    {72, SlotKind::kSubObject, "hotel"},
    {73, SlotKind::kSubObject, "autorental"},
    {74, SlotKind::kGetText, "cardtype"},
    {75, SlotKind::kPut, "cardtype"},
    {76, SlotKind::kGetText, "cashback"},
    {77, SlotKind::kPut, "cashback"},
    {78, SlotKind::kPut, "egoodsindicator"},
    {79, SlotKind::kPut, "installmentcount"},
    {80, SlotKind::kPut, "installmentseqno"},
    {81, SlotKind::kPut, "oldcardpan"},
    {82, SlotKind::kPut, "quasicash"},
    {83, SlotKind::kPut, "readerpresent"},
    {84, SlotKind::kPut, "recurring"},
    {85, SlotKind::kSubObject, "ebt"},
    {86, SlotKind::kSubObject, "check"},
    {87, SlotKind::kGetText, "points"},
    {88, SlotKind::kPut, "points"},
    {89, SlotKind::kGetText, "sigdata"},
    {90, SlotKind::kPut, "sigdata"},
    {91, SlotKind::kPut, "key"},
    {92, SlotKind::kPut, "ver"},
    {93, SlotKind::kPut, "product"},
    {94, SlotKind::kGetText, "filetype"},
    {95, SlotKind::kPut, "filetype"},
    {96, SlotKind::kGetText, "fileformat"},
    {97, SlotKind::kPut, "fileformat"},
    {98, SlotKind::kGetText, "filename"},
    {99, SlotKind::kPut, "filename"},
    {100, SlotKind::kGetText, "corporatecardindicator"},
    {101, SlotKind::kPut, "withrefund"},
    {102, SlotKind::kGetText, "level"},
    {103, SlotKind::kGetText, "bal"},
    {104, SlotKind::kGetText, "due"},
    {105, SlotKind::kGetText, "cardamt"},
    {106, SlotKind::kGetText, "merchantid"},
    {107, SlotKind::kGetText, "terminalid"},
    {108, SlotKind::kGetText, "tec_displaytext"},
    {109, SlotKind::kGetText, "tec_traceid"},
    {110, SlotKind::kGetText, "tec_transactiondatetime"},
    {111, SlotKind::kGetText, "tec_approvalcode"},
    {112, SlotKind::kGetText, "tec_writername"},
    {113, SlotKind::kGetText, "tec_transactionstatus"},
    {114, SlotKind::kGetText, "tec_imagestatus"},
    {115, SlotKind::kGetText, "tec_denialrecordnumber"},
    {116, SlotKind::kGetText, "tec_echodata"},
    {117, SlotKind::kGetText, "ecc_financialinstitution"},
    {118, SlotKind::kGetText, "ecc_referencenumber"},
    {119, SlotKind::kGetText, "ecc_addlreceiptinfo"},
    {120, SlotKind::kGetText, "ecc_transactiondatetime"},
    {121, SlotKind::kGetText, "ecc_lanenumber"},
    {122, SlotKind::kGetText, "ecc_message1"},
    {123, SlotKind::kGetText, "ecc_message2"},
    {124, SlotKind::kGetText, "ecc_message3"},
    {125, SlotKind::kGetText, "ecc_printreceipt"},
    {126, SlotKind::kGetText, "ecc_printrespdesc"},
    {127, SlotKind::kGetText, "ecc_returncheckservicecharge"},
    {128, SlotKind::kGetText, "ecc_responsecode"},
    {129, SlotKind::kGetText, "ecc_thirdpartyref"},
    {130, SlotKind::kGetText, "refund"},
};
// Catches a row dropped or added at the end, which the check of consecutive indices alone would
// let through.
static_assert(std::size(kVposSlots) == kVposSlotCount - kFirstVposSlot);

// Compares each row's stated index with the one its position implies: row 0 must say 7, row 6 must
// say 13 and row 123 must say 130. Two swapped rows, a duplicate or a gap make it false at the
// first row that is off.
constexpr bool SlotsAreConsecutive() {
  for (std::size_t i = 0; i < std::size(kVposSlots); ++i) {
    // The cast keeps the sum in int, so it is not compared with the signed index as an unsigned
    // value.
    if (kVposSlots[i].index != kFirstVposSlot + static_cast<int>(i)) return false;
  }
  return true;
}
static_assert(SlotsAreConsecutive());

// index must lie from 7 to 130; there is no check at run time, while in a constant expression a
// value outside that range does not compile. SlotAt(13) reads row 6, the getter of cardnumber.
constexpr const VposSlot& SlotAt(int index) { return kVposSlots[index - kFirstVposSlot]; }

}  // namespace kavron::package_test
