// Prices read on the short way for plain decimals give exactly the double the full decimal
// conversion gives, for any digits, signs, places and what follows.
#include "quote_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

// Compares TextToDouble with strtod bit for bit, first on chosen edge cases and then on 20000
// generated numbers with varied endings.
TEST(PlainDecimal, ReadsAsTheFullConversionDoes) {
    // strtod takes its decimal point from the locale, so the expected values need the "C" locale
    // to read a full stop as one.
    std::setlocale(LC_NUMERIC, "C");
    std::vector<std::string> texts = {"12.500000",
                                      "0.1",
                                      "-0.250000",
                                      "+7",
                                      "12.",
                                      ".5",
                                      "1e3",
                                      "1.5E-2",
                                      "00012.5",
                                      "999999999999999",
                                      "9999999999999999",
                                      "0.000000000000001",
                                      "-0",
                                      " 3.25",
                                      "1.2.3",
                                      "52.375000\n",
                                      "123456789.123456"};
    std::mt19937 random(11);
    // A bare "e" is no exponent and ends the number, while "e5" scales it by 100000.
    const char* tails[] = {"", ",", "\n", "e", "x", "e5", "."};
    for (int i = 0; i < 20000; ++i) {
        std::string text = random() % 4 == 0 ? "-" : "";
        // Gives 1 to 12 whole digits and 0 to 9 places, up to 21 digits, which is more than a
        // double can hold exactly.
        const int whole = static_cast<int>(random() % 12), places = static_cast<int>(random() % 10);
        for (int j = 0; j < whole + 1; ++j)
            text += static_cast<char>('0' + random() % 10);
        if (places) {
            text += '.';
            for (int j = 0; j < places; ++j)
                text += static_cast<char>('0' + random() % 10);
        }
        texts.push_back(text + tails[random() % 7]);
    }
    for (const std::string& text : texts) {
        const double expected = std::strtod(text.c_str(), nullptr);
        const double read = TextToDouble(text.c_str());
        // Comparing bytes tells -0 from 0, which == would treat as equal.
        EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0) << text;
    }
}

} // namespace
