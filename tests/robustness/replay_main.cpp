// Runs the fuzz target's checks over saved inputs without libFuzzer, so that the seed corpus and
// every finding kept in it are replayed in the normal and the sanitizer test runs:
//   quorvane-fuzz-replay FILE-OR-DIRECTORY...
// A broken invariant aborts with the presses that broke it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <vector>

#include "checked_presses.hpp"

namespace {

std::vector<std::filesystem::path> inputsUnder(const std::filesystem::path& path) {
    std::vector<std::filesystem::path> inputs;
    if (std::filesystem::is_directory(path)) {
        for (const auto& entry : std::filesystem::directory_iterator(path)) {
            if (entry.is_regular_file()) {
                inputs.push_back(entry.path());
            }
        }
        std::sort(inputs.begin(), inputs.end());
    } else {
        inputs.push_back(path);
    }
    return inputs;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: quorvane-fuzz-replay FILE-OR-DIRECTORY...\n");
        return 2;
    }
    std::size_t replayed = 0;
    for (int i = 1; i < argc; ++i) {
        if (!std::filesystem::exists(argv[i])) {
            std::fprintf(stderr, "quorvane-fuzz-replay: %s does not exist\n", argv[i]);
            return 2;
        }
        for (const std::filesystem::path& input : inputsUnder(argv[i])) {
            std::ifstream in(input, std::ios::binary);
            const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
            std::printf("%s\n", input.filename().c_str());
            std::fflush(stdout);
            quorvane::robustness::runCheckedPresses(
                std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
            ++replayed;
        }
    }
    std::printf("replayed %zu inputs, every invariant held\n", replayed);
    return replayed > 0 ? 0 : 1;
}
