// Build-time generator for the bundled system sounds:
//     nimbrel-soundsynth <output folder> <name>...
// writes <name>.wav for every sound. The names come from the build so that the resource
// list and the synthesiser cannot drift apart unnoticed: a name that is missing on either
// side fails the build.
#include "platform/Sound/SoundSynth.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace fs = std::filesystem;
namespace synth = nimbrel::soundsynth;

namespace {

// Written beside the target and renamed over it, so an interrupted build never leaves a
// half-written sound for the resource compiler.
bool writeAtomically(const fs::path& target, const std::vector<std::uint8_t>& bytes) {
    fs::path temporary = target;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out.flush())
            return false;
    }
    std::error_code error;
    fs::rename(temporary, target, error);
    return !error;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: nimbrel-soundsynth <output folder> <name>...\n");
        return 2;
    }
    const fs::path folder = argv[1];
    const std::set<std::string> requested(argv + 2, argv + argc);
    const std::set<std::string> known(synth::kSoundNames.begin(), synth::kSoundNames.end());
    if (requested != known) {
        std::fprintf(stderr, "nimbrel-soundsynth: the build's sound list differs from the "
                             "synthesiser's (");
        for (const auto& name : synth::kSoundNames)
            std::fprintf(stderr, " %.*s", static_cast<int>(name.size()), name.data());
        std::fprintf(stderr, " )\n");
        return 1;
    }

    std::error_code error;
    fs::create_directories(folder, error);
    for (std::size_t index = 0; index < synth::kSoundNames.size(); ++index) {
        const std::string name(synth::kSoundNames[index]);
        // A fixed seed per sound: the same build input always gives the same files.
        nimbrel::SeededRandom random(0x536f756e64ULL + index);
        const auto samples = synth::render(name, random);
        if (!writeAtomically(folder / (name + ".wav"), synth::encodeWav(samples))) {
            std::fprintf(stderr, "nimbrel-soundsynth: cannot write %s.wav in %s\n", name.c_str(),
                         folder.c_str());
            return 1;
        }
    }
    return 0;
}
