// The decimal reader: the value as a fraction of two whole numbers, divided
// into as many bits as the format keeps, the rest rounded.
#include "platform/device/exact_decimal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace platform {
namespace {

// A whole number of any size, 32 bits a limb, least significant first, no
// zero limbs on top.
class Whole {
 public:
  explicit Whole(uint32_t v = 0) {
    if (v != 0) limbs_.push_back(v);
  }

  bool zero() const { return limbs_.empty(); }
  int bits() const {
    if (limbs_.empty()) return 0;
    int n = 32 * static_cast<int>(limbs_.size() - 1);
    for (uint32_t top = limbs_.back(); top != 0; top >>= 1) ++n;
    return n;
  }

  // this = this × m + a
  void multiply_add(uint32_t m, uint32_t a) {
    uint64_t carry = a;
    for (uint32_t& limb : limbs_) {
      const uint64_t v = uint64_t{limb} * m + carry;
      limb = static_cast<uint32_t>(v);
      carry = v >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<uint32_t>(carry));
  }
  void times_ten_to(int n) {
    for (; n >= 9; n -= 9) multiply_add(1'000'000'000u, 0);
    for (; n > 0; --n) multiply_add(10, 0);
  }
  void shift_left(int n) {
    if (zero() || n <= 0) return;
    const auto whole = static_cast<size_t>(n / 32);
    const auto part = static_cast<unsigned>(n % 32);
    limbs_.insert(limbs_.begin(), whole, 0u);
    if (part == 0) return;
    uint32_t carry = 0;
    for (size_t i = whole; i < limbs_.size(); ++i) {
      const uint32_t v = limbs_[i];
      limbs_[i] = v << part | carry;
      carry = v >> (32 - part);
    }
    if (carry != 0) limbs_.push_back(carry);
  }

  friend int compare(const Whole& a, const Whole& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (size_t i = a.limbs_.size(); i-- > 0;)
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    return 0;
  }
  // this −= b, where b ≤ this
  void subtract(const Whole& b) {
    int64_t borrow = 0;
    for (size_t i = 0; i < limbs_.size(); ++i) {
      int64_t v = int64_t{limbs_[i]} - borrow - (i < b.limbs_.size() ? int64_t{b.limbs_[i]} : 0);
      borrow = v < 0 ? 1 : 0;
      if (v < 0) v += int64_t{1} << 32;
      limbs_[i] = static_cast<uint32_t>(v);
    }
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }

 private:
  std::vector<uint32_t> limbs_;
};

// A format's numbers are q × 2^k with q < 2^bits and least ≤ k ≤ most; the
// decimal magnitudes beyond which every value is infinity or zero.
struct Format {
  int bits, least, most;
  int decimal_above, decimal_below;
};
constexpr Format kFloat{24, -149, 104, 40, -50};
constexpr Format kDouble{53, -1074, 971, 310, -330};

// The nearest q × 2^k, ties to even, as a double (exact for either format);
// infinity beyond the format's largest.
double nearest(std::string_view text, const Format& f, bool& negative) {
  size_t i = 0;
  negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  Whole digits;
  int significant = 0;   // digits after the leading zeros
  int64_t exponent = 0;  // of ten, beside the digits read as a whole number
  bool point = false;
  constexpr int64_t kFar = 1'000'000;  // beyond every format's reach either way
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9') break;
    if (point) --exponent;
    if (c == '0' && significant == 0) continue;
    digits.multiply_add(10, static_cast<uint32_t>(c - '0'));
    significant = std::min(significant + 1, static_cast<int>(kFar));
  }
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t k = i + 1;
    bool below = false;
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) below = text[k++] == '-';
    int64_t e = 0;
    for (; k < text.size() && text[k] >= '0' && text[k] <= '9'; ++k)
      e = std::min(e * 10 + (text[k] - '0'), kFar);
    exponent += below ? -e : e;
  }
  if (digits.zero()) return 0.0;
  // The value lies in [10^(magnitude − 1), 10^magnitude).
  const int64_t magnitude = significant + exponent;
  if (magnitude > f.decimal_above) return std::numeric_limits<double>::infinity();
  if (magnitude < f.decimal_below) return 0.0;

  Whole top = digits, under(1);
  if (exponent >= 0) {
    top.times_ten_to(static_cast<int>(exponent));
  } else {
    under.times_ten_to(static_cast<int>(-exponent));
  }
  // k such that top / (under × 2^k) lies in [2^(bits − 1), 2^bits), or the
  // least k, where the format's numbers thin out.
  int k = top.bits() - under.bits() - f.bits;
  const auto scaled = [&](int at, Whole& n, Whole& d) {
    n = top;
    d = under;
    if (at < 0) {
      n.shift_left(-at);
    } else {
      d.shift_left(at);
    }
  };
  Whole n, d;
  scaled(k, n, d);
  Whole limit = d;
  limit.shift_left(f.bits);
  if (compare(n, limit) >= 0) scaled(++k, n, d);
  if (k < f.least) scaled(k = f.least, n, d);

  // q = n / d bit by bit (q < 2^bits), the remainder left in n.
  uint64_t q = 0;
  for (int b = f.bits; b >= 0; --b) {
    Whole step = d;
    step.shift_left(b);
    if (compare(n, step) >= 0) {
      n.subtract(step);
      q |= uint64_t{1} << b;
    }
  }
  n.shift_left(1);
  const int half = compare(n, d);
  if (half > 0 || (half == 0 && (q & 1) != 0)) ++q;
  if (q == uint64_t{1} << f.bits) {
    q >>= 1;
    ++k;
  }
  if (k > f.most) return std::numeric_limits<double>::infinity();
  return std::ldexp(static_cast<double>(q), k);
}

}  // namespace

float exact_float(std::string_view decimal) {
  bool negative = false;
  const auto v = static_cast<float>(nearest(decimal, kFloat, negative));
  return negative ? -v : v;
}

double exact_double(std::string_view decimal) {
  bool negative = false;
  const double v = nearest(decimal, kDouble, negative);
  return negative ? -v : v;
}

}  // namespace platform
