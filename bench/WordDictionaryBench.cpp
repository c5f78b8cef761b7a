/*
 * Times two costs of WordDictionary with the shipped word list: creating the component, which
 * loads the list, and single IsWord lookups. Both take the text from one cached asset that is
 * fetched before the timed loop, so reading the file from disk stays out of the figures. Each
 * benchmark reports an error and stops when that asset is null.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/TextAsset.h"
#include "play/WordDictionary.h"
#include "testkit/TestWorld.h"

namespace zuno {
namespace {

std::shared_ptr<const TextAsset> ShippedList() {
    // Loaded on the first call and kept for the whole run; a failed load is kept as well, so later
    // calls return the same null.
    static const auto file = TextAsset::Load(ZUNO_BINARY_DIR "/bin/content/words.txt", nullptr);
    return file;
}

WordDictionary* MakeDictionary(testkit::TestWorld& world) {
    ConstructionScope scope(world.scene());
    auto* dictionary = CreateGameObject("Dictionary")->AddComponent<WordDictionary>();
    dictionary->dictionaryFile = ShippedList();
    return dictionary;
}

// Creating the component loads the whole shipped list, as a scene load does.
void BM_WordDictionaryLoadShippedList(benchmark::State& state) {
    if (!ShippedList()) {
        state.SkipWithError("the shipped word list is missing");
        return;
    }
    testkit::TestWorld world;
    for (auto _ : state) {
        WordDictionary* dictionary = MakeDictionary(world);
        benchmark::DoNotOptimize(dictionary->Words().Size());
        // Removing the dictionary happens with the clock stopped, so only creation and loading are
        // measured.
        state.PauseTiming();
        Destroy(&dictionary->gameObject());
        world.Step();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WordDictionaryLoadShippedList)->Unit(benchmark::kMillisecond);

// Words spread over the list, and strings of the same shapes that are not words.
struct Probes {
    std::vector<std::string> hits;
    std::vector<std::string> misses;
};

// Takes every 61st word, up to 1024 of them, and passes over those shorter than three characters.
// A miss keeps the length and most letters of its word: "house" becomes "hoqsx".
Probes MakeProbes(const WordDictionary& dictionary) {
    Probes probes;
    const WordSet& words = dictionary.Words();
    for (std::size_t i = 0; i < words.Size(); i += 61) {
        const std::string word(words[i]);
        if (word.size() < 3) continue;
        probes.hits.push_back(word);
        std::string miss = word;
        miss[miss.size() / 2] = 'q';
        miss.back() = 'x';
        // A changed string that happens to be a word is dropped, so there can be fewer misses than
        // hits.
        if (!dictionary.IsWord(miss)) probes.misses.push_back(miss);
        if (probes.hits.size() == 1024) break;
    }
    return probes;
}

void BM_WordDictionaryIsWord(benchmark::State& state, bool hit) {
    if (!ShippedList()) {
        state.SkipWithError("the shipped word list is missing");
        return;
    }
    testkit::TestWorld world;
    const WordDictionary* dictionary = MakeDictionary(world);
    const Probes probes = MakeProbes(*dictionary);
    const std::vector<std::string>& words = hit ? probes.hits : probes.misses;
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(dictionary->IsWord(words[next]));
        // Wraps by comparison, since a division would add to the time of a short lookup.
        next = next + 1 == words.size() ? 0 : next + 1;
    }
}
BENCHMARK_CAPTURE(BM_WordDictionaryIsWord, Hit, true);
BENCHMARK_CAPTURE(BM_WordDictionaryIsWord, Miss, false);

} // namespace
} // namespace zuno
