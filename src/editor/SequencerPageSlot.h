#pragma once

// The place of the sequencer page (SQQ) in the editor window: 1148 x 694
// under the toolbar, shown by the page switch and parked at left -3000 while
// the voice panels are shown. Until the sequencer page itself is hosted here
// it is an empty plate with the operations the page switch calls, named as
// the page names them: InitializeMe, RestoreMe, HideMe, CloseMe,
// placeMiniPanel, displayShownRecord, and the link LEDs.

#include <QWidget>

#include <array>

class SequencerPageSlot : public QWidget
{
    Q_OBJECT
public:
    static constexpr int PageWidth = 1148;
    static constexpr int PageHeight = 694;

    explicit SequencerPageSlot(QWidget *parent = nullptr);

    // The page built for the layer or voice being edited.
    void InitializeMe();
    // At (0, 23), full size, visible.
    void RestoreMe();
    // Invisible, at left -3000.
    void HideMe();
    // Leaves the page: nothing is selected on it any more.
    void CloseMe();
    // The page's small voice panel on a layer or voice base.
    void placeMiniPanel(int layerBase);
    // A record shown while the page is up.
    void displayShownRecord();
    // The link LED of voice 0-3.
    void setSyncLed(int index, bool on);

    int shownLayer() const { return m_layer; }
    std::array<bool, 4> SLed{};

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_layer = 0;
};
