#include "frontend/common/best_scores.h"

#include <algorithm>
#include <numeric>
#include <sstream>

namespace seaward {

std::vector<GameResult> parseScores(std::string_view text) {
    std::vector<GameResult> games;
    std::istringstream in{std::string(text)};
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        GameResult game;
        // A line that is not a result (damaged, or edited by hand) is passed over.
        if (!(fields >> game.score >> game.level >> game.caveSection)) continue;
        std::getline(fields >> std::ws, game.player);
        games.push_back(game);
    }
    if (games.size() > kGamesKept) games.erase(games.begin(), games.end() - kGamesKept);
    return games;
}

std::string formatScores(const std::vector<GameResult>& games) {
    std::string text;
    for (const GameResult& g : games) {
        std::string name = g.player;
        std::replace_if(
            name.begin(), name.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
        text += std::to_string(g.score) + " " + std::to_string(g.level) + " " +
                std::to_string(g.caveSection) + " " + name + "\n";
    }
    return text;
}

void addGame(std::vector<GameResult>& games, const GameResult& game) {
    games.push_back(game);
    if (games.size() > kGamesKept) games.erase(games.begin(), games.end() - kGamesKept);
}

std::vector<std::size_t> bestGames(const std::vector<GameResult>& games, std::size_t count) {
    std::vector<std::size_t> order(games.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return games[a].score != games[b].score ? games[a].score > games[b].score : a > b;
    });
    order.resize(std::min(count, order.size()));
    return order;
}

}  // namespace seaward
