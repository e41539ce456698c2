// Numbers as a person types them on a command line or in a script: decimal digits with an
// optional sign, point and exponent. strtod alone would also take hex floats, "inf" and "nan".
#pragma once

#include <string>

struct DecimalNumber {
    // The finite value of `text` when all of it is such a number.
    static bool Parse(const std::string& text, double& out);
};
