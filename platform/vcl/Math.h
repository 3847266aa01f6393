// Arithmetic helpers of the platform.
#pragma once

#include <vcl/System.h>

namespace vcl {

// base raised to exponent in extended precision. Whole exponents are computed by repeated squaring, so
// Power(2, n) is exact; Power(x, 0) is 1 for every x; a negative base with a fractional exponent gives
// NaN.
Extended Power(Extended base, Extended exponent);
Extended IntPower(Extended base, Integer exponent);

} // namespace vcl
