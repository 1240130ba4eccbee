/*
 * Breeds 128 kids from two parents and stores them as full records in the brood. GenerateP and
 * GenerateC choose the edit buffer and the target, then breedRun does the same work for both: it
 * sets the fixed exclusions, unpacks the parents, fetches the limits and calls breedKid for each
 * kid. One value array is carried from kid to kid, and it starts as the mother, which is how
 * excluded offsets keep her values. Random numbers are drawn in offset order, kid after kid, so a
 * repeated run needs the same seed, flags, limits and method.
 */
#include "Breeding.h"

#include "core/ParameterRecord.h"
#include "core/Rodev_Combo.h"
#include "core/Rodev_program.h"
#include "core/Stores.h"

#include <QRandomGenerator>

#include <algorithm>
#include <limits>

namespace Genetics {

namespace {

constexpr int LayerImageSize = Rodev_program::ImageSize;
constexpr int NameLength = Rodev_program::NameLength;
constexpr int NameOffset = Rodev_program::NameOffset;
// Printable ASCII, as a name typed by the user is cut to.
constexpr int FirstPrintable = 32;
constexpr int LastPrintable = 126;

// Floor of a / b for b > 0, also for a negative a.
int floorDiv(int a, int b)
{
    // C++ division cuts towards zero, so a negative quotient with a remainder needs one less: -100
    // / 127 gives 0, but the floor is -1.
    const int q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

int clampToLimits(size_t at, int value, const LayerLimits &limits)
{
    // The upper limit must be tested first for the lower one to win. With lowest 32 and highest 0,
    // a value of 50 drops to 0 and then rises to 32.
    if (value > limits.highest[at])
        value = limits.highest[at];
    // Where the two limits cross, the lower one wins.
    if (value < limits.lowest[at])
        value = limits.lowest[at];
    return value;
}

QByteArray layerImage(const LayerValues &kid)
{
    QByteArray image(LayerImageSize, '\0');
    // The kid is indexed unchecked, so LayerImageSize must not exceed ParentDataSize. The name is
    // fetched separately by bredName.
    for (int i = 0; i < LayerImageSize; ++i)
        image[i] = static_cast<char>(kid[static_cast<size_t>(i)] & 0xFF);
    return image;
}

QByteArray bredName(const LayerValues &kid)
{
    QByteArray name(NameLength, '\0');
    for (int i = 0; i < NameLength; ++i)
        name[i] = static_cast<char>(kid[static_cast<size_t>(NameOffset + i)] & 0xFF);
    return name;
}

// What the program and combo runs share: each of the 128 kids bred in turn
// into a copy of the edit buffer (its target replaced through replace when
// target is 0 or more, its name the bred name) and stored in the brood.
template <typename Record>
void breedRun(int method, const QByteArray &motherData, const QByteArray &fatherData, ExclusionFlags &excluded,
              Generator &generator, const Progress &progress, const Record &editBuffer, int target,
              void (Record::*replace)(int, const QByteArray &), std::array<std::shared_ptr<Record>, KidCount> &brood)
{
    // Writes into the caller's flags, so the fixed exclusions stay set after the run.
    setFixedExclusions(excluded);
    const LayerValues mother = parentValues(motherData);
    const LayerValues father = parentValues(fatherData);
    const LayerLimits limits = layerLimits();
    // Set once, before the loop: breedKid skips excluded offsets, so they hold the mother's value
    // through all kids.
    LayerValues kid = mother;
    for (int k = 0; k < KidCount; ++k) {
        breedKid(method, k, mother, father, excluded, limits, kid, generator);
        // Each kid is a new record, so whoever still holds a kid of the previous run keeps it
        // unchanged.
        auto record = std::make_shared<Record>();
        record->CopyFrom(editBuffer);
        if (target >= 0)
            (record.get()->*replace)(target, layerImage(kid));
        record->SetName(bredName(kid));
        // Stored before progress is called, so the callback can already find kid k in the brood.
        brood[static_cast<size_t>(k)] = std::move(record);
        if (progress)
            progress(k);
    }
}

} // namespace

Generator::Generator(quint64 seed)
    : state_(seed)
{
}

Generator Generator::fromEntropy()
{
    return Generator(QRandomGenerator::system()->generate64());
}

quint64 Generator::next()
{
    // SplitMix64.
    quint64 z = (state_ += 0x9E3779B97F4A7C15ULL);
    // The mixing works on a copy; the state itself only moves on by the fixed step. Changing a
    // constant here would change the kids that a given seed produces.
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

int Generator::draw(int low, int high)
{
    // Returns without using up a random number, so an offset whose limits are equal does not
    // advance the generator.
    if (high <= low)
        return low;
    // Widened to 64 bits before subtracting, since high - low may not fit an int.
    const quint64 span = static_cast<quint64>(static_cast<qint64>(high) - low) + 1;
    // Values below 2^64 mod span would make the low results more likely.
    const quint64 threshold = (std::numeric_limits<quint64>::max() - span + 1) % span;
    quint64 r = next();
    while (r < threshold)
        r = next();
    return low + static_cast<int>(r % span);
}

void setFixedExclusions(ExclusionFlags &flags)
{
    for (int i = 96; i <= 100; ++i)
        flags[static_cast<size_t>(i)] = true;
    for (int i = 111; i <= 117; ++i)
        flags[static_cast<size_t>(i)] = true;
}

LayerValues parentValues(const QByteArray &parentData)
{
    LayerValues values{};
    // Reads exactly ParentDataSize bytes; anything beyond them in longer data is ignored.
    for (int i = 0; i < ParentDataSize; ++i)
        values[static_cast<size_t>(i)] = RecordBytes::byteAt(parentData, i);
    return values;
}

LayerLimits layerLimits()
{
    LayerLimits limits;
    for (int i = 0; i < ParentDataSize; ++i) {
        const ParameterRecord record = Parameters::ofLayer(i);
        limits.lowest[static_cast<size_t>(i)] = record.minimum;
        limits.highest[static_cast<size_t>(i)] = record.maximum;
    }
    // A bred name is shown, written into banks and exported: its characters
    // stay printable, whatever the name parameters' own range allows.
    for (int i = NameOffset; i < NameOffset + NameLength; ++i) {
        const auto at = static_cast<size_t>(i);
        // Limits of 0 and 0 become 32 and 0 here. They then cross, and clampToLimits makes the
        // character a blank.
        limits.lowest[at] = std::max(limits.lowest[at], FirstPrintable);
        limits.highest[at] = std::min(limits.highest[at], LastPrintable);
    }
    return limits;
}

void breedKid(int method, int k, const LayerValues &mother, const LayerValues &father,
              const ExclusionFlags &excluded, const LayerLimits &limits, LayerValues &kid, Generator &generator)
{
    for (int i = 0; i < ParentDataSize; ++i) {
        const auto at = static_cast<size_t>(i);
        // An excluded offset draws no number, so changing one flag shifts the random values of the
        // offsets after it.
        if (excluded[at])
            continue;
        // The default for a method outside the four: the kid keeps its present value, apart from
        // the clamping.
        int value = kid[at];
        switch (method) {
        case Mix:
        case Mutate:
            value = generator.draw(0, 1) == 0 ? mother[at] : father[at];
            break;
        case Morph:
            // Kid 0 is the mother's value, kid 127 the father's.
            value = mother[at] + floorDiv((father[at] - mother[at]) * k, KidCount - 1);
            break;
        case Random:
            value = generator.draw(limits.lowest[at], limits.highest[at]);
            break;
        default:
            break;
        }
        // Parent values are clamped too: a name byte of 0 from a parent becomes 32.
        kid[at] = clampToLimits(at, value, limits);
    }
}

bool GenerateP(int method, const QByteArray &mother, const QByteArray &father, ExclusionFlags &excluded,
               int layerNo, Generator &generator, const Progress &progress)
{
    const int part = Program_Module::CUR_CHANNEL;
    if (part < 0 || part >= static_cast<int>(Declaration_Module::T4_PRGE.size()))
        return false;
    // Holding a reference of its own keeps the record alive for the whole run, even if the
    // progress callback replaces the entry.
    const ProgramRef editBuffer = Declaration_Module::T4_PRGE[static_cast<size_t>(part)];
    if (!editBuffer)
        return false;
    // -1 tells breedRun to replace no layer.
    const int base = layerNo == 0 ? 0 : layerNo == 1 ? Rodev_program::LayerSize : -1;
    breedRun(method, mother, father, excluded, generator, progress, *editBuffer, base, &Rodev_program::SetLayer,
             Declaration_Module::MW_KidP);
    return true;
}

bool GenerateC(int method, const QByteArray &mother, const QByteArray &father, ExclusionFlags &excluded,
               int layerNo, Generator &generator, const Progress &progress)
{
    const ComboRef editBuffer = Declaration_Module::T4_CMBE;
    if (!editBuffer)
        return false;
    // Voices 0 to 3 give 0x200, 0x300, 0x400 and 0x500; any other number gives -1 and replaces
    // none.
    const int voiceId = layerNo >= 0 && layerNo <= 3 ? 0x200 + 0x100 * layerNo : -1;
    breedRun(method, mother, father, excluded, generator, progress, *editBuffer, voiceId, &Rodev_Combo::SetVoice,
             Declaration_Module::MW_KidC);
    return true;
}

} // namespace Genetics
