// Composite formatting and the default texts of floating point numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "core/CompositeFormat.h"

namespace {

TEST(CompositeFormat, Items) {
    struct Case {
        const char* format;
        std::vector<FormatArg> args;
        const char* text;
    };
    // Exact halves round away from zero: 2.5 with F0 gives 3 and 2.25 with F1 gives 2.3, where
    // rounding to even would give 2 and 2.2. D counts digits without the sign, so -3 with D2 is
    // -03. X takes its width from the argument type: -1 gives eight F digits as an int and sixteen
    // as an int64_t.
    const Case cases[] = {
        {"{0} and {1}", {1, "two"}, "1 and two"},
        {"{1}{0}{1}", {'a', 'b'}, "bab"},
        {"{{literal}} {0}", {5}, "{literal} 5"},
        {"[{0,5}] [{0,-5}]", {42}, "[   42] [42   ]"},
        {"{0:D4} {1:D2}", {7, -3}, "0007 -03"},
        {"{0:X2} {0:x} {1:X} {2:X4}", {255, -1, static_cast<uint8_t>(10)}, "FF ff FFFFFFFF 000A"},
        {"{0:X}", {static_cast<int64_t>(-1)}, "FFFFFFFFFFFFFFFF"},
        {"{0:F2} {1:F0} {2:F1}", {3.14159, 2.5, -0.04}, "3.14 3 -0.0"},
        {"{0:N0} {1:N2}", {1234567, 1234.5}, "1,234,567 1,234.50"},
        {"{0:P1}", {0.125}, "12.5 %"},
        {"{0:E2}", {12345.0}, "1.23E+004"},
        {"{0:0.00} {1:#,##0} {2:0.##}", {1.5, 1234567, 2.0}, "1.50 1,234,567 2"},
        {"{0} {1} {2}", {true, nullptr, std::string("s")}, "True  s"},
        {"{0:F1}", {2.25}, "2.3"},
    };
    for (const Case& c : cases) EXPECT_EQ(CompositeFormat(c.format, c.args), c.text) << c.format;
}

TEST(CompositeFormat, MalformedFormatsThrow) {
    // "{1}" is well formed but fails because only argument 0 is supplied; the others break the
    // brace or item syntax.
    for (const char* bad : {"{", "}", "{0", "{x}", "{1}", "{0,}", "a } b"})
        EXPECT_THROW(CompositeFormat(bad, {1}), std::invalid_argument) << bad;
}

TEST(CompositeFormat, DefaultFloatingTexts) {
    // Each text is the shortest that reads back as the same float. Small values switch to an
    // exponent between 0.0001 and 1e-5, and the exponent has at least two digits.
    const std::pair<float, const char*> floats[] = {
        {0.0f, "0"},         {-0.0f, "-0"},
        {1.5f, "1.5"},       {0.1f, "0.1"},
        {-2.25f, "-2.25"},   {1e-5f, "1E-05"},
        {0.0001f, "0.0001"}, {1234567.0f, "1234567"},
        {1e10f, "1E+10"},    {3.4028235e38f, "3.4028235E+38"},
    };
    for (auto [v, text] : floats) EXPECT_EQ(FloatDefaultText(v), text) << text;
    EXPECT_EQ(FloatDefaultText(std::numeric_limits<float>::infinity()), "Infinity");
    EXPECT_EQ(FloatDefaultText(-std::numeric_limits<float>::infinity()), "-Infinity");
    EXPECT_EQ(FloatDefaultText(std::nanf("")), "NaN");
    EXPECT_EQ(DoubleDefaultText(0.1), "0.1");
    // For doubles, 1e15 already uses an exponent, while the fifteen-digit value below is still
    // written out in full.
    EXPECT_EQ(DoubleDefaultText(1e15), "1E+15");
    EXPECT_EQ(DoubleDefaultText(123456789012345.0), "123456789012345");
    // Widening 0.1f to double before formatting would print 0.10000000149011612, so the argument
    // has to remember that it was a float.
    EXPECT_EQ(CompositeFormat("{0}", {0.1f}), "0.1");  // a float argument keeps its own shortest text
}

}  // namespace
