#include "core/stamp_body.h"

namespace mokulo {

BodyText BodyTextFromBytes(std::string_view bytes) {
    if (bytes.size() > BodySizeLimit) {
        return BodyTooLarge{};
    }
    if (bytes.size() < 2) {
        return std::u16string();
    }
    // The last two bytes are the CR LF that ends every body; the whole rest is
    // converted at once so no character's two bytes are ever split.
    bytes.remove_suffix(2);
    return DecodeCp932(bytes);
}

Cp932Encoded BodyFileBytes(std::u16string_view text) {
    Cp932Encoded bytes = EncodeCp932(text);
    if (auto* encoded = std::get_if<std::string>(&bytes)) {
        *encoded += "\r\n";
    }
    return bytes;
}

}  // namespace mokulo
