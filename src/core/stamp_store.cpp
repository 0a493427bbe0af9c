#include "core/stamp_store.h"

#include <string_view>

#include "core/cp932.h"
#include "core/stamp_index.h"

namespace mokulo {

namespace {

constexpr std::string_view kCrLf = "\r\n";

std::filesystem::path BodyPath(const std::filesystem::path& appFolder, int fileNumber) {
    return appFolder / BodyFileName(fileNumber);
}

std::optional<FileError> EncodeInto(std::string& out, std::u16string_view text,
                                    const std::filesystem::path& file) {
    Cp932Encoded encoded = EncodeCp932(text);
    if (auto* error = std::get_if<Cp932Unencodable>(&encoded)) {
        return FileError{file, {}, *error, {}};
    }
    out += std::get<std::string>(encoded);
    return std::nullopt;
}

std::optional<FileError> EnsureDataFolder(const std::filesystem::path& appFolder) {
    const std::filesystem::path data = appFolder / "data";
    std::error_code ec;
    if (std::filesystem::exists(data, ec)) {
        return std::nullopt;
    }
    if (!std::filesystem::create_directory(data, ec) && ec) {
        return FileError{data, ec, std::nullopt, {}};
    }
    return std::nullopt;
}

}  // namespace

std::filesystem::path BodyFileName(int fileNumber) {
    std::string digits = std::to_string(fileNumber < 0 ? -fileNumber : fileNumber);
    if (digits.size() < 5) {
        digits.insert(0, 5 - digits.size(), '0');
    }
    if (fileNumber < 0) {
        digits.insert(0, 1, '-');
    }
    return std::filesystem::path("data") / ("stp" + digits + ".txt");
}

std::filesystem::path StampIndexPath(const std::filesystem::path& appFolder) {
    return appFolder / "stamp.dat";
}

std::optional<FileError> LoadStampIndex(const std::filesystem::path& appFolder, StampTable& table) {
    const std::filesystem::path index = StampIndexPath(appFolder);
    const std::optional<std::string> bytes = ReadFileBytes(index);
    if (!bytes) {
        return FileError{index,
                         std::make_error_code(std::errc::io_error),
                         std::nullopt,
                         {},
                         FileError::Operation::Read};
    }
    table = ParseStampIndex(*bytes);
    return std::nullopt;
}

StampIndexBytes StampIndexFileBytes(const std::filesystem::path& appFolder,
                                    const StampTable& table) {
    StampIndexBytes bytes = FormatStampIndex(table);
    if (auto* error = std::get_if<FileError>(&bytes)) {
        error->file = StampIndexPath(appFolder);
    }
    return bytes;
}

std::optional<FileError> SaveStampIndex(const std::filesystem::path& appFolder,
                                        const StampTable& table) {
    StampIndexBytes bytes = StampIndexFileBytes(appFolder, table);
    if (auto* error = std::get_if<FileError>(&bytes)) {
        return *error;
    }
    return ReplaceFileAtomically(StampIndexPath(appFolder), std::get<std::string>(bytes));
}

std::optional<FileError> CreateDefaultStamps(const std::filesystem::path& appFolder,
                                             const std::filesystem::path& usageText) {
    struct Default {
        const char16_t* title;
        std::u16string body;
    };
    const Default defaults[] = {
        {u"Mokulo使い方", u"RUN " + PathText(usageText)},
        {u"Vorkelホームページへ", std::u16string(u"GO ") + kMakerHomePage},
        {u"Vorkelメールアドレス", kMakerMailAddress},
        {u">>引用符追加",
         u"タイトルに、引用符として使いたい文字に続けて『引用符追加』と書かれた\r\n"
         u"行をクリックすると、クリップボードにコピーされている文字の各行の先頭\r\n"
         u"に指定した引用符が追加されます。\r\n"
         u"電子メールで相手からのメールを引用したりする際にお使いください。"},
    };

    // Encode everything before writing anything.
    const std::filesystem::path index = StampIndexPath(appFolder);
    std::string indexBytes;
    std::string bodies[4];
    for (int i = 0; i < 4; ++i) {
        if (auto error = EncodeInto(indexBytes, defaults[i].title, index)) {
            return error;
        }
        indexBytes += kCrLf;
        indexBytes += std::to_string(i + 1);  // the first run writes bare digits
        indexBytes += kCrLf;
        if (auto error = EncodeInto(bodies[i], defaults[i].body, BodyPath(appFolder, i + 1))) {
            return error;
        }
        bodies[i] += kCrLf;
    }

    // The bodies go first and the index last: stamp.dat is what marks the
    // first run as done, so a first run cut short (a full disk) leaves none
    // and the next start writes every default again instead of keeping
    // stamps whose bodies never came.
    if (auto error = EnsureDataFolder(appFolder)) {
        return error;
    }
    for (int i = 0; i < 4; ++i) {
        if (auto error = ReplaceFileAtomically(BodyPath(appFolder, i + 1), bodies[i])) {
            return error;
        }
    }
    return ReplaceFileAtomically(index, indexBytes);
}

BodyText ReadBodyText(const std::filesystem::path& appFolder, int fileNumber) {
    const std::filesystem::path file = BodyPath(appFolder, fileNumber);
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (!ec && size > BodySizeLimit) {
        return BodyTooLarge{};
    }
    const std::optional<std::string> bytes = ReadFileBytes(file);
    if (!bytes) {
        return std::u16string();
    }
    // Judged again on what was read: the file may have grown between the looks.
    return BodyTextFromBytes(*bytes);
}

std::optional<FileError> WriteBodyText(const std::filesystem::path& appFolder, int fileNumber,
                                       std::u16string_view text) {
    const std::filesystem::path file = BodyPath(appFolder, fileNumber);
    const Cp932Encoded bytes = BodyFileBytes(text);
    if (auto* error = std::get_if<Cp932Unencodable>(&bytes)) {
        return FileError{file, {}, *error, {}};
    }
    if (auto error = EnsureDataFolder(appFolder)) {
        return error;
    }
    return ReplaceFileAtomically(file, std::get<std::string>(bytes));
}

std::optional<FileError> DeleteBodyFile(const std::filesystem::path& appFolder, int fileNumber,
                                        const RemoveFunction& remove) {
    const std::filesystem::path file = BodyPath(appFolder, fileNumber);
    if (const std::error_code ec = remove(file)) {
        return FileError{file, ec, std::nullopt, {}, FileError::Operation::Delete};
    }
    return std::nullopt;
}

}  // namespace mokulo
