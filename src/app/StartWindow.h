#pragma once

#include "Access_Module.h"
#include "banks/TMAIN.h"
#include "core/ViewRegistry.h"

#include <QMainWindow>

class SeqAE;

// Stands in for the editor window until the editor is built: a window titled
// "Rodev" with a File menu ("Program Banks" (Ctrl+B) shows the bank browser,
// Quit (Ctrl+Q) goes to the application's quit command) that shows the
// editor's sequencer page for the current layer or voice. It follows the
// layer switch and the records shown as the editor will. Closing it quits the
// application, as closing the editor window does.
class StartWindow : public QMainWindow, public EditorRecordDisplayView, public LayerSwitchHandler
{
    Q_OBJECT
public:
    explicit StartWindow(QWidget *parent = nullptr);
    ~StartWindow() override;

    SeqAE *SQQ = nullptr;

    // EditorRecordDisplayView
    void displayProgramPanels(Rodev_program &program) override;
    void displayComboPanels(Rodev_Combo &combo) override;
    // LayerSwitchHandler
    void Switch_Layers(int layerId) override;

private:
    Views::Registration<EditorRecordDisplayView> m_recordDisplay;
    Views::Registration<LayerSwitchHandler> m_layerSwitch;
};
