#include "batch/test_data.h"

#include <cstddef>

#include "batch/batch_file.h"

namespace kavron {
namespace {

constexpr std::string_view kCardNumberBase = "4444333322221111";
constexpr std::string_view kChargeType = "Sale";
constexpr std::string_view kAmount = "34.95";
constexpr std::int64_t kInvoiceNumberOffset = 1000;
// Records from here on take the extended card number rule.
constexpr std::int32_t kFirstExtendedRecord = 10000;
// The extended rule keeps this much of the base. Every earlier record's number goes
// on with "3333" after it; an extended record's goes on with p in eleven digits, whose
// first is 0 for any p a 32-bit count reaches.
constexpr std::size_t kExtendedBaseKept = 4;
constexpr std::size_t kExtendedDigits = 11;

// p in digits decimal digits, with leading zeros.
std::string ZeroPadded(std::int32_t p, std::size_t digits) {
  std::string text = std::to_string(p);
  if (text.size() < digits) text.insert(0, digits - text.size(), '0');
  return text;
}

}  // namespace

LineFormat TestDataLineFormat(const TestDataOptions& options) {
  LineFormat format;
  format.quoted = options.quoted_fields;
  if (options.delimiter == TestDataOptions::Delimiter::kTab) {
    format.delimiter = '\t';
  } else if (options.delimiter == TestDataOptions::Delimiter::kOther && !options.other_delimiter.empty()) {
    format.delimiter = options.other_delimiter.front();
  }
  return format;
}

int CheckDigit(std::string_view number) {
  int sum = 0;
  // Position 15 down to 1 (1-based); the odd positions are doubled.
  for (std::size_t position = 15; position >= 1; --position) {
    int digit = number[position - 1] - '0';
    if (position % 2 == 1) {
      digit *= 2;
      if (digit > 9) digit -= 9;
    }
    sum += digit;
  }
  return (10 - sum % 10) % 10;
}

std::string TestCardNumber(std::int32_t p) {
  std::string number;
  number.reserve(kCardNumberBase.size());
  if (p <= 99) {
    number.assign(kCardNumberBase.substr(0, 13)) += ZeroPadded(p, 2);
  } else if (p <= 999) {
    number.assign(kCardNumberBase.substr(0, 12)) += ZeroPadded(p, 3);
  } else if (p < kFirstExtendedRecord) {
    number.assign(kCardNumberBase.substr(0, 11)) += ZeroPadded(p, 4);
  } else {
    number.assign(kCardNumberBase.substr(0, kExtendedBaseKept)) += ZeroPadded(p, kExtendedDigits);
  }
  number += '0';
  number.back() = static_cast<char>('0' + CheckDigit(number));
  return number;
}

std::string DefaultTestExpiryYear(int current_year) { return std::to_string(current_year + 2); }

std::string TestExpiryMonth(std::int32_t p) { return std::to_string((p - 1) % 12 + 1); }

std::vector<std::string> TestDataValues(std::int32_t p, std::string_view cvv2, std::string_view expiry_year) {
  return {std::string(kChargeType), "",
          TestCardNumber(p),        std::string(cvv2),
          TestExpiryMonth(p),       std::string(expiry_year),
          std::string(kAmount),     std::to_string(p + kInvoiceNumberOffset)};
}

void WriteTestData(const LineFormat& format, std::int32_t record_count, std::string_view cvv2,
                   std::string_view expiry_year, const std::function<void()>& before_each_record,
                   const ContentSink& write) {
  BlockSink block(write);
  std::string line;
  // Counted in 64 bits, so that the largest count ends the loop.
  for (std::int64_t p = 1; p <= record_count; ++p) {
    if (before_each_record) before_each_record();
    const auto record = static_cast<std::int32_t>(p);
    const std::string card = TestCardNumber(record);
    const std::string month = TestExpiryMonth(record);
    const std::string invoice = std::to_string(p + kInvoiceNumberOffset);
    line.clear();
    AppendRecordLine(line, {kChargeType, "", card, cvv2, month, expiry_year, kAmount, invoice}, format);
    line += "\r\n";
    block.Put(line);
  }
  block.Flush();
}

std::vector<std::string> TestDataLines(const LineFormat& format, std::int32_t record_count, std::string_view cvv2,
                                       std::string_view expiry_year, const std::function<void()>& before_each_record) {
  std::string content;
  WriteTestData(format, record_count, cvv2, expiry_year, before_each_record,
                [&content](std::string_view piece) { content += piece; });
  const BatchLines lines(std::move(content));
  return {lines.begin(), lines.end()};
}

}  // namespace kavron
