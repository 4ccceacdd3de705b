/*
 * Checks, reads and writes the list of finished games kept as text, and ranks it. Text goes
 * through readScores, which cuts it into lines, parses those meant to hold a game and puts their
 * numbers to whyNotAGame; a line that fails becomes a problem message and the reading goes on.
 * countGameIn is the whole round: read, append the new game, format again. Games stay oldest first
 * throughout, because trimming takes from the front and bestGames settles ties by position.
 */
#include "frontend/common/best_scores.h"

#include <algorithm>
#include <charconv>
#include <numeric>

#include "finale/finale.h"

namespace seaward {
namespace {

// The fewest points that n cavern visits, each ended on a target not yet hit in its
// level, can have scored: the n smallest targets.
long long leastTargetPoints(long long n) {
    // The sum 1 + 2 + ... + n in units of kCaveTargetPoints: two visits give 500 * 2 * 3 / 2 =
    // 1500, six give 10500.
    return kCaveTargetPoints * n * (n + 1) / 2;
}

// Takes a number off the front of text. from_chars skips no blanks and accepts a minus but no
// plus, so "-1" reads and " 1" does not; a number too large for T fails too. On failure text is
// left as it was.
template <typename T>
bool readNumber(std::string_view& text, T& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end == text.data()) return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return true;
}

// Only the space counts, not a tab. When nothing but spaces is left, npos is cut to the size and
// all of it goes.
bool skipBlanks(std::string_view& text) {
    const auto start = std::min(text.find_first_not_of(' '), text.size());
    text.remove_prefix(start);
    return start > 0;
}

// The test after the section refuses "1500 1 2x", where the number stops early. The name is all
// the rest of the line, so it may hold blanks or be empty. On a refusal game can be half filled,
// and the caller must drop it.
std::optional<std::string> whyNotAGameLine(std::string_view line, GameResult& game) {
    if (!readNumber(line, game.score) || !skipBlanks(line) || !readNumber(line, game.level) ||
        !skipBlanks(line) || !readNumber(line, game.caveSection) ||
        (!line.empty() && line.front() != ' '))
        return "not a game's score, level and cavern section";
    skipBlanks(line);
    if (line.size() > kLongestName) return "a name longer than any the game hands over";
    game.player = std::string(line);
    return whyNotAGame(game);
}

}  // namespace

std::optional<std::string> whyNotAGame(const GameResult& g) {
    if (g.score < 0 || g.score > kHighestScore)
        return "score " + std::to_string(g.score) + " is beyond any a game reaches";
    if (g.level < 1 || g.level > kHighestLevel)
        return "level " + std::to_string(g.level) + " is beyond any a game reaches";
    if (g.caveSection < -1 || g.caveSection > kLastCaveSection)
        return "cavern section " + std::to_string(g.caveSection) + " is not one of the cavern's";
    if (g.caveSection == -1 && g.level != 1)
        return "level " + std::to_string(g.level) + " without reaching the cavern";
    // Below ten million the score is exact, so it must be made of the points a game gives.
    if (g.score < kScorePrintedInFull) {
        if (g.score % 100 != 0)
            return "score " + std::to_string(g.score) + " is not made of a game's points";
        const long long visitsPerLevel = kLastCaveSection + 1;
        // Each visit needs a target of its own, so with more sections than targets no level could
        // be completed.
        if (g.level > 1 && visitsPerLevel > kCaveTargets)
            return "level " + std::to_string(g.level) + " is beyond any a game reaches";
        // A completed level took one visit per section, the current one as many as the section
        // reached: level 1, section 2 needs at least 1500. Section -1 counts as 0 and asks for
        // nothing.
        const long long least = leastTargetPoints(visitsPerLevel) * (g.level - 1) +
                                leastTargetPoints(std::max(g.caveSection, 0));
        if (g.score < least)
            return "score " + std::to_string(g.score) + " is too low for level " +
                   std::to_string(g.level) + ", cavern section " + std::to_string(g.caveSection);
    }
    return std::nullopt;
}

ScoresRead readScores(std::string_view text) {
    ScoresRead read;
    int number = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // On a last line without a newline end is npos; adding 1 to it would wrap to 0 and the
        // loop would never finish.
        text.remove_prefix(end == text.npos ? text.size() : end + 1);
        // Blank lines and notes are counted too, so a message's number is the line's place in the
        // text.
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        GameResult game;
        if (const auto why = whyNotAGameLine(line, game))
            read.problems.push_back("line " + std::to_string(number) + ": " + *why);
        else
            read.games.push_back(std::move(game));
    }
    // With 25 good lines the first five go. The size test must come first: in a shorter list end()
    // - kGamesKept would lie before begin().
    if (read.games.size() > kGamesKept)
        read.games.erase(read.games.begin(), read.games.end() - kGamesKept);
    return read;
}

std::vector<GameResult> parseScores(std::string_view text) {
    return readScores(text).games;
}

std::string formatScores(const std::vector<GameResult>& games) {
    std::string text;
    for (const GameResult& g : games) {
        // A longer name would make a line that readScores passes over. In the test below, the cast
        // keeps bytes from 0x80 up, negative where char is signed, from being taken for control
        // bytes.
        std::string name = g.player.substr(0, kLongestName);
        // A control byte would end the line or hide in it: a blank stands in its place.
        std::replace_if(
            name.begin(), name.end(),
            [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }, ' ');
        text += std::to_string(g.score) + " " + std::to_string(g.level) + " " +
                std::to_string(g.caveSection) + " " + name + "\n";
    }
    return text;
}

void addGame(std::vector<GameResult>& games, const GameResult& game) {
    games.push_back(game);
    if (games.size() > kGamesKept) games.erase(games.begin(), games.end() - kGamesKept);
}

ScoresCounted countGameIn(std::string_view scoresText, const GameResult& game) {
    ScoresRead read = readScores(scoresText);
    ScoresCounted counted{std::move(read.games), {}, std::move(read.problems)};
    addGame(counted.games, game);
    // Built from the games alone, so the old text's notes and refused lines are not carried over.
    counted.text = formatScores(counted.games);
    return counted;
}

// Sorts positions, not games, so the list keeps its order by age. Scores 300, 500, 500 with a
// count of 2 give 2, 1.
std::vector<std::size_t> bestGames(const std::vector<GameResult>& games, std::size_t count) {
    std::vector<std::size_t> order(games.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return games[a].score != games[b].score ? games[a].score > games[b].score : a > b;
    });
    // A count above the number of games must not grow the list: resize would fill it with zeros,
    // and 0 is a real index.
    order.resize(std::min(count, order.size()));
    return order;
}

}  // namespace seaward
