// Replays a fuzz target's seed files and a fixed number of deterministic
// mutations of them (bit flips, truncations, byte insertions and copies), so
// every build exercises the readers on damaged input without libFuzzer.
// Usage: fuzz_<name> <seed folder> [mutations]

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

// The driver calls the target's entry point itself, first with each seed unchanged, then with
// edited copies. Both passes share the seed list, which ends with an empty input. One random
// generator picks the seed, the number of edits and the edits themselves, so its draws must stay
// in their order for a run to repeat.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv)
{
    std::vector<std::vector<uint8_t>> seeds;
    if (argc > 1 && std::filesystem::is_directory(argv[1])) {
        for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
            if (!entry.is_regular_file())
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    // Also keeps the list from being empty when no folder is given; the modulo by seeds.size()
    // below would otherwise divide by zero.
    seeds.push_back({});
    // Text that is not a number gives 0, which replays the seeds alone.
    const long mutations = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 3000;

    for (const auto& s : seeds)
        LLVMFuzzerTestOneInput(s.data(), s.size());

    std::mt19937 rng(12345);
    for (long i = 0; i < mutations; ++i) {
        // A copy, so that edits do not pile up in the seed from one round to the next.
        std::vector<uint8_t> d = seeds[rng() % seeds.size()];
        const int edits = 1 + int(rng() % 8);
        for (int e = 0; e < edits; ++e) {
            switch (rng() % 5) {
            case 0:
                if (!d.empty())
                    d[rng() % d.size()] ^= uint8_t(1u << (rng() % 8));
                break;
            case 1:
                // The new length is below the old one, so at least one byte goes; a single byte
                // becomes an empty input, which the guards in the other cases allow for.
                if (!d.empty())
                    d.resize(rng() % d.size());
                break;
            case 2:
                // The offset may equal the size, which appends: three bytes offer offsets 0 to 3.
                d.insert(d.begin() + (d.empty() ? 0 : rng() % (d.size() + 1)), uint8_t(rng()));
                break;
            case 3:
                if (!d.empty())
                    d[rng() % d.size()] = uint8_t(rng() % 2 ? 0xFF : 0x00);
                break;
            default:
                // Overwrites four neighbouring bytes, low byte first, to hit whole length and
                // offset fields. With 5 bytes the offset can only be 0, so bytes 0 to 3 change.
                if (d.size() > 4) {
                    size_t at = rng() % (d.size() - 4);
                    uint32_t v = rng();
                    for (int k = 0; k < 4; ++k)
                        d[at + k] = uint8_t(v >> (8 * k));
                }
                break;
            }
        }
        LLVMFuzzerTestOneInput(d.data(), d.size());
    }
    std::printf("replayed %zu seeds and %ld mutations\n", seeds.size(), mutations);
    return 0;
}
