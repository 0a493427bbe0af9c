// stamp.ini as the bar reads it at start-up: whatever it accepts is a place a
// window can take, and a placement it writes reads back as written.
#include <cmath>
#include <cstring>

#include "core/placement.h"
#include "fuzz_support.h"

using namespace mokulo;

namespace {

bool Sane(const TwipsRect& p) {
    return std::isfinite(p.Top) && std::isfinite(p.Left) && std::isfinite(p.Height) &&
           std::isfinite(p.Width) && p.Height > 0 && p.Width > 0;
}

// The measures the bar saves are pixel counts times 15: whole numbers, which
// the file's seven digits hold exactly up to 9999999.
bool WholeAndShort(float value) {
    return value == std::trunc(value) && std::fabs(value) <= 9999999.0f;
}

void CheckWrittenReadsBack(const TwipsRect& written) {
    const std::string file = FormatPlacementFile(written);
    const std::optional<TwipsRect> read = ParsePlacementFile(file);
    FUZZ_REQUIRE(read.has_value());
    FUZZ_REQUIRE(Sane(*read));
    // Writing what was read gives the same file: a placement does not creep
    // from one run to the next.
    FUZZ_REQUIRE(FormatPlacementFile(*read) == file);
    const float measures[] = {written.Top, written.Left, written.Height, written.Width};
    const float back[] = {read->Top, read->Left, read->Height, read->Width};
    for (int i = 0; i < 4; ++i) {
        if (WholeAndShort(measures[i])) {
            FUZZ_REQUIRE(back[i] == measures[i]);
        } else {
            // Seven significant digits: off by at most half a unit of the 7th,
            // and the reading rounds once more to the nearest float.
            FUZZ_REQUIRE(std::fabs(back[i] - measures[i]) <= 6e-7f * std::fabs(measures[i]));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<TwipsRect> read = ParsePlacementFile(fuzz::Bytes(data, size));
    if (read) {
        FUZZ_REQUIRE(Sane(*read));
        CheckWrittenReadsBack(*read);
    }

    // The same bytes as four raw measures, as a window could report them.
    if (size >= 4 * sizeof(float)) {
        TwipsRect raw;
        std::memcpy(&raw.Top, data, sizeof(float));
        std::memcpy(&raw.Left, data + 4, sizeof(float));
        std::memcpy(&raw.Height, data + 8, sizeof(float));
        std::memcpy(&raw.Width, data + 12, sizeof(float));
        if (Sane(raw)) {
            CheckWrittenReadsBack(raw);
        }
    }
    return 0;
}
