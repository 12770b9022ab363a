#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_line.h"
#include "platform/atomic_file.h"

namespace kavron {

// The options of a test data file, as the options dialog returns them.
struct TestDataOptions {
  enum class Delimiter { kComma, kTab, kOther };
  Delimiter delimiter = Delimiter::kComma;
  std::string other_delimiter;  // as typed for "Other Delimited"; its first character is used
  bool quoted_fields = false;
  std::string record_count = "15";  // as typed; converted when the file is generated
};

// The line format of a test data file: the comma, the TAB character, or the first
// character of the other delimiter (the comma when none was typed); quoted fields as
// chosen.
LineFormat TestDataLineFormat(const TestDataOptions& options);

// The Luhn (mod 10) check digit, 0 to 9, of the first 15 digits of number, which holds
// 16 characters, the last a placeholder that is not read.
int CheckDigit(std::string_view number);

// The 16-digit test card number of record p (1 and up), its last digit the check
// digit. Records up to 9999 end their 15 digits in p (the base "4444333322221111" cut
// to make room for two, three or four digits), so records 101 to 199 repeat the
// numbers of records 1 to 99. From 10000 on, the first four digits of the base are
// followed by p in eleven digits: none of them meets a number of an earlier record.
std::string TestCardNumber(std::int32_t p);

// The expiry month of record p: 1 to 12 and again from 1, without a leading zero.
std::string TestExpiryMonth(std::int32_t p);

// The expiry year a test data file takes when nobody chose one: two years after
// current_year. Its records expire in the months 1 to 12 of that year, so even the
// first (January) is still valid in the twelve months after any day of current_year;
// with the current year itself, every month before the current one is expired.
std::string DefaultTestExpiryYear(int current_year);

// The eight values of record p in the order of the import data definition: "Sale", an
// empty GateID, the card number, cvv2, the month, expiry_year, "34.95" and the invoice
// number p + 1000.
std::vector<std::string> TestDataValues(std::int32_t p, std::string_view cvv2, std::string_view expiry_year);

// Writes a test data file of record_count records (none for a count of 0 or less),
// each line written by format and followed by CR LF, to write in blocks of about 64 KB
// as it goes: any count takes the same little memory. before_each_record runs before
// each record is made, so that a window can handle its pending events. Throws what
// write throws.
void WriteTestData(const LineFormat& format, std::int32_t record_count, std::string_view cvv2,
                   std::string_view expiry_year, const std::function<void()>& before_each_record,
                   const ContentSink& write);

// The lines WriteTestData writes, without their line ends.
std::vector<std::string> TestDataLines(const LineFormat& format, std::int32_t record_count, std::string_view cvv2,
                                       std::string_view expiry_year, const std::function<void()>& before_each_record);

}  // namespace kavron
