#include "core/stamp_store.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <vector>

#include "core/cp932.h"
#include "core/number_text.h"
#include "core/text_lines.h"

namespace mokulo {

namespace {

constexpr std::string_view kCrLf = "\r\n";

// A body-file number as the index holds it: digits with blanks around them,
// as the editor (" 7 ") or the first run ("7") wrote them.
std::optional<int> ParseFileNumber(std::string_view line) {
    while (!line.empty() && line.front() == ' ') {
        line.remove_prefix(1);
    }
    while (!line.empty() && line.back() == ' ') {
        line.remove_suffix(1);
    }
    if (!line.empty() && line.front() == '+') {
        line.remove_prefix(1);
    }
    if (line.empty() || line.size() > 9) {
        return std::nullopt;
    }
    int value = 0;
    for (char c : line) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > kMaxFileNumber) {
        return std::nullopt;
    }
    return value;
}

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
    StampTable loaded;
    std::vector<std::size_t> needNumber;
    const std::vector<std::string_view> lines = SplitCrLines(*bytes);
    for (std::size_t i = 0; i < lines.size(); i += 2) {
        if (i + 1 == lines.size() && lines[i].empty()) {
            break;  // a stray line end after the last pair is no stamp
        }
        StampEntry entry;
        entry.Title = DecodeCp932(lines[i]);
        const std::optional<int> number =
            i + 1 < lines.size() ? ParseFileNumber(lines[i + 1]) : std::nullopt;
        if (number) {
            entry.FileNumber = *number;
            loaded.HighestFileNumber = std::max(loaded.HighestFileNumber, *number);
        } else {
            needNumber.push_back(loaded.Slots.size());
        }
        loaded.Slots.push_back(std::move(entry));
    }
    // Stamps whose number line was lost get numbers no other stamp uses, so a
    // body the editor writes for one of them cannot overwrite another's.
    if (!needNumber.empty()) {
        std::set<int> used;
        for (const StampEntry& e : loaded.Slots) {
            used.insert(e.FileNumber);
        }
        int next = 1;
        for (std::size_t slot : needNumber) {
            int number = 0;
            if (loaded.HighestFileNumber < kMaxFileNumber) {
                number = ++loaded.HighestFileNumber;
            } else {
                while (next <= kMaxFileNumber && used.count(next) != 0) {
                    ++next;
                }
                number = next <= kMaxFileNumber ? next : 0;
            }
            used.insert(number);
            loaded.Slots[slot].FileNumber = number;
        }
    }
    table = std::move(loaded);
    return std::nullopt;
}

std::optional<FileError> SaveStampIndex(const std::filesystem::path& appFolder,
                                        const StampTable& table) {
    const std::filesystem::path index = StampIndexPath(appFolder);
    std::string bytes;
    for (const StampEntry& entry : table.Slots) {
        if (entry.Title.find(u'\r') != std::u16string::npos) {
            // A CR would split the pair and shift every later stamp's number.
            return FileError{index, {}, std::nullopt, u"タイトルに改行が含まれています。"};
        }
        if (auto error = EncodeInto(bytes, entry.Title, index)) {
            return error;
        }
        bytes += kCrLf;
        bytes += PrintFormInteger(entry.FileNumber);
        bytes += kCrLf;
    }
    return ReplaceFileAtomically(index, bytes);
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
    if (!bytes || bytes->size() < 2) {
        return std::u16string();
    }
    if (bytes->size() > BodySizeLimit) {
        return BodyTooLarge{};  // it grew between the two looks
    }
    // The last two bytes are the CR LF that ends every body; the whole rest is
    // converted at once so no character's two bytes are ever split.
    return DecodeCp932(std::string_view(*bytes).substr(0, bytes->size() - 2));
}

std::optional<FileError> WriteBodyText(const std::filesystem::path& appFolder, int fileNumber,
                                       std::u16string_view text) {
    const std::filesystem::path file = BodyPath(appFolder, fileNumber);
    std::string bytes;
    if (auto error = EncodeInto(bytes, text, file)) {
        return error;
    }
    bytes += kCrLf;
    if (auto error = EnsureDataFolder(appFolder)) {
        return error;
    }
    return ReplaceFileAtomically(file, bytes);
}

std::optional<FileError> DeleteBodyFile(const std::filesystem::path& appFolder, int fileNumber) {
    const std::filesystem::path file = BodyPath(appFolder, fileNumber);
    std::error_code ec;
    std::filesystem::remove(file, ec);
    if (ec) {
        return FileError{file, ec, std::nullopt, {}, FileError::Operation::Delete};
    }
    return std::nullopt;
}

}  // namespace mokulo
