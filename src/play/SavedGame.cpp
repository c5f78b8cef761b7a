#include "play/SavedGame.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/store/ProfileFiles.h"
#include "presentation/PreferenceKeys.h"

namespace zuno {

namespace {

bool IsInt(const nlohmann::json& value, long long min, long long max) {
    if (!value.is_number_integer()) return false;
    const long long number = value.get<long long>();
    return number >= min && number <= max;
}

bool IsStrings(const nlohmann::json& value) {
    if (!value.is_array()) return false;
    for (const nlohmann::json& item : value)
        if (!item.is_string()) return false;
    return true;
}

// Reads `document` into `game`; false with `why` at the first field that is not as written.
bool Read(const nlohmann::json& document, SavedGame& game, std::string* why) {
    const auto refuse = [why](const std::string& reason) {
        *why = reason;
        return false;
    };
    if (!document.is_object()) return refuse("it is not a JSON object");
    const auto field = [&document](const char* name) -> const nlohmann::json& {
        static const nlohmann::json missing;
        const auto it = document.find(name);
        return it == document.end() ? missing : *it;
    };
    if (!IsInt(field("version"), 0, 1 << 30)) return refuse("it has no format version");
    if (field("version").get<int>() != SavedGame::FormatVersion)
        return refuse("it is of format version " + std::to_string(field("version").get<int>()) + ", not " +
                      std::to_string(SavedGame::FormatVersion));
    if (!field("word_list").is_string()) return refuse("it names no word list");
    game.wordList = field("word_list").get<std::string>();

    const nlohmann::json& board = field("board");
    if (!board.is_array() || board.size() != static_cast<std::size_t>(Board::Rows))
        return refuse("its board has not " + std::to_string(Board::Rows) + " rows");
    game.board.clear();
    for (const nlohmann::json& row : board) {
        if (!IsStrings(row) || row.size() != static_cast<std::size_t>(Board::Columns))
            return refuse("a board row has not " + std::to_string(Board::Columns) + " cells");
        game.board.push_back(row.get<std::vector<std::string>>());
    }

    const nlohmann::json& block = field("block");
    if (!block.is_object() || !IsInt(block.value("shape", nlohmann::json()), 0, 1000) ||
        !block.value("angle", nlohmann::json()).is_number() || !IsStrings(block.value("letters", nlohmann::json())))
        return refuse("its block is not a shape, an angle and letters");
    // Read as a double first: a float cannot hold every number a file may write.
    const double angle = block["angle"].get<double>();
    if (!(angle >= -3600 && angle <= 3600)) return refuse("its block's angle is out of range");
    game.block.shape = block["shape"].get<int>();
    game.block.angle = static_cast<float>(angle);
    game.block.letters = block["letters"].get<std::vector<std::string>>();

    constexpr long long Big = 2'000'000'000;
    if (!IsInt(field("score"), 0, Big) || !IsInt(field("best"), -1, Big) || !IsInt(field("multiplier"), 1, Big) ||
        !IsInt(field("moves"), 0, Big))
        return refuse("its score, best, multiplier or moves is no number in range");
    game.score = field("score").get<int>();
    game.best = field("best").get<int>();
    game.multiplier = field("multiplier").get<int>();
    if (IsInt(field("bestMultiplier"), 1, Big)) game.bestMultiplier = field("bestMultiplier").get<int>();
    game.moves = field("moves").get<int>();
    if (!IsStrings(field("formed"))) return refuse("its words formed are not a list of words");
    game.formed = field("formed").get<std::vector<std::string>>();

    if (!IsStrings(field("pool"))) return refuse("its letter pool is not a list of letters");
    game.letterPool = field("pool").get<std::vector<std::string>>();
    if (!field("rules").is_string() || !field("cosmetic").is_string() || !field("seed").is_number_unsigned())
        return refuse("its random streams or seed are missing");
    game.rulesStream = field("rules").get<std::string>();
    game.cosmeticStream = field("cosmetic").get<std::string>();
    game.seed = field("seed").get<std::uint64_t>();
    if (!field("daily").is_string()) return refuse("it does not say whether it is a daily game");
    game.daily = field("daily").get<std::string>();
    return true;
}

} // namespace

std::string SavedGame::ToJson() const {
    nlohmann::ordered_json document;
    document["version"] = FormatVersion;
    document["word_list"] = wordList;
    document["seed"] = seed;
    document["daily"] = daily;
    document["score"] = score;
    document["best"] = best;
    document["multiplier"] = multiplier;
    document["bestMultiplier"] = bestMultiplier;
    document["moves"] = moves;
    document["formed"] = formed;
    document["board"] = board;
    document["block"] = {{"shape", block.shape}, {"angle", block.angle}, {"letters", block.letters}};
    document["pool"] = letterPool;
    document["rules"] = rulesStream;
    document["cosmetic"] = cosmeticStream;
    // Letters come from the word list, which is UTF-8; anything else is replaced, not thrown on.
    return document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

std::optional<SavedGame> SavedGame::FromJson(const std::string& text, const std::string& fingerprint,
                                             std::string* why) {
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        *why = text.empty() ? "it is empty" : "it is not JSON";
        return std::nullopt;
    }
    SavedGame game;
    if (!Read(document, game, why)) return std::nullopt;
    if (game.wordList != fingerprint) {
        *why = "it was played with another word list";
        return std::nullopt;
    }
    return game;
}

const char* SavedGame::FileOf(bool daily) {
    return daily ? PreferenceKeys::SavedDailyFile : PreferenceKeys::SavedGameFile;
}

std::optional<SavedGame> SavedGame::Load(const std::string& fingerprint, bool daily) {
    const char* const slot = FileOf(daily);
    std::string why;
    const std::optional<std::string> text = ProfileFiles::Read(slot, &why);
    std::optional<SavedGame> game;
    if (text) game = FromJson(*text, fingerprint, &why);
    if (game || why.empty()) return game;
    const std::string file = ProfileFiles::PathOf(slot).string();
    const std::string aside = ProfileFiles::SetAside(slot).string();
    Log::Write("Saved game '" + file + "' cannot be played on (" + why + "); " +
               (aside.empty() ? std::string("removed it") : "moved it to '" + aside + "'") +
               " and started a new game.");
    return std::nullopt;
}

bool SavedGame::Store(const SavedGame& game) {
    const char* const slot = FileOf(!game.daily.empty());
    std::string reason;
    if (ProfileFiles::Write(slot, game.ToJson(), &reason)) return true;
    Log::Write("Saved game '" + ProfileFiles::PathOf(slot).string() + "' cannot be written (" + reason + ")");
    return false;
}

bool SavedGame::Exists(bool daily) { return ProfileFiles::Exists(FileOf(daily)); }

void SavedGame::Erase(bool daily) { ProfileFiles::Remove(FileOf(daily)); }

} // namespace zuno
