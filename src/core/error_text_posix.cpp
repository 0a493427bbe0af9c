#include "core/error_text.h"

#include "core/utf.h"

namespace mokulo {

std::u16string ErrorText(const std::error_code& code) {
    // strerror's text, in the encoding of the locale: UTF-8 on the systems
    // the bar runs on.
    return FromUtf8(code.message());
}

}  // namespace mokulo
