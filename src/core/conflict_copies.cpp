#include "core/conflict_copies.h"

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <utility>

#include "core/stamp_index.h"
#include "core/stamp_store.h"

namespace mokulo {

std::optional<ConflictCopyName> ParseConflictCopyName(std::string_view fileName) {
    struct Pattern {
        std::regex expression;
        SyncTool tool;
    };
    static const Pattern patterns[] = {
        {std::regex(R"(^(.+)\.sync-conflict-[0-9]{8}-[0-9]{6}-[A-Z0-9]{7}(\.[^.]*)?$)"),
         SyncTool::Syncthing},
        {std::regex(R"(^(.+) \(conflicted copy [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{6}\)(\.[^.]*)?$)"),
         SyncTool::Nextcloud},
        {std::regex(
             R"(^(.+) \([^()]*conflicted copy [0-9]{4}-[0-9]{2}-[0-9]{2}( \([0-9]+\))?\)(\.[^.]*)?$)"),
         SyncTool::Dropbox},
    };
    const std::string name(fileName);
    for (const Pattern& pattern : patterns) {
        std::smatch match;
        if (std::regex_match(name, match, pattern.expression)) {
            return ConflictCopyName{match[1].str() + match[match.size() - 1].str(), pattern.tool};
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
