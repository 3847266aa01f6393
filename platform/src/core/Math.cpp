/*
 * Raises numbers to a power, using repeated squaring for whole exponents and the standard library
 * for the rest.
 */
#include <vcl/Math.h>

#include <cmath>

namespace vcl {

Extended IntPower(Extended base, Integer exponent) {
    Extended result = 1;
    Extended factor = base;
    // Widened so that the lowest Integer can be negated. For 3 to the 5th, factors 3 and 81 give
    // 243.
    auto n = static_cast<std::int64_t>(exponent);
    const bool negative = n < 0;
    if (negative) n = -n;
    while (n > 0) {
        if (n & 1) result *= factor;
        factor *= factor;
        n >>= 1;
    }
    return negative ? 1 / result : result;
}

Extended Power(Extended base, Extended exponent) {
    if (exponent == 0) return 1;
    if (base == 0 && exponent > 0) return 0;
    if (std::floor(exponent) == exponent && std::fabs(exponent) <= 2147483647.0L)
        return IntPower(base, static_cast<Integer>(exponent));
    return std::pow(base, exponent);
}

} // namespace vcl
