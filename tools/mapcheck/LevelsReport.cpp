/*
 * Rewrites a Markdown level table line by line: a row whose first cell is a level number with
 * simulated figures gets its four figure cells replaced, and the line starting with the campaign
 * prefix is swapped for the given campaign line. The figures are first indexed by the number in
 * their file name. Each row that is rewritten removes its entry, so any entry left over at the end
 * names a level the table lacks. Every other line passes through unchanged, including whether the
 * last one ends in a newline.
 */
#include "tools/mapcheck/LevelsReport.hpp"

#include "tools/mapcheck/LevelNames.hpp"

#include <map>
#include <sstream>

namespace ironmoat::tools {

namespace {

// Matched only at the very start of a line; the whole line is replaced, not just the text after
// the prefix.
constexpr const char* CampaignPrefix = "Over the whole campaign:";
// Columns of a row: #, Name, Idea, then the four figures.
constexpr std::size_t FirstFigure = 3;
constexpr std::size_t Columns = 7;

// Splits a row at its pipes, skipping the leading one and dropping whatever follows the last one.
// For example, "| 7 | Gate |" gives " 7 " and " Gate ", with their blanks kept so the cells can be
// written back as they were.
std::vector<std::string> splitRow(const std::string& line) {
    std::vector<std::string> cells;
    std::string cell;
    for (std::size_t i = 1; i < line.size(); ++i) {
        if (line[i] == '|') {
            cells.push_back(cell);
            cell.clear();
        } else {
            cell += line[i];
        }
    }
    return cells;
}

} // namespace

std::optional<std::string> updateLevelsReport(const std::string& markdown,
                                              const std::vector<Figures>& levels,
                                              const std::string& campaignLine, std::string& error) {
    // Two files with the same level number keep only the later one's figures; a name without
    // digits stops the whole update before the table is read.
    std::map<int, const Figures*> byNumber;
    for (const Figures& f : levels) {
        const int number = levelNumberOf(f.name);
        if (number < 0) {
            error = f.name + " has no level number";
            return std::nullopt;
        }
        byNumber[number] = &f;
    }
    std::istringstream in(markdown);
    std::string out;
    bool campaignSeen = false;
    for (std::string line; std::getline(in, line);) {
        // rfind from position 0 is a prefix test: it can only match at the start.
        if (line.rfind(CampaignPrefix, 0) == 0) {
            line = campaignLine;
            campaignSeen = true;
        } else if (line.size() > 1 && line[0] == '|') {
            auto cells = splitRow(line);
            int level = -1;
            const std::string first = trimCell(cells.empty() ? "" : cells[0]);
            // Only a seven-cell row whose first cell is all digits has a level. Header and
            // separator rows keep -1, which no entry has because negative numbers were refused
            // above.
            if (cells.size() == Columns && !first.empty() &&
                first.find_first_not_of("0123456789") == std::string::npos)
                level = std::stoi(first);
            if (const auto found = byNumber.find(level); found != byNumber.end()) {
                const Figures& f = *found->second;
                cells[FirstFigure] = " " + fixed(f.baseMedian, 1) + " ";
                cells[FirstFigure + 1] =
                    " " + fixed(f.baseMin, 0) + "-" + fixed(f.baseMax, 0) + " ";
                cells[FirstFigure + 2] = " " + number(f.killsMedian) + " ";
                cells[FirstFigure + 3] =
                    " " + std::to_string(f.ends[0]) + "/" + std::to_string(f.runs) + " ";
                line = "|";
                for (const std::string& cell : cells)
                    line += cell + "|";
                // Erased so that the check after the loop sees only levels no row took, and a
                // second row with the same number is left alone.
                byNumber.erase(found);
            }
        }
        out += line;
        // getline sets eof only when the last line has no newline, so "a\nb" comes back as "a\nb"
        // and "a\nb\n" as "a\nb\n".
        if (!in.eof())
            out += '\n';
    }
    if (!byNumber.empty()) {
        error = "no row for level " + std::to_string(byNumber.begin()->first) + " in the table";
        return std::nullopt;
    }
    if (!campaignSeen) {
        error = std::string("no line starting with \"") + CampaignPrefix + "\"";
        return std::nullopt;
    }
    return out;
}

} // namespace ironmoat::tools
