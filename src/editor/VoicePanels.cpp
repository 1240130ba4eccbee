/*
 * Builds the ten voice panels and sends parameter changes and whole records to the panels that
 * show them. A single change arrives with its full number, base included: the number's range picks
 * the panel, and that panel's Disp_Param takes the base off again. A whole record goes out through
 * Disp_Voice, which also sets the part whose later changes the panel accepts, and is followed by
 * the names. PEA 0 and CEA 0 can be turned to another layer or voice, so their L_ID is read at
 * each call.
 */
#include "VoicePanels.h"

#include "KVRprop.h"
#include "LedClass_V.h"
#include "Voice_Class.h"

#include "core/RecordNames.h"
#include "core/Rodev_Combo.h"
#include "core/Rodev_program.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"

namespace {

// A parameter number is a base plus an offset. Layer A starts at 0, layer B at 200 and the combo
// voices at 512, 768, 1024 and 1280, so number 773 is offset 5 of voice 2.
constexpr int LayerB = 200;
constexpr int Voice1 = 0x200;
constexpr int VoiceSpan = 0x100;
constexpr int SplitPoint = 99;
constexpr int LayerMode = 100;
constexpr int Category = 117;
constexpr int NameFirst = 184;
constexpr int NameLast = 199;
constexpr int FullWidth = 1148;
constexpr int FullHeight = 670;
constexpr float SequencerPanelScale = 0.4f;

// The part indexes the array directly, so the caller must pass a valid one. A part without a
// program gives an empty name.
QString programName(int part)
{
    const ProgramRef &program = Declaration_Module::T4_PRGE[static_cast<size_t>(part)];
    return program ? RecordNames::shown(program->Name()) : QString();
}

} // namespace

VoicePanels::VoicePanels(QWidget *host)
{
    // The host is the Qt parent and deletes the panels; the arrays hold plain pointers that are
    // good only while the host lives.
    const auto make = [host](int index, int layerID) {
        auto *panel = new Voice_Class(host);
        panel->ConstructorX(index, 1.0f, layerID, 0, 0, FullWidth, FullHeight);
        return panel;
    };
    PEA[0] = make(0, 0);
    PEA[1] = make(1, LayerB);
    for (int i = 0; i < 4; ++i)
        CEA[static_cast<size_t>(i)] = make(i, Voice1 + VoiceSpan * i);
    for (int i = 0; i < 4; ++i)
        MEA[static_cast<size_t>(i)] = make(i, 0);
    // Registered after all ten panels exist, because the display methods use the pointers without
    // a null check.
    panelsRegistration_.reset(this);
    displayRegistration_.reset(this);
    linksRegistration_.reset(this);
    KVRprop::install();
}

VoicePanels::~VoicePanels() = default;

Voice_Class *VoicePanels::makeSequencerPanel(QWidget *page, QPoint at)
{
    // ConstructorX ignores the position it is given and keeps the widget's own, so the move has to
    // come first.
    auto *panel = new Voice_Class(page);
    panel->move(at);
    // The natural size: scaled, the panel fills its 459 x 268 place on the
    // page (its scaled place given here would shrink it to 183 x 107).
    panel->ConstructorX(0, SequencerPanelScale, 0, at.x(), at.y(), FullWidth, FullHeight);
    panel->SAM = true;
    EAsm = panel;
    return panel;
}

std::array<Voice_Class *, 10> VoicePanels::all() const
{
    return {PEA[0], PEA[1], CEA[0], CEA[1], CEA[2], CEA[3], MEA[0], MEA[1], MEA[2], MEA[3]};
}

// The category and the name are read from the stored program, not from the value. Split point and
// mode (99 and 100) also lie within 0 to 114, so they are tested before that range; otherwise the
// layer B panel would miss them. When PEA 0 is turned to layer B, it takes the changes from 200 on
// and layer A changes are shown nowhere.
void VoicePanels::P_Parameter(int part, int number, int value)
{
    Voice_Class &first = *PEA[0];
    if (number == Category) {
        const ProgramRef &program = Declaration_Module::T4_PRGE[0];
        first.LCD_M_Set_Cat(program ? Voice_Class::categoryCaption(program->Cat()) : QString());
    } else if (number >= NameFirst && number <= NameLast) {
        first.LCD_M_Set_Prg(programName(0));
    } else if (number == SplitPoint || number == LayerMode) {
        // The split point and the A/B mode are the whole program's: both
        // program panels show them.
        first.Disp_Param(number, value, part);
        PEA[1]->Disp_Param(number, value, part);
    } else if (number >= 0 && number <= 114) {
        if (first.L_ID == 0)
            first.Disp_Param(number, value, part);
    } else if (number >= LayerB && number <= LayerB + 114) {
        (first.L_ID == LayerB ? first : *PEA[1]).Disp_Param(number, value, part);
    }
}

// Voices 2 to 4 have a panel of their own, which is passed over while CEA 0 shows that voice.
// Voice 1 has only CEA 0, so its changes are dropped while that panel shows another voice. Voice
// 1's name numbers, 696 to 711, stand for the combo's own name.
void VoicePanels::C_Parameter(int part, int number, int value)
{
    Voice_Class &first = *CEA[0];
    for (int v = 0; v < 4; ++v) {
        const int base = Voice1 + VoiceSpan * v;
        Voice_Class *shows = first.L_ID == base ? &first : v > 0 ? CEA[static_cast<size_t>(v)] : nullptr;
        if (number >= base && number <= base + 183) {
            if (shows)
                shows->Disp_Param(number, value, part);
            return;
        }
        if (number >= base + NameFirst && number <= base + NameLast) {
            if (shows) {
                const ComboRef &combo = Declaration_Module::T4_CMBE;
                const QByteArray name = !combo ? QByteArray() : v == 0 ? combo->Name() : combo->VoiceName(base);
                shows->LCD_M_Set_Prg(RecordNames::shown(name));
            }
            return;
        }
    }
}

// Both layers' numbers are passed on; the panel's Disp_Param drops those of the layer it is not
// showing.
void VoicePanels::M_Parameter(int part, int number, int value)
{
    if (part < 0 || part > 3)
        return;
    Voice_Class &panel = *MEA[static_cast<size_t>(part)];
    if (number >= NameFirst && number <= NameLast)
        panel.LCD_M_Set_Prg(programName(part));
    else if ((number >= 0 && number <= 183) || (number >= LayerB && number <= LayerB + 183))
        panel.Disp_Param(number, value, part);
}

void VoicePanels::Display_P(Rodev_program &program)
{
    const int part = Program_Module::CUR_CHANNEL;
    Voice_Class &first = *PEA[0];
    first.Disp_Voice(part, program.GetVoice(first.L_ID == 0 ? 0 : LayerB));
    PEA[1]->Disp_Voice(part, program.GetVoice(LayerB));
    first.LCD_M_Set_Names(program.BnPr, RecordNames::shown(program.Name()), Voice_Class::categoryCaption(program.Cat()));
    // Comes after Disp_Voice, which sets the panel's part: Disp_Param ignores a value for any
    // other part.
    first.Disp_Param(SplitPoint, program.byteAt(SplitPoint), part);
    PEA[1]->Disp_Param(SplitPoint, program.byteAt(SplitPoint), part);
}

void VoicePanels::Display_P(Rodev_Combo &combo)
{
    Voice_Class &first = *CEA[0];
    // Combo panels are always shown as part 0, so C_Parameter reaches them only with part 0.
    first.Disp_Voice(0, combo.GetVoice(first.L_ID));
    for (int v = 1; v < 4; ++v)
        CEA[static_cast<size_t>(v)]->Disp_Voice(0, combo.GetVoice(Voice1 + VoiceSpan * v));
    if (first.L_ID == Voice1)
        first.LCD_M_Set_Names(combo.BnPr, RecordNames::shown(combo.Name()), Voice_Class::categoryCaption(combo.Cat()));
    else
        first.LCD_M_Set_Names(QString(), RecordNames::shown(combo.VoiceName(first.L_ID)), QString());
    for (int v = 1; v < 4; ++v)
        CEA[static_cast<size_t>(v)]->LCD_M_Set_Names(
            QString(), RecordNames::shown(combo.VoiceName(Voice1 + VoiceSpan * v)), QString());
}

void VoicePanels::displayMultiPanels()
{
    for (int part = 0; part < 4; ++part) {
        const ProgramRef &program = Declaration_Module::T4_PRGE[static_cast<size_t>(part)];
        // A part without a program keeps what its panel showed before.
        if (!program)
            continue;
        Voice_Class &panel = *MEA[static_cast<size_t>(part)];
        panel.Disp_Voice(part, program->GetVoice(0));
        panel.LCD_M_Set_Names(QString(), RecordNames::shown(program->Name()),
                              Voice_Class::categoryCaption(program->Cat()));
        panel.Disp_Param(SplitPoint, program->byteAt(SplitPoint), part);
    }
}

void VoicePanels::displayProgramPanels(Rodev_program &program)
{
    // While Panel_Mode is not 0, only the sequencer page and its small panel are refreshed; the
    // parameter page's panels keep their old contents until a later display.
    if (Declarations::Panel_Mode != 0) {
        if (sequencerPageShown)
            sequencerPageShown();
        if (EAsm) {
            EAsm->LCD_M_Set_Names(program.BnPr, RecordNames::shown(program.Name()),
                                  Voice_Class::categoryCaption(program.Cat()));
            EAsm->Disp_Voice(Program_Module::CUR_CHANNEL, program.GetVoice(Program_Module::Layer_ID));
        }
        return;
    }
    if (Program_Module::Rodev_Mode == Program_Module::ModeMulti)
        displayMultiPanels();
    else
        Display_P(program);
}

void VoicePanels::displayComboPanels(Rodev_Combo &combo)
{
    if (Declarations::Panel_Mode != 0) {
        if (sequencerPageShown)
            sequencerPageShown();
        if (EAsm) {
            EAsm->LCD_M_Set_Names(combo.BnPr, RecordNames::shown(combo.Name()),
                                  Voice_Class::categoryCaption(combo.Cat()));
            EAsm->Disp_Voice(Program_Module::CUR_CHANNEL, combo.GetVoice(Program_Module::Layer_ID));
        }
        return;
    }
    Display_P(combo);
}

// The flags must already be in SyncV, since this only copies them to the LEDs.
void VoicePanels::linkFlagsChanged()
{
    auto show = [](Voice_Class &panel) {
        for (size_t i = 0; i < panel.SLed.size(); ++i)
            panel.SyncLed(static_cast<int>(i), Program_Module::SyncV[i]);
    };
    for (Voice_Class *panel : all())
        show(*panel);
    if (EAsm)
        show(*EAsm);
}
