// Decimal numbers of the form-file formats, shared by the text reader, the text writer and the value
// layer. Internal to the platform library.
#pragma once

#include <string>
#include <string_view>

#include <vcl/Streaming.h>

namespace vcl::formdecimal {

// A decimal number: (-1)^Negative * Digits * 10^Exponent. Digits has no leading and no trailing zeros;
// it is empty for zero.
struct TDecimal {
    bool Negative = false;
    std::string Digits;
    int Exponent = 0;
};

// "[-]digits[.digits][(e|E)[+|-]digits]"; at least one digit before the '.'. False for anything else.
bool ParseDecimal(std::string_view text, TDecimal& out);

// Nearest value, ties to even. False on overflow.
bool DecimalToExtended80(const TDecimal& d, TExtended80& out);
bool DecimalToDouble(const TDecimal& d, double& out);
bool DecimalToSingle(const TDecimal& d, float& out);
// Units of 1/10000, rounded to nearest, ties to even. False outside the 64-bit range.
bool DecimalToCurrency(const TDecimal& d, Int64& out);

// Append the shortest spelling that reads back to the same value. forceFloat adds ".0" to a whole
// number written without exponent, so that it cannot read back as an integer. False for an infinity
// or a NaN.
bool AppendExtended80(const TExtended80& value, std::string& out);
bool AppendDouble(double value, bool forceFloat, std::string& out);
bool AppendSingle(float value, bool forceFloat, std::string& out);
// Exact: "12.34", "-0.0001", "0".
void AppendCurrency(Int64 value, std::string& out);

} // namespace vcl::formdecimal
