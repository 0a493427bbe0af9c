#include "core/conflict_copies.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "core/stamp_index.h"
#include "core/stamp_store.h"

namespace mokulo {

namespace {

// The three tools' names, matched by hand: std::regex would compile its
// patterns at every start, touching some 70 KB of the program's code and the
// library's locale machinery for three fixed shapes.
class NameTail {
  public:
    explicit NameTail(std::string_view rest) : rest_(rest) {}

    bool Literal(std::string_view text) {
        if (rest_.substr(0, text.size()) != text) {
            return false;
        }
        rest_.remove_prefix(text.size());
        return true;
    }
    // `count` characters of `allowed`; `count` 0 takes one or more.
    bool Run(bool (*allowed)(char), std::size_t count = 0) {
        std::size_t n = 0;
        while (n < rest_.size() && allowed(rest_[n]) && (count == 0 || n < count)) {
            ++n;
        }
        if (n == 0 || (count != 0 && n != count)) {
            return false;
        }
        rest_.remove_prefix(n);
        return true;
    }
    bool Digits(std::size_t count) {
        return Run([](char c) { return c >= '0' && c <= '9'; }, count);
    }
    // The date the tools write: 2026-12-13.
    bool Date() { return Digits(4) && Literal("-") && Digits(2) && Literal("-") && Digits(2); }
    // What is left is the original's extension: none, or a dot and no other dot.
    std::optional<std::string_view> Extension() const {
        if (rest_.empty() ||
            (rest_.front() == '.' && rest_.find('.', 1) == std::string_view::npos)) {
            return rest_;
        }
        return std::nullopt;
    }
    std::string_view Rest() const { return rest_; }

  private:
    std::string_view rest_;
};

std::optional<std::string_view> SyncthingTail(std::string_view tail) {
    NameTail t(tail);
    if (t.Literal(".sync-conflict-") && t.Digits(8) && t.Literal("-") && t.Digits(6) &&
        t.Literal("-") &&
        t.Run([](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }, 7)) {
        return t.Extension();
    }
    return std::nullopt;
}

std::optional<std::string_view> NextcloudTail(std::string_view tail) {
    NameTail t(tail);
    if (t.Literal(" (conflicted copy ") && t.Date() && t.Literal(" ") && t.Digits(6) &&
        t.Literal(")")) {
        return t.Extension();
    }
    return std::nullopt;
}

// " (Taro's conflicted copy 2026-12-13 (1)).dat": the words before the
// phrase hold no brackets, and the number in brackets is there from the
// second copy on.
std::optional<std::string_view> DropboxTail(std::string_view tail) {
    constexpr std::string_view kPhrase = "conflicted copy ";
    if (tail.substr(0, 2) != " (") {
        return std::nullopt;
    }
    const std::string_view words = tail.substr(2);
    // The words run to the first bracket; the phrase is sought from their end
    // back, as the longest words come first.
    const std::string_view beforeBracket = words.substr(0, words.find_first_of("()"));
    for (std::size_t at = beforeBracket.rfind(kPhrase); at != std::string_view::npos;
         at = at == 0 ? std::string_view::npos : beforeBracket.rfind(kPhrase, at - 1)) {
        NameTail t(words.substr(at + kPhrase.size()));
        if (!t.Date()) {
            continue;
        }
        NameTail numbered = t;
        if (numbered.Literal(" (") && numbered.Digits(0) && numbered.Literal(")")) {
            t = numbered;
        }
        if (t.Literal(")")) {
            if (auto extension = t.Extension()) {
                return extension;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<ConflictCopyName> ParseConflictCopyName(std::string_view fileName) {
    struct Shape {
        std::optional<std::string_view> (*tail)(std::string_view);
        SyncTool tool;
    };
    static constexpr Shape kShapes[] = {
        {SyncthingTail, SyncTool::Syncthing},
        {NextcloudTail, SyncTool::Nextcloud},
        {DropboxTail, SyncTool::Dropbox},
    };
    // The original's name comes first and holds no line break; the longest
    // that leaves a tool's tail behind it is the one.
    const std::size_t lineBreak = fileName.find_first_of("\r\n");
    const std::size_t longest = std::min(fileName.size(), lineBreak);
    for (const Shape& shape : kShapes) {
        for (std::size_t split = longest; split >= 1; --split) {
            if (auto extension = shape.tail(fileName.substr(split))) {
                return ConflictCopyName{
                    std::string(fileName.substr(0, split)) + std::string(*extension), shape.tool};
            }
        }
    }
    return std::nullopt;
}

namespace {

// The copies in a folder, of the files `wanted` accepts, in name order.
std::vector<std::pair<std::filesystem::path, std::string>> CopiesIn(
    const std::filesystem::path& folder, bool (*wanted)(const std::string& original)) {
    std::vector<std::pair<std::filesystem::path, std::string>> copies;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const auto name = ParseConflictCopyName(it->path().filename().string());
        if (name && wanted(name->original)) {
            copies.emplace_back(it->path(), name->original);
        }
    }
    std::sort(copies.begin(), copies.end());
    return copies;
}

bool IsIndexName(const std::string& name) {
    return name == "stamp.dat";
}

bool IsBodyName(const std::string& name) {
    return name.size() == 12 && name.compare(0, 3, "stp") == 0 && name.compare(8, 4, ".txt") == 0 &&
           std::all_of(name.begin() + 3, name.begin() + 8,
                       [](char c) { return c >= '0' && c <= '9'; });
}

int BodyNumberOf(const std::string& name) {
    return std::stoi(name.substr(3, 5));
}

bool HasNumber(const StampTable& table, int number) {
    return std::any_of(table.Slots.begin(), table.Slots.end(),
                       [number](const StampEntry& e) { return e.FileNumber == number; });
}

bool HasPair(const StampTable& table, const StampEntry& entry) {
    return std::any_of(table.Slots.begin(), table.Slots.end(), [&](const StampEntry& e) {
        return e.FileNumber == entry.FileNumber && e.Title == entry.Title;
    });
}

}  // namespace

ConflictMerge MergeConflictCopies(const std::filesystem::path& dataFolder, StampTable& table,
                                  const NumberSource& numbers) {
    ConflictMerge merge;
    // Copies of body files, by the number of the file they are a version of.
    std::map<int, std::vector<std::filesystem::path>> bodyCopies;
    for (const auto& [path, original] : CopiesIn(dataFolder / "data", IsBodyName)) {
        bodyCopies[BodyNumberOf(original)].push_back(path);
    }
    std::set<std::filesystem::path> bodyCopiesTaken;

    auto addWithBody = [&](std::u16string title, const std::string& bytes) -> bool {
        const FreshBody created = CreateBodyUnderFreshNumber(table, dataFolder, bytes, numbers);
        if (const auto* error = std::get_if<FileError>(&created)) {
            merge.error = *error;
            return false;
        }
        if (!std::holds_alternative<int>(created)) {
            return false;  // every number is taken; the copy stays
        }
        const int number = std::get<int>(created);
        table.HighestFileNumber = std::max(table.HighestFileNumber, number);
        merge.added.push_back(title);
        table.Slots.push_back({std::move(title), number});
        return true;
    };

    for (const auto& [path, original] : CopiesIn(dataFolder, IsIndexName)) {
        const FileRead read = ReadWholeFile(path, kIndexSizeLimit);
        if (const auto* error = std::get_if<FileError>(&read)) {
            merge.error = *error;
            continue;
        }
        bool whole = true;
        for (const StampEntry& entry : ParseStampIndex(std::get<std::string>(read)).Slots) {
            if (HasPair(table, entry)) {
                continue;
            }
            if (!HasNumber(table, entry.FileNumber)) {
                // Its number is free here: its body file, where the sync
                // tool put it, is its own.
                table.Slots.push_back(entry);
                table.HighestFileNumber = std::max(table.HighestFileNumber, entry.FileNumber);
                merge.added.push_back(entry.Title);
                continue;
            }
            // The number went to another stamp here; its own body is in a
            // copy of that body file, if anywhere.
            std::string bytes = "\r\n";
            for (const std::filesystem::path& copy : bodyCopies[entry.FileNumber]) {
                if (bodyCopiesTaken.count(copy) == 0) {
                    if (const auto body = ReadFileBytes(copy)) {
                        bytes = *body;
                        bodyCopiesTaken.insert(copy);
                        break;
                    }
                }
            }
            whole = addWithBody(entry.Title, bytes) && whole;
        }
        if (whole) {
            merge.merged.push_back(path);
        }
    }

    for (const auto& [number, copies] : bodyCopies) {
        for (const std::filesystem::path& copy : copies) {
            if (bodyCopiesTaken.count(copy) != 0) {
                merge.merged.push_back(copy);
                continue;
            }
            const std::optional<std::string> bytes = ReadFileBytes(copy);
            if (!bytes) {
                continue;
            }
            if (ReadFileBytes(dataFolder / BodyFileName(number)) == bytes) {
                merge.merged.push_back(copy);  // the same text: nothing to add
                continue;
            }
            const auto owner =
                std::find_if(table.Slots.begin(), table.Slots.end(),
                             [n = number](const StampEntry& e) { return e.FileNumber == n; });
            std::u16string title = owner != table.Slots.end()
                                       ? owner->Title
                                       : PathText(BodyFileName(number).filename());
            if (addWithBody(title + u"（競合コピー）", *bytes)) {
                merge.merged.push_back(copy);
            }
        }
    }
    return merge;
}

std::u16string ConflictMergeMessage(const ConflictMerge& merge) {
    std::u16string text = u"同期ツールが残した競合コピーを見つけて、スタンプに取り込みました。\r";
    if (merge.added.empty()) {
        text += u"新しく加わったスタンプはありません。\r";
    } else {
        text += u"一覧の最後に加えたスタンプ：\r";
        for (const std::u16string& title : merge.added) {
            text += u"「" + title + u"」\r";
        }
    }
    text += u"取り込んだ競合コピーは、ごみ箱に移しました。";
    return text;
}

}  // namespace mokulo
