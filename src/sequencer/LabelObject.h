#pragma once

#include <QImage>

// The geometry and state of one element of a sequencer track; the track
// control creates, fills and reads these records.
class LabelObject
{
public:
    int Top = 0;
    int Left = 0;
    int Width = 0;
    int Height = 0;
    int TextColor = 0; // 0xRRGGBB
    int BackColor = 0; // 0xRRGGBB
    int Type = 0;
    bool Visible = false;
    QImage SliderBack;
    int THLeft = 0;
    int THWidth = 0;
    int Value = 0;
    int FontSize = 0;

    void SetLabel() {}
};
