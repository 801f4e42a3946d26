// The private-use codes that stand inside calculator lines for the things the
// reader and the evaluator recognise. Ordinary characters keep their own
// values (all at most U+FFFF); every code here lies in plane 15.
//
//   U+F0000              result mark: an equals sign that asks for a result
//   U+F0100 .. U+F03FF   command codes (only U+F0100 + k, k < 20, are made)
//   U+F0400 .. U+F05FF   fragment references: entry i of the fragment list
//   U+F0600 .. U+F0BFF   name references: entry i of the name list
//   U+F0C00 .. U+FFFFF   number references: slot i of the number table
//
// A wide number table (the handle interface's) names its slots past the
// first 62464 by codes from 0x110000 on, above every Unicode code point: no
// text holds them, and writing a line replaces every number reference.
#pragma once

#include <cstdint>

namespace calc {

constexpr char32_t kResultMark = 0xF0000;

constexpr char32_t kCommandBase = 0xF0100;
constexpr uint32_t kCommandRange = 0x300;

// The fifteen commands, in code order.
enum class Command : uint32_t {
  kFrac = 0,
  kSqrt = 1,
  kSin = 2,
  kCos = 3,
  kTan = 4,
  kAsin = 5,
  kAcos = 6,
  kAtan = 7,
  kCosh = 8,
  kSinh = 9,
  kTanh = 10,
  kLog = 11,
  kLn = 12,
  kSum = 13,
  kInt = 14,
  // The forms the wide dialect reads into codes of their own.
  kAbs = 15,
  kExp = 16,
  kRoot = 17,
  kBinom = 18,
  kLogBase = 19,
};
// The fifteen commands of the calculator's own dialect.
constexpr uint32_t kCommandCount = 15;
// Every command, those of the wide dialect included.
constexpr uint32_t kAllCommandCount = 20;

constexpr char32_t CommandCode(Command c) { return kCommandBase + static_cast<uint32_t>(c); }

constexpr char32_t kFragmentRefBase = 0xF0400;
constexpr uint32_t kFragmentCapacity = 512;
constexpr char32_t kNameRefBase = 0xF0600;
constexpr uint32_t kNameCapacity = 1536;
constexpr char32_t kNumberRefBase = 0xF0C00;
constexpr uint32_t kNumberSlots = 62464;

// Written in place of a number when the number table is full.
constexpr char32_t kTableFullMark = U'?';

constexpr bool IsCommandCode(char32_t c) {
  return static_cast<uint32_t>(c - kCommandBase) < kCommandRange;
}
// A command code that names one of the fifteen commands.
constexpr bool IsKnownCommand(char32_t c) {
  return static_cast<uint32_t>(c - kCommandBase) < kCommandCount;
}
constexpr bool IsCommand(char32_t c, Command which) { return c == CommandCode(which); }
constexpr bool IsFragmentRef(char32_t c) {
  return static_cast<uint32_t>(c - kFragmentRefBase) < kFragmentCapacity;
}
constexpr bool IsNameRef(char32_t c) {
  return static_cast<uint32_t>(c - kNameRefBase) < kNameCapacity;
}
// The wide table's size, and where its codes past plane 15 begin.
constexpr uint32_t kWideNumberSlots = uint32_t{1} << 18;
constexpr char32_t kWideNumberRefBase = 0x110000;

constexpr bool IsNumberRef(char32_t c) {
  return static_cast<uint32_t>(c - kNumberRefBase) < kNumberSlots ||
         static_cast<uint32_t>(c - kWideNumberRefBase) < kWideNumberSlots - kNumberSlots;
}
// The slot index of a number reference, and the reference of a slot index.
constexpr uint32_t NumberIndex(char32_t c) {
  return c < kWideNumberRefBase ? c - kNumberRefBase : kNumberSlots + (c - kWideNumberRefBase);
}
constexpr char32_t NumberRefCode(uint32_t index) {
  return index < kNumberSlots ? kNumberRefBase + index
                              : kWideNumberRefBase + (index - kNumberSlots);
}

// Characters the calculator treats specially.
constexpr char32_t kFullWidthEquals = 0xFF1D;
constexpr char32_t kApproxEquals = 0x2252;
constexpr char32_t kTimes = 0x00D7;
constexpr char32_t kDivide = 0x00F7;
constexpr char32_t kFullWidthPlus = 0xFF0B;
constexpr char32_t kFullWidthMinus = 0xFF0D;
constexpr char32_t kFullWidthBang = 0xFF01;
constexpr char32_t kDegree = 0x00B0;
constexpr char32_t kPartial = 0x2202;
constexpr char32_t kDelta = 0x0394;
constexpr char32_t kPi = 0x03C0;
constexpr char32_t kIdeographicSpace = 0x3000;

constexpr bool IsEqualsSign(char32_t c) { return c == U'=' || c == kFullWidthEquals; }

}  // namespace calc
