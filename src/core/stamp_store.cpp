/*
 * Reads and writes the stamps on disk: stamp.dat is read whole, parsed and formatted by the index
 * code, and replaced atomically, while each body file data/stpNNNNN.txt is encoded to code page
 * 932 before data/ is made or any byte is written. Failures come back as FileError values that
 * name the file. CreateDefaultStamps ties these together for a first run: it encodes four default
 * stamps, writes their bodies under the lowest free numbers, adopts body files left in data/, and
 * writes stamp.dat last.
 */
#include "core/stamp_store.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "core/cp932.h"
#include "core/stamp_index.h"

namespace mokulo {

namespace {

// Line end the first run appends after each default body, and after each title and each number in
// the index it writes.
constexpr std::string_view kCrLf = "\r\n";

// Full path of a body file: the data folder joined with BodyFileName's relative data/stpNNNNN.txt.
std::filesystem::path BodyPath(const std::filesystem::path& dataFolder, int fileNumber) {
    return dataFolder / BodyFileName(fileNumber);
}

// Appends the text's code page 932 bytes to out, or returns an error naming file; out is untouched
// on error, so callers can encode everything first and write nothing when any part fails.
std::optional<FileError> EncodeInto(std::string& out, std::u16string_view text,
                                    const std::filesystem::path& file) {
    Cp932Encoded encoded = EncodeCp932(text);
    if (auto* error = std::get_if<Cp932Unencodable>(&encoded)) {
        return FileError{file, {}, *error, {}};
    }
    out += std::get<std::string>(encoded);
    return std::nullopt;
}

}  // namespace

// Pads the magnitude to at least five digits and puts a minus in front of negatives: 4 gives
// data/stp00004.txt, 123456 gives data/stp123456.txt, -7 gives data/stp-00007.txt.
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

std::optional<FileError> EnsureBodyFolder(const std::filesystem::path& dataFolder) {
    const std::filesystem::path data = dataFolder / "data";
    std::error_code ec;
    // Any existing entry named data, even a file, ends here without error; an error from the check
    // itself falls through to create_directory, which reports its own result.
    if (std::filesystem::exists(data, ec)) {
        return std::nullopt;
    }
    // create_directory returns false with no error code when the folder appeared between the check
    // and the call, so only a set code is reported.
    if (!std::filesystem::create_directory(data, ec) && ec) {
        return FileError{data, ec, std::nullopt, {}};
    }
    return std::nullopt;
}

std::filesystem::path StampIndexPath(const std::filesystem::path& dataFolder) {
    return dataFolder / "stamp.dat";
}

FileRead ReadStampIndexFile(const std::filesystem::path& dataFolder) {
    FileRead read = ReadWholeFile(StampIndexPath(dataFolder), kIndexSizeLimit);
    // Only the too-large case gets a user-facing detail; every other read error passes through as
    // ReadWholeFile gave it.
    if (auto* error = std::get_if<FileError>(&read);
        error && error->code == std::errc::file_too_large) {
        error->detail = u"４ＭＢを超えているので、スタンプデータとして読み込めません。";
    }
    return read;
}

bool StampIndexIsThere(const std::filesystem::path& dataFolder) {
    std::error_code ec;
    // symlink_status looks at the link itself, so a dangling link or a loop of links still counts
    // as present.
    const std::filesystem::file_status status =
        std::filesystem::symlink_status(StampIndexPath(dataFolder), ec);
    // A name that cannot even be looked up (a folder without permission) is
    // no first run either: the read that follows says why.
    return std::filesystem::exists(status) || (ec && ec != std::errc::no_such_file_or_directory);
}

std::optional<FileError> LoadStampIndex(const std::filesystem::path& dataFolder,
                                        StampTable& table) {
    FileRead read = ReadStampIndexFile(dataFolder);
    if (auto* error = std::get_if<FileError>(&read)) {
        return *error;
    }
    table = ParseStampIndex(std::get<std::string>(read));
    return std::nullopt;
}

StampIndexBytes StampIndexFileBytes(const std::filesystem::path& dataFolder,
                                    const StampTable& table) {
    StampIndexBytes bytes = FormatStampIndex(table);
    if (auto* error = std::get_if<FileError>(&bytes)) {
        // The error from FormatStampIndex is given stamp.dat's path here, so the message names the
        // file.
        error->file = StampIndexPath(dataFolder);
    }
    return bytes;
}

std::optional<FileError> SaveStampIndex(const std::filesystem::path& dataFolder,
                                        const StampTable& table) {
    // Formatting comes first, so a title that cannot be encoded returns before
    // ReplaceFileAtomically touches stamp.dat.
    StampIndexBytes bytes = StampIndexFileBytes(dataFolder, table);
    if (auto* error = std::get_if<FileError>(&bytes)) {
        return *error;
    }
    return ReplaceFileAtomically(StampIndexPath(dataFolder), std::get<std::string>(bytes));
}

namespace {

// The number a body file name stands for: stp00012.txt is 12; nothing for
// other names.
std::optional<int> BodyFileNumber(const std::filesystem::path& name) {
    const std::string text = name.filename().string();
    // Only the exact 12-character form with five digits passes: stp123456.txt, stp-0007.txt and
    // STP00012.txt give nothing.
    if (text.size() != 12 || text.compare(0, 3, "stp") != 0 || text.compare(8, 4, ".txt") != 0) {
        return std::nullopt;
    }
    int number = 0;
    for (std::size_t i = 3; i < 8; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return std::nullopt;
        }
        number = number * 10 + (text[i] - '0');
    }
    // stp00000.txt and numbers above kMaxFileNumber are left out, the same range a stamp's number
    // can take.
    if (number < 1 || number > kMaxFileNumber) {
        return std::nullopt;
    }
    return number;
}

// The body files already in data/, by number.
std::vector<int> BodyNumbersFound(const std::filesystem::path& dataFolder) {
    std::vector<int> numbers;
    std::error_code ec;
    // A missing or unreadable data/ gives an empty list; an error partway stops the walk and keeps
    // the numbers found so far.
    for (std::filesystem::directory_iterator it(dataFolder / "data", ec), end; !ec && it != end;
         it.increment(ec)) {
        if (const auto number = BodyFileNumber(it->path())) {
            numbers.push_back(*number);
        }
    }
    // Sorted, so that adopted bodies are listed after the defaults in number order.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// A found body's title: its first line, as the user wrote it; the file's
// name when that line is empty.
std::u16string TitleOfFoundBody(const std::filesystem::path& dataFolder, int number) {
    const std::optional<std::string> bytes = ReadFileBytes(BodyPath(dataFolder, number));
    // An unreadable body reads as no bytes, which ends in the file-name title below.
    std::string_view first = bytes ? std::string_view(*bytes) : std::string_view();
    first = first.substr(0, first.find_first_of("\r\n"));
    // A title is one line; a long first line is cut where it still reads.
    std::u16string title = DecodeCp932(first);
    if (title.size() > 80) {
        title.resize(80);
    }
    // A line of only spaces, tabs or ideographic spaces counts as empty: such a line in
    // stp00012.txt gives the title stp00012.txt.
    if (title.find_first_not_of(u" \t\u3000") == std::u16string::npos) {
        title = PathText(BodyFileName(number).filename());
    }
    return title;
}

}  // namespace

FirstRun CreateDefaultStamps(const std::filesystem::path& dataFolder,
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
    const std::filesystem::path index = StampIndexPath(dataFolder);
    StampTable table;
    std::string bodies[4];
    for (int i = 0; i < 4; ++i) {
        // Each slot gets its title now and file number 0 until its body file is actually created
        // below.
        table.Slots.push_back({defaults[i].title, 0});
        // The path i + 1 serves only to name the file in an error message; the real number is
        // picked when the body is written.
        if (auto error = EncodeInto(bodies[i], defaults[i].body, BodyPath(dataFolder, i + 1))) {
            return {error};
        }
        bodies[i] += kCrLf;
    }
    {
        // Titles are encoded into a throwaway buffer only to learn, before any write, whether each
        // fits the code page; the index is encoded again at the end.
        std::string ignored;
        for (const Default& d : defaults) {
            if (auto error = EncodeInto(ignored, d.title, index)) {
                return {error};
            }
        }
    }

    // The bodies go first and the index last: stamp.dat is what marks the
    // first run as done, so a first run cut short (a full disk) leaves none
    // and the next start writes the defaults again.
    if (auto error = EnsureBodyFolder(dataFolder)) {
        return {error};
    }
    // Listed before the defaults are written, so the four new files are not adopted a second time
    // as found bodies.
    const std::vector<int> found = BodyNumbersFound(dataFolder);
    // number carries over from one default to the next, so each search starts after the last
    // number taken: with stp00001 and stp00003 present, the defaults get 2, 4, 5 and 6.
    int number = 0;
    for (int i = 0; i < 4; ++i) {
        // Defaults written by a start cut short, before its index, are found
        // again as bodies of their own: a few stamps too many, never a text
        // lost.
        while (true) {
            // When every number up to kMaxFileNumber is taken, the run ends with a file_exists
            // error on the last path, and stamp.dat is not written.
            if (++number > kMaxFileNumber) {
                return {FileError{BodyPath(dataFolder, kMaxFileNumber),
                                  std::make_error_code(std::errc::file_exists),
                                  std::nullopt,
                                  {}}};
            }
            auto error = CreateNewFile(BodyPath(dataFolder, number), bodies[i]);
            if (!error) {
                break;
            }
            // file_exists means the number is taken, so the next one is tried; any other failure
            // aborts before stamp.dat is written.
            if (error->code != std::errc::file_exists) {
                return {error};
            }
        }
        table.Slots[static_cast<std::size_t>(i)].FileNumber = number;
    }
    FirstRun result;
    // In the example above, found is {1, 3}: both follow the four defaults, titled by their first
    // lines, and keptBodies ends at 2.
    for (int kept : found) {
        table.Slots.push_back({TitleOfFoundBody(dataFolder, kept), kept});
        ++result.keptBodies;
    }
    std::string indexBytes;
    // Each stamp takes two lines in the index: its title, then its number.
    for (std::size_t i = 0; i < table.Slots.size(); ++i) {
        const StampEntry& entry = table.Slots[i];
        if (auto error = EncodeInto(indexBytes, entry.Title, index)) {
            return {error};
        }
        indexBytes += kCrLf;
        // The first run writes bare digits.
        indexBytes += std::to_string(entry.FileNumber);
        indexBytes += kCrLf;
    }
    // Written atomically and last; its error, if any, is returned in result along with the count
    // of adopted bodies.
    result.error = ReplaceFileAtomically(index, indexBytes);
    return result;
}

StoredBody ReadBodyText(const std::filesystem::path& dataFolder, int fileNumber) {
    const std::filesystem::path file = BodyPath(dataFolder, fileNumber);
    FileRead read = ReadWholeFile(file, BodySizeLimit);
    if (auto* error = std::get_if<FileError>(&read)) {
        // Too large yields BodyTooLarge rather than an error; an error carrying a detail is passed
        // on; every other read failure, including a missing file, becomes empty text.
        if (error->code == std::errc::file_too_large) {
            return BodyTooLarge{};
        }
        if (!error->detail.empty()) {
            return *error;  // another user's link: said, never followed
        }
        return std::u16string();
    }
    // Converting the bytes to text can also judge the body too large, which gives the same
    // BodyTooLarge.
    BodyText text = BodyTextFromBytes(std::get<std::string>(read));
    if (std::holds_alternative<BodyTooLarge>(text)) {
        return BodyTooLarge{};
    }
    return std::get<std::u16string>(std::move(text));
}

namespace {

// BodyFileBytes builds the file's bytes; an unencodable character becomes a FileError naming the
// body file.
std::variant<std::string, FileError> EncodedBody(const std::filesystem::path& file,
                                                 std::u16string_view text) {
    Cp932Encoded bytes = BodyFileBytes(text);
    if (auto* error = std::get_if<Cp932Unencodable>(&bytes)) {
        return FileError{file, {}, *error, {}};
    }
    return std::get<std::string>(std::move(bytes));
}

}  // namespace

namespace {

// A body's bytes in code page 932, data/ made if it is missing, then `write`
// puts them in the body's file: both fail before any byte is written when the
// text does not fit the code page.
template <typename Write>
std::optional<FileError> EncodeAndWriteBody(const std::filesystem::path& dataFolder, int fileNumber,
                                            std::u16string_view text, Write write) {
    const std::filesystem::path file = BodyPath(dataFolder, fileNumber);
    // Encoding comes before EnsureBodyFolder, so text the code page cannot hold neither makes
    // data/ nor touches the file.
    auto bytes = EncodedBody(file, text);
    if (auto* error = std::get_if<FileError>(&bytes)) {
        return *error;
    }
    if (auto error = EnsureBodyFolder(dataFolder)) {
        return error;
    }
    return write(file, std::get<std::string>(bytes));
}

}  // namespace

std::optional<FileError> WriteBodyText(const std::filesystem::path& dataFolder, int fileNumber,
                                       std::u16string_view text) {
    // Differs from CreateBodyText only in the writer: ReplaceFileIfChanged here, CreateNewFile
    // there.
    return EncodeAndWriteBody(dataFolder, fileNumber, text,
                              [](const std::filesystem::path& file, const std::string& bytes) {
                                  return ReplaceFileIfChanged(file, bytes);
                              });
}

std::optional<FileError> CreateBodyText(const std::filesystem::path& dataFolder, int fileNumber,
                                        std::u16string_view text) {
    return EncodeAndWriteBody(dataFolder, fileNumber, text,
                              [](const std::filesystem::path& file, const std::string& bytes) {
                                  return CreateNewFile(file, bytes);
                              });
}

std::optional<FileError> DeleteBodyFile(const std::filesystem::path& dataFolder, int fileNumber,
                                        const RemoveFunction& remove) {
    const std::filesystem::path file = BodyPath(dataFolder, fileNumber);
    // The removal itself is left to remove; a non-zero error code it returns becomes a FileError
    // marked as a delete.
    if (const std::error_code ec = remove(file)) {
        return FileError{file, ec, std::nullopt, {}, FileError::Operation::Delete};
    }
    return std::nullopt;
}

}  // namespace mokulo
