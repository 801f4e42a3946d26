// Helpers shared by the fuzz targets: the fuzz bytes are split into a few
// parameter bytes and a text, and parameter bytes are mapped onto values a
// host may pass, the extremes of 32-bit integers included.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string_view>

namespace fuzzinput {

// Reads parameter bytes one at a time; 0 once they are used up.
class ByteReader {
 public:
  ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Next() { return pos_ < size_ ? data_[pos_++] : 0; }
  bool Empty() const { return pos_ >= size_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// A signed byte, with its two extremes standing for the extremes of int32.
inline int32_t WideSigned(uint8_t byte) {
  const auto value = static_cast<int8_t>(byte);
  if (value == std::numeric_limits<int8_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value == std::numeric_limits<int8_t>::min()) return std::numeric_limits<int32_t>::min();
  return value;
}

// The text of a fuzz input: the bytes up to the first zero byte (all of them
// when there is none); `rest` receives what follows the zero byte.
inline std::string_view SplitAtZero(const uint8_t* data, size_t size, ByteReader* rest) {
  const char* text = reinterpret_cast<const char*>(data);
  size_t end = 0;
  while (end < size && data[end] != 0) ++end;
  *rest = end < size ? ByteReader(data + end + 1, size - end - 1) : ByteReader(nullptr, 0);
  return {text, end};
}

// A broken promise of the interface: the fuzzer reports it as a crash.
inline void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace fuzzinput
