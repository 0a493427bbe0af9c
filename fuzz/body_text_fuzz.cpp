// A body file as a click on a stamp reads it: any bytes give a text or "too
// large", exactly by the byte limit, and a text the editor can write reads
// back as it was written.
#include "core/stamp_body.h"
#include "fuzz_support.h"

using namespace mokulo;

namespace {

// The text as encoding sees it: look-alikes folded to the code page's own.
std::u16string Folded(std::u16string_view text) {
    std::u16string folded(text);
    for (char16_t& c : folded) {
        c = FoldForCp932(c);
    }
    return folded;
}

void CheckRead(std::string_view bytes) {
    const BodyText body = BodyTextFromBytes(bytes);
    if (bytes.size() > BodySizeLimit) {
        FUZZ_REQUIRE(std::holds_alternative<BodyTooLarge>(body));
        return;
    }
    FUZZ_REQUIRE(std::holds_alternative<std::u16string>(body));
    const std::u16string& text = std::get<std::u16string>(body);
    if (bytes.size() < 2) {
        FUZZ_REQUIRE(text.empty());
        return;
    }
    // Every byte but the final two is in the text, none is lost or added, and
    // saving the text unchanged from the editor gives a body of the same size.
    const Cp932Encoded written = BodyFileBytes(text);
    FUZZ_REQUIRE(std::holds_alternative<std::string>(written));
    FUZZ_REQUIRE(std::get<std::string>(written).size() == bytes.size());
    const BodyText reread = BodyTextFromBytes(std::get<std::string>(written));
    FUZZ_REQUIRE(std::holds_alternative<std::u16string>(reread) &&
                 std::get<std::u16string>(reread) == text);
}

void CheckWrite(std::u16string_view text) {
    const Cp932Encoded written = BodyFileBytes(text);
    if (!std::holds_alternative<std::string>(written)) {
        return;
    }
    const std::string& bytes = std::get<std::string>(written);
    FUZZ_REQUIRE(bytes.size() >= 2 && bytes.ends_with("\r\n"));
    const BodyText read = BodyTextFromBytes(bytes);
    if (bytes.size() > BodySizeLimit) {
        FUZZ_REQUIRE(std::holds_alternative<BodyTooLarge>(read));
        return;
    }
    FUZZ_REQUIRE(std::holds_alternative<std::u16string>(read) &&
                 std::get<std::u16string>(read) == Folded(text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes = fuzz::Bytes(data, size);
    // An odd first byte asks for a body near the limit: the rest is repeated
    // to 31990 bytes plus up to 19 (from the second byte), so small inputs
    // reach both sides of 32000.
    std::string grown;
    if (bytes.size() >= 3 && (bytes[0] & 1) != 0) {
        const std::size_t length = 31990 + static_cast<unsigned char>(bytes[1]) % 20;
        const std::string_view piece = bytes.substr(2);
        while (grown.size() < length) {
            grown.append(piece.substr(0, length - grown.size()));
        }
        bytes = grown;
    }
    CheckRead(bytes);
    CheckWrite(fuzz::TextOf(bytes));
    return 0;
}
