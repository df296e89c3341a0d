#pragma once
// The one reader of numbers typed at prompts, in script answers and in the
// host's and the civil layer's commands: C locale, the whole answer, and no
// value a drawing cannot hold (NaN, infinity, overflow, subnormals).

#include <string>
#include <string_view>

namespace vantor::host {

// No typed number is larger in size: coordinates, lengths and radii stay far
// inside it, so sums, products and squares of them stay finite.
inline constexpr double kLargestTypedNumber = 1e12;

struct TypedNumber {
  enum State {
    kTaken,       // value holds the number
    kNotWritten,  // not written as a number (letters, empty): maybe a keyword
    kRefused,     // written as a number but not one to take: why says so
  } state = kNotWritten;
  double value = 0.0;
  std::wstring why;  // for kNotWritten and kRefused, e.g. "not a finite number (inf)"
  bool taken() const { return state == kTaken; }
};

// One number, blanks around it ignored; its size at most largest.
TypedNumber readTypedNumber(std::wstring_view text, double largest = kLargestTypedNumber);

// A number made of typed ones (a station of km and metres) checked as one typed.
TypedNumber checkTypedNumber(double value, double largest = kLargestTypedNumber);

// "x,y" or "x,y,z" (z 0 when missing). kNotWritten when the text is no
// list of two or three numbers; kRefused, naming the coordinate, when one of
// them is written but cannot be taken.
TypedNumber readTypedPoint(std::wstring_view text, double out[3], double largest = kLargestTypedNumber);

}  // namespace vantor::host
