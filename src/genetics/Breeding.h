#pragma once

// Breeding new sounds from two parents. A parent is one layer of a program or
// one voice of a combo (layers and voices share one layout), given as its
// parent data: the 184 bytes of the layer or voice followed by the 16-byte
// name of the record it came from. A run makes 128 kids, each a copy of the
// current edit buffer whose target layer or voice holds the bred bytes and
// whose name is the bred name. The kids go into the brood,
// Declaration_Module::MW_KidP (programs) or MW_KidC (combos).
//
// Nothing here sends anything or touches a window.

#include <QByteArray>
#include <QtGlobal>

#include <array>
#include <functional>

namespace Genetics {

// Breeding methods, as numbered by the method buttons.
enum Method : int { Mix = 0, Morph = 1, Mutate = 2, Random = 3 };

constexpr int KidCount = 128;
// Parent data: layer or voice offsets 0-183, then the name at 184-199.
constexpr int ParentDataSize = 200;

// Exclusion flag per layer or voice offset (ExcFPar): true keeps the mother's
// value in every kid. Breeding reads entries 0-199.
using ExclusionFlags = std::array<bool, 401>;
using LayerValues = std::array<int, ParentDataSize>;

// A small seedable generator, so that a run can be repeated exactly: the same
// seed gives the same kids on every platform.
class Generator
{
public:
    explicit Generator(quint64 seed);
    // A generator seeded from the system's entropy, one per run.
    static Generator fromEntropy();
    // An integer from low to high, both included, each equally likely. With
    // high below low it gives low.
    int draw(int low, int high);

private:
    quint64 next();
    quint64 state_;
};

// The offsets that breeding never changes, whatever the user chose: the
// push-button play settings (96-98), the split point and layer key mode
// (99, 100), the four knob assignments (111-114), 115, 116 and the category
// (117). Breeding sets them and never clears them again.
void setFixedExclusions(ExclusionFlags &flags);

// Parent data as integers 0-255; bytes the data lacks read as 0.
LayerValues parentValues(const QByteArray &parentData);

// The lowest and highest value of each layer or voice offset 0-199, from the
// parameter's record (the same for every layer and voice); an offset without
// a parameter has 0 and 0. The name characters (184-199) keep to printable
// ASCII, 32-126.
struct LayerLimits
{
    LayerValues lowest{};
    LayerValues highest{};
};
LayerLimits layerLimits();

// Breeds kid k (0-127) of a run into `kid`: every offset that is not excluded
// gets its bred value, clamped to its limits; an excluded offset is not
// touched.
void breedKid(int method, int k, const LayerValues &mother, const LayerValues &father,
              const ExclusionFlags &excluded, const LayerLimits &limits, LayerValues &kid, Generator &generator);

// Called with each kid's index as it is made.
using Progress = std::function<void(int kid)>;

// The program run: sets the fixed exclusions, then replaces all 128 entries
// of MW_KidP with kids bred by `method` from copies of the current part's
// edit buffer (T4_PRGE (CUR_CHANNEL) as it is now). layerNo 0 replaces layer
// A, 1 layer B; any other value replaces no layer (the kid is the edit buffer
// with the bred name). Offsets 99, 100 and 111-119 of the target layer keep
// the edit buffer's values. False, and nothing bred, when the edit buffer
// does not exist.
bool GenerateP(int method, const QByteArray &mother, const QByteArray &father, ExclusionFlags &excluded,
               int layerNo, Generator &generator, const Progress &progress = {});

// The combo run: the same from copies of the combo edit buffer T4_CMBE into
// MW_KidC; layerNo 0-3 replaces voice 1-4. The bred name becomes the combo's
// name; the names of voices 2-4 stay the edit buffer's.
bool GenerateC(int method, const QByteArray &mother, const QByteArray &father, ExclusionFlags &excluded,
               int layerNo, Generator &generator, const Progress &progress = {});

} // namespace Genetics
