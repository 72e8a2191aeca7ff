/*
 * Works only on file names, not on the files: backup_number reads the copy number off one name,
 * and surplus_backups uses it to pick which copies a caller may delete.
 */
#include "platform/storage.hpp"

#include <algorithm>
#include <charconv>
#include <map>

std::optional<int> Storage::backup_number(std::string_view name, std::string_view file) {
    // The name must be followed directly by ".bak"; what is left after it is either nothing, which
    // is copy 0, or a dot and digits, so "cu.ini.bak.12" leaves ".12" and gives 12.
    if (name.empty() || !file.starts_with(name) || !file.substr(name.size()).starts_with(".bak")) return std::nullopt;
    const std::string_view rest = file.substr(name.size() + 4);
    if (rest.empty()) return 0;
    // At most eight digits pass, so the number below cannot overflow an int.
    if (rest[0] != '.' || rest.size() < 2 || rest.size() > 9 || rest[1] == '0' ||
        !std::all_of(rest.begin() + 1, rest.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int n = 0;
    std::from_chars(rest.data() + 1, rest.data() + rest.size(), n);
    return n;
}

std::vector<std::string> Storage::surplus_backups(const std::vector<std::string>& names) {
    // Each name with ".bak" in it may be a copy of the name before it.
    std::map<std::string, std::vector<int>, std::less<>> copies;
    for (const std::string& file : names)
        if (const std::size_t mark = file.find(".bak"); mark != std::string::npos && mark > 0) {
            const std::string_view of = std::string_view(file).substr(0, mark);
            if (const std::optional<int> n = backup_number(of, file)) copies[std::string(of)].push_back(*n);
        }
    std::vector<std::string> surplus;
    for (auto& [file, numbers] : copies) {
        // Sorted as numbers, so copy 10 counts as newer than copy 9; with seven copies the loop
        // gives up the two lowest and keeps five.
        std::sort(numbers.begin(), numbers.end());
        for (std::size_t k = 0; k + kKeptBackups < numbers.size(); ++k) surplus.push_back(backup_name(file, numbers[k]));
    }
    return surplus;
}
