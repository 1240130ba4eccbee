// Writes the factory bank text: four program banks and the combo bank, each
// framed by its section markers, in the same layout as the all-data container.
//
// The sounds are our own plain starting points. Every program layer and every
// combo voice is one neutral patch: two sawtooth oscillators an octave apart
// in the same pitch, open filter, organ-style amplifier envelope, no
// modulation and the sequencer switched off. Slot 127 of program bank 0 is the
// initial program and slot 21 of the combo bank the initial combo; the other
// slots repeat the same sound under their own names.
#include <array>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kLayerSize = 200;
constexpr int kProgramSize = 400;
constexpr int kComboSize = 1024;
constexpr int kVoiceSize = 256;
constexpr int kSlots = 128;

// One layer or voice, layer offsets 0-199 (name bytes filled separately).
Bytes neutralLayer()
{
    Bytes l(kLayerSize, 0);
    auto set = [&l](int offset, int value) { l[static_cast<size_t>(offset)] = static_cast<std::uint8_t>(value); };

    // Oscillator 1: frequency (C3), fine tune centred, sawtooth, no glide, keyboard on.
    set(0, 36); set(1, 50); set(2, 1); set(3, 0); set(4, 1); set(5, 0);
    // Oscillator 2: the same.
    set(6, 36); set(7, 50); set(8, 1); set(9, 0); set(10, 1); set(11, 0);
    // No sync, fixed-rate glide, no slop, bend range 2, equal mix, no noise or feedback.
    set(12, 0); set(13, 0); set(14, 0); set(15, 2); set(16, 64); set(17, 0); set(18, 0); set(19, 0);
    // Filter fully open, 4 pole, envelope amount centred (no effect).
    set(20, 164); set(21, 0); set(22, 0); set(23, 0); set(24, 1); set(25, 127); set(26, 0);
    // Filter envelope: instant attack, full sustain.
    set(27, 0); set(28, 0); set(29, 0); set(30, 127); set(31, 0);
    // VCA: level 0, full envelope amount, no velocity.
    set(32, 0); set(33, 127); set(34, 0);
    // VCA envelope: instant attack, full sustain, short release.
    set(35, 0); set(36, 0); set(37, 0); set(38, 127); set(39, 20);
    // No pan spread, program volume 100.
    set(40, 0); set(41, 100);
    // LFO 1-4: moderate rate, triangle, amount 0, no destination, no key sync.
    for (int lfo = 0; lfo < 4; ++lfo) {
        const int base = 42 + 5 * lfo;
        set(base, 80); set(base + 1, 0); set(base + 2, 0); set(base + 3, 0); set(base + 4, 0);
    }
    // Envelope 3: no destination, amount centred, no velocity, flat envelope, no repeat.
    set(62, 0); set(63, 127); set(64, 0);
    set(65, 0); set(66, 0); set(67, 0); set(68, 0); set(69, 0); set(70, 0);
    // Modulation slots 1-4: off, amount centred, no destination.
    for (int slot = 0; slot < 4; ++slot) {
        const int base = 71 + 3 * slot;
        set(base, 0); set(base + 1, 127); set(base + 2, 0);
    }
    // Mod wheel, pressure, breath, velocity, foot: amount centred, no destination.
    for (int ctl = 0; ctl < 5; ++ctl) {
        set(83 + 2 * ctl, 127); set(84 + 2 * ctl, 0);
    }
    // Unison off, one voice, low-note assignment.
    set(93, 0); set(94, 0); set(95, 0);
    // Push button: C3 (value 36 is C3 on the synth's note scale), velocity 100, normal.
    set(96, 36); set(97, 100); set(98, 0);
    // Split point C3, layer key mode "8 Voice".
    set(99, 60); set(100, 0);
    // Tempo 120, sixteenth notes, arpeggiator "Up" but off, normal trigger, sequencer off.
    set(101, 120); set(102, 6); set(103, 0); set(104, 0); set(105, 0); set(106, 0);
    // Sequence destinations off, knobs on filter frequency, resonance,
    // filter envelope amount and VCA envelope release.
    set(107, 0); set(108, 0); set(109, 0); set(110, 0);
    set(111, 20); set(112, 21); set(113, 25); set(114, 39);
    // 115-119: category 0 at 117, the rest unused. 120-183: all steps 0.
    return l;
}

void putName(Bytes &block, size_t at, const std::string &name)
{
    for (size_t i = 0; i < 16; ++i)
        block[at + i] = static_cast<std::uint8_t>(i < name.size() ? name[i] : ' ');
}

std::string threeDigits(int n)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "%03d", n);
    return buf;
}

Bytes program(int bank, int slot)
{
    Bytes p(kProgramSize, 0);
    const Bytes layer = neutralLayer();
    std::memcpy(p.data(), layer.data(), kLayerSize);
    std::memcpy(p.data() + kLayerSize, layer.data(), kLayerSize);
    const std::string name = (bank == 0 && slot == 127)
        ? std::string("Init Program")
        : std::string("Basic Saw ") + static_cast<char>('A' + bank) + threeDigits(slot + 1);
    putName(p, 184, name);
    putName(p, 384, "");
    return p;
}

Bytes combo(int slot)
{
    Bytes c(kComboSize, 0);
    const Bytes layer = neutralLayer();
    for (int v = 0; v < 4; ++v) {
        std::memcpy(c.data() + v * kVoiceSize, layer.data(), 184);
        const std::string name = v == 0
            ? (slot == 21 ? std::string("Init Combo") : "Basic Combo " + threeDigits(slot + 1))
            : "Voice " + std::to_string(v + 1);
        putName(c, static_cast<size_t>(v * kVoiceSize + 184), name);
    }
    return c;
}

void append(std::string &out, const Bytes &b)
{
    out.append(reinterpret_cast<const char *>(b.data()), b.size());
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_factorybanks OUTPUT\n");
        return 2;
    }
    std::string text = "Rodev  Data >";
    for (int bank = 0; bank < 4; ++bank) {
        text += "T4 PrgBnk " + std::to_string(bank) + ">";
        for (int slot = 0; slot < kSlots; ++slot)
            append(text, program(bank, slot));
        text += "<T4 PrgBnk " + std::to_string(bank);
    }
    text += "T4 CmbBnk 0>";
    for (int slot = 0; slot < kSlots; ++slot)
        append(text, combo(slot));
    text += "<T4 CmbBnk 0";
    text += "< Rodev  Data";

    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "make_factorybanks: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
