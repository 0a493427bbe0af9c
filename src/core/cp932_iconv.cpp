// Code page 932 through glibc's iconv, whose "CP932" table is Microsoft's.
#include <iconv.h>

#include <cerrno>
#include <mutex>

#include "core/cp932.h"

namespace mokulo::cp932_os {

namespace {

// One conversion descriptor per direction and thread; opening one costs far
// more than a conversion, and a descriptor carries state so it is not shared.
class Converter {
  public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) {
            iconv_close(cd_);
        }
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    iconv_t get() {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
        return cd_;
    }
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  private:
    iconv_t cd_;
};

Converter& Decoder() {
    thread_local Converter c("UTF-16LE", "CP932");
    return c;
}

Converter& Encoder() {
    thread_local Converter c("CP932", "UTF-16LE");
    return c;
}

}  // namespace

std::size_t DecodePrefix(std::string_view bytes, std::u16string& out) {
    Converter& conv = Decoder();
    if (!conv.ok() || bytes.empty()) {
        return 0;
    }
    iconv_t cd = conv.get();
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char buffer[4096];
    while (inLeft > 0) {
        char* o = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t rc = iconv(cd, &in, &inLeft, &o, &outLeft);
        const int err = errno;
        for (char* p = buffer; p + 1 < o; p += 2) {
            out.push_back(static_cast<char16_t>(static_cast<unsigned char>(p[0]) |
                                                (static_cast<unsigned char>(p[1]) << 8)));
        }
        if (rc != static_cast<std::size_t>(-1)) {
            break;
        }
        if (err != E2BIG) {
            break;  // EILSEQ or EINVAL: the caller deals with the byte at `in`
        }
    }
    return bytes.size() - inLeft;
}

bool EncodeOne(std::u16string_view character, std::string& out) {
    Converter& conv = Encoder();
    if (!conv.ok()) {
        return false;
    }
    char input[8];
    std::size_t inLeft = 0;
    for (char16_t u : character) {
        input[inLeft++] = static_cast<char>(u & 0xFF);
        input[inLeft++] = static_cast<char>(u >> 8);
    }
    char* in = input;
    char buffer[8];
    char* o = buffer;
    std::size_t outLeft = sizeof buffer;
    if (iconv(conv.get(), &in, &inLeft, &o, &outLeft) == static_cast<std::size_t>(-1) ||
        inLeft != 0) {
        return false;
    }
    out.append(buffer, o);
    return true;
}

}  // namespace mokulo::cp932_os
