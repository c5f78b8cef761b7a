/*
 * Turns a word into definitions grouped by headword, from tables that the constructor builds and
 * later calls only read. Each part of speech has its own PartData: lemma text packed into one
 * string, entries that refer to it and to a list of synset offsets by position, an exception map,
 * and the mapped data file. Define lowers the word, BaseForms yields the lemmas it may come from,
 * Find looks up their entries, and Gloss cuts the definition out of the data line at each offset.
 */
#include "server/WordNetDictionary.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <stdexcept>

namespace zuno::server {

namespace {

// These two tables and the rules below are indexed by PartOfSpeech, so their order must follow the
// enum.
constexpr std::array<const char*, WordNetDictionary::PartCount> fileNames = {"noun", "verb", "adj", "adv"};
constexpr std::array<const char*, WordNetDictionary::PartCount> partNames = {"noun", "verb", "adjective", "adverb"};

struct Rule {
    std::string_view suffix;
    std::string_view ending;
};
// WordNet's detachment rules, per part of speech, tried in this order.
const std::array<std::vector<Rule>, WordNetDictionary::PartCount> rules = {{
    {{"s", ""}, {"ses", "s"}, {"xes", "x"}, {"zes", "z"}, {"ches", "ch"}, {"shes", "sh"}, {"men", "man"}, {"ies", "y"}},
    {{"s", ""}, {"ies", "y"}, {"es", "e"}, {"es", ""}, {"ed", "e"}, {"ed", ""}, {"ing", "e"}, {"ing", ""}},
    {{"er", ""}, {"est", ""}, {"er", "e"}, {"est", "e"}},
    {},
}};

// Splits a line at single spaces, skipping empty fields.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (start < line.size()) {
        const std::size_t end = std::min(line.find(' ', start), line.size());
        if (end > start) fields.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

// The whole field must be a decimal number that fits 32 bits: 00001740 gives 1740, while 12x, an
// empty field or a larger number throws.
std::uint32_t Number(std::string_view text) {
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) throw std::runtime_error("bad number in WordNet");
    return value;
}

template <typename Each>
void ForEachLine(std::string_view text, Each&& each) {
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        each(text.substr(start, end - start));
        start = end + 1;
    }
}

std::string Headword(std::string_view lemma) {
    std::string word(lemma);
    std::replace(word.begin(), word.end(), '_', ' ');
    return word;
}

} // namespace

WordNetDictionary::WordNetDictionary(const std::string& directory) {
    for (int p = 0; p < PartCount; ++p) {
        LoadIndex(directory + "/index." + fileNames[p], parts[p]);
        LoadExceptions(directory + "/" + fileNames[p] + ".exc", parts[p]);
        parts[p].data = MappedFile(directory + "/data." + fileNames[p]);
    }
}

void WordNetDictionary::LoadIndex(const std::string& path, PartData& part) {
    const MappedFile file(path);
    part.lemmas.reserve(file.Text().size() / 4);
    ForEachLine(file.Text(), [&](std::string_view line) {
        if (line.empty() || line.front() == ' ') return; // the licence header
        // lemma pos synset_cnt p_cnt [ptr_symbol...] sense_cnt tagsense_cnt synset_offset...
        const std::vector<std::string_view> f = Fields(line);
        if (f.size() < 4) throw std::runtime_error("bad line in " + path);
        const std::uint32_t synsetCount = Number(f[2]);
        const std::uint32_t pointerCount = Number(f[3]);
        // The two extra fields are sense_cnt and tagsense_cnt. With 2 synsets and 3 pointers the
        // offsets start at field 4 + 3 + 2 = 9, and the line needs at least 11 fields.
        const std::size_t firstOffset = 4 + pointerCount + 2;
        if (f.size() < firstOffset + synsetCount) throw std::runtime_error("bad line in " + path);
        // Built before the appends below, while both sizes are still the positions where this
        // lemma's data will start.
        IndexEntry entry{static_cast<std::uint32_t>(part.lemmas.size()), static_cast<std::uint32_t>(f[0].size()),
                         static_cast<std::uint32_t>(part.synsets.size()), synsetCount};
        part.lemmas.append(f[0]);
        for (std::uint32_t i = 0; i < synsetCount; ++i) part.synsets.push_back(Number(f[firstOffset + i]));
        part.entries.push_back(entry);
    });
    const auto lemma = [&](const IndexEntry& e) {
        return std::string_view(part.lemmas).substr(e.lemmaStart, e.lemmaLength);
    };
    // Find's binary search needs exactly this byte order. Only the entries move; the text and
    // offsets they refer to stay where they are.
    std::sort(part.entries.begin(), part.entries.end(),
              [&](const IndexEntry& a, const IndexEntry& b) { return lemma(a) < lemma(b); });
}

void WordNetDictionary::LoadExceptions(const std::string& path, PartData& part) {
    const MappedFile file(path);
    ForEachLine(file.Text(), [&](std::string_view line) {
        const std::vector<std::string_view> f = Fields(line);
        if (f.size() < 2) return;
        // The first field is the inflected form and the rest are its bases. A form listed on
        // several lines collects the bases of them all.
        auto& bases = part.exceptions[std::string(f[0])];
        for (std::size_t i = 1; i < f.size(); ++i) bases.emplace_back(f[i]);
    });
}

const WordNetDictionary::IndexEntry* WordNetDictionary::Find(const PartData& part, std::string_view lemma) const {
    const auto view = [&](const IndexEntry& e) {
        return std::string_view(part.lemmas).substr(e.lemmaStart, e.lemmaLength);
    };
    const auto it = std::lower_bound(part.entries.begin(), part.entries.end(), lemma,
                                     [&](const IndexEntry& e, std::string_view key) { return view(e) < key; });
    // lower_bound stops at the first lemma not less than the key, which may be a different word,
    // hence the comparison. The pointer leads into part.entries.
    return it != part.entries.end() && view(*it) == lemma ? &*it : nullptr;
}

// A data line ending in "| a tame animal; "the dog barked"" yields "a tame animal". The result is
// empty when the offset lies past the data or the line has no gloss.
std::string WordNetDictionary::Gloss(const PartData& part, std::uint32_t offset) const {
    const std::string_view data = part.data.Text();
    if (offset >= data.size()) return {};
    // On a last line without a newline the length comes out huge, and substr cuts it to what is
    // left.
    const std::string_view line = data.substr(offset, data.find('\n', offset) - offset);
    const std::size_t bar = line.find(" | ");
    if (bar == std::string_view::npos) return {};
    std::string_view gloss = line.substr(bar + 3);
    // The definition comes first; quoted usage examples follow it after "; ".
    const std::size_t example = gloss.find("; \"");
    if (example != std::string_view::npos) gloss = gloss.substr(0, example);
    while (!gloss.empty() && (gloss.back() == ' ' || gloss.back() == ';')) gloss.remove_suffix(1);
    // A gloss that opens with a quote is treated as an example without a definition.
    if (!gloss.empty() && gloss.front() == '"') return {};
    return std::string(gloss);
}

std::vector<std::string> WordNetDictionary::BaseForms(const std::string& word, PartOfSpeech p) const {
    const PartData& part = parts[p];
    std::vector<std::string> forms;
    const auto add = [&](std::string form) {
        // A guessed form counts only if the index has it, and a form reached in two ways is listed
        // once.
        if (Find(part, form) && std::find(forms.begin(), forms.end(), form) == forms.end())
            forms.push_back(std::move(form));
    };
    add(word);
    if (const auto it = part.exceptions.find(word); it != part.exceptions.end()) {
        for (const std::string& base : it->second) add(base);
    }
    // All matching rules are tried, not just the first: for the noun boxes, "s" proposes boxe and
    // "xes" proposes box, and add keeps whichever is a lemma.
    for (const Rule& rule : rules[p]) {
        // The word must be longer than the suffix so that a stem remains; men alone is not turned
        // into man here.
        if (word.size() > rule.suffix.size() && word.ends_with(rule.suffix)) {
            add(word.substr(0, word.size() - rule.suffix.size()) + std::string(rule.ending));
        }
    }
    return forms;
}

std::vector<DefinitionEntry> WordNetDictionary::Define(std::string_view asked) const {
    if (asked.empty() || asked.size() > maxWordLength) return {};
    std::string word;
    for (const char c : asked) {
        if (!std::isalpha(static_cast<unsigned char>(c))) return {};
        word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    std::vector<DefinitionEntry> entries;
    for (int p = 0; p < PartCount; ++p) {
        for (const std::string& lemma : BaseForms(word, static_cast<PartOfSpeech>(p))) {
            // Not null, because BaseForms returns only lemmas that Find knows in this same part.
            const IndexEntry* found = Find(parts[p], lemma);
            DefinitionEntry::Meaning meaning{partNames[p], {}};
            for (std::uint32_t i = 0; i < found->synsetCount; ++i) {
                std::string gloss = Gloss(parts[p], parts[p].synsets[found->firstSynset + i]);
                if (!gloss.empty()) meaning.definitions.push_back(std::move(gloss));
            }
            if (meaning.definitions.empty()) continue;
            const std::string headword = Headword(lemma);
            // A headword found under several parts of speech stays one entry with several
            // meanings, such as run as noun and as verb.
            auto entry = std::find_if(entries.begin(), entries.end(),
                                      [&](const DefinitionEntry& e) { return e.word == headword; });
            if (entry == entries.end()) entry = entries.insert(entries.end(), DefinitionEntry{headword, {}});
            entry->meanings.push_back(std::move(meaning));
        }
    }
    // The word as asked comes first when it is a lemma itself.
    std::stable_partition(entries.begin(), entries.end(), [&](const DefinitionEntry& e) { return e.word == word; });
    return entries;
}

// A lemma listed under two parts of speech counts twice.
std::size_t WordNetDictionary::LemmaCount() const {
    std::size_t count = 0;
    for (const PartData& part : parts) count += part.entries.size();
    return count;
}

} // namespace zuno::server
