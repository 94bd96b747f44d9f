// Renders every sound recipe and song under the assets root through the OpenAL loopback device,
// writes each to a WAV file and prints a table of length, peak and loudness, flagging sounds
// that are silent, clipped or too quiet. Exit status 1 when any is flagged.
//
//   hw_audio_render OUT_DIR
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_levels.h"
#include "engine/audio/clip_loader.h"
#include "engine/platform/resources.h"

namespace {

// Low byte first, as WAV files want it, whatever the byte order of the machine: 0x1234 is written
// as 34 12.
void put16(std::ofstream& out, uint16_t v) {
    out.put(char(v & 0xff)).put(char(v >> 8));
}
void put32(std::ofstream& out, uint32_t v) {
    put16(out, uint16_t(v & 0xffff));
    put16(out, uint16_t(v >> 16));
}

// Takes left and right samples interleaved, each becoming two bytes, so 1000 floats make 2000
// bytes of data.
void write_wav(const std::filesystem::path& file, const std::vector<float>& stereo, int rate) {
    std::ofstream out(file, std::ios::binary);
    const auto bytes = static_cast<uint32_t>(stereo.size() * 2);
    out.write("RIFF", 4);
    // The size counts what follows this field: 36 bytes of header and then the samples.
    put32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);
    put16(out, 2);
    put32(out, uint32_t(rate));
    // Bytes per second: two channels of two bytes make 4 per frame, so 44100 Hz would give 176400.
    put32(out, uint32_t(rate * 4));
    put16(out, 4);
    put16(out, 16);
    out.write("data", 4);
    put32(out, bytes);
    for (float s : stereo) {
        // Clamping comes first because a mix can go beyond full scale, which would not fit in 16
        // bits. 1.0 becomes 32767 and -1.0 becomes -32767.
        put16(out, uint16_t(int16_t(std::lrint(std::clamp(s, -1.0f, 1.0f) * 32767.0f))));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out_dir = argv[1];
    std::filesystem::create_directories(out_dir);
    const auto root = hw::assets_root();
    std::vector<std::filesystem::path> files;
    for (const char* folder : {"Sounds", "Music"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            const auto ext = entry.path().extension();
            if (ext == ".sfx" || ext == ".song" || ext == ".ogg") files.push_back(entry.path());
        }
    }
    // Sorted so that the tables of two runs can be compared line by line.
    std::sort(files.begin(), files.end());

    auto device = hw::AudioDevice::open_loopback(hw::kSynthSampleRate);
    auto source = device->create_source();
    bool flagged = false;
    std::printf("| sound | length s | load ms | peak dBFS | RMS dBFS | note |\n");
    std::printf("|---|---:|---:|---:|---:|---|\n");
    for (const auto& file : files) {
        const auto start = std::chrono::steady_clock::now();
        auto clip = hw::load_clip_file(file, file.stem().string());
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        // A file that does not load gets its own row and fails the run, but the rest are still
        // rendered.
        if (!clip) {
            std::printf("| %s | | | | | FAILED TO LOAD |\n", file.stem().string().c_str());
            flagged = true;
            continue;
        }
        source->set_clip(clip);
        source->play();
        // Two floats per frame, with 64 frames more than the clip has, so that its end is inside
        // the recording.
        std::vector<float> mix(2 * (clip->frames() + 64));
        device->render(mix);
        source->stop();
        write_wav(out_dir / (file.stem().string() + ".wav"), mix, device->sample_rate());
        const auto levels = hw::measure_levels(mix);
        std::string note;
        // The order matters: a silent clip is also below the -30 dB loudness limit, so silence is
        // tested first. Each sound gets one note at most, and a clipped sound is not checked for
        // loudness.
        if (levels.peak_db < -60.0)
            note = "SILENT";
        else if (levels.clipped_fraction > 0.0001)
            note = "CLIPPED";
        else if (levels.rms_db < -30.0)
            note = "TOO QUIET";
        flagged = flagged || !note.empty();
        std::printf("| %s | %.2f | %.0f | %.1f | %.1f | %s |\n", file.stem().string().c_str(),
                    clip->length(), ms, levels.peak_db, levels.rms_db, note.c_str());
    }
    return flagged ? 1 : 0;
}
