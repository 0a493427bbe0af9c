// Numbers as the calculator and the alarm titles read them, and as the
// calculator shows its results: reading any text gives a usable number, and
// a shown result reads back to the very number the calculator goes on with.
#include <cfloat>
#include <cmath>
#include <cstring>

#include "core/number_text.h"
#include "fuzz_support.h"

using namespace mokulo;

namespace {

int SignificantDigits(std::u16string_view shown) {
    const std::size_t e = shown.find(u'E');
    const std::u16string_view mantissa = shown.substr(0, e);
    int digits = 0;
    bool leading = true;
    for (char16_t c : mantissa) {
        if (c >= u'1' && c <= u'9') {
            leading = false;
        }
        if (c >= u'0' && c <= u'9' && !leading) {
            ++digits;
        }
    }
    return digits;
}

void CheckShown(double value) {
    const std::u16string shown = WriteNumber(value);
    FUZZ_REQUIRE(!shown.empty());
    for (char16_t c : shown) {
        FUZZ_REQUIRE((c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'+' || c == u'E');
    }
    FUZZ_REQUIRE(SignificantDigits(shown) <= 15);

    const double result = ReadNumber(shown);
    FUZZ_REQUIRE(std::isfinite(result));
    // The shown result is the number the next step starts from: shown again
    // it is the same text, read again the same double.
    FUZZ_REQUIRE(WriteNumber(result) == shown);
    FUZZ_REQUIRE(ReadNumber(WriteNumber(result)) == result);
    // An operator typed after it ends the number ("12+" reads as 12).
    FUZZ_REQUIRE(ReadNumber(shown + u"*") == result);
    if (std::isfinite(value) && std::fabs(value) >= DBL_MIN) {
        // Fifteen significant digits: off by at most half a unit of the 15th.
        FUZZ_REQUIRE(std::fabs(result - value) <= 6e-15 * std::fabs(value));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const double read = ReadNumber(fuzz::TextOf(fuzz::Bytes(data, size)));
    FUZZ_REQUIRE(std::isfinite(read));
    CheckShown(read);

    // The same bytes as a raw double: results of arithmetic reach every value.
    if (size >= sizeof(double)) {
        double raw = 0;
        std::memcpy(&raw, data, sizeof raw);
        CheckShown(raw);
    }
    return 0;
}
